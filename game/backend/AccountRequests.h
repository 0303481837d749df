// The backend client's account requests: platform links, e-mail accounts with their remembered sign-in,
// the profile language, the deletion requests and the push registration. Each works on the live backend
// client it is given.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/backend/BackendClient.h"

namespace game {

class ServerNetworkManager;

using CodeCallback = std::function<void(int32_t code)>;

/// The sign-in route of the client's AuthKey on this edition: fills the request's id keys and returns the
/// endpoint (empty when the platform has none). On Windows a remembered e-mail sign-in goes first unless
/// rememberedEmailFirst is false.
std::string AuthKeySignIn(const ServerNetworkManager& live, Json& request, bool rememberedEmailFirst = true);

/// AuthKey := the key ("_qa" added on the QA environments, as the sign-in adds it); links it to the
/// signed-in account as a platform-vouched custom id (the sign-in service's token goes with it), without force.
void LinkAccountWithCustomAuthkey(ServerNetworkManager& live, const std::string& newAuthkey,
                                  std::function<void()> onSuccess, std::function<void()> onFailure);
/// The same for the iOS game platform's id.
void LinkAccountWithGameCenterAuthkey(ServerNetworkManager& live, const std::string& newAuthkey,
                                      std::function<void()> onSuccess, std::function<void()> onFailure);
/// A new e-mail account, signed in at once; its remembered sign-in (a refresh token the backend issues)
/// is kept on this device and covers the new account. failed gets the backend's code.
void CreatePlayerWithEmail(ServerNetworkManager& live, const std::string& email, const std::string& password,
                           std::function<void()> success, CodeCallback failed);
/// Signs in with e-mail and password, then to the account the e-mail account covers; with isCorverData
/// this device's own account (AuthKey) becomes the covered one. failed gets the backend's code, -1 when
/// "setEmailLink" failed.
void LoginWIthEmail(ServerNetworkManager& live, const std::string& id, const std::string& password, bool isCorverData,
                    std::function<void()> success, CodeCallback failed);
/// Asks the backend to mail its recovery code; the answer never tells whether the address has an account.
void FindPassword(const std::string& email, std::function<void(const Json& result)> success,
                  std::function<void(const BackendError& error)> failed);
/// The remembered e-mail sign-in `token` now covers the signed-in account (with force: also when it
/// covered another one). onFailure gets the backend's code.
void LinkCustomId(const std::string& token, bool forceLink, std::function<void()> onSuccess, CodeCallback onFailure);
/// Removes a custom id from the signed-in account; the result is only logged.
void UnlinkCustomID(const std::string& customId);
/// "setEmailLink" {idToCovered}: which account the e-mail account covered before (or empty).
void SetEmailLink(ServerNetworkManager& live, const std::string& id, std::function<void()> onSuccess,
                  std::function<void()> onFailure);
/// Forgets this device's remembered e-mail sign-in, on the backend too.
void ForgetEmailSignIn();

/// The backend's profile language of the player ("en", "zh-Hans", ...).
void SetProfileLanguage(const std::string& language, std::function<void()> onSuccess, std::function<void()> onFailure);

/// "registDeletePlayerAccount"; onFailure(the answer's code, -10000 for an answer without one, -1 when the
/// backend refused the call).
void RegistDeletePlayerAccount(ServerNetworkManager& live, std::function<void()> onSuccess, CodeCallback onFailure);
void CancelDeletePlayerAccount(ServerNetworkManager& live, std::function<void()> onSuccess, CodeCallback onFailure);
/// "joinToCheckDeletePlayerAccount": (isDelete, remainingTime s, deleteRigistTime Unix s), -1 when unknown.
void JoinToCheckDeletePlayerAccount(
    ServerNetworkManager& live,
    std::function<void(bool isDelete, int32_t remainingTime, int32_t deleteRigistTime)> onSuccess,
    CodeCallback onFailure);

/// Registers the client's PushToken with the backend once signed in (tried again every 30 s until
/// then); after the login only the first failure is tried again, once. Nothing without a token or title.
void RegisterForPush(ServerNetworkManager& live);
engine::Routine RetryRegisterForPush(engine::Ref<ServerNetworkManager> live);

} // namespace game
