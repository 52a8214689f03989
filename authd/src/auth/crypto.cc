/*
 * Wraps libsodium for randomness, base64url and comparison, and OpenSSL for SHA-256 and HMAC.
 * Bytes travel in std::string, so digests and random output are raw and may hold zero bytes until
 * hex or base64url_encode turns them into text. Failed decoding is reported by a bool and leaves
 * the output empty.
 */
#include "auth/crypto.hh"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>
#include <sodium.h>

#include <cctype>

namespace authd::crypto {

// sodium_init gives 1 when the library is already initialised, so a repeated call still counts as
// success.
bool init() { return sodium_init() >= 0; }

std::string random_bytes(std::size_t n) {
  std::string out(n, '\0');
  randombytes_buf(out.data(), n);
  return out;
}

std::string random_alnum(std::size_t n) {
  static constexpr std::string_view alphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) out += alphabet[randombytes_uniform(alphabet.size())];
  return out;
}

std::string random_uuid() {
  auto b = random_bytes(16);
  // The high half of byte 6 holds the version and the top two bits of byte 8 the variant: 0xff
  // becomes 0x4f here and 0xbf below.
  b[6] = static_cast<char>((b[6] & 0x0f) | 0x40);
  b[8] = static_cast<char>((b[8] & 0x3f) | 0x80);
  const auto h = hex(b);
  return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) +
         "-" + h.substr(20);
}

std::string base64url_encode(std::string_view data) {
  std::string out(sodium_base64_encoded_len(data.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING),
                  '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(data.data()),
                    data.size(), sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  out.resize(out.size() - 1);  // drop the terminating NUL
  return out;
}

bool base64url_decode(std::string_view text, std::string& out) {
  // libsodium 1.0.18 reads bytes above 0x7f as alphabet letters, so check the alphabet first.
  for (unsigned char c : text) {
    if (!std::isalnum(c) && c != '-' && c != '_') {
      out.clear();
      return false;
    }
  }
  // Decoding shrinks the text, four letters to three bytes, so its own length is room enough.
  out.assign(text.size(), '\0');
  std::size_t len = 0;
  const char* end = nullptr;
  // With an end pointer given, stopping before the end of the text is not an error in itself, so
  // the position is compared too.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                        text.size(), nullptr, &len, &end,
                        sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0 ||
      end != text.data() + text.size()) {
    out.clear();
    return false;
  }
  out.resize(len);
  return true;
}

std::string hex(std::string_view data) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(data.size() * 2);
  // Unsigned, so that a byte such as 0xf0 gives index 15 and not a negative one.
  for (unsigned char c : data) {
    out += digits[c >> 4];
    out += digits[c & 0x0f];
  }
  return out;
}

std::string sha256(std::string_view data) {
  std::string out(SHA256_DIGEST_LENGTH, '\0');
  SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(),
         reinterpret_cast<unsigned char*>(out.data()));
  return out;
}

std::string hmac_sha256(std::string_view key, std::string_view data) {
  std::string out(EVP_MAX_MD_SIZE, '\0');
  unsigned int len = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
       reinterpret_cast<const unsigned char*>(data.data()), data.size(),
       reinterpret_cast<unsigned char*>(out.data()), &len);
  out.resize(len);
  return out;
}

bool equal_constant_time(std::string_view a, std::string_view b) {
  // sodium_memcmp reads the same count from both sides, so unequal sizes must be ruled out first.
  return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace authd::crypto
