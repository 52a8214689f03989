#pragma once
// Reading requests: the API version a client asks for and the fields of a JSON body. Kept apart
// from the server so the parsers can be fuzzed alone.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "auth/error.hh"

namespace authd::http {

// True for an X-Supabase-Api-Version of 2024-01-01 or later: such clients get errors as
// {code, message} with the version echoed; others get the older {code: status, error_code, msg}.
bool wants_2024(std::string_view version_header);

// What keeps a text from being passed on as JSON, if anything. Checked without building the
// document, so a hostile body costs neither memory nor stack: `too_deep` stops reading at the
// first array or object nested deeper than `max_depth`, and `nul` refuses U+0000 in a string
// (raw or as \u0000), which PostgreSQL's jsonb cannot hold. Anything else that is not JSON in
// UTF-8 (a raw NUL byte, a malformed byte sequence, a lone surrogate) is `invalid`.
enum class json_fault { none, invalid, too_deep, nul };
json_fault check_json(std::string_view text, std::size_t max_depth);

// The body as a JSON object nested at most `max_depth` deep, or bad_json saying why not.
result<nlohmann::json> parse_body(std::string_view text, std::size_t max_depth);

// A string field: absent and null read as empty; any other type is refused.
result<std::string> text_field(const nlohmann::json& body, const char* key);
// An optional string field: absent and null read as absent.
result<std::optional<std::string>> maybe_text_field(const nlohmann::json& body, const char* key);
// An object field: absent and null read as JSON null.
result<nlohmann::json> object_field(const nlohmann::json& body, const char* key);

// Reads the fields a handler needs, stopping at the first that is malformed.
struct fields {
  const nlohmann::json& body;
  std::optional<api_error> error;
  std::string text(const char* key) {
    if (error) return {};
    auto r = text_field(body, key);
    if (!r) error = r.error();
    return r ? r.value() : std::string();
  }
  std::optional<std::string> maybe_text(const char* key) {
    if (error) return {};
    auto r = maybe_text_field(body, key);
    if (!r) error = r.error();
    return r ? r.value() : std::nullopt;
  }
  nlohmann::json object(const char* key) {
    if (error) return {};
    auto r = object_field(body, key);
    if (!r) error = r.error();
    return r ? r.value() : nlohmann::json();
  }
};

}  // namespace authd::http
