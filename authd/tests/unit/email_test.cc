/*
 * Runs a table of addresses through normalise_email under the default config, checking that
 * accepted ones come back in lower case and that refusals carry the right code and message.
 */
#include "auth/email.hh"

#include <gtest/gtest.h>

namespace authd {
namespace {

TEST(Email, AcceptsPlainAddressesLowerCasedAndRefusesTheRest) {
  const config cfg;
  const struct {
    std::string in;
    std::string out;  // empty: refused
  } cases[] = {
      {"Owner@Farm.Example", "owner@farm.example"},
      {"first.last+tag@sub.farm.co", "first.last+tag@sub.farm.co"},
      {"", ""},
      {"owner", ""},
      {"owner@farm", ""},
      {"@farm.example", ""},
      {"owner@@farm.example", ""},
      {"owner@farm..example", ""},
      {" owner@farm.example", ""},
      {"owner@farm.example ", ""},
      {"own er@farm.example", ""},
      {"owner@farm.example.", ""},
      {std::string(250, 'a') + "@farm.example", ""},
  };
  for (const auto& c : cases) {
    auto r = normalise_email(c.in, cfg);
    EXPECT_EQ(r.ok(), !c.out.empty()) << c.in;
    if (r.ok()) {
      EXPECT_EQ(r.value(), c.out);
    } else {
      EXPECT_EQ(r.error().code, error_code::validation_failed) << c.in;
    }
  }
  // Empty input has its own message; other malformed input shares the format one.
  EXPECT_EQ(normalise_email("", cfg).error().message, "An email address is required");
  EXPECT_EQ(normalise_email("x", cfg).error().message,
            "Unable to validate email address: invalid format");
}

}  // namespace
}  // namespace authd
