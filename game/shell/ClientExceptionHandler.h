// Keeps the first unhandled error of a run as a report under "CLIENT_ERR", to be sent to the backend
// after the next successful login.
#pragma once

#include <functional>
#include <string>

#include "game/backend/BackendRequestManager.h"
#include "game/shell/MonoSingleton.h"

namespace game {

class ClientExceptionHandler : public ChildMonoSington<ClientExceptionHandler> {
public:
    static constexpr const char* kPrefKey = "CLIENT_ERR";

    ~ClientExceptionHandler() override;

    /// Listens to the engine log (kind exception) and the unhandled-error hook; repeated calls are harmless.
    void AddExceptionHandler();
    /// Stores one report per run.
    void SendLog(const std::string& condition, const std::string& stackTrace);
    /// When a report is stored: reads it, deletes it and hands it to `send` (the backend's error log).
    /// A stored value that is not a report is dropped.
    void SendSaveLog(const std::function<void(const BackendRequestManager::ClientErrMessage&)>& send);

    void Init() override {}
    void ResetData() override {}

    bool _isSaveSendLog = false;

    /// The device part of a report: the model and a hash of the device id, never the id itself.
    static std::string DeviceText();

private:
    int logHook_ = 0;
};

} // namespace game
