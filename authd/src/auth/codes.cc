/*
 * Makes one-time codes, digests them with a key and judges attempts, keeping no state: the clock,
 * the send time and the count of wrong tries come from the caller.
 */
#include "auth/codes.hh"

#include <sodium.h>

#include <cstdio>

#include "auth/crypto.hh"

namespace authd::codes {

std::string generate() {
  char buf[8];
  // Padding keeps small draws at six digits, so 42 becomes "000042".
  std::snprintf(buf, sizeof buf, "%06u", randombytes_uniform(1000000));
  return buf;
}

std::string digest(std::string_view secret, std::string_view user_id, std::string_view type,
                   std::string_view code) {
  std::string input;
  // The newlines mark where a field ends, so "ab" with "c" and "a" with "bc" give different
  // inputs.
  input.append(type).append(1, '\n').append(user_id).append(1, '\n').append(code);
  return crypto::hex(crypto::hmac_sha256(secret, input));
}

verdict judge(const stored_code& stored, std::string_view expected_digest, std::int64_t now_us,
              const config& cfg) {
  if (stored.wrong_tries >= cfg.code_max_wrong_tries) return verdict::exhausted;
  if (now_us - stored.sent_at_us >= cfg.code_ttl_s * 1000000) return verdict::expired;
  if (!crypto::equal_constant_time(stored.digest, expected_digest)) return verdict::wrong;
  return verdict::accepted;
}

std::int64_t resend_wait_s(std::int64_t last_sent_us, std::int64_t now_us, const config& cfg) {
  if (last_sent_us <= 0) return 0;
  const std::int64_t left_us = last_sent_us + cfg.resend_interval_s * 1000000 - now_us;
  // Rounds up: 1 µs left answers 1 s, not 0 while a wait remains.
  return left_us <= 0 ? 0 : (left_us + 999999) / 1000000;
}

}  // namespace authd::codes
