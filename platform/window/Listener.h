#pragma once
// The process's socket <root>/run/<pid>.sock and the I/O thread behind it: it accepts connections from
// processes of the same user only, reads requests and queues each to the thread that owns the target window;
// that thread writes the reply.

#include "platform/window/WindowTypes.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

namespace ovra::detail {

class ServerConnection;
class ThreadPort;

class Listener {
public:
    using OwnerLookup = std::function<std::shared_ptr<ThreadPort>(HWND)>;

    // Binds the socket (replacing a stale file of a crashed process with this id), removes sockets and window
    // rows of processes that are gone, and starts the I/O thread. Throws WindowError naming what failed.
    Listener(const std::string& root, OwnerLookup lookup);
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    [[nodiscard]] const std::string& Root() const { return m_root; }
    void CloseFdsAfterFork();

private:
    void Run();
    void Accept();
    // False when the connection is to be dropped.
    bool ReadFrom(const std::shared_ptr<ServerConnection>& connection);

    std::string m_root;
    std::string m_path;
    OwnerLookup m_lookup;
    int m_listenFd = -1;
    int m_epollFd = -1;
    int m_stopFd = -1;
    std::map<int, std::shared_ptr<ServerConnection>> m_connections; // by descriptor; I/O thread only
    std::thread m_thread;
};

} // namespace ovra::detail
