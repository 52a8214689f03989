# libFuzzer targets need clang; GCC builds the rest of the project. A fuzzer is compiled straight
# from its sources with clang++ and run by ctest for a fixed number of inputs from a fixed seed, so a
# run is repeatable. Without clang++ the fuzzers are skipped, with a note at configure time.
find_program(PONDWISE_CLANGXX clang++)
if(NOT PONDWISE_CLANGXX)
  message(STATUS "clang++ not found: the libFuzzer targets are skipped")
endif()

# pondwise_add_fuzzer(NAME <target> TEST <ctest name> SOURCES <files...> INCLUDES <dirs...>
#                     LIBS <-lflags...> ARGS <libFuzzer args...>)
function(pondwise_add_fuzzer)
  cmake_parse_arguments(F "" "NAME;TEST" "SOURCES;INCLUDES;LIBS;ARGS" ${ARGN})
  if(NOT PONDWISE_CLANGXX)
    return()
  endif()
  set(binary ${CMAKE_CURRENT_BINARY_DIR}/${F_NAME})
  list(TRANSFORM F_INCLUDES PREPEND -I)
  add_custom_command(
    OUTPUT ${binary}
    COMMAND ${PONDWISE_CLANGXX} -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined
            ${F_INCLUDES} ${F_SOURCES} ${F_LIBS} -o ${binary}
    DEPENDS ${F_SOURCES}
    COMMENT "Building the fuzzer ${F_NAME} with clang"
    VERBATIM)
  add_custom_target(${F_NAME} ALL DEPENDS ${binary})
  add_test(NAME ${F_TEST} COMMAND ${binary} ${F_ARGS})
endfunction()
