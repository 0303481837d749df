// Purgatory ("PurgatoryGame"): a timed fight against the strong monsters of the player's next floor.
// After a 3-second countdown the monsters appear one by one, 2 seconds apart, and chase the hero; the
// run is won when all of them die before the time runs out. Then a 2-second pause, the win flag into the
// inter-scene data and the main scene again. A confirmed exit leaves at once as a loss.
#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/modes/ModeControllerOf.h"

namespace engine {
class SceneObject;
}

namespace game {

class HeroIdentity;
class InterSceneManager;
class MobIdentity;
class UIPopupToast;
class UIViewFade;
class UIViewFloatingHUD;
class UIViewPurgatory;

class IngamePurgatoryController : public ModeControllerOf<IngamePurgatoryController> {
public:
    // scene references (set by the scene's builder)
    engine::Ref<UIViewFloatingHUD> _uiViewFloatingHUD;
    engine::Ref<UIViewPurgatory> _uiViewPurgatory;
    engine::Ref<UIPopupToast> _uiPopupToast;
    engine::Ref<UIViewFade> _uiViewFade;
    engine::Ref<engine::SceneObject> _actors;
    engine::Vector3 _heroStartPoint{};
    engine::Quaternion _heroStartRotation{};
    /// One per monster, in monster order.
    std::vector<engine::Vector3> _mobStartPoints;

    bool _isPlay = false;
    /// The floor's row in the purgatory table: the player's cleared floor count.
    int _currentStage = 0;
    engine::Ref<HeroIdentity> _heroIdentity;
    std::vector<engine::Ref<MobIdentity>> _mobIdentities;

    float _totalTime = 0;
    float _remainTime = 0;
    float _respawnTime = 2;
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
    /// Starts the finish: fade, the win flag, main scene; once.
    void FinishGame(bool isWin);
    /// Refreshes the floating HUD.
    void CheckMobHp();

    bool IsPlay() const { return _isPlay; }
    HeroIdentity* GetHeroIdentity() const { return _heroIdentity.get(); }
    const std::vector<engine::Ref<MobIdentity>>& MobIdentities() const { return _mobIdentities; }

    void Start() override;

private:
    void InitPurgatory();
    void RefreshData();
    engine::Routine BattleRoutine();
    engine::Routine SpawnRoutine();
    engine::Routine FinishRoutine(bool isWin);
    /// The monsters that died since the last frame: their death plays and their visual goes 3 s later.
    int CountNewDeaths();
    void CheckTimeAndKills();
    bool finishing = false;
};

} // namespace game
