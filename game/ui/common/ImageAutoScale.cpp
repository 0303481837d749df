#include "game/ui/common/ImageAutoScale.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/ui/ScreenRatio.h"
#include "game/ui/common/AspectRatioModifier.h"

namespace game {

void ImageAutoScale::Awake() {
    const float r = AspectRatioModifier::ScreenRatio(engine::ui::Screen::width(), engine::ui::Screen::height());
    AspectRatioModifier::MatchScalers(canvasScalers, r >= kNarrowScreenRatio ? 1.0f : 0.0f);
    engine::ui::Image* picture = image.get();
    engine::ui::RectTransform* rect = picture ? picture->rectTransform() : nullptr;
    if (!rect) return;
    const float v = std::min(1920.0f - 1080.0f * r, 0.0f);
    const float u = std::min(1080.0f - 1920.0f / r, 0.0f);
    // the edge setters take insets: negative ones grow the rectangle
    rect->SetTop(v);
    rect->SetBottom(v);
    rect->SetLeft(u);
    rect->SetRight(u);
}

} // namespace game
