/*
 * Answers small questions for other code about distances, the platform and the focused widget. The
 * platform answer and the list of input fields are kept in static members, so later calls reuse
 * them until, for the fields, the selectable count changes or a reference goes dead.
 */
#include "game/shell/CommonUtil.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/Scene.h"
#include "game/shell/ApplicationEx.h"

namespace game {

float CommonUtil::DistanceMultiply(const engine::Vector3& a, const engine::Vector3& b) {
    return (a - b).sqrMagnitude();
}

bool CommonUtil::IsTargetInRange(const engine::Vector3& own, const engine::Vector3& target, float range) {
    // With range 9, a target 2.9 away passes (8.41) and one exactly 3 away does not.
    return DistanceMultiply(own, target) < range;
}

bool CommonUtil::isAndroidGPG() {
    if (_isAndroidGPG == -1) {
        auto device = engine::Application::platform();
        bool desktop =
            device == engine::RuntimePlatform::LinuxPlayer || device == engine::RuntimePlatform::WindowsPlayer;
        // The conditional covers the whole && expression, so the cache gets 1 or 0 and the
        // platform is not asked again.
        _isAndroidGPG = ApplicationEx::platform() == APP_PLATFORM::Android && desktop ? 1 : 0;
    }
    return _isAndroidGPG == 1;
}

bool CommonUtil::IsInputForcers() {
    const int selectables = engine::ui::Selectable::allSelectableCount();
    // a field gone (a scene replaced by one with as many widgets) also means gathering again
    bool stale = std::any_of(InputFields.begin(), InputFields.end(), [](const auto& f) { return !f; });
    if (selectables != prvSelectableCount || stale) {
        InputFields.clear();
        for (engine::ui::InputField* field : engine::FindObjectsOfType<engine::ui::InputField>())
            InputFields.emplace_back(field);
        prvSelectableCount = selectables;
    }
    for (const auto& field : InputFields)
        if (field && field->isFocused() && !field->readOnly && field->isActiveAndEnabled()) return true;
    return false;
}

} // namespace game
