// Purgatory ("PurgatoryGame"): a timed fight against the strong monsters of the player's next floor.
// The hero fights the monsters listed here. The timer and the kill count of a battle frame are here; the
// scene's start, countdown, spawns and view are not built yet.
#pragma once

#include <string>
#include <vector>

#include "engine/Ref.h"
#include "game/modes/ModeControllerOf.h"

namespace game {

class HeroIdentity;
class InterSceneManager;
class MobIdentity;

class IngamePurgatoryController : public ModeControllerOf<IngamePurgatoryController> {
public:
    bool _isPlay = false;
    /// The floor's row in the purgatory table: the player's cleared floor count.
    int _currentStage = 0;
    engine::Ref<HeroIdentity> _heroIdentity;
    std::vector<engine::Ref<MobIdentity>> _mobIdentities;

    float _totalTime = 0;
    float _remainTime = 0;
    int _killMobCount = 0;
    int _targetKillCount = 0;
    bool _isWin = false;

    /// One battle frame while playing: the time falls by the frame's time (never below 0; the run stops
    /// at 0), then the monsters that died this frame count. Killing the last one wins, even in the frame
    /// in which the time ran out.
    void BattleFrame(float deltaTime, int killedThisFrame);
    /// The timer gauge: the time left of the whole, 0 to 1.
    float TimerGauge() const;
    /// The timer text: the whole seconds left.
    std::string TimerText() const;
    /// The battle's outcome into the inter-scene data.
    void RecordResult(InterSceneManager& data) const;

    bool IsPlay() const { return _isPlay; }
    HeroIdentity* GetHeroIdentity() const { return _heroIdentity.get(); }
    const std::vector<engine::Ref<MobIdentity>>& MobIdentities() const { return _mobIdentities; }
};

} // namespace game
