// What a handler sees of one request, and how it refuses one.
#pragma once

#include <any>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/Accounts.h"
#include "server/Store.h"
#include "server/TitleData.h"
#include "services/backend/BackendErrors.h"

namespace server {

struct ServerOptions;
struct PasswordWork;

struct Call {
    Store& store;
    const TitleData& title;
    const ServerOptions& options;
    std::chrono::system_clock::time_point now;
    /// The signed-in player; empty for the sign-ins and public reads.
    std::string playerId;
    const nlohmann::json& body;
    /// The hash of the session ticket the request came with; empty with the player.
    std::string sessionHash = {};
    /// The network address the request came from; empty for the embedded transport (the device itself).
    std::string clientAddress = {};
    /// Where a request's password hashes and checks are worked out away from the store's lock; none: on
    /// the spot.
    PasswordWork* passwordWork = nullptr;
    /// What the request's work made of its arguments before its turn at the writer (see Prework); none
    /// when it made nothing.
    std::any* prepared = nullptr;
    /// Whether the request's session is the player's newest live one, when the session check read it.
    std::optional<bool> newestSession = {};
    /// The session a sign-in opened, as stored.
    std::optional<LiveSession> openedSession = {};
    /// The disk is full: a sign-in writes nothing, and its session is held in the server's memory.
    bool readOnly = false;
    /// The sessions held in memory, which a request that ends a player's sign-ins ends as well; none for
    /// a request run alone.
    HeldSessions* heldSessions = nullptr;

    std::int64_t nowSeconds() const {
        return std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    }
};

/// What the request's work made beforehand, as Prework hands it over (records need not be copyable).
template <class T> std::any Prepared(T made) { return std::make_shared<T>(std::move(made)); }
/// Takes what the request's work made beforehand when it is a T: once, so that a request run again
/// (after its password work) makes it anew.
template <class T> std::optional<T> TakePrepared(Call& c) {
    if (!c.prepared) return std::nullopt;
    auto* made = std::any_cast<std::shared_ptr<T>>(c.prepared);
    if (!made || !*made) return std::nullopt;
    std::optional<T> out(std::move(**made));
    c.prepared->reset();
    return out;
}

/// Thrown by a handler to refuse the request: its writes are rolled back and the client receives the error.
class ApiError : public std::runtime_error {
public:
    ApiError(services::BackendErrorCode code, const std::string& message, int retryAfterSeconds = 0)
        : std::runtime_error(message), error(services::MakeBackendError(code, message)),
          retryAfterSeconds(retryAfterSeconds) {}
    services::BackendError error;
    /// Seconds to wait before asking again, for a refusal under load (0: none said); the reply's data
    /// carries it as "retryAfterSeconds".
    int retryAfterSeconds = 0;
};

/// Reading request keys: a missing key gives the fallback; a key of the wrong type is InvalidParams.
std::string TextParam(const nlohmann::json& body, const char* key, const std::string& fallback = {});
bool BoolParam(const nlohmann::json& body, const char* key, bool fallback = false);
/// A list of texts; nullopt when the key is missing or null.
std::optional<std::vector<std::string>> TextListParam(const nlohmann::json& body, const char* key);

} // namespace server
