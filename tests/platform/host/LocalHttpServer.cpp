/*
 * Implements the loopback test server. The constructor binds to a port the system picks and starts
 * an acceptor thread. Each accepted connection gets its own thread that reads one request head,
 * counts it and records its query under the path, then answers as the path's route says. Every
 * wait polls in 20 ms slices and checks m_stop, which lets the destructor stop and join all
 * threads. Routes, counters, queries and the client thread list are shared under m_mutex.
 */
#include "tests/platform/host/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace ovra::test {

namespace {

// True once fd has data or a pending connection; false on stop or a poll error. The 20 ms slices
// mean a stop is noticed within about 20 ms.
bool WaitReadable(int fd, const std::atomic<bool>& stop) {
    while (!stop) {
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, 20);
        if (ready > 0)
            return true;
        if (ready < 0)
            return false;
    }
    return false;
}

// Loops because send may write only part. MSG_NOSIGNAL makes writing to a closed peer fail instead
// of raising SIGPIPE, which is how the Endless loop learns the client left.
bool SendAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

std::string StatusLine(int status) {
    // Any status but 200 gets the reason "Error": 404 gives "HTTP/1.1 404 Error".
    return "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Error") + "\r\n";
}

} // namespace

LocalHttpServer::LocalHttpServer() {
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listener < 0)
        throw std::runtime_error("test server: no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose, and getsockname reads the choice back into m_port.
    address.sin_port = 0;
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(m_listener, 16) != 0)
        throw std::runtime_error("test server: cannot listen on 127.0.0.1");
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    // Started last, so Accept only ever sees a listening socket.
    m_acceptor = std::thread([this] { Accept(); });
}

LocalHttpServer::~LocalHttpServer() {
    // Stop comes first so that every loop ends. The acceptor is joined before m_clients is walked,
    // so no thread is added to the vector while it is being joined.
    m_stop = true;
    m_acceptor.join();
    for (auto& client : m_clients)
        client.join();
    ::close(m_listener);
}

void LocalHttpServer::Route(const std::string& path, HttpRoute route) {
    std::lock_guard lock(m_mutex);
    m_routes[path] = std::move(route);
}

std::string LocalHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::string LocalHttpServer::LastQuery(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_lastQueries.find(path);
    return found == m_lastQueries.end() ? std::string() : found->second;
}

int LocalHttpServer::Requests(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    const auto found = m_requests.find(path);
    return found == m_requests.end() ? 0 : found->second;
}

void LocalHttpServer::Accept() {
    while (WaitReadable(m_listener, m_stop)) {
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            continue;
        // Held while adding so the vector is not changed under the lock that the other members
        // take.
        std::lock_guard lock(m_mutex);
        m_clients.emplace_back([this, client] {
            Serve(client);
            ::close(client);
        });
    }
}

void LocalHttpServer::Serve(int client) {
    std::string request;
    char buffer[4096];
    // Reads only up to the blank line that ends the head, and no body. A stop or a closed peer
    // before then ends the connection with no answer and no count.
    while (request.find("\r\n\r\n") == std::string::npos) {
        if (!WaitReadable(client, m_stop))
            return;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        request.append(buffer, static_cast<size_t>(n));
    }
    const auto first = request.find(' ');
    // The target is the text between the first two spaces: "GET /a?x=1 HTTP/1.1" gives "/a?x=1"
    // and the path "/a".
    const std::string target = request.substr(first + 1, request.find(' ', first + 1) - first - 1);
    const std::string path = target.substr(0, target.find('?'));
    HttpRoute route{HttpRoute::Mode::Body, 404, "text/html", "<html><body>Not Found</body></html>"};
    {
        std::lock_guard lock(m_mutex);
        ++m_requests[path];
        // For "/a?x=1" this stores "x=1"; a later request without "?" overwrites it with empty.
        m_lastQueries[path] = target.size() > path.size() ? target.substr(path.size() + 1) : std::string();
        // The route is copied under the lock so the reply is written without holding the mutex;
        // unrouted paths are still counted and get the 404 page.
        if (const auto found = m_routes.find(path); found != m_routes.end())
            route = found->second;
    }
    const std::string type = "Content-Type: " + route.contentType + "\r\n";
    switch (route.mode) {
    case HttpRoute::Mode::Body:
        SendAll(client, StatusLine(route.status) + type + "Content-Length: " + std::to_string(route.body.size()) +
                            "\r\nConnection: close\r\n\r\n" + route.body);
        break;
    case HttpRoute::Mode::BodyWithoutLength:
        // Without a length the client can only find the end by the close.
        SendAll(client, StatusLine(route.status) + type + "Connection: close\r\n\r\n" + route.body);
        break;
    case HttpRoute::Mode::Endless: {
        if (!SendAll(client, StatusLine(route.status) + type + "Connection: close\r\n\r\n"))
            return;
        // Sends 64 KiB blocks until stop or a failed send, which happens once the client closes.
        const std::string block(64 * 1024, '\x01');
        while (!m_stop && SendAll(client, block)) {
        }
        break;
    }
    case HttpRoute::Mode::Silent:
        // Reads and discards until the peer closes or stop is set, never replying.
        while (WaitReadable(client, m_stop)) {
            if (::recv(client, buffer, sizeof buffer, 0) <= 0)
                break;
        }
        break;
    }
}

} // namespace ovra::test
