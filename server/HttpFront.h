// The server over HTTP on loopback: POST http://127.0.0.1:PORT/<endpoint> with the request as a JSON
// body and the session ticket in "X-Authorization". Answers are {"code": 200, "status": "OK", "data"}
// or, for a refused request, an HTTP error with {"code", "status", "error", "errorCode",
// "errorMessage"}. Several clients share the one server behind it, and its chat service (/Chat/...).
// Event-driven (Boost.Asio and Beast): a kept connection or a waiting chat poll holds no thread; the
// requests' work runs on a pool of its own, the reading endpoints' on another, so that requests waiting
// for the database's writer never hold up a read.
#pragma once

#include <chrono>
#include <cstddef>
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

struct FrontLimits {
    /// A whole request, its head and body, must arrive within this (however slowly its bytes come); a
    /// kept connection with no request for as long is closed.
    std::chrono::milliseconds requestTimeout{10000};
    /// The request line and header fields together.
    size_t maxHeaderBytes = 8192;
    /// Connections one client address holds at once; more are answered 429 and closed.
    size_t connectionsPerAddress = 256;
    /// Threads that wait for the network, threads for the requests' work (0: two per core, at least 4:
    /// a writing request's thread waits for its batch's commit, so that one per core left cores idle and
    /// the batches small) and for the reading endpoints' (0: a quarter of the cores, at least 2).
    unsigned ioThreads = 2;
    unsigned workThreads = 0;
    unsigned readThreads = 0;
    /// The chat over a WebSocket ("/Chat/Socket"); off, the upgrade is answered 404 and the game's
    /// chat long-polls (behind a proxy that passes no upgrade, say).
    bool chatSockets = true;
    /// A chat socket that hears nothing from its client for this long, not even the answer to the ping
    /// sent at half of it, is closed.
    std::chrono::milliseconds chatSocketIdle{60000};
};

class HttpFront {
public:
    explicit HttpFront(Server& server, ChatLimits chatLimits = {}, FrontLimits limits = {});
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    /// Binds 127.0.0.1:port (0: a free port the system picks); returns the port, or -1 when it is taken.
    int Bind(int port);
    /// Serves until Stop; returns false when serving failed.
    bool Serve();
    /// Safe from any thread (and from a signal-waiting thread).
    void Stop();

    /// The chat service's routes: "/Chat/Open", "/Chat/Poll" (a long poll for the connection's
    /// events), "/Chat/Subscribe", "/Chat/Unsubscribe", "/Chat/Publish", "/Chat/Close"; the connection
    /// id travels in "X-Chat-Connection". Or all of it over a WebSocket: GET "/Chat/Socket" with an
    /// upgrade (server/chat/ChatSocket.h).
    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace server
