// Canvas matching, safe-zone insets and height offsets by the screen ratio, recalculated whenever the
// screen's size or orientation changes (never on the Windows build).
#pragma once

#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/Screen.h"

namespace engine::ui {
class CanvasScaler;
class RectTransform;
} // namespace engine::ui

namespace game {

class AspectRatioModifier : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::ui::CanvasScaler>> canvasScalers;
    std::vector<engine::Ref<engine::ui::RectTransform>> heightAdjustedUIList;
    bool useDoubleOffset = false;
    /// Inset at the left and right on very wide screens.
    std::vector<engine::Ref<engine::ui::RectTransform>> safeZoneAdjustedUIList;
    /// Widened at the left and right on very wide screens.
    std::vector<engine::Ref<engine::ui::RectTransform>> safeZoneReverseAdjustedUIList;
    float safezoneWidth = 100;
    std::pair<int, int> LastScreenSize{0, 0};
    engine::ui::ScreenOrientation LastOrientation = engine::ui::ScreenOrientation::AutoRotation;

    /// Width over height as floats, inverted when at most 1: at least 1 in either orientation.
    static float ScreenRatio(int width, int height);
    /// Sets every scaler's match value (0 width, 1 height).
    static void MatchScalers(const std::vector<engine::Ref<engine::ui::CanvasScaler>>& scalers, float match);

protected:
    void Awake() override { CheckScreen(); }
    void Start() override;
    void Update() override { CheckScreen(); }

private:
    void CheckScreen();
    void Recalculate();
    void SetSafeZone(float inset);

    // the height offsets apply to the authored offsets, so that a later size change does not add up
    std::vector<std::pair<engine::Vector2, engine::Vector2>> authoredOffsets_;
    bool authoredKept_ = false;
};

} // namespace game
