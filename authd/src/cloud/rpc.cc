/*
 * Holds the gateway's rules that need no database: the JSON shape of a refusal, the names that may
 * be called and the HTTP status for a SQLSTATE.
 */
#include "cloud/rpc.hh"

namespace authd::cloud {

nlohmann::json to_json(const rpc_error& e) {
  auto text_or_null = [](const std::string& s) { return s.empty() ? nlohmann::json() : nlohmann::json(s); };
  return {{"code", e.code},
          {"details", text_or_null(e.details)},
          {"hint", text_or_null(e.hint)},
          {"message", e.message}};
}

bool plain_identifier(std::string_view name) {
  // PostgreSQL by default cuts identifiers at 63 bytes, so a longer name could reach another
  // function.
  if (name.empty() || name.size() > 63) return false;
  if (!(name[0] == '_' || (name[0] >= 'a' && name[0] <= 'z'))) return false;
  for (char c : name)
    if (!(c == '_' || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// Whole codes must be tested before their class: 53400 gives 500 while the rest of class 53 gives
// 503, and P0001 gives 400 while other P0 codes give 500.
int status_for_sqlstate(std::string_view s, bool signed_in) {
  auto starts = [&](std::string_view p) { return s.substr(0, p.size()) == p; };
  if (s == "42501") return signed_in ? 403 : 401;
  if (s == "23503" || s == "23505") return 409;
  if (s == "25006") return 405;
  if (s == "42883" || s == "42P01") return 404;
  if (s == "P0001") return 400;
  if (starts("08")) return 503;
  if (starts("0L") || starts("0P") || starts("28")) return 403;
  if (s == "53400") return 500;
  if (starts("53")) return 503;
  if (starts("09") || starts("25") || starts("2D") || starts("38") || starts("39") ||
      starts("3B") || starts("40") || starts("54") || starts("55") || starts("57") ||
      starts("58") || starts("F0") || starts("HV") || starts("P0") || starts("XX") ||
      s == "42P17")
    return 500;
  // What is left is answered as a bad request, such as 22P02 for malformed input text.
  return 400;
}

}  // namespace authd::cloud
