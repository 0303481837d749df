// Michael, the single boss of the fallen-angel arena. He cannot die: every hit he takes while the run
// plays adds to the arena's total, from which the score is taken.
#pragma once

#include "engine/Ref.h"
#include "game/battle/BaseIdentity.h"

namespace game {

class FallenAngelAnimation;
class HeroIdentity;

class MichaelIdentity : public BaseIdentity {
public:
    engine::Ref<HeroIdentity> _heroIdentity;
    engine::Ref<FallenAngelAnimation> _animation;

    void Setting();
    void StartBattle();
    void EndBattle();

    void AttackByDemage(DamageInfo damageInfo, BaseIdentity* target, KillCallback attackByMonsterKill) override;
    void PrcDemage(DamageInfo damageInfo, BaseIdentity* target, KillCallback attackByMonsterKill) override;
    using BaseIdentity::PrcDemage;
};

} // namespace game
