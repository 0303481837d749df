// Small shared helpers: the actors' distance tests (ranges compare squared distances), the engine-object
// liveness test and the cached store-edition answer.
#pragma once

#include "engine/Math.h"
#include "engine/Ref.h"

namespace game {

class CommonUtil {
public:
    /// The squared distance between two points.
    static float DistanceMultiply(const engine::Vector3& a, const engine::Vector3& b);
    /// True when the squared distance is strictly below the range value itself (not squared).
    static bool IsTargetInRange(const engine::Vector3& own, const engine::Vector3& target, float range);

    /// None when the object is missing or already destroyed (also earlier in this frame), else the object.
    /// Takes a Ref: a raw pointer cannot tell a freed object from a live one.
    template <class T> static T* Obj(const engine::Ref<T>& object) { return object.get(); }

    /// The Android edition runs in a play-on-PC environment. Here the platform's answer is whether the
    /// Android edition (every edition but the PC store's) runs on a desktop system. Asked once, then cached.
    static bool isAndroidGPG();
    /// The cached answer: -1 not yet asked, 0 no, 1 yes.
    static inline int _isAndroidGPG = -1;
};

} // namespace game
