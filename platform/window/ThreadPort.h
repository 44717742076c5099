#pragma once
// Per-thread delivery of sends: each thread that owns windows or sends has a port, a queue of sends addressed
// to its windows with an eventfd that wakes it. A thread serves its port while it pumps and while it waits
// for the answer to its own sends.

#include "platform/window/WireFormat.h"

#include <atomic>
#include <chrono>
#include <deque>
#include <memory>
#include <mutex>
#include <sys/types.h>

namespace ovra::detail {

class ThreadPort;

// The receiving end of a connection from another process; the owner thread writes the reply on it.
class ServerConnection {
public:
    explicit ServerConnection(int fd) : m_fd(fd) {}
    ~ServerConnection();
    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    [[nodiscard]] int Fd() const { return m_fd; }
    // Writes the reply; a sender that went away is no error.
    void Reply(const WireReply& reply);
    // After fork the child closes what it inherited, so that peers of the parent see it go.
    void CloseAfterFork();
    // Bytes read and not yet taken as a request (touched by the I/O thread only).
    [[nodiscard]] std::string& Buffer() { return m_buffer; }

private:
    std::string m_buffer;
    std::mutex m_writeMutex;
    int m_fd;
};

// One send on its way to the thread that owns the target window.
struct PendingSend {
    ~PendingSend();
    void Complete(const WireReply& reply);

    WireRequest request;
    std::atomic<bool> done{false};
    WireReply reply;
    std::shared_ptr<ThreadPort> replyPort;             // a sender in this process, woken on completion
    std::shared_ptr<ServerConnection> replyConnection; // a sender in another process
};

class ThreadPort {
public:
    ThreadPort();
    ~ThreadPort();
    ThreadPort(const ThreadPort&) = delete;
    ThreadPort& operator=(const ThreadPort&) = delete;

    [[nodiscard]] int WakeFd() const { return m_wakeFd; }
    [[nodiscard]] pid_t Tid() const { return m_tid; }
    // Queues a send and wakes the thread; false when the thread has ended.
    [[nodiscard]] bool Post(std::shared_ptr<PendingSend> send);
    void Wake();
    // Runs every queued send on the calling thread (which must be the port's); returns how many ran.
    int ServePending();
    // The thread ends: no more posts, and queued sends answer PeerGone.
    void Close();

private:
    int m_wakeFd;
    pid_t m_tid;
    std::mutex m_mutex;
    std::deque<std::shared_ptr<PendingSend>> m_queue;
    bool m_closed = false;
};

// Runs one request on the calling thread against its own window: the handler gets a private copy of any
// copy-data bytes. NoWindow when the window is not one of this thread's.
[[nodiscard]] WireReply Dispatch(WireRequest& request);

// The calling thread's port, made on first use. When the thread ends its windows are destroyed.
[[nodiscard]] ThreadPort& CurrentPort();
[[nodiscard]] std::shared_ptr<ThreadPort> CurrentPortShared();

// Waits until `fd` (or -1 for none) reports one of `events`, serving the calling thread's sends meanwhile.
// Returns the reported events, or 0 when `timeoutMs` (-1: no limit) passed first. The time spent serving is
// added to `servingTime` when given.
short PollServing(int fd, short events, int timeoutMs, std::chrono::steady_clock::duration* servingTime = nullptr);
// Waits, serving, until the send in the calling thread's port has completed.
void WaitServing(const PendingSend& send);

} // namespace ovra::detail
