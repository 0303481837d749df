// The request queue of the backend client. For now: the client error report and how it is built.
#pragma once

#include <string>
#include <vector>

#include "game/model/RecordJson.h"

namespace game {

class BackendRequestManager {
public:
    /// A client error report; its JSON keys are the field names, in this order.
    struct ClientErrMessage {
        std::string device;
        std::vector<std::string> logs;
        std::string errMsg;
        std::string stack;
    };

    /// A new report with the logging trail of the moment as its logs.
    static ClientErrMessage GetClientErrorLog(std::string device, std::string errMsg, std::string stack);
};

HALBERD_RECORD(BackendRequestManager::ClientErrMessage, device, logs, errMsg, stack)

} // namespace game
