// Account deletion requests: register, cancel, and the check every sign-in makes.
#include "game/backend/AccountRequests.h"
#include "game/backend/FeatureReply.h"
#include "game/backend/ServerNetworkManager.h"

namespace game {

namespace {

constexpr int32_t kNoAnswer = -10000;
constexpr int32_t kRefused = -1;
// Backend error code that the sign-in check takes to mean that no deletion is held, not as a
// failure.
constexpr int kNoDeletionHeld = 1136;

// Register and cancel: "error" 0 is done, another value is passed on, an answer without one is -10000,
// a refused call -1.
void SendDeletion(ServerNetworkManager& live, const char* function, const char* failureLog,
                  std::function<void()> onSuccess, CodeCallback onFailure) {
    // Wrapped so that a caller may pass no failure callback; both callbacks hold a copy, and a
    // call turned down on the spot uses it too.
    auto fail = [onFailure](int32_t code) {
        if (onFailure) onFailure(code);
    };
    const auto refused = BackendClient::ExecuteCloudScript(
        live.MakeRequest(function, Json::object()),
        [onSuccess, fail](const ExecuteCloudScriptResult& result) {
            // The call can succeed while the script itself refuses, so the code inside the result
            // decides: 0 goes to onSuccess, 7 would reach onFailure as 7.
            const int32_t code = FeatureReply::IntegerError(result.FunctionResult, kNoAnswer, kNoAnswer);
            if (code != 0) return fail(code);
            if (onSuccess) onSuccess();
        },
        [fail, failureLog](const BackendError& error) {
            if (failureLog) Debug::LogError(failureLog);
            Debug::LogError("ServerNetworkManager: " + error.message);
            fail(kRefused);
        });
    if (refused) fail(kRefused);
}

// Gives the fallback for a missing key, for a value that is not an integer, such as 1.5 or "60",
// and for one that does not fit 32 bits: 3000000000 with fallback -1 gives -1 instead of a wrapped
// number.
int32_t IntOr(const Json& object, const char* key, int32_t fallback) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) return fallback;
    const auto value = it->get<int64_t>();
    return value < INT32_MIN || value > INT32_MAX ? fallback : static_cast<int32_t>(value);
}

} // namespace

void RegistDeletePlayerAccount(ServerNetworkManager& live, std::function<void()> onSuccess, CodeCallback onFailure) {
    SendDeletion(live, "registDeletePlayerAccount", "Failure! Delete Account", std::move(onSuccess), std::move(onFailure));
}

void CancelDeletePlayerAccount(ServerNetworkManager& live, std::function<void()> onSuccess, CodeCallback onFailure) {
    SendDeletion(live, "cancelDeletePlayerAccount", nullptr, std::move(onSuccess), std::move(onFailure));
}

void JoinToCheckDeletePlayerAccount(
    ServerNetworkManager& live,
    std::function<void(bool isDelete, int32_t remainingTime, int32_t deleteRigistTime)> onSuccess,
    CodeCallback onFailure) {
    auto fail = [onFailure](int32_t code) {
        if (onFailure) onFailure(code);
    };
    const auto refused = BackendClient::ExecuteCloudScript(
        live.MakeRequest("joinToCheckDeletePlayerAccount", Json::object()),
        [onSuccess, fail](const ExecuteCloudScriptResult& result) {
            const Json& r = result.FunctionResult;
            const int32_t code = FeatureReply::IntegerError(r, kNoAnswer, kNoAnswer);
            if (code != 0) return fail(code);
            auto isDelete = r.find("isDelete");
            // An answer without a boolean isDelete counts as no answer, so it cannot pass for an
            // account with no deletion waiting.
            if (isDelete == r.end() || !isDelete->is_boolean()) return fail(kNoAnswer);
            const bool pending = isDelete->get<bool>();
            // The times are read only while a deletion is pending; with isDelete false both are -1
            // whatever the answer carries.
            const int32_t remaining = pending ? IntOr(r, "remainingTime", -1) : -1;
            const int32_t registered = pending ? IntOr(r, "deleteRigistTime", -1) : -1;
            if (onSuccess) onSuccess(pending, remaining, registered);
        },
        [onSuccess, fail](const BackendError& error) {
            Debug::LogError("ServerNetworkManager.JoinToCheckDeletePlayerAccount: " + error.message);
            // Code 1136 ends in onSuccess with false, -1, -1, so an account without a deletion
            // request can go on signing in; other backend errors reach onFailure as -1.
            if (error.code == kNoDeletionHeld) {
                if (onSuccess) onSuccess(false, -1, -1);
                return;
            }
            fail(kRefused);
        });
    if (refused) fail(kRefused);
}

} // namespace game
