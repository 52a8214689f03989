/*
 * Checks the two gates for JSON request text: check_json, which classifies the fault in raw bytes,
 * and parse_body, which also demands an object and words the refusal for the client. Both take the
 * nesting limit as an argument, so the tests choose small ones and probe the level just beyond.
 */
#include "http/request.hh"

#include <gtest/gtest.h>

namespace authd::http {
namespace {

// Builds depth levels of arrays around the given text: nested(2, "1") is "[[1]]".
std::string nested(std::size_t depth, const std::string& inside = "") {
  return std::string(depth, '[') + inside + std::string(depth, ']');
}

// The gateway passes bodies on to PostgreSQL as text after this check alone, so whatever it lets
// through must be JSON the database can store, and a hostile body must stop early and cheaply.
TEST(Request, CheckJsonRefusesWhatTheDatabaseCannotTake) {
  using namespace std::string_literals;
  struct row {
    const char* what;
    std::string text;
    json_fault fault;
  };
  // Eight levels deep with text beyond ASCII, so an ordinary batch is shown to pass well under the
  // limit of 32.
  const std::string batch =
      R"({"branch":"b","after":0,"changes":[{"seq":1,"store":"sales","id":1,)"
      R"("data":{"id":1,"lines":[{"item":2,"qty":[1,{"kg":2}]}],"note":"ünïcødé ✓"}}]})";
  // Limits are inclusive: 32 levels pass, 33 do not, and 31 arrays around two objects make 33. The
  // unclosed brackets must report depth, not bad syntax. An escaped U+0000 is valid JSON and gets
  // its own fault, while a raw NUL is a syntax error; the s suffix keeps the bytes after it, which
  // a plain literal would lose on conversion to std::string.
  for (const auto& r : std::initializer_list<row>{
           {"a batch with nested record fields", batch, json_fault::none},
           {"exactly the deepest allowed", nested(32), json_fault::none},
           {"one level deeper", nested(33), json_fault::too_deep},
           {"objects count as levels too", nested(31, R"({"a":{"b":1}})"), json_fault::too_deep},
           {"100,000 levels", nested(100000), json_fault::too_deep},
           {"100,000 levels, never closed", std::string(100000, '['), json_fault::too_deep},
           {"\\u0000 in a text", R"({"a":"x\u0000y"})", json_fault::nul},
           {"\\u0000 in a key", R"({"\u0000":1})", json_fault::nul},
           {"a raw NUL in a text", "{\"a\":\"x\0y\"}"s, json_fault::invalid},
           {"a NUL after the document", "{\"a\":1}\0"s, json_fault::invalid},
           {"a byte that is never UTF-8", "{\"a\":\"\xff\"}", json_fault::invalid},
           {"an overlong encoding of '/'", "{\"a\":\"\xc0\xaf\"}", json_fault::invalid},
           {"a truncated sequence", "{\"a\":\"\xe2\x82\"}", json_fault::invalid},
           {"an encoded surrogate", "{\"a\":\"\xed\xa0\x80\"}", json_fault::invalid},
           {"a lone surrogate escape", R"({"a":"\ud800"})", json_fault::invalid},
           {"empty", "", json_fault::invalid},
           {"two documents", "{}{}", json_fault::invalid},
           {"a comment", "{} // note", json_fault::invalid},
       })
    EXPECT_EQ(check_json(r.text, 32), r.fault) << r.what;
}

TEST(Request, ParseBodySaysWhyItRefuses) {
  struct row {
    std::string text;
    const char* reason;
  };
  // The nine arrays are not an object either, so this row also fixes that depth is reported before
  // the wrong type.
  for (const auto& r : std::initializer_list<row>{
           {nested(9), "it nests deeper than 8 levels"},
           {R"({"email":"a\u0000@b"})", "a text holds the character U+0000"},
           {"", "the body is empty"},
           {"{\"a\":", "the body is not valid JSON"},
           {"[]", "expected a JSON object"}}) {
    auto body = parse_body(r.text, 8);
    ASSERT_FALSE(body.ok()) << r.text;
    EXPECT_EQ(body.error().code, error_code::bad_json);
    EXPECT_NE(body.error().message.find(r.reason), std::string::npos) << body.error().message;
  }
  // Three levels deep, and the nested values must stay readable after parsing.
  auto ok = parse_body(R"({"email":"a@b","data":{"x":[1]}})", 8);
  ASSERT_TRUE(ok.ok());
  EXPECT_EQ(ok.value()["data"]["x"][0], 1);
}

}  // namespace
}  // namespace authd::http
