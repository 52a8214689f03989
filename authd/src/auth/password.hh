#pragma once
// Password rules and argon2id hashing (libsodium's crypto_pwhash_str).

#include <optional>
#include <string>
#include <string_view>

#include "auth/error.hh"
#include "config.hh"

namespace authd::password {

// argon2id with 2 passes over 19 MiB: the OWASP baseline for argon2id, about 30-60 ms here.
// Changing these only affects new hashes; old ones carry their own parameters.
inline constexpr unsigned long long ops_limit = 2;
inline constexpr std::size_t mem_limit = 19u * 1024 * 1024;

// The reason a new password is refused, or nothing.
std::optional<api_error> check_new(std::string_view password, const config& cfg);

result<std::string> hash(std::string_view password);
bool verify(const std::string& stored_hash, std::string_view password);

}  // namespace authd::password
