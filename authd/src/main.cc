// pondwise-authd: arguments and start-up; the service itself lives in http/, service/, store/.
//   pondwise-authd keygen --data-dir DIR
//   pondwise-authd --listen 127.0.0.1:PORT --data-dir DIR [--autoconfirm] [--access-token-ttl S]
//                  [--code-ttl S] [--resend-interval S] [--cloud-db CONNINFO]

#include <arpa/inet.h>
#include <malloc.h>

#include <charconv>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "auth/crypto.hh"
#include "cloud/database.hh"
#include "config.hh"
#include "http/server.hh"
#include "service/accounts.hh"
#include "store/keys.hh"
#include "store/outbox.hh"
#include "store/store.hh"

namespace {

constexpr const char* usage =
    "usage: pondwise-authd keygen --data-dir DIR\n"
    "       pondwise-authd --listen 127.0.0.1:PORT --data-dir DIR [--autoconfirm]\n"
    "                      [--access-token-ttl SECONDS] [--code-ttl SECONDS]\n"
    "                      [--resend-interval SECONDS] [--cloud-db CONNINFO]\n"
    "The REST gateway's functions run against the PostgreSQL named by --cloud-db or by the\n"
    "environment variable PONDWISE_CLOUD_DB (a libpq connection string).\n";

// Also used for the port. `out` is written only on success, so a default stays in place when the
// text is refused.
bool parse_seconds(std::string_view text, std::int64_t& out, std::int64_t min) {
  std::int64_t v = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The end pointer must reach the end of the text, which refuses "60s"; empty text and numbers
  // beyond 64 bits fail through ec.
  if (ec != std::errc() || p != text.data() + text.size() || v < min) return false;
  out = v;
  return true;
}

// Only loopback: the service has no TLS and must not be reachable from the network.
bool parse_listen(std::string_view text, authd::config& cfg) {
  // Splits at the last colon because IPv6 addresses contain colons: "[::1]:8080" gives "[::1]" and
  // "8080".
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos) return false;
  std::string host(text.substr(0, colon));
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  // inet_pton below reads numeric addresses only and looks up no names, so this one name is
  // translated by hand.
  if (host == "localhost") host = "127.0.0.1";
  std::int64_t port = 0;
  if (!parse_seconds(text.substr(colon + 1), port, 1) || port > 65535) return false;
  in_addr v4{};
  in6_addr v6{};
  if (inet_pton(AF_INET, host.c_str(), &v4) == 1) {
    if ((ntohl(v4.s_addr) >> 24) != 127) return false;
  } else if (inet_pton(AF_INET6, host.c_str(), &v6) == 1) {
    if (!IN6_IS_ADDR_LOOPBACK(&v6)) return false;
  } else {
    return false;
  }
  // Written only once every check has passed, so a refused text leaves cfg unchanged.
  cfg.listen_host = host;
  cfg.listen_port = static_cast<int>(port);
  return true;
}

// Hands freed memory back to the system once the service has been quiet for a whole period after
// serving something; runs until `stop` is called.
class idle_trimmer {
 public:
  // The thread reads `server` for as long as it runs, so the server must outlive this object or
  // stop() must come first.
  idle_trimmer(const authd::http::server& server, std::chrono::milliseconds period)
      : m_thread([this, &server, period] { run(server, period); }) {}
  ~idle_trimmer() { stop(); }
  // May be called more than once: main calls it and the destructor does so again, when the thread
  // is no longer joinable. The flag is set under the lock so that the wake-up cannot slip in
  // between the thread's test and its wait.
  void stop() {
    {
      std::lock_guard lock(m_lock);
      m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
  }

 private:
  void run(const authd::http::server& server, std::chrono::milliseconds period) {
    std::uint64_t seen = server.requests_seen();
    bool served = false;
    std::unique_lock lock(m_lock);
    // wait_for returns false when a period passes without a stop, so the body runs once per
    // period; a stop ends the wait early.
    while (!m_wake.wait_for(lock, period, [this] { return m_stopping; })) {
      const auto now = server.requests_seen();
      // If requests arrive in period 1 and none in period 2, period 1 sets `served` and period 2
      // trims. Period 3 does nothing, as there is nothing new to give back.
      if (now != seen) {
        seen = now;
        served = true;
      } else if (served) {
        malloc_trim(0);
        served = false;
      }
    }
  }

  std::mutex m_lock;
  std::condition_variable m_wake;
  bool m_stopping = false;
  // Must stay the last member: members are built in order of declaration, and the thread uses the
  // three above as soon as it starts.
  std::thread m_thread;
};

// Returns 2 so that main can report and exit in one statement; 1 is left for a server that fails
// while running.
int fail(const std::string& message) {
  std::cerr << "pondwise-authd: " << message << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  authd::config cfg;
  // Done before the large allocations start. Blocks from this size up get their own mapping and go
  // back to the system as soon as they are freed; setting the value also stops glibc from raising
  // it by itself.
  mallopt(M_MMAP_THRESHOLD, cfg.malloc_mmap_threshold_bytes);
  if (!authd::crypto::init()) return fail("cannot initialise libsodium");
  // Read before the arguments, so --cloud-db overrides the environment.
  if (const char* env = std::getenv("PONDWISE_CLOUD_DB")) cfg.cloud_db = env;
  bool keygen = false;
  bool listen_given = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // An option that needs a value but comes last matches no branch below and ends up as "unknown
    // or incomplete argument".
    const bool has_value = i + 1 < argc;
    // Accepted only as the first argument.
    if (arg == "keygen" && i == 1) {
      keygen = true;
    } else if (arg == "--data-dir" && has_value) {
      cfg.data_dir = argv[++i];
    } else if (arg == "--listen" && has_value) {
      if (!parse_listen(argv[++i], cfg))
        return fail("--listen wants a loopback HOST:PORT, got " + std::string(argv[i]));
      listen_given = true;
    } else if (arg == "--autoconfirm") {
      cfg.autoconfirm = true;
    } else if (arg == "--access-token-ttl" && has_value) {
      if (!parse_seconds(argv[++i], cfg.access_token_ttl_s, 1))
        return fail("--access-token-ttl wants whole seconds ≥ 1");
    } else if (arg == "--code-ttl" && has_value) {
      if (!parse_seconds(argv[++i], cfg.code_ttl_s, 1))
        return fail("--code-ttl wants whole seconds ≥ 1");
    } else if (arg == "--resend-interval" && has_value) {
      if (!parse_seconds(argv[++i], cfg.resend_interval_s, 0))
        return fail("--resend-interval wants whole seconds ≥ 0");
    } else if (arg == "--cloud-db" && has_value) {
      cfg.cloud_db = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      std::cout << usage;
      return 0;
    } else {
      std::cerr << usage;
      return fail("unknown or incomplete argument: " + std::string(arg));
    }
  }
  if (cfg.data_dir.empty()) {
    std::cerr << usage;
    return fail("--data-dir is required");
  }

  std::string error;
  auto keys = authd::store::ensure_keys(cfg.data_dir, error);
  if (!keys) return fail(error);
  if (keygen) {
    // The key is the only thing written to standard output, so a script can capture it directly.
    std::cout << keys->publishable_key << "\n";
    return 0;
  }
  // Checked after keygen has returned, since that command needs no address.
  if (!listen_given) {
    std::cerr << usage;
    return fail("--listen is required");
  }

  // Signals are taken by one thread that stops the server, so a stop never lands mid-request.
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGINT);
  sigaddset(&stop_signals, SIGTERM);
  // Must come before any thread is started: new threads inherit the mask. A thread with these
  // signals unblocked could take a SIGTERM and end the whole process at once.
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  // Writing to a connection the client has closed then fails with an error instead of ending the
  // process.
  std::signal(SIGPIPE, SIG_IGN);

  auto db = authd::store::database::open(cfg.data_dir + "/authd.sqlite3",
                                         cfg.sqlite_busy_timeout_ms, error);
  if (!db) return fail(error);
  authd::store::outbox mail(cfg.data_dir + "/outbox.jsonl");
  const std::string origin = "http://" + cfg.listen_host + ":" + std::to_string(cfg.listen_port);
  authd::service::accounts accounts(cfg, *db, mail, keys->signing_secret, origin + "/auth/v1");
  std::unique_ptr<authd::cloud::database> cloud;
  if (!cfg.cloud_db.empty())
    cloud = std::make_unique<authd::cloud::database>(
        cfg.cloud_db, cfg.cloud_db_connections, std::chrono::milliseconds(cfg.cloud_call_limit_ms),
        cfg.cloud_keep_connection_max_bytes);
  // Declared after cfg, accounts and cloud, which it only refers to, so it is destroyed before
  // them. Without --cloud-db or the variable, cloud.get() is null.
  authd::http::server server(cfg, accounts, cloud.get(), keys->publishable_key);
  // Bound before the stopper exists: returning with a joinable std::thread in scope would call
  // std::terminate.
  if (!server.bind(error)) return fail(error);

  idle_trimmer trimmer(server, std::chrono::milliseconds(cfg.idle_trim_ms));
  std::thread stopper([&] {
    int sig = 0;
    // Takes a signal that is blocked in every thread, so stop() runs as ordinary code, free of the
    // limits on signal handlers.
    sigwait(&stop_signals, &sig);
    server.stop();
  });
  // endl flushes, so a parent process reading through a pipe sees the line right away.
  std::cout << "pondwise-authd: listening on " << origin
            << (cfg.autoconfirm ? " (autoconfirm)" : "")
            << "; codes are printed here and appended to " << cfg.data_dir << "/outbox.jsonl"
            << std::endl;
  const bool ok = server.run();
  trimmer.stop();
  // The stopper inherited the blocked mask, so the signal sent to it is picked up by sigwait and
  // does not kill the process.
  if (stopper.joinable()) {
    // run() may also end on its own (socket error): wake the stopper so it can be joined.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
  }
  return ok ? 0 : 1;
}
