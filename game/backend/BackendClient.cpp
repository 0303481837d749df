/*
 * Carries the game's backend calls to the transport and turns the replies into results for the
 * handlers. Operations normally pass MakeApiCall into the request queue, while
 * DirectExecuteCloudScript goes straight to Send. A successful Login writes the player id and
 * ticket into one shared context, which the cloud-function calls check before anything is sent.
 * Replies arriving through Send also update a shared link state, from which Unreachable and
 * ReconnectCount answer.
 */
#include "game/backend/BackendClient.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "game/backend/BackendRequestManager.h"
#include "game/shell/Debug.h"
#include "game/shell/DeviceSecret.h"
#include "services/ServiceRegistry.h"
#include "services/backend/BackendErrors.h"

namespace game {

namespace {

// Whether the backend answers, as the replies show it (main thread only, like every reply).
struct Link {
    bool unreachable = false;
    int reconnects = 0;
};

Link& LinkState() {
    static Link link;
    return link;
}

// Only a ConnectionError counts as lost; a reply that refuses the call still proves that the
// backend answers. The replies lost, lost, refused, ok therefore give one reconnect, counted at
// the refused one.
void NoteReply(const services::BackendReply& reply) {
    Link& link = LinkState();
    const bool lost = !reply.ok && reply.error.code == static_cast<int>(services::BackendErrorCode::ConnectionError);
    // Compares the state left by the previous reply with this one, so it has to run before the
    // flag is overwritten.
    if (link.unreachable && !lost) ++link.reconnects;
    link.unreachable = lost;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Keys whose values are credentials: sign-in keys and device ids used as sign-in keys, passwords,
// session tickets, chat and other tokens, secrets.
bool IsSecretKey(std::string_view key) {
    // These parts match anywhere in the lowercased key, so "SessionTicket" is caught by "ticket".
    // The names in the second list must match as a whole.
    const std::string k = Lower(key);
    constexpr std::array<std::string_view, 5> kParts = {"password", "ticket", "token", "secret", "authkey"};
    for (auto part : kParts)
        if (k.find(part) != std::string::npos) return true;
    constexpr std::array<std::string_view, 5> kKeys = {"customid", "androiddeviceid", "deviceid", "playersecret",
                                                       "x-authorization"};
    return std::find(kKeys.begin(), kKeys.end(), k) != kKeys.end();
}

// A missing key, a value that is not a string and a non-object all give empty text, so callers
// cannot tell them from a string that is really empty.
std::string TextOf(const Json& object, std::string_view key) {
    if (!object.is_object()) return {};
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::optional<BackendError> Refusal(const ExecuteCloudScriptRequest& request) {
    // A context set on the request decides alone: if it holds no ticket the call is refused, even
    // while the shared player is signed in.
    const auto& context = request.AuthenticationContext ? request.AuthenticationContext : BackendClient::SignedInPlayer();
    if (context && context->IsClientLoggedIn()) return std::nullopt;
    BackendError error = BackendClient::NotLoggedInError();
    Debug::LogWarning("ExecuteCloudScript(" + request.FunctionName + "): " + error.message);
    return error;
}

BackendClient::JsonCallback ScriptResultOf(BackendClient::ScriptCallback callback) {
    // An empty callback must stay empty. Wrapped in the lambda it would pass the caller's null
    // test and then throw when invoked.
    if (!callback) return nullptr;
    return [callback = std::move(callback)](const Json& data) { callback(ExecuteCloudScriptResult::FromJson(data)); };
}

} // namespace

Json ExecuteCloudScriptRequest::ToJson() const {
    Json out = Json::object();
    out["FunctionName"] = FunctionName;
    // The tests ask whether a member is set, not what it holds: GeneratePlayStreamEvent set to
    // false is still written, as false.
    if (FunctionParameter) out["FunctionParameter"] = *FunctionParameter;
    if (GeneratePlayStreamEvent) out["GeneratePlayStreamEvent"] = *GeneratePlayStreamEvent;
    if (SpecificRevision) out["SpecificRevision"] = *SpecificRevision;
    return out;
}

// Data that is not an object gives a default result: null FunctionResult, no logs, no error and a
// time of 0.
ExecuteCloudScriptResult ExecuteCloudScriptResult::FromJson(const Json& data) {
    ExecuteCloudScriptResult result;
    if (!data.is_object()) return result;
    result.FunctionName = TextOf(data, "FunctionName");
    if (auto it = data.find("FunctionResult"); it != data.end()) result.FunctionResult = *it;
    if (auto it = data.find("ExecutionTimeSeconds"); it != data.end() && it->is_number())
        result.ExecutionTimeSeconds = it->get<double>();
    if (auto logs = data.find("Logs"); logs != data.end() && logs->is_array()) {
        for (const auto& entry : *logs) {
            // One malformed entry is skipped without losing the other log lines.
            if (!entry.is_object()) continue;
            BackendLogStatement statement{TextOf(entry, "Level"), TextOf(entry, "Message"), Json()};
            if (auto d = entry.find("Data"); d != entry.end()) statement.Data = *d;
            result.Logs.push_back(std::move(statement));
        }
    }
    // Error is engaged whenever the reply holds an object there, even an empty one, which gives
    // three empty texts.
    if (auto error = data.find("Error"); error != data.end() && error->is_object()) {
        result.Error = ScriptExecutionError{TextOf(*error, "Error"), TextOf(*error, "Message"),
                                            TextOf(*error, "StackTrace")};
    }
    return result;
}

BackendApiSettings& BackendClient::Settings() {
    static BackendApiSettings settings;
    return settings;
}

const std::shared_ptr<BackendAuthenticationContext>& BackendClient::SignedInPlayer() {
    // The pointer is never replaced; sign-in and sign-out edit the object it points to, so
    // everyone holding it sees the current player.
    static const auto player = std::make_shared<BackendAuthenticationContext>();
    return player;
}

bool BackendClient::IsClientLoggedIn() { return SignedInPlayer()->IsClientLoggedIn(); }

void BackendClient::ForgetAllCredentials() {
    SignedInPlayer()->ForgetAllCredentials();
    // the next sign-in finds out afresh whether the backend answers
    LinkState() = {};
}

BackendError BackendClient::NotLoggedInError() {
    return services::MakeBackendError(services::BackendErrorCode::NotAuthenticated,
                                      "Must be logged in to call this method");
}

void BackendClient::MakeApiCall(const std::string& endpoint, Json request, BackendAuthType authType,
                                JsonCallback resultCallback, ErrorCallback errorCallback,
                                std::shared_ptr<BackendAuthenticationContext> context, float delayTime) {
    BackendRequestManager::_MakeApiCall(endpoint, std::string(), std::move(request), authType, std::move(resultCallback),
                                        std::move(errorCallback), std::move(context), Settings(), delayTime);
}

void BackendClient::Send(const std::string& endpoint, Json request, BackendAuthType authType,
                         const BackendAuthenticationContext* context,
                         std::function<void(services::BackendReply)> onReply) {
    // The ticket is copied at the moment of sending, so later changes to the context do not affect
    // this call. Without a context, or with BackendAuthType::None, it is empty.
    const std::string ticket =
        authType == BackendAuthType::SessionTicket && context ? context->SessionTicket : std::string();
    services::ServiceRegistry::Backend().Call(endpoint, std::move(request), ticket,
                                              [onReply = std::move(onReply)](services::BackendReply reply) {
                                                  // Runs before the handler, so a handler that asks
                                                  // Unreachable or ReconnectCount sees this reply
                                                  // already counted.
                                                  NoteReply(reply);
                                                  if (onReply) onReply(std::move(reply));
                                              });
}

bool BackendClient::Unreachable() { return LinkState().unreachable; }

int BackendClient::ReconnectCount() { return LinkState().reconnects; }

std::optional<BackendError> BackendClient::ExecuteCloudScript(ExecuteCloudScriptRequest request,
                                                              ScriptCallback resultCallback,
                                                              ErrorCallback errorCallback, float delayTime) {
    // The returned error is the only sign of a refusal, so callers that wait for a handler must
    // check it.
    if (auto refused = Refusal(request)) return refused;
    // The context travels as an argument of its own because ToJson leaves it out of the request
    // body.
    auto context = request.AuthenticationContext;
    MakeApiCall(kExecuteCloudScript, request.ToJson(), BackendAuthType::SessionTicket, ScriptResultOf(std::move(resultCallback)),
                std::move(errorCallback), std::move(context), delayTime);
    return std::nullopt;
}

std::optional<BackendError> BackendClient::DirectExecuteCloudScript(ExecuteCloudScriptRequest request,
                                                                    ScriptCallback resultCallback,
                                                                    ErrorCallback errorCallback) {
    if (auto refused = Refusal(request)) return refused;
    // The raw pointer handed to Send need not outlive this function, because Send reads the ticket
    // before it returns and the reply lambda does not capture the context.
    const auto& context = request.AuthenticationContext ? request.AuthenticationContext : SignedInPlayer();
    Send(kExecuteCloudScript, request.ToJson(), BackendAuthType::SessionTicket, context.get(),
         [onResult = ScriptResultOf(std::move(resultCallback)),
          onError = std::move(errorCallback)](services::BackendReply reply) {
             if (reply.ok) {
                 if (onResult) onResult(reply.data);
             } else if (onError) {
                 onError(reply.error);
             }
         });
    return std::nullopt;
}

void BackendClient::Login(const std::string& endpoint, Json request, JsonCallback resultCallback,
                          ErrorCallback errorCallback) {
    // Anything but an object is replaced, so that the keyed writes below work.
    if (!request.is_object()) request = Json::object();
    // A TitleId given by the caller is overwritten, whereas a DeviceSecret already in the request
    // is kept.
    request["TitleId"] = Settings().TitleId;
    // a device id signs in only together with the secret this device keeps
    if ((endpoint == kLoginWithAndroidDeviceID || endpoint == kLoginWithIOSDeviceID) && !request.contains("DeviceSecret"))
        request["DeviceSecret"] = DeviceSecret::Get();
    MakeApiCall(
        endpoint, std::move(request), BackendAuthType::None,
        [resultCallback = std::move(resultCallback)](const Json& data) {
            // The shared player is filled first, so resultCallback can start session calls right
            // away. Texts absent from the answer are stored as empty, and the ticket alone makes
            // IsClientLoggedIn true.
            auto& player = *SignedInPlayer();
            player.PlayerId = TextOf(data, "PlayerId");
            player.SessionTicket = TextOf(data, "SessionTicket");
            if (resultCallback) resultCallback(data);
        },
        std::move(errorCallback));
}

void BackendClient::GetTime(JsonCallback resultCallback, ErrorCallback errorCallback) {
    MakeApiCall("/Client/GetTime", Json::object(), BackendAuthType::None, std::move(resultCallback),
                std::move(errorCallback));
}

void BackendClient::GetTitleData(std::vector<std::string> keys, JsonCallback resultCallback,
                                 ErrorCallback errorCallback) {
    // The keys a and b are sent as {"Keys": ["a", "b"]}.
    MakeApiCall("/Client/GetTitleData", Json{{"Keys", std::move(keys)}}, BackendAuthType::None,
                std::move(resultCallback), std::move(errorCallback));
}

// No sign-in check happens at this step, unlike the cloud-function calls, which are refused before
// they reach the queue.
void BackendClient::Call(const std::string& endpoint, Json request, JsonCallback resultCallback,
                         ErrorCallback errorCallback, float delayTime) {
    MakeApiCall(endpoint, std::move(request), BackendAuthType::SessionTicket, std::move(resultCallback),
                std::move(errorCallback), {}, delayTime);
}

// Judges by key name alone and builds a copy, leaving the input untouched. {"Email": "a",
// "Password": "x", "Token": null} keeps Email, turns Password into "***" and leaves Token null, so
// the log still shows that it was unset.
Json BackendClient::RedactForLog(const Json& value) {
    if (value.is_object()) {
        Json out = Json::object();
        for (auto it = value.begin(); it != value.end(); ++it) {
            // A secret key hides its whole value, so an object or array beneath it is replaced
            // without being descended into.
            if (IsSecretKey(it.key()) && !it.value().is_null()) out[it.key()] = "***";
            else out[it.key()] = RedactForLog(it.value());
        }
        return out;
    }
    if (value.is_array()) {
        Json out = Json::array();
        // Array items have no key of their own: plain values pass unchanged, while objects among
        // them are checked key by key.
        for (const auto& item : value) out.push_back(RedactForLog(item));
        return out;
    }
    return value;
}

} // namespace game
