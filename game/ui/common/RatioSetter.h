// Hands an image's width-to-height ratio to its own copy of the image's material, once when it starts
// (the animated-offset shader zooms by it).
#pragma once

#include "engine/Component.h"

namespace game {

class RatioSetter : public engine::Behaviour {
public:
    static constexpr const char* kZoomProperty = "AnimatedOffsetUV_ZoomX_1";

protected:
    void Start() override;
};

} // namespace game
