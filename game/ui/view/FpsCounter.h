// The frame-rate counter of the stage battle: its text shows while the performance-monitor option is on.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine {
class SceneObject;
namespace ui {
class Text;
} // namespace ui
} // namespace engine

namespace game {

class FpsCounter : public engine::Behaviour {
public:
    static constexpr float kPeriod = 0.5f;
    engine::Ref<engine::ui::Text> text;

    /// The counter's text for `frames` drawn in `seconds` of real time: "FPS 60".
    static std::string CounterText(int frames, double seconds);
    /// Follows the option; while shown, counts the frame and every half second of real time shows the
    /// rate of that half second.
    void Update() override;

private:
    int frames_ = 0;
    double elapsed_ = 0;
};

/// The counter in the canvas's bottom left corner, its text hidden until the option is on.
FpsCounter& BuildFpsCounter(engine::SceneObject& canvas);

} // namespace game
