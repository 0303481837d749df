#include "game/shell/CommonUtil.h"

namespace game {

float CommonUtil::DistanceMultiply(const engine::Vector3& a, const engine::Vector3& b) {
    return (a - b).sqrMagnitude();
}

bool CommonUtil::IsTargetInRange(const engine::Vector3& own, const engine::Vector3& target, float range) {
    return DistanceMultiply(own, target) < range;
}

} // namespace game
