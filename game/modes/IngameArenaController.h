// The arena and tower duel: the player's hero against an opponent's hero built from the records the
// out-of-battle controller stored before the scene loaded. Each side's damage is tallied by its hero;
// the battle routine itself is not built yet.
#pragma once

#include <cstdint>

#include "engine/Ref.h"
#include "game/modes/ModeControllerOf.h"
#include "game/shell/BigInteger.h"

namespace game {

class HeroIdentity;

class IngameArenaController : public ModeControllerOf<IngameArenaController> {
public:
    static constexpr float ArenaBattleTotalTime = 22;
    static constexpr float BattleSkipTimeRate = 4;

    /// Damage dealt in this fight by the own hero and by the opponent.
    BigInteger HeroDamage = 0;
    BigInteger EnemyDamage = 0;
    int32_t AttackCount = 0;
    float PassedTime = 0;
    bool isPlaying = false;
    engine::Ref<HeroIdentity> heroIdentity;
    engine::Ref<HeroIdentity> opponentIdentity;

    bool IsPlaying() const { return isPlaying; }
    HeroIdentity* GetHeroIdentity() const { return heroIdentity.get(); }
    /// Whole seconds left, truncated toward zero.
    int32_t LeftTime() const { return static_cast<int32_t>(ArenaBattleTotalTime - PassedTime); }
};

} // namespace game
