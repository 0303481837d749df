/*
 * Serves canned replies from a background thread while the test thread fills the tables. The
 * constructor binds and starts the thread, Run accepts one client after another, and Handle reads
 * a request, looks up its path and writes the reply. The mutex guards the routes, locations and
 * counts, which both threads touch.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testsupport {

LoopbackHttpServer::LoopbackHttpServer() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listener_ < 0) throw std::runtime_error("socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname below reads back which.
    addr.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener_, 16) != 0)
        throw std::runtime_error("bind/listen");
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    // Started last, because Run uses the listener from its first step.
    thread_ = std::thread([this] { Run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // The thread is joined before the listener closes, so Run never polls a closed descriptor.
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

std::string LoopbackHttpServer::base() const { return "http://127.0.0.1:" + std::to_string(port_); }

void LoopbackHttpServer::Serve(const std::string& path, std::string body, int status) {
    std::lock_guard lock(mutex_);
    routes_[path] = {status, std::move(body)};
}

int LoopbackHttpServer::RequestCount(const std::string& path) {
    std::lock_guard lock(mutex_);
    // Indexing adds a zero entry for a path not requested yet, so the answer is 0.
    return counts_[path];
}

void LoopbackHttpServer::Run() {
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        // The 50 ms limit brings the loop back to check stop_ even when no client connects.
        if (::poll(&p, 1, 50) <= 0) continue;
        int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        Handle(client);
        ::close(client);
    }
}

void LoopbackHttpServer::ServeRedirect(const std::string& path, const std::string& location, int status) {
    std::lock_guard lock(mutex_);
    routes_[path] = {status, "moved"};
    locations_[path] = location;
}

void LoopbackHttpServer::Handle(int client) {
    std::string request;
    char buffer[4096];
    // The headers may arrive in several pieces, so reading goes on until the blank line that ends
    // them.
    while (request.find("\r\n\r\n") == std::string::npos) {
        ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) return;
        request.append(buffer, static_cast<size_t>(n));
    }
    // In "GET /a HTTP/1.1" start is 4 and the next space is at 6, which leaves "/a".
    size_t start = request.find(' ') + 1;
    std::string path = request.substr(start, request.find(' ', start) - start);
    int status = 404;
    std::string body = "not found", location;
    {
        // Held for the lookup only: the send below works on copies and does not block the test
        // thread.
        std::lock_guard lock(mutex_);
        ++counts_[path];
        if (auto it = routes_.find(path); it != routes_.end()) std::tie(status, body) = it->second;
        if (auto it = locations_.find(path); it != locations_.end()) location = "Location: " + it->second + "\r\n";
    }
    std::string head = "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Error") + "\r\n" + location +
                       "Content-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    std::string all = head + body;
    size_t sent = 0;
    while (sent < all.size()) {
        // send may take only part of the data; MSG_NOSIGNAL turns a closed connection into an
        // error return instead of a signal that would end the test program.
        ssize_t n = ::send(client, all.data() + sent, all.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

} // namespace testsupport
