// Small scene helpers of the pools.
#pragma once

#include <string>

#include "engine/SceneObject.h"

namespace game {

class Utils {
public:
    /// A new object named name + "_Root" under the object "Instances" (created when missing).
    static engine::SceneObject& CreateRoot(const std::string& name);
};

} // namespace game
