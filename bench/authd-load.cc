// Load client for bench-authd.sh: N threads, one keep-alive connection each, hammering one
// pondwise-authd route for a fixed time; prints requests/s and latency percentiles as JSON.
//   authd-load PORT APIKEY SCENARIO CLIENTS SECONDS     SCENARIO: health | refresh | user | signin
//   authd-load hash-floor                               one argon2id verify, timed alone
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sodium.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using clock_type = std::chrono::steady_clock;

struct connection {
  int port = 0;
  int fd = -1;
  std::string buf;

  bool open() {
    close();
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    return ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  }
  void close() {
    if (fd >= 0) ::close(fd);
    fd = -1;
    buf.clear();
  }
  // One request, one response; reconnects once if the server had closed the connection.
  bool exchange(const std::string& req, int& status, std::string& body) {
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (fd < 0 && !open()) return false;
      if (::send(fd, req.data(), req.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(req.size()) &&
          read_response(status, body))
        return true;
      close();
    }
    return false;
  }
  bool read_response(int& status, std::string& body) {
    std::size_t header_end;
    while ((header_end = buf.find("\r\n\r\n")) == std::string::npos)
      if (!fill()) return false;
    const std::string head = buf.substr(0, header_end);
    status = std::atoi(head.c_str() + 9);
    std::size_t length = 0;
    bool closing = false;
    std::string lower = head;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    if (auto p = lower.find("content-length:"); p != std::string::npos) length = std::strtoul(lower.c_str() + p + 15, nullptr, 10);
    if (lower.find("connection: close") != std::string::npos) closing = true;
    while (buf.size() < header_end + 4 + length)
      if (!fill()) return false;
    body = buf.substr(header_end + 4, length);
    buf.erase(0, header_end + 4 + length);
    if (closing) close();
    return true;
  }
  bool fill() {
    char tmp[16384];
    const ssize_t n = ::recv(fd, tmp, sizeof tmp, 0);
    if (n <= 0) return false;
    buf.append(tmp, static_cast<std::size_t>(n));
    return true;
  }
};

std::string field(const std::string& body, const std::string& name) {
  const auto key = "\"" + name + "\":\"";
  const auto p = body.find(key);
  if (p == std::string::npos) return {};
  const auto start = p + key.size();
  return body.substr(start, body.find('"', start) - start);
}

std::string request(const std::string& method, const std::string& path, const std::string& key,
                    const std::string& bearer, const std::string& body) {
  std::string r = method + " /auth/v1" + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + key +
                  "\r\nX-Supabase-Api-Version: 2024-01-01\r\n";
  if (!bearer.empty()) r += "Authorization: Bearer " + bearer + "\r\n";
  if (method != "GET") r += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  return r + "\r\n" + body;
}

int hash_floor() {
  if (sodium_init() < 0) return 1;
  // The service's parameters: argon2id, 2 passes, 19 MiB.
  char stored[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(stored, "bench-password", 14, 2, 19u * 1024 * 1024) != 0) return 1;
  std::vector<double> ms;
  for (int i = 0; i < 15; ++i) {
    const auto t = clock_type::now();
    if (crypto_pwhash_str_verify(stored, "bench-password", 14) != 0) return 1;
    ms.push_back(std::chrono::duration<double, std::milli>(clock_type::now() - t).count());
  }
  std::sort(ms.begin(), ms.end());
  std::printf("{\"verify_ms\":%.2f}\n", ms[ms.size() / 2]);
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "hash-floor") return hash_floor();
  if (argc != 6) {
    std::fprintf(stderr, "usage: authd-load PORT APIKEY health|refresh|user|signin CLIENTS SECONDS\n");
    return 2;
  }
  const int port = std::atoi(argv[1]);
  const std::string key = argv[2];
  const std::string scenario = argv[3];
  const int clients = std::atoi(argv[4]);
  const double seconds = std::atof(argv[5]);
  const std::string stamp = std::to_string(std::chrono::system_clock::now().time_since_epoch().count());

  std::vector<std::vector<double>> latencies(clients);
  std::atomic<long> failures{0};
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < clients; ++i) {
    threads.emplace_back([&, i] {
      connection c;
      c.port = port;
      const std::string email = "bench-" + stamp + "-" + std::to_string(i) + "@farm.example";
      const std::string creds = "{\"email\":\"" + email + "\",\"password\":\"bench-password\"}";
      int status = 0;
      std::string body;
      // Each client owns an account (the service runs with --autoconfirm) and its session.
      if (scenario != "health" &&
          (!c.exchange(request("POST", "/signup", key, "", creds), status, body) || status != 200)) {
        std::fprintf(stderr, "sign-up failed: %d %s\n", status, body.c_str());
        ++failures;
      }
      std::string refresh = field(body, "refresh_token");
      const std::string access = field(body, "access_token");
      ++ready;
      while (!go) std::this_thread::yield();
      const auto end = clock_type::now() + std::chrono::duration<double>(seconds);
      auto& lat = latencies[i];
      while (clock_type::now() < end) {
        std::string req;
        if (scenario == "health") req = request("GET", "/health", key, "", "");
        else if (scenario == "user") req = request("GET", "/user", key, access, "");
        else if (scenario == "signin") req = request("POST", "/token?grant_type=password", key, "", creds);
        else req = request("POST", "/token?grant_type=refresh_token", key, "", "{\"refresh_token\":\"" + refresh + "\"}");
        const auto t = clock_type::now();
        const bool ok = c.exchange(req, status, body);
        lat.push_back(std::chrono::duration<double, std::milli>(clock_type::now() - t).count());
        if (!ok || status != 200) {
          if (failures++ < 3) std::fprintf(stderr, "%s failed: %d %s\n", scenario.c_str(), status, body.c_str());
          continue;
        }
        if (scenario == "refresh") refresh = field(body, "refresh_token");
      }
    });
  }
  while (ready < clients) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const auto start = clock_type::now();
  go = true;
  for (auto& t : threads) t.join();
  const double elapsed = std::chrono::duration<double>(clock_type::now() - start).count();
  std::vector<double> all;
  for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  const auto pct = [&](double p) { return all.empty() ? 0.0 : all[std::min(all.size() - 1, static_cast<std::size_t>(p * all.size()))]; };
  std::printf("{\"scenario\":\"%s\",\"requests\":%zu,\"failures\":%ld,\"per_s\":%.1f,\"p50_ms\":%.2f,\"p99_ms\":%.2f}\n",
              scenario.c_str(), all.size(), failures.load(), all.size() / elapsed, pct(0.5), pct(0.99));
  return failures > 0 ? 1 : 0;
}
