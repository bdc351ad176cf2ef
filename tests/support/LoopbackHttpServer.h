#pragma once
// A small HTTP/1.1 server on a free loopback port for tests of code that talks HTTP. Each
// connection is served on its own thread by the test's handler, which says what to answer: a
// status with a body, a redirect, a body without a length, or no answer at all. The server
// records every request it read and stops (joining its threads) when destroyed.

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace testsupport {

struct HttpExchange {
    std::string method;                          // "GET", "POST", ...
    std::string path;                            // with its query
    std::map<std::string, std::string> headers;  // names in lower case
    std::string body;
};

struct HttpReply {
    int status = 200;
    std::string contentType = "text/plain";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // False: no Content-Length, the body ends when the connection closes.
    bool sendLength = true;
    // True: the request is read but never answered; the connection stays open until the server
    // stops.
    bool silent = false;

    static HttpReply text(std::string body, std::string contentType = "text/plain");
    static HttpReply withStatus(int code);
    static HttpReply redirect(const std::string& location, int code = 302);
    static HttpReply noAnswer();
};

class LoopbackHttpServer {
public:
    using Handler = std::function<HttpReply(const HttpExchange&)>;

    // Listens on 127.0.0.1 at a port the system picks; a failure to listen fails the test.
    explicit LoopbackHttpServer(Handler handler);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    uint16_t port() const { return m_port; }
    // "http://127.0.0.1:PORT" followed by `path`.
    std::string url(const std::string& path = "/") const;
    // The requests read so far, in order.
    std::vector<HttpExchange> received() const;

private:
    void acceptLoop();
    void serve(int fd);
    bool stopping() const;

    Handler m_handler;
    int m_listenFd = -1;
    uint16_t m_port = 0;
    mutable std::mutex m_lock;
    bool m_stop = false;
    std::vector<HttpExchange> m_received;
    std::vector<std::thread> m_connections;
    std::thread m_acceptor;
};

}  // namespace testsupport
