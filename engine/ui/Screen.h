// The device screen as the UI sees it: size in pixels, orientation and the rotations allowed, and the full
// screen flag. 1920 x 1080 landscape until the window (or a test) sets it.
#pragma once

#include <cstdint>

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

    /// The rotations automatic rotation may turn to.
    static inline bool autorotateToPortrait = true;
    static inline bool autorotateToPortraitUpsideDown = true;
    static inline bool autorotateToLandscapeLeft = true;
    static inline bool autorotateToLandscapeRight = true;

    static bool fullScreen() { return fullScreen_; }
    /// Asks for the full screen or a window; the window applies the request at its next frame.
    static void SetFullScreen(bool on);
    /// Asks for a size and the full-screen flag at once; the size is taken at once (a window may then
    /// report the size it really got).
    static void SetResolution(int width, int height, bool fullScreen);
    /// Counts the requests, so that a window applies each once.
    static uint64_t requests() { return requests_; }

    /// Back to 1920 x 1080 landscape, windowed, every rotation allowed (tests).
    static void Reset();

private:
    static inline int width_ = 1920, height_ = 1080;
    static inline ScreenOrientation orientation_ = ScreenOrientation::LandscapeLeft;
    static inline bool fullScreen_ = false;
    static inline uint64_t requests_ = 0;
};

} // namespace engine::ui
