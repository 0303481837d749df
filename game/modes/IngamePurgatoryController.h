// Purgatory ("PurgatoryGame"): a timed fight against the strong monsters of the player's next floor.
// The hero fights the monsters listed here; the battle routine is not built yet.
#pragma once

#include <vector>

#include "engine/Ref.h"
#include "game/modes/ModeControllerOf.h"

namespace game {

class HeroIdentity;
class MobIdentity;

class IngamePurgatoryController : public ModeControllerOf<IngamePurgatoryController> {
public:
    bool _isPlay = false;
    /// The floor's row in the purgatory table: the player's cleared floor count.
    int _currentStage = 0;
    engine::Ref<HeroIdentity> _heroIdentity;
    std::vector<engine::Ref<MobIdentity>> _mobIdentities;

    bool IsPlay() const { return _isPlay; }
    HeroIdentity* GetHeroIdentity() const { return _heroIdentity.get(); }
    const std::vector<engine::Ref<MobIdentity>>& MobIdentities() const { return _mobIdentities; }
};

} // namespace game
