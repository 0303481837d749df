#include "game/ui/common/AspectRatioModifier.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/shell/ApplicationEx.h"
#include "game/ui/ScreenRatio.h"

namespace game {

namespace {

constexpr float kVeryWideRatio = 1.85f;

} // namespace

void AspectRatioModifier::MatchScalers(const std::vector<engine::Ref<engine::ui::CanvasScaler>>& scalers,
                                       float match) {
    for (const auto& ref : scalers)
        if (engine::ui::CanvasScaler* scaler = ref.get()) scaler->matchWidthOrHeight = match;
}

float AspectRatioModifier::ScreenRatio(int width, int height) {
    float r = static_cast<float>(width) / static_cast<float>(height);
    return r <= 1.0f ? 1.0f / r : r;
}

void AspectRatioModifier::CheckScreen() {
    using engine::ui::Screen;
    std::pair<int, int> size{Screen::width(), Screen::height()};
    if (size == LastScreenSize && Screen::orientation() == LastOrientation) return;
    LastScreenSize = size;
    LastOrientation = Screen::orientation();
    Recalculate();
}

void AspectRatioModifier::SetSafeZone(float inset) {
    for (const auto& ref : safeZoneAdjustedUIList)
        if (engine::ui::RectTransform* rect = ref.get()) {
            rect->SetOffsetMin({inset, rect->offsetMin().y});
            rect->SetOffsetMax({-inset, rect->offsetMax().y});
        }
    for (const auto& ref : safeZoneReverseAdjustedUIList)
        if (engine::ui::RectTransform* rect = ref.get()) {
            rect->SetOffsetMin({-inset, rect->offsetMin().y});
            rect->SetOffsetMax({inset, rect->offsetMax().y});
        }
}

void AspectRatioModifier::Recalculate() {
    if (ApplicationEx::platform() == APP_PLATFORM::Windows) return;
    if (!authoredKept_) {
        for (const auto& ref : heightAdjustedUIList) {
            engine::ui::RectTransform* rect = ref.get();
            authoredOffsets_.emplace_back(rect ? rect->offsetMin() : engine::Vector2{},
                                          rect ? rect->offsetMax() : engine::Vector2{});
        }
        authoredKept_ = true;
    }
    const float r = ScreenRatio(LastScreenSize.first, LastScreenSize.second);
    float h = 0;
    if (r >= kVeryWideRatio) {
        MatchScalers(canvasScalers, 1);
        SetSafeZone(safezoneWidth);
    } else if (r >= kNarrowScreenRatio) {
        MatchScalers(canvasScalers, 1);
        SetSafeZone(0);
    } else {
        MatchScalers(canvasScalers, 0);
        SetSafeZone(0);
        h = NarrowScreenHeightOffset(r) * (useDoubleOffset ? 2.0f : 1.0f);
    }
    for (size_t i = 0; i < heightAdjustedUIList.size() && i < authoredOffsets_.size(); ++i)
        if (engine::ui::RectTransform* rect = heightAdjustedUIList[i].get()) {
            auto [min, max] = authoredOffsets_[i];
            rect->SetOffsetMin({rect->offsetMin().x, min.y + h});
            rect->SetOffsetMax({rect->offsetMax().x, max.y - h});
        }
}

void AspectRatioModifier::Start() {
    if (ApplicationEx::platform() != APP_PLATFORM::Windows) return;
    engine::SceneObject* parent = gameObject().parent();
    if (!parent) return;
    for (const auto& sibling : parent->children()) {
        if (sibling->IsDestroyed() || sibling->name() == "Joystick") continue;
        if (auto* scaler = sibling->GetComponent<engine::ui::CanvasScaler>())
            scaler->screenMatchMode = engine::ui::CanvasScaler::ScreenMatchMode::Expand;
    }
}

} // namespace game
