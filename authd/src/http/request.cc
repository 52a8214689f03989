/*
 * Turns raw request text into values the handlers can use, and answers malformed input with
 * bad_json and a reason. A body is read twice: check_json streams it through json_checker, which
 * only counts and looks, and parse_body builds a document once that pass succeeds. The field
 * readers then take single members out of that document and hand back copies. wants_2024 stands
 * apart and judges a header value alone.
 */
#include "http/request.hh"

#include <cctype>

namespace authd::http {

using nlohmann::json;

bool wants_2024(std::string_view v) {
  // The length is tested first, so the fixed positions read here and below exist.
  if (v.size() != 10 || v[4] != '-' || v[7] != '-') return false;
  // isdigit is undefined for negative values, hence the cast for bytes above 127.
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (!std::isdigit(static_cast<unsigned char>(v[i]))) return false;
  // With digits and dashes in fixed places, text order is date order: "2023-12-31" sorts below at
  // its fourth character, "2024-01-01" itself passes.
  return v >= "2024-01-01";
}

namespace {

// Counts nesting and looks into strings; keeps nothing of the document.
struct json_checker {
  std::size_t max_depth;
  std::size_t depth = 0;
  json_fault fault = json_fault::none;

  // With max_depth 2, "[[1]]" passes, while "[[[" stops at the third bracket. Returning false from
  // a callback ends the parse.
  bool enter() {
    if (++depth <= max_depth) return true;
    fault = json_fault::too_deep;
    return false;
  }
  bool leave() {
    --depth;
    return true;
  }
  bool text(const std::string& s) {
    if (s.find('\0') == std::string::npos) return true;
    fault = json_fault::nul;
    return false;
  }
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(json::number_integer_t) { return true; }
  bool number_unsigned(json::number_unsigned_t) { return true; }
  bool number_float(json::number_float_t, const json::string_t&) { return true; }
  bool string(json::string_t& s) { return text(s); }
  bool binary(json::binary_t&) { return true; }
  // Member names are held to the same rule as values.
  bool key(json::string_t& s) { return text(s); }
  bool start_object(std::size_t) { return enter(); }
  bool end_object() { return leave(); }
  bool start_array(std::size_t) { return enter(); }
  bool end_array() { return leave(); }
  // Also reached for numbers too large for a double, such as 1e999. A fault already recorded is
  // kept.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) {
    if (fault == json_fault::none) fault = json_fault::invalid;
    return false;
  }
};

}  // namespace

json_fault check_json(std::string_view text, std::size_t max_depth) {
  // The parser takes a NUL byte for the end of the text, and libpq would cut the body there too,
  // so "{...}\0anything" would pass as its first part. JSON never holds a raw NUL.
  if (text.find('\0') != std::string_view::npos) return json_fault::invalid;
  json_checker checker{max_depth};
  // In its default strict mode sax_parse also refuses anything but whitespace after the first
  // value.
  if (json::sax_parse(text, &checker)) return json_fault::none;
  return checker.fault == json_fault::none ? json_fault::invalid : checker.fault;
}

result<json> parse_body(std::string_view text, std::size_t max_depth) {
  auto why = [](const std::string& reason) {
    return make_error(error_code::bad_json, "Could not parse request body as JSON: " + reason);
  };
  switch (check_json(text, max_depth)) {
    case json_fault::none:
      break;
    case json_fault::too_deep:
      return why("it nests deeper than " + std::to_string(max_depth) + " levels");
    case json_fault::nul:
      return why("a text holds the character U+0000");
    case json_fault::invalid:
      return why(text.empty() ? "the body is empty" : "the body is not valid JSON");
  }
  // With exceptions off, a failure comes back as a discarded value instead of a throw.
  auto body = json::parse(text, nullptr, false);
  if (body.is_discarded()) return why("the body is not valid JSON");
  // check_json accepts any JSON value, so "[1]" or "3" gets this far and is refused here.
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
  // Absence is settled here because text_field returns "" for a missing field and for an empty
  // string alike.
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
