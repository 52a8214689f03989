#pragma once
// Every limit of the service in one place. Flags on the command line may override the ones
// marked "flag"; the rest are fixed here on purpose.

#include <cstddef>
#include <cstdint>
#include <string>

namespace authd {

struct config {
  std::string listen_host = "127.0.0.1";
  int listen_port = 54321;
  std::string data_dir;
  bool autoconfirm = false;                // flag --autoconfirm
  std::int64_t access_token_ttl_s = 3600;  // flag --access-token-ttl
  std::int64_t code_ttl_s = 3600;          // flag --code-ttl
  std::int64_t resend_interval_s = 60;     // flag --resend-interval
  int code_max_wrong_tries = 5;
  // A refresh token spent this recently may come back once from a client whose requests raced;
  // it then gets the live token instead of ending the session.
  std::int64_t refresh_reuse_window_s = 10;
  std::size_t body_max_bytes = 1024 * 1024;
  // How deep arrays and objects in a request body may nest. The copy protocol uses four levels
  // (batch, its list of changes, a change, the record) and a record a few of its own; 32 leaves
  // room for records to grow and stays far below the depth at which PostgreSQL's JSON parser runs
  // out of stack (a few thousand levels), so a hostile body is refused here with 400 before it
  // costs the database anything.
  std::size_t json_max_depth = 32;
  std::size_t password_min_chars = 6;
  std::size_t password_max_bytes = 72;
  std::size_t email_max_bytes = 255;
  int worker_threads = 48;  // a keep-alive client holds one worker
  std::size_t keep_alive_max_requests = 1000;
  // Short, so that stopping the service does not wait long on idle client connections.
  int keep_alive_idle_s = 1;
  int read_timeout_s = 5;
  int write_timeout_s = 5;
  int sqlite_busy_timeout_ms = 5000;
  // The database behind /rest/v1/rpc: a libpq connection string, from --cloud-db or the
  // environment variable PONDWISE_CLOUD_DB; empty leaves the route refusing every call.
  std::string cloud_db;
  int cloud_db_connections = 8;
  // A connection that carried a request or answer larger than this is closed instead of kept:
  // libpq keeps its buffers at the largest size they ever reached, so eight kept connections
  // could otherwise each hold a copy of the largest body for good.
  std::size_t cloud_keep_connection_max_bytes = 256 * 1024;
  // One function call may take as long as reading a request may.
  int cloud_call_limit_ms = 5000;
  // At most this many argon2id computations at once, so that a burst of sign-ins cannot claim
  // 32 × the hash's memory; the rest wait their turn.
  // (The hash's own cost, argon2id with 2 passes over 19 MiB, is fixed in auth/password.hh.)
  int concurrent_password_hashes = 2;
  // Once no request has arrived for this long after some did, the memory freed since is handed
  // back to the system (malloc_trim): glibc keeps what each worker thread's arena freed, so
  // without this a burst leaves the service at its peak size for good.
  int idle_trim_ms = 1000;
  // Blocks this large or larger come straight from the system and go back when freed. Fixed, as
  // glibc otherwise raises the threshold after the first large free, and a burst of big bodies
  // then fragments the arenas beyond what trimming can give back.
  int malloc_mmap_threshold_bytes = 128 * 1024;
};

}  // namespace authd
