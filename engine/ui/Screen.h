// The device screen as the UI sees it: size in pixels and orientation. 1920 x 1080 landscape until the
// window (or a test) sets it.
#pragma once

namespace engine::ui {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static ScreenOrientation orientation() { return orientation_; }
    /// Sizes below 1 pixel are raised to 1 so that ratios stay finite.
    static void SetSize(int width, int height);
    static void SetOrientation(ScreenOrientation o) { orientation_ = o; }
    /// Back to 1920 x 1080 landscape (tests).
    static void Reset();

private:
    static inline int width_ = 1920, height_ = 1080;
    static inline ScreenOrientation orientation_ = ScreenOrientation::LandscapeLeft;
};

} // namespace engine::ui
