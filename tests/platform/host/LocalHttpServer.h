#pragma once
// A small HTTP server for tests, on 127.0.0.1 at a port the system picks, served by threads of the test.
// Each path (the query is not part of it) answers as its route says: a page with a status, a body without a
// Content-Length, an endless body, or no answer at all. It never talks to any other address.

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace ovra::test {

struct HttpRoute {
    enum class Mode { Body, BodyWithoutLength, Endless, Silent };
    Mode mode = Mode::Body;
    int status = 200;
    std::string contentType = "text/html";
    std::string body;
};

class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    void Route(const std::string& path, HttpRoute route);
    // "http://127.0.0.1:<port>" followed by the path.
    [[nodiscard]] std::string Url(const std::string& path) const;
    [[nodiscard]] int Port() const { return m_port; }
    // How often a path was asked for.
    [[nodiscard]] int Requests(const std::string& path) const;
    // The query of the last request for a path (after the "?"), empty when it had none.
    [[nodiscard]] std::string LastQuery(const std::string& path) const;

private:
    void Accept();
    void Serve(int client);

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    mutable std::mutex m_mutex;
    std::map<std::string, HttpRoute> m_routes;
    std::map<std::string, int> m_requests;
    std::map<std::string, std::string> m_lastQueries;
    std::vector<std::thread> m_clients;
    std::thread m_acceptor;
};

} // namespace ovra::test
