/*
 * Signs claims as header.payload.signature and checks such tokens in return. verify goes from form
 * to algorithm, signature and then claims, so the payload is parsed only once its signature has
 * matched. Each refusal is returned as a bad_jwt error, and the secret and the clock are supplied
 * by the caller.
 */
#include "auth/jwt.hh"

#include "auth/crypto.hh"

namespace authd::jwt {
namespace {

api_error bad(const std::string& why) {
  return make_error(error_code::bad_jwt,
                    "invalid JWT: unable to parse or verify signature, " + why);
}

}  // namespace

std::string sign(const nlohmann::json& claims, std::string_view secret) {
  static const std::string header = crypto::base64url_encode(R"({"alg":"HS256","typ":"JWT"})");
  std::string input = header + "." + crypto::base64url_encode(claims.dump());
  return input + "." + crypto::base64url_encode(crypto::hmac_sha256(secret, input));
}

result<nlohmann::json> verify(std::string_view token, std::string_view secret, std::int64_t now_s) {
  const auto dot1 = token.find('.');
  // Searching on from npos + 1 would wrap round to 0, so a missing first dot is carried over as a
  // missing second one.
  const auto dot2 = dot1 == std::string_view::npos ? dot1 : token.find('.', dot1 + 1);
  if (dot2 == std::string_view::npos || token.find('.', dot2 + 1) != std::string_view::npos)
    return bad("token is malformed: token contains an invalid number of segments");
  std::string header_text, payload_text, signature;
  if (!crypto::base64url_decode(token.substr(0, dot1), header_text) ||
      !crypto::base64url_decode(token.substr(dot1 + 1, dot2 - dot1 - 1), payload_text) ||
      !crypto::base64url_decode(token.substr(dot2 + 1), signature))
    return bad("token is malformed: could not base64 decode");
  // With exceptions turned off, unparsable text yields a discarded value, which the is_object test
  // refuses. The null default below makes a missing "alg" compare unequal instead of throwing.
  const auto header = nlohmann::json::parse(header_text, nullptr, false);
  if (!header.is_object() || header.value("alg", nlohmann::json()) != "HS256")
    return bad("token is unverifiable: signing method is not HS256");
  // The HMAC covers the text as received; re-encoding the parsed JSON could change spacing or key
  // order and break the match.
  const auto expected = crypto::hmac_sha256(secret, token.substr(0, dot2));
  if (!crypto::equal_constant_time(expected, signature))
    return bad("token signature is invalid: signature is invalid");
  auto claims = nlohmann::json::parse(payload_text, nullptr, false);
  if (!claims.is_object()) return bad("token is malformed: claims are not a JSON object");
  const auto exp = claims.find("exp");
  if (exp == claims.end() || !exp->is_number()) return bad("token has invalid claims: missing exp");
  // A token ends at its exp second: exp 1000 is refused when now_s is 1000. Reading a double also
  // admits fractional values.
  if (exp->get<double>() <= static_cast<double>(now_s))
    return bad("token has invalid claims: token is expired");
  const auto sub = claims.find("sub");
  if (sub == claims.end() || !sub->is_string() || sub->get<std::string>().empty())
    return make_error(error_code::bad_jwt, "invalid claim: missing sub claim");
  return claims;
}

}  // namespace authd::jwt
