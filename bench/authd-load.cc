// Load client for bench-authd.sh: N threads, one keep-alive connection each, hammering one
// pondwise-authd route for a fixed time; prints requests/s and latency percentiles as JSON.
//   authd-load PORT APIKEY SCENARIO CLIENTS SECONDS     SCENARIO: health | refresh | user | signin
//   authd-load hash-floor                               one argon2id verify, timed alone
// and for bench-authd-cloud.sh, the cloud copy's gateway against plain SQL:
//   authd-load push PORT APIKEY OWNERS WORKERS BATCHES CHANGES ABUSE_EVERY
//       OWNERS accounts push BATCHES batches of CHANGES changes each (new records, edits,
//       deletions) through /rest/v1/rpc/pondwise_push, WORKERS at once; a 503 (the database
//       away) is retried with the same batch, as the app's sender does; every ABUSE_EVERY-th
//       request of a worker is instead a bad token or a malformed body, which must be refused.
//       Every owner's copy is read back at the end and must hold exactly what was sent.
//   authd-load floor CONNINFO OWNERS WORKERS BATCHES CHANGES
//       the same changes written straight into pondwise.records with INSERT … ON CONFLICT, one
//       statement per batch, as `authenticated` under the same row-level security.
#include <arpa/inet.h>
#include <libpq-fe.h>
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

// A blocking HTTP client for one loopback connection. An fd of -1 means closed, and buf holds
// bytes received but not yet consumed by a response. It has no locking, so each thread uses its
// own.
struct connection {
  int port = 0;
  int fd = -1;
  std::string buf;

  bool open() {
    // Drops the old socket together with its buffered bytes; a leftover half response would
    // otherwise be read as the start of the next one.
    close();
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int one = 1;
    // Turns off Nagle's algorithm, whose wait to merge small writes would show up in the measured
    // latencies.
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
    // The first attempt may hit a kept-alive socket the server has already closed; the second then
    // starts on a fresh one. A request whose answer was lost is therefore sent twice.
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (fd < 0 && !open()) return false;
      // MSG_NOSIGNAL turns a write to a closed peer into an error return; without it SIGPIPE would
      // end the whole process. A short write counts as a failure too.
      if (::send(fd, req.data(), req.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(req.size()) &&
          read_response(status, body))
        return true;
      close();
    }
    return false;
  }
  // Reads until the blank line, takes the status and body length from the header, then reads until
  // the body is complete. With a 120-byte header and a 30-byte body the response takes 120 + 4 +
  // 30 = 154 bytes of buf.
  bool read_response(int& status, std::string& body) {
    std::size_t header_end;
    while ((header_end = buf.find("\r\n\r\n")) == std::string::npos)
      if (!fill()) return false;
    const std::string head = buf.substr(0, header_end);
    // The status code follows the nine characters of "HTTP/1.1 ".
    status = std::atoi(head.c_str() + 9);
    std::size_t length = 0;
    bool closing = false;
    // Header names are case-insensitive, so the searches run on a lower-case copy.
    std::string lower = head;
    std::transform(lower.begin(), lower.end(), lower.begin(), ::tolower);
    if (auto p = lower.find("content-length:"); p != std::string::npos) length = std::strtoul(lower.c_str() + p + 15, nullptr, 10);
    if (lower.find("connection: close") != std::string::npos) closing = true;
    while (buf.size() < header_end + 4 + length)
      if (!fill()) return false;
    body = buf.substr(header_end + 4, length);
    // Removes just this response, so any bytes after it stay for the next call.
    buf.erase(0, header_end + 4 + length);
    // Must come after the body is copied out, because close() clears buf.
    if (closing) close();
    return true;
  }
  bool fill() {
    char tmp[16384];
    const ssize_t n = ::recv(fd, tmp, sizeof tmp, 0);
    // 0 means the peer closed the connection and a negative value is an error; either way the
    // response can't be completed.
    if (n <= 0) return false;
    buf.append(tmp, static_cast<std::size_t>(n));
    return true;
  }
};

// Finds the first "name":"value" pair by plain text search, so it needs JSON without a space after
// the colon and a value without escaped quotes, as tokens are. A missing name gives an empty
// string.
std::string field(const std::string& body, const std::string& name) {
  const auto key = "\"" + name + "\":\"";
  const auto p = body.find(key);
  if (p == std::string::npos) return {};
  const auto start = p + key.size();
  return body.substr(start, body.find('"', start) - start);
}

std::string request(const std::string& method, const std::string& path, const std::string& key,
                    const std::string& bearer, const std::string& body) {
  // Paths under /rest/ go out as they are, and others get the auth prefix: "/user" becomes
  // "/auth/v1/user".
  const std::string full = path.starts_with("/rest/") ? path : "/auth/v1" + path;
  std::string r = method + " " + full + " HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: " + key +
                  "\r\nX-Supabase-Api-Version: 2024-01-01\r\n";
  if (!bearer.empty()) r += "Authorization: Bearer " + bearer + "\r\n";
  if (method != "GET") r += "Content-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
  return r + "\r\n" + body;
}

int hash_floor() {
  if (sodium_init() < 0) return 1;
  // The service's parameters: argon2id, 2 passes, 19 MiB.
  char stored[crypto_pwhash_STRBYTES];
  // 14 is the length of "bench-password". The hash is made once, outside the timed loop, so that
  // only verification is measured.
  if (crypto_pwhash_str(stored, "bench-password", 14, 2, 19u * 1024 * 1024) != 0) return 1;
  std::vector<double> ms;
  for (int i = 0; i < 15; ++i) {
    const auto t = clock_type::now();
    if (crypto_pwhash_str_verify(stored, "bench-password", 14) != 0) return 1;
    ms.push_back(std::chrono::duration<double, std::milli>(clock_type::now() - t).count());
  }
  std::sort(ms.begin(), ms.end());
  // The median of 15 sorted samples, at index 7, which a single slow run does not shift.
  std::printf("{\"verify_ms\":%.2f}\n", ms[ms.size() / 2]);
  return 0;
}

struct batch_plan {
  int batches = 0;
  int changes = 0;
};

// The changes of batch `b` (0-based) of one owner: sequence numbers run on from the last batch;
// a third are new records, a third edit a record of the batch before, a third delete one.
std::string changes_json(const batch_plan& plan, int b) {
  std::string out = "[";
  for (int i = 0; i < plan.changes; ++i) {
    // With 6 changes per batch, batch 1 carries seq 7 to 12: 7 and 10 are new records, 8 and 11
    // edit ids 2 and 5, and 9 and 12 delete ids 3 and 6. No id occurs twice in a batch, which the
    // single upsert statement in floor_run depends on.
    const long seq = static_cast<long>(b) * plan.changes + i + 1;
    long id = seq;
    // Batch 0 has no earlier batch to edit or delete from, so all its changes are new records.
    const int kind = b == 0 ? 0 : i % 3;
    if (kind != 0) id = seq - plan.changes;  // a record the previous batch wrote
    if (i) out += ',';
    out += "{\"seq\":" + std::to_string(seq) + ",\"store\":\"sales\",\"id\":" + std::to_string(id);
    if (kind == 2) {
      out += ",\"deleted\":true}";
    } else {
      out += ",\"data\":{\"id\":" + std::to_string(id) + ",\"pond\":" + std::to_string(i % 7 + 1) +
             ",\"kg\":" + std::to_string(seq % 97) + ".5,\"customer\":\"Customer " +
             std::to_string(seq % 13) + "\",\"lines\":[{\"item\":3,\"qty\":" + std::to_string(i + 1) +
             "}]" + (kind == 1 ? ",\"edited\":true" : "") + "}}";
    }
  }
  return out + "]";
}

// How many live records an owner's copy must hold after every batch, by replaying the plan.
long expected_live(const batch_plan& plan) {
  // Ids start at 1, hence the extra element; index 0 stays zero and is not counted.
  std::vector<char> live(static_cast<std::size_t>(plan.batches) * plan.changes + 1, 0);
  for (int b = 0; b < plan.batches; ++b)
    for (int i = 0; i < plan.changes; ++i) {
      // Must pick seq, kind and id just as changes_json does, or the read-back compares against
      // the wrong total. Two batches of 6 leave 6 live records: the first six, plus 7 and 10,
      // minus 3 and 6.
      const long seq = static_cast<long>(b) * plan.changes + i + 1;
      const int kind = b == 0 ? 0 : i % 3;
      const long id = kind == 0 ? seq : seq - plan.changes;
      // An edit sets the flag even when no earlier batch wrote that id, as an upsert would. In a
      // third batch of 6, the edits of 8 and 11 therefore add live records.
      live[id] = kind != 2;
    }
  return std::count(live.begin(), live.end(), 1);
}

// Builds a repeatable version 4 style UUID: salt fills the first eight hex digits and owner the
// last twelve, so salt 0x1f and owner 10 give 0000001f-0000-4000-8000-00000000000a. Changing the
// salt gives one owner several distinct ids.
std::string uuid_for(int owner, int salt) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%08x-0000-4000-8000-%012x", salt, owner);
  return buf;
}

// Sorts the caller's vector in place and picks the element at p times the size, rounded down: of
// 150 samples, p 0.99 takes index 148. The min keeps p = 1 inside the vector, and no samples gives
// 0.
double percentile(std::vector<double>& all, double p) {
  std::sort(all.begin(), all.end());
  return all.empty() ? 0.0 : all[std::min(all.size() - 1, static_cast<std::size_t>(p * all.size()))];
}

// Runs in three stages: sign up all owners, push their batches under the clock, then read every
// copy back. The exit code is 1 for any failure, wrongly answered abuse or wrong copy; retries
// alone do not fail the run.
int push_run(int port, const std::string& key, int owners, int workers, batch_plan plan, int abuse_every) {
  // The low 31 bits of the clock, so each run has new addresses and branch ids, and the value
  // stays non-negative.
  const int salt = static_cast<int>(std::chrono::system_clock::now().time_since_epoch().count() & 0x7fffffff);
  std::vector<std::string> tokens(owners);
  std::atomic<long> failures{0}, retries{0}, abuse_sent{0}, abuse_wrong{0};
  auto fail = [&](const char* what, int status, const std::string& body) {
    // The counter is raised on every call, but only the first five failures across all threads are
    // printed.
    if (failures++ < 5) std::fprintf(stderr, "%s: %d %s\n", what, status, body.substr(0, 300).c_str());
  };
  {
    // Sign-ups finish and are joined before the clock starts, so their cost stays out of the
    // results and the push threads find the tokens in place.
    std::vector<std::thread> signups;
    for (int w = 0; w < workers; ++w)
      signups.emplace_back([&, w] {
        connection c;
        c.port = port;
        // Owners are dealt out by stride: with 3 workers and 8 owners, worker 0 takes 0, 3 and 6.
        // Each element of tokens is thus written by one thread and needs no lock.
        for (int o = w; o < owners; o += workers) {
          const std::string creds = "{\"email\":\"push-" + std::to_string(salt) + "-" + std::to_string(o) +
                                    "@farm.example\",\"password\":\"bench-password\"}";
          int status = 0;
          std::string body;
          if (!c.exchange(request("POST", "/signup", key, "", creds), status, body) || status != 200)
            fail("sign-up", status, body);
          tokens[o] = field(body, "access_token");
        }
      });
    for (auto& t : signups) t.join();
  }
  // The brackets balance, so this is well-formed JSON that can only be refused for its depth or
  // its content.
  const std::string deep = "{\"changes\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  // Each kind of bad request with the status it must get.
  const std::vector<std::pair<std::string, int>> abuse = {
      {"bad-token", 401}, {"malformed", 400}, {"deep", 400}, {"not-an-object-batch", 400}};
  // One vector per worker, so samples are recorded without a lock and merged after the join.
  std::vector<std::vector<double>> latencies(workers);
  // A limit of five minutes on the pushing, checked before each round of batches and before each
  // retry. Batches skipped because of it show up later as wrong copies.
  const auto deadline = clock_type::now() + std::chrono::seconds(300);
  const auto start = clock_type::now();
  std::vector<std::thread> threads;
  for (int w = 0; w < workers; ++w)
    threads.emplace_back([&, w] {
      connection c;
      c.port = port;
      long sent = 0;
      // A worker takes its owners' batches in turn, each owner's in order.
      for (int b = 0; b < plan.batches && clock_type::now() < deadline; ++b)
        for (int o = w; o < owners; o += workers) {
          // sent counts the worker's own turns. The bad request is an extra one: the owner's real
          // batch still follows, so its sequence keeps no gap.
          if (abuse_every > 0 && ++sent % abuse_every == 0) {
            // Walks through the table in turn. With abuse_every 10, turn 10 picks index 1, turn 20
            // index 2, turn 30 index 3 and turn 40 index 0.
            const auto& [kind, want] = abuse[static_cast<std::size_t>(sent / abuse_every) % abuse.size()];
            // The default body breaks off after the colon, which serves the "malformed" case; the
            // other kinds replace the body below.
            std::string bearer = tokens[o], body = "{\"branch\":";
            if (kind == "bad-token") bearer = tokens[o].substr(0, tokens[o].size() - 4) + "AAAA", body = "{}";
            if (kind == "deep") body = deep;
            if (kind == "not-an-object-batch") body = "[1,2,3]";
            int status = 0;
            std::string answer;
            ++abuse_sent;
            // A 503 is accepted as well, since the database may be away at that moment.
            if (!c.exchange(request("POST", "/rest/v1/rpc/pondwise_push", key, bearer, body), status, answer) ||
                (status != want && status != 503))
              if (abuse_wrong++ < 3) std::fprintf(stderr, "abuse %s: %d %s\n", kind.c_str(), status, answer.substr(0, 200).c_str());
          }
          // "after" is the last sequence number of the owner's previous batch: for b = 2 and 6
          // changes it is 12, and the batch starts at 13. The machine id uses an altered salt so
          // that it differs from the branch id.
          const std::string body = "{\"branch\":\"" + uuid_for(o, salt) + "\",\"machine\":\"" +
                                   uuid_for(o, salt ^ 0x5a5a) + "\",\"machineName\":\"Bench\",\"after\":" +
                                   std::to_string(static_cast<long>(b) * plan.changes) +
                                   ",\"changes\":" + changes_json(plan, b) + "}";
          // Built once outside the retry loop, so that a retry repeats the same bytes and sequence
          // numbers.
          const auto req = request("POST", "/rest/v1/rpc/pondwise_push", key, tokens[o], body);
          for (;;) {
            int status = 0;
            std::string answer;
            // Each attempt is timed separately, which keeps the 50 ms pause between retries out of
            // the latencies.
            const auto t = clock_type::now();
            const bool ok = c.exchange(req, status, answer);
            latencies[w].push_back(std::chrono::duration<double, std::milli>(clock_type::now() - t).count());
            if (ok && status == 200) break;
            // No answer and a 503 are both worth another try until the deadline; after that, or on
            // any other status, the batch counts as failed.
            if ((!ok || status == 503) && clock_type::now() < deadline) {
              ++retries;
              std::this_thread::sleep_for(std::chrono::milliseconds(50));
              continue;
            }
            fail("push", status, answer);
            break;
          }
        }
    });
  for (auto& t : threads) t.join();
  const double elapsed = std::chrono::duration<double>(clock_type::now() - start).count();

  // Read every copy back: the count of live records and the last sequence number kept.
  long wrong_copies = 0;
  connection c;
  c.port = port;
  const long live = expected_live(plan);
  for (int o = 0; o < owners; ++o) {
    int status = 0;
    std::string answer;
    // Both numbers must match as text, including the space after the colon. The trailing comma
    // stops 30 from matching 300.
    if (!c.exchange(request("POST", "/rest/v1/rpc/pondwise_branches", key, tokens[o], "{}"), status, answer) ||
        status != 200 ||
        answer.find("\"kept\": " + std::to_string(static_cast<long>(plan.batches) * plan.changes) + ",") == std::string::npos ||
        answer.find("\"records\": " + std::to_string(live) + ",") == std::string::npos) {
      if (wrong_copies++ < 3) std::fprintf(stderr, "copy of owner %d: %d %s\n", o, status, answer.substr(0, 300).c_str());
    }
  }
  std::vector<double> all;
  for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  // The rate counts changes, not requests: 4 owners, 5 batches and 100 changes make 2000.
  const double changes = static_cast<double>(owners) * plan.batches * plan.changes;
  std::printf("{\"changes\":%.0f,\"seconds\":%.2f,\"per_s\":%.1f,\"p50_ms\":%.2f,\"p99_ms\":%.2f,"
              "\"retries_503\":%ld,\"failures\":%ld,\"abuse_sent\":%ld,\"abuse_wrong\":%ld,\"wrong_copies\":%ld}\n",
              changes, elapsed, changes / elapsed, percentile(all, 0.5), percentile(all, 0.99), retries.load(),
              failures.load(), abuse_sent.load(), abuse_wrong.load(), wrong_copies);
  return failures + abuse_wrong + wrong_copies > 0 ? 1 : 0;
}

// Sends the same changes as push_run without HTTP. Each worker first opens and prepares one
// session per owner, waits at a common gate, and then times only the insert statements.
int floor_run(const std::string& conninfo, int owners, int workers, batch_plan plan) {
  const int salt = static_cast<int>(std::chrono::system_clock::now().time_since_epoch().count() & 0x7fffffff);
  std::atomic<long> failures{0};
  std::vector<std::vector<double>> latencies(workers);
  // Takes ownership of the result and clears it, so callers must not touch it afterwards. Two
  // statuses count as good because a select returns tuples while an insert or set does not.
  auto ok = [&](PGresult* r, PGconn* c) {
    const auto s = PQresultStatus(r);
    const bool good = s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    if (!good && failures++ < 3) std::fprintf(stderr, "floor: %s", PQerrorMessage(c));
    PQclear(r);
    return good;
  };
  // One statement unpacks the whole JSON array. A deletion keeps its row and sets data to null, so
  // its sequence number is stored too. PostgreSQL refuses an upsert that touches one row twice, so
  // the ids within a batch must be distinct.
  const char* insert =
      "insert into pondwise.records as r (owner_id, branch_uid, store, record_id, data, seq)"
      " select $1::uuid, $2::uuid, e->>'store', (e->>'id')::bigint,"
      "        case when e ? 'deleted' then null else e->'data' end, (e->>'seq')::bigint"
      "   from jsonb_array_elements($3::jsonb) as e"
      " on conflict (owner_id, branch_uid, store, record_id) do update"
      "   set data = excluded.data, seq = excluded.seq";
  std::vector<std::thread> threads;
  // Each worker raises ready once its sessions are set up and then spins on go, so that connecting
  // is not part of the measured time.
  std::atomic<int> ready{0};
  std::atomic<bool> go{false};
  auto start = clock_type::now();
  for (int w = 0; w < workers; ++w)
    threads.emplace_back([&, w] {
      std::vector<PGconn*> conns;
      std::vector<std::string> ids;
      for (int o = w; o < owners; o += workers) {
        // One session per owner, switched to the owner as the gateway does.
        PGconn* c = PQconnectdb(conninfo.c_str());
        const std::string owner = uuid_for(o, salt ^ 0x3c3c), branch = uuid_for(o, salt), machine = uuid_for(o, salt ^ 0x5a5a);
        const std::string claims = "{\"sub\":\"" + owner + "\",\"role\":\"authenticated\"}";
        const char* claim_params[] = {claims.c_str()};
        const char* setup_params[] = {owner.c_str(), branch.c_str(), machine.c_str()};
        // The steps run in order and stop at the first that fails: the role, then the claims, then
        // the owner's machine and branch rows, inserted under that role. The false passed to
        // set_config keeps the claims for the whole session; true would drop them when that
        // statement's transaction ends.
        if (PQstatus(c) != CONNECTION_OK || !ok(PQexec(c, "set role authenticated"), c) ||
            !ok(PQexecParams(c, "select set_config('request.jwt.claims', $1, false)", 1, nullptr,
                             claim_params, nullptr, nullptr, 0),
                c) ||
            !ok(PQexecParams(c,
                             "with m as (insert into pondwise.machines (owner_id, machine_id, name)"
                             "           values ($1::uuid, $3::uuid, 'Bench') returning machine_id)"
                             " insert into pondwise.branches (owner_id, branch_uid, home_machine)"
                             " select $1::uuid, $2::uuid, machine_id from m",
                             3, nullptr, setup_params, nullptr, nullptr, 0),
                c))
          std::fprintf(stderr, "floor set-up: %s", PQerrorMessage(c));
        // A session whose set-up failed is kept as well; if it never connected, its inserts fail
        // later and are counted by ok.
        conns.push_back(c);
        ids.push_back(owner + " " + branch);
      }
      ++ready;
      while (!go) std::this_thread::yield();
      for (int b = 0; b < plan.batches; ++b)
        for (std::size_t k = 0; k < conns.size(); ++k) {
          // A UUID is 36 characters long, so the owner is at 0 to 35, the space at 36 and the
          // branch starts at 37.
          const std::string owner = ids[k].substr(0, 36), branch = ids[k].substr(37);
          const std::string changes = changes_json(plan, b);
          const char* params[] = {owner.c_str(), branch.c_str(), changes.c_str()};
          // Starts after the JSON is built, so only the database call is measured.
          const auto t = clock_type::now();
          ok(PQexecParams(conns[k], insert, 3, nullptr, params, nullptr, nullptr, 0), conns[k]);
          latencies[w].push_back(std::chrono::duration<double, std::milli>(clock_type::now() - t).count());
        }
      for (auto* c : conns) PQfinish(c);
    });
  while (ready < workers) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Read before the gate opens; the other way round, the first inserts could run before the clock
  // started.
  start = clock_type::now();
  go = true;
  for (auto& t : threads) t.join();
  const double elapsed = std::chrono::duration<double>(clock_type::now() - start).count();
  std::vector<double> all;
  for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  const double changes = static_cast<double>(owners) * plan.batches * plan.changes;
  std::printf("{\"changes\":%.0f,\"seconds\":%.2f,\"per_s\":%.1f,\"p50_ms\":%.2f,\"p99_ms\":%.2f,\"failures\":%ld}\n",
              changes, elapsed, changes / elapsed, percentile(all, 0.5), percentile(all, 0.99), failures.load());
  return failures > 0 ? 1 : 0;
}

// The mode is chosen by argument count together with the first word; anything else must be the
// five-argument route test. Exit code 2 means wrong usage, 1 a run with failures.
int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "hash-floor") return hash_floor();
  if (argc == 9 && std::string(argv[1]) == "push")
    return push_run(std::atoi(argv[2]), argv[3], std::atoi(argv[4]), std::atoi(argv[5]),
                    {std::atoi(argv[6]), std::atoi(argv[7])}, std::atoi(argv[8]));
  if (argc == 7 && std::string(argv[1]) == "floor")
    return floor_run(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), {std::atoi(argv[5]), std::atoi(argv[6])});
  if (argc != 6) {
    std::fprintf(stderr, "usage: authd-load PORT APIKEY health|refresh|user|signin CLIENTS SECONDS\n");
    return 2;
  }
  const int port = std::atoi(argv[1]);
  const std::string key = argv[2];
  const std::string scenario = argv[3];
  const int clients = std::atoi(argv[4]);
  const double seconds = std::atof(argv[5]);
  // Makes the addresses differ from run to run, so signing up does not meet an account left by an
  // earlier one.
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
      // Each client computes its own end after the gate opens. A request under way at that moment
      // is still finished, so the run lasts a little longer than asked, and the rate uses the
      // measured time.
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
        // The sample is already recorded, so failed requests count in the request total and the
        // percentiles. The refresh token is left as it was for the next try.
        if (!ok || status != 200) {
          if (failures++ < 3) std::fprintf(stderr, "%s failed: %d %s\n", scenario.c_str(), status, body.c_str());
          continue;
        }
        // Every refresh answers with a token to use next, so the requests of one client form a
        // chain.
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
  // Sorted once here, because pct only reads by index.
  std::sort(all.begin(), all.end());
  const auto pct = [&](double p) { return all.empty() ? 0.0 : all[std::min(all.size() - 1, static_cast<std::size_t>(p * all.size()))]; };
  std::printf("{\"scenario\":\"%s\",\"requests\":%zu,\"failures\":%ld,\"per_s\":%.1f,\"p50_ms\":%.2f,\"p99_ms\":%.2f}\n",
              scenario.c_str(), all.size(), failures.load(), all.size() / elapsed, pct(0.5), pct(0.99));
  return failures > 0 ? 1 : 0;
}
