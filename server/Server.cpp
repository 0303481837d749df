#include "server/Server.h"
#include "server/functions/Leaderboard.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "engine/Log.h"
#include "server/Accounts.h"
#include "server/Call.h"
#include "server/Crypto.h"
#include "server/Endpoints.h"
#include "server/JsonText.h"
#include "server/functions/Functions.h"

namespace server {

using services::BackendErrorCode;
using services::BackendReply;
using nlohmann::json;

namespace {

BackendReply Refused(BackendErrorCode code, const std::string& message) {
    BackendReply reply;
    reply.error = services::MakeBackendError(code, message);
    return reply;
}

} // namespace

std::string TextParam(const json& body, const char* key, const std::string& fallback) {
    auto it = body.find(key);
    if (it == body.end() || it->is_null()) return fallback;
    if (!it->is_string()) throw ApiError(BackendErrorCode::InvalidParams, std::string(key) + " must be a text");
    return it->get<std::string>();
}

bool BoolParam(const json& body, const char* key, bool fallback) {
    if (!body.is_object()) return fallback;
    auto it = body.find(key);
    if (it == body.end() || it->is_null()) return fallback;
    if (!it->is_boolean()) throw ApiError(BackendErrorCode::InvalidParams, std::string(key) + " must be true or false");
    return it->get<bool>();
}

std::optional<std::vector<std::string>> TextListParam(const json& body, const char* key) {
    auto it = body.find(key);
    if (it == body.end() || it->is_null()) return std::nullopt;
    std::vector<std::string> out;
    if (it->is_array()) {
        for (const auto& item : *it) {
            if (!item.is_string()) break;
            out.push_back(item.get<std::string>());
        }
        if (out.size() == it->size()) return out;
    }
    throw ApiError(BackendErrorCode::InvalidParams, std::string(key) + " must be a list of texts");
}

std::string IsoUtc(std::chrono::system_clock::time_point t) {
    using namespace std::chrono;
    const auto ms = time_point_cast<milliseconds>(t);
    const auto days = floor<std::chrono::days>(ms);
    const year_month_day date{days};
    const hh_mm_ss clock{ms - days};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%03dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()), static_cast<int>(clock.subseconds().count()));
    return text;
}

Server::Server(ServerOptions options) : options_(std::move(options)) {
    if (!options_.clock) options_.clock = [] { return std::chrono::system_clock::now(); };
    title_ = LoadTitleData(options_.dataRoot);
    for (const auto& problem : title_.problems) engine::Log::Write(engine::LogType::Warning, "title data: " + problem);
    fileLock_ = std::make_unique<DatabaseLock>(options_.database);
    store_ = std::make_unique<Store>(options_.database);
    if (options_.sampleRivals)
        SeedSampleRivals(*store_, title_,
                     std::chrono::duration_cast<std::chrono::seconds>(options_.clock().time_since_epoch()).count());
}

Server::~Server() = default;

BackendReply Server::HandleText(std::string_view endpoint, std::string_view body, std::string_view sessionTicket,
                                std::string_view clientAddress) {
    if (body.size() > options_.maxRequestBytes)
        return Refused(BackendErrorCode::RequestTooLarge,
                       "The request body is larger than " + std::to_string(options_.maxRequestBytes) + " bytes");
    // deeper bodies are refused before parsing: every reader and writer of a value walks it recursively
    if (game::JsonNestingDepth(body, kMaxRequestNesting + 1) > kMaxRequestNesting)
        return Refused(BackendErrorCode::InvalidRequest,
                       "The request nests deeper than " + std::to_string(kMaxRequestNesting));
    json request = body.empty() ? json::object() : json::parse(body, nullptr, false);
    if (request.is_discarded()) return Refused(BackendErrorCode::JsonParseError, "The request body is not JSON");
    return Handle(endpoint, request, sessionTicket, clientAddress);
}

BackendReply Server::Handle(std::string_view endpoint, const json& request, std::string_view sessionTicket,
                            std::string_view clientAddress) {
    if (!request.is_object()) return Refused(BackendErrorCode::InvalidRequest, "The request must be a JSON object");
    const Endpoint* target = FindEndpoint(endpoint);
    if (!target) return Refused(BackendErrorCode::UnknownEndpoint, "No such operation: " + std::string(endpoint));

    std::lock_guard lock(mutex_);
    Call call{*store_, title_, options_, options_.clock(), {}, request, {}, std::string(clientAddress)};
    try {
        {
            // deletions fall due before anything reads the accounts, and stay done whatever the request does
            Transaction deletions(*store_);
            DeleteDueAccounts(*store_, call.nowSeconds());
            deletions.Commit();
        }
        Transaction transaction(*store_);
        if (target->needsSession) {
            auto player = SessionPlayer(*store_, sessionTicket, call.nowSeconds());
            if (!player) return Refused(BackendErrorCode::NotAuthenticated, "Must be logged in to call this method");
            auto row = LoadPlayer(*store_, *player);
            if (row && row->banned) return Refused(BackendErrorCode::AccountBanned, "The account has been banned");
            call.playerId = *player;
            call.sessionHash = Sha256Hex(sessionTicket);
        }
        BackendReply reply;
        reply.data = target->handler(call);
        reply.ok = true;
        transaction.Commit();
        return reply;
    } catch (const ApiError& e) {
        BackendReply reply;
        reply.error = e.error;
        return reply;
    } catch (const std::exception& e) {
        // the database or a handler failed: nothing of the request stays
        engine::Log::Write(engine::LogType::Error, std::string(endpoint) + ": " + e.what());
        return Refused(BackendErrorCode::Unknown, "The server could not complete the request");
    }
}

} // namespace server
