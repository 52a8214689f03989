/*
 * Checks the one-time codes: how they vary, what their digest depends on, when a submitted digest
 * is accepted and how long a resend must wait. The current time is passed in as an argument, so
 * boundaries are tested to the microsecond without sleeping.
 */
#include "auth/codes.hh"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "auth/crypto.hh"

namespace authd {
namespace {

// Times here are microseconds while the config limits are whole seconds, so limits are scaled by
// this.
constexpr std::int64_t second = 1'000'000;

TEST(Codes, AreSixDigitsAndVary) {
  ASSERT_TRUE(crypto::init());
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const auto c = codes::generate();
    ASSERT_TRUE(c.size() == 6 && std::all_of(c.begin(), c.end(), ::isdigit)) << c;
    seen.insert(c);
  }
  // If a million codes are equally likely, 200 draws average about 0.02 repeated pairs, so
  // demanding 191 distinct ones hardly ever fails by chance.
  EXPECT_GT(seen.size(), 190u);
}

TEST(Codes, DigestIsBoundToSecretUserAndPurpose) {
  const auto d = codes::digest("secret", "user-1", "signup", "123456");
  EXPECT_EQ(d, codes::digest("secret", "user-1", "signup", "123456"));
  EXPECT_NE(d, codes::digest("other", "user-1", "signup", "123456"));
  EXPECT_NE(d, codes::digest("secret", "user-2", "signup", "123456"));
  EXPECT_NE(d, codes::digest("secret", "user-1", "recovery", "123456"));
  EXPECT_NE(d, codes::digest("secret", "user-1", "signup", "123457"));
  EXPECT_EQ(d.find("123456"), std::string::npos);
}

// The lifetime excludes its end: one microsecond before sent + 3600 s passes, that instant is
// expired. After five wrong tries even the right digest is refused.
TEST(Codes, Judge) {
  config cfg;
  cfg.code_ttl_s = 3600;
  cfg.code_max_wrong_tries = 5;
  const auto right = codes::digest("k", "u", "signup", "111111");
  const auto wrong = codes::digest("k", "u", "signup", "222222");
  const std::int64_t sent = 1000 * second;
  const struct {
    const char* name;
    int wrong_tries;
    std::int64_t at;
    std::string given;
    codes::verdict expected;
  } cases[] = {
      {"right code", 0, sent + second, right, codes::verdict::accepted},
      {"wrong code", 0, sent + second, wrong, codes::verdict::wrong},
      {"last second of its life", 0, sent + 3600 * second - 1, right, codes::verdict::accepted},
      {"at its expiry", 0, sent + 3600 * second, right, codes::verdict::expired},
      {"four wrong tries so far", 4, sent + second, right, codes::verdict::accepted},
      {"five wrong tries so far", 5, sent + second, right, codes::verdict::exhausted},
  };
  for (const auto& c : cases)
    EXPECT_EQ(codes::judge({right, sent, c.wrong_tries}, c.given, c.at, cfg), c.expected) << c.name;
}

TEST(Codes, ResendWaitRoundsUpToWholeSeconds) {
  config cfg;
  cfg.resend_interval_s = 60;
  const std::int64_t sent = 5000 * second;
  EXPECT_EQ(codes::resend_wait_s(0, sent, cfg), 0) << "nothing sent yet";
  EXPECT_EQ(codes::resend_wait_s(sent, sent, cfg), 60);
  // 59.999999 s remain, rounded up to 60. In the next case 0.999999 s remain and give 1; rounding
  // down would give 0 and allow an early resend.
  EXPECT_EQ(codes::resend_wait_s(sent, sent + 1, cfg), 60);
  EXPECT_EQ(codes::resend_wait_s(sent, sent + 59 * second + 1, cfg), 1);
  EXPECT_EQ(codes::resend_wait_s(sent, sent + 60 * second, cfg), 0);
  cfg.resend_interval_s = 0;
  EXPECT_EQ(codes::resend_wait_s(sent, sent, cfg), 0);
}

}  // namespace
}  // namespace authd
