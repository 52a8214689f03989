/*
 * Turns an error code into what a client receives: a wire name, an HTTP status and a message. One
 * switch holds all three, and both to_string and make_error read it, so name and status cannot
 * drift apart. Callers of make_error may replace the message but not the status.
 */
#include "auth/error.hh"

namespace authd {
namespace {

// One row of the table. The pointers refer to string literals, which live as long as the program,
// so a row can be returned by value and its text kept.
struct error_info {
  const char* wire;
  int status;
  const char* message;
};

// The switch has no default, so a compiler that warns about unhandled enum values can point out a
// code added without a row.
error_info info(error_code code) {
  switch (code) {
    case error_code::validation_failed:
      return {"validation_failed", 400, "Invalid request"};
    case error_code::bad_json:
      return {"bad_json", 400, "Could not parse request body as JSON"};
    case error_code::request_entity_too_large:
      return {"request_entity_too_large", 413, "Request body too large"};
    case error_code::not_found:
      return {"not_found", 404, "Not found"};
    case error_code::method_not_allowed:
      return {"method_not_allowed", 405, "Method not allowed"};
    case error_code::no_api_key:
      return {"no_api_key", 401, "No API key found in request"};
    case error_code::invalid_api_key:
      return {"invalid_api_key", 401, "Invalid API key"};
    case error_code::invalid_credentials:
      return {"invalid_credentials", 400, "Invalid login credentials"};
    case error_code::email_not_confirmed:
      return {"email_not_confirmed", 400, "Email not confirmed"};
    case error_code::user_already_exists:
      return {"user_already_exists", 422, "User already registered"};
    case error_code::anonymous_provider_disabled:
      return {"anonymous_provider_disabled", 422, "Anonymous sign-ins are disabled"};
    case error_code::phone_provider_disabled:
      return {"phone_provider_disabled", 400, "Phone signups are disabled"};
    case error_code::weak_password:
      return {"weak_password", 422, "Password should be at least 6 characters."};
    case error_code::same_password:
      return {"same_password", 422, "New password should be different from the old password."};
    case error_code::otp_expired:
      return {"otp_expired", 403, "Token has expired or is invalid"};
    case error_code::over_email_send_rate_limit:
      return {"over_email_send_rate_limit", 429, "email rate limit exceeded"};
    case error_code::refresh_token_not_found:
      return {"refresh_token_not_found", 400, "Invalid Refresh Token: Refresh Token Not Found"};
    case error_code::refresh_token_already_used:
      return {"refresh_token_already_used", 400, "Invalid Refresh Token: Already Used"};
    case error_code::session_not_found:
      return {"session_not_found", 403, "Session from session_id claim in JWT does not exist"};
    case error_code::no_authorization:
      return {"no_authorization", 401, "This endpoint requires a valid Bearer token"};
    case error_code::bad_jwt:
      return {"bad_jwt", 403, "invalid JWT: unable to parse or verify signature"};
    case error_code::user_not_found:
      return {"user_not_found", 403, "User from sub claim in JWT does not exist"};
    case error_code::oauth_invalid_request:
      // The wire name differs from the enumerator here, so to_string gives "invalid_request" and
      // not "oauth_invalid_request".
      return {"invalid_request", 400, "refresh_token required"};
    case error_code::unexpected_failure:
      return {"unexpected_failure", 500,
              "Unexpected failure, please check server logs for more information"};
  }
  // Reached only by a value outside the enumerators, such as an integer cast to error_code.
  return {"unexpected_failure", 500, "Unexpected failure"};
}

}  // namespace

std::string to_string(error_code code) { return info(code).wire; }

api_error make_error(error_code code, std::string message) {
  const auto i = info(code);
  api_error e;
  e.code = code;
  e.status = i.status;
  // An empty message selects the table's text. The password check passes its own, which follows
  // the configured minimum length, where the table's text is fixed at 6.
  e.message = message.empty() ? i.message : std::move(message);
  // Filled for this code alone; a password rule other than length would need its own reason here.
  if (code == error_code::weak_password) e.weak_password_reasons = {"length"};
  return e;
}

}  // namespace authd
