// The request queue of the backend client: every backend call but the log calls runs through it, one at
// a time in the order made, with the pacing delay its request asks for. It also turns a cloud function's
// script error into a backend error (reporting the script's log to "netErrorLog") and tells the game
// whether any call is still waiting or in flight.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/backend/BackendClient.h"
#include "game/model/RecordJson.h"
#include "game/shell/MonoSingleton.h"

namespace game {

class BackendRequestManager : public MonoSingleton<BackendRequestManager> {
public:
    /// Kind of a request log line.
    enum class NetType { None = 0, Send_Add = 1, Send = 2, Recive = 3, Recive_Err = 4 };

    /// The error entry a cloud function writes into its log: {"api", "apiError": {"error", "errorCode"}}.
    struct LogErrorData {
        struct ApiError {
            std::string error;
            int32_t errorCode = 0;
        };
        std::string api;
        ApiError apiError;
    };

    /// A client error report; its JSON keys are the field names, in this order.
    struct ClientErrMessage {
        std::string device;
        std::vector<std::string> logs;
        std::string errMsg;
        std::string stack;
    };

    /// One queued call as the queue drives it.
    class CallNodeInterface {
    public:
        virtual ~CallNodeInterface() = default;
        /// Starts the call; `finish` runs last, once the answer has been handled.
        virtual void MakeCallback(std::function<void(CallNodeInterface*)> finish) = 0;
        virtual float DelayTime() const = 0;
        virtual std::string ToString() const = 0;
    };

    class MakeApiCallData final : public CallNodeInterface, public std::enable_shared_from_this<MakeApiCallData> {
    public:
        std::string apiEndpoint;
        std::string fullUrl;
        Json request;
        BackendAuthType authType = BackendAuthType::SessionTicket;
        BackendClient::JsonCallback resultCallback;
        BackendClient::ErrorCallback errorCallback;
        std::shared_ptr<BackendAuthenticationContext> authenticationContext;
        BackendApiSettings apiSettings;
        float delayTime = 0;
        int64_t id = 0;
        /// The queue's generation when the call was made: an answer to an older one finds no handler.
        uint64_t generation = 0;
        std::string funcName;

        void MakeCallback(std::function<void(CallNodeInterface*)> finish) override;
        float DelayTime() const override { return delayTime; }
        std::string ToString() const override;
        /// The answer: a success with the reply data, or a failure with the error.
        void ResultCallback(bool isSuccess, const Json& result, const BackendError& error);
        /// Sends errLog to "netErrorLog", in pieces when it is too long for one.
        static void SubstringErrorLog(int32_t error, const std::string& reasonOfError, const std::string& errLog);

    private:
        std::string Endpoint() const { return apiEndpoint.empty() ? fullUrl : apiEndpoint; }
        bool Quiet() const { return funcName == "refreshLastDeviceQA"; }
        std::function<void(CallNodeInterface*)> finish_;
    };

    /// Queues one call (the library's API-call step lands here).
    static void _MakeApiCall(std::string apiEndpoint, std::string fullUrl, Json request, BackendAuthType authType,
                             BackendClient::JsonCallback resultCallback, BackendClient::ErrorCallback errorCallback,
                             std::shared_ptr<BackendAuthenticationContext> authenticationContext,
                             BackendApiSettings apiSettings, float delayTime);

    /// True while a call waits or runs.
    static bool isNetProcess();

    /// Sends one script-error report ("netErrorLog") on the direct path.
    static void NetErrorLog(int32_t error, const std::string& reasonOfError, const std::string& errLog);
    /// The pieces in which an error log is sent: whole up to 25,000 bytes, else pieces of at most 24,999
    /// bytes that never split a character.
    static std::vector<std::string> ErrorLogPieces(std::string_view errLog);

    /// A new report with the logging trail of the moment as its logs.
    static ClientErrMessage GetClientErrorLog(std::string device, std::string errMsg, std::string stack);
    /// Sends a client error report ("clientErrorLog") on the direct path; callback (when given) runs
    /// when it was received without a script error.
    static void ClientErrorLog(const ClientErrMessage& message, std::function<void()> callback);

    void ResetData() override;
    void OnDestroy() override;

    static constexpr size_t kWholeErrorLogBytes = 25000;
    static constexpr size_t kErrorLogPieceBytes = 24999;

private:
    engine::Routine Process(std::shared_ptr<CallNodeInterface> node);

    // A reset (a main scene's start) moves the generation on: the calls made before it, their answers
    // and the routine that drained them are dropped, since their handlers belong to the scene it left.
    static inline uint64_t generation_ = 0;
    std::deque<std::shared_ptr<CallNodeInterface>> waitingList_;
    std::vector<CallNodeInterface*> processList_;
    static inline int64_t nodeCounter_ = 0;
    static constexpr size_t kMaxProcessing = 1;
};

HALBERD_RECORD(BackendRequestManager::ClientErrMessage, device, logs, errMsg, stack)

} // namespace game
