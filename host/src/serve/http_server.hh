#pragma once
// The loopback HTTP mode: the same asset table and path resolution as the window, answered over
// HTTP/1.1 (GET and HEAD) so that a browser and the end-to-end tests can load the bundle.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "core/asset_table.hh"
#include "core/error.hh"
#include "listen_address.hh"

namespace pondwise::serve {

// Every limit of the server in one place.
struct limits {
    std::size_t max_header_bytes = 16 * 1024;
    int read_timeout_seconds = 15; // idle keep-alive connections are closed after this
    int max_connections = 64;      // beyond this, new connections wait in the listen backlog
    int backlog = 64;
};

struct parsed_request {
    std::string method;
    std::string target;
    bool keep_alive = true;
    bool has_body = false;
};

// Parses the request line and headers (everything before the blank line). Malformed → nullopt-like
// error with code bad_arguments.
result<parsed_request> parse_request_head(std::string_view head);

// The whole response (status line, headers and, unless HEAD, body) for one parsed request.
std::string respond(const asset_table& table, const parsed_request& request);

// Binds, prints "Serving PONDWISE at http://HOST:PORT/" on stdout, and serves until killed.
// Returns only on a start-up error.
error run(const asset_table& table, const listen_address& address, const limits& lim = {});

} // namespace pondwise::serve
