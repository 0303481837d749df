// The stat engine of the stage battle and of every screen outside battles: bound to the signed-in
// player's records, refreshed by every growth action, buff change and stage load.
#pragma once

#include "game/battle/NumberProcess.h"

namespace game {

class BaseMobController;

class NumberMainController : public NumberProcessOf<NumberMainController> {
public:
    /// The full refresh, then the stage hero's walking speed, which follows the costumes and relics.
    void Refresh() override;
};

/// The walking speed of the hero of a running battle, after its numbers changed; nothing without one.
void AdjustHeroMoveSpeed(BaseMobController* battle);

} // namespace game
