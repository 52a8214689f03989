#pragma once
// The HOST:PORT of --serve. Only loopback addresses are accepted: the bundle is for this machine.
#include <cstdint>
#include <string>
#include <string_view>

#include <sys/socket.h>

#include "core/error.hh"

namespace pondwise::serve {

struct listen_address {
    sockaddr_storage addr{};
    socklen_t addr_len = 0;
    std::string host;    // as it goes into a URL: "127.0.0.1", "[::1]"
    std::uint16_t port = 0; // 0: any free port (the one chosen is printed)
};

// Accepts 127.0.0.0/8, ::1 (as "[::1]:P" or "::1:P") and "localhost" (127.0.0.1).
result<listen_address> parse_listen_address(std::string_view text);

} // namespace pondwise::serve
