// The screen-shape rule shared by the popups' top bars and the ratio modifier: screens narrower than
// 16:9 (ratio below 1.7) get a height offset that keeps the 1920-wide layout inside the screen.
#pragma once

#include <cmath>

namespace game {

constexpr float kNarrowScreenRatio = 1.7f;

/// floor((1920 / ratio - 1080) × 0.5): 180 on a 4:3 screen, 60 on a 16:10 one.
inline float NarrowScreenHeightOffset(float ratio) { return std::floor((1920.0f / ratio - 1080.0f) * 0.5f); }

} // namespace game
