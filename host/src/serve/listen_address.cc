#include "listen_address.hh"

#include <charconv>
#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>

namespace pondwise::serve {

result<listen_address> parse_listen_address(std::string_view text) {
    auto colon = text.rfind(':');
    if (colon == std::string_view::npos) {
        return error{error_code::bad_address, "expected HOST:PORT, got \"" + std::string(text) + "\""};
    }
    std::string host(text.substr(0, colon));
    auto port_text = text.substr(colon + 1);
    unsigned port = 0;
    auto [end, ec] = std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
    if (port_text.empty() || ec != std::errc{} || end != port_text.data() + port_text.size() || port > 65535) {
        return error{error_code::bad_address, "bad port \"" + std::string(port_text) + "\""};
    }
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    if (host == "localhost") host = "127.0.0.1";

    listen_address out;
    out.port = static_cast<std::uint16_t>(port);
    in_addr v4{};
    in6_addr v6{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) {
        if ((ntohl(v4.s_addr) >> 24) != 127) {
            return error{error_code::not_loopback, host + " (only 127.0.0.0/8, ::1 and localhost are served)"};
        }
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr = v4;
        sa.sin_port = htons(out.port);
        std::memcpy(&out.addr, &sa, sizeof sa);
        out.addr_len = sizeof sa;
        out.host = host;
        return out;
    }
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
        if (!IN6_IS_ADDR_LOOPBACK(&v6)) {
            return error{error_code::not_loopback, host + " (only 127.0.0.0/8, ::1 and localhost are served)"};
        }
        sockaddr_in6 sa{};
        sa.sin6_family = AF_INET6;
        sa.sin6_addr = v6;
        sa.sin6_port = htons(out.port);
        std::memcpy(&out.addr, &sa, sizeof sa);
        out.addr_len = sizeof sa;
        out.host = "[" + host + "]";
        return out;
    }
    return error{error_code::not_loopback, "\"" + host + "\" is not a loopback address"};
}

} // namespace pondwise::serve
