/*
 * Keeps users, sessions, refresh tokens and mailed codes in SQLite behind one connection and one
 * mutex. The query methods take the mutex, run cached statements through stmt and turn SQLite
 * failures into an api_error; those that must read and write as a unit also open a transaction,
 * which rolls back unless its commit succeeded. Sessions own their refresh tokens through
 * cascading deletes, so ending a session is a single delete. The helpers in the unnamed namespace
 * take no lock and rely on the method that calls them.
 */
#include "store/store.hh"

#include <iostream>

#include "auth/crypto.hh"

namespace authd::store {
namespace {

// Runs on each open, hence IF NOT EXISTS. Exclusive locking keeps other processes out of the file
// while this connection holds it. foreign_keys is set per connection; without it the cascades
// would not run and refresh tokens would outlive their session. The primary key of `codes` allows
// one code per user and type, and times are in microseconds.
constexpr const char* schema = R"sql(
PRAGMA locking_mode = EXCLUSIVE;
PRAGMA journal_mode = WAL;
PRAGMA synchronous = NORMAL;
PRAGMA foreign_keys = ON;
CREATE TABLE IF NOT EXISTS users (
  id TEXT PRIMARY KEY,
  email TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  identity_id TEXT NOT NULL,
  user_metadata TEXT NOT NULL,
  email_confirmed_at INTEGER,
  confirmation_sent_at INTEGER,
  recovery_sent_at INTEGER,
  last_sign_in_at INTEGER,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS sessions (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  amr TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS sessions_user ON sessions(user_id);
CREATE TABLE IF NOT EXISTS refresh_tokens (
  digest TEXT PRIMARY KEY,
  session_id TEXT NOT NULL REFERENCES sessions(id) ON DELETE CASCADE,
  generation INTEGER NOT NULL DEFAULT 0,
  parent_digest TEXT,
  spent_at INTEGER,
  created_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS refresh_tokens_session ON refresh_tokens(session_id);
CREATE TABLE IF NOT EXISTS codes (
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  type TEXT NOT NULL,
  digest TEXT NOT NULL,
  sent_at INTEGER NOT NULL,
  wrong_tries INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (user_id, type)
);
)sql";

api_error db_error(sqlite3* db) {
  std::cerr << "pondwise-authd: database error: " << sqlite3_errmsg(db) << "\n";
  return make_error(error_code::unexpected_failure);
}

// A prepared statement from the connection's cache, reset for its next use when done.
class stmt {
 public:
  // The map slot is taken by reference, so a successful prepare fills the cache in place. A failed
  // one leaves null there, to be tried again next time, and shows up as SQLITE_ERROR from step.
  // Because the handle is shared, two stmt objects with the same SQL must not be alive at once.
  stmt(connection& c, const std::string& sql) {
    auto& cached = c.statements[sql];
    if (!cached && sqlite3_prepare_v3(c.db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &cached,
                                      nullptr) != SQLITE_OK)
      cached = nullptr;
    m_s = cached;
  }
  ~stmt() {
    if (m_s) {
      sqlite3_reset(m_s);
      sqlite3_clear_bindings(m_s);
    }
  }
  bool ok() const { return m_s != nullptr; }
  stmt& bind(int i, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so temporaries such as the result of
    // token_digest can be bound.
    sqlite3_bind_text(m_s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  stmt& bind(int i, std::int64_t v) {
    sqlite3_bind_int64(m_s, i, v);
    return *this;
  }
  stmt& bind(int i, const std::optional<std::int64_t>& v) {
    if (v)
      sqlite3_bind_int64(m_s, i, *v);
    else
      sqlite3_bind_null(m_s, i);
    return *this;
  }
  int step() { return m_s ? sqlite3_step(m_s) : SQLITE_ERROR; }
  std::string text(int c) const {
    const auto* p = sqlite3_column_text(m_s, c);
    return p ? std::string(reinterpret_cast<const char*>(p), sqlite3_column_bytes(m_s, c)) : "";
  }
  std::int64_t integer(int c) const { return sqlite3_column_int64(m_s, c); }
  std::optional<std::int64_t> maybe(int c) const {
    if (sqlite3_column_type(m_s, c) == SQLITE_NULL) return std::nullopt;
    return sqlite3_column_int64(m_s, c);
  }

 private:
  sqlite3_stmt* m_s = nullptr;
};

// Runs one statement to completion: no rows expected.
bool exec(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// BEGIN IMMEDIATE takes the write lock at the start, so what a method reads cannot be changed by
// another writer before it writes. Leaving scope without a successful commit rolls back, which the
// early returns rely on. Declare it before the statements, so that they are reset before the
// rollback runs.
class transaction {
 public:
  explicit transaction(sqlite3* db) : m_db(db), m_open(exec(db, "BEGIN IMMEDIATE")) {}
  ~transaction() {
    if (m_open) exec(m_db, "ROLLBACK");
  }
  bool begun() const { return m_open; }
  bool commit() {
    if (!m_open || !exec(m_db, "COMMIT")) return false;
    m_open = false;
    return true;
  }

 private:
  sqlite3* m_db;
  bool m_open;
};

// This list, the column indexes in read_user and the binds in insert_user share one order and have
// to change together.
constexpr const char* user_columns =
    "id, email, password_hash, identity_id, user_metadata, email_confirmed_at, "
    "confirmation_sent_at, recovery_sent_at, last_sign_in_at, created_at, updated_at";

user_row read_user(const stmt& s) {
  user_row u;
  u.id = s.text(0);
  u.email = s.text(1);
  u.password_hash = s.text(2);
  u.identity_id = s.text(3);
  u.user_metadata = s.text(4);
  u.email_confirmed_at = s.maybe(5);
  u.confirmation_sent_at = s.maybe(6);
  u.recovery_sent_at = s.maybe(7);
  u.last_sign_in_at = s.maybe(8);
  u.created_at = s.integer(9);
  u.updated_at = s.integer(10);
  return u;
}

// `column` is pasted into the SQL, so it has to be a fixed name from this code; only `value` is
// bound. No match is an empty optional, not an error.
result<std::optional<user_row>> find_user(connection& c, const std::string& column,
                                          const std::string& value) {
  const auto sql = std::string("SELECT ") + user_columns + " FROM users WHERE " + column + " = ?";
  stmt s(c, sql.c_str());
  s.bind(1, value);
  const int rc = s.step();
  if (rc == SQLITE_ROW) return std::optional<user_row>(read_user(s));
  if (rc == SQLITE_DONE) return std::optional<user_row>();
  return db_error(c.db);
}

// Overwrites the listed columns with what `u` holds, leaving identity_id and created_at alone. An
// id with no row still ends in SQLITE_DONE, so true means no error rather than one row changed.
bool write_user(connection& c, const user_row& u) {
  stmt s(c,
         "UPDATE users SET email = ?2, password_hash = ?3, user_metadata = ?4, "
         "email_confirmed_at = ?5, confirmation_sent_at = ?6, recovery_sent_at = ?7, "
         "last_sign_in_at = ?8, updated_at = ?9 WHERE id = ?1");
  s.bind(1, u.id).bind(2, u.email).bind(3, u.password_hash).bind(4, u.user_metadata);
  s.bind(5, u.email_confirmed_at).bind(6, u.confirmation_sent_at).bind(7, u.recovery_sent_at);
  s.bind(8, u.last_sign_in_at).bind(9, u.updated_at);
  return s.step() == SQLITE_DONE;
}

// Makes two inserts, so callers wrap it in a transaction. The session goes first because the token
// row refers to it, and generation is left to its default of 0, the number prepare_session used
// for the token.
bool insert_session(connection& c, const session_row& sr, const std::string& refresh_digest) {
  stmt s(c, "INSERT INTO sessions (id, user_id, amr, created_at) VALUES (?, ?, ?, ?)");
  s.bind(1, sr.id).bind(2, sr.user_id).bind(3, sr.amr).bind(4, sr.created_at);
  if (s.step() != SQLITE_DONE) return false;
  stmt t(c, "INSERT INTO refresh_tokens (digest, session_id, created_at) VALUES (?, ?, ?)");
  t.bind(1, refresh_digest).bind(2, sr.id).bind(3, sr.created_at);
  return t.step() == SQLITE_DONE;
}

bool delete_sessions(connection& c, const std::string& user_id, const std::string& keep) {
  stmt s(c, "DELETE FROM sessions WHERE user_id = ? AND id <> ?");
  s.bind(1, user_id).bind(2, keep);
  return s.step() == SQLITE_DONE;
}

}  // namespace

// The table holds this digest in place of the token, so a lookup hashes the presented token first.
std::string token_digest(const std::string& token) { return crypto::hex(crypto::sha256(token)); }

std::unique_ptr<database> database::open(const std::string& path, int busy_timeout_ms,
                                         std::string& error) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // SQLite can return a handle even when opening fails; it carries the message and still has to
    // be closed, so the text is copied first.
    error = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, busy_timeout_ms);
  char* msg = nullptr;
  if (sqlite3_exec(db, schema, nullptr, nullptr, &msg) != SQLITE_OK) {
    error = "cannot prepare " + path + ": " + (msg ? msg : "unknown error");
    sqlite3_free(msg);
    sqlite3_close(db);
    return nullptr;
  }
  return std::unique_ptr<database>(new database(db));
}

database::~database() {
  // Cached statements go first, as sqlite3_close refuses to close a connection that still has
  // some. Finalizing a null entry does nothing.
  for (auto& [_, s] : m_conn.statements) sqlite3_finalize(s);
  sqlite3_close(m_conn.db);
}

result<std::optional<user_row>> database::user_by_email(const std::string& email) {
  std::lock_guard lock(m_mutex);
  return find_user(m_conn, "email", email);
}

result<std::optional<user_row>> database::user_by_id(const std::string& id) {
  std::lock_guard lock(m_mutex);
  return find_user(m_conn, "id", id);
}

result<nothing> database::insert_user(const user_row& u) {
  std::lock_guard lock(m_mutex);
  stmt s(m_conn, std::string("INSERT INTO users (") + user_columns +
                     ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  s.bind(1, u.id).bind(2, u.email).bind(3, u.password_hash).bind(4, u.identity_id);
  s.bind(5, u.user_metadata).bind(6, u.email_confirmed_at).bind(7, u.confirmation_sent_at);
  s.bind(8, u.recovery_sent_at).bind(9, u.last_sign_in_at).bind(10, u.created_at);
  s.bind(11, u.updated_at);
  const int rc = s.step();
  if (rc == SQLITE_DONE) return nothing{};
  // The unique email is the expected conflict; signup relies on this code to notice that it lost a
  // race.
  if (rc == SQLITE_CONSTRAINT) return make_error(error_code::user_already_exists);
  return db_error(m_conn.db);
}

result<nothing> database::update_user(const user_row& u) {
  std::lock_guard lock(m_mutex);
  if (!write_user(m_conn, u)) return db_error(m_conn.db);
  return nothing{};
}

// Returns 0 once the code is stored, or the seconds still to wait, in which case nothing is
// written. Recovery and the other types keep separate clocks. The wait check and the new sent time
// share a transaction, so two simultaneous requests cannot both pass on the same old time.
result<std::int64_t> database::put_code(const std::string& user_id, const std::string& type,
                                        const std::string& digest, std::int64_t sent_at,
                                        const config& cfg) {
  const bool recovery = type == "recovery";
  std::lock_guard lock(m_mutex);
  transaction tx(m_conn.db);
  if (!tx.begun()) return db_error(m_conn.db);
  stmt last(m_conn, recovery ? "SELECT recovery_sent_at FROM users WHERE id = ?"
                             : "SELECT confirmation_sent_at FROM users WHERE id = ?");
  last.bind(1, user_id);
  if (last.step() != SQLITE_ROW) return db_error(m_conn.db);
  if (const auto wait = codes::resend_wait_s(last.maybe(0).value_or(0), sent_at, cfg); wait > 0)
    return wait;
  // Replacing the row voids the previous code of this type and starts its wrong tries at 0 again.
  stmt s(m_conn,
         "INSERT OR REPLACE INTO codes (user_id, type, digest, sent_at, wrong_tries) "
         "VALUES (?, ?, ?, ?, 0)");
  s.bind(1, user_id).bind(2, type).bind(3, digest).bind(4, sent_at);
  if (s.step() != SQLITE_DONE) return db_error(m_conn.db);
  stmt u(m_conn, recovery ? "UPDATE users SET recovery_sent_at = ? WHERE id = ?"
                          : "UPDATE users SET confirmation_sent_at = ? WHERE id = ?");
  u.bind(1, sent_at).bind(2, user_id);
  if (u.step() != SQLITE_DONE || !tx.commit()) return db_error(m_conn.db);
  return std::int64_t{0};
}

result<std::optional<codes::stored_code>> database::code(const std::string& user_id,
                                                         const std::string& type) {
  std::lock_guard lock(m_mutex);
  stmt s(m_conn, "SELECT digest, sent_at, wrong_tries FROM codes WHERE user_id = ? AND type = ?");
  s.bind(1, user_id).bind(2, type);
  const int rc = s.step();
  if (rc == SQLITE_DONE) return std::optional<codes::stored_code>();
  if (rc != SQLITE_ROW) return db_error(m_conn.db);
  return std::optional<codes::stored_code>(
      codes::stored_code{s.text(0), s.integer(1), static_cast<int>(s.integer(2))});
}

// Adds the try in SQL rather than from a value read earlier, so simultaneous wrong entries are not
// lost. With max_tries 3, the third one brings wrong_tries to 3 and the row is deleted, after
// which even the right code fails.
result<nothing> database::count_wrong_try(const std::string& user_id, const std::string& type,
                                          int max_tries) {
  std::lock_guard lock(m_mutex);
  transaction tx(m_conn.db);
  if (!tx.begun()) return db_error(m_conn.db);
  stmt s(m_conn, "UPDATE codes SET wrong_tries = wrong_tries + 1 WHERE user_id = ? AND type = ?");
  s.bind(1, user_id).bind(2, type);
  if (s.step() != SQLITE_DONE) return db_error(m_conn.db);
  stmt d(m_conn, "DELETE FROM codes WHERE user_id = ? AND type = ? AND wrong_tries >= ?");
  d.bind(1, user_id).bind(2, type).bind(3, static_cast<std::int64_t>(max_tries));
  if (d.step() != SQLITE_DONE || !tx.commit()) return db_error(m_conn.db);
  return nothing{};
}

// Spends a code and opens its session as one unit: a failure in a later step brings the code back.
result<bool> database::redeem_code(const std::string& type, const std::string& digest,
                                   const user_row& updated_user, const session_row& sr,
                                   const std::string& refresh_digest) {
  std::lock_guard lock(m_mutex);
  transaction tx(m_conn.db);
  if (!tx.begun()) return db_error(m_conn.db);
  stmt spend(m_conn, "DELETE FROM codes WHERE user_id = ? AND type = ? AND digest = ?");
  spend.bind(1, updated_user.id).bind(2, type).bind(3, digest);
  if (spend.step() != SQLITE_DONE) return db_error(m_conn.db);
  // Of several requests with the same code, the first deletes the row and the rest see 0 changes.
  // The winner then clears the user's codes of other types as well.
  if (sqlite3_changes(m_conn.db) != 1) return false;
  stmt d(m_conn, "DELETE FROM codes WHERE user_id = ?");
  d.bind(1, updated_user.id);
  if (d.step() != SQLITE_DONE || !write_user(m_conn, updated_user) ||
      !insert_session(m_conn, sr, refresh_digest) || !tx.commit())
    return db_error(m_conn.db);
  return true;
}

result<nothing> database::create_session(const session_row& sr, const std::string& refresh_digest,
                                         const std::optional<user_row>& updated_user) {
  std::lock_guard lock(m_mutex);
  transaction tx(m_conn.db);
  if (!tx.begun()) return db_error(m_conn.db);
  if ((updated_user && !write_user(m_conn, *updated_user)) ||
      !insert_session(m_conn, sr, refresh_digest) || !tx.commit())
    return db_error(m_conn.db);
  return nothing{};
}

result<std::optional<session_row>> database::session(const std::string& id) {
  std::lock_guard lock(m_mutex);
  stmt s(m_conn, "SELECT id, user_id, amr, created_at FROM sessions WHERE id = ?");
  s.bind(1, id);
  const int rc = s.step();
  if (rc == SQLITE_DONE) return std::optional<session_row>();
  if (rc != SQLITE_ROW) return db_error(m_conn.db);
  return std::optional<session_row>(session_row{s.text(0), s.text(1), s.text(2), s.integer(3)});
}

// Swaps a refresh token for its successor. Presenting generation 0 marks it spent and adds
// generation 1 with the old digest as parent. Presenting 0 again within the window returns
// generation 1 once more, so a client that lost the reply can go on; afterwards, or once
// generation 1 is itself spent, the whole session is deleted.
result<refresh_result> database::rotate(const std::string& token, std::int64_t now_us,
                                        std::int64_t reuse_window_us,
                                        const token_maker& make_token) {
  const auto old_digest = token_digest(token);
  std::lock_guard lock(m_mutex);
  transaction tx(m_conn.db);
  if (!tx.begun()) return db_error(m_conn.db);
  stmt s(m_conn, "SELECT session_id, generation, spent_at FROM refresh_tokens WHERE digest = ?");
  s.bind(1, old_digest);
  const int rc = s.step();
  if (rc == SQLITE_DONE) return refresh_result{refresh_outcome::not_found, {}, {}};
  if (rc != SQLITE_ROW) return db_error(m_conn.db);
  refresh_result r{refresh_outcome::rotated, s.text(0), {}};
  const auto generation = s.integer(1);
  const auto spent_at = s.maybe(2);

  if (spent_at) {
    // Looks for the direct child that has not been used yet. make_token must be deterministic,
    // since the token text is rebuilt from the child's generation and not stored.
    stmt live(m_conn,
              "SELECT generation FROM refresh_tokens WHERE session_id = ? AND spent_at IS NULL "
              "AND parent_digest = ?");
    live.bind(1, r.session_id).bind(2, old_digest);
    const int lrc = live.step();
    if (lrc == SQLITE_ROW && now_us - *spent_at < reuse_window_us) {
      r.token = make_token(r.session_id, live.integer(0));
      return r;
    }
    if (lrc != SQLITE_ROW && lrc != SQLITE_DONE) return db_error(m_conn.db);
    // Deleting the session takes its whole token chain along. The commit has to happen before
    // returning, or the destructor would undo it.
    stmt end(m_conn, "DELETE FROM sessions WHERE id = ?");
    end.bind(1, r.session_id);
    if (end.step() != SQLITE_DONE || !tx.commit()) return db_error(m_conn.db);
    return refresh_result{refresh_outcome::reused, r.session_id, {}};
  }
  r.token = make_token(r.session_id, generation + 1);
  stmt spend(m_conn, "UPDATE refresh_tokens SET spent_at = ? WHERE digest = ?");
  spend.bind(1, now_us).bind(2, old_digest);
  stmt add(m_conn,
           "INSERT INTO refresh_tokens (digest, session_id, generation, parent_digest, created_at) "
           "VALUES (?, ?, ?, ?, ?)");
  add.bind(1, token_digest(r.token)).bind(2, r.session_id).bind(3, generation + 1);
  add.bind(4, old_digest).bind(5, now_us);
  if (spend.step() != SQLITE_DONE || add.step() != SQLITE_DONE || !tx.commit())
    return db_error(m_conn.db);
  return r;
}

result<nothing> database::end_session(const std::string& session_id) {
  std::lock_guard lock(m_mutex);
  stmt s(m_conn, "DELETE FROM sessions WHERE id = ?");
  s.bind(1, session_id);
  if (s.step() != SQLITE_DONE) return db_error(m_conn.db);
  return nothing{};
}

result<nothing> database::end_sessions(const std::string& user_id, const std::string& keep) {
  std::lock_guard lock(m_mutex);
  if (!delete_sessions(m_conn, user_id, keep)) return db_error(m_conn.db);
  return nothing{};
}

// Both writes share one transaction, so a new password is never saved while the other sessions
// live on.
result<nothing> database::update_user_ending_sessions(const user_row& u, const std::string& keep) {
  std::lock_guard lock(m_mutex);
  transaction tx(m_conn.db);
  if (!tx.begun()) return db_error(m_conn.db);
  if (!write_user(m_conn, u) || !delete_sessions(m_conn, u.id, keep) || !tx.commit())
    return db_error(m_conn.db);
  return nothing{};
}

}  // namespace authd::store
