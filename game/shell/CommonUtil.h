// Small shared helpers: the actors' distance tests (ranges compare squared distances), the engine-object
// liveness test, the play-on-PC answer and whether a text field takes the keys.
#pragma once

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/InputField.h"

#include <vector>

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

    /// True while a text input field has the focus and takes typing (the keyboard belongs to it).
    static bool IsInputForcers();
    /// The text input fields of the loaded scenes, gathered again when the count of selectable UI
    /// elements changes.
    static inline std::vector<engine::Ref<engine::ui::InputField>> InputFields;
    static inline int prvSelectableCount = 0;
};

} // namespace game
