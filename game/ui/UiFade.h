// Fading a graphic's alpha over time, as a routine of the component that asks for it.
#pragma once

#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine::ui {
class Graphic;
}

namespace game {

/// Moves the graphic's alpha linearly to `to` over `seconds` of scaled time (real time when `unscaled`);
/// stops early when the graphic is gone.
engine::Routine FadeAlpha(engine::Ref<engine::ui::Graphic> graphic, float to, float seconds, bool unscaled);

} // namespace game
