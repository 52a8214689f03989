#pragma once
// The account flows: sign-up, sign-in, codes, refresh, user updates and sign-out. Inputs are the
// fields the HTTP layer pulled out of a request; outputs are JSON reply bodies or an api_error.

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <semaphore>
#include <string>

#include "auth/error.hh"
#include "config.hh"
#include "store/outbox.hh"
#include "store/store.hh"

namespace authd::service {

struct signup_request {
  std::string email;
  std::string phone;
  std::string password;
  nlohmann::json data = nlohmann::json::object();
};

struct verify_request {
  std::string email;
  std::string token;
  std::string token_hash;
  std::string type;
};

struct user_update {
  std::optional<std::string> password;
  std::optional<std::string> email;
  nlohmann::json data;  // null: leave the metadata alone
};

// Who a bearer token belongs to.
struct caller {
  store::user_row user;
  std::string session_id;
  nlohmann::json claims;  // the token's, as checked
};

class accounts {
 public:
  accounts(const config& cfg, store::database& db, store::outbox& mail, std::string secret,
           std::string issuer);

  result<nlohmann::json> signup(const signup_request& r, bool retrying = false);
  result<nlohmann::json> sign_in(const std::string& email, const std::string& phone,
                                 const std::string& password);
  result<nlohmann::json> refresh(const std::string& refresh_token);
  result<nlohmann::json> verify(const verify_request& r);
  result<nothing> resend(const std::string& email, const std::string& type);
  result<nothing> recover(const std::string& email);

  result<caller> authenticate(const std::string& authorization_header);
  nlohmann::json user_json(const store::user_row& u) const;
  result<nlohmann::json> update_user(const caller& c, const user_update& u);
  result<nothing> logout(const caller& c, const std::string& scope);

 private:
  // A session ready to be saved: the user as it will be stored, the row and its first token.
  struct fresh_session {
    store::user_row user;
    store::session_row session;
    std::string refresh_token;
  };
  fresh_session prepare_session(store::user_row user, const std::string& method, bool confirm,
                                std::int64_t now) const;
  result<nlohmann::json> open_session(store::user_row user, const std::string& method,
                                      bool confirm_now);
  nlohmann::json session_json(const store::user_row& u, const store::session_row& s,
                              const std::string& refresh_token) const;
  result<nothing> send_code(const store::user_row& u, const std::string& type);
  result<std::string> hash_password(const std::string& password);
  std::string refresh_token(const std::string& session_id, std::int64_t generation) const;
  bool check_password(const std::string& stored_hash, const std::string& password);

  const config& m_cfg;
  store::database& m_db;
  store::outbox& m_mail;
  std::string m_secret;
  std::string m_issuer;
  std::string m_decoy_hash;  // compared against when the address is unknown, to take as long
  std::unique_ptr<std::counting_semaphore<64>> m_hash_slots;
};

}  // namespace authd::service
