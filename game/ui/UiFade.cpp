/*
 * A coroutine steps the alpha once per frame from its value at the start, so fading 1 to 0 over 2
 * seconds gives 0.75 after 0.5.
 */
#include "game/ui/UiFade.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/ui/Graphic.h"

namespace game {

engine::Routine FadeAlpha(engine::Ref<engine::ui::Graphic> graphic, float to, float seconds, bool unscaled) {
    engine::ui::Graphic* g = graphic.get();
    if (!g) co_return;
    const float from = g->color.a;
    float elapsed = 0;
    while (elapsed < seconds) {
        co_await engine::NextFrame();
        // The graphic may be destroyed during the wait, so the pointer is fetched anew.
        g = graphic.get();
        if (!g) co_return;
        elapsed += unscaled ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
        g->SetAlpha(from + (to - from) * std::min(1.0f, elapsed / seconds));
    }
    // Also covers a duration of zero or less, where the loop never runs.
    if ((g = graphic.get())) g->SetAlpha(to);
}

} // namespace game
