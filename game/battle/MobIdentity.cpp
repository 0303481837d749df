/*
 * Keeps a monster's hit points, takes the damage dealt to it and prepares it for its next life in
 * the stage, the rune dungeon or purgatory. Hits go through BookDamage, which lowers HP, feeds the
 * totals of the modes present and tells its caller whether HP has run out; the caller reports the
 * kill as its last step. The delayed resets share one routine handle, so a new one replaces one
 * still waiting. Resets fill HP and enable navigation before handing the monster to MobAnimation,
 * whose chase loop needs a living actor.
 */
#include "game/battle/MobIdentity.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/NavAgent.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/EffectController.h"
#include "game/battle/HeroIdentity.h"
#include "game/battle/MobAnimation.h"
#include "game/battle/NumberMainController.h"
#include "game/battle/SpawnPositions.h"
#include "game/battle/NumberPurgatoryController.h"
#include "game/battle/NumberRuneDungeonController.h"
#include "game/model/BalanceInfoManager.h"
#include "game/modes/IngameMainController.h"
#include "game/modes/IngameRuneDungeonController.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/Numbers.h"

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

// HP can fall below zero when a hit exceeds what is left, so that case is cut off at 0 before the
// division.
float MobIdentity::LeftHPRatio() const {
    if (HP <= SoftNumber(0)) return 0;
    return SoftNumber::GetRatio(HP, MaxHP);
}

void MobIdentity::AttackByDemage(DamageInfo damageInfo, BaseIdentity* target, KillCallback attackByMonsterKill) {
    // damageInfo is copied, not moved, because the stage call and the follow-ups below still read
    // it.
    const bool killed = BookDamage(damageInfo, target, attackByMonsterKill);
    ShowHeroHitEffect(gameObject());
    if (auto* stage = IngameMainController::Instance()) stage->OnMonsterHit(damageInfo.isDoubleAttack);
    // A follow-up only keeps hitting a monster the main hit left alive. The kill is reported last: a boss
    // kill resets the stage and may respawn this very monster, which must not inherit the dying one's steps.
    if (!killed) StartFollowUps(damageInfo, target, attackByMonsterKill);
    else if (attackByMonsterKill) attackByMonsterKill(target);
}

// Books a hit without the hit effect, the stage's hit notice or new follow-ups; only the kill is
// reported.
void MobIdentity::PrcDemage(DamageInfo damageInfo, BaseIdentity* target, KillCallback attackByMonsterKill) {
    if (BookDamage(std::move(damageInfo), target, attackByMonsterKill) && attackByMonsterKill) attackByMonsterKill(target);
}

// Common booking step of the three damage methods. It never calls attackByMonsterKill itself but
// passes it to the base class and returns true when HP is at or below zero, so that the caller can
// finish its own steps before reporting the kill.
bool MobIdentity::BookDamage(DamageInfo damageInfo, BaseIdentity* target, const KillCallback& attackByMonsterKill) {
    const bool wasAlive = HP > SoftNumber(0);
    HP = HP - SoftNumber::FromBigInteger(damageInfo.damageToGive);
    // The dungeon counts every hit, also the one that kills.
    if (auto* dungeon = IngameRuneDungeonController::Instance())
        dungeon->HeroDamage = dungeon->HeroDamage + damageInfo.damageToGive;
    if (auto* stage = IngameMainController::Instance()) {
        stage->tally.damage = stage->tally.damage + damageInfo.damageToGive;
        // Only the hit that takes HP from above zero to zero or less counts, so further hits on a
        // dead monster add damage but no second kill.
        if (wasAlive && HP <= SoftNumber(0)) ++stage->tally.kills;
    }
    const bool killed = HP <= SoftNumber(0);
    if (killed) {
        // Done before the caller reports the kill, since that report may respawn this monster. The
        // agent stays off until a reset calls EnableNavigation.
        StopAttackByDemageDotCoroutine();
        if (navMeshAgent) navMeshAgent->SetEnabled(false);
    }
    if (damageInfo.isDoubleAttack) {
        DamageInfo half = damageInfo;
        // HP, the dungeon total and the tally have already taken the full amount; only the base
        // call gets the half. A double attack of 1000 lowers HP by 1000 and passes on 500.
        half.damageToGive = damageInfo.damageToGive / BigInteger(2);
        BaseIdentity::PrcDemage(std::move(half), target, attackByMonsterKill, 0.2f, 2);
    } else {
        BaseIdentity::PrcDemage(std::move(damageInfo), target, attackByMonsterKill);
    }
    return killed;
}

void MobIdentity::MercenarySkillByDemage(DamageInfo damageInfo, BaseIdentity* target, int skillIdx, bool isFirstAttack,
                                         KillCallback attackByMonsterKill) {
    const bool killed = BookDamage(std::move(damageInfo), target, attackByMonsterKill);
    // A skill can hit several times, but only its first hit tells the stage and shows the effect.
    // As in AttackByDemage, the kill comes last.
    if (isFirstAttack) {
        if (auto* stage = IngameMainController::Instance()) stage->OnMercenarySkillHit(skillIdx);
        ShowHeroHitEffect(gameObject());
    }
    if (killed && attackByMonsterKill) attackByMonsterKill(target);
}

void MobIdentity::EnableNavigation() {
    if (!navMeshAgent) navMeshAgent = gameObject().GetComponent<engine::NavAgent>();
    if (navMeshAgent) navMeshAgent->SetEnabled(true);
}

// Stopping the waiting reset first means that only the latest request takes effect.
void MobIdentity::ResetNormal(float delay) {
    StopCoroutine(resetCoroutine);
    resetCoroutine = StartCoroutine(ResetNormalCoroutine(delay));
}

engine::Routine MobIdentity::ResetNormalCoroutine(float delay) {
    // A delay of 0 skips the wait altogether, so the reset is not put off by a frame on that
    // account.
    if (delay != 0) co_await engine::WaitForSeconds(delay);
    if (!ActiveSceneLoaded()) co_await engine::NextFrame();
    StopAttackByDemageDotCoroutine();
    IsDying = false;
    isBoss(false);
    if (const auto* numbers = NumberMainController::Instance()) {
        // Both values are set together, so the monster starts with a full health ratio. Without
        // the number controller it keeps its old values.
        MaxHP = HP = SoftNumber::FromBigInteger(numbers->FinalMonsterHP);
        Bounty = numbers->FinalGoldIncome;
    }
    EnableNavigation();
    const UserModel* user = ServerNetworkManager::LiveUser();
    // The bonus is a factor on the base speed; without a user it is 1 and changes nothing.
    if (navMeshAgent) navMeshAgent->speed = Speed() * (user ? user->AccessoryMonsterSpeedBonus : 1.0f);
    transform().SetLocalScale(engine::Vector3::one());

    auto* stage = IngameMainController::Instance();
    MobAnimation* animation = mobAnimation.get();
    if (stage && animation && user) {
        const int world = IngameMainController::WorldOfStage(user->SelectedStage);
        const auto& rows = stage->SpawnMobList();
        // Worlds repeat over five rows, so world 7 uses row 2. The added 5 keeps a negative world
        // in range, because % keeps the sign in C++: -1 becomes 4.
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
        // Comes after the new model is in place, so the idle trigger reaches the new animator, and
        // after HP is filled, so the chase loop keeps running.
        animation->Reset(hero ? &hero->gameObject() : nullptr, GetSpawnPosition(), false);
    }
}

// Runs at once, without a routine. A normal reset still waiting is stopped first, or it would
// later turn the boss back into an ordinary monster. The model is not replaced and the agent's
// speed is left as it was.
void MobIdentity::ResetBoss() {
    StopCoroutine(resetCoroutine);
    StopAttackByDemageDotCoroutine();
    IsDying = false;
    isBoss(true);
    if (const auto* numbers = NumberMainController::Instance()) {
        MaxHP = HP = SoftNumber::FromBigInteger(numbers->FinalBossHP);
        // Ten times the gold of a normal monster: an income of 300 gives a bounty of 3000.
        Bounty = numbers->FinalGoldIncome * BigInteger(10);
    }
    EnableNavigation();
    transform().SetLocalScale({1.75f, 1.75f, 1.75f});
    engine::Vector3 point = transform().position();
    HeroIdentity* hero = heroIdentity.get();
    if (hero) {
        const engine::Transform& heroT = hero->transform();
        // 25 is 5 units squared. A monster within that distance becomes the boss where it stands;
        // one further away is moved to 5 units in front of the hero.
        if ((point - heroT.position()).sqrMagnitude() > 25) point = heroT.position() + heroT.forward() * 5;
    }
    if (MobAnimation* animation = mobAnimation.get()) animation->Reset(hero ? &hero->gameObject() : nullptr, point, true);
}

engine::Vector3 MobIdentity::GetSpawnPosition() {
    auto* stage = IngameMainController::Instance();
    if (!stage) return engine::Vector3::zero();
    return LeastCrowded(ScoreSpawnPoints(*stage, heroIdentity.get()), engine::Vector3::zero());
}

// Without a dungeon the monster stays where it is, whereas GetSpawnPosition falls back to the
// origin.
engine::Vector3 MobIdentity::GetSpawnPositionForRuneDungeon() {
    auto* dungeon = IngameRuneDungeonController::Instance();
    if (!dungeon) return transform().position();
    return LeastCrowded(ScoreSpawnPoints(*dungeon, heroIdentity.get()), engine::Vector3::zero());
}

// --- rune dungeon and purgatory

void MobIdentity::ResetNormalRuneDungeon(float delay) {
    StopCoroutine(resetCoroutine);
    resetCoroutine = StartCoroutine(ResetNormalRuneDungeonCoroutine(delay));
}

engine::Routine MobIdentity::ResetNormalRuneDungeonCoroutine(float delay) {
    if (delay != 0) co_await engine::WaitForSeconds(delay);
    IsDying = false;
    if (const auto* numbers = NumberRuneDungeonController::Instance())
        MaxHP = HP = SoftNumber::FromBigInteger(numbers->FinalRuneMobHP);
    Bounty = 1;
    EnableNavigation();
    transform().SetLocalScale(engine::Vector3::one());
    if (MobAnimation* animation = mobAnimation.get()) {
        // The two-digit format turns 1 into "RuneMob_01", so every rune monster gets the same
        // model.
        animation->RefreshVisual(Format("Mobs/Visuals/RuneMob_{0:00}", 1));
        HeroIdentity* hero = heroIdentity.get();
        animation->Reset(hero ? &hero->gameObject() : nullptr, GetSpawnPositionForRuneDungeon(), false);
    }
}

// Only the kind is lowered for the comparison; the path keeps the id as written. "Mob_Boss_01"
// gives the kind "mob" and the path "Mobs/Visuals/Mob_Boss_01". An id without "_" is taken whole
// as the kind, and an unknown kind is logged and gets a pet model instead.
std::string MobIdentity::PurgatoryModelPath(const std::string& bossId) {
    // the kind before the first "_", in whatever case the table writes it ("Mob_Boss_01", "mob_boss_01")
    std::string kind = bossId.substr(0, bossId.find('_'));
    // The character goes in as unsigned because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(kind.begin(), kind.end(), kind.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (kind == "class") return Format("Heroes/Visuals/{0}", bossId);
    if (kind == "mob") return Format("Mobs/Visuals/{0}", bossId);
    if (kind == "pet") return Format("Pets/Visuals/{0}", bossId);
    Debug::LogError("MobIdentity: no monster model path for the purgatory boss \"" + bossId + "\"");
    return "Pets/Visuals/Pet_03";
}

void MobIdentity::ResetPurgatory(float delay) {
    StopCoroutine(resetCoroutine);
    resetCoroutine = StartCoroutine(ResetPurgatoryCoroutine(delay));
}

engine::Routine MobIdentity::ResetPurgatoryCoroutine(float delay) {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    // Read before the wait, so a floor cleared during the delay does not change which boss
    // appears.
    const int floor = live ? live->PurgatoryUserInfo.clearedFloor : 0;
    if (delay != 0) co_await engine::WaitForSeconds(delay);
    IsDying = false;
    if (const auto* numbers = NumberPurgatoryController::Instance())
        MaxHP = HP = SoftNumber::FromBigInteger(numbers->FinalPurgatoryBossHP);
    Bounty = 0;
    EnableNavigation();

    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    // Without the balance manager this is an empty table, which the check below handles. The const
    // reference keeps the temporary alive until the routine ends.
    const auto& rows = balance ? balance->PurgatoryStageInfo : BalanceTable<PurgatoryStageInfoModel>{};
    if (rows.empty()) {
        Debug::LogError("MobIdentity: no purgatory floors; the monster keeps its size and model");
        co_return;
    }
    // A player past the last floor meets the last floor's boss.
    const long long last = static_cast<long long>(rows.size()) - 1;
    // The number of cleared floors serves directly as the index of the next one: 3 cleared floors
    // select the fourth row. With 10 rows, 10 cleared floors are cut to index 9, and a negative
    // number to 0.
    const long long index = std::clamp<long long>(floor, 0, last);
    if (index != floor) Debug::LogWarning("MobIdentity: no purgatory floor " + std::to_string(floor));
    const PurgatoryStageInfoModel& row = *rows.At(index);
    // a percent; a decimal text ("150.0") reads as the number it writes
    const std::optional<double> scale = ParseDouble(row.Scale);
    if (!scale || !std::isfinite(*scale) || *scale <= 0) Debug::LogError("PurgatoryStageInfo " + row.Id + ": Scale is no number");
    // A scale that is unreadable, not finite, zero or negative counts as 100 percent, which leaves
    // the size unchanged. "150.0" gives a factor of 1.5.
    const double percent = scale && std::isfinite(*scale) && *scale > 0 ? *scale : 100;
    transform().SetLocalScale(transform().localScale() * static_cast<float>(percent / 100));
    if (MobAnimation* animation = mobAnimation.get()) animation->RefreshVisual(PurgatoryModelPath(row.BossId));
    // The monster ends its set-up inactive and without a chase loop. ResetPurgatoryMobAnimation
    // starts the loop separately and does not activate the object.
    gameObject().SetActive(false);
}

// Starts the chase from the monster's current position. It passes on heroIdentity, so
// FindPurgatoryTarget has to run first if the hero is not yet set; without a hero the monster
// stands idle.
void MobIdentity::ResetPurgatoryMobAnimation() {
    HeroIdentity* hero = heroIdentity.get();
    if (MobAnimation* animation = mobAnimation.get())
        animation->Reset(hero ? &hero->gameObject() : nullptr, transform().position(), false);
}

// Takes the given hero, or logs an error and searches for one; the search may leave the reference
// empty.
void MobIdentity::FindPurgatoryTarget(HeroIdentity* hero) {
    if (hero) return void(heroIdentity = engine::Ref<HeroIdentity>(hero));
    Debug::LogError("_heroIdentity is null");
    heroIdentity = engine::Ref<HeroIdentity>(engine::FindObjectOfType<HeroIdentity>());
}

} // namespace game
