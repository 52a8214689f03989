#pragma once
// Where mail goes on a machine that sends none: one JSON line per message appended to
// DIR/outbox.jsonl and echoed on standard output, so the user of a local run can read the code.

#include <mutex>
#include <string>

#include "auth/error.hh"

namespace authd::store {

class outbox {
 public:
  explicit outbox(std::string path) : m_path(std::move(path)) {}
  result<nothing> send(const std::string& to, const std::string& type, const std::string& code,
                       const std::string& sent_at);

 private:
  std::string m_path;
  std::mutex m_mutex;
};

}  // namespace authd::store
