/*
 * Accepts or refuses an address and gives accepted ones a single lower-case form. Emptiness and
 * byte length are tested before the shape, so each kind of refusal carries its own message, and
 * only an address that passes is lower-cased.
 */
#include "auth/email.hh"

#include <algorithm>
#include <cctype>

namespace authd {
namespace {

bool plausible_email(const std::string& e) {
  const auto at = e.find('@');
  if (at == std::string::npos || at == 0 || e.find('@', at + 1) != std::string::npos) return false;
  const auto domain = e.substr(at + 1);
  const auto dot = domain.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 >= domain.size()) return false;
  if (domain.find("..") != std::string::npos || domain.front() == '-') return false;
  // As unsigned values, UTF-8 bytes above 0x7f pass; as negative signed ones they would fail the
  // first test.
  for (unsigned char c : e)
    if (c <= 0x20 || c == 0x7f || c == '<' || c == '>' || c == '(' || c == ')' || c == ',' ||
        c == ';' || c == ':' || c == '\\' || c == '"' || c == '[' || c == ']')
      return false;
  return true;
}

}  // namespace

result<std::string> normalise_email(const std::string& email, const config& cfg) {
  if (email.empty())
    return make_error(error_code::validation_failed, "An email address is required");
  if (email.size() > cfg.email_max_bytes)
    return make_error(error_code::validation_failed, "An email address is too long");
  if (!plausible_email(email))
    return make_error(error_code::validation_failed,
                      "Unable to validate email address: invalid format");
  std::string lower = email;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace authd
