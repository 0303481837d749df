// Gives a button (or else a toggle) of its object the click sound "Button", once when the object wakes.
#pragma once

#include "engine/Component.h"

namespace game {

class ButtonSoundSetter : public engine::Behaviour {
public:
    bool disabled = false;

    /// An authoring check: an error line when the object carries more than one sound setter.
    void PreventMultipleSetters() const;

protected:
    void Awake() override;
};

} // namespace game
