#include "platform/window/PeerSend.h"

#include "platform/window/ProcessState.h"
#include "platform/window/RunFolder.h"
#include "platform/window/ThreadPort.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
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

// Connections opened before a fork are the parent's: the child closes its copies and forgets them.
template <typename Connections, typename FdOf>
void CloseAfterFork(uint64_t& generation, Connections& connections, FdOf fdOf) {
    if (generation == ProcessState::Generation())
        return;
    for (auto& [key, connection] : connections)
        ::close(fdOf(connection));
    connections.clear();
    generation = ProcessState::Generation();
}

// True when something waits to be read on a connection with no send under way on it: a silent peer's late
// answer or pong, or the end of file of a peer that left.
bool HeardFrom(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) != 0;
}

std::string PoolKey(const std::string& path, const WindowRow& row) {
    return path + "@" + std::to_string(row.startTime);
}

int TakeIdle(const std::string& key) {
    CloseAfterFork(t_pool.generation, t_pool.idle, [](int fd) { return fd; });
    while (true) {
        const auto it = t_pool.idle.find(key);
        if (it == t_pool.idle.end())
            return -1;
        const int fd = it->second;
        t_pool.idle.erase(it);
        // An idle connection must have nothing to read; anything there (end of file) means the peer left.
        if (!HeardFrom(fd))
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

// Connections on which a peer's window thread let a send time out, by socket path, peer start time and thread:
// until something arrives on one (the late answer, a pong, or the end when the process dies), that thread has
// still served nothing. Further sends to it do not wait out the limit again: their requests join the first on
// that connection, so the peer handles them all, in order, once it serves again, and the sender goes on.
class SilentPeers {
public:
    static SilentPeers& Get() {
        static auto* peers = new SilentPeers; // lives as long as the process: threads may send after main
        return *peers;
    }
    // `whole`: every frame written on the connection so far went whole into the socket.
    void Add(const std::string& key, int fd, bool whole) {
        std::lock_guard lock(m_mutex);
        DropAfterFork();
        if (!m_peers.emplace(key, Peer{fd, whole}).second)
            ::close(fd);
    }
    // True when the peer is still silent: the frame is queued behind the requests it has not answered (unless
    // its socket buffer is full: a frame that does not fit whole would garble the stream, so it and every later
    // one are dropped). False, and the peer forgotten, once it has answered.
    bool QueueIfSilent(const std::string& key, const std::string& frame) {
        std::lock_guard lock(m_mutex);
        DropAfterFork();
        const auto it = m_peers.find(key);
        if (it == m_peers.end())
            return false;
        Peer& peer = it->second;
        if (HeardFrom(peer.fd)) {
            ::close(peer.fd);
            m_peers.erase(it);
            return false;
        }
        if (peer.whole)
            peer.whole = ::send(peer.fd, frame.data(), frame.size(), MSG_NOSIGNAL | MSG_DONTWAIT) ==
                         static_cast<ssize_t>(frame.size());
        return true;
    }

private:
    struct Peer {
        int fd = -1;
        bool whole = true; // every frame queued went whole into the socket
    };
    void DropAfterFork() {
        CloseAfterFork(m_generation, m_peers, [](const Peer& peer) { return peer.fd; });
    }
    std::mutex m_mutex;
    std::map<std::string, Peer> m_peers;
    uint64_t m_generation = 0;
};

// Asks the target window's thread for a pong, without waiting for room in the socket; false when only a part of
// the frame went in, which leaves the stream torn.
bool SendPing(int fd, HWND target) {
    WireRequest ping;
    ping.target = target;
    ping.ping = true;
    const std::string frame = EncodeRequest(ping);
    const ssize_t n = ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    return n <= 0 || n == static_cast<ssize_t>(frame.size());
}

struct AwaitedReply {
    SendStatus status = SendStatus::PeerGone; // Delivered: `reply` holds the answer
    WireReply reply;
    bool pingOutstanding = false; // a pong may still arrive on the connection
    bool whole = true;            // every frame written on the connection went whole into the socket
};

// Waits for the answer to the request just written on `fd`. A peer is given up (TimedOut) once it has shown no
// sign of life for `limit`. A sign of life is a pong from the target window's thread, which it sends whenever it
// serves, also from inside a long handler that waits in a send of its own (to us, say) or in a dialog; a ping
// goes out after a fifth of the limit without an answer. Time this thread spends serving sends meanwhile (the
// peer's own send back to us among them) does not count as the peer's silence. The peer's end of the connection
// closes when its process dies, which ends the wait.
AwaitedReply AwaitReply(int fd, HWND target, std::chrono::milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    const auto pingAfter = std::max(limit / 5, std::chrono::milliseconds(1));
    auto lastSign = Clock::now();
    AwaitedReply awaited;
    char bytes[kReplySize];
    size_t got = 0;
    for (;;) {
        // Everything that has arrived counts before the clock is looked at: a late answer is still an answer.
        for (;;) {
            const ssize_t n = ::recv(fd, bytes + got, kReplySize - got, MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR))
                return {};
            if (n < 0 && errno == EAGAIN)
                break;
            if (n < 0 || (got += static_cast<size_t>(n)) < kReplySize)
                continue;
            got = 0;
            WireReply reply;
            try {
                reply = DecodeReply(bytes);
            } catch (const WindowError&) {
                return {};
            }
            if (!reply.pong) {
                awaited.status = SendStatus::Delivered;
                awaited.reply = reply;
                return awaited;
            }
            awaited.pingOutstanding = false;
            lastSign = Clock::now();
        }
        const auto now = Clock::now();
        if (now - lastSign >= limit) {
            awaited.status = SendStatus::TimedOut;
            return awaited;
        }
        // One ping at a time; one that found no room counts as sent, and the limit decides.
        if (!awaited.pingOutstanding && now - lastSign >= pingAfter) {
            awaited.pingOutstanding = true;
            awaited.whole = SendPing(fd, target) && awaited.whole;
        }
        const auto wakeAt = lastSign + (awaited.pingOutstanding ? limit : pingAfter);
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(wakeAt - now);
        Clock::duration serving{};
        const short ready = PollServing(fd, POLLIN, static_cast<int>(wait.count()), &serving);
        lastSign += serving; // while this thread served, it could not hear the peer
        if ((ready & POLLIN) == 0 && (ready & (POLLERR | POLLHUP)))
            return {};
    }
}

} // namespace

SendResult SendToProcess(const std::string& root, const WindowRow& row, WireRequest& request,
                         std::chrono::milliseconds stallTimeout) {
    if (request.productOnly && (!row.product || row.uid != ::geteuid()))
        return {SendStatus::Refused, 0};
    const std::string path = SocketPath(root, row.pid);
    const std::string key = PoolKey(path, row);
    const std::string threadKey = key + "#" + std::to_string(row.tid);
    std::string frame = EncodeRequest(request);
    const struct WipeOnReturn {
        std::string& bytes;
        ~WipeOnReturn() { WipeBytes(bytes); }
    } wipeFrame{frame};
    if (SilentPeers::Get().QueueIfSilent(threadKey, frame))
        return {SendStatus::TimedOut, 0};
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
    const SendStatus written = WriteAll(fd, frame, stallTimeout);
    if (written != SendStatus::Delivered) {
        ::close(fd);
        return {written, 0};
    }
    const AwaitedReply awaited = AwaitReply(fd, row.wnd, stallTimeout);
    if (awaited.status == SendStatus::TimedOut) {
        // The request is whole on the peer's side and is delivered when its thread serves again; the sender
        // goes on. The connection is kept to learn when that happens.
        SilentPeers::Get().Add(threadKey, fd, awaited.whole);
        return {SendStatus::TimedOut, 0};
    }
    if (awaited.status != SendStatus::Delivered) {
        ::close(fd);
        return {awaited.status, 0};
    }
    if (awaited.whole && !awaited.pingOutstanding)
        t_pool.idle.emplace(key, fd);
    else
        ::close(fd);
    return {awaited.reply.status, static_cast<LRESULT>(awaited.reply.result)};
}

} // namespace ovra::detail
