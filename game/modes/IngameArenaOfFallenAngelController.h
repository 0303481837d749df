// The fallen-angel arena ("ArenaOfFallenAngelGame"): a timed damage run against Michael or Uriel's
// soldiers, whose hits add to the run's total, from which the score is taken. The battle routine and
// the result are not built yet.
#pragma once

#include <vector>

#include "engine/Ref.h"
#include "game/modes/ModeControllerOf.h"
#include "game/shell/BigInteger.h"

namespace game {

class BaseIdentity;
class HeroIdentity;

class IngameArenaOfFallenAngelController : public ModeControllerOf<IngameArenaOfFallenAngelController> {
public:
    /// The targets of this run: Michael, or Uriel's soldiers.
    std::vector<engine::Ref<BaseIdentity>> MobList;
    /// Damage dealt to the targets.
    BigInteger TotalDamage = 0;
    bool _isPlaying = false;
    float _totalTime = 0;
    float _remainTime = 0;
    engine::Ref<HeroIdentity> _heroIdentity;

    bool IsPlaying() const { return _isPlaying; }
    float RemainTime() const { return _remainTime; }
    HeroIdentity* GetHeroIdentity() const { return _heroIdentity.get(); }
};

} // namespace game
