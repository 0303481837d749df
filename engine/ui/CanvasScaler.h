// How a canvas maps its units to screen pixels: by default the 1920 x 1080 reference resolution scaled to
// the screen, matching the height (the game is landscape).
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine::ui {

class CanvasScaler final : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1920, 1080};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    /// 0 matches the width, 1 the height, values between blend them (on a logarithmic scale).
    float matchWidthOrHeight = 1;
    /// Pixels per unit in the constant-pixel mode.
    float scaleFactor = 1;

    /// Pixels per canvas unit for a screen of this size; always above 0.
    float ScaleFor(float screenWidth, float screenHeight) const;
    /// The same for the current screen; worked out again only when the screen or a setting changed.
    float CurrentScale() const;

    /// The kind bit scalers set on their objects (`SceneObject::heldKinds`), beside `ComponentKind`'s and
    /// the layouts': a canvas finds its scaler by it, without comparing types.
    static constexpr unsigned kKind = 16;
    unsigned kindBits() const override { return kKind; }

private:
    struct Inputs {
        ScaleMode mode;
        ScreenMatchMode match;
        Vector2 reference;
        float matchWidthOrHeight, scaleFactor;
        int width, height;
        bool operator==(const Inputs&) const = default;
    };
    mutable Inputs lastInputs_{};
    mutable float lastScale_ = 0; // 0: not yet worked out
};

} // namespace engine::ui
