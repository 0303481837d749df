#include "game/ui/common/PressingButton.h"

namespace game {

void PressingButton::OnPointerDown() {
    // runs on this button; the backend client's object takes the repeat once it exists, so that a
    // hold goes on while the button's own object is hidden
    _pointUpContinue.OnPointerDown(*this, [this] { OnInteraction.Invoke(); });
}

void PressingButton::OnPointerUp() { _pointUpContinue.OnPointerUp(); }

} // namespace game
