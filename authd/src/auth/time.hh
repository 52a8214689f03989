#pragma once
#include <cstdint>
#include <string>

namespace authd {

// Microseconds since the Unix epoch: every stored moment uses this unit.
std::int64_t now_us();
// RFC 3339 in UTC with microseconds, "2026-01-02T03:04:05.123456Z".
std::string rfc3339(std::int64_t us);

}  // namespace authd
