#include "game/battle/MobIdentity.h"

#include <algorithm>

#include "engine/NavAgent.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/EffectController.h"
#include "game/battle/HeroIdentity.h"
#include "game/battle/MobAnimation.h"
#include "game/battle/NumberMainController.h"
#include "game/modes/IngameMainController.h"
#include "game/shell/Debug.h"

namespace game {

namespace {

bool ActiveSceneLoaded() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene && scene->isLoaded();
}

void ShowHeroHitEffect(const engine::SceneObject& at) {
    if (auto* effects = EffectController::Instance()) effects->ShowHitEffect(at, true);
}

} // namespace

void MobIdentity::Awake() {
    if (!navMeshAgent) navMeshAgent = gameObject().GetComponent<engine::NavAgent>();
}

float MobIdentity::LeftHPRatio() const {
    if (HP <= SoftNumber(0)) return 0;
    return SoftNumber::GetRatio(HP, MaxHP);
}

void MobIdentity::AttackByDemage(DamageInfo damageInfo, BaseIdentity* target, KillCallback attackByMonsterKill) {
    PrcDemage(damageInfo, target, attackByMonsterKill);
    ShowHeroHitEffect(gameObject());
    if (auto* stage = IngameMainController::Instance()) stage->OnMonsterHit(damageInfo.isDoubleAttack);
    // A follow-up only keeps hitting a monster the main hit left alive.
    if (HP > SoftNumber(0)) StartFollowUps(damageInfo, target, attackByMonsterKill);
}

void MobIdentity::PrcDemage(DamageInfo damageInfo, BaseIdentity* target, KillCallback attackByMonsterKill) {
    const bool wasAlive = HP > SoftNumber(0);
    HP = HP - SoftNumber::FromBigInteger(damageInfo.damageToGive);
    if (auto* stage = IngameMainController::Instance()) {
        stage->tally.damage = stage->tally.damage + damageInfo.damageToGive;
        if (wasAlive && HP <= SoftNumber(0)) ++stage->tally.kills;
    }
    if (HP <= SoftNumber(0)) {
        StopAttackByDemageDotCoroutine();
        if (attackByMonsterKill) attackByMonsterKill(target);
        if (navMeshAgent) navMeshAgent->SetEnabled(false);
    }
    if (damageInfo.isDoubleAttack) {
        DamageInfo half = damageInfo;
        half.damageToGive = damageInfo.damageToGive / BigInteger(2);
        BaseIdentity::PrcDemage(std::move(half), target, attackByMonsterKill, 0.2f, 2);
    } else {
        BaseIdentity::PrcDemage(std::move(damageInfo), target, attackByMonsterKill);
    }
}

void MobIdentity::MercenarySkillByDemage(DamageInfo damageInfo, BaseIdentity* target, int skillIdx, bool isFirstAttack,
                                         KillCallback attackByMonsterKill) {
    PrcDemage(std::move(damageInfo), target, std::move(attackByMonsterKill));
    if (!isFirstAttack) return;
    if (auto* stage = IngameMainController::Instance()) stage->OnMercenarySkillHit(skillIdx);
    ShowHeroHitEffect(gameObject());
}

void MobIdentity::EnableNavigation() {
    if (!navMeshAgent) navMeshAgent = gameObject().GetComponent<engine::NavAgent>();
    if (navMeshAgent) navMeshAgent->SetEnabled(true);
}

void MobIdentity::ResetNormal(float delay) {
    StopCoroutine(resetCoroutine);
    resetCoroutine = StartCoroutine(ResetNormalCoroutine(delay));
}

engine::Routine MobIdentity::ResetNormalCoroutine(float delay) {
    if (delay != 0) co_await engine::WaitForSeconds(delay);
    if (!ActiveSceneLoaded()) co_await engine::NextFrame();
    StopAttackByDemageDotCoroutine();
    IsDying = false;
    isBoss(false);
    if (const auto* numbers = NumberMainController::Instance()) {
        MaxHP = HP = SoftNumber::FromBigInteger(numbers->FinalMonsterHP);
        Bounty = numbers->FinalGoldIncome;
    }
    EnableNavigation();
    const UserModel* user = ServerNetworkManager::LiveUser();
    if (navMeshAgent) navMeshAgent->speed = Speed() * (user ? user->AccessoryMonsterSpeedBonus : 1.0f);
    transform().SetLocalScale(engine::Vector3::one());

    auto* stage = IngameMainController::Instance();
    MobAnimation* animation = mobAnimation.get();
    if (stage && animation && user) {
        const SettingModel* setting = ServerNetworkManager::LiveSetting();
        const int perWorld = setting ? setting->MaxStageInWorld : 20;
        const int world = perWorld > 0 ? (user->SelectedStage - 1) / perWorld : 0;
        const auto& rows = stage->SpawnMobList();
        const size_t row = static_cast<size_t>(((world % 5) + 5) % 5);
        if (row < rows.size() && !rows[row].MobList.empty()) {
            const auto& ids = rows[row].MobList;
            animation->RefreshVisual("Mobs/Visuals/" + ids[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ids.size())))]);
        } else {
            Debug::LogWarning("No monster models for world " + std::to_string(world));
        }
    }
    if (animation) {
        HeroIdentity* hero = heroIdentity.get();
        animation->Reset(hero ? &hero->gameObject() : nullptr, GetSpawnPosition(), false);
    }
}

void MobIdentity::ResetBoss() {
    StopCoroutine(resetCoroutine);
    StopAttackByDemageDotCoroutine();
    IsDying = false;
    isBoss(true);
    if (const auto* numbers = NumberMainController::Instance()) {
        MaxHP = HP = SoftNumber::FromBigInteger(numbers->FinalBossHP);
        Bounty = numbers->FinalGoldIncome * BigInteger(10);
    }
    EnableNavigation();
    transform().SetLocalScale({1.75f, 1.75f, 1.75f});
    engine::Vector3 point = transform().position();
    HeroIdentity* hero = heroIdentity.get();
    if (hero) {
        const engine::Transform& heroT = hero->transform();
        if ((point - heroT.position()).sqrMagnitude() > 25) point = heroT.position() + heroT.forward() * 5;
    }
    if (MobAnimation* animation = mobAnimation.get()) animation->Reset(hero ? &hero->gameObject() : nullptr, point, true);
}

engine::Vector3 MobIdentity::GetSpawnPosition() {
    auto* stage = IngameMainController::Instance();
    if (!stage) return engine::Vector3::zero();
    struct Scored {
        engine::Vector3 point;
        float score;
    };
    std::vector<Scored> scored;
    HeroIdentity* hero = heroIdentity.get();
    for (const auto& spawn : stage->SpawnPositionList()) {
        if (!spawn) continue;
        const engine::Vector3 p = spawn->transform().position();
        float score = 0;
        // A monster standing on the point makes it infinitely crowded, as it should.
        for (const auto& mob : stage->MobIdentityList())
            if (mob) score += 1 / (mob->transform().position() - p).sqrMagnitude();
        if (hero) score += 1 / (hero->transform().position() - p).sqrMagnitude();
        scored.push_back({p, score});
    }
    if (scored.empty()) return engine::Vector3::zero();
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.score < b.score; });
    const int pool = static_cast<int>(scored.size()) / 4;
    return scored[pool == 0 ? 0 : static_cast<size_t>(engine::Random::Range(0, pool))].point;
}

} // namespace game
