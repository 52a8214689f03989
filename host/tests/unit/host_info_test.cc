#include "core/host_info.hh"

#include <gtest/gtest.h>

namespace pondwise {
namespace {

struct host_name_case {
    std::string name;
    const char* json;
};

class host_info_documents : public ::testing::TestWithParam<host_name_case> {};

TEST_P(host_info_documents, carry_the_name_as_one_json_string) {
    EXPECT_EQ(host_info_json(GetParam().name), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    names, host_info_documents,
    ::testing::Values(host_name_case{"farm-office", R"({"hostName":"farm-office"})"},
                      host_name_case{"", R"({"hostName":""})"},
                      host_name_case{R"(a"b\c)", R"({"hostName":"a\"b\\c"})"},
                      host_name_case{"x\n\"}<script>", R"({"hostName":"x\u000a\"}<script>"})"},
                      host_name_case{std::string("nul\0tab\t", 8), R"({"hostName":"nul\u0000tab\u0009"})"},
                      host_name_case{"Bäckerei-PC", R"({"hostName":"Bäckerei-PC"})"}));

} // namespace
} // namespace pondwise
