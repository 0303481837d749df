#include "server/chat/ChatSocket.h"

#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "engine/Log.h"
#include "server/chat/RemoteChatRequests.h"

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;

namespace {

nlohmann::json Warning(const std::string& text) {
    services::ChatEvent warning;
    warning.kind = services::ChatEvent::Kind::Debug;
    warning.level = 2;
    warning.text = text;
    return warning.ToJson();
}

nlohmann::json Disconnected() {
    services::ChatEvent gone;
    gone.kind = services::ChatEvent::Kind::Disconnected;
    return gone.ToJson();
}

// The requests are read one at a time, each handled on the work pool before the next is read; the
// events go out as they come, one write at a time, on the connection's strand.
class ChatSocket : public std::enable_shared_from_this<ChatSocket> {
public:
    ChatSocket(beast::tcp_stream stream, http::request<http::string_body> upgrade, ChatSocketHost& host,
               std::function<void()> ended)
        : ws_(std::move(stream)), upgrade_(std::move(upgrade)), host_(host), ended_(std::move(ended)),
          stuck_(ws_.get_executor()) {}
    ~ChatSocket() {
        // the front stopped with the socket open
        if (!connection_.empty() && !closedInHub_) host_.hub.Close(connection_);
        if (ended_) ended_();
    }

    void Start() {
        // the socket's own timeouts take over from the HTTP request's
        beast::get_lowest_layer(ws_).expires_never();
        websocket::stream_base::timeout timeout;
        timeout.handshake_timeout = std::chrono::seconds(10);
        timeout.idle_timeout = host_.idle;
        timeout.keep_alive_pings = true;
        ws_.set_option(timeout);
        ws_.read_message_max(kMaxChatRequestBytes);
        ws_.async_accept(upgrade_, beast::bind_front_handler(&ChatSocket::OnAccept, shared_from_this()));
    }

private:
    void OnAccept(beast::error_code ec) {
        if (!ec) Read();
    }

    void Read() {
        if (over_ || closing_) return;
        ws_.async_read(in_, beast::bind_front_handler(&ChatSocket::OnRead, shared_from_this()));
    }

    void OnRead(beast::error_code ec, size_t) {
        // closed by the client, gone, silent past the idle time, or a frame too large (closed "too big")
        if (ec) return End();
        std::string frame = beast::buffers_to_string(in_.data());
        in_.consume(in_.size());
        asio::post(host_.work, [self = shared_from_this(), frame = std::move(frame)] { self->Work(frame); });
    }

    // on the work pool
    void Work(const std::string& frame) {
        const nlohmann::json body = ParseChatRequest(frame);
        const std::string op = body.is_object() ? ChatRequestText(body, "op") : std::string();
        if (!opened_) {
            opened_ = true;
            std::optional<std::string> connection;
            if (op == "open") {
                connection = OpenQueuedChat(host_.hub, body, queue_);
            } else {
                queue_->Push(Warning("chat socket: the first request opens the connection"));
                queue_->Push(Disconnected());
            }
            asio::post(ws_.get_executor(), [self = shared_from_this(), connection] { self->Opened(connection); });
            return;
        }
        try {
            if (body.is_null()) queue_->Push(Warning("chat request refused: not a JSON object of at most 64 KiB"));
            else if (op == "open") queue_->Push(Warning("chat request refused: the connection is open already"));
            else if (!RunChatOperation(host_.hub, op, connection_, body))
                queue_->Push(Warning("chat request refused: unknown operation \"" + op + "\""));
        } catch (const std::exception& e) {
            engine::Log::Write(engine::LogType::Error, std::string("chat socket: ") + op + " failed: " + e.what());
            queue_->Push(Warning("chat request failed: " + op));
        }
        asio::post(ws_.get_executor(), [self = shared_from_this()] { self->ReadOrHold(); });
    }

    // A client that leaves its events untaken sends no further request until it takes them: what waits
    // for it stays within the queue's bound, and a flood of requests holds up only itself.
    void ReadOrHold() {
        if (writing_ && queue_->size() > 0) {
            held_ = true;
            return;
        }
        Read();
    }

    void Opened(const std::optional<std::string>& connection) {
        if (connection) connection_ = *connection;
        if (over_) return CloseInHub();
        Flush();
        // a refused opening ends with its events written
        if (connection) Read();
    }

    // Writes what waits, or waits for the next events.
    void Flush() {
        if (writing_ || over_ || closing_) return;
        nlohmann::json events = queue_->TakeNow();
        if (events.empty()) {
            queue_->OnReady([weak = weak_from_this(), executor = ws_.get_executor()] {
                asio::post(executor, [weak] {
                    if (auto self = weak.lock()) self->Flush();
                });
            });
            return;
        }
        // the hub's Disconnected (refused, or the player's newer connection took this one's place) ends it
        const bool last = std::any_of(events.begin(), events.end(),
                                      [](const nlohmann::json& e) { return e.value("kind", "") == "disconnected"; });
        out_ = nlohmann::json{{"events", std::move(events)}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        writing_ = true;
        ws_.text(true);
        // a client whose receive window stays full is reset, its waiting bytes dropped with it
        stuck_.expires_after(host_.stuck);
        stuck_.async_wait([weak = weak_from_this()](beast::error_code ec) {
            auto self = weak.lock();
            if (ec || !self || !self->writing_) return;
            beast::error_code ignored;
            beast::get_lowest_layer(self->ws_).socket().set_option(asio::socket_base::linger(true, 0), ignored);
            self->End();
        });
        ws_.async_write(asio::buffer(out_), [self = shared_from_this(), last](beast::error_code ec, size_t) {
            self->writing_ = false;
            self->stuck_.cancel();
            if (ec) return self->End();
            if (std::exchange(self->held_, false)) self->Read();
            if (!last) return self->Flush();
            self->closedInHub_ = true;
            self->closing_ = true;
            self->ws_.async_close(websocket::close_code::normal, [self](beast::error_code) { self->End(); });
        });
    }

    void End() {
        if (over_) return;
        over_ = true;
        queue_->CancelReady();
        beast::error_code ignored;
        beast::get_lowest_layer(ws_).socket().close(ignored);
        CloseInHub();
    }

    // the connection leaves its channels, with its leave notices
    void CloseInHub() {
        if (connection_.empty() || closedInHub_) return;
        closedInHub_ = true;
        asio::post(host_.work, [self = shared_from_this()] { self->host_.hub.Close(self->connection_); });
    }

    websocket::stream<beast::tcp_stream> ws_;
    http::request<http::string_body> upgrade_;
    ChatSocketHost& host_;
    std::function<void()> ended_;
    std::shared_ptr<ChatEventQueue> queue_ = std::make_shared<ChatEventQueue>();
    beast::flat_buffer in_;
    std::string out_;
    std::string connection_;
    bool opened_ = false; // on the work pool, one request at a time
    bool writing_ = false, closing_ = false, over_ = false, closedInHub_ = false;
    bool held_ = false; // the next request waits until the write under way is taken
    asio::steady_timer stuck_;
};

} // namespace

void ServeChatSocket(beast::tcp_stream stream, http::request<http::string_body> upgrade, ChatSocketHost& host,
                     std::function<void()> ended) {
    std::make_shared<ChatSocket>(std::move(stream), std::move(upgrade), host, std::move(ended))->Start();
}

} // namespace server
