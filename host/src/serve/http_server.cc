#include "http_server.hh"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include "core/app_config.hh"
#include "core/resolve.hh"

namespace pondwise::serve {
namespace {

bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (std::tolower(x) != std::tolower(y)) return false;
    }
    return true;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string status_response(int code, std::string_view reason, std::string_view text, bool keep_alive,
                            bool head, std::string_view extra_headers = {}) {
    std::string body = std::string(text) + "\n";
    std::string r = "HTTP/1.1 " + std::to_string(code) + " " + std::string(reason) + "\r\n" +
                    "Content-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" +
                    std::string(extra_headers) + (keep_alive ? "" : "Connection: close\r\n") + "\r\n";
    if (!head) r += body;
    return r;
}

bool send_all(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void serve_connection(int fd, const asset_table& table, const limits& lim) {
    timeval tv{lim.read_timeout_seconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::string buffer;
    char chunk[4096];
    for (;;) {
        auto end = buffer.find("\r\n\r\n");
        while (end == std::string::npos) {
            if (buffer.size() > lim.max_header_bytes) {
                send_all(fd, status_response(431, "Request Header Fields Too Large", "request head too large",
                                             false, false));
                return;
            }
            ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return; // closed, timed out or failed
            buffer.append(chunk, static_cast<std::size_t>(n));
            end = buffer.find("\r\n\r\n");
        }
        std::string head = buffer.substr(0, end);
        buffer.erase(0, end + 4);
        auto request = parse_request_head(head);
        if (!request) {
            send_all(fd, status_response(400, "Bad Request", request.err().detail, false, false));
            return;
        }
        // A request with a body is not something this server answers; close instead of parsing it.
        bool keep_alive = request.value().keep_alive && !request.value().has_body;
        request.value().keep_alive = keep_alive;
        if (!send_all(fd, respond(table, request.value())) || !keep_alive) return;
    }
}

} // namespace

result<parsed_request> parse_request_head(std::string_view head) {
    auto line_end = head.find("\r\n");
    std::string_view line = head.substr(0, line_end);
    auto sp1 = line.find(' ');
    auto sp2 = line.rfind(' ');
    if (sp1 == std::string_view::npos || sp2 == sp1) return error{error_code::bad_arguments, "malformed request line"};
    parsed_request r;
    r.method = std::string(line.substr(0, sp1));
    r.target = std::string(line.substr(sp1 + 1, sp2 - sp1 - 1));
    auto version = line.substr(sp2 + 1);
    if (version != "HTTP/1.1" && version != "HTTP/1.0") return error{error_code::bad_arguments, "unsupported HTTP version"};
    if (r.target.empty() || r.target.front() != '/') return error{error_code::bad_arguments, "request target must be a path"};
    r.keep_alive = version == "HTTP/1.1";

    std::string_view rest = line_end == std::string_view::npos ? std::string_view{} : head.substr(line_end + 2);
    while (!rest.empty()) {
        auto eol = rest.find("\r\n");
        auto field = rest.substr(0, eol);
        rest = eol == std::string_view::npos ? std::string_view{} : rest.substr(eol + 2);
        auto colon = field.find(':');
        if (colon == std::string_view::npos) return error{error_code::bad_arguments, "malformed header"};
        auto name = field.substr(0, colon);
        auto value = trim(field.substr(colon + 1));
        if (iequals(name, "connection")) {
            if (iequals(value, "close")) r.keep_alive = false;
            else if (iequals(value, "keep-alive")) r.keep_alive = true;
        } else if (iequals(name, "transfer-encoding") || (iequals(name, "content-length") && value != "0")) {
            r.has_body = true;
        }
    }
    return r;
}

std::string respond(const asset_table& table, const parsed_request& request) {
    bool head = request.method == "HEAD";
    if (request.method != "GET" && !head) {
        return status_response(405, "Method Not Allowed", "only GET and HEAD are served", request.keep_alive, false,
                               "Allow: GET, HEAD\r\n");
    }
    auto doc = serve_document(table, request_path(request.target));
    if (!doc) {
        if (doc.err().code == error_code::asset_not_found) {
            return status_response(404, "Not Found", to_string(error_code::asset_not_found), request.keep_alive, head);
        }
        return status_response(500, "Internal Server Error", doc.err().message(), request.keep_alive, head);
    }
    const auto& body = doc.value().body;
    std::string r = "HTTP/1.1 200 OK\r\nContent-Type: " + std::string(doc.value().content_type) +
                    "\r\nContent-Length: " + std::to_string(body.size()) +
                    "\r\nCache-Control: no-cache\r\nX-Content-Type-Options: nosniff\r\n" +
                    (request.keep_alive ? "" : "Connection: close\r\n") + "\r\n";
    if (!head) r += body;
    return r;
}

error run(const asset_table& table, const listen_address& address, const limits& lim) {
    ::signal(SIGPIPE, SIG_IGN);
    int family = reinterpret_cast<const sockaddr*>(&address.addr)->sa_family;
    int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return error{error_code::socket_failed, std::strerror(errno)};
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address.addr), address.addr_len) != 0 ||
        ::listen(fd, lim.backlog) != 0) {
        std::string why = std::strerror(errno);
        ::close(fd);
        return error{error_code::socket_failed, "cannot listen on " + address.host + ":" +
                                                    std::to_string(address.port) + ": " + why};
    }
    sockaddr_storage bound{};
    socklen_t bound_len = sizeof bound;
    getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &bound_len);
    unsigned port = family == AF_INET ? ntohs(reinterpret_cast<sockaddr_in*>(&bound)->sin_port)
                                      : ntohs(reinterpret_cast<sockaddr_in6*>(&bound)->sin6_port);
    std::printf("Serving %s at http://%s:%u/\n", std::string(config::product_name).c_str(), address.host.c_str(), port);
    std::fflush(stdout);

    static std::atomic<int> active{0};
    for (;;) {
        while (active.load() >= lim.max_connections) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            if (errno == EINTR || errno == ECONNABORTED || errno == EMFILE || errno == ENFILE) continue;
            std::string why = std::strerror(errno);
            ::close(fd);
            return error{error_code::socket_failed, "accept: " + why};
        }
        ++active;
        std::thread([client, &table, lim] {
            serve_connection(client, table, lim);
            ::close(client);
            --active;
        }).detach();
    }
}

} // namespace pondwise::serve
