#pragma once
// The loopback HTTP mode: the same asset table and path resolution as the window, answered over
// HTTP/1.1 (GET and HEAD) so that a browser and the end-to-end tests can load the bundle. The
// transport is cpp-httplib, the HTTP library the auth service uses too; this module decides only
// what each request is answered with.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/asset_table.hh"
#include "core/error.hh"
#include "listen_address.hh"

namespace httplib {
class Server;
}

namespace pondwise::serve {

// Every limit of the server in one place.
struct limits {
    int read_timeout_seconds = 15;  // a request that does not arrive in full within this is dropped
    int write_timeout_seconds = 15;
    int keep_alive_seconds = 15;    // idle keep-alive connections are closed after this
    std::size_t keep_alive_max_requests = 1000;
    std::size_t threads = 8;        // connections beyond this wait in the queue
};

struct response {
    int status = 200;
    std::string content_type;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers; // beyond the content type and length
};

// What one request is answered with: documents for GET and HEAD (the body is dropped for HEAD by
// the transport), 405 for any other method.
response answer(const asset_table& table, std::string_view method, std::string_view target);

// Installs answer() and the headers every response carries into a server.
void configure(httplib::Server& server, const asset_table& table, const limits& lim = {});

// Binds, prints "Serving PONDWISE at http://HOST:PORT/" on stdout, and serves until killed.
// Returns only on a start-up error.
error run(const asset_table& table, const listen_address& address, const limits& lim = {});

} // namespace pondwise::serve
