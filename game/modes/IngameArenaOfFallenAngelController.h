// The fallen-angel arena ("ArenaOfFallenAngelGame"): a timed damage run against Michael or Uriel's
// soldiers, whose hits add to the run's total, from which the score is taken. The timer, the rank text
// and the result are here; the scene's start, countdown and view are not built yet.
#pragma once

#include <string>
#include <vector>

#include "engine/Ref.h"
#include "game/modes/ModeControllerOf.h"
#include "game/model/FallenAngelConfigModel.h"
#include "game/shell/BigInteger.h"

namespace game {

class BaseIdentity;
class HeroIdentity;
class InterSceneManager;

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

    /// The run's time: while playing, the remaining time falls by the frame's time, never below 0, and
    /// the run stops at 0.
    void CheckTime(float deltaTime);
    /// The timer text: the whole seconds left.
    std::string TimerText() const;
    /// The rank text of the damage dealt so far against the boss's table ("1" when no row holds it).
    std::string RankText(const std::vector<FallenAngelRankModel>& table) const;
    /// The run's result into the inter-scene data: the score, its rank and the damage as decimal digits
    /// (the server recomputes the score from them); a quit reports 0, 0 and "0".
    void RecordResult(bool didQuit, const std::vector<FallenAngelRankModel>& table, InterSceneManager& data) const;

    bool IsPlaying() const { return _isPlaying; }
    float RemainTime() const { return _remainTime; }
    HeroIdentity* GetHeroIdentity() const { return _heroIdentity.get(); }
};

} // namespace game
