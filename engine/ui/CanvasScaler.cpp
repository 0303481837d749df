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
            s = std::exp2((1 - m) * std::log2(sx) + m * std::log2(sy));
            break;
        }
        case ScreenMatchMode::Expand: s = std::min(sx, sy); break;
        case ScreenMatchMode::Shrink: s = std::max(sx, sy); break;
        }
    }
    return std::isfinite(s) && s > 0 ? s : 1;
}

float CanvasScaler::CurrentScale() const {
    return ScaleFor(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

} // namespace engine::ui
