/*
 * Covers the rules for new passwords and the hashing of accepted ones. The rules are tried on both
 * sides of each length limit under the default config; hashing is checked through the stored
 * string, which carries the algorithm, its cost settings and the salt, so verifying needs just
 * that string and the password.
 */
#include "auth/password.hh"

#include <gtest/gtest.h>

#include "auth/crypto.hh"

namespace authd {
namespace {

TEST(Password, NewPasswordRules) {
  const config cfg;
  const struct {
    std::string password;
    std::optional<error_code> refused;
  } cases[] = {
      {"", error_code::weak_password},
      {"12345", error_code::weak_password},
      {"123456", std::nullopt},
      // Characters count, not bytes: five two-byte letters are still five characters.
      {"\xc3\xa5\xc3\xa5\xc3\xa5\xc3\xa5\xc3\xa5", error_code::weak_password},
      {"\xc3\xa5\xc3\xa5\xc3\xa5\xc3\xa5\xc3\xa5\xc3\xa5", std::nullopt},
      {std::string(72, 'p'), std::nullopt},
      {std::string(73, 'p'), error_code::validation_failed},
  };
  // A mismatch in the first check does not stop the loop, so both optionals must be tested before
  // they are dereferenced.
  for (const auto& c : cases) {
    const auto r = password::check_new(c.password, cfg);
    EXPECT_EQ(r.has_value(), c.refused.has_value()) << c.password;
    if (r && c.refused) {
      EXPECT_EQ(r->code, *c.refused) << c.password;
    }
  }
  const auto weak = password::check_new("abc", cfg);
  ASSERT_TRUE(weak);
  EXPECT_EQ(weak->message, "Password should be at least 6 characters.");
  EXPECT_EQ(weak->status, 422);
  EXPECT_EQ(weak->weak_password_reasons, std::vector<std::string>{"length"});
}

TEST(Password, HashesWithArgon2idAndVerifiesOnlyTheSamePassword) {
  ASSERT_TRUE(crypto::init());
  auto a = password::hash("correct horse");
  auto b = password::hash("correct horse");
  ASSERT_TRUE(a.ok() && b.ok());
  // rfind from position 0 can match only at the start, so this pins the algorithm and cost
  // settings while leaving the random salt free.
  EXPECT_EQ(a.value().rfind("$argon2id$v=19$m=19456,t=2,p=1$", 0), 0u) << a.value();
  EXPECT_NE(a.value(), b.value()) << "each hash has its own salt";
  EXPECT_EQ(a.value().find("correct horse"), std::string::npos);
  EXPECT_TRUE(password::verify(a.value(), "correct horse"));
  EXPECT_FALSE(password::verify(a.value(), "correct horsE"));
  EXPECT_FALSE(password::verify(a.value(), ""));
  // A stored string that is no hash at all must read as a failed match.
  EXPECT_FALSE(password::verify("not a hash", "correct horse"));
}

}  // namespace
}  // namespace authd
