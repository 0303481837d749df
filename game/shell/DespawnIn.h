// On a pooled template: gives its object back to the pools a fixed time after each spawn.
#pragma once

#include <string_view>

#include "engine/Component.h"
#include "engine/Message.h"

namespace game {

class DespawnIn : public engine::Behaviour, public engine::MessageReceiver {
public:
    engine::RoutineHandle despawnRoutine;
    /// Game seconds from spawn to give-back (scene data).
    float time = 0;
    float passed = 0;

    void OnMessage(std::string_view message) override;
    /// Gives the object back now.
    void DespawnImmediate();

private:
    engine::Routine CountDown();
};

} // namespace game
