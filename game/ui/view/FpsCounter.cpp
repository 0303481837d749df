/*
 * Counts frames against unscaled time and writes the average rate to a label each time kPeriod has
 * passed, while the option is on.
 */
#include "game/ui/view/FpsCounter.h"

#include <cmath>
#include <cstdint>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/shell/Format.h"
#include "game/shell/OptionManager.h"
#include "game/ui/PopupLayout.h"

namespace game {

std::string FpsCounter::CounterText(int frames, double seconds) {
    // Zero seconds gives 0 instead of a division by zero; 31 frames in 0.508 seconds give 61.02,
    // shown as 61.
    const int64_t rate = seconds > 0 ? static_cast<int64_t>(std::llround(frames / seconds)) : 0;
    return Format("FPS {0}", rate);
}

void FpsCounter::Update() {
    engine::ui::Text* shown = text.get();
    if (!shown) return;
    OptionManager* options = OptionManager::Instance();
    const bool on = options && options->IsPerformanceMonitorOn();
    if (shown->gameObject().activeSelf() != on) {
        shown->gameObject().SetActive(on);
        // Starts a new period, so frames counted before the option changed do not enter the next
        // rate.
        frames_ = 0;
        elapsed_ = 0;
    }
    if (!on) return;
    ++frames_;
    elapsed_ += engine::Time::unscaledDeltaTime();
    if (elapsed_ < kPeriod) return;
    shown->SetText(CounterText(frames_, elapsed_));
    frames_ = 0;
    elapsed_ = 0;
}

FpsCounter& BuildFpsCounter(engine::SceneObject& canvas) {
    engine::SceneObject& root = layout::Box("FPS Counter", &canvas, {160, 30}, {-860, -525}).gameObject();
    auto& counter = root.AddComponent<FpsCounter>();
    engine::ui::Text& label = layout::Label("FPS Text", &root, {160, 30}, {}, 22, engine::ui::TextAnchor::MiddleLeft);
    // Only the label's own object is hidden; the counter sits on the parent, which stays active to
    // notice the option turning on.
    label.gameObject().SetActive(false);
    counter.text = engine::Ref<engine::ui::Text>(label);
    return counter;
}

} // namespace game
