#include "http/request.hh"

#include <cctype>

namespace authd::http {

using nlohmann::json;

bool wants_2024(std::string_view v) {
  if (v.size() != 10 || v[4] != '-' || v[7] != '-') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!std::isdigit(static_cast<unsigned char>(v[i]))) return false;
  return v >= "2024-01-01";
}

result<json> parse_body(std::string_view text) {
  auto body = json::parse(text, nullptr, false);
  if (body.is_discarded())
    return make_error(
        error_code::bad_json,
        "Could not parse request body as JSON: " +
            std::string(text.empty() ? "the body is empty" : "the body is not valid JSON"));
  if (!body.is_object())
    return make_error(error_code::bad_json,
                      "Could not parse request body as JSON: expected a JSON object");
  return body;
}

result<std::string> text_field(const json& body, const char* key) {
  const auto it = body.find(key);
  if (it == body.end() || it->is_null()) return std::string();
  if (!it->is_string())
    return make_error(error_code::bad_json, std::string("Could not parse request body as JSON: "
                                                        "field \"") +
                                                key + "\" must be a string");
  return it->get<std::string>();
}

result<std::optional<std::string>> maybe_text_field(const json& body, const char* key) {
  const auto it = body.find(key);
  if (it == body.end() || it->is_null()) return std::optional<std::string>();
  auto t = text_field(body, key);
  if (!t) return t.error();
  return std::optional<std::string>(t.value());
}

result<json> object_field(const json& body, const char* key) {
  const auto it = body.find(key);
  if (it == body.end() || it->is_null()) return json();
  if (!it->is_object())
    return make_error(error_code::bad_json, std::string("Could not parse request body as JSON: "
                                                        "field \"") +
                                                key + "\" must be an object");
  return *it;
}

}  // namespace authd::http
