#pragma once
// Six-digit one-time codes: making them, keeping only a keyed digest, and judging an attempt.

#include <cstdint>
#include <string>
#include <string_view>

#include "config.hh"

namespace authd::codes {

struct stored_code {
  std::string digest;
  std::int64_t sent_at_us = 0;
  int wrong_tries = 0;
};

enum class verdict { accepted, wrong, expired, exhausted };

std::string generate();
// Keyed by the server secret, so the table alone does not give the codes away, and bound to
// the user and purpose, so a signup code cannot be spent as a recovery code.
std::string digest(std::string_view secret, std::string_view user_id, std::string_view type,
                   std::string_view code);

// `exhausted` once cfg.code_max_wrong_tries wrong attempts were made: even the right code is then
// refused. The caller counts a `wrong` verdict and drops the code when it is no longer usable.
verdict judge(const stored_code& stored, std::string_view expected_digest, std::int64_t now_us,
              const config& cfg);

// Seconds left before another code may be sent, 0 when one may be sent now.
std::int64_t resend_wait_s(std::int64_t last_sent_us, std::int64_t now_us, const config& cfg);

}  // namespace authd::codes
