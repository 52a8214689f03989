// libFuzzer target over everything the host parses from outside: request paths (percent-decoding,
// UTF-8 repair, resolution), HTTP request heads and --serve addresses.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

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

    auto head = pondwise::serve::parse_request_head(input);
    if (head.ok()) (void)pondwise::serve::respond(fixture.table(), head.value());
    (void)pondwise::serve::parse_listen_address(input);
    return 0;
}
