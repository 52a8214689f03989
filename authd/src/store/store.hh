#pragma once
// The service's SQLite database: users, sessions, refresh tokens (digests only) and codes.
// One connection guarded by one mutex: every operation is short (no hashing happens inside),
// and each one that writes several rows runs in a single transaction.

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "auth/codes.hh"
#include "auth/error.hh"

namespace authd::store {

// The open database and its prepared statements, reused across requests.
struct connection {
  sqlite3* db = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> statements;
};

struct user_row {
  std::string id;
  std::string email;
  std::string password_hash;
  std::string identity_id;
  std::string user_metadata = "{}";  // JSON object text
  std::optional<std::int64_t> email_confirmed_at;
  std::optional<std::int64_t> confirmation_sent_at;
  std::optional<std::int64_t> recovery_sent_at;
  std::optional<std::int64_t> last_sign_in_at;
  std::int64_t created_at = 0;
  std::int64_t updated_at = 0;
};

struct session_row {
  std::string id;
  std::string user_id;
  std::string amr;  // JSON array text
  std::int64_t created_at = 0;
};

// What a refresh token turned out to be.
enum class refresh_outcome {
  rotated,    // it was the live token: spent now, the new one is live
  not_found,  // never issued, or its session has ended
  reused,     // already spent: its whole session has been ended
};

struct refresh_result {
  refresh_outcome outcome = refresh_outcome::not_found;
  std::string session_id;
  std::string token;  // the live token after the call
};

// Refresh tokens are derived from (session, generation) with the server secret, so the live one
// can be handed out again while only digests are stored.
using token_maker =
    std::function<std::string(const std::string& session_id, std::int64_t generation)>;
std::string token_digest(const std::string& token);

class database {
 public:
  // Opens (creating when needed) the database file in WAL mode.
  static std::unique_ptr<database> open(const std::string& path, int busy_timeout_ms,
                                        std::string& error);
  ~database();
  database(const database&) = delete;
  database& operator=(const database&) = delete;

  result<std::optional<user_row>> user_by_email(const std::string& email);
  result<std::optional<user_row>> user_by_id(const std::string& id);
  // Fails with user_already_exists when the address is taken.
  result<nothing> insert_user(const user_row& u);
  result<nothing> update_user(const user_row& u);

  // Replaces the user's code of this type and records when it was sent on the user, unless the
  // previous one went out less than cfg.resend_interval_s ago: then nothing changes and the
  // answer is the seconds left to wait (0 when the code was stored). Checked and written in one
  // transaction, so racing requests cannot both send.
  result<std::int64_t> put_code(const std::string& user_id, const std::string& type,
                                const std::string& digest, std::int64_t sent_at, const config& cfg);
  result<std::optional<codes::stored_code>> code(const std::string& user_id,
                                                 const std::string& type);
  // Counts a wrong attempt; the code is dropped once it reaches max_tries.
  result<nothing> count_wrong_try(const std::string& user_id, const std::string& type,
                                  int max_tries);
  // Spends the code (false when another request spent or dropped it first), drops every other
  // code of the user, saves the user and opens a session, all or nothing.
  result<bool> redeem_code(const std::string& type, const std::string& digest,
                           const user_row& updated_user, const session_row& s,
                           const std::string& refresh_digest);

  result<nothing> create_session(const session_row& s, const std::string& refresh_digest,
                                 const std::optional<user_row>& updated_user);
  result<std::optional<session_row>> session(const std::string& id);
  // Spends the token and makes its successor live. A spent token presented again ends the
  // session, unless it is the parent of the live token and was spent less than reuse_window_us
  // ago (requests of one client racing each other): that caller gets the live token again.
  result<refresh_result> rotate(const std::string& token, std::int64_t now_us,
                                std::int64_t reuse_window_us, const token_maker& make_token);
  result<nothing> end_session(const std::string& session_id);
  // Ends every session of the user except `keep` (empty: all of them).
  result<nothing> end_sessions(const std::string& user_id, const std::string& keep);
  // Saves the user and ends every other session in one step (password change).
  result<nothing> update_user_ending_sessions(const user_row& u, const std::string& keep);

 private:
  explicit database(sqlite3* db) { m_conn.db = db; }
  connection m_conn;
  std::mutex m_mutex;
};

}  // namespace authd::store
