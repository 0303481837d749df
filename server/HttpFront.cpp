#include "server/HttpFront.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/Log.h"
#include "server/JsonText.h"
#include "server/Server.h"
#include "server/chat/ChatEventQueue.h"
#include "server/chat/ChatRights.h"
#include "services/backend/BackendErrors.h"

namespace server {

namespace {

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
    case 415: return "UnsupportedMediaType";
    case 416: return "RangeNotSatisfiable";
    case 417: return "ExpectationFailed";
    case 429: return "TooManyRequests";
    case 431: return "RequestHeaderFieldsTooLarge";
    case 501: return "NotImplemented";
    case 503: return "ServiceUnavailable";
    default: return status >= 400 && status < 500 ? "ClientError" : "InternalServerError";
    }
}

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

} // namespace

namespace {

// Kept records may hold texts that are no valid UTF-8: they go out with replacement characters.
std::string Dump(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

HttpAnswer ToHttpAnswer(const services::BackendReply& reply) {
    if (reply.ok) return {200, Dump(nlohmann::json{{"code", 200}, {"status", "OK"}, {"data", reply.data}})};
    const int status = StatusOf(reply.error);
    return {status, Dump(nlohmann::json{{"code", status},
                                        {"status", StatusText(status)},
                                        {"error", reply.error.name},
                                        {"errorCode", reply.error.code},
                                        {"errorMessage", reply.error.message}})};
}

HttpAnswer HttpLibraryError(int status) {
    using services::BackendErrorCode;
    const BackendErrorCode code = status == 404   ? BackendErrorCode::UnknownEndpoint
                                  : status == 413 ? BackendErrorCode::RequestTooLarge
                                  : status >= 500 ? BackendErrorCode::Unknown
                                                  : BackendErrorCode::InvalidRequest;
    // the library's own refusals keep their names ("RequestHeaderFieldsTooLarge", "RequestTimeout" ...)
    const std::string name = status == 404 || status == 413 ? std::string(services::BackendErrorName(code)) : StatusText(status);
    return {status, Dump(nlohmann::json{{"code", status},
                                        {"status", StatusText(status)},
                                        {"error", name},
                                        {"errorCode", static_cast<int>(code)},
                                        {"errorMessage", status == 404 ? "No such operation" : StatusText(status)}})};
}

struct HttpFront::Impl {
    Impl(Server& s, ChatLimits limits) : server(s), rights(s), chat(rights, limits) {}
    Server& server;
    ServerChatRights rights;
    ChatHub chat;
    httplib::Server http;
    std::mutex chatMutex;
    std::map<std::string, std::shared_ptr<ChatEventQueue>> chatQueues;
    std::atomic<bool> stopping{false};
    // closes the connections of clients that stopped polling, every few seconds
    std::thread reaper;
    std::condition_variable reaperWake;

    std::shared_ptr<ChatEventQueue> Queue(const std::string& connection) {
        std::lock_guard lock(chatMutex);
        auto it = chatQueues.find(connection);
        return it == chatQueues.end() ? nullptr : it->second;
    }
    // a client that stopped polling has gone: its connection ends, with its leave notices (a poll under
    // way counts as polling)
    void CloseIdle() {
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
        chat.Close(connection);
        std::lock_guard lock(chatMutex);
        chatQueues.erase(connection);
    }
    void Reap() {
        std::unique_lock lock(chatMutex);
        while (!stopping) {
            reaperWake.wait_for(lock, kReapEvery, [&] { return stopping.load(); });
            if (stopping) break;
            lock.unlock();
            CloseIdle();
            lock.lock();
        }
    }
    static constexpr auto kChatIdle = std::chrono::seconds(60);
    static constexpr auto kPollWait = std::chrono::seconds(15);
    static constexpr auto kReapEvery = std::chrono::seconds(5);
};

namespace {

constexpr size_t kMaxChatBodyBytes = 64 * 1024;

nlohmann::json ChatBody(const httplib::Request& request) {
    if (request.body.size() > kMaxChatBodyBytes) return nullptr;
    nlohmann::json body = ParseBoundedJson(request.body, kMaxRequestNesting);
    return body.is_object() ? body : nlohmann::json();
}

std::vector<std::string> ChannelList(const nlohmann::json& body) {
    std::vector<std::string> out;
    if (!body.contains("channels") || !body["channels"].is_array()) return out;
    for (const auto& c : body["channels"])
        if (c.is_string()) out.push_back(c.get<std::string>());
    return out;
}

void Json(httplib::Response& response, const nlohmann::json& body, int status = 200) {
    response.status = status;
    response.set_content(Dump(body), "application/json");
}

} // namespace

void HttpFront::ServeChat() {
    Impl& impl = *impl_;
    impl.http.Post("/Chat/Open", [&impl](const httplib::Request& request, httplib::Response& response) {
        const nlohmann::json body = ChatBody(request);
        if (body.is_null()) return Json(response, {{"error", "bad request"}}, 400);
        services::ChatCredentials credentials;
        auto text = [&body](const char* key) {
            return body.contains(key) && body[key].is_string() ? body[key].get<std::string>() : std::string();
        };
        credentials.applicationId = text("applicationId");
        credentials.appVersion = text("appVersion");
        credentials.region = text("region");
        credentials.userId = text("userId");
        if (body.contains("parameters") && body["parameters"].is_object())
            for (const auto& [key, value] : body["parameters"].items())
                if (value.is_string()) credentials.parameters[key] = value.get<std::string>();
        auto queue = std::make_shared<ChatEventQueue>();
        services::ChatSink sink = [weak = std::weak_ptr<ChatEventQueue>(queue)](services::ChatEvent event) {
            if (auto q = weak.lock()) q->Push(event.ToJson());
        };
        std::optional<std::string> connection = impl.chat.Open(credentials, sink);
        nlohmann::json answer = {{"connection", connection.value_or("")}};
        if (connection) {
            std::lock_guard lock(impl.chatMutex);
            impl.chatQueues[*connection] = queue;
        } else {
            // the refusal's events go back at once
            answer["events"] = queue->TakeNow();
        }
        Json(response, answer);
    });
    impl.http.Post("/Chat/Poll", [&impl](const httplib::Request& request, httplib::Response& response) {
        auto queue = impl.Queue(request.get_header_value("X-Chat-Connection"));
        if (!queue) return Json(response, {{"events", nlohmann::json::array({{{"kind", "disconnected"}}})}});
        const nlohmann::json events = queue->Take(Impl::kPollWait, impl.stopping);
        Json(response, {{"events", events}});
    });
    auto withConnection = [&impl](auto action) {
        return [&impl, action](const httplib::Request& request, httplib::Response& response) {
            const std::string connection = request.get_header_value("X-Chat-Connection");
            const nlohmann::json body = ChatBody(request);
            if (body.is_null() || !impl.Queue(connection)) return Json(response, {{"error", "unknown connection"}}, 400);
            Json(response, action(impl, connection, body));
        };
    };
    impl.http.Post("/Chat/Subscribe", withConnection([](Impl& impl, const std::string& c, const nlohmann::json& body) {
        impl.chat.Subscribe(c, ChannelList(body), body.value("publishSubscribers", false));
        return nlohmann::json::object();
    }));
    impl.http.Post("/Chat/Unsubscribe", withConnection([](Impl& impl, const std::string& c, const nlohmann::json& body) {
        impl.chat.Unsubscribe(c, ChannelList(body));
        return nlohmann::json::object();
    }));
    impl.http.Post("/Chat/Publish", withConnection([](Impl& impl, const std::string& c, const nlohmann::json& body) {
        const std::string channel = body.contains("channel") && body["channel"].is_string() ? body["channel"].get<std::string>() : "";
        const std::string text = body.contains("text") && body["text"].is_string() ? body["text"].get<std::string>() : "";
        return nlohmann::json{{"result", PublishResultName(impl.chat.Publish(c, channel, text))}};
    }));
    impl.http.Post("/Chat/Close", withConnection([](Impl& impl, const std::string& c, const nlohmann::json&) {
        impl.CloseChat(c);
        return nlohmann::json::object();
    }));
}

HttpFront::HttpFront(Server& server, ChatLimits chatLimits) : impl_(new Impl(server, chatLimits)) {
    Impl& impl = *impl_;
    ServeChat();
    // one byte over the server's own cap, so that the server itself answers a body that is too large
    impl.http.set_payload_max_length(server.options().maxRequestBytes + 1);
    impl.http.set_read_timeout(std::chrono::seconds(10));
    // answers on a kept connection go out at once, not after the peer's delayed acknowledgement
    impl.http.set_tcp_nodelay(true);
    // the address may be taken again at once after a stop, but never shared with a second live server
    // (the library's default also shares the port, which would split the clients between two worlds)
    impl.http.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const void*>(&yes), sizeof yes);
    });
    impl.http.Post(R"(/Client/[A-Za-z]+)", [&impl](const httplib::Request& request, httplib::Response& response) {
        const auto started = std::chrono::steady_clock::now();
        const std::string ticket = request.get_header_value("X-Authorization");
        HttpAnswer answer = ToHttpAnswer(impl.server.HandleText(request.path, request.body, ticket, request.remote_addr));
        response.status = answer.status;
        response.set_content(answer.body, "application/json");
        const auto micros =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count();
        // the path only: bodies and headers may hold credentials
        if (answer.status != 200)
            engine::Log::Write(engine::LogType::Log,
                               "POST " + request.path + " -> " + std::to_string(answer.status) + " (" +
                                   std::to_string(micros) + " us)");
    });
    impl.http.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty()) return;
        response.set_content(HttpLibraryError(response.status).body, "application/json");
    });
    // a failure outside the server's own handling still leaves its cause in the log
    impl.http.set_exception_handler([](const httplib::Request& request, httplib::Response& response, std::exception_ptr failure) {
        std::string cause = "unknown failure";
        try {
            if (failure) std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            cause = e.what();
        } catch (...) {
        }
        engine::Log::Write(engine::LogType::Error, "POST " + request.path + " -> 500: " + cause);
        response.status = 500;
        response.set_content(HttpLibraryError(500).body, "application/json");
    });
    impl.reaper = std::thread([&impl] { impl.Reap(); });
}

HttpFront::~HttpFront() { Stop(); }

int HttpFront::Bind(int port) {
    if (port == 0) return impl_->http.bind_to_any_port("127.0.0.1");
    return impl_->http.bind_to_port("127.0.0.1", port) ? port : -1;
}

bool HttpFront::Serve() { return impl_->http.listen_after_bind(); }

void HttpFront::Stop() {
    {
        std::lock_guard lock(impl_->chatMutex);
        impl_->stopping = true;
        for (auto& [id, queue] : impl_->chatQueues) queue->Wake();
    }
    impl_->reaperWake.notify_all();
    impl_->http.stop();
    if (impl_->reaper.joinable() && impl_->reaper.get_id() != std::this_thread::get_id()) impl_->reaper.join();
}

} // namespace server
