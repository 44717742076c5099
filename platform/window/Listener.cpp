/*
 * Runs the process's listening Unix socket and its I/O thread. The constructor clears sockets and
 * rows of dead processes, binds and restricts the socket file, registers the listening socket and
 * a stop eventfd with epoll, and only then starts the thread. Run waits on epoll; Accept adds
 * connections from the same user, and ReadFrom buffers their bytes, takes whole requests and posts
 * each to the owning thread's port, replying itself only for refusals and missing or gone owners.
 * The destructor signals the eventfd, joins the thread, then closes everything and unlinks the
 * socket.
 */
#include "platform/window/Listener.h"

#include "platform/fs/Files.h"
#include "platform/window/MessageParams.h"
#include "platform/window/RunFolder.h"
#include "platform/window/ThreadPort.h"
#include "platform/window/WindowTable.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace ovra::detail {
namespace {

// strerror reads errno at the time of the call, so it has to run before any other call that may
// change errno.
std::string Errno() {
    return std::strerror(errno);
}

// Socket files whose process is gone are left by crashes; a sender would only find them refused.
void RemoveStaleSockets(const std::string& runFolder) {
    // Only names of the form "<digits>.sock" are considered: for "1234.sock", dot is 4 and 4 + 5
    // equals the size 9; "1234.sock.old" and ".sock" are skipped.
    for (const auto& name : ListDirectory(runFolder)) {
        const auto dot = name.find(".sock");
        if (dot == std::string::npos || dot + 5 != name.size())
            continue;
        const std::string number = name.substr(0, dot);
        if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(number));
        // kill with signal 0 sends nothing; only ESRCH (no such process) removes the file, so a
        // socket of a live process of another user (EPERM) is kept, and so is this process's own.
        if (pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH)
            (void)RemoveFile(runFolder + name);
    }
}

} // namespace

Listener::Listener(const std::string& root, OwnerLookup lookup) : m_root(root), m_lookup(std::move(lookup)) {
    const std::string runFolder = RunFolder(root);
    m_path = SocketPath(root, ::getpid());
    RemoveStaleSockets(runFolder);
    PurgeDeadRows();

    // Non-blocking, so the accept loop in Accept ends on EAGAIN instead of blocking the I/O
    // thread.
    m_listenFd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_listenFd < 0)
        throw WindowError("cannot create the window socket: " + Errno());
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // addr was zero-filled and at most size - 1 bytes are copied, so the path stays NUL-terminated
    // even when it is cut short.
    std::strncpy(addr.sun_path, m_path.c_str(), sizeof addr.sun_path - 1);
    ::unlink(m_path.c_str()); // a file of a crashed process that had our id
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::chmod(m_path.c_str(), 0600) != 0 || ::listen(m_listenFd, 128) != 0) {
        // The reason is read before close, which may change errno.
        const std::string reason = Errno();
        ::close(m_listenFd);
        throw WindowError("cannot listen on '" + m_path + "': " + reason);
    }
    m_epollFd = ::epoll_create1(EPOLL_CLOEXEC);
    m_stopFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_epollFd < 0 || m_stopFd < 0)
        throw WindowError("cannot set up the window socket's I/O: " + Errno());
    epoll_event ev{};
    ev.events = EPOLLIN;
    ev.data.fd = m_listenFd;
    ::epoll_ctl(m_epollFd, EPOLL_CTL_ADD, m_listenFd, &ev);
    ev.data.fd = m_stopFd;
    ::epoll_ctl(m_epollFd, EPOLL_CTL_ADD, m_stopFd, &ev);
    // Started last: Run uses the descriptors set up above.
    m_thread = std::thread([this] { Run(); });
}

// The write wakes epoll_wait and Run returns on the stop descriptor; the join comes before any
// close, so the thread never uses a closed descriptor.
Listener::~Listener() {
    const uint64_t one = 1;
    (void)!::write(m_stopFd, &one, sizeof one);
    if (m_thread.joinable())
        m_thread.join();
    m_connections.clear();
    ::close(m_listenFd);
    ::close(m_epollFd);
    ::close(m_stopFd);
    ::unlink(m_path.c_str());
}

// Descriptors become -1, so the closes in the destructor then fail harmlessly with EBADF.
void Listener::CloseFdsAfterFork() {
    // The I/O thread does not exist in the child; what it held must not keep the parent's peers waiting.
    for (auto& [fd, connection] : m_connections)
        connection->CloseAfterFork();
    for (int* fd : {&m_listenFd, &m_epollFd, &m_stopFd}) {
        ::close(*fd);
        *fd = -1;
    }
}

void Listener::Run() {
    epoll_event events[32];
    for (;;) {
        // No timeout: the loop ends only on the stop descriptor or a non-EINTR error.
        const int n = ::epoll_wait(m_epollFd, events, 32, -1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return;
        for (int i = 0; i < n; ++i) {
            const int fd = events[i].data.fd;
            // Returns at once, even with other events of the same batch unhandled.
            if (fd == m_stopFd)
                return;
            if (fd == m_listenFd) {
                Accept();
                continue;
            }
            auto it = m_connections.find(fd);
            if (it != m_connections.end() && !ReadFrom(it->second)) {
                ::epoll_ctl(m_epollFd, EPOLL_CTL_DEL, fd, nullptr);
                // A send still in progress keeps its connection alive until it has replied.
                m_connections.erase(it);
            }
        }
    }
}

void Listener::Accept() {
    for (;;) {
        // Accepts until the queue is empty (EAGAIN) or accept fails otherwise.
        const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return;
        ucred cred{};
        socklen_t len = sizeof cred;
        // Only processes of the same user may send to this process's windows.
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || cred.uid != ::geteuid()) {
            ::close(fd);
            continue;
        }
        auto connection = std::make_shared<ServerConnection>(fd);
        epoll_event ev{};
        // EPOLLRDHUP wakes the loop when the peer closes, so recv then returns 0 and the
        // connection ends.
        ev.events = EPOLLIN | EPOLLRDHUP;
        ev.data.fd = fd;
        ::epoll_ctl(m_epollFd, EPOLL_CTL_ADD, fd, &ev);
        m_connections[fd] = std::move(connection);
    }
}

bool Listener::ReadFrom(const std::shared_ptr<ServerConnection>& connection) {
    // 64 KiB per read; each chunk is wiped once appended, so request bytes do not linger on the
    // stack.
    char chunk[65536];
    bool open = true;
    for (;;) {
        // Reads until EAGAIN; an error other than EINTR drops the connection at once, without
        // serving what is already buffered.
        const ssize_t n = ::recv(connection->Fd(), chunk, sizeof chunk, MSG_DONTWAIT);
        if (n == 0) {
            open = false;
            break;
        }
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EAGAIN)
                return false;
            break;
        }
        connection->Buffer().append(chunk, static_cast<size_t>(n));
        ::explicit_bzero(chunk, static_cast<size_t>(n));
    }
    // Requests that arrived whole are served even when their sender has gone: one that gave up waiting for a
    // stopped process still has its message delivered once that process runs again.
    try {
        // TakeRequest yields only whole frames; a partial one stays in the buffer for the next
        // read, and a malformed one throws.
        while (auto request = TakeRequest(connection->Buffer())) {
            const bool ping = request->ping;
            // Pings skip the lParam check, and a refusal moves on to the next request without a
            // lookup.
            if (!ping && !MayComeFromAnotherProcess(*request)) {
                connection->Reply({SendStatus::Refused, 0});
                continue;
            }
            auto owner = m_lookup(request->target);
            auto send = std::make_shared<PendingSend>();
            send->request = std::move(*request);
            send->replyConnection = connection;
            // On a successful Post the owner thread replies through replyConnection; the ping flag
            // is carried in these replies so the sender can tell a pong from an answer.
            if (!owner)
                connection->Reply({SendStatus::NoWindow, 0, ping});
            else if (!owner->Post(send))
                connection->Reply({SendStatus::PeerGone, 0, ping});
        }
    } catch (const WindowError&) {
        return false; // a malformed frame: the peer is not speaking our protocol
    }
    // After end of file the whole requests have still been served; false then removes the
    // connection from epoll and the map.
    return open;
}

} // namespace ovra::detail
