// The monster of the stage hunt and the stage boss. The stage controller keeps a fixed set of them and
// recycles them: a reset gives fresh hit points, bounty, model and spawn point; hits take hit points;
// the kill goes to the controller through the attacker's callback.
#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/battle/BaseIdentity.h"

namespace engine {
class NavAgent;
}

namespace game {

class HeroIdentity;
class MobAnimation;

class MobIdentity : public BaseIdentity {
public:
    engine::Ref<HeroIdentity> heroIdentity;
    engine::Ref<MobAnimation> mobAnimation;
    engine::Ref<engine::NavAgent> navMeshAgent;

    MobAnimation* GetMobAnimation() const { return mobAnimation.get(); }
    /// HP over MaxHP; 0 once HP is not above 0.
    float LeftHPRatio() const;
    bool IsFullHP() const { return HP == MaxHP; }

    void ResetNormal(float delay);
    void ResetBoss();
    /// A monster of the rune dungeon, after delay seconds.
    void ResetNormalRuneDungeon(float delay);
    /// A monster of the player's next purgatory floor, after delay seconds; left hidden for the battle.
    void ResetPurgatory(float delay);
    /// Restarts the chase of the hero from where the monster stands.
    void ResetPurgatoryMobAnimation();
    /// Binds the monster to a living hero, else to the scene's first hero.
    void FindPurgatoryTarget(HeroIdentity* hero);
    /// The model path of a purgatory boss id by its kind ("Class", "Mob", "Pet" before the first "_").
    static std::string PurgatoryModelPath(const std::string& bossId);

    void AttackByDemage(DamageInfo damageInfo, BaseIdentity* target, KillCallback attackByMonsterKill) override;
    void PrcDemage(DamageInfo damageInfo, BaseIdentity* target, KillCallback attackByMonsterKill) override;
    using BaseIdentity::PrcDemage;
    void MercenarySkillByDemage(DamageInfo damageInfo, BaseIdentity* target, int skillIdx, bool isFirstAttack,
                                KillCallback attackByMonsterKill);

    engine::Vector3 GetSpawnPosition();
    engine::Vector3 GetSpawnPositionForRuneDungeon();

    void Awake() override;

private:
    engine::Routine ResetNormalCoroutine(float delay);
    engine::Routine ResetNormalRuneDungeonCoroutine(float delay);
    engine::Routine ResetPurgatoryCoroutine(float delay);
    void EnableNavigation();
    /// Takes the hit and finishes a dying monster's own steps; true when it killed. The caller reports the
    /// kill afterwards.
    bool BookDamage(DamageInfo damageInfo, BaseIdentity* target, const KillCallback& attackByMonsterKill);

    engine::RoutineHandle resetCoroutine;
};

} // namespace game
