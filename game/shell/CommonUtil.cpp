#include "game/shell/CommonUtil.h"

#include "engine/Application.h"
#include "game/shell/ApplicationEx.h"

namespace game {

float CommonUtil::DistanceMultiply(const engine::Vector3& a, const engine::Vector3& b) {
    return (a - b).sqrMagnitude();
}

bool CommonUtil::IsTargetInRange(const engine::Vector3& own, const engine::Vector3& target, float range) {
    return DistanceMultiply(own, target) < range;
}

bool CommonUtil::isAndroidGPG() {
    if (_isAndroidGPG == -1) {
        auto device = engine::Application::platform();
        bool desktop =
            device == engine::RuntimePlatform::LinuxPlayer || device == engine::RuntimePlatform::WindowsPlayer;
        _isAndroidGPG = ApplicationEx::platform() == APP_PLATFORM::Android && desktop ? 1 : 0;
    }
    return _isAndroidGPG == 1;
}

} // namespace game
