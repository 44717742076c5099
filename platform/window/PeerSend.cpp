#include "platform/window/PeerSend.h"

#include "platform/window/ProcessState.h"
#include "platform/window/RunFolder.h"
#include "platform/window/ThreadPort.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace ovra::detail {
namespace {

// Idle connections of the calling thread, by socket path and peer start time; a send that is under way owns
// its connection, so nested sends to the same process open their own.
struct ConnectionPool {
    uint64_t generation = 0;
    std::multimap<std::string, int> idle;
    ~ConnectionPool() {
        for (auto& [key, fd] : idle)
            ::close(fd);
    }
};
thread_local ConnectionPool t_pool;

std::string PoolKey(const std::string& path, const WindowRow& row) {
    return path + "@" + std::to_string(row.startTime);
}

int TakeIdle(const std::string& key) {
    if (t_pool.generation != ProcessState::Generation()) {
        for (auto& [k, fd] : t_pool.idle)
            ::close(fd);
        t_pool.idle.clear();
        t_pool.generation = ProcessState::Generation();
    }
    while (true) {
        const auto it = t_pool.idle.find(key);
        if (it == t_pool.idle.end())
            return -1;
        const int fd = it->second;
        t_pool.idle.erase(it);
        // An idle connection must have nothing to read; anything there (end of file) means the peer left.
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 0) == 0)
            return fd;
        ::close(fd);
    }
}

enum class ConnectOutcome { Connected, Gone, Stalled };

ConnectOutcome Connect(const std::string& path, std::chrono::milliseconds stallTimeout, int& fdOut) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return ConnectOutcome::Gone;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    const auto deadline = std::chrono::steady_clock::now() + stallTimeout;
    while (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        // A full backlog (EAGAIN) means a peer that stopped accepting; it gets the stall timeout.
        if (errno != EAGAIN && errno != EINTR) {
            ::close(fd);
            return ConnectOutcome::Gone;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            return ConnectOutcome::Stalled;
        }
        (void)PollServing(-1, 0, 2);
    }
    fdOut = fd;
    return ConnectOutcome::Connected;
}

bool PeerIs(int fd, const WindowRow& row) {
    ucred cred{};
    socklen_t len = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.pid == row.pid &&
           cred.uid == ::geteuid();
}

// Writes all bytes; a peer that takes none for the stall timeout ends it.
SendStatus WriteAll(int fd, const std::string& bytes, std::chrono::milliseconds stallTimeout) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return SendStatus::PeerGone;
        const short ready = PollServing(fd, POLLOUT, static_cast<int>(stallTimeout.count()));
        if (ready == 0)
            return SendStatus::TimedOut;
        if (ready & (POLLERR | POLLHUP))
            return SendStatus::PeerGone;
    }
    return SendStatus::Delivered;
}

// Reads the reply; the peer's end of the connection closes when its process dies, which ends the wait.
std::optional<WireReply> ReadReply(int fd) {
    char bytes[kReplySize];
    size_t got = 0;
    while (got < kReplySize) {
        const ssize_t n = ::recv(fd, bytes + got, kReplySize - got, MSG_DONTWAIT);
        if (n > 0) {
            got += static_cast<size_t>(n);
            continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EINTR))
            return std::nullopt;
        const short ready = PollServing(fd, POLLIN, -1);
        if ((ready & POLLIN) == 0 && (ready & (POLLERR | POLLHUP)))
            return std::nullopt;
    }
    try {
        return DecodeReply(bytes);
    } catch (const WindowError&) {
        return std::nullopt;
    }
}

} // namespace

SendResult SendToProcess(const std::string& root, const WindowRow& row, WireRequest& request,
                         std::chrono::milliseconds stallTimeout) {
    if (request.productOnly && (!row.product || row.uid != ::geteuid()))
        return {SendStatus::Refused, 0};
    const std::string path = SocketPath(root, row.pid);
    const std::string key = PoolKey(path, row);
    int fd = TakeIdle(key);
    if (fd < 0) {
        switch (Connect(path, stallTimeout, fd)) {
        case ConnectOutcome::Connected:
            break;
        case ConnectOutcome::Gone:
            return {SendStatus::PeerGone, 0};
        case ConnectOutcome::Stalled:
            return {SendStatus::TimedOut, 0};
        }
        if (!PeerIs(fd, row)) {
            ::close(fd);
            return {SendStatus::Refused, 0};
        }
    }
    std::string frame = EncodeRequest(request);
    const SendStatus written = WriteAll(fd, frame, stallTimeout);
    WipeBytes(frame);
    if (written != SendStatus::Delivered) {
        ::close(fd);
        return {written, 0};
    }
    const auto reply = ReadReply(fd);
    if (!reply) {
        ::close(fd);
        return {SendStatus::PeerGone, 0};
    }
    t_pool.idle.emplace(key, fd);
    return {reply->status, static_cast<LRESULT>(reply->result)};
}

} // namespace ovra::detail
