// Distance helpers of the actors' targeting and approach: ranges compare squared distances.
#pragma once

#include "engine/Math.h"

namespace game {

class CommonUtil {
public:
    /// The squared distance between two points.
    static float DistanceMultiply(const engine::Vector3& a, const engine::Vector3& b);
    /// True when the squared distance is strictly below the range value itself (not squared).
    static bool IsTargetInRange(const engine::Vector3& own, const engine::Vector3& target, float range);
};

} // namespace game
