// Bytes sent as they are to a server on a loopback port, and what comes back: for requests that no
// well-behaved HTTP client would send.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include <string>
#include <string_view>

namespace servertest {

class RawConnection {
public:
    /// `receiveBuffer` bytes of the kernel's receive buffer (0: its usual); `host` a loopback IPv4 address.
    explicit RawConnection(int port, int receiveBuffer = 0, const char* host = "127.0.0.1") {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        if (fd_ >= 0 && receiveBuffer > 0) setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port));
        if (inet_pton(AF_INET, host, &address.sin_addr) != 1) address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) Close();
    }
    ~RawConnection() { Close(); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return fd_ >= 0; }
    int fd() const { return fd_; }
    bool Send(std::string_view bytes) {
        while (fd_ >= 0 && !bytes.empty()) {
            const ssize_t n = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
            if (n <= 0) return false;
            bytes.remove_prefix(static_cast<size_t>(n));
        }
        return fd_ >= 0;
    }
    /// Reads until the server closes, or one whole answer (its head and Content-Length bytes) has come,
    /// or nothing came for `quietMs`.
    std::string ReadAnswer(int quietMs = 10000) {
        std::string in;
        char buffer[4096];
        while (fd_ >= 0) {
            const size_t head = in.find("\r\n\r\n");
            if (head != std::string::npos) {
                const size_t at = Lower(in.substr(0, head)).find("content-length:");
                if (at != std::string::npos && in.size() >= head + 4 + std::stoul(in.substr(at + 15))) break;
            }
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, quietMs) <= 0) break;
            const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            in.append(buffer, static_cast<size_t>(n));
        }
        return in;
    }
    /// True once the server has closed or reset its side (waits up to `waitMs` for it).
    bool ClosedByPeer(int waitMs) {
        if (fd_ < 0) return true;
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, waitMs) <= 0) return false;
        char byte;
        return recv(fd_, &byte, 1, MSG_PEEK | MSG_DONTWAIT) <= 0;
    }
    void Close() {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

private:
    static std::string Lower(std::string text) {
        for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return text;
    }
    int fd_ = -1;
};

/// Sends `message` again and again and reads nothing, until the peer takes no byte for `quietMs` (true)
/// or `cap` bytes went out or the connection ended (false); `sent` counts the bytes that went out.
inline bool SendUntilNoneIsTaken(int fd, std::string_view message, size_t cap, int quietMs, size_t& sent) {
    sent = 0;
    std::string_view rest;
    while (sent < cap) {
        if (rest.empty()) rest = message;
        pollfd writable{fd, POLLOUT, 0};
        if (poll(&writable, 1, quietMs) == 0) return true;
        const ssize_t n = send(fd, rest.data(), rest.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
        if (n <= 0) return false;
        rest.remove_prefix(static_cast<size_t>(n));
        sent += static_cast<size_t>(n);
    }
    return false;
}

/// True once the peer has reset the connection (waits up to `waitMs`), whatever waits unread in it.
inline bool ResetByPeer(int fd, int waitMs) {
    pollfd p{fd, 0, 0};
    return poll(&p, 1, waitMs) > 0 && (p.revents & (POLLERR | POLLHUP));
}

/// The status number of an answer's first line; 0 for none.
inline int StatusOf(const std::string& answer) {
    if (answer.rfind("HTTP/1.", 0) != 0 || answer.size() < 12) return 0;
    return std::stoi(answer.substr(9, 3));
}

/// The body of an answer.
inline std::string BodyOf(const std::string& answer) {
    const size_t head = answer.find("\r\n\r\n");
    return head == std::string::npos ? std::string() : answer.substr(head + 4);
}

/// One POST with a JSON body on a connection of its own.
inline std::string Post(int port, const std::string& path, const std::string& body, const std::string& headers = {}) {
    RawConnection c(port);
    c.Send("POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\nConnection: close\r\n" + headers + "\r\n" + body);
    return c.ReadAnswer();
}

} // namespace servertest
