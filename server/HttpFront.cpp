#include "server/HttpFront.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "engine/Log.h"
#include "server/Server.h"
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
    case 413: return "PayloadTooLarge";
    default: return "InternalServerError";
    }
}

int StatusOf(const services::BackendError& error) {
    using services::BackendErrorCode;
    switch (static_cast<BackendErrorCode>(error.code)) {
    case BackendErrorCode::NotAuthenticated: return 401;
    case BackendErrorCode::UnknownEndpoint: return 404;
    case BackendErrorCode::RequestTooLarge: return 413;
    case BackendErrorCode::Unknown: return 500;
    default: return 400;
    }
}

} // namespace

HttpAnswer ToHttpAnswer(const services::BackendReply& reply) {
    if (reply.ok) return {200, nlohmann::json{{"code", 200}, {"status", "OK"}, {"data", reply.data}}.dump()};
    const int status = StatusOf(reply.error);
    return {status, nlohmann::json{{"code", status},
                                   {"status", StatusText(status)},
                                   {"error", reply.error.name},
                                   {"errorCode", reply.error.code},
                                   {"errorMessage", reply.error.message}}
                        .dump()};
}

// The chat over HTTP: a connection's events wait in its queue until the client's long poll takes them.
struct ChatQueue {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<nlohmann::json> events;
    std::chrono::steady_clock::time_point lastPoll = std::chrono::steady_clock::now();
};

struct HttpFront::Impl {
    Impl(Server& s, ChatLimits limits) : server(s), rights(s), chat(rights, limits) {}
    Server& server;
    ServerChatRights rights;
    ChatHub chat;
    httplib::Server http;
    std::mutex chatMutex;
    std::map<std::string, std::shared_ptr<ChatQueue>> chatQueues;
    bool stopping = false;

    std::shared_ptr<ChatQueue> Queue(const std::string& connection) {
        std::lock_guard lock(chatMutex);
        auto it = chatQueues.find(connection);
        return it == chatQueues.end() ? nullptr : it->second;
    }
    // a client that stopped polling has gone: its connection ends, with its leave notices
    void CloseIdle() {
        std::vector<std::string> idle;
        {
            std::lock_guard lock(chatMutex);
            const auto now = std::chrono::steady_clock::now();
            for (auto& [id, queue] : chatQueues) {
                std::lock_guard q(queue->mutex);
                if (now - queue->lastPoll > kChatIdle) idle.push_back(id);
            }
        }
        for (const auto& id : idle) CloseChat(id);
    }
    void CloseChat(const std::string& connection) {
        chat.Close(connection);
        std::lock_guard lock(chatMutex);
        chatQueues.erase(connection);
    }
    static constexpr auto kChatIdle = std::chrono::seconds(60);
    static constexpr auto kPollWait = std::chrono::seconds(15);
};

namespace {

constexpr size_t kMaxChatBodyBytes = 64 * 1024;

nlohmann::json ChatBody(const httplib::Request& request) {
    if (request.body.size() > kMaxChatBodyBytes) return nullptr;
    nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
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
    response.set_content(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json");
}

} // namespace

void HttpFront::ServeChat() {
    Impl& impl = *impl_;
    impl.http.Post("/Chat/Open", [&impl](const httplib::Request& request, httplib::Response& response) {
        impl.CloseIdle();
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
        auto queue = std::make_shared<ChatQueue>();
        services::ChatSink sink = [weak = std::weak_ptr<ChatQueue>(queue)](services::ChatEvent event) {
            if (auto q = weak.lock()) {
                {
                    std::lock_guard lock(q->mutex);
                    q->events.push_back(event.ToJson());
                }
                q->wake.notify_all();
            }
        };
        std::optional<std::string> connection = impl.chat.Open(credentials, sink);
        nlohmann::json answer = {{"connection", connection.value_or("")}};
        if (connection) {
            std::lock_guard lock(impl.chatMutex);
            impl.chatQueues[*connection] = queue;
        } else {
            // the refusal's events go back at once
            nlohmann::json events = nlohmann::json::array();
            for (auto& e : queue->events) events.push_back(std::move(e));
            answer["events"] = events;
        }
        Json(response, answer);
    });
    impl.http.Post("/Chat/Poll", [&impl](const httplib::Request& request, httplib::Response& response) {
        auto queue = impl.Queue(request.get_header_value("X-Chat-Connection"));
        if (!queue) return Json(response, {{"events", nlohmann::json::array({{{"kind", "disconnected"}}})}});
        nlohmann::json events = nlohmann::json::array();
        std::unique_lock lock(queue->mutex);
        queue->lastPoll = std::chrono::steady_clock::now();
        queue->wake.wait_for(lock, Impl::kPollWait, [&] { return !queue->events.empty() || impl.stopping; });
        while (!queue->events.empty()) {
            events.push_back(std::move(queue->events.front()));
            queue->events.pop_front();
        }
        queue->lastPoll = std::chrono::steady_clock::now();
        lock.unlock();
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
    // the address may be taken again at once after a stop, but never shared with a second live server
    // (the library's default also shares the port, which would split the clients between two worlds)
    impl.http.set_socket_options([](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const void*>(&yes), sizeof yes);
    });
    impl.http.Post(R"(/Client/[A-Za-z]+)", [&impl](const httplib::Request& request, httplib::Response& response) {
        const auto started = std::chrono::steady_clock::now();
        const std::string ticket = request.get_header_value("X-Authorization");
        HttpAnswer answer = ToHttpAnswer(impl.server.HandleText(request.path, request.body, ticket));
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
        services::BackendReply reply;
        reply.error = response.status == 413
                          ? services::MakeBackendError(services::BackendErrorCode::RequestTooLarge, "The request body is too large")
                          : services::MakeBackendError(services::BackendErrorCode::UnknownEndpoint, "No such operation");
        HttpAnswer answer = ToHttpAnswer(reply);
        response.set_content(answer.body, "application/json");
    });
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
        for (auto& [id, queue] : impl_->chatQueues) queue->wake.notify_all();
    }
    impl_->http.stop();
}

} // namespace server
