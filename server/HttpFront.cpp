/*
 * Serves the backend's operations and the chat as JSON over HTTP/1.1. An accepted connection
 * becomes a Session on its own strand, which reads one request, hands its blocking work to a
 * thread pool, gets the answer posted back and writes it before reading the next. Long polls and
 * WebSocket upgrades leave that path: a poll waits on a timer and an event queue, an upgrade gives
 * its socket away. Sessions share the limits, the count of connections per address and the table
 * of chat queues in Impl, the last two behind their own mutexes. Bind must succeed before Serve,
 * which blocks until Stop.
 */
#include "server/HttpFront.h"
#include "server/chat/PostgresChatRelay.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "server/JsonText.h"
#include "server/Server.h"
#include "server/chat/ChatEventQueue.h"
#include "server/chat/RemoteChatRequests.h"
#include "server/chat/ChatRights.h"
#include "server/chat/ChatSocket.h"
#include "services/backend/BackendErrors.h"

namespace server {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {

// A status without its own line falls back by range: 403 gives "ClientError", while 500, 502 or
// anything outside 400 to 499 gives "InternalServerError".
const char* StatusText(int status) {
    switch (status) {
    case 200: return "OK";
    case 400: return "BadRequest";
    case 401: return "Unauthorized";
    case 404: return "NotFound";
    case 405: return "MethodNotAllowed";
    case 408: return "RequestTimeout";
    case 411: return "LengthRequired";
    case 413: return "PayloadTooLarge";
    case 414: return "UriTooLong";
    case 429: return "TooManyRequests";
    case 431: return "RequestHeaderFieldsTooLarge";
    case 501: return "NotImplemented";
    case 503: return "ServiceUnavailable";
    default: return status >= 400 && status < 500 ? "ClientError" : "InternalServerError";
    }
}

// The error code arrives as a plain number, so one that has no case here, known to the enum or
// not, is answered as 400.
int StatusOf(const services::BackendError& error) {
    using services::BackendErrorCode;
    switch (static_cast<BackendErrorCode>(error.code)) {
    case BackendErrorCode::NotAuthenticated: return 401;
    case BackendErrorCode::UnknownEndpoint: return 404;
    case BackendErrorCode::RequestTooLarge: return 413;
    case BackendErrorCode::RequestRateLimitExceeded: return 429;
    case BackendErrorCode::Unknown: return 500;
    default: return 400;
    }
}

// Kept records may hold texts that are no valid UTF-8: they go out with replacement characters.
std::string Dump(const nlohmann::json& value) {
    // The library's default handler throws on invalid UTF-8, which would turn a finished reply
    // into a failure. The -1 keeps the text on one line.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Accepts the prefix followed by ASCII letters alone: "/Client/LinkCustomID" passes, while
// "/Client/" by itself, a digit or a further slash does not. The query must be cut off beforehand,
// as OnRead does.
bool IsClientPath(std::string_view path) {
    constexpr std::string_view prefix = "/Client/";
    if (!path.starts_with(prefix) || path.size() == prefix.size()) return false;
    return std::all_of(path.begin() + prefix.size(), path.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// An address as text, IPv4 for a v4-mapped IPv6 one; none for a text that is no address.
std::optional<asio::ip::address> ParseAddress(std::string_view text) {
    // The error_code overload reports a bad text through ec; the one without it would throw on
    // input that comes straight from a header.
    beast::error_code ec;
    auto address = asio::ip::make_address(std::string(text), ec);
    if (ec) return std::nullopt;
    // One client must have one spelling and one byte length. A listener on "::" sees IPv4 peers in
    // mapped form, and left so they would match no IPv4 block in Trusts.
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6());
    return address;
}

// Gives 4 bytes for IPv4 and 16 for IPv6, highest byte first, so the length alone tells the
// families apart and a prefix can be compared from the front.
std::vector<unsigned char> BytesOf(const asio::ip::address& address) {
    if (address.is_v4()) {
        const auto b = address.to_v4().to_bytes();
        return {b.begin(), b.end()};
    }
    const auto b = address.to_v6().to_bytes();
    return {b.begin(), b.end()};
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// One hop as a header names it: an address, in "Forwarded" perhaps quoted, with a port, IPv6 in
// brackets ("[2001:db8::1]:4711"); none for anything else ("unknown", an obfuscated "_name").
std::optional<std::string> HopAddress(std::string_view hop, ForwardedHeader header) {
    hop = Trim(hop);
    if (header == ForwardedHeader::Forwarded) {
        // Stays empty when the hop has no "for" pair; the hop then names no address. Should the
        // name occur twice, the later value wins.
        std::optional<std::string_view> forValue;
        while (!hop.empty()) {
            const size_t end = hop.find(';');
            // With no semicolon left, end is npos and substr takes the whole rest; the next line
            // then empties hop, which ends the loop.
            std::string_view pair = Trim(hop.substr(0, end));
            hop = end == std::string_view::npos ? std::string_view() : hop.substr(end + 1);
            const size_t eq = pair.find('=');
            if (eq == std::string_view::npos) continue;
            std::string name(Trim(pair.substr(0, eq)));
            // Parameter names in this header ignore case, so "For=" and "for=" are the same.
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (name == "for") forValue = Trim(pair.substr(eq + 1));
        }
        if (!forValue) return std::nullopt;
        hop = *forValue;
        if (hop.size() >= 2 && hop.front() == '"' && hop.back() == '"') hop = hop.substr(1, hop.size() - 2);
    }
    if (hop.starts_with('[')) {
        const size_t close = hop.find(']');
        if (close == std::string_view::npos) return std::nullopt;
        // Takes what lies between the brackets and drops any port behind them: with the closing
        // bracket at index 12, the 11 characters from index 1 remain.
        hop = hop.substr(1, close - 1);
    } else if (std::count(hop.begin(), hop.end(), ':') == 1) {
        // Exactly one colon can only be a port separator. A bare IPv6 address has at least two and
        // reaches the parser whole.
        hop = hop.substr(0, hop.find(':')); // IPv4 with a port
    }
    auto address = ParseAddress(hop);
    if (!address) return std::nullopt;
    // Written anew from the parsed form, so that different spellings of one address give equal
    // texts.
    return address->to_string();
}

} // namespace

// Takes an address or an address with a prefix length. A block is stored only after every check
// has passed, so a refused text leaves the list as it was.
bool TrustedProxies::Add(std::string_view text) {
    const size_t slash = text.find('/');
    auto address = ParseAddress(text.substr(0, slash));
    if (!address) return false;
    Block block{BytesOf(*address), 0};
    // 32 for IPv4 and 128 for IPv6. Without a slash this is the prefix, and the block matches that
    // single address.
    const unsigned most = static_cast<unsigned>(block.bytes.size() * 8);
    block.prefix = most;
    if (slash != std::string_view::npos) {
        const std::string_view bits = text.substr(slash + 1);
        // Digits only and at most three of them, so the stoi below can neither throw nor overflow;
        // "999" gets through here and fails the range check.
        if (bits.empty() || bits.size() > 3 || !std::all_of(bits.begin(), bits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        block.prefix = static_cast<unsigned>(std::stoi(std::string(bits)));
        if (block.prefix > most) return false;
    }
    blocks_.push_back(std::move(block));
    return true;
}

// True when the address shares the leading prefix bits of some block of its own family. An empty
// list or a text that is no address matches nothing.
bool TrustedProxies::Trusts(std::string_view text) const {
    if (blocks_.empty()) return false;
    auto address = ParseAddress(text);
    if (!address) return false;
    const auto bytes = BytesOf(*address);
    for (const auto& block : blocks_) {
        if (block.bytes.size() != bytes.size()) continue;
        unsigned bit = 0;
        for (; bit < block.prefix; ++bit) {
            // Picks one bit, highest first. For prefix 12, bits 0 to 7 cover the first byte and
            // bits 8 to 11 test the second with masks 0x80 to 0x10; its low four bits may differ.
            const unsigned mask = 0x80u >> (bit % 8);
            if ((block.bytes[bit / 8] & mask) != (bytes[bit / 8] & mask)) break;
        }
        // Reached without a break only when the whole prefix agreed. Prefix 0 skips the loop and
        // matches every address of the family.
        if (bit == block.prefix) return true;
    }
    return false;
}

// Walks the forwarded list from its right end, where the nearest proxy wrote, and goes on only
// while the address reached so far is a listed proxy. With proxies P1 and P2 listed, peer P1 and
// the header "X, C, P2", it steps to P2, then to C, and stops there; X is whatever C sent and is
// never read.
std::string ClientAddress(std::string_view peer, std::string_view forwarded, ForwardedHeader header,
                          const TrustedProxies& proxies) {
    std::string client(peer);
    while (proxies.Trusts(client) && !forwarded.empty()) {
        const size_t comma = forwarded.rfind(',');
        const std::string_view hop = comma == std::string_view::npos ? forwarded : forwarded.substr(comma + 1);
        forwarded = comma == std::string_view::npos ? std::string_view() : forwarded.substr(0, comma);
        // Empty items, as in "A,,B", are passed over without ending the walk.
        if (Trim(hop).empty()) continue;
        auto address = HopAddress(hop, header);
        // A hop that names no address ends the walk at the last proxy known, since nothing left of
        // it can be attributed.
        if (!address) break;
        client = std::move(*address);
    }
    return client;
}

// Wraps a backend reply in the envelope clients read. Success is 200 with the data; a failure
// carries the HTTP status as "code" and the backend's own number as "errorCode".
HttpAnswer ToHttpAnswer(const services::BackendReply& reply) {
    if (reply.ok) return {200, Dump(nlohmann::json{{"code", 200}, {"status", "OK"}, {"data", reply.data}})};
    const int status = StatusOf(reply.error);
    nlohmann::json body{{"code", status},
                        {"status", StatusText(status)},
                        {"error", reply.error.name},
                        {"errorCode", reply.error.code},
                        {"errorMessage", reply.error.message}};
    // a refusal under load says when to ask again
    int retryAfter = 0;
    if (auto it = reply.data.find("retryAfterSeconds"); reply.data.is_object() && it != reply.data.end() && it->is_number_integer())
        retryAfter = it->get<int>();
    // The wait goes into the body and, through the returned HttpAnswer, into the Retry-After
    // header that Session::Answer sets. Zero or less appears in neither.
    if (retryAfter > 0) body["retryAfterSeconds"] = retryAfter;
    return {status, Dump(body), retryAfter};
}

// Builds the same error envelope for refusals that never reached the backend, so clients parse one
// shape. For example, 431 gives the InvalidRequest code with the name
// "RequestHeaderFieldsTooLarge", while 404 and 413 use the name the backend gives that code.
HttpAnswer HttpLibraryError(int status) {
    using services::BackendErrorCode;
    const BackendErrorCode code = status == 404   ? BackendErrorCode::UnknownEndpoint
                                  : status == 413 ? BackendErrorCode::RequestTooLarge
                                  : status == 429 ? BackendErrorCode::RequestRateLimitExceeded
                                  : status >= 500 ? BackendErrorCode::Unknown
                                                  : BackendErrorCode::InvalidRequest;
    // the HTTP layer's own refusals keep their names ("RequestHeaderFieldsTooLarge", "MethodNotAllowed" ...)
    const std::string name =
        status == 404 || status == 413 ? std::string(services::BackendErrorName(code)) : StatusText(status);
    return {status, Dump(nlohmann::json{{"code", status},
                                        {"status", StatusText(status)},
                                        {"error", name},
                                        {"errorCode", static_cast<int>(code)},
                                        {"errorMessage", status == 404 ? "No such operation" : StatusText(status)}})};
}

// State shared by the sessions, the accept loop and the timers. Members are built in the order
// they are declared, and several take earlier ones in their initializers, so that order must be
// kept when adding or moving a member.
struct HttpFront::Impl {
    // A thread count of 0 means a size taken from the machine: 8 hardware threads give 16 for work
    // and 2 for reading. Where the count is unknown, hardware_concurrency returns 0 and the
    // minimums of 4 and 2 apply.
    Impl(Server& s, ChatLimits chatLimits, FrontLimits frontLimits)
        : server(s), rights(s), chat(rights, chatLimits), limits(frontLimits),
          work(limits.workThreads ? limits.workThreads : std::max(4u, 2 * std::thread::hardware_concurrency())),
          reading(limits.readThreads ? limits.readThreads : std::max(2u, std::thread::hardware_concurrency() / 4)) {}

    Server& server;
    ServerChatRights rights;
    // Handed to both the relay and the socket host, so it has to be declared ahead of them.
    ChatHub chat;
    // on a shared world the chat's lines reach the other server processes too
    std::unique_ptr<PostgresChatRelay> relay{Store::IsPostgres(server.options().database)
                                                 ? std::make_unique<PostgresChatRelay>(server.options().database.native(), chat)
                                                 : nullptr};
    // Declared ahead of the pools and the socket host, which read their sizes and timeouts from
    // it.
    FrontLimits limits;

    // Guards chatQueues. It is not recursive, so nothing that holds it may call Queue or
    // CloseChat.
    std::mutex chatMutex;
    // Queues of polled chat connections by connection id. They are shared because a waiting poll
    // keeps its queue while CloseChat removes the entry.
    std::map<std::string, std::shared_ptr<ChatEventQueue>> chatQueues;
    // Goes from false to true once, in Stop, and is read without a lock from network and pool
    // threads.
    std::atomic<bool> stopping{false};

    std::mutex addressMutex;
    // Counts open connections by address text. An entry goes when its count falls back to 0, so
    // the map does not grow with every address ever seen.
    std::map<std::string, size_t> connectionsByAddress;

    // the blocking work of requests (the database, password hashing, the chat's rights) runs here, never
    // on the threads that wait for the network
    asio::thread_pool work;
    // Takes the requests that Server::OnlyReads picks out, so they do not queue behind those in
    // the work pool.
    asio::thread_pool reading;
    ChatSocketHost sockets{chat, work, limits.chatSocketIdle, limits.requestTimeout};
    asio::io_context io;
    tcp::acceptor acceptor{io};
    asio::steady_timer reaper{io};
    asio::steady_timer acceptRetry{io};
    std::vector<std::thread> ioThreads;

    // Must stay well above kPollWait: a poll without events returns after 15 seconds, and the
    // client then needs time to send the next one. With a sweep every 5 seconds, an idle
    // connection ends up to about 5 seconds after its 60 are over.
    static constexpr auto kChatIdle = std::chrono::seconds(60);
    static constexpr auto kPollWait = std::chrono::seconds(15);
    static constexpr auto kReapEvery = std::chrono::seconds(5);

    // Returns a shared copy, so the caller may use the queue after the lock is gone even if the
    // connection is closed meanwhile; null for an unknown id.
    std::shared_ptr<ChatEventQueue> Queue(const std::string& connection) {
        std::lock_guard lock(chatMutex);
        auto it = chatQueues.find(connection);
        return it == chatQueues.end() ? nullptr : it->second;
    }
    // a client that stopped polling has gone: its connection ends, with its leave notices (a poll under
    // way counts as polling)
    void CloseIdle() {
        // Ids are collected under the lock and closed after it, because CloseChat takes the same
        // mutex and would deadlock inside the loop.
        std::vector<std::string> idle;
        {
            std::lock_guard lock(chatMutex);
            const auto before = std::chrono::steady_clock::now() - kChatIdle;
            for (auto& [id, queue] : chatQueues)
                if (queue->IdleSince(before)) idle.push_back(id);
        }
        for (const auto& id : idle) CloseChat(id);
    }
    void CloseChat(const std::string& connection) {
        // Runs before the lock is taken, so the hub is never called from here with chatMutex held.
        // Erasing an id that is already gone does nothing, so two closes of one connection may
        // overlap here.
        chat.Close(connection);
        std::lock_guard lock(chatMutex);
        chatQueues.erase(connection);
    }
    void ScheduleReaping() {
        reaper.expires_after(kReapEvery);
        reaper.async_wait([this](beast::error_code ec) {
            if (ec || stopping) return;
            // The sweep runs on the work pool to keep the network threads free, and the timer is
            // set again without waiting for it.
            asio::post(work, [this] { CloseIdle(); });
            ScheduleReaping();
        });
    }

    // a trusted proxy's connections carry many clients: the proxy bounds theirs
    bool Admit(const std::string& address) {
        if (limits.trustedProxies.Trusts(address)) return true;
        std::lock_guard lock(addressMutex);
        size_t& held = connectionsByAddress[address];
        // Checked before counting: with a limit of 20 the 20th connection finds 19 held and
        // enters, the 21st finds 20 and is refused.
        if (held >= limits.connectionsPerAddress) return false;
        ++held;
        return true;
    }
    void Release(const std::string& address) {
        std::lock_guard lock(addressMutex);
        auto it = connectionsByAddress.find(address);
        // Connections of a listed proxy were admitted without being counted, so finding no entry
        // is normal.
        if (it == connectionsByAddress.end()) return;
        if (--it->second == 0) connectionsByAddress.erase(it);
    }

    void Accept();
    nlohmann::json ChatOpen(const nlohmann::json& body);
    std::pair<int, nlohmann::json> ChatCall(std::string_view path, const std::string& connection, const nlohmann::json& body);
};

// One client connection: requests one after another (kept alive while the client asks), each read whole
// within the request timeout, its work done on the work pool, its answer written back here.
class Session : public std::enable_shared_from_this<Session> {
public:
    // The timer gets the stream's executor, the connection's strand, so its handlers do not run at
    // the same time as those of the reads and writes.
    Session(tcp::socket socket, HttpFront::Impl& impl, std::string address, bool admitted)
        : stream_(std::move(socket)), impl_(impl), address_(std::move(address)), admitted_(admitted),
          timer_(stream_.get_executor()) {}
    // The place is given back when the last handler holding the session is gone, whichever way the
    // connection ended.
    ~Session() {
        if (admitted_) impl_.Release(address_);
    }

    void Start() {
        // Refused before anything is read, and the connection closes after the answer. It holds no
        // place, so the destructor gives none back.
        if (!admitted_) return Answer(HttpLibraryError(429), false);
        Read();
    }

private:
    void Read() {
        // A parser serves a single message, so each request gets a new one. buffer_ is kept, since
        // it may already hold the first bytes of the next request.
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(impl_.limits.maxHeaderBytes));
        // one byte over the server's own cap, so that the server itself answers a body that is too large
        parser_->body_limit(impl_.server.options().maxRequestBytes + 1);
        // One deadline covers the idle wait on a kept connection as well as the arrival of the
        // whole request; bytes trickling in do not extend it.
        stream_.expires_after(impl_.limits.requestTimeout);
        http::async_read(stream_, buffer_, *parser_, beast::bind_front_handler(&Session::OnRead, shared_from_this()));
    }

    // Sorts a finished read: errors first, then upgrades, then the method, then the path. Polls
    // stay on the network thread; other valid requests go to a pool.
    void OnRead(beast::error_code ec, size_t) {
        if (ec == http::error::end_of_stream || ec == beast::error::timeout || ec == asio::error::operation_aborted ||
            ec == asio::error::connection_reset || ec == asio::error::eof)
            return Close(); // gone, idle past the timeout, or too slow to send one whole request
        // After a failed parse the start of the next request is unknown, so these three answers
        // end the connection instead of keeping it.
        if (ec == http::error::header_limit) return Answer(HttpLibraryError(431), false);
        if (ec == http::error::body_limit) return Answer(HttpLibraryError(413), false);
        if (ec) return Answer(HttpLibraryError(400), false);
        request_ = parser_->release();
        keepAlive_ = request_.keep_alive();
        const std::string path(request_.target().substr(0, request_.target().find('?')));
        // Tested before the method because a WebSocket handshake is a GET, which the check for
        // POST below would refuse.
        if (beast::websocket::is_upgrade(request_)) {
            if (path != "/Chat/Socket" || !impl_.limits.chatSockets) return Answer(HttpLibraryError(404), false);
            return Upgrade();
        }
        if (request_.method() != http::verb::post) return Answer(HttpLibraryError(405), keepAlive_);
        if (path == "/Chat/Poll") return Poll();
        if (!IsClientPath(path) && !path.starts_with("/Chat/")) return Answer(HttpLibraryError(404), keepAlive_);
        auto& pool = Server::OnlyReads(path) ? impl_.reading : impl_.work;
        // The captured pointer keeps the session alive while the pool works. No read is started
        // before the answer is written, so request_ does not change under the pool thread.
        asio::post(pool, [self = shared_from_this(), path] { self->Work(path); });
    }

    // The connection becomes a chat socket, which holds the address's place from now on.
    void Upgrade() {
        std::function<void()> ended;
        // Clearing admitted_ moves the duty to release into the callback; otherwise the destructor
        // would give the same place back a second time. The address is copied because the session
        // ends before the socket does.
        if (std::exchange(admitted_, false))
            ended = [&impl = impl_, address = address_] { impl.Release(address); };
        ServeChatSocket(std::move(stream_), std::move(request_), impl_.sockets, std::move(ended));
    }

    // on the work pool
    void Work(const std::string& path) {
        HttpAnswer answer;
        try {
            if (path.starts_with("/Chat/")) {
                const nlohmann::json body = ParseChatRequest(request_.body());
                // Opening is the one chat call without a connection id; the others name theirs in
                // the X-Chat-Connection header, and ChatCall checks it together with the body.
                if (path == "/Chat/Open") {
                    answer = body.is_null() ? HttpAnswer{400, Dump({{"error", "bad request"}})}
                                            : HttpAnswer{200, Dump(impl_.ChatOpen(body))};
                } else {
                    auto [status, reply] = impl_.ChatCall(path, std::string(request_["X-Chat-Connection"]), body);
                    answer = {status, Dump(reply)};
                }
            } else {
                const auto started = std::chrono::steady_clock::now();
                answer = ToHttpAnswer(impl_.server.HandleText(path, request_.body(),
                                                              std::string(request_["X-Authorization"]), Client()));
                if (answer.status != 200) {
                    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                                            std::chrono::steady_clock::now() - started)
                                            .count();
                    // the path only: bodies and headers may hold credentials
                    engine::Log::Write(engine::LogType::Log, "POST " + path + " -> " + std::to_string(answer.status) +
                                                                 " (" + std::to_string(micros) + " us)");
                }
            }
        } catch (const std::exception& e) {
            // a failure outside the server's own handling still leaves its cause in the log
            engine::Log::Write(engine::LogType::Error, "POST " + path + " -> 500: " + e.what());
            answer = HttpLibraryError(500);
        }
        // Back to the strand, where the stream, the timer and the response may be used.
        asio::post(stream_.get_executor(),
                   [self = shared_from_this(), answer = std::move(answer)]() mutable { self->Answer(std::move(answer), self->keepAlive_); });
    }

    // The address the request came from: its connection's, or the one a trusted proxy forwards.
    std::string Client() const {
        const TrustedProxies& proxies = impl_.limits.trustedProxies;
        // From any other peer the forwarding header is ignored, since a client could write
        // whatever it likes there.
        if (!proxies.Trusts(address_)) return address_;
        const bool forwarded = impl_.limits.forwardedHeader == ForwardedHeader::Forwarded;
        std::string hops; // every line of the field, in order
        const auto [from, to] = request_.equal_range(forwarded ? "Forwarded" : "X-Forwarded-For");
        for (auto it = from; it != to; ++it) {
            // Repeated header lines mean the same as one comma-separated list: "A" and "B, C"
            // become "A,B, C". Their order matters because ClientAddress reads from the right.
            if (!hops.empty()) hops += ',';
            hops.append(it->value().data(), it->value().size());
        }
        return ClientAddress(address_, hops, impl_.limits.forwardedHeader, proxies);
    }

    // A long poll holds no thread: the queue calls back when an event comes, the timer when none did.
    void Poll() {
        queue_ = impl_.Queue(std::string(request_["X-Chat-Connection"]));
        // An id without a queue, closed for idleness for instance, is answered with 200 and a
        // "disconnected" event, so the client's event handling learns of it rather than its error
        // handling.
        if (!queue_) return Answer({200, Dump({{"events", nlohmann::json::array({{{"kind", "disconnected"}}})}})}, keepAlive_);
        polling_ = true;
        // Numbers the poll so that its timer and queue callbacks can be told from those of a later
        // one.
        const std::uint64_t poll = ++pollNumber_;
        stream_.expires_never();
        timer_.expires_after(HttpFront::Impl::kPollWait);
        // Holds the session strongly, which keeps it alive while it waits. A cancelled wait also
        // lands in EndPoll and is turned away there.
        timer_.async_wait([self = shared_from_this(), poll](beast::error_code) { self->EndPoll(poll); });
        // Weak because the session owns queue_ and the queue stores this callback; a strong
        // pointer would let the two keep each other alive.
        std::weak_ptr<Session> weak = shared_from_this();
        auto executor = stream_.get_executor();
        queue_->OnReady([weak, executor, poll] {
            // The queue may call from a thread that is not this connection's, so the wake-up is
            // moved to the strand before it touches the session.
            asio::post(executor, [weak, poll] {
                if (auto self = weak.lock()) self->EndPoll(poll);
            });
        });
        // Stop sets the flag before it wakes the queues, so a poll that registered too late for
        // the wake-up sees the flag here instead of waiting out its time.
        if (impl_.stopping) EndPoll(poll);
    }
    // a wake-up of an earlier poll on this connection is late and ends nothing
    void EndPoll(std::uint64_t poll) {
        // Timer and queue may both fire, and the first one wins. If an event ends poll 3 and its
        // cancelled timer reports while poll 4 waits, 3 differs from 4 and poll 4 goes on.
        if (!polling_ || poll != pollNumber_) return;
        polling_ = false;
        timer_.cancel();
        // The callback is withdrawn before the events are taken, and the queue is let go
        // afterwards, so nothing of this poll remains for the next.
        queue_->CancelReady();
        nlohmann::json events = queue_->TakeNow();
        queue_.reset();
        Answer({200, Dump({{"events", std::move(events)}})}, keepAlive_);
    }

    void Answer(HttpAnswer answer, bool keepAlive) {
        response_ = {};
        response_.version(11);
        response_.result(static_cast<unsigned>(answer.status));
        response_.set(http::field::content_type, "application/json");
        if (answer.retryAfterSeconds > 0) response_.set(http::field::retry_after, std::to_string(answer.retryAfterSeconds));
        // During a stop even a client that asked to keep the connection is told it closes, and
        // OnWrite then acts on the same flag.
        response_.keep_alive(keepAlive && !impl_.stopping);
        response_.body() = std::move(answer.body);
        // Sets Content-Length from the body, so it has to follow the body's assignment.
        response_.prepare_payload();
        // A client that takes no answer within the request timeout is reset, the answer's waiting bytes
        // dropped with it; until then nothing more of it is read.
        stream_.expires_never();
        writing_ = true;
        timer_.expires_after(impl_.limits.requestTimeout);
        // A weak pointer, so a pending timer does not prolong the session. writing_ is checked
        // besides ec because the handler may already have been queued when OnWrite cancelled the
        // timer.
        timer_.async_wait([weak = weak_from_this()](beast::error_code ec) {
            auto self = weak.lock();
            if (ec || !self || !self->writing_) return;
            beast::error_code ignored;
            self->stream_.socket().set_option(asio::socket_base::linger(true, 0), ignored);
            self->stream_.socket().close(ignored);
        });
        // The write only refers to response_, so it is a member and must stay unchanged until
        // OnWrite.
        http::async_write(stream_, response_, beast::bind_front_handler(&Session::OnWrite, shared_from_this()));
    }

    void OnWrite(beast::error_code ec, size_t) {
        writing_ = false;
        timer_.cancel();
        if (ec || !response_.keep_alive()) return Close();
        // The next read starts only after the answer is out, so requests sent ahead are answered
        // one at a time and in order.
        Read();
    }

    // Ends the sending side, then closes; errors are ignored because the peer may already be gone.
    // No further operation is started, so the session is destroyed once its last handler returns.
    void Close() {
        beast::error_code ignored;
        stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        stream_.close();
    }

    beast::tcp_stream stream_;
    HttpFront::Impl& impl_;
    const std::string address_;
    // True while this object must give back a place; Upgrade clears it when the chat socket takes
    // over.
    bool admitted_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    http::request<http::string_body> request_;
    http::response<http::string_body> response_;
    bool keepAlive_ = false;
    asio::steady_timer timer_; // a poll's wait, or an answer's time to be taken
    bool writing_ = false;
    // Set only while a poll waits; EndPoll resets it.
    std::shared_ptr<ChatEventQueue> queue_;
    bool polling_ = false;
    std::uint64_t pollNumber_ = 0;
};

// Keeps one accept pending and renews it after each connection. Every socket gets its own strand,
// so handlers of one connection do not overlap although several threads run io.
void HttpFront::Impl::Accept() {
    acceptor.async_accept(asio::make_strand(io), [this](beast::error_code ec, tcp::socket socket) {
        if (stopping || ec == asio::error::operation_aborted) return;
        if (ec) {
            // out of descriptors or the like: try again in a moment rather than spin
            acceptRetry.expires_after(std::chrono::milliseconds(100));
            acceptRetry.async_wait([this](beast::error_code waited) {
                if (!waited && !stopping) Accept();
            });
            return;
        }
        beast::error_code ignored;
        // answers on a kept connection go out at once, not after the peer's delayed acknowledgement
        socket.set_option(tcp::no_delay(true), ignored);
        // The peer can vanish between accept and this call. The address is then empty, and such
        // connections share one count under the empty text.
        const auto peer = socket.remote_endpoint(ignored);
        const auto peerAddress = ignored ? std::nullopt : ParseAddress(peer.address().to_string());
        const std::string address = peerAddress ? peerAddress->to_string() : std::string();
        const bool admitted = Admit(address);
        std::make_shared<Session>(std::move(socket), *this, address, admitted)->Start();
        Accept();
    });
}

// Opens a chat connection that is read by polling. The queue is made first so that events raised
// during the opening have somewhere to go; it enters the table only when a connection came of it.
nlohmann::json HttpFront::Impl::ChatOpen(const nlohmann::json& body) {
    auto queue = std::make_shared<ChatEventQueue>();
    const std::optional<std::string> connection = OpenQueuedChat(chat, body, queue);
    nlohmann::json answer = {{"connection", connection.value_or("")}};
    if (connection) {
        std::lock_guard lock(chatMutex);
        chatQueues[*connection] = queue;
    } else {
        // the refusal's events go back at once
        answer["events"] = queue->TakeNow();
    }
    return answer;
}

// Runs one operation on an open polled connection and returns the HTTP status with its body. A
// missing or unreadable body and an unknown id give the same 400.
std::pair<int, nlohmann::json> HttpFront::Impl::ChatCall(std::string_view path, const std::string& connection,
                                                          const nlohmann::json& body) {
    if (body.is_null() || !Queue(connection)) return {400, {{"error", "unknown connection"}}};
    if (path == "/Chat/Close") {
        CloseChat(connection);
        return {200, nlohmann::json::object()};
    }
    // Any other path under "/Chat/" yields the empty operation; when RunChatOperation returns no
    // result, the answer is 404.
    const std::string_view operation = path == "/Chat/Subscribe"     ? "subscribe"
                                       : path == "/Chat/Unsubscribe" ? "unsubscribe"
                                       : path == "/Chat/Publish"     ? "publish"
                                                                     : "";
    const std::optional<std::string> result = RunChatOperation(chat, operation, connection, body);
    // Parsed back from the standard 404 text, so chat paths and client paths refuse in the same
    // shape.
    if (!result) return {404, nlohmann::json::parse(HttpLibraryError(404).body)};
    if (operation == "publish") return {200, {{"result", *result}}};
    return {200, nlohmann::json::object()};
}

HttpFront::HttpFront(Server& server, ChatLimits chatLimits, FrontLimits frontLimits)
    : impl_(new Impl(server, chatLimits, frontLimits)) {}

// Pool tasks use Impl, so both pools are drained before it is destroyed. The network threads are
// joined first, as they are the ones that post requests to the pools.
HttpFront::~HttpFront() {
    Stop();
    for (auto& t : impl_->ioThreads)
        if (t.joinable()) t.join();
    impl_->work.join();
    impl_->reading.join();
}

// Opens the listener and returns its port, or -1 on failure. Port 0 lets the system choose, which
// is why the result is read back from the socket. Each step runs only while ec is clear, and the
// options are set before bind so that they apply to it.
int HttpFront::Bind(int port, std::string_view address) {
    beast::error_code ec;
    const auto listened = asio::ip::make_address(std::string(address), ec);
    if (ec) return -1;
    const tcp::endpoint endpoint(listened, static_cast<unsigned short>(port));
    impl_->acceptor.open(endpoint.protocol(), ec);
    // "::" serves IPv4 clients too, as v4-mapped addresses (written as IPv4 from then on)
    if (!ec && listened.is_v6()) impl_->acceptor.set_option(asio::ip::v6_only(false), ec);
    // the address may be taken again at once after a stop, but never shared with a second live server
    if (!ec) impl_->acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) impl_->acceptor.bind(endpoint, ec);
    if (!ec) impl_->acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) {
        impl_->acceptor.close(ec);
        return -1;
    }
    return impl_->acceptor.local_endpoint().port();
}

// Runs the network loop on the calling thread too: with ioThreads at 4 it starts three more.
// Returns false at once when no listener is open or Stop came first.
bool HttpFront::Serve() {
    Impl& impl = *impl_;
    if (!impl.acceptor.is_open() || impl.stopping) return false;
    // Armed before run, which would return immediately on a context without pending work.
    impl.Accept();
    impl.ScheduleReaping();
    const unsigned threads = std::max(1u, impl.limits.ioThreads);
    for (unsigned i = 1; i < threads; ++i) impl.ioThreads.emplace_back([&impl] { impl.io.run(); });
    impl.io.run();
    for (auto& t : impl.ioThreads)
        if (t.joinable()) t.join();
    impl.ioThreads.clear();
    return true;
}

void HttpFront::Stop() {
    Impl& impl = *impl_;
    // Only the first call acts, so the destructor may call it again after an explicit stop.
    if (impl.stopping.exchange(true)) return;
    {
        std::lock_guard lock(impl.chatMutex);
        for (auto& [id, queue] : impl.chatQueues) queue->Wake();
    }
    asio::post(impl.io, [&impl] {
        beast::error_code ignored;
        impl.acceptor.close(ignored);
        impl.reaper.cancel();
        impl.acceptRetry.cancel();
    });
    // Makes every io.run return, which lets Serve join its threads and come back. Stop itself does
    // not wait for that.
    impl.io.stop();
}

} // namespace server
