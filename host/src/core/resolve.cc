#include "resolve.hh"

#include <array>
#include <cctype>
#include <utility>

#include "app_config.hh"

namespace pondwise {
namespace {

constexpr std::string_view replacement_char = "\xEF\xBF\xBD";

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Copies well-formed UTF-8 and replaces each maximal ill-formed subpart with U+FFFD, the way the
// Unicode standard (and every browser's decoder) does, so the result is the same as theirs.
std::string to_valid_utf8(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        auto b = static_cast<unsigned char>(in[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        int need = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) need = 1;
        else if (b == 0xE0) need = 2, lo = 0xA0;
        else if (b == 0xED) need = 2, hi = 0x9F; // no UTF-16 surrogates
        else if (b >= 0xE1 && b <= 0xEF) need = 2;
        else if (b == 0xF0) need = 3, lo = 0x90;
        else if (b == 0xF4) need = 3, hi = 0x8F; // nothing above U+10FFFF
        else if (b >= 0xF1 && b <= 0xF3) need = 3;
        if (need == 0) {
            out += replacement_char;
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        int got = 0;
        while (got < need && j < in.size()) {
            auto c = static_cast<unsigned char>(in[j]);
            if (c < (got == 0 ? lo : 0x80) || c > (got == 0 ? hi : 0xBF)) break;
            ++j;
            ++got;
        }
        if (got == need) out.append(in.substr(i, j - i));
        else out += replacement_char;
        i = j;
    }
    return out;
}

std::string lower_extension(std::string_view path) {
    auto slash = path.rfind('/');
    auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    auto dot = name.rfind('.');
    if (dot == std::string_view::npos) return {};
    std::string ext(name.substr(dot + 1));
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

} // namespace

std::string percent_decode_utf8(std::string_view path) {
    std::string bytes;
    bytes.reserve(path.size());
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] != '%') {
            bytes += path[i];
            continue;
        }
        int high = i + 1 < path.size() ? hex_value(path[i + 1]) : -1;
        int low = i + 2 < path.size() ? hex_value(path[i + 2]) : -1;
        if (high < 0 || low < 0) {
            bytes += replacement_char;
            continue;
        }
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return to_valid_utf8(bytes);
}

std::string_view request_path(std::string_view target) {
    auto scheme_end = target.find("://");
    if (scheme_end != std::string_view::npos && target.find('/') > scheme_end) {
        auto path_start = target.find('/', scheme_end + 3);
        target = path_start == std::string_view::npos ? std::string_view{} : target.substr(path_start);
    }
    auto end = target.find_first_of("?#");
    if (end != std::string_view::npos) target = target.substr(0, end);
    return target;
}

std::string candidate_path(std::string_view request_path) {
    if (!request_path.empty() && request_path.back() == '/') request_path.remove_suffix(1);
    std::string decoded = percent_decode_utf8(request_path);
    if (decoded.empty()) return std::string(config::entry_page);
    if (decoded.front() == '/') decoded.erase(0, 1);
    return decoded;
}

const asset_entry* resolve(const asset_table& table, std::string_view request_path) {
    std::string candidate = candidate_path(request_path);
    if (auto* e = table.find(candidate)) return e;
    if (auto* e = table.find(candidate + ".html")) return e;
    if (auto* e = table.find(candidate + "/index.html")) return e;
    return table.find(config::entry_page);
}

std::string_view content_type(std::string_view body, std::string_view path) {
    if (body.starts_with("\x89PNG\r\n\x1a\n")) return "image/png";
    if (body.starts_with(std::string_view("\x00\x00\x01\x00", 4))) return "image/vnd.microsoft.icon";
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 14> by_extension{{
        {"html", "text/html"},
        {"js", "text/javascript"},
        {"css", "text/css"},
        {"json", "application/json"},
        {"txt", "text/plain"},
        {"ico", "image/vnd.microsoft.icon"},
        // Beyond the bundle as it is today: a later build may emit these, and serving them as
        // HTML would break them.
        {"mjs", "text/javascript"},
        {"svg", "image/svg+xml"},
        {"png", "image/png"},
        {"jpg", "image/jpeg"},
        {"webp", "image/webp"},
        {"woff2", "font/woff2"},
        {"ttf", "font/ttf"},
        {"wasm", "application/wasm"},
    }};
    auto ext = lower_extension(path);
    for (const auto& [e, type] : by_extension) {
        if (e == ext) return type;
    }
    return "text/html";
}

result<document> serve_document(const asset_table& table, std::string_view request_path) {
    const asset_entry* entry = resolve(table, request_path);
    if (!entry) return error{error_code::asset_not_found, std::string(request_path)};
    auto body = decompress(*entry->blob);
    if (!body) return body.err();
    // The served document's own path decides, so a missing "/x.js" answered with the entry page
    // is labelled HTML, not script.
    auto type = content_type(body.value(), entry->path);
    return document{std::move(body.value()), type};
}

} // namespace pondwise
