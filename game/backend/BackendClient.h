// The backend client library as the game uses it: the request and result records of its operations, the
// signed-in player's context, the API-call step that sends every operation through the request queue,
// and the transport beneath it (services::BackendService). Endpoints and keys: docs/backend.md.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/model/RecordJson.h"
#include "services/backend/BackendService.h"

namespace game {

using BackendError = services::BackendError;

/// Who a call is made for: the player's id and the session ticket of the sign-in. Empty until a sign-in
/// succeeded; the ticket is a credential and never reaches a log line.
struct BackendAuthenticationContext {
    std::string PlayerId;
    std::string SessionTicket;
    bool IsClientLoggedIn() const { return !SessionTicket.empty(); }
    void ForgetAllCredentials() {
        PlayerId.clear();
        SessionTicket.clear();
    }
};

/// The library's settings: the backend title this build talks to. No developer or admin secret exists
/// on the client.
struct BackendApiSettings {
    std::string TitleId;
};

/// How a call authenticates: not at all (sign-ins, public title data) or with the session ticket.
enum class BackendAuthType { None, SessionTicket };

/// A cloud-function request as the wire carries it; unset members are left out.
struct ExecuteCloudScriptRequest {
    std::string FunctionName;
    std::optional<Json> FunctionParameter;
    std::optional<bool> GeneratePlayStreamEvent;
    std::optional<int32_t> SpecificRevision;
    /// The player the call is made for; none: the library's signed-in player.
    std::shared_ptr<BackendAuthenticationContext> AuthenticationContext;

    Json ToJson() const;
};

struct BackendLogStatement {
    std::string Level;
    std::string Message;
    Json Data;
};

/// The error a cloud function raised while it ran.
struct ScriptExecutionError {
    std::string Error;
    std::string Message;
    std::string StackTrace;
};

struct ExecuteCloudScriptResult {
    std::string FunctionName;
    /// What the function returned; null when it returned nothing.
    Json FunctionResult;
    std::vector<BackendLogStatement> Logs;
    std::optional<ScriptExecutionError> Error;
    double ExecutionTimeSeconds = 0;

    /// Reads the reply data leniently: a member of the wrong kind reads as absent.
    static ExecuteCloudScriptResult FromJson(const Json& data);
};

class BackendClient {
public:
    using JsonCallback = std::function<void(const Json&)>;
    using ErrorCallback = std::function<void(const BackendError&)>;
    using ScriptCallback = std::function<void(const ExecuteCloudScriptResult&)>;

    static constexpr const char* kExecuteCloudScript = "/Client/ExecuteCloudScript";
    static constexpr const char* kLoginWithAndroidDeviceID = "/Client/LoginWithAndroidDeviceID";
    static constexpr const char* kLoginWithIOSDeviceID = "/Client/LoginWithIOSDeviceID";

    static BackendApiSettings& Settings();
    /// The library's signed-in player.
    static const std::shared_ptr<BackendAuthenticationContext>& SignedInPlayer();
    static bool IsClientLoggedIn();
    /// Forgets the signed-in player's id and ticket (a new sign-in follows).
    static void ForgetAllCredentials();

    /// The error a call gets when no player is signed in.
    static BackendError NotLoggedInError();

    /// The API-call step: every backend operation passes the request queue with its pacing delay.
    static void MakeApiCall(const std::string& endpoint, Json request, BackendAuthType authType,
                            JsonCallback resultCallback, ErrorCallback errorCallback,
                            std::shared_ptr<BackendAuthenticationContext> context = {}, float delayTime = 0);
    /// Hands one call to the transport at once; the reply arrives on a later frame.
    static void Send(const std::string& endpoint, Json request, BackendAuthType authType,
                     const BackendAuthenticationContext* context, std::function<void(services::BackendReply)> onReply);

    /// A cloud function through the queue. Refused at once, with NotLoggedInError and neither handler
    /// called, when the request's player (else the signed-in player) is not signed in.
    static std::optional<BackendError> ExecuteCloudScript(ExecuteCloudScriptRequest request, ScriptCallback resultCallback,
                                                          ErrorCallback errorCallback, float delayTime = 0);
    /// A cloud function sent at once beside the queue: no pacing, no log lines, no script-error
    /// conversion, not counted as a call in progress. The same sign-in check.
    static std::optional<BackendError> DirectExecuteCloudScript(ExecuteCloudScriptRequest request,
                                                                ScriptCallback resultCallback,
                                                                ErrorCallback errorCallback);

    /// A sign-in ("/Client/LoginWith..."): the title id is filled in, and the device secret for the device
    /// sign-ins (DeviceSecret); on success the signed-in player
    /// takes the answer's "PlayerId" and "SessionTicket" before resultCallback runs.
    static void Login(const std::string& endpoint, Json request, JsonCallback resultCallback,
                      ErrorCallback errorCallback);
    /// "/Client/GetTime": the answer's "Time" is an ISO-8601 UTC text.
    static void GetTime(JsonCallback resultCallback, ErrorCallback errorCallback);
    /// "/Client/GetTitleData" for the given keys; before sign-in only the public keys are served.
    static void GetTitleData(std::vector<std::string> keys, JsonCallback resultCallback, ErrorCallback errorCallback);
    /// A session operation without arguments of its own ("/Client/GetUserInventory", ...).
    static void Call(const std::string& endpoint, Json request, JsonCallback resultCallback,
                     ErrorCallback errorCallback, float delayTime = 0);

    /// A copy fit for a log line: the values of credentials, passwords, session tickets and tokens
    /// replaced by "***", at any depth.
    static Json RedactForLog(const Json& value);

    /// True since a call got no answer at all from the backend (the transport's ConnectionError), until
    /// the next call it answers, whatever the answer says. Every call passes Send, so the loss is seen
    /// once here, not by each request's handler.
    static bool Unreachable();
    /// How many times the backend was lost and answered again since the start.
    static int ReconnectCount();
};

} // namespace game
