/*
 * Setters for the static screen state: SetFullScreen and SetResolution also raise the request
 * count, while SetSize and Reset leave it as it is.
 */
#include "engine/ui/Screen.h"

#include <algorithm>

namespace engine::ui {

void Screen::SetSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

void Screen::SetFullScreen(bool on) {
    fullScreen_ = on;
    ++requests_;
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
    // Goes through SetSize so the minimum of 1 holds here too: 0 x 720 becomes 1 x 720.
    SetSize(width, height);
    fullScreen_ = fullScreen;
    ++requests_;
}

void Screen::Reset() {
    width_ = 1920;
    height_ = 1080;
    orientation_ = ScreenOrientation::LandscapeLeft;
    autorotateToPortrait = autorotateToPortraitUpsideDown = autorotateToLandscapeLeft = autorotateToLandscapeRight = true;
    fullScreen_ = false;
}

} // namespace engine::ui
