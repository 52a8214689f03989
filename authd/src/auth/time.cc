/*
 * Reads the wall clock in microseconds and formats such values as UTC text: 1500000 becomes
 * "1970-01-01T00:00:01.500000Z".
 */
#include "auth/time.hh"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace authd {

std::int64_t now_us() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string rfc3339(std::int64_t us) {
  const std::time_t secs = static_cast<std::time_t>(us / 1000000);
  std::tm tm{};
  gmtime_r(&secs, &tm);
  char buf[64];
  // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%06dZ", tm.tm_year + 1900,
                tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                static_cast<int>(us % 1000000));
  return buf;
}

}  // namespace authd
