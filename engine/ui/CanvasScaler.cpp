/*
 * Works out pixels per canvas unit from the screen size and the settings, and keeps the last
 * result until one of those inputs differs.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Screen.h"

namespace engine::ui {

float CanvasScaler::ScaleFor(float w, float h) const {
    float s = 1;
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        s = scaleFactor;
    } else {
        float rw = referenceResolution.x > 0 ? referenceResolution.x : 1920;
        float rh = referenceResolution.y > 0 ? referenceResolution.y : 1080;
        float sx = w / rw, sy = h / rh;
        switch (screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // A blend of logarithms: sx = 2 and sy = 0.5 at m = 0.5 average to 0 and give a scale
            // of 1, where a plain average would give 1.25.
            s = std::exp2((1 - m) * std::log2(sx) + m * std::log2(sy));
            break;
        }
        case ScreenMatchMode::Expand: s = std::min(sx, sy); break;
        case ScreenMatchMode::Shrink: s = std::max(sx, sy); break;
        }
    }
    // A screen of width 0 makes the blend NaN even at m = 1 (0 times minus infinity).
    // Canvas::rootSize divides by the result, so 1 stands in.
    return std::isfinite(s) && s > 0 ? s : 1;
}

float CanvasScaler::CurrentScale() const {
    // Every element placed on the screen asks, each frame: the logarithms are not worked out each time.
    const Inputs now{uiScaleMode, screenMatchMode, referenceResolution, matchWidthOrHeight, scaleFactor,
                     Screen::width(), Screen::height()};
    if (lastScale_ == 0 || !(now == lastInputs_)) {
        lastScale_ = ScaleFor(static_cast<float>(now.width), static_cast<float>(now.height));
        lastInputs_ = now;
    }
    return lastScale_;
}

} // namespace engine::ui
