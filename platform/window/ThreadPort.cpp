/*
 * Moves sends between threads. A sender posts a PendingSend to the owner's ThreadPort queue and
 * wakes it through the eventfd. The owner drains the queue in ServePending and runs each request
 * through Dispatch. Complete then either writes the reply to a remote sender's connection or
 * stores it and wakes a local sender. PollServing and WaitServing keep serving the caller's own
 * queue while it waits. A thread_local holder destroys the thread's windows and closes its port
 * when the thread ends.
 */
#include "platform/window/ThreadPort.h"

#include "platform/window/ProcessState.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ovra::detail {

ServerConnection::~ServerConnection() {
    if (m_fd >= 0)
        ::close(m_fd);
}

void ServerConnection::Reply(const WireReply& reply) {
    const std::string bytes = EncodeReply(reply);
    std::lock_guard lock(m_writeMutex);
    size_t sent = 0;
    while (m_fd >= 0 && sent < bytes.size()) {
        // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE, and MSG_DONTWAIT
        // keeps a stalled peer from blocking the owner thread beyond the poll below.
        const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            sent += static_cast<size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            // The sender waits for exactly this reply, so its buffer drains; a second is plenty.
            pollfd p{m_fd, POLLOUT, 0};
            // A timeout or poll error gives up, leaving the reply only partly written.
            if (::poll(&p, 1, 1000) <= 0)
                return;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            return;
        }
    }
}

void ServerConnection::CloseAfterFork() {
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

PendingSend::~PendingSend() {
    WipeBytes(request.data);
}

void PendingSend::Complete(const WireReply& result) {
    if (replyConnection) {
        replyConnection->Reply(result);
        done.store(true, std::memory_order_release);
        return;
    }
    reply = result;
    // The release store publishes reply before done and pairs with the acquire load in
    // WaitServing; the wake comes after, so the woken sender sees done set.
    done.store(true, std::memory_order_release);
    if (replyPort)
        replyPort->Wake();
}

// EFD_NONBLOCK lets ServePending read the counter without blocking when no wake is pending.
ThreadPort::ThreadPort() : m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), m_tid(::gettid()) {
    if (m_wakeFd < 0)
        throw WindowError(std::string("cannot create a thread's wake-up descriptor: ") + std::strerror(errno));
}

ThreadPort::~ThreadPort() {
    ::close(m_wakeFd);
}

bool ThreadPort::Post(std::shared_ptr<PendingSend> send) {
    {
        std::lock_guard lock(m_mutex);
        if (m_closed)
            return false;
        m_queue.push_back(std::move(send));
    }
    Wake();
    return true;
}

// Adds 1 to the eventfd counter, making it readable; several wakes before one read merge into one.
void ThreadPort::Wake() {
    const uint64_t one = 1;
    (void)!::write(m_wakeFd, &one, sizeof one);
}

int ThreadPort::ServePending() {
    // One read resets the counter, and then the whole queue is drained, so merged wakes lose no
    // send.
    uint64_t count = 0;
    (void)!::read(m_wakeFd, &count, sizeof count);
    int served = 0;
    for (;;) {
        std::shared_ptr<PendingSend> send;
        {
            std::lock_guard lock(m_mutex);
            if (m_queue.empty())
                return served;
            send = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // A ping only asks whether this thread still serves; answering it is all there is to do.
        send->Complete(send->request.ping ? WireReply{SendStatus::Delivered, 0, true} : Dispatch(send->request));
        ++served;
    }
}

void ThreadPort::Close() {
    std::deque<std::shared_ptr<PendingSend>> orphans;
    {
        std::lock_guard lock(m_mutex);
        // Closing and taking the queue happen under one lock, so no send can be queued after the
        // orphans have been answered.
        m_closed = true;
        orphans.swap(m_queue);
    }
    for (auto& send : orphans)
        send->Complete({SendStatus::PeerGone, 0});
}

WireReply Dispatch(WireRequest& request) {
    // ProcFor checks that the calling thread owns the target; a request served on any other
    // thread's port gets NoWindow.
    auto proc = ProcessState::Get().ProcFor(request.target, &CurrentPort());
    if (!proc)
        return {SendStatus::NoWindow, 0};
    LRESULT result = 0;
    try {
        if (request.copyData) {
            // The handler's own copy; it is wiped when the request goes, as it may hold a password.
            COPYDATASTRUCT data{static_cast<uintptr_t>(request.dataNumber), static_cast<uint32_t>(request.data.size()),
                                request.data.data()};
            // lParam carries the address of a COPYDATASTRUCT that lives only for this call.
            result = (*proc)(request.target, request.msg, static_cast<WPARAM>(request.wParam),
                             reinterpret_cast<LPARAM>(&data));
        } else if (request.text) {
            // The handler's own NUL-terminated copy (std::string keeps one past its bytes).
            const std::string text(request.data.c_str());
            // The copy stops at the first NUL in data: the bytes "ab\0cd" reach the handler as
            // "ab".
            result = (*proc)(request.target, request.msg, static_cast<WPARAM>(request.wParam),
                             reinterpret_cast<LPARAM>(text.c_str()));
        } else {
            result = (*proc)(request.target, request.msg, static_cast<WPARAM>(request.wParam),
                             static_cast<LPARAM>(request.lParam));
        }
    } catch (...) {
        result = 0; // no exception leaves a window procedure
    }
    return {SendStatus::Delivered, result};
}

namespace {

// Destroys the thread's windows when the thread ends, as the platform does.
struct PortHolder {
    std::shared_ptr<ThreadPort> port;
    uint64_t generation = 0;
    ~PortHolder() {
        // Only a port of the current generation destroys windows; one made before a fork belongs
        // to the parent's state.
        if (port && generation == ProcessState::Generation()) {
            ProcessState::Get().DestroyOwnedBy(port.get());
            port->Close();
        }
    }
};

thread_local PortHolder t_port;

} // namespace

std::shared_ptr<ThreadPort> CurrentPortShared() {
    if (!t_port.port || t_port.generation != ProcessState::Generation()) {
        if (t_port.port) // made before a fork: belongs to the parent's state, so it is left alone
            new std::shared_ptr<ThreadPort>(std::move(t_port.port));
        t_port.port = std::make_shared<ThreadPort>();
        t_port.generation = ProcessState::Generation();
    }
    return t_port.port;
}

ThreadPort& CurrentPort() {
    return *CurrentPortShared();
}

short PollServing(int fd, short events, int timeoutMs, std::chrono::steady_clock::duration* servingTime) {
    ThreadPort& port = CurrentPort();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        pollfd fds[2] = {{port.WakeFd(), POLLIN, 0}, {fd, events, 0}};
        int wait = -1;
        if (timeoutMs >= 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            // Clamped at 0, so once the deadline has passed poll returns at once and the loop
            // returns 0 if nothing is ready.
            wait = static_cast<int>(std::max<long long>(0, left.count()));
        }
        const int n = ::poll(fds, fd >= 0 ? 2 : 1, wait);
        if (n < 0 && errno != EINTR)
            return POLLERR;
        if (n > 0 && fds[0].revents) {
            const auto start = std::chrono::steady_clock::now();
            port.ServePending();
            if (servingTime)
                *servingTime += std::chrono::steady_clock::now() - start;
        }
        // When both are ready, the queue is served first and then fd's events are returned.
        if (n > 0 && fd >= 0 && fds[1].revents)
            return fds[1].revents;
        if (n == 0 && timeoutMs >= 0)
            return 0;
    }
}

void WaitServing(const PendingSend& send) {
    ThreadPort& port = CurrentPort();
    for (;;) {
        port.ServePending();
        // Checked after serving and before sleeping; Complete sets done before it wakes the port,
        // so the wake cannot be missed.
        if (send.done.load(std::memory_order_acquire))
            return;
        pollfd p{port.WakeFd(), POLLIN, 0};
        (void)::poll(&p, 1, -1);
    }
}

} // namespace ovra::detail
