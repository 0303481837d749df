// Account links and e-mail accounts. An e-mail account reaches the game data of the account it covers
// through a remembered sign-in: a random refresh token the backend issues to the device that signed in
// with the password (AccountSignInToken), never an id other players could know.
#include "engine/Prefs.h"
#include "game/backend/AccountRequests.h"
#include "game/backend/AccountSignInToken.h"
#include "game/backend/BackendClient.h"
#include "game/backend/LoginData.h"
#include "game/backend/ServerNetworkManager.h"
#include "services/ServiceRegistry.h"

namespace game {

namespace {

constexpr const char* kEmailPref = "WINEM";
constexpr int kAccountNotFound = 1001;

// Makes a sign-in's answer carry the email_Linked value, so that LoginWIthEmail can tell a covered
// account without a second request.
Json ReadOnlyDataRequest() { return {{"GetUserReadOnlyData", true}, {"UserReadOnlyDataKeys", {"email_Linked"}}}; }

// A new remembered sign-in replaces the old one, which the backend forgets.
void KeepSignInToken(const std::string& token) {
    // Read before Set overwrites it, since the revoke request needs the old token. An unchanged
    // token is not revoked, as that would end the very sign-in being kept. The revoke has no
    // callbacks, so its outcome does not hold up the new token.
    const std::string old = AccountSignInToken::Get();
    if (!old.empty() && old != token)
        BackendClient::MakeApiCall("/Client/RevokeRefreshToken", Json{{"RefreshToken", old}}, BackendAuthType::None, {},
                                   {});
    if (!AccountSignInToken::Set(token)) Debug::LogWarning("ServerNetworkManager: the e-mail sign-in lasts this run only");
}

// Asks the signed-in e-mail account's remembered sign-in and keeps it; next(token) or failed(code).
void IssueSignInToken(std::function<void(const std::string&)> next, CodeCallback failed) {
    // Needs the e-mail account to be signed in already, so callers start it from a login's success
    // callback. An answer without a token fails with -1 and leaves the remembered token alone.
    BackendClient::Call(
        "/Client/IssueEmailRefreshToken", Json::object(),
        [next, failed](const Json& answer) {
            const std::string token = logindata::TextAt(answer, {"RefreshToken"});
            if (token.empty()) {
                Debug::LogError("ServerNetworkManager: the backend issued no refresh token");
                if (failed) failed(-1);
                return;
            }
            // Kept before the next step runs, so the token is remembered even if the linking or
            // sign-in that follows fails.
            KeepSignInToken(token);
            next(token);
        },
        [failed](const BackendError& error) {
            Debug::LogError("ServerNetworkManager.IssueEmailRefreshToken: " + error.message);
            if (failed) failed(error.code);
        });
}

// The failure callback keeps the endpoint pointer until the answer comes, so pass a string literal
// or text that lives as long. The error code is only logged; onFailure gets none.
void Link(const char* endpoint, Json request, std::function<void()> onSuccess, std::function<void()> onFailure) {
    BackendClient::Call(
        endpoint, std::move(request),
        [onSuccess](const Json&) {
            if (onSuccess) onSuccess();
        },
        [onFailure, endpoint](const BackendError& error) {
            Debug::LogError(std::string("ServerNetworkManager ") + endpoint + ": " + error.message);
            if (onFailure) onFailure();
        });
}

} // namespace

void LinkAccountWithCustomAuthkey(ServerNetworkManager& live, const std::string& newAuthkey,
                                  std::function<void()> onSuccess, std::function<void()> onFailure) {
    // the key the next sign-in uses, "_qa" included, so that it reaches this account
    live.AuthKey = ServerNetworkManager::isQA() ? newAuthkey + "_qa" : newAuthkey;
    // Sends AuthKey rather than newAuthkey: on a QA build "abc" is linked as "abc_qa".
    Link("/Client/LinkCustomID",
         {{"CustomId", live.AuthKey}, {"PlatformToken", services::ServiceRegistry::SignIn().localUser().token},
          {"ForceLink", false}},
         std::move(onSuccess), std::move(onFailure));
}

void LinkAccountWithGameCenterAuthkey(ServerNetworkManager& live, const std::string& newAuthkey,
                                      std::function<void()> onSuccess, std::function<void()> onFailure) {
    live.AuthKey = newAuthkey;
    Link("/Client/LinkGameCenterAccount",
         {{"GameCenterId", newAuthkey}, {"PlatformToken", services::ServiceRegistry::SignIn().localUser().token},
          {"ForceLink", false}},
         std::move(onSuccess), std::move(onFailure));
}

// Three steps, each started by the success of the one before: register the address, have a refresh
// token issued, link the token to the new account. A backend error in one of them ends the chain
// and passes its code to failed.
void CreatePlayerWithEmail(ServerNetworkManager&, const std::string& email, const std::string& password,
                           std::function<void()> success, CodeCallback failed) {
    BackendClient::Login(
        "/Client/RegisterWithEmail", Json{{"Email", email}, {"Password", password}},
        [email, success, failed](const Json&) {
            engine::Prefs::SetString(kEmailPref, email);
            engine::Prefs::Save();
            IssueSignInToken(
                [success, failed](const std::string& token) { LinkCustomId(token, false, success, failed); },
                failed);
        },
        [failed](const BackendError& error) {
            Debug::LogError("ServerNetworkManager.CreatePlayerWithEmail: " + error.message);
            if (failed) failed(error.code);
        });
}

// Signs in with the password, has a refresh token issued, then signs in again with that token to
// reach the covered account. With isCorverData set it goes on to sign in as this device, mark the
// link and move the token to the device's account.
void LoginWIthEmail(ServerNetworkManager& client, const std::string& id, const std::string& password, bool isCorverData,
                    std::function<void()> success, CodeCallback failed) {
    // Answers may come after the client is gone, so the callbacks hold this reference and test it
    // before use.
    engine::Ref<ServerNetworkManager> self(client);
    auto fail = [failed](const char* step, const BackendError& error) {
        Debug::LogError(std::string("ServerNetworkManager.LoginWIthEmail ") + step + ": " + error.message);
        if (failed) failed(error.code);
    };
    // 1001 on a QA build: the e-mail account covers no account yet, and now covers itself
    auto signInFailed = [self, success, failed, fail](const std::string& token, const BackendError& error) {
        // Serves both the token sign-in and the device sign-in. Outside a QA build, or with
        // another code, the error's code goes to failed unchanged.
        if (self.get() && error.code == kAccountNotFound && ServerNetworkManager::isQA())
            return LinkCustomId(token, false, success, failed);
        fail("sign-in", error);
    };
    auto covered = [self, isCorverData, success, failed, signInFailed](const std::string& token, const Json& answer) {
        const auto linked = logindata::ReadOnlyValue(logindata::Payload(answer), "email_Linked");
        // The PlayerId counts as a covered account only when email_Linked reads true; otherwise
        // the id stays empty and SetEmailLink sends an empty idToCovered.
        const std::string coveredId =
            linked && logindata::ReadsTrue(*linked) ? logindata::TextAt(answer, {"PlayerId"}) : std::string();
        ServerNetworkManager* live = self.get();
        if (!isCorverData || !live) {
            if (success) success();
            return;
        }
        // this device's own account becomes the one the e-mail account covers
        Json request = {{"InfoRequestParameters", ReadOnlyDataRequest()}, {"CreateAccount", false}};
        // Must run before the request is moved into Login below. An empty endpoint leaves no
        // device sign-in to try and fails with -1.
        const std::string endpoint = AuthKeySignIn(*live, request, false);
        if (endpoint.empty()) {
            if (failed) failed(-1);
            return;
        }
        // This login makes the device's account the signed-in one, so the two calls after it act
        // on that account and not on the one the token reached.
        BackendClient::Login(
            endpoint, std::move(request),
            [self, token, coveredId, success, failed](const Json&) {
                ServerNetworkManager* live = self.get();
                if (!live) return;
                // The token is moved only after the link is marked, so a failed mark leaves it
                // where it was. ForceLink is true here because the token may already lead to
                // another account.
                SetEmailLink(
                    *live, coveredId, [token, success, failed] { LinkCustomId(token, true, success, failed); },
                    [failed] {
                        if (failed) failed(-1);
                    });
            },
            [token, signInFailed](const BackendError& error) { signInFailed(token, error); });
    };
    BackendClient::Login(
        "/Client/LoginWithEmailAddress", Json{{"Email", id}, {"Password", password}},
        [id, failed, covered, signInFailed](const Json&) {
            engine::Prefs::SetString(kEmailPref, id);
            engine::Prefs::Save();
            IssueSignInToken(
                [covered, signInFailed](const std::string& token) {
                    // The password session gives way to the token's, whose answer brings the
                    // PlayerId and email_Linked that the covered step reads.
                    BackendClient::Login(
                        "/Client/LoginWithRefreshToken",
                        Json{{"RefreshToken", token}, {"InfoRequestParameters", ReadOnlyDataRequest()}},
                        [token, covered](const Json& answer) { covered(token, answer); },
                        [token, signInFailed](const BackendError& error) { signInFailed(token, error); });
                },
                failed);
        },
        [fail](const BackendError& error) { fail("e-mail sign-in", error); });
}

void FindPassword(const std::string& email, std::function<void(const Json&)> success,
                                        std::function<void(const BackendError&)> failed) {
    // Sent without a session, since a player who forgot the password cannot sign in; the title id
    // travels in the request.
    BackendClient::MakeApiCall(
        "/Client/SendAccountRecoveryEmail", Json{{"Email", email}, {"TitleId", BackendClient::Settings().TitleId}},
        BackendAuthType::None,
        [success](const Json& result) {
            if (success) success(result);
        },
        [failed](const BackendError& error) {
            Debug::LogError("ServerNetworkManager.FindPassword: " + error.message);
            if (failed) failed(error);
        });
}

// Ties the refresh token to the account signed in at the time of the call, so the right login must
// have succeeded first.
void LinkCustomId(const std::string& token, bool forceLink, std::function<void()> onSuccess, CodeCallback onFailure) {
    BackendClient::Call(
        "/Client/LinkEmailRefreshToken", Json{{"RefreshToken", token}, {"ForceLink", forceLink}},
        [onSuccess](const Json&) {
            if (onSuccess) onSuccess();
        },
        [onFailure](const BackendError& error) {
            Debug::LogError("ServerNetworkManager.LinkCustomId: " + error.message);
            if (onFailure) onFailure(error.code);
        });
}

// The outcome is only logged; a caller cannot learn whether the unlink worked.
void UnlinkCustomID(const std::string& customId) {
    BackendClient::Call(
        "/Client/UnlinkCustomID", Json{{"CustomId", customId}}, [](const Json&) { Debug::Log("Unlink Success"); },
        [](const BackendError& error) {
            Debug::Log("Unlink Failure. error: " + error.message + ", " + error.name + " ");
        });
}

void SetEmailLink(ServerNetworkManager& live, const std::string& id, std::function<void()> onSuccess,
                  std::function<void()> onFailure) {
    const auto refused = BackendClient::ExecuteCloudScript(
        live.MakeRequest("setEmailLink", Json{{"idToCovered", id}}, std::nullopt),
        [onSuccess](const ExecuteCloudScriptResult&) {
            if (onSuccess) onSuccess();
        },
        [onFailure](const BackendError& error) {
            Debug::LogError("ServerNetworkManager.SetEmailLink: " + error.message);
            if (onFailure) onFailure();
        });
    // A call refused on the spot is reported like a backend error, so the sign-in chain does not
    // stall.
    if (refused && onFailure) onFailure();
}

// Takes the token before clearing it, because the revoke request needs it. The local copy goes
// without waiting for the answer, so the device forgets the sign-in even if the revoke fails; the
// saved e-mail address stays.
void ForgetEmailSignIn() {
    const std::string token = AccountSignInToken::Get();
    if (token.empty()) return;
    BackendClient::MakeApiCall("/Client/RevokeRefreshToken", Json{{"RefreshToken", token}}, BackendAuthType::None, {}, {});
    AccountSignInToken::Clear();
}

} // namespace game
