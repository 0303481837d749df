// A button that repeats its interaction while held: a tap raises it once, a hold ever faster. Its
// pointer down and up are bound to the object's pointer events by the scene data.
#pragma once

#include "engine/Component.h"
#include "engine/ui/UiEvent.h"
#include "game/ui/common/PointUpContinue.h"

namespace game {

class PressingButton : public engine::Behaviour {
public:
    engine::ui::UiEvent<> OnInteraction;

    void OnPointerDown();
    void OnPointerUp();

private:
    PointUpContinue _pointUpContinue;
};

} // namespace game
