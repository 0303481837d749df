#include "server/HttpFront.h"

#include <httplib.h>

#include <chrono>

#include "engine/Log.h"
#include "server/Server.h"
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

struct HttpFront::Impl {
    Server& server;
    httplib::Server http;
};

HttpFront::HttpFront(Server& server) : impl_(new Impl{server, {}}) {
    Impl& impl = *impl_;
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

void HttpFront::Stop() { impl_->http.stop(); }

} // namespace server
