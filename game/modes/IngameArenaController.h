// The arena and tower duel: the player's hero against an opponent's hero built from the records the
// out-of-battle controller stored before the scene loaded. Each side's damage is tallied by its hero;
// after 22 seconds the side with more damage wins, and a fight that turns one-sided after 9 seconds
// ends early with the weaker hero's death. The result goes back through the inter-scene data.
#pragma once

#include <cstdint>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/modes/ModeControllerOf.h"
#include "game/shell/BigInteger.h"

namespace engine {
class PostEffectVolume;
}

namespace game {

class HeroIdentity;
class UIViewArena;
class UIViewFade;
class UIPopupArenaContinueInfo;

class IngameArenaController : public ModeControllerOf<IngameArenaController> {
public:
    static constexpr float ArenaBattleTotalTime = 22;
    static constexpr float BattleSkipTimeRate = 4;
    /// From then on the player's moves are ignored.
    static constexpr float MoveEndTime = 17;
    /// From then on a one-sided fight may end early.
    static constexpr float ColdGameStartTime = 9;

    /// Damage dealt in this fight by the own hero and by the opponent.
    BigInteger HeroDamage = 0;
    BigInteger EnemyDamage = 0;
    /// Battle frames in which a tally changed.
    int32_t AttackCount = 0;
    float PassedTime = 0;
    bool isPlaying = false;
    bool _isSpeedButtonClickable = false;
    engine::Ref<HeroIdentity> heroIdentity;
    engine::Ref<HeroIdentity> opponentIdentity;
    engine::Ref<UIViewArena> uiViewArena;
    engine::Ref<UIViewFade> uiViewFade;
    /// The scene's series banner, shown when a series' fight starts.
    engine::Ref<UIPopupArenaContinueInfo> uiPopupArenaContinueInfo;
    engine::Ref<engine::PostEffectVolume> postEffectVolume;
    engine::Vector3 inputDirection{};
    float passed = 0;

    bool IsPlaying() const { return isPlaying; }
    bool IsSpeedButtonClickable() const { return _isSpeedButtonClickable; }
    HeroIdentity* GetHeroIdentity() const { return heroIdentity.get(); }
    HeroIdentity* HeroIdentityOf() const { return heroIdentity.get(); }
    /// Whole seconds left, truncated toward zero.
    int32_t LeftTime() const { return static_cast<int32_t>(ArenaBattleTotalTime - PassedTime); }

    void ReadyForAttack();
    void ReadyForSkill(int skillIndex);
    void ReadyForMove(engine::Vector3 targetPosition);
    void StopMove();
    void SetArenaSpeedRate(bool isUp);
    void FinishGame();
    /// Ends a one-sided fight early: the own share of the damage below 10 % or above 90 %.
    void CheckColdGame(bool isHeroChanged, bool isEnemyChanged);
    /// The own hero's share of the damage with one added to each side, in single precision.
    static float DamageShare(const BigInteger& hero, const BigInteger& enemy);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void InitBattle();
    engine::Routine BattleRoutine();
    void CheckTime();
    void CheckAttack();
    void CheckMove();
    void CheckAutoBehavior();
    void CheckEnemyAttack();
    void CheckValueChanges();
    void MovementInput();
    float StepWait() const;

    BigInteger previousHeroDamage = -1;
    BigInteger previousEnemyDamage = -1;
    int32_t previousLeftTime = -1;
    bool finished = false;
};

} // namespace game
