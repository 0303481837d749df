// The fallen-angel arena ("ArenaOfFallenAngelGame"): a timed damage run against Michael or Uriel's
// soldiers, whose hits add to the run's total, from which the score is taken. After a 3-second
// countdown the run plays for the mode's time; then the targets idle, the result goes into the
// inter-scene data and the main scene comes back. A confirmed quit leaves at once with a zero result.
#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/modes/ModeControllerOf.h"
#include "game/model/FallenAngelConfigModel.h"
#include "game/shell/BigInteger.h"

namespace game {

class BaseIdentity;
class HeroIdentity;
class InterSceneManager;
class MichaelIdentity;
class SoldierOfUrielIdentity;
class UIPopupToast;
class UIViewArenaOfFallenAngel;
class UIViewFade;
class UIViewFloatingHUD;
class UrielAnimation;

class IngameArenaOfFallenAngelController : public ModeControllerOf<IngameArenaOfFallenAngelController> {
public:
    // scene references (set by the scene's builder)
    engine::Ref<UIViewFloatingHUD> _uiViewFloatingHUD;
    engine::Ref<UIViewArenaOfFallenAngel> _uiViewArenaOfFallenAngel;
    engine::Ref<UIPopupToast> _uiPopupToast;
    engine::Ref<UIViewFade> _uiViewFade;
    engine::Vector3 _heroStartPoint{};
    engine::Quaternion _heroStartRotation{};
    engine::Ref<MichaelIdentity> _michaelTransform;
    engine::Ref<UrielAnimation> _urielTransform;
    std::vector<engine::Ref<SoldierOfUrielIdentity>> _soldierOfUriel;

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
    /// The running damage (in the display form; "0" until it passes 1) and its rank into the view.
    void RefreshDamageText();
    /// Starts the finish: fade, result, main scene; once.
    void FinishGame(bool didQuit);
    /// The rank table of the boss fought.
    static const std::vector<FallenAngelRankModel>& RankTable();

    bool IsPlaying() const { return _isPlaying; }
    float RemainTime() const { return _remainTime; }
    HeroIdentity* GetHeroIdentity() const { return _heroIdentity.get(); }

    void Start() override;

private:
    void InitArenaOfFallenAngel();
    engine::Routine BattleRoutine();
    engine::Routine FinishRoutine(bool didQuit);
    void StartBattle();
    void EndBattle();
    bool finishing = false;
};

} // namespace game
