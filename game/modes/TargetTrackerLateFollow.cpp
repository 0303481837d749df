/*
 * Eases a camera rig after its target in LateUpdate, and runs shakes as coroutines that displace
 * the camera under that rig. The two paths meet in the rig's position, which LateUpdate moves and
 * a running shake reads again at each step.
 */
#include "game/modes/TargetTrackerLateFollow.h"

#include <algorithm>

#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/shell/OptionManager.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

void TargetTrackerLateFollow::ShakeCamera(int shakeCount, float magnitude, float cycleTime, float startDelayTime,
                                          ShakeAxis axis) {
    if (auto* options = OptionManager::Instance(); options && options->IsCameraShakeOff()) return;
    StartCoroutine(Shake(shakeCount, magnitude, cycleTime, startDelayTime, axis));
}

void TargetTrackerLateFollow::LateUpdate() {
    engine::SceneObject* target = TargetToFollow.get();
    if (!target) return;
    engine::Transform& rig = transform();
    const float dt = engine::Time::deltaTime();
    if (FollowRotation) {
        // Speed climbs from 1 to 2.5 over the first second of rotation follow, so the camera does
        // not snap round; the other branch resets the ramp.
        const float speed = 1 + 1.5f * std::min(followRotationPassed, 1.0f);
        followRotationPassed = std::min(followRotationPassed + dt, 1.0f);
        Vector3 own = rig.eulerAngles();
        Vector3 theirs = target->transform().eulerAngles();
        // The rig keeps its own pitch and takes only yaw and roll from the target.
        Quaternion aimed = Quaternion::Euler(own.x, theirs.y, theirs.z);
        rig.SetRotation(Quaternion::Slerp(rig.rotation(), aimed, speed * dt));
        Vector3 p = target->transform().TransformPoint(deviation);
        rig.SetPosition(rig.position() + (p - rig.position()) * std::clamp(speed * dt, 0.0f, 1.0f));
    } else {
        Vector3 turned = deviation;
        // Subtracting the position leaves only the turned offset; without this object the offset
        // stays in world axes.
        if (engine::SceneObject* up = UpVectorTransform.get())
            turned = up->transform().TransformPoint(deviation) - up->transform().position();
        Vector3 p = target->transform().position() + turned;
        rig.SetPosition(rig.position() + (p - rig.position()) * std::clamp(2.5f * dt, 0.0f, 1.0f));
        followRotationPassed = 0;
    }
}

engine::Routine TargetTrackerLateFollow::Shake(int shakeCount, float magnitude, float cycleTime, float startDelayTime,
                                               ShakeAxis axis) {
    co_await engine::WaitForSeconds(startDelayTime);
    engine::SceneObject* camera = cameraTransform.get();
    // A count of zero or less must stop here, before the division below.
    if (!camera || shakeCount <= 0) co_return;
    const Vector3 origin = camera->transform().localPosition();
    float range = 1;
    // The range shrinks evenly: 4 shakes use 1, 0.75, 0.5 and 0.25 of the magnitude.
    const float step = 1.0f / static_cast<float>(shakeCount);
    for (int n = 0; n < shakeCount; ++n) {
        float dx = 0, dy = 0;
        if (axis == ShakeAxis::VERTICAL) {
            dy = engine::Random::Range(-range, range) * magnitude;
        } else if (axis == ShakeAxis::HORIZONTAL) {
            dx = engine::Random::Range(-range, range) * magnitude;
        } else {
            dx = engine::Random::Range(-range, range) * magnitude;
            dy = engine::Random::Range(-range, range) * magnitude;
        }
        Vector3 rig = transform().position();
        // The camera is fetched again after each wait because it may be gone by then.
        if ((camera = cameraTransform.get())) camera->transform().SetPosition({rig.x + dx, rig.y + dy, rig.z});
        co_await engine::WaitForSeconds(cycleTime);
        range = std::max(range - step, 0.0f);
    }
    if ((camera = cameraTransform.get())) camera->transform().SetLocalPosition(origin);
}

} // namespace game
