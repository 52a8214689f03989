/*
 * Turns the policy in a page's content-security-policy meta tag into a response header value: it
 * locates the tag, cuts out its content attribute, decodes entities and flattens line breaks. A
 * page without a usable policy gives an empty string.
 */
#include "content_policy.hh"

#include <cctype>
#include <utility>

namespace pondwise {
namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The few entities an attribute value of the build can hold.
std::string decode_entities(std::string_view s) {
    static constexpr std::pair<std::string_view, char> entities[] = {
        {"&amp;", '&'}, {"&quot;", '"'}, {"&#39;", '\''}, {"&#x27;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}};
    std::string out;
    // A single pass, so decoded output is not decoded again: "&amp;lt;" becomes "&lt;".
    for (std::size_t i = 0; i < s.size();) {
        bool replaced = false;
        for (auto [entity, c] : entities) {
            if (s.substr(i, entity.size()) == entity) {
                out += c;
                i += entity.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out += s[i++];
    }
    return out;
}

} // namespace

std::string content_policy_header(std::string_view html) {
    std::string text = lower(html);
    auto equiv = text.find("http-equiv=\"content-security-policy\"");
    if (equiv == std::string::npos) return {};
    auto tag_start = text.rfind('<', equiv);
    auto tag_end = text.find('>', equiv);
    if (tag_start == std::string::npos || tag_end == std::string::npos) return {};
    auto content = text.find("content=\"", tag_start);
    if (content == std::string::npos || content > tag_end) return {};
    content += 9;
    // lower() keeps every byte in its place, so offsets found in text also fit html, where the
    // policy still has its original case.
    auto close = html.find('"', content);
    if (close == std::string_view::npos || close > tag_end) return {};
    std::string policy = decode_entities(html.substr(content, close - content));
    std::string header;
    for (char c : policy) header += (c == '\r' || c == '\n') ? ' ' : c;
    while (!header.empty() && (header.back() == ' ' || header.back() == ';')) header.pop_back();
    if (header.empty()) return {};
    // Browsers ignore frame-ancestors in a meta element, so it has to be added to the header.
    return header + "; frame-ancestors 'none'";
}

} // namespace pondwise
