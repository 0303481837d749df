// The chat over a WebSocket ("/Chat/Socket"): one upgraded connection carries a chat connection's
// requests as text frames ({"op": "open", ...credentials} first, then {"op": "subscribe", "channels",
// "publishSubscribers"}, {"op": "unsubscribe", "channels"}, {"op": "publish", "channel", "text"}) and
// its events back as {"events": [...]}, as a long poll's answer carries them. The hub's own bounds hold
// as for a long poll (the player's connections, the player's rate); the socket adds its own: one
// request at a time, a frame at most kMaxChatRequestBytes (a larger one closes it, "too big"), at most
// ChatEventQueue's events waiting for a slow client (the oldest dropped, the client told), no further
// request read while the client leaves a write untaken and more events wait, a write it has not taken
// within `stuck` resetting the connection, and a ping when it has heard nothing for half of `idle`,
// closing it when nothing came for all of it.
#pragma once

#include <chrono>
#include <functional>

#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>

#include "server/chat/ChatHub.h"

namespace server {

struct ChatSocketHost {
    ChatHub& hub;
    /// The blocking work (the hub's rights read the database) runs here, never on the network's threads.
    boost::asio::thread_pool& work;
    std::chrono::milliseconds idle;
    /// A write of events the client has not taken within this resets the connection.
    std::chrono::milliseconds stuck;
};

/// Answers the upgrade request read on the stream and serves the chat on it; `ended` runs once it has
/// ended and its chat connection is closed.
void ServeChatSocket(boost::beast::tcp_stream stream, boost::beast::http::request<boost::beast::http::string_body> upgrade,
                     ChatSocketHost& host, std::function<void()> ended);

} // namespace server
