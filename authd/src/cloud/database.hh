#pragma once
// The database behind the gateway's function route: a few libpq connections kept open, and
// each call in a transaction of its own, switched to the caller's role with the caller's token
// claims set, the function named by a checked identifier and the request body passed as one
// bound parameter. No SQL is ever built from what a request carries.

#include <chrono>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <semaphore>
#include <string>
#include <vector>

#include "cloud/rpc.hh"

struct pg_conn;

namespace authd::cloud {

struct call_result {
  int status = 200;
  std::string body;  // JSON text
};

class database {
 public:
  // `conninfo` is a libpq connection string (keywords or URI); its password stays in it or in
  // the password file it names.
  // A connection that carried more than `keep_max_bytes` (request or answer) is closed after
  // the call rather than kept.
  database(std::string conninfo, int max_connections, std::chrono::milliseconds time_limit,
           std::size_t keep_max_bytes);
  ~database();
  database(const database&) = delete;
  database& operator=(const database&) = delete;

  // Calls public.<function>(body::jsonb). `claims` null: a caller without a session, run as
  // `anon`; otherwise as `authenticated`. `function` must be a plain identifier.
  call_result call(const std::string& function, const nlohmann::json& claims,
                   const std::string& body);

 private:
  pg_conn* take(bool fresh, std::string& error);
  void give_back(pg_conn* c, std::size_t carried);

  std::string m_conninfo;
  std::chrono::milliseconds m_time_limit;
  std::size_t m_keep_max_bytes;
  std::mutex m_lock;
  std::vector<pg_conn*> m_idle;
  std::unique_ptr<std::counting_semaphore<256>> m_slots;
};

}  // namespace authd::cloud
