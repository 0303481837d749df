#include "engine/ui/Screen.h"

#include <algorithm>

namespace engine::ui {

void Screen::SetSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

void Screen::Reset() {
    width_ = 1920;
    height_ = 1080;
    orientation_ = ScreenOrientation::LandscapeLeft;
}

} // namespace engine::ui
