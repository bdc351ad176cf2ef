/*
 * Runs one accepting thread and a further thread for each connection, which reads a single
 * request, records it, asks the handler for a reply, writes it and closes. The mutex guards the
 * stop flag, the record and additions to the thread list. The handler runs outside it, possibly on
 * several threads at once, so it must guard whatever it shares. Destruction raises the flag, then
 * joins the accepting thread before the connection threads.
 */
#include "LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>

namespace testsupport {

HttpReply HttpReply::text(std::string body, std::string contentType) {
    HttpReply r;
    r.body = std::move(body);
    r.contentType = std::move(contentType);
    return r;
}

HttpReply HttpReply::withStatus(int code) {
    HttpReply r;
    r.status = code;
    r.body = "status " + std::to_string(code);
    return r;
}

// The empty body still goes out with a Content-Length of 0, so the client need not wait for the
// close to know the reply is complete.
HttpReply HttpReply::redirect(const std::string& location, int code) {
    HttpReply r;
    r.status = code;
    r.headers.emplace_back("Location", location);
    return r;
}

HttpReply HttpReply::noAnswer() {
    HttpReply r;
    r.silent = true;
    return r;
}

namespace {

const char* reasonFor(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 303:
            return "See Other";
        case 307:
            return "Temporary Redirect";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

bool sendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // One call may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client
        // that has hung up into an error return instead of a SIGPIPE, which would by default end
        // the test process.
        const ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

std::string lower(std::string s) {
    // The step through unsigned char matters where char is signed: tolower is undefined for
    // negative values other than EOF.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Reads one request; false when the client closed or sent nothing readable within 5 s.
bool readRequest(int fd, HttpExchange& out) {
    std::string data;
    char buffer[4096];
    size_t headerEnd = std::string::npos;
    size_t length = 0;
    // One deadline covers the whole request, so a client that trickles bytes does not extend it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (true) {
        if (headerEnd == std::string::npos) {
            headerEnd = data.find("\r\n\r\n");
            if (headerEnd != std::string::npos) {
                const std::string head = data.substr(0, headerEnd);
                size_t lineEnd = head.find("\r\n");
                const std::string first = head.substr(0, lineEnd);
                const size_t sp1 = first.find(' ');
                // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, which gives the method
                // "GET" and the six characters "/a?x=1" as the path.
                const size_t sp2 = first.find(' ', sp1 + 1);
                if (sp1 == std::string::npos || sp2 == std::string::npos) return false;
                out.method = first.substr(0, sp1);
                out.path = first.substr(sp1 + 1, sp2 - sp1 - 1);
                // The head stops before the blank line, so the last header has no line break after
                // it: lineEnd becomes npos, the rest of the head is taken and the loop ends. A
                // request without headers skips the loop.
                while (lineEnd != std::string::npos && lineEnd < head.size()) {
                    const size_t start = lineEnd + 2;
                    lineEnd = head.find("\r\n", start);
                    const std::string line =
                        head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
                    const size_t colon = line.find(':');
                    if (colon == std::string::npos) continue;
                    std::string value = line.substr(colon + 1);
                    value.erase(0, value.find_first_not_of(' '));
                    // A repeated header keeps its last value.
                    out.headers[lower(line.substr(0, colon))] = value;
                }
                if (auto it = out.headers.find("content-length"); it != out.headers.end())
                    length = static_cast<size_t>(std::stoul(it->second));
            }
        }
        // The 4 is the length of the break that ends the headers. Without a Content-Length the
        // request counts as complete, with an empty body, as soon as its headers are in.
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + length) {
            out.body = data.substr(headerEnd + 4, length);
            return true;
        }
        pollfd p{fd, POLLIN, 0};
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) return false;
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        data.append(buffer, static_cast<size_t>(n));
    }
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : m_handler(std::move(handler)) {
    m_listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    EXPECT_GE(m_listenFd, 0) << "socket: " << std::strerror(errno);
    const int yes = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    const bool bound =
        ::bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(m_listenFd, 64) == 0;
    EXPECT_TRUE(bound) << "cannot listen on loopback: " << std::strerror(errno);
    socklen_t size = sizeof addr;
    ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&addr), &size);
    // The port is known only after bind, and it is stored before the accepting thread starts, so a
    // handler can already rely on it.
    m_port = ntohs(addr.sin_port);
    m_acceptor = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        // The lock is released before the joins below, because the threads take it themselves in
        // stopping() and would otherwise never end.
        std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
    }
    m_acceptor.join();
    // No lock is needed here: only the accepting thread adds to this list, and it has ended.
    for (std::thread& t : m_connections) t.join();
    if (m_listenFd >= 0) ::close(m_listenFd);
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<HttpExchange> LoopbackHttpServer::received() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_received;
}

bool LoopbackHttpServer::stopping() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_stop;
}

void LoopbackHttpServer::acceptLoop() {
    while (!stopping()) {
        pollfd p{m_listenFd, POLLIN, 0};
        // The short timeout brings the loop back to its stop check about every 20 ms, even when
        // nobody connects.
        if (::poll(&p, 1, 20) <= 0) continue;
        const int fd = ::accept(m_listenFd, nullptr, nullptr);
        if (fd < 0) continue;
        std::lock_guard<std::mutex> lock(m_lock);
        m_connections.emplace_back([this, fd] { serve(fd); });
    }
}

void LoopbackHttpServer::serve(int fd) {
    HttpExchange exchange;
    if (readRequest(fd, exchange)) {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            // Recorded before the handler runs, so a client that has its reply finds the request
            // in received().
            m_received.push_back(exchange);
        }
        const HttpReply reply = m_handler(exchange);
        if (reply.silent) {
            while (!stopping()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } else {
            std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonFor(reply.status) + "\r\n";
            head += "Content-Type: " + reply.contentType + "\r\nConnection: close\r\n";
            if (reply.sendLength) head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
            for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
            head += "\r\n";
            if (sendAll(fd, head)) sendAll(fd, reply.body);
            ::shutdown(fd, SHUT_WR);
        }
    }
    ::close(fd);
}

}  // namespace testsupport
