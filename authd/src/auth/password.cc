/*
 * Applies the length rules to a new password, and hashes or verifies one with libsodium. The
 * maximum counts bytes and the minimum counts code points, so a precomposed "é" in UTF-8 adds two
 * to the first and one to the second.
 */
#include "auth/password.hh"

#include <sodium.h>

namespace authd::password {
namespace {

std::size_t code_points(std::string_view s) {
  std::size_t n = 0;
  // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted.
  for (unsigned char c : s)
    if ((c & 0xc0) != 0x80) ++n;
  return n;
}

}  // namespace

std::optional<api_error> check_new(std::string_view password, const config& cfg) {
  if (password.size() > cfg.password_max_bytes)
    return make_error(
        error_code::validation_failed,
        "Password cannot be longer than " + std::to_string(cfg.password_max_bytes) + " characters");
  if (code_points(password) < cfg.password_min_chars)
    return make_error(
        error_code::weak_password,
        "Password should be at least " + std::to_string(cfg.password_min_chars) + " characters.");
  return std::nullopt;
}

result<std::string> hash(std::string_view password) {
  std::string out(crypto_pwhash_STRBYTES, '\0');
  // Fails mainly when the memory for the hash cannot be had.
  if (crypto_pwhash_str(out.data(), password.data(), password.size(), ops_limit, mem_limit) != 0)
    return make_error(error_code::unexpected_failure);
  // Cuts the zero padding after the encoded text.
  out.resize(std::char_traits<char>::length(out.c_str()));
  return out;
}

bool verify(const std::string& stored_hash, std::string_view password) {
  return crypto_pwhash_str_verify(stored_hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace authd::password
