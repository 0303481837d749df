// The battle camera's rig: after every frame's updates it eases toward a point offset from the hero
// (turning with the hero while rotation follow is on), and it shakes the camera for skill impacts.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/shell/Enum.h"

namespace engine {
class Transform;
class SceneObject;
} // namespace engine

namespace game {

enum class ShakeAxis { ALL = 0, HORIZONTAL = 1, VERTICAL = 2 };
HALBERD_ENUM_NAMES(ShakeAxis, ALL, HORIZONTAL, VERTICAL)

struct ShakeData {
    int shakeCount = 0;
    float magnitude = 0;
    float cycleTime = 0;
    float startDelayTime = 0;
    ShakeAxis axis = ShakeAxis::ALL;
};

class TargetTrackerLateFollow : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> TargetToFollow;
    /// Turns the offset while rotation follow is off.
    engine::Ref<engine::SceneObject> UpVectorTransform;
    bool FollowRotation = false;
    /// The camera itself, a child of the rig.
    engine::Ref<engine::SceneObject> cameraTransform;
    float followRotationPassed = 0;

    engine::Vector3 Deviation() const { return deviation; }
    void SetDeviation(engine::Vector3 value) { deviation = value; }

    /// Starts a shake unless the player turned camera shake off; shakes may overlap.
    void ShakeCamera(int shakeCount, float magnitude, float cycleTime, float startDelayTime, ShakeAxis axis);
    void ShakeCamera(const ShakeData& data) {
        ShakeCamera(data.shakeCount, data.magnitude, data.cycleTime, data.startDelayTime, data.axis);
    }

    void LateUpdate() override;

private:
    engine::Routine Shake(int shakeCount, float magnitude, float cycleTime, float startDelayTime, ShakeAxis axis);

    engine::Vector3 deviation{};
};

} // namespace game
