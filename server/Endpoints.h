// The non-script operations by endpoint. Each handler reads its request keys and returns its reply
// object, or throws ApiError.
#pragma once

#include <any>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/Accounts.h"
#include "server/Call.h"

namespace server {

using EndpointHandler = nlohmann::json (*)(Call&);

struct Endpoint {
    std::string_view path;
    bool needsSession;
    EndpointHandler handler;
};

/// What a request's work can make of its body alone (parsing the records it carries), done before the
/// request waits for the writer so that the writer is held for less; empty when there is nothing.
std::any Prework(const Endpoint& target, const nlohmann::json& request);

/// The endpoint of a path, or null.
const Endpoint* FindEndpoint(std::string_view path);
/// Every endpoint path, in table order (docs, tests).
std::vector<std::string_view> EndpointPaths();

/// A sign-in id from the request: a text of 1 to 100 bytes, else InvalidParams.
std::string LoginIdParam(const nlohmann::json& body, const char* key);
/// Checks the request's "PlatformToken" for the id under idKey: true when one was given and is valid;
/// a missing one is InvalidParams when required, an invalid one InvalidUsernameOrPassword.
bool PlatformTokenParam(Call& c, const char* idKey, bool required);
/// The end of every sign-in: refuses a deleted or banned account, opens the session and adds the
/// combined player data the request's "InfoRequestParameters" asks for.
nlohmann::json CompleteSignIn(Call& c, const std::string& playerId, bool created);
/// The same with the account as the request read it (LoadSignIn), nothing having written it since.
nlohmann::json CompleteSignIn(Call& c, const std::string& playerId, std::optional<SignInRow> read, bool created);

// --- e-mail accounts, linked ids, push token (AccountEndpoints.cpp)
nlohmann::json RegisterWithEmail(Call& c);
nlohmann::json LoginWithEmailAddress(Call& c);
nlohmann::json LinkCustomID(Call& c);
nlohmann::json UnlinkCustomID(Call& c);
nlohmann::json LinkGameCenterAccount(Call& c);
nlohmann::json AndroidDevicePushNotificationRegistration(Call& c);
nlohmann::json IssueEmailRefreshToken(Call& c);
nlohmann::json LoginWithRefreshToken(Call& c);
nlohmann::json LinkEmailRefreshToken(Call& c);
nlohmann::json RevokeRefreshToken(Call& c);
nlohmann::json SendAccountRecoveryEmail(Call& c);
nlohmann::json ResetPasswordWithCode(Call& c);

/// Counts a new account against the client address's hourly allowance; refuses it beyond.
void CountNewAccount(Call& c);

/// The combined player data of a sign-in, as "InfoRequestParameters" asks for it, of the account as the
/// sign-in read it (nothing of the sign-in since changes what this shows of it).
nlohmann::json CombinedPlayerData(Call& c, const PlayerRow& player, const nlohmann::json& parameters);

} // namespace server
