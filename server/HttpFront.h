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
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/chat/ChatHub.h"
#include "services/backend/BackendService.h"

namespace server {

class Server;

/// The HTTP answer body of a reply, and its status.
struct HttpAnswer {
    int status = 200;
    std::string body;
    /// Sent as "Retry-After" when above 0.
    int retryAfterSeconds = 0;
};
HttpAnswer ToHttpAnswer(const services::BackendReply& reply);
/// The answer to a request the HTTP layer itself refused (status 400 to 599), named after its status.
HttpAnswer HttpLibraryError(int status);

/// The proxies the operator put in front of the server, by address or block ("10.0.0.5", "10.0.0.0/8",
/// "::1", "fd00::/8"). A request that one of them passed on comes from the address it forwards.
class TrustedProxies {
public:
    /// False, adding nothing, for a text that is no address or block.
    bool Add(std::string_view addressOrBlock);
    bool Trusts(std::string_view address) const;
    bool empty() const { return blocks_.empty(); }

private:
    struct Block {
        std::vector<unsigned char> bytes; // 4 or 16
        unsigned prefix = 0;
    };
    std::vector<Block> blocks_;
};

/// The header a trusted proxy names the client in: "X-Forwarded-For" (a list of addresses, the nearest
/// hop last) or "Forwarded" ("for=" of each element). The other one is ignored, since a proxy passes on
/// what the client itself put there.
enum class ForwardedHeader { XForwardedFor, Forwarded };

/// The client of a request from `peer`: the peer itself unless it is a trusted proxy; else, going back
/// through `forwarded` (the header's value) from its last hop, the first address that is no trusted
/// proxy (or the earliest one, when all are). A hop that is no address ends the walk where it stands.
std::string ClientAddress(std::string_view peer, std::string_view forwarded, ForwardedHeader header,
                          const TrustedProxies& proxies);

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
    /// The proxies in front whose forwarded client addresses are taken (none: every request comes from
    /// its connection's address). Their connections are not bounded per address: the proxy bounds
    /// its clients'.
    TrustedProxies trustedProxies;
    ForwardedHeader forwardedHeader = ForwardedHeader::XForwardedFor;
};

class HttpFront {
public:
    explicit HttpFront(Server& server, ChatLimits chatLimits = {}, FrontLimits limits = {});
    ~HttpFront();
    HttpFront(const HttpFront&) = delete;
    HttpFront& operator=(const HttpFront&) = delete;

    /// Binds address:port (0: a free port the system picks; "::" takes IPv4 as well); returns the port,
    /// or -1 when it is taken or the address is none of this machine's.
    int Bind(int port, std::string_view address = "127.0.0.1");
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
