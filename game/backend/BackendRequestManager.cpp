/*
 * Runs backend calls one after another. _MakeApiCall wraps a call in a node and starts a Process
 * routine; a routine that finds the list empty drains it, while the others only append. Process
 * starts the head node through MakeCallback, whose reply goes to ResultCallback; that runs the
 * game's handler and then the finish callback, which frees the slot in processList_ for the next
 * node. ResetData raises generation_, and replies and routines of an older generation step aside.
 * NetErrorLog and ClientErrorLog go around the queue with direct cloud script calls.
 */
#include "game/backend/BackendRequestManager.h"

#include <algorithm>
#include <exception>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "services/backend/BackendErrors.h"

namespace game {

namespace {

bool IsCloudScript(const std::string& endpoint) { return endpoint == BackendClient::kExecuteCloudScript; }

std::string LogText(const Json& value) { return BackendClient::RedactForLog(value).dump(); }

// Runs a handler of the game; what it throws is logged and never stops the queue.
template <class F> void Guarded(std::string_view what, F&& handler) {
    try {
        handler();
    } catch (const std::exception& e) {
        Debug::LogException(e, what);
    } catch (...) {
        Debug::LogError(std::string(what) + ": a handler failed");
    }
}

// The script's error entry: the first log statement of level "Error" whose data reads as
// {"api", "apiError": {"error", "errorCode"}} (an object or a JSON text of one); else a fresh entry.
BackendRequestManager::LogErrorData ReadLogErrorData(const ExecuteCloudScriptResult& result) {
    // Stays untouched as the fresh entry to return on a mismatch; values go into a second record,
    // so a half-read one is never returned.
    BackendRequestManager::LogErrorData entry;
    auto statement = std::find_if(result.Logs.begin(), result.Logs.end(),
                                  [](const BackendLogStatement& s) { return s.Level == "Error"; });
    if (statement == result.Logs.end()) return entry;
    Json data = statement->Data;
    // Parsing runs without exceptions: bad text gives a discarded value, which the object test
    // below turns into the fresh entry.
    if (data.is_string()) data = Json::parse(data.get<std::string>(), nullptr, false);
    if (!data.is_object()) return entry;
    BackendRequestManager::LogErrorData read;
    if (auto api = data.find("api"); api != data.end() && api->is_string()) read.api = api->get<std::string>();
    auto apiError = data.find("apiError");
    if (apiError == data.end() || !apiError->is_object()) return entry;
    auto error = apiError->find("error");
    auto code = apiError->find("errorCode");
    if (error != apiError->end()) {
        if (!error->is_string()) return entry;
        read.apiError.error = error->get<std::string>();
    }
    if (code != apiError->end()) {
        if (!code->is_number_integer()) return entry;
        const auto number = code->get<int64_t>();
        // A code of 2147483648 does not fit, and the whole entry is given up rather than the
        // number cut.
        if (number < INT32_MIN || number > INT32_MAX) return entry;
        read.apiError.errorCode = static_cast<int32_t>(number);
    }
    return read;
}

} // namespace

// --- one node -----------------------------------------------------------------------------------

std::string BackendRequestManager::MakeApiCallData::ToString() const {
    return Format("url({0:000000}):{1}", id, Endpoint());
}

// Keeps finish before sending, because a reply may be given at once, inside Send. funcName is set
// before the first log line because Quiet() reads it.
void BackendRequestManager::MakeApiCallData::MakeCallback(std::function<void(CallNodeInterface*)> finish) {
    finish_ = std::move(finish);
    funcName.clear();
    if (IsCloudScript(apiEndpoint)) {
        if (auto name = request.find("FunctionName"); name != request.end() && name->is_string())
            funcName = name->get<std::string>();
    }
    if (!Quiet()) Debug::LogFormat("url({0:000000}):{1}, info : {2}", id, Endpoint(), LogText(request));

    // The node lives until its answer was handled: the reply holds it.
    auto self = shared_from_this();
    const BackendAuthenticationContext* context =
        authenticationContext ? authenticationContext.get() : BackendClient::SignedInPlayer().get();
    BackendClient::Send(Endpoint(), request, authType, context, [self](services::BackendReply reply) {
        // Neither a handler nor finish_ runs for an old generation. The slot needs no freeing
        // here, since ResetData has already cleared processList_.
        if (self->generation != generation_) {
            Debug::LogFormat("url({0:000000}):{1}, answered after a reset: dropped", self->id, self->Endpoint());
            return;
        }
        if (reply.ok) self->ResultCallback(true, reply.data, {});
        else self->ResultCallback(false, Json(), reply.error);
    });
}

// A successful reply can still end in errorCallback: a cloud script reply with its Error set is
// reported to "netErrorLog", converted and handed over as a failure. In each branch finish_ comes
// after the handler, so the next call does not start while the handler still runs.
void BackendRequestManager::MakeApiCallData::ResultCallback(bool isSuccess, const Json& result,
                                                            const BackendError& error) {
    if (isSuccess) {
        if (!Quiet()) Debug::LogFormat("url({0:000000}):{1}, info : {2}", id, Endpoint(), LogText(result));
        std::optional<ExecuteCloudScriptResult> script;
        if (IsCloudScript(apiEndpoint)) script = ExecuteCloudScriptResult::FromJson(result);
        if (script && script->Error) {
            const LogErrorData entry = ReadLogErrorData(*script);
            SubstringErrorLog(entry.apiError.errorCode, entry.apiError.error, LogText(result));
            const auto code = services::BackendErrorByName(script->Error->Error);
            // The code the script's error names (or spells as a number); the generic code otherwise.
            const auto known = code.value_or(services::BackendErrorCode::Unknown);
            const std::string_view knownName = services::BackendErrorName(known);
            // The name is the known one for the code. Only when a code was found whose known name
            // reads "Unknown" does the script's own error text stand in, so that the handler still
            // sees what the script said.
            BackendError converted{static_cast<int>(known),
                                   knownName != "Unknown" || !code ? std::string(knownName) : script->Error->Error,
                                   script->Error->Message};
            if (errorCallback) Guarded("BackendRequestManager error handler", [&] { errorCallback(converted); });
        } else if (resultCallback) {
            Guarded("BackendRequestManager result handler", [&] { resultCallback(result); });
        }
    } else {
        if (!Quiet())
            Debug::LogFormat("url({0:000000}):{1}, Error({2}) : {3}", id, Endpoint(), error.name, error.message);
        if (errorCallback) Guarded("BackendRequestManager error handler", [&] { errorCallback(error); });
    }
    // Emptying finish_ before the call lets it run at most once for each MakeCallback and releases
    // what it captured.
    if (auto finish = std::exchange(finish_, nullptr)) finish(this);
}

// A log of 25,000 bytes goes whole; one of 25,001 single-byte characters gives pieces of 24,999
// and 2. An empty log gives one empty piece, so its report is still sent.
std::vector<std::string> BackendRequestManager::ErrorLogPieces(std::string_view errLog) {
    if (errLog.size() <= kWholeErrorLogBytes) return {std::string(errLog)};
    std::vector<std::string> pieces;
    size_t start = 0;
    while (start < errLog.size()) {
        size_t end = std::min(start + kErrorLogPieceBytes, errLog.size());
        // Step back over continuation bytes so that a character stays whole.
        if (end < errLog.size()) {
            // A three-byte character starting at offset 24,998 would be cut at 24,999; the step
            // back ends the piece at 24,998 and the next one starts with the whole character.
            size_t cut = end;
            while (cut > start && (static_cast<unsigned char>(errLog[cut]) & 0xC0) == 0x80) --cut;
            // When only continuation bytes lie behind the cut, the full length is kept; a piece of
            // length zero would never move start on.
            if (cut > start) end = cut;
        }
        pieces.emplace_back(errLog.substr(start, end - start));
        start = end;
    }
    return pieces;
}

void BackendRequestManager::MakeApiCallData::SubstringErrorLog(int32_t error, const std::string& reasonOfError,
                                                               const std::string& errLog) {
    for (const auto& piece : ErrorLogPieces(errLog)) NetErrorLog(error, reasonOfError, piece);
}

// --- the queue ----------------------------------------------------------------------------------

void BackendRequestManager::_MakeApiCall(std::string apiEndpoint, std::string fullUrl, Json request,
                                         BackendAuthType authType, BackendClient::JsonCallback resultCallback,
                                         BackendClient::ErrorCallback errorCallback,
                                         std::shared_ptr<BackendAuthenticationContext> authenticationContext,
                                         BackendApiSettings apiSettings, float delayTime) {
    auto node = std::make_shared<MakeApiCallData>();
    node->id = nodeCounter_ + 1;
    // Logged before the moves below, which take the endpoint, the URL and the request out of the
    // parameters.
    if (Debug::IsView()) {
        std::string line = Format("url({0:0000}):{1} : ", node->id, apiEndpoint.empty() ? fullUrl : apiEndpoint);
        if (IsCloudScript(apiEndpoint)) {
            auto name = request.find("FunctionName");
            line += "FunctionName(" + (name != request.end() && name->is_string() ? name->get<std::string>() : "") +
                    ") - ";
        }
        Debug::Log(line + "RequestAdd");
    }
    node->apiEndpoint = std::move(apiEndpoint);
    node->fullUrl = std::move(fullUrl);
    node->request = std::move(request);
    node->authType = authType;
    node->resultCallback = std::move(resultCallback);
    node->errorCallback = std::move(errorCallback);
    node->authenticationContext = std::move(authenticationContext);
    node->apiSettings = std::move(apiSettings);
    node->delayTime = delayTime;
    node->generation = generation_;
    ++nodeCounter_;
    BackendRequestManager* manager = Instance();
    manager->StartCoroutine(manager->Process(std::move(node)));
}

// Appends the node and, when it is alone in the list, drains the list until it is empty or a reset
// comes. The head stays in the list while its delay runs, so calls made meanwhile only append.
engine::Routine BackendRequestManager::Process(std::shared_ptr<CallNodeInterface> node) {
    waitingList_.push_back(std::move(node));
    if (waitingList_.size() > 1) co_return; // the routine already draining the list takes it
    const uint64_t generation = generation_;

    while (!waitingList_.empty()) {
        // A shared copy, so the node outlives a ResetData that clears the list during a wait.
        std::shared_ptr<CallNodeInterface> head = waitingList_.front();
        // A call without a delay is popped while its answer is still out; this wait keeps the next
        // one from starting beside it.
        if (!processList_.empty()) co_await engine::WaitUntil([this] { return processList_.empty(); });
        // A reset during the wait dropped this call; the calls made since have a routine of their own.
        if (generation != generation_) co_return;

        processList_.push_back(head.get());
        struct Progress {
            double start = 0;
            double duration = 0;
            bool finished = false;
        };
        auto progress = std::make_shared<Progress>();
        progress->start = engine::Time::realtimeSinceStartup();
        engine::Ref<BackendRequestManager> self(*this);
        head->MakeCallback([self, progress](CallNodeInterface* done) {
            progress->duration = engine::Time::realtimeSinceStartup() - progress->start;
            progress->finished = true;
            // Finds nothing to erase when the handler itself reset the queue; that is harmless.
            if (BackendRequestManager* manager = self.get()) std::erase(manager->processList_, done);
        });

        if (head->DelayTime() > 0) {
            // The wait holds a plain pointer: the finish callback keeps the record alive.
            // A call dropped by a reset never finishes.
            const Progress* watched = progress.get();
            co_await engine::WaitUntil([watched, generation] { return watched->finished || generation != generation_; });
            // The pause after the answer shrinks with the time the call took. A delay of 1 s and a
            // call of 0.5 s leave 1 - 0.35 = 0.65 s; a call of 1.4 s leaves 0.02 s, which is not
            // above 0.1 and becomes 0.07 s.
            const double t = head->DelayTime() - 0.7 * progress->duration;
            if (generation == generation_) co_await engine::WaitForSecondsRealtime(static_cast<float>(t > 0.1 ? t : 0.07));
        }
        // A main scene that started meanwhile (or an answer given at once that reset the queue) has emptied
        // the lists; the calls made since are drained by the routine the first of them started, so this one
        // only steps aside.
        if (generation != generation_) co_return;
        // Popped only after the generation test, since the front could otherwise be a call made
        // after the reset, or the list could be empty.
        waitingList_.pop_front();
    }
}

// Asks HasInstance first, so Instance() is used only when there is a manager.
bool BackendRequestManager::isNetProcess() {
    if (!HasInstance()) return false;
    const BackendRequestManager* manager = Instance();
    return !manager->waitingList_.empty() || !manager->processList_.empty();
}

// Raising the generation makes old replies and the draining routine stop. Clearing processList_
// frees the slot at once, which matters because a dropped reply never calls its finish callback.
void BackendRequestManager::ResetData() {
    ++generation_;
    waitingList_.clear();
    processList_.clear();
}

void BackendRequestManager::OnDestroy() { ResetData(); }

// --- the direct path ----------------------------------------------------------------------------

void BackendRequestManager::NetErrorLog(int32_t error, const std::string& reasonOfError, const std::string& errLog) {
    // Sent without handlers and with the result ignored: a report that fails causes no further
    // report.
    ExecuteCloudScriptRequest request;
    request.FunctionName = "netErrorLog";
    request.FunctionParameter = Json{{"error", error}, {"reasonOfError", reasonOfError}, {"errLog", errLog}};
    request.GeneratePlayStreamEvent = true;
    (void)BackendClient::DirectExecuteCloudScript(std::move(request), nullptr, nullptr);
}

BackendRequestManager::ClientErrMessage BackendRequestManager::GetClientErrorLog(std::string device, std::string errMsg,
                                                                                 std::string stack) {
    const auto& trail = Debug::debugStacks();
    return {std::move(device), std::vector<std::string>(trail.begin(), trail.end()), std::move(errMsg),
            std::move(stack)};
}

// The callback hears of success only. A script error ends silently, while a failed or refused call
// leaves a log line.
void BackendRequestManager::ClientErrorLog(const ClientErrMessage& message, std::function<void()> callback) {
    ExecuteCloudScriptRequest request;
    request.FunctionName = "clientErrorLog";
    request.FunctionParameter = Json::parse(ToJson(message));
    request.GeneratePlayStreamEvent = true;
    const auto refused = BackendClient::DirectExecuteCloudScript(
        std::move(request),
        [callback = std::move(callback)](const ExecuteCloudScriptResult& result) {
            if (!result.Error && callback) callback();
        },
        [](const BackendError& error) { Debug::Log("ClientErrorLog: " + error.message); });
    if (refused) Debug::Log("ClientErrorLog: " + refused->message);
}

} // namespace game
