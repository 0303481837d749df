// Keeps the screen awake while the game runs and applies the frame-rate option.
#pragma once

#include "engine/Component.h"

namespace game {

class OptionManager;

class PerformanceManager : public engine::Behaviour {
public:
    /// The scene's component: cached, else the first in the loaded scenes; null when none.
    static PerformanceManager* Instance();

    /// Sets the engine's target frame rate to the option (60 for -1), loading the options first when
    /// they are not loaded yet. Uses the scene's options when none are given.
    static void AdjustFramerate(OptionManager* options = nullptr);

protected:
    void Awake() override;
};

} // namespace game
