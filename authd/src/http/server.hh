#pragma once
// The HTTP face of the service: routes under /auth/v1 and the REST gateway's function route
// /rest/v1/rpc/<name>, CORS, the apikey gate and the error shapes clients of the hosted service
// expect. Handlers only translate; the flows live in service::accounts and cloud::database.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "cloud/database.hh"
#include "config.hh"
#include "service/accounts.hh"

namespace httplib {
class Server;
}

namespace authd::http {

class server {
 public:
  // `cloud` may be null: the function route then refuses every call.
  server(const config& cfg, service::accounts& accounts, cloud::database* cloud,
         std::string publishable_key);
  ~server();
  // Binds; false with a reason when the address is taken or not allowed.
  bool bind(std::string& error);
  // Serves until stop() is called from another thread.
  bool run();
  void stop();
  // How many requests have arrived so far; a change tells that the service is not idle.
  std::uint64_t requests_seen() const { return m_requests.load(std::memory_order_relaxed); }

 private:
  const config& m_cfg;
  service::accounts& m_accounts;
  cloud::database* m_cloud;
  std::string m_key;
  std::unique_ptr<httplib::Server> m_svr;
  std::atomic<std::uint64_t> m_requests{0};
};

}  // namespace authd::http
