#pragma once
// Small wrappers over libsodium and OpenSSL: randomness, encodings and digests.

#include <string>
#include <string_view>

namespace authd::crypto {

// Must be called once before any other function here (initialises libsodium).
bool init();

std::string random_bytes(std::size_t n);
// Letters and digits only, uniformly chosen.
std::string random_alnum(std::size_t n);
// A random version 4 UUID in its usual lower-case text form.
std::string random_uuid();

std::string base64url_encode(std::string_view data);
// Strict: no padding, only the URL-safe alphabet. False on anything else.
bool base64url_decode(std::string_view text, std::string& out);

std::string hex(std::string_view data);
std::string sha256(std::string_view data);
std::string hmac_sha256(std::string_view key, std::string_view data);
bool equal_constant_time(std::string_view a, std::string_view b);

}  // namespace authd::crypto
