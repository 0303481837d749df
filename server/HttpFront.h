// The server over HTTP on loopback: POST http://127.0.0.1:PORT/<endpoint> with the request as a JSON
// body and the session ticket in "X-Authorization". Answers are {"code": 200, "status": "OK", "data"}
// or, for a refused request, an HTTP error with {"code", "status", "error", "errorCode",
// "errorMessage"}. Several clients share the one server behind it, and its chat service (/Chat/...).
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "server/chat/ChatHub.h"
#include "services/backend/BackendService.h"

namespace server {

class Server;

/// The HTTP answer body of a reply, and its status.
struct HttpAnswer {
    int status = 200;
    std::string body;
};
HttpAnswer ToHttpAnswer(const services::BackendReply& reply);
/// The answer to a request the HTTP layer itself refused (status 400 to 599), named after its status.
HttpAnswer HttpLibraryError(int status);

class HttpFront {
public:
    explicit HttpFront(Server& server, ChatLimits chatLimits = {});
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    /// Binds 127.0.0.1:port (0: a free port the system picks); returns the port, or -1 when it is taken.
    int Bind(int port);
    /// Serves until Stop; returns false when serving failed.
    bool Serve();
    /// Safe from any thread (and from a signal-waiting thread).
    void Stop();

private:
    /// The chat service's routes: "/Chat/Open", "/Chat/Poll" (a long poll for the connection's
    /// events), "/Chat/Subscribe", "/Chat/Unsubscribe", "/Chat/Publish", "/Chat/Close"; the connection
    /// id travels in "X-Chat-Connection".
    void ServeChat();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace server
