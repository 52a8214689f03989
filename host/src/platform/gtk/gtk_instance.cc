// One running program per data folder, for Linux: an flock on DATA/instance.lock says who holds
// the folder (the kernel drops it with the process, however it ends), and a Unix socket beside it,
// DATA/instance.sock, is how a later start asks the holder for its window. Anyone who can connect
// can already write the folder (it is created 0700), and connecting does nothing but raise the
// window. A Windows backend would do the same with a named mutex and a named pipe.
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <glib-unix.h>
#include <glib.h>

#include "platform/window.hh"

namespace pondwise::platform {
namespace {

// How long a later start keeps trying to reach a holder that has the lock but is still starting
// (its socket not yet listening), and how long it waits for the holder's answer.
constexpr auto connect_patience = std::chrono::seconds(10);
constexpr int answer_timeout_seconds = 10;
constexpr std::string_view presented_reply = "presented\n";

std::string errno_text() { return std::strerror(errno); }

// Unix socket paths are limited to about 107 bytes; a longer data folder is reached through the
// process's descriptor of it, which keeps the path short.
class socket_address {
public:
    explicit socket_address(const std::string& dir) {
        std::string path = dir + "/instance.sock";
        if (path.size() >= sizeof(m_addr.sun_path)) {
            m_dir_fd = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            path = "/proc/self/fd/" + std::to_string(m_dir_fd) + "/instance.sock";
        }
        m_addr.sun_family = AF_UNIX;
        std::memcpy(m_addr.sun_path, path.c_str(), std::min(path.size(), sizeof(m_addr.sun_path) - 1));
    }
    ~socket_address() {
        if (m_dir_fd >= 0) ::close(m_dir_fd);
    }
    socket_address(const socket_address&) = delete;
    socket_address& operator=(const socket_address&) = delete;

    const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&m_addr); }
    socklen_t size() const { return sizeof m_addr; }
    const char* path() const { return m_addr.sun_path; }

private:
    sockaddr_un m_addr{};
    int m_dir_fd = -1;
};

class unix_instance_hold final : public instance_hold {
public:
    unix_instance_hold(int lock_fd, int listen_fd, std::string socket_path)
        : m_lock_fd(lock_fd), m_listen_fd(listen_fd), m_socket_path(std::move(socket_path)) {}

    ~unix_instance_hold() override {
        if (m_source != 0) g_source_remove(m_source);
        ::unlink(m_socket_path.c_str()); // still ours: the lock is held until the next line
        ::close(m_listen_fd);
        ::close(m_lock_fd);
    }

    void on_present(std::function<void()> present) override {
        m_present = std::move(present);
        if (m_source == 0) m_source = g_unix_fd_add(m_listen_fd, G_IO_IN, &on_connection, this);
    }

private:
    static gboolean on_connection(int fd, GIOCondition, gpointer self_ptr) {
        auto* self = static_cast<unix_instance_hold*>(self_ptr);
        for (;;) {
            int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) break; // EAGAIN: all taken; anything else: the next one may work
            if (self->m_present) self->m_present();
            (void)::send(client, presented_reply.data(), presented_reply.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            ::close(client);
        }
        return G_SOURCE_CONTINUE;
    }

    int m_lock_fd;
    int m_listen_fd;
    std::string m_socket_path;
    guint m_source = 0;
    std::function<void()> m_present;
};

// Listens on the folder's socket; the caller holds the lock, so an old socket file is stale.
result<std::unique_ptr<instance_hold>> hold(const std::string& dir, int lock_fd) {
    socket_address address(dir);
    ::unlink(address.path());
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0 || ::bind(fd, address.get(), address.size()) != 0 || ::listen(fd, 8) != 0) {
        std::string why = errno_text();
        if (fd >= 0) ::close(fd);
        ::close(lock_fd);
        return error{error_code::instance_failed, "cannot listen in " + dir + ": " + why};
    }
    return std::unique_ptr<instance_hold>(std::make_unique<unix_instance_hold>(lock_fd, fd, dir + "/instance.sock"));
}

enum class ask_outcome { presented, not_listening, no_answer };

// Asks the holder to present its window and waits for its word that it did.
ask_outcome ask_holder(const std::string& dir) {
    socket_address address(dir);
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return ask_outcome::not_listening;
    if (::connect(fd, address.get(), address.size()) != 0) {
        ::close(fd);
        return ask_outcome::not_listening;
    }
    timeval tv{answer_timeout_seconds, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::string reply;
    char buffer[32];
    for (;;) {
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        reply.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return reply == presented_reply ? ask_outcome::presented : ask_outcome::no_answer;
}

} // namespace

result<std::unique_ptr<instance_hold>> claim_data_dir(const std::string& data_dir) {
    if (g_mkdir_with_parents(data_dir.c_str(), 0700) != 0) {
        return error{error_code::instance_failed, "cannot create " + data_dir + ": " + errno_text()};
    }
    std::string lock_path = data_dir + "/instance.lock";
    int lock_fd = ::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock_fd < 0) return error{error_code::instance_failed, "cannot open " + lock_path + ": " + errno_text()};

    auto deadline = std::chrono::steady_clock::now() + connect_patience;
    for (;;) {
        if (::flock(lock_fd, LOCK_EX | LOCK_NB) == 0) return hold(data_dir, lock_fd);
        if (errno != EWOULDBLOCK && errno != EINTR) {
            std::string why = errno_text();
            ::close(lock_fd);
            return error{error_code::instance_failed, "cannot lock " + lock_path + ": " + why};
        }
        auto outcome = ask_holder(data_dir);
        if (outcome == ask_outcome::presented) {
            ::close(lock_fd);
            return std::unique_ptr<instance_hold>{};
        }
        // Not listening yet means the holder is starting, or has just ended: try both again.
        if (outcome == ask_outcome::no_answer || std::chrono::steady_clock::now() > deadline) {
            ::close(lock_fd);
            return error{error_code::instance_failed, data_dir};
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

} // namespace pondwise::platform
