#include "http_server.hh"

#include <cstdio>
#include <memory>

#include <sys/socket.h>

#include <httplib.h>

#include "core/app_config.hh"
#include "core/content_policy.hh"
#include "core/resolve.hh"

namespace pondwise::serve {
namespace {

response text(int status, std::string_view message) {
    return {status, "text/plain", std::string(message) + "\n", {}};
}

} // namespace

response answer(const asset_table& table, std::string_view method, std::string_view target) {
    if (method != "GET" && method != "HEAD") {
        auto r = text(405, "only GET and HEAD are served");
        r.headers.emplace_back("Allow", "GET, HEAD");
        return r;
    }
    auto doc = serve_document(table, request_path(target));
    if (!doc) {
        if (doc.err().code == error_code::asset_not_found) return text(404, to_string(error_code::asset_not_found));
        return text(500, doc.err().message());
    }
    response r{200, std::string(doc.value().content_type), doc.value().body, {}};
    // Pages carry their content policy as a header too, with framing forbidden (which a page's own
    // policy cannot say).
    if (r.content_type == "text/html") {
        if (auto policy = content_policy_header(r.body); !policy.empty()) r.headers.emplace_back("Content-Security-Policy", policy);
    }
    return r;
}

void configure(httplib::Server& server, const asset_table& table, const limits& lim) {
    // SO_REUSEADDR only: the library's default adds SO_REUSEPORT, which would let a second process
    // bind the same port and take over part of the connections.
    server.set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    server.set_default_headers({{"Cache-Control", "no-cache"}, {"X-Content-Type-Options", "nosniff"}});
    server.set_read_timeout(lim.read_timeout_seconds);
    server.set_write_timeout(lim.write_timeout_seconds);
    server.set_keep_alive_timeout(lim.keep_alive_seconds);
    server.set_keep_alive_max_count(lim.keep_alive_max_requests);
    // The bundle is only ever read: a request body is not wanted, whatever its method.
    server.set_payload_max_length(0);
    auto threads = lim.threads;
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // Every request is answered before routing, so one rule covers every method the library knows.
    server.set_pre_routing_handler([&table](const httplib::Request& req, httplib::Response& res) {
        // Documents go out as stored, never re-compressed: on loopback compression only costs time,
        // and Content-Length stays the document's size. The library compresses whenever the request
        // accepts an encoding and offers no switch, so the request's offer is withdrawn here (the
        // request object is the library's own, owned by the connection).
        const_cast<httplib::Request&>(req).headers.erase("Accept-Encoding");
        auto r = answer(table, req.method, req.target);
        res.status = r.status;
        for (auto& [name, value] : r.headers) res.set_header(name, value);
        res.set_content(std::move(r.body), r.content_type);
        return httplib::Server::HandlerResponse::Handled;
    });
}

error run(const asset_table& table, const listen_address& address, const limits& lim) {
    httplib::Server server;
    configure(server, table, lim);
    // The URL form of an IPv6 address carries brackets; the resolver wants the bare address.
    std::string host = address.host;
    if (host.size() > 2 && host.front() == '[') host = host.substr(1, host.size() - 2);
    int port = address.port;
    if (port == 0) port = server.bind_to_any_port(host);
    else if (!server.bind_to_port(host, port)) port = -1;
    if (port <= 0) {
        return error{error_code::socket_failed,
                     "cannot listen on " + address.host + ":" + std::to_string(address.port)};
    }
    std::printf("Serving %s at http://%s:%d/\n", std::string(config::product_name).c_str(), address.host.c_str(), port);
    std::fflush(stdout);
    if (!server.listen_after_bind()) return error{error_code::socket_failed, "the server stopped accepting connections"};
    return error{error_code::socket_failed, "the server stopped"};
}

} // namespace pondwise::serve
