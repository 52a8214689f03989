#pragma once
// Every failure the service reports, as a value. The codes and texts are those clients of the
// hosted service already know, so the screens can show them unchanged.

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace authd {

enum class error_code {
  validation_failed,
  bad_json,
  request_entity_too_large,
  not_found,
  method_not_allowed,
  no_api_key,
  invalid_api_key,
  invalid_credentials,
  email_not_confirmed,
  user_already_exists,
  anonymous_provider_disabled,
  phone_provider_disabled,
  weak_password,
  same_password,
  otp_expired,
  over_email_send_rate_limit,
  refresh_token_not_found,
  refresh_token_already_used,
  session_not_found,
  no_authorization,
  bad_jwt,
  user_not_found,
  // The token endpoint still answers a missing refresh token in the OAuth shape.
  oauth_invalid_request,
  unexpected_failure,
};

// The code as it appears on the wire ("weak_password", …).
std::string to_string(error_code code);

struct api_error {
  error_code code = error_code::unexpected_failure;
  int status = 500;
  std::string message;
  std::vector<std::string> weak_password_reasons;  // only for weak_password
};

api_error make_error(error_code code, std::string message = {});

// A value or the reason there is none.
template <class T>
class result {
 public:
  result(T value) : m_v(std::move(value)) {}
  result(api_error error) : m_v(std::move(error)) {}
  bool ok() const { return m_v.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(m_v); }
  const T& value() const { return std::get<0>(m_v); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  const api_error& error() const { return std::get<1>(m_v); }

 private:
  std::variant<T, api_error> m_v;
};

struct nothing {};

}  // namespace authd
