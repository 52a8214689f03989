// Feeds arbitrary bytes to the parsers that see outside input before any check: request bodies
// (and the check of their depth and text that guards the gateway) and their fields, the API
// version header, bearer tokens (segments, base64url, JSON claims) and e-mail addresses. Nothing
// may crash or read out of bounds; a token not signed with the secret must never verify.
#include <cstddef>
#include <cstdint>
#include <string>

#include "auth/crypto.hh"
#include "auth/email.hh"
#include "auth/jwt.hh"
#include "http/request.hh"

namespace {

bool jwt_verifies(const std::string& token) {
  return authd::jwt::verify(token, "fuzzing secret of thirty-two bytes", 0).ok();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = authd::crypto::init();
  if (!ready) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  if (jwt_verifies(input)) __builtin_trap();
  // The checker that guards the gateway agrees with the full parser on what is JSON (but for a
  // raw NUL byte, where the parser stops as if the text ended), and no text nests deeper than its
  // length.
  using authd::http::json_fault;
  const auto unbounded = authd::http::check_json(input, input.size() + 1);
  const bool parses = input.find('\0') == std::string::npos &&
                      !nlohmann::json::parse(input, nullptr, false).is_discarded();
  if ((unbounded == json_fault::none && !parses) || (unbounded == json_fault::invalid && parses) ||
      unbounded == json_fault::too_deep)
    __builtin_trap();
  if (auto body = authd::http::parse_body(input, 8); body.ok()) {
    if (authd::http::check_json(input, 8) != json_fault::none) __builtin_trap();
    if (!body.value().is_object()) __builtin_trap();
    authd::http::fields f{body.value(), std::nullopt};
    const auto email = f.text("email");
    f.maybe_text("password");
    f.object("data");
    if (f.error && f.error->code != authd::error_code::bad_json) __builtin_trap();
    if (!email.empty() && !body.value()["email"].is_string()) __builtin_trap();
  }
  if (authd::http::wants_2024(input) && (input.size() != 10 || input < "2024-01-01"))
    __builtin_trap();
  std::string decoded;
  if (authd::crypto::base64url_decode(input, decoded) &&
      authd::crypto::base64url_encode(decoded) != input)
    __builtin_trap();  // strict decoding: only canonical text comes back unchanged
  auto email = authd::normalise_email(input, authd::config{});
  if (email.ok() &&
      (email.value().size() != input.size() || email.value().find('@') == std::string::npos))
    __builtin_trap();
  return 0;
}
