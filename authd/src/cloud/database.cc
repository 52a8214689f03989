/*
 * Runs one database function per call inside its own transaction and returns a status with JSON
 * text. A semaphore slot bounds how many calls use connections at once; take then hands out an
 * idle connection or opens one, and give_back keeps or closes it. The idle list is shared between
 * threads under m_lock, while a taken connection belongs to one call. Role, timeout and claims are
 * set before the function runs, and failures after a successful BEGIN go through one rollback
 * path.
 */
#include "cloud/database.hh"

#include <libpq-fe.h>

#include <algorithm>

namespace authd::cloud {
namespace {

using nlohmann::json;

// One statement's outcome: rows or the error the server (or the connection) gave.
struct outcome {
  // Owned here and freed by the destructor; PQclear accepts null. A null result counts as failed,
  // since PQresultStatus reports a fatal error for it.
  PGresult* res = nullptr;
  ~outcome() { PQclear(res); }
  bool ok() const {
    const auto s = PQresultStatus(res);
    return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
  }
};

std::string field(const PGresult* res, int code) {
  const char* v = res ? PQresultErrorField(res, code) : nullptr;
  return v ? v : "";
}

rpc_error error_of(pg_conn* c, const PGresult* res, bool signed_in) {
  rpc_error e;
  e.code = field(res, PG_DIAG_SQLSTATE);
  // Failures raised inside libpq carry no SQLSTATE, so an empty code is taken to mean the
  // connection and not the statement.
  if (e.code.empty() || PQstatus(c) != CONNECTION_OK) {
    e.status = 503;
    e.code = "PGRST000";
    e.message = "Could not reach the database";
    e.details = PQerrorMessage(c);
    while (!e.details.empty() && e.details.back() == '\n') e.details.pop_back();
    return e;
  }
  e.status = status_for_sqlstate(e.code, signed_in);
  e.message = field(res, PG_DIAG_MESSAGE_PRIMARY);
  e.details = field(res, PG_DIAG_MESSAGE_DETAIL);
  e.hint = field(res, PG_DIAG_MESSAGE_HINT);
  return e;
}

call_result refusal(const rpc_error& e) { return {e.status, to_json(e).dump()}; }

void exec(outcome& o, pg_conn* c, const std::string& sql) {
  PQclear(o.res);
  o.res = PQexec(c, sql.c_str());
}

void exec_params(outcome& o, pg_conn* c, const char* sql, const std::vector<std::string>& params) {
  // These pointers borrow from params, which must stay unchanged until PQexecParams returns.
  std::vector<const char*> values;
  for (const auto& p : params) values.push_back(p.c_str());
  PQclear(o.res);
  o.res = PQexecParams(c, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr,
                       nullptr, 0);
}

}  // namespace

database::database(std::string conninfo, int max_connections, std::chrono::milliseconds time_limit,
                   std::size_t keep_max_bytes)
    : m_conninfo(std::move(conninfo)),
      m_time_limit(time_limit),
      m_keep_max_bytes(keep_max_bytes),
      m_slots(std::make_unique<std::counting_semaphore<256>>(max_connections)) {}

database::~database() {
  for (auto* c : m_idle) PQfinish(c);
}

pg_conn* database::take(bool fresh, std::string& error) {
  if (!fresh) {
    // The lock ends before PQconnectdb, so a slow connection attempt does not hold up other
    // threads.
    std::lock_guard lock(m_lock);
    if (!m_idle.empty()) {
      auto* c = m_idle.back();
      m_idle.pop_back();
      return c;
    }
  }
  auto* c = PQconnectdb(m_conninfo.c_str());
  if (PQstatus(c) != CONNECTION_OK) {
    error = PQerrorMessage(c);
    while (!error.empty() && error.back() == '\n') error.pop_back();
    PQfinish(c);
    return nullptr;
  }
  // libpq would otherwise print server notices to stderr.
  PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
  return c;
}

void database::give_back(pg_conn* c, std::size_t carried) {
  // A connection still inside a transaction would pass its role and claims to the next call, so
  // only one outside a transaction is kept.
  if (PQstatus(c) != CONNECTION_OK || PQtransactionStatus(c) != PQTRANS_IDLE ||
      carried > m_keep_max_bytes) {
    PQfinish(c);
    return;
  }
  std::lock_guard lock(m_lock);
  m_idle.push_back(c);
}

call_result database::call(const std::string& function, const json& claims,
                           const std::string& body) {
  const bool signed_in = !claims.is_null();
  if (!m_slots->try_acquire_for(m_time_limit))
    return refusal({503, "PGRST003", "Timed out waiting for a database connection", "", ""});
  // Declared after the acquire, so that a timeout releases nothing, while each later return gives
  // the slot back.
  struct slot_release {
    std::counting_semaphore<256>& s;
    ~slot_release() { s.release(); }
  } release{*m_slots};

  // A kept connection may have died with a database restart: that shows on the first
  // statement, and then one new connection is tried.
  outcome o;
  pg_conn* c = nullptr;
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string error;
    // The second attempt skips the idle list, since its other connections may have died in the
    // same restart.
    c = take(attempt > 0, error);
    if (!c)
      return refusal({503, "PGRST000", "Could not connect to the database", error, ""});
    exec(o, c, "BEGIN");
    if (o.ok()) break;
    if (attempt == 1 || PQstatus(c) == CONNECTION_OK) {
      auto e = error_of(c, o.res, signed_in);
      PQfinish(c);
      return refusal(e);
    }
    PQfinish(c);
  }
  // The caller builds the error before this runs, while the connection still holds its message;
  // ROLLBACK gets an outcome of its own.
  auto fail = [&](const rpc_error& e) {
    if (PQstatus(c) == CONNECTION_OK) {
      outcome r;
      exec(r, c, "ROLLBACK");
    }
    give_back(c, body.size());
    return refusal(e);
  };

  // SET LOCAL ends with the transaction, so a kept connection returns to its own role.
  exec(o, c, signed_in ? "SET LOCAL ROLE authenticated" : "SET LOCAL ROLE anon");
  if (!o.ok()) return fail(error_of(c, o.res, signed_in));
  exec(o, c, "SET LOCAL statement_timeout = " + std::to_string(m_time_limit.count()));
  if (!o.ok()) return fail(error_of(c, o.res, signed_in));
  const auto claims_text = signed_in ? claims.dump() : json{{"role", "anon"}}.dump();
  // The final true limits the claims to this transaction. Column 1 says whether a one-argument
  // jsonb function of that name exists, and is read below as "t".
  exec_params(o, c,
              "SELECT pg_catalog.set_config('request.jwt.claims', $1, true),"
              " EXISTS (SELECT 1 FROM pg_catalog.pg_proc p"
              "  JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace"
              "  WHERE n.nspname = 'public' AND p.proname = $2 AND p.pronargs = 1"
              "  AND p.proargtypes[0] = 'jsonb'::pg_catalog.regtype)",
              {claims_text, function});
  if (!o.ok()) return fail(error_of(c, o.res, signed_in));
  if (std::string(PQgetvalue(o.res, 0, 1)) != "t")
    return fail({404, "PGRST202",
                 "Could not find the function public." + function + "(jsonb) in the schema cache",
                 "", ""});

  // `function` is a plain lower-case identifier (checked by the caller and again here), so
  // quoting it cannot change the statement.
  if (!plain_identifier(function))
    return fail({404, "PGRST202", "Could not find the function", "", ""});
  const auto sql = "SELECT public.\"" + function + "\"($1::jsonb)::text";
  exec_params(o, c, sql.c_str(), {body});
  if (!o.ok()) return fail(error_of(c, o.res, signed_in));
  // A function returning SQL NULL answers with the JSON text null, since PQgetvalue would give an
  // empty string.
  std::string answer = PQgetisnull(o.res, 0, 0) ? "null" : PQgetvalue(o.res, 0, 0);

  outcome commit;
  // COMMIT can still fail, for instance on a deferred constraint, so 200 is answered only after
  // it.
  exec(commit, c, "COMMIT");
  if (!commit.ok()) return fail(error_of(c, commit.res, signed_in));
  give_back(c, std::max(body.size(), answer.size()));
  return {200, std::move(answer)};
}

}  // namespace authd::cloud
