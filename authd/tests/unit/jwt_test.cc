/*
 * Checks that a signed token gives its claims back and that altered, incomplete or expired ones
 * are refused alike. Tokens are signed with a fixed secret and verified against a fixed clock, so
 * expiry does not depend on when the tests run. Forged tokens are assembled from segments of a
 * good one.
 */
#include "auth/jwt.hh"

#include <gtest/gtest.h>

#include "auth/crypto.hh"

namespace authd {
namespace {

const std::string secret = "0123456789abcdef0123456789abcdef";
constexpr std::int64_t now = 1'800'000'000;

// Valid for 60 s past the fixed clock unless the caller passes another expiry.
nlohmann::json claims(std::int64_t exp = now + 60) {
  return {{"sub", "user-1"}, {"exp", exp}, {"session_id", "s-1"}, {"aud", "authenticated"}};
}

// Segment i, counted from 0. For "a.b.c" and 2, start moves 0, 2, 4; no dot follows, so the huge
// length makes substr take the rest. The index must exist: past the last segment npos + 1 wraps to
// 0 and the search starts over.
std::string part(const std::string& token, int i) {
  std::size_t start = 0;
  for (int k = 0; k < i; ++k) start = token.find('.', start) + 1;
  return token.substr(start, token.find('.', start) - start);
}

TEST(Jwt, SignedClaimsComeBackUnchanged) {
  ASSERT_TRUE(crypto::init());
  const auto token = jwt::sign(claims(), secret);
  auto r = jwt::verify(token, secret, now);
  ASSERT_TRUE(r.ok()) << r.error().message;
  EXPECT_EQ(r.value(), claims());
  std::string header;
  ASSERT_TRUE(crypto::base64url_decode(part(token, 0), header));
  EXPECT_EQ(nlohmann::json::parse(header)["alg"], "HS256");
}

TEST(Jwt, RefusesEveryTamperedOrStaleToken) {
  ASSERT_TRUE(crypto::init());
  const auto good = jwt::sign(claims(), secret);
  const auto enc = [](const nlohmann::json& j) { return crypto::base64url_encode(j.dump()); };
  auto other_payload = claims();
  other_payload["sub"] = "user-2";
  const std::string sig = part(good, 2);

  // The expired, "no exp" and "no sub" rows are correctly signed, so their claims alone must get
  // them refused. Expiry equal to the clock already counts as expired.
  const struct {
    const char* name;
    std::string token;
    std::string key;
  } cases[] = {
      {"other secret", good, "another secret of enough length!"},
      {"payload swapped", part(good, 0) + "." + enc(other_payload) + "." + sig, secret},
      {"alg none", enc({{"alg", "none"}}) + "." + part(good, 1) + ".", secret},
      {"alg HS512 header", enc({{"alg", "HS512"}}) + "." + part(good, 1) + "." + sig, secret},
      {"expired", jwt::sign(claims(now), secret), secret},
      {"no exp", jwt::sign({{"sub", "user-1"}}, secret), secret},
      {"no sub", jwt::sign({{"exp", now + 60}}, secret), secret},
      {"two segments", part(good, 0) + "." + part(good, 1), secret},
      {"four segments", good + ".x", secret},
      {"padding", good + "=", secret},
      {"empty", "", secret},
  };
  for (const auto& c : cases) {
    auto r = jwt::verify(c.token, c.key, now);
    ASSERT_FALSE(r.ok()) << c.name;
    EXPECT_EQ(r.error().code, error_code::bad_jwt) << c.name;
    EXPECT_EQ(r.error().status, 403) << c.name;
  }
}

}  // namespace
}  // namespace authd
