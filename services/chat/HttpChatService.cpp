/*
 * Carries a chat connection on background threads, over a WebSocket if the server grants one and
 * otherwise by HTTP posts with a second thread polling for events. Operations go to the open
 * socket or into a queue, both guarded by mutex_. Events from either thread pass through Deliver,
 * which lets nothing through after the first Disconnected. Closing sets a flag that the worker
 * acts on after sending what was queued, and the destructor then joins the threads.
 */
#include "services/chat/HttpChatService.h"
#include "services/chat/ChatSocketTransport.h"

#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace services {

namespace {

constexpr long kPollTimeoutSeconds = 30;
constexpr long kCallTimeoutSeconds = 15;
// the server pings a quiet socket every 30 s; one that stays silent far longer is gone
constexpr std::chrono::seconds kSocketIdle{90};
constexpr size_t kMaxAnswerBytes = 4 * 1024 * 1024;

// Returning less than was offered makes curl abort the transfer, so an answer over the limit ends
// as a null from Post.
size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* out = static_cast<std::string*>(user);
    const size_t n = size * count;
    if (out->size() + n > kMaxAnswerBytes) return 0;
    out->append(data, n);
    return n;
}

// One POST; the answer's JSON, or null when none came or it is not JSON.
nlohmann::json Post(const std::string& url, const nlohmann::json& body, const std::string& connection, long timeout) {
    CURL* curl = curl_easy_init();
    if (!curl) return nullptr;
    std::string answer;
    // With the replace handler, text that is not valid UTF-8 is sent with substitute characters;
    // the default handler would throw on the worker thread.
    const std::string text = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    if (!connection.empty()) headers = curl_slist_append(headers, ("X-Chat-Connection: " + connection).c_str());
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // curl keeps this pointer without copying the text, so `text` must live until the transfer is
    // done.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, text.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, static_cast<long>(text.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeout);
    // Posts run on several threads, where curl's signal-based timeouts cannot be used.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    if (result != CURLE_OK || status != 200) return nullptr;
    // Parsing without exceptions turns malformed text into a discarded value, which the
    // is_object() tests in RunPolling and Poll turn away.
    return nlohmann::json::parse(answer, nullptr, false);
}

// The kind is left at its default, which is already Debug.
ChatEvent Debug(int level, std::string text) {
    ChatEvent e;
    e.level = level;
    e.text = std::move(text);
    return e;
}

ChatEvent Gone() {
    ChatEvent e;
    e.kind = ChatEvent::Kind::Disconnected;
    return e;
}

std::string Dump(const nlohmann::json& value) { return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

// an operation's POST when the chat long-polls
std::string PathOf(const std::string& operation) {
    if (operation == "subscribe") return "/Chat/Subscribe";
    if (operation == "unsubscribe") return "/Chat/Unsubscribe";
    return "/Chat/Publish";
}

// One connection and its threads. The worker runs from construction and picks the transport; the
// poller exists only while long polling. Callers' methods just queue or post, so they do not wait
// for the network.
class Link final : public ChatLink {
public:
    Link(std::string base, std::shared_ptr<std::atomic<bool>> socketsOffered, const ChatCredentials& credentials, ChatSink sink)
        : base_(std::move(base)), socketsOffered_(std::move(socketsOffered)), sink_(std::move(sink)) {
        nlohmann::json open{{"applicationId", credentials.applicationId},
                            {"appVersion", credentials.appVersion},
                            {"region", credentials.region},
                            {"userId", credentials.userId},
                            {"parameters", credentials.parameters}};
        // Started in the constructor's body, when every member is initialised. The thread owns its
        // copy of the opening request, so the caller's credentials may go away.
        worker_ = std::thread([this, open = std::move(open)] { Run(open); });
    }
    // The worker is joined first because it is the one that creates poller_. This may wait for a
    // request in flight, up to 30 s for a poll. It must not run inside the sink, which is called
    // on these threads: a thread cannot join itself.
    ~Link() override {
        Close();
        if (worker_.joinable()) worker_.join();
        if (poller_.joinable()) poller_.join();
    }
    void Subscribe(const std::vector<std::string>& channels, bool publishSubscribers) override {
        Queue("subscribe", {{"channels", channels}, {"publishSubscribers", publishSubscribers}});
    }
    void Unsubscribe(const std::vector<std::string>& channels) override { Queue("unsubscribe", {{"channels", channels}}); }
    void Publish(const std::string& channel, const std::string& text) override {
        Queue("publish", {{"channel", channel}, {"text", text}});
    }
    void Close() override {
        {
            std::lock_guard lock(mutex_);
            if (closing_) return;
            closing_ = true;
            // Done under the lock because RunSocket clears socket_ under it before the transport
            // is destroyed.
            if (socket_) socket_->Close();
        }
        wake_.notify_all();
    }

private:
    static std::string Frame(const std::string& operation, nlohmann::json body) {
        body["op"] = operation;
        return Dump(body);
    }
    // Until a socket is published, operations collect in calls_; RunSocket or RunPolling later
    // takes them from there. After Close they are dropped.
    void Queue(const char* operation, nlohmann::json body) {
        {
            std::lock_guard lock(mutex_);
            if (closing_) return;
            if (socket_) {
                socket_->Send(Frame(operation, std::move(body)));
                return;
            }
            calls_.emplace_back(operation, std::move(body));
        }
        wake_.notify_all();
    }
    void Deliver(ChatEvent event) {
        // Worker and poller take turns here, so the sink sees one event at a time. The sink may
        // call Subscribe, Publish or Close, since those take mutex_ and not this lock.
        std::lock_guard lock(sinkMutex_);
        if (!done_ && sink_) sink_(std::move(event));
        // Moving the event leaves its enum readable. From here on further events are swallowed, so
        // a second Disconnected does no harm.
        if (event.kind == ChatEvent::Kind::Disconnected) done_ = true;
    }
    void Deliver(const nlohmann::json& events) {
        if (!events.is_array()) return;
        for (const auto& e : events)
            if (auto event = ChatEvent::FromJson(e)) Deliver(std::move(*event));
    }

    void Run(const nlohmann::json& open) {
        if (socketsOffered_->load()) {
            ChatSocketTransport socket(base_);
            switch (socket.Connect(std::chrono::seconds(kCallTimeoutSeconds))) {
            case ChatSocketTransport::Upgrade::Upgraded: return RunSocket(socket, open);
            // The flag is shared with the service and its other links, so later connections go
            // straight to polling. An unreachable server leaves it set, and the next connection
            // tries the socket again.
            case ChatSocketTransport::Upgrade::Declined: *socketsOffered_ = false; break;
            case ChatSocketTransport::Upgrade::Unreachable: break;
            }
        }
        RunPolling(open);
    }

    // the operations go out as frames, in order, from whichever thread asks; the events come back here
    void RunSocket(ChatSocketTransport& socket, const nlohmann::json& open) {
        Deliver(Debug(3, "chat over a WebSocket"));
        // Sent before socket_ is published, so no operation can get ahead of the opening frame.
        socket.Send(Frame("open", open));
        {
            std::lock_guard lock(mutex_);
            // Emptying the queue and publishing the socket under one lock keeps the order: a
            // concurrent Queue call lands either in calls_ before this loop or on the socket after
            // it.
            for (auto& [operation, body] : calls_) socket.Send(Frame(operation, std::move(body)));
            calls_.clear();
            socket_ = &socket;
            // A Close that came before socket_ was set had nothing to close, so it is made good
            // here, behind the queued frames.
            if (closing_) socket.Close();
        }
        socket.Run(kSocketIdle, [&](std::string_view frame) {
            const nlohmann::json answer = nlohmann::json::parse(frame, nullptr, false);
            Deliver(answer.is_object() && answer.contains("events") ? answer["events"] : nlohmann::json());
            // the server ended the connection (refused, or another of the player's took its place)
            if (done_) socket.Close();
        });
        {
            std::lock_guard lock(mutex_);
            socket_ = nullptr;
        }
        // Reaches the sink only if the server's own events brought no Disconnected.
        Deliver(Gone());
    }

    // the operations in order; the poller runs beside, once the connection is open
    void RunPolling(const nlohmann::json& open) {
        Deliver(Debug(3, "chat over long polling"));
        const nlohmann::json answer = Post(base_ + "/Chat/Open", open, {}, kCallTimeoutSeconds);
        const std::string connection =
            answer.is_object() && answer.contains("connection") && answer["connection"].is_string()
                ? answer["connection"].get<std::string>() : std::string();
        // A refusal can carry events that explain it; with none, an error is reported instead.
        // Either way the connection ends here, before a poller is started.
        if (connection.empty()) {
            if (answer.is_object() && answer.contains("events")) Deliver(answer["events"]);
            else Deliver(Debug(1, "the chat service did not answer"));
            Deliver(Gone());
            return;
        }
        // Written before the poller starts and not changed afterwards, so both threads read it
        // without a lock.
        connection_ = connection;
        poller_ = std::thread([this] { Poll(); });
        for (;;) {
            std::pair<std::string, nlohmann::json> call;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return closing_ || !calls_.empty(); });
                // Closing alone does not end the loop: with two calls still queued, both are
                // posted and the third pass breaks out.
                if (calls_.empty()) break; // closing with nothing left to send
                call = std::move(calls_.front());
                calls_.pop_front();
            }
            const std::string path = PathOf(call.first);
            // Posted outside the lock, so Queue does not wait for the network. A failed call is
            // reported and not repeated, and the next one goes ahead.
            if (Post(base_ + path, call.second, connection_, kCallTimeoutSeconds).is_null())
                Deliver(Debug(2, "chat call failed: " + path));
        }
        Post(base_ + "/Chat/Close", nlohmann::json::object(), connection_, kCallTimeoutSeconds);
        stopPolling_ = true;
        Deliver(Gone());
    }

    void Poll() {
        int failures = 0;
        while (!stopPolling_) {
            const nlohmann::json answer = Post(base_ + "/Chat/Poll", nlohmann::json::object(), connection_, kPollTimeoutSeconds);
            // Checked before counting, so that a poll cut short by closing is not taken for a
            // failure.
            if (stopPolling_) return;
            if (!answer.is_object()) {
                // the server is gone: the connection ends as a disconnection
                if (++failures >= 3) {
                    Deliver(Gone());
                    // Wakes the worker, which would otherwise wait for operations on a connection
                    // that has ended.
                    Close();
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                continue;
            }
            // Only failures in a row count: two misses, an answer and two more misses keep the
            // connection.
            failures = 0;
            Deliver(answer.contains("events") ? answer["events"] : nlohmann::json());
            if (done_) {
                Close();
                return;
            }
        }
    }

    std::string base_;
    std::shared_ptr<std::atomic<bool>> socketsOffered_;
    ChatSink sink_;
    std::string connection_;
    // mutex_ guards calls_, socket_ and closing_; sinkMutex_ guards the calls to the sink. Neither
    // is taken while the other is held by this class.
    std::mutex mutex_, sinkMutex_;
    std::condition_variable wake_;
    std::deque<std::pair<std::string, nlohmann::json>> calls_;
    ChatSocketTransport* socket_ = nullptr; // while the connection runs over the socket
    bool closing_ = false;
    std::atomic<bool> stopPolling_{false};
    // Atomic because Poll and RunSocket read it without sinkMutex_.
    std::atomic<bool> done_{false};
    std::thread worker_, poller_;
};

} // namespace

// The flag sits in a shared_ptr so that links can still use it after the service is gone.
HttpChatService::HttpChatService(std::string base, ChatTransport preferred)
    : base_(std::move(base)), socketsOffered_(std::make_shared<std::atomic<bool>>(preferred == ChatTransport::WebSocket)) {
    while (!base_.empty() && base_.back() == '/') base_.pop_back();
}

std::unique_ptr<ChatLink> HttpChatService::Open(const ChatCredentials& credentials, ChatSink sink) {
    return std::make_unique<Link>(base_, socketsOffered_, credentials, std::move(sink));
}

} // namespace services
