// A full-screen image that keeps its proportions: it grows past the screen's edges instead of stretching.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine::ui {
class CanvasScaler;
class Image;
} // namespace engine::ui

namespace game {

class ImageAutoScale : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::ui::CanvasScaler>> canvasScalers;
    engine::Ref<engine::ui::Image> image;

protected:
    void Awake() override;
};

} // namespace game
