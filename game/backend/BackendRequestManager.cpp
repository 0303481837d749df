#include "game/backend/BackendRequestManager.h"

#include "game/shell/Debug.h"

namespace game {

BackendRequestManager::ClientErrMessage BackendRequestManager::GetClientErrorLog(std::string device, std::string errMsg,
                                                                                 std::string stack) {
    const auto& trail = Debug::debugStacks();
    return {std::move(device), std::vector<std::string>(trail.begin(), trail.end()), std::move(errMsg),
            std::move(stack)};
}

} // namespace game
