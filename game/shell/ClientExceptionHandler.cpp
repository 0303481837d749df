/*
 * Turns unhandled errors into one stored report per run and gives it out later.
 * AddExceptionHandler connects two sources, the engine log and the unhandled-error handler, and
 * both end in SendLog, which saves the report to the preferences. SendSaveLog takes it from there
 * and passes it to the caller's function.
 */
#include "game/shell/ClientExceptionHandler.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "game/shell/Sha256.h"

namespace game {

ClientExceptionHandler::~ClientExceptionHandler() {
    if (logHook_) engine::Log::RemoveHook(logHook_);
}

void ClientExceptionHandler::AddExceptionHandler() {
    if (logHook_) return;
    logHook_ = engine::Log::AddHook([this](const std::string& condition, const std::string& stack, engine::LogType type) {
        if (type == engine::LogType::Exception) SendLog(condition, stack);
    });
    // This handler is not removed by the destructor, so it captures nothing and looks the instance
    // up when it fires.
    engine::Application::SetUnhandledErrorHandler(
        [](const std::string& message, const std::string& stack) {
            if (HasInstance()) Instance()->SendLog(message, stack);
        });
}

std::string ClientExceptionHandler::DeviceText() {
    return engine::Application::deviceModel() + "_" + Sha256Hex(engine::Application::deviceUniqueIdentifier());
}

void ClientExceptionHandler::SendLog(const std::string& condition, const std::string& stackTrace) {
    if (_isSaveSendLog) return;
    auto report = BackendRequestManager::GetClientErrorLog(DeviceText(), condition, stackTrace);
    engine::Prefs::SetString(kPrefKey, ToJson(report));
    engine::Prefs::Save();
    // Raised after the save; later errors in the run then return at the top, so the first report
    // stays.
    _isSaveSendLog = true;
}

void ClientExceptionHandler::SendSaveLog(
    const std::function<void(const BackendRequestManager::ClientErrMessage&)>& send) {
    if (!engine::Prefs::HasKey(kPrefKey)) return;
    std::string text = engine::Prefs::GetString(kPrefKey);
    // Saved at once, like the report itself: a crash before the next save must not send it twice.
    engine::Prefs::DeleteKey(kPrefKey);
    engine::Prefs::Save();
    BackendRequestManager::ClientErrMessage report;
    if (auto status = FromJson(report, text); !status) {
        Debug::LogWarning("ClientExceptionHandler: dropped a stored report that does not parse: " + status.error);
        return;
    }
    if (send) send(report);
}

} // namespace game
