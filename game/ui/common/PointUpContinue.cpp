#include "game/ui/common/PointUpContinue.h"

#include <algorithm>

namespace game {

PointUpContinue::~PointUpContinue() { _pushKeyUpdateCoroutine.Stop(); }

void PointUpContinue::OnPointerDown(engine::Behaviour& behaviour, Action action) {
    // a second press without a release replaces the running repeat instead of doubling it
    _pushKeyUpdateCoroutine.Stop();
    _behaviour = engine::Ref<engine::Behaviour>(behaviour);
    _upgradeAction = std::move(action);
    isPressed = true;
    isPointUpActionEnabled = true;
    _pushKeyUpdateCoroutine = behaviour.StartCoroutine(Repeat());
}

void PointUpContinue::OnPointerUp() {
    if (isPressed && isPointUpActionEnabled && isAvailableUpgrade && _upgradeAction) _upgradeAction();
    _pushKeyUpdateCoroutine.Stop();
    _pushKeyUpdateCoroutine = {};
    isPressed = false;
    isPointUpActionEnabled = false;
}

engine::Routine PointUpContinue::Repeat() {
    float wait = kFirstGap;
    while (isPressed) {
        co_await engine::WaitForSecondsRealtime(wait);
        wait = std::max(kShortestGap, wait - kGapStep);
        if (isAvailableUpgrade && _upgradeAction) _upgradeAction();
        isPointUpActionEnabled = false;
    }
}

} // namespace game
