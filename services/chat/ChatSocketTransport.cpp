/*
 * Splits a base address into host, port and target, upgrades a TCP connection to a WebSocket, then
 * reads and writes text frames on it. Connect and Run drive the same io_context in turn on the
 * caller's thread, so Run needs a Connect that returned Upgraded. Send and Close merely post
 * handlers to that context, which is why the outbox and the flags need no lock. Reading and
 * writing are separate chains of handlers, each starting its next step when the last one
 * completes.
 */
#include "services/chat/ChatSocketTransport.h"

// Boost 1.74's coroutine support uses std::exchange without including it
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <deque>

namespace services {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// The server's frames: a batch of events, a subscription's history among them.
constexpr size_t kMaxFrameBytes = 4 * 1024 * 1024;

} // namespace

struct ChatSocketTransport::Impl {
    std::string host, port, target;
    // Declared before ws, which is built on it and has to be destroyed first.
    asio::io_context io;
    websocket::stream<beast::tcp_stream> ws{io};
    beast::flat_buffer in;
    std::deque<std::string> outbox;
    bool writing = false, closing = false, closeSent = false, over = false;
    // Borrowed from Run's caller; set for the length of Run, since the read handler calls through
    // it.
    const std::function<void(std::string_view)>* heard = nullptr;

    void Read() {
        ws.async_read(in, [this](beast::error_code ec, size_t) {
            if (ec) {
                // the stream's ping timer would hold the run on for up to half the idle time
                over = true;
                outbox.clear();
                io.stop();
                return;
            }
            // Copied out so that the buffer can be emptied before the callback and the next read,
            // which appends to it.
            const std::string frame = beast::buffers_to_string(in.data());
            in.consume(in.size());
            (*heard)(frame);
            Read();
        });
    }

    // Beast allows one write at a time, so `writing` holds back further calls until the completion
    // handler comes round again. The close frame waits for an empty outbox: with two frames queued
    // and closing set, both are written before async_close starts.
    void WriteNext() {
        if (writing || over) return;
        if (outbox.empty()) {
            if (closing && !closeSent) {
                closeSent = true;
                ws.async_close(websocket::close_code::normal, [](beast::error_code) {});
            }
            return;
        }
        writing = true;
        ws.text(true);
        // The buffer points into the front string, so that string stays in the deque until the
        // write completes; push_back on a deque leaves references to its elements valid.
        ws.async_write(asio::buffer(outbox.front()), [this](beast::error_code ec, size_t) {
            writing = false;
            // A failed read may have emptied the outbox while this write was under way.
            if (!outbox.empty()) outbox.pop_front();
            if (ec) {
                outbox.clear();
                return;
            }
            WriteNext();
        });
    }
};

ChatSocketTransport::ChatSocketTransport(const std::string& base) : impl_(new Impl) {
    constexpr std::string_view scheme = "http://";
    if (!std::string_view(base).starts_with(scheme)) return;
    const std::string rest = base.substr(scheme.size());
    const size_t slash = rest.find('/');
    const std::string authority = rest.substr(0, slash);
    const std::string prefix = slash == std::string::npos ? std::string() : rest.substr(slash);
    const size_t colon = authority.rfind(':');
    const bool bracketed = !authority.empty() && authority.front() == '[';
    // A colon inside the brackets of an IPv6 address is no port separator: "[::1]:8765" splits at
    // the last colon, while "[::1]" has its last colon before the "]" and gets port 80.
    if (colon != std::string::npos && (!bracketed || authority.find(']') < colon)) {
        impl_->host = authority.substr(0, colon);
        impl_->port = authority.substr(colon + 1);
    } else {
        impl_->host = authority;
        impl_->port = "80";
    }
    if (bracketed && impl_->host.size() >= 2) impl_->host = impl_->host.substr(1, impl_->host.size() - 2);
    impl_->target = prefix;
    while (!impl_->target.empty() && impl_->target.back() == '/') impl_->target.pop_back();
    impl_->target += "/Chat/Socket";
}

ChatSocketTransport::~ChatSocketTransport() = default;

// The handlers hold references to this function's locals; that works because run() below returns
// once no handler is left. The result stays Unreachable unless the handshake gets far enough to
// change it.
ChatSocketTransport::Upgrade ChatSocketTransport::Connect(std::chrono::milliseconds timeout) {
    Impl& impl = *impl_;
    if (impl.host.empty() || impl.port.empty()) return Upgrade::Unreachable;
    Upgrade result = Upgrade::Unreachable;
    tcp::resolver resolver(impl.io);
    // One deadline, counted from here, spans the TCP connect and the handshake; it is not
    // restarted between them.
    beast::get_lowest_layer(impl.ws).expires_after(timeout);
    resolver.async_resolve(impl.host, impl.port, [&](beast::error_code ec, tcp::resolver::results_type found) {
        if (ec) return;
        beast::get_lowest_layer(impl.ws).async_connect(found, [&](beast::error_code connected, const tcp::endpoint&) {
            if (connected) return;
            beast::error_code ignored;
            beast::get_lowest_layer(impl.ws).socket().set_option(tcp::no_delay(true), ignored);
            impl.ws.async_handshake(impl.host + ":" + impl.port, impl.target, [&](beast::error_code upgraded) {
                // an answer that is no upgrade (404 from a server without sockets, 405 from an older one)
                result = !upgraded ? Upgrade::Upgraded
                         : upgraded == beast::error::timeout ? Upgrade::Unreachable
                                                             : Upgrade::Declined;
            });
        });
    });
    impl.io.run();
    // A context that ran out of work stays stopped, and without the restart the run() in Run would
    // return at once.
    impl.io.restart();
    if (result != Upgrade::Upgraded) {
        beast::error_code ignored;
        beast::get_lowest_layer(impl.ws).socket().close(ignored);
    }
    return result;
}

void ChatSocketTransport::Run(std::chrono::milliseconds idle, const std::function<void(std::string_view frame)>& heard) {
    Impl& impl = *impl_;
    // Lifts Connect's deadline, which would otherwise cut the open connection; the WebSocket's own
    // idle timeout takes over.
    beast::get_lowest_layer(impl.ws).expires_never();
    websocket::stream_base::timeout timeout;
    timeout.handshake_timeout = std::chrono::seconds(10);
    timeout.idle_timeout = idle;
    timeout.keep_alive_pings = true;
    impl.ws.set_option(timeout);
    impl.ws.read_message_max(kMaxFrameBytes);
    impl.heard = &heard;
    impl.Read();
    impl.io.run();
    impl.heard = nullptr;
}

// Posting moves the work to the thread in Run and keeps the order of the calls. A frame sent
// between Connect and Run waits in the context until Run starts; one sent after Close is dropped.
void ChatSocketTransport::Send(std::string frame) {
    asio::post(impl_->io, [&impl = *impl_, frame = std::move(frame)]() mutable {
        if (impl.over || impl.closing) return;
        impl.outbox.push_back(std::move(frame));
        impl.WriteNext();
    });
}

void ChatSocketTransport::Close() {
    asio::post(impl_->io, [&impl = *impl_] {
        impl.closing = true;
        impl.WriteNext();
    });
}

} // namespace services
