#include "host_info.hh"

#include <cstdio>

namespace pondwise {

std::string host_info_json(std::string_view host_name) {
    std::string out = "{\"hostName\":\"";
    for (char c : host_name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += "\"}";
    return out;
}

} // namespace pondwise
