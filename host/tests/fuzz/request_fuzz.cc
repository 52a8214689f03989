// libFuzzer target over everything the host parses from outside: request paths (percent-decoding,
// UTF-8 repair, resolution), whole HTTP requests as the loopback server receives them (the HTTP
// library's parsing and our answers, through an in-memory connection) and --serve addresses.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <httplib.h>

#include "core/resolve.hh"
#include "serve/http_server.hh"
#include "serve/listen_address.hh"
#include "unit/fixture_table.hh"

namespace {

// An independent check of RFC 3629 well-formedness (shortest form, no surrogates, <= U+10FFFF).
bool well_formed_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        std::size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) return false;
        std::uint32_t cp = len == 1 ? b : b & (0x7F >> len);
        for (std::size_t k = 1; k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (c & 0x3F);
        }
        static const std::uint32_t min_for_len[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < min_for_len[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += len;
    }
    return true;
}

// One connection whose bytes come from the fuzzer; what the server writes is kept.
class memory_connection : public httplib::Stream {
public:
    explicit memory_connection(std::string_view in) : m_in(in) {}
    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, std::size_t size) override {
        size = std::min(size, m_in.size());
        std::memcpy(ptr, m_in.data(), size);
        m_in.remove_prefix(size);
        return static_cast<ssize_t>(size);
    }
    ssize_t write(const char* ptr, std::size_t size) override {
        m_out.append(ptr, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override { ip = "127.0.0.1", port = 40000; }
    void get_local_ip_and_port(std::string& ip, int& port) const override { ip = "127.0.0.1", port = 8080; }
    socket_t socket() const override { return -1; }
    bool drained() const { return m_in.empty(); }
    const std::string& written() const { return m_out; }

private:
    std::string_view m_in;
    std::string m_out;
};

class fuzzed_server : public httplib::Server {
public:
    // Answers requests from the connection as a keep-alive connection would, until it is closed.
    std::string feed(std::string_view bytes) {
        memory_connection connection(bytes);
        bool closed = false;
        for (int i = 0; i < 8 && !closed && !connection.drained(); ++i) {
            if (!process_request(connection, false, closed, nullptr)) break;
        }
        return connection.written();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto fixture = pondwise::testing::bundle();
    std::string_view input(reinterpret_cast<const char*>(data), size);

    std::string decoded = pondwise::percent_decode_utf8(input);
    if (!well_formed_utf8(decoded)) std::abort();
    // Text that is already well-formed and has nothing to decode passes through unchanged.
    if (input.find('%') == std::string_view::npos && well_formed_utf8(input) && decoded != input) std::abort();

    // With the entry page in the table every path resolves to something.
    if (!pondwise::resolve(fixture.table(), input)) std::abort();
    auto doc = pondwise::serve_document(fixture.table(), pondwise::request_path(input));
    if (!doc.ok()) std::abort();

    static fuzzed_server* server = [] {
        auto* s = new fuzzed_server;
        pondwise::serve::configure(*s, fixture.table());
        return s;
    }();
    // Whatever arrives, every answer written is an HTTP/1.1 response.
    std::string out = server->feed(input);
    if (!out.empty() && !out.starts_with("HTTP/1.1 ")) std::abort();
    (void)pondwise::serve::parse_listen_address(input);
    return 0;
}
