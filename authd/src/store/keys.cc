/*
 * Loads the signing secret and the publishable key from a data folder, making either one on first
 * use. A key is taken from the file and never from the fresh value just written, so processes
 * starting together agree on whichever key was linked first. Problems come back as text in `error`
 * with an empty result.
 */
#include "store/keys.hh"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "auth/crypto.hh"

namespace authd::store {
namespace {

bool read_file(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  out = s.str();
  return true;
}

// Writes a temporary file and links it into place, so a reader never sees half a key and a
// second writer racing us keeps the first key.
bool create_once(const std::string& path, const std::string& content, std::string& error) {
  const auto tmp = path + ".tmp." + crypto::random_alnum(8);
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = "cannot create " + tmp + ": " + std::strerror(errno);
    return false;
  }
  bool ok = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  // fsync comes before the link so that the final name is not given to unflushed data. It runs
  // even after a short write, and either failure drops the file.
  ok = ::fsync(fd) == 0 && ok;
  ::close(fd);
  if (!ok) {
    error = "cannot write " + tmp;
    ::unlink(tmp.c_str());
    return false;
  }
  // link fails with EEXIST when the name is taken, where rename would replace the key. That case
  // counts as success, so the caller has to read the file to learn which key won. errno is saved
  // because unlink may change it.
  const int rc = ::link(tmp.c_str(), path.c_str());
  const int link_errno = errno;
  ::unlink(tmp.c_str());
  if (rc != 0 && link_errno != EEXIST) {
    error = "cannot create " + path + ": " + std::strerror(link_errno);
    return false;
  }
  return true;
}

bool load_or_create(const std::string& path, const std::string& fresh, std::string& out,
                    std::string& error) {
  if (!read_file(path, out)) {
    if (!create_once(path, fresh, error)) return false;
    if (!read_file(path, out)) {
      error = "cannot read " + path;
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<keys> ensure_keys(const std::string& data_dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(data_dir, ec);
  if (ec) {
    error = "cannot create " + data_dir + ": " + ec.message();
    return std::nullopt;
  }
  ::chmod(data_dir.c_str(), 0700);
  keys k;
  std::string secret_hex;
  if (!load_or_create(data_dir + "/signing-secret", crypto::hex(crypto::random_bytes(32)),
                      secret_hex, error))
    return std::nullopt;
  while (!secret_hex.empty() && std::isspace(static_cast<unsigned char>(secret_hex.back())))
    secret_hex.pop_back();
  // The secret is used as its hex text and is not decoded: 32 random bytes give 64 characters.
  // Trailing whitespace is trimmed first so that it cannot make up the length.
  if (secret_hex.size() < 64) {
    error = data_dir + "/signing-secret is damaged (shorter than 32 bytes)";
    return std::nullopt;
  }
  k.signing_secret = secret_hex;
  if (!load_or_create(data_dir + "/publishable-key", "sb_publishable_" + crypto::random_alnum(32),
                      k.publishable_key, error))
    return std::nullopt;
  while (!k.publishable_key.empty() &&
         std::isspace(static_cast<unsigned char>(k.publishable_key.back())))
    k.publishable_key.pop_back();
  if (k.publishable_key.rfind("sb_publishable_", 0) != 0) {
    error = data_dir + "/publishable-key is damaged";
    return std::nullopt;
  }
  return k;
}

}  // namespace authd::store
