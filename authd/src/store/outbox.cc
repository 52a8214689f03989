#include "store/outbox.hh"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>

namespace authd::store {

result<nothing> outbox::send(const std::string& to, const std::string& type,
                             const std::string& code, const std::string& sent_at) {
  // Fields in reading order: whoever reads the console looks for the address, then the code.
  const auto line =
      nlohmann::ordered_json{{"to", to}, {"type", type}, {"code", code}, {"sent_at", sent_at}}
          .dump() +
      "\n";
  std::lock_guard lock(m_mutex);
  const int fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) {
    std::cerr << "pondwise-authd: cannot open " << m_path << "\n";
    return make_error(error_code::unexpected_failure);
  }
  // One write call per line, so a reader never sees half a message.
  const bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  ::close(fd);
  if (!ok) {
    std::cerr << "pondwise-authd: cannot append to " << m_path << "\n";
    return make_error(error_code::unexpected_failure);
  }
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
  return nothing{};
}

}  // namespace authd::store
