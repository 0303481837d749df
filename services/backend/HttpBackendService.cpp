/*
 * Turns a backend call into an HTTP POST and the HTTP answer back into a BackendReply. Call checks
 * the endpoint, adds the headers and hands the request to the engine; ReadAnswer later sorts the
 * outcome into data or an error. Both the refusal and the answer callback are bound to life_,
 * which ties them to this transport's lifetime.
 */
#include "services/backend/HttpBackendService.h"

#include <utility>
#include <vector>

#include "engine/Http.h"
#include "services/backend/BackendErrors.h"

namespace services {

namespace {

// Endpoints are fixed names ("/Client/GetTime"); anything else never reaches a URL.
bool IsEndpoint(const std::string& endpoint) {
    // A lone "/" is refused as well, since it names no operation.
    if (!endpoint.starts_with("/") || endpoint.size() < 2) return false;
    for (char c : endpoint)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/')) return false;
    return true;
}

} // namespace

// Endpoints begin with their own slash, so one left on the base would double it; the loop also
// strips several in a row.
HttpBackendService::HttpBackendService(std::string base, long timeoutSeconds)
    : base_(std::move(base)), timeout_(timeoutSeconds) {
    while (!base_.empty() && base_.back() == '/') base_.pop_back();
}

BackendReply HttpBackendService::ReadAnswer(long status, const std::string& body, const std::string& transportError) {
    BackendReply reply;
    // Status 0 stands for no HTTP answer at all, so the body is not looked at.
    if (status == 0) {
        reply.error = MakeBackendError(BackendErrorCode::ConnectionError,
                                       "No answer from the backend" + (transportError.empty() ? "" : ": " + transportError));
        return reply;
    }
    // With exceptions switched off, a broken body parses to a discarded value, which is no object;
    // an HTML error page and a bare JSON array therefore end in the same JsonParseError.
    nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
    if (!answer.is_object()) {
        reply.error = MakeBackendError(BackendErrorCode::JsonParseError,
                                       "The backend's answer (HTTP " + std::to_string(status) + ") is not JSON");
        return reply;
    }
    // A 2xx status that comes with a transport error does not count as success; it goes on to the
    // error fields below, and without an errorCode there it becomes Unknown.
    if (status >= 200 && status < 300 && transportError.empty()) {
        auto data = answer.find("data");
        if (data != answer.end() && data->is_object()) {
            reply.ok = true;
            reply.data = std::move(*data);
            return reply;
        }
        reply.error = MakeBackendError(BackendErrorCode::JsonParseError, "The backend's answer holds no data");
        return reply;
    }
    auto code = answer.find("errorCode");
    auto name = answer.find("error");
    auto message = answer.find("errorMessage");
    // Code 0 never means an error, so it is handled like a missing or non-integer one.
    if (code == answer.end() || !code->is_number_integer() || code->get<long long>() == 0) {
        reply.error = MakeBackendError(BackendErrorCode::Unknown, "The backend failed (HTTP " + std::to_string(status) + ")");
        return reply;
    }
    reply.error.code = code->get<int>();
    // The server's own name wins; without it the table supplies one, so a bare errorCode of 1002
    // is named "AccountBanned".
    reply.error.name = name != answer.end() && name->is_string() ? name->get<std::string>()
                                                                 : std::string(BackendErrorName(BackendErrorCode(reply.error.code)));
    reply.error.message = message != answer.end() && message->is_string() ? message->get<std::string>() : std::string();
    return reply;
}

void HttpBackendService::Call(const std::string& endpoint, nlohmann::json request, const std::string& sessionTicket,
                              std::function<void(BackendReply)> onReply) {
    if (!IsEndpoint(endpoint)) {
        BackendReply refused;
        refused.error = MakeBackendError(BackendErrorCode::UnknownEndpoint, "No such operation: " + endpoint);
        // Posted rather than called here, because a reply must not arrive inside Call.
        MainThread::Post(life_.Bind([onReply = std::move(onReply), refused] {
            if (onReply) onReply(refused);
        }));
        return;
    }
    std::vector<std::string> headers{"Content-Type: application/json"};
    // a ticket with a line break would forge headers; such a ticket is no ticket of ours
    if (!sessionTicket.empty() && sessionTicket.find_first_of("\r\n") == std::string::npos)
        headers.push_back("X-Authorization: " + sessionTicket);
    // The replace handler swaps invalid UTF-8 in the request for the replacement character; the
    // default handler would throw out of Call.
    engine::Http::Post(base_ + endpoint, request.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                       std::move(headers),
                       life_.Bind([onReply = std::move(onReply)](const engine::HttpResponse& response) {
                           if (onReply) onReply(ReadAnswer(response.status, response.body, response.error));
                       }),
                       timeout_);
}

} // namespace services
