// The hero outside the stage hunt: the duel of the arena and the tower, the fallen-angel bosses,
// purgatory's monsters, and the raids, where the boss is only a figure and the hero books its hits on
// itself.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/EffectController.h"
#include "game/battle/HeroAnimation.h"
#include "game/battle/HeroIdentity.h"
#include "game/battle/MobIdentity.h"
#include "game/modes/IngameArenaController.h"
#include "game/modes/IngameArenaOfFallenAngelController.h"
#include "game/modes/IngameGuildRaidController.h"
#include "game/modes/IngamePurgatoryController.h"
#include "game/modes/IngameRaidController.h"
#include "game/shell/Debug.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/Numbers.h"

namespace game {

namespace {

// GuildRelicType::GUILD_RAID_ATTACK.
constexpr int32_t kGuildRaidAttackRelic = 0;
// Purgatory strikes reach five units whatever the skill.
constexpr float kPurgatoryReachSq = 25;
// Squared distance, so it means 5 units. CloseInThenAttack compares with a strict "greater than",
// so a target at exactly 5 units counts as close and the hero turns to it instead of walking.
constexpr float kCloseEnoughSq = 25;

bool IsPlaying(const IngameArenaOfFallenAngelController* arena) { return arena && arena->IsPlaying(); }

/// The hero's multiplier of guild-raid hits from its guild's relic; 1 without one.
int32_t GuildRaidAttackMultiplier() {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) return 1;
    // The first relic of the guild-raid attack type decides the result and the search ends there.
    // A multiplier of zero or less is treated as no multiplier.
    for (GuildRelicModel& relic : live->GuildRelicData.GuildRelicList) {
        if (relic.RelicType != kGuildRaidAttackRelic) continue;
        const int32_t multiplier = relic.GuildRaidAttackMultiplier();
        if (multiplier > 0) return multiplier;
        // A relic without its balance row would wipe every hit.
        Debug::LogError("No guild-raid attack value for the relic " + relic.Id + "; the hit is not multiplied");
        return 1;
    }
    return 1;
}

} // namespace

// --- booking the hero's own hits

int32_t HeroIdentity::GuildRaidScoreOf(const BigInteger& damage, float guildRaiddamageRate) {
    // A hit without damage has no logarithm; it scores nothing.
    if (damage <= BigInteger(0)) return 0;
    // Damage 1,000,000 at rate 1.5 gives 6 x 1.5 = 9 points. The floor comes after the rate, so
    // damage 500 at rate 2 gives floor(5.39) = 5, not 4.
    return TruncateToInt32(std::floor(BigInteger::Log10(damage) * static_cast<double>(guildRaiddamageRate)));
}

void HeroIdentity::AttackByDemage(DamageInfo damageInfo, BaseIdentity* target, KillCallback attackByMonsterKill) {
    // The kill callback is withheld from the booking and handed to the follow-ups alone.
    PrcDemage(damageInfo, target, nullptr);
    if (_isForArena && target)
        if (auto* effects = EffectController::Instance()) effects->ShowHitEffect(target->gameObject(), false);
    StartFollowUps(damageInfo, target, attackByMonsterKill);
}

void HeroIdentity::PrcDemage(DamageInfo damageInfo, BaseIdentity* target, KillCallback) {
    // The guild raid is tested before the raid, so a hero with both flags set books points and no
    // damage. Points are floored per hit and then added: two hits of 1,000 at rate 1 give 3 + 3 =
    // 6. A mode without a branch here gets just the number on screen.
    if (_isForGuildRaid) {
        if (auto* guildRaid = IngameGuildRaidController::Instance())
            guildRaid->HeroScore += GuildRaidScoreOf(damageInfo.damageToGive, damageInfo.guildRaiddamageRate);
    } else if (_isForRaid) {
        if (auto* raid = IngameRaidController::Instance())
            raid->HeroDamage = raid->HeroDamage + damageInfo.damageToGive;
    } else if (_isForArena) {
        if (auto* arena = IngameArenaController::Instance()) {
            // A reference, so the sum lands in the arena controller itself. Both duelists run this
            // code, and _isMine picks the side that is credited.
            BigInteger& tally = _isMine ? arena->HeroDamage : arena->EnemyDamage;
            tally = tally + damageInfo.damageToGive;
        }
    }
    HUDAddDameage(damageInfo, target);
}

// --- shared steps

engine::Routine HeroIdentity::StepWait(float seconds) {
    float elapsed = 0;
    // The limit is worked out again each frame, so a speed change takes effect in mid-wait. With
    // 0.6 seconds at speed 2 the limit is 0.3; if the speed drops to 1 on the way, it becomes 0.6
    // and the time already passed still counts.
    while (elapsed < seconds / SpeedToUse()) {
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
    }
}

engine::Routine HeroIdentity::ApproachWhileSearching() {
    float searching = 0;
    while (IsRunning()) {
        searching += engine::Time::deltaTime();
        // After 2.5 seconds of walking the target is searched again, so a long approach does not
        // hang on to a choice made at its start. The count restarts from zero and the search
        // repeats while the walk lasts.
        if (searching >= 2.5f) {
            searching = 0;
            FindTarget();
        }
        co_await engine::NextFrame();
    }
}

// The shared approach of the arena, fallen-angel and purgatory modes. The distance is measured
// once, at the start; after that the animation companion does the walking and this routine waits
// for IsRunning to turn false. Without a target it ends with no attack. The raw target pointer is
// not used after the first wait, during which the target could change.
engine::Routine HeroIdentity::CloseInThenAttack(Approach approach, void (HeroIdentity::*attack)(int)) {
    const BaseIdentity* target = targetIdentity.get();
    if (!target) co_return;
    if ((target->transform().position() - transform().position()).sqrMagnitude() > kCloseEnoughSq) {
        if (heroAnimation && approach == Approach::Hero)
            heroAnimation->ApproachTargetHero();
        else if (heroAnimation)
            heroAnimation->ApproachTargetMob();
    } else {
        FaceTarget();
    }
    if (approach == Approach::MobSearching)
        co_await ApproachWhileSearching();
    else
        while (IsRunning()) co_await engine::NextFrame();
    // UseSkillActive supplies the skill index and the member pointer leads to the attack of the
    // mode. Those attack methods check the hero's state and the cooldown again, so a call made
    // here can still come to nothing.
    UseSkillActive([this, attack](int skill) { (this->*attack)(skill); });
}

void HeroIdentity::FaceWorldOrigin() {
    engine::Vector3 to = engine::Vector3::zero() - transform().position();
    // Dropping the height keeps the hero upright while it turns. A hero standing on the origin's
    // vertical axis has no direction to look in and keeps its rotation.
    to.y = 0;
    if (to.sqrMagnitude() > 0) transform().SetRotation(engine::Quaternion::LookRotation(to));
}

// --- arena and tower

void HeroIdentity::AttackHeroAfterMoveToHero() {
    if (isAttacking || IsRunning() || !isAlive) return;
    // Replaces an earlier approach, so two of them cannot both end in an attack. The strike runs
    // as a coroutine of its own, outside this handle, and is not cut short by the stop.
    StopCoroutine(moveCoroutine);
    moveCoroutine = StartCoroutine(AttackHeroAfterMoveToHeroCoroutine());
}

engine::Routine HeroIdentity::AttackHeroAfterMoveToHeroCoroutine() {
    co_await CloseInThenAttack(Approach::Hero, &HeroIdentity::AttackHero);
}

void HeroIdentity::AttackHero(int skillIndex) {
    // The cooldown call must stay last: it uses up the charge, and the short circuit keeps a busy
    // or dead hero from spending it for nothing.
    if (isAttacking || !isAlive || !ResetSkillCoolTimeWhenSkillUse(skillIndex)) return;
    StartCoroutine(AttackHeroCoroutine(skillIndex));
}

engine::Routine HeroIdentity::AttackHeroCoroutine(int skillIndex) {
    isAttacking = true;
    bool hit = false;
    // The index goes in and may come back changed. Timing, animation, reach and damage below
    // follow the new index, while the cooldown was already spent on the old one.
    const bool isExSkillUse = CheckSkillExUse(skillIndex, skillIndex);
    const auto [before, after] = GetAttackDuration(skillIndex);
    FaceTarget();
    PlaySkillAnimation(skillIndex, isExSkillUse);

    co_await engine::WaitForSeconds(before / SpeedToUse());

    // The target is read again after the wait, since it may have been replaced or be gone by the
    // time the blow lands.
    if (BaseIdentity* target = targetIdentity.get()) {
        const auto [reach, forwardOnly] = GetSkillDistanceAndForward(skillIndex);
        const engine::Vector3 at = target->transform().position();
        const float d2 = (at - transform().position()).sqrMagnitude();
        // Reach is squared, so a quarter of it is half the distance. With a reach of 36, a
        // forward-only skill strikes up to 6 units ahead, but a target within 3 units is struck
        // even from behind.
        if (d2 <= reach && (!forwardOnly || IsAhead(at) || d2 <= reach / 4)) {
            hit = true;
            // Called on the attacker, not on the target: the duel is a tally of damage per side,
            // which PrcDemage adds up.
            AttackByDemage(GetDamageCalculateResult(skillIndex != 0, skillIndex, isExSkillUse, false, false), target,
                           nullptr);
        }
    }
    if (skillIndex == 0 && heroAnimation) {
        if (hit)
            heroAnimation->PlayImpactSound();
        else
            heroAnimation->PlayNoImpactSound();
    }

    co_await engine::WaitForSeconds(after / SpeedToUse());
    isAttacking = false;
}

// --- fallen-angel arena

void HeroIdentity::FindArenaOfFallenAngelTarget() {
    // Cleared first, so that with no arena or no living boss the hero is left without a target
    // rather than with a stale one.
    targetIdentity = {};
    const IngameArenaOfFallenAngelController* arena = IngameArenaOfFallenAngelController::Instance();
    if (!arena) return;
    std::vector<std::pair<float, BaseIdentity*>> keyed;
    for (const auto& ref : arena->MobList)
        if (BaseIdentity* boss = ref.get()) keyed.emplace_back(TargetKey(*boss), boss);
    // The stable sort keeps the list order for equal keys. The key favours bosses ahead: one 4
    // units away behind the hero ranks as 7 and loses to one 6 units ahead.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, boss] : keyed)
        if (!boss->IsDying) return void(targetIdentity = engine::Ref<BaseIdentity>(boss));
}

void HeroIdentity::ArenaOfFallenAngelAttack() {
    if (!IsPlaying(IngameArenaOfFallenAngelController::Instance())) return;
    if (isAttacking || IsRunning() || !isAlive) return;
    StopCoroutine(moveCoroutine);
    moveCoroutine = StartCoroutine(ArenaOfFallenAngelAttackCoroutine());
}

engine::Routine HeroIdentity::ArenaOfFallenAngelAttackCoroutine() {
    // The search must come first, because CloseInThenAttack gives up when there is no target.
    FindTarget();
    co_await CloseInThenAttack(Approach::MobSearching, &HeroIdentity::AttackArenaOfFallenAngelBoss);
}

void HeroIdentity::AttackArenaOfFallenAngelBoss(int skillIndex) {
    // Checked again here because the arena may have stopped playing during the approach.
    if (!IsPlaying(IngameArenaOfFallenAngelController::Instance())) return;
    if (isAttacking || !isAlive || !ResetSkillCoolTimeWhenSkillUse(skillIndex)) return;
    StartCoroutine(AttackArenaOfFallenAngelBossCoroutine(skillIndex));
}

engine::Routine HeroIdentity::AttackArenaOfFallenAngelBossCoroutine(int skillIndex) {
    isAttacking = true;
    bool hit = false;
    const bool isExSkillUse = CheckSkillExUse(skillIndex, skillIndex);
    const auto [before, after] = GetAttackDuration(skillIndex);
    // The earlier target may have fallen since the approach, so the hero picks and faces a new one
    // before the animation starts. The target sets the facing; the strike itself goes through the
    // whole boss list.
    FindTarget();
    FaceTarget();
    PlaySkillAnimation(skillIndex, isExSkillUse);

    co_await StepWait(before);

    const auto [reach, forwardOnly] = GetSkillDistanceAndForward(skillIndex);
    if (const IngameArenaOfFallenAngelController* arena = IngameArenaOfFallenAngelController::Instance()) {
        // A copy: a felled soldier stays in the list, but the list may be rebuilt by the arena.
        const std::vector<engine::Ref<BaseIdentity>> bosses = arena->MobList;
        for (const auto& ref : bosses) {
            BaseIdentity* boss = ref.get();
            if (!boss || boss->IsDying) continue;
            const engine::Vector3 at = boss->transform().position();
            const float d2 = (at - transform().position()).sqrMagnitude();
            // The duel's reach test turned round to skip misses: beyond the reach, or not ahead
            // and farther than half the distance.
            if (d2 > reach || (forwardOnly && d2 > reach / 4 && !IsAhead(at))) continue;
            hit = true;
            // Called on the boss, unlike in the duel, so the boss takes the hit. The damage is
            // worked out anew for each boss struck.
            boss->AttackByDemage(GetDamageCalculateResult(skillIndex != 0, skillIndex, isExSkillUse, false, false),
                                 boss, nullptr);
        }
    }
    // Played once per strike, however many bosses were hit.
    if (hit) HitEffectAndSound(skillIndex);

    co_await StepWait(after);
    isAttacking = false;
}

// --- purgatory

void HeroIdentity::FindPurgatroyTarget(BaseIdentity* target) {
    // A target handed in is taken as it is, without the checks that the search below applies.
    if (target) return void(targetIdentity = engine::Ref<BaseIdentity>(target));
    targetIdentity = {};
    const IngamePurgatoryController* purgatory = IngamePurgatoryController::Instance();
    if (!purgatory) return;
    float best = 2147483648.0f;
    for (const auto& ref : purgatory->MobIdentities()) {
        MobIdentity* mob = ref.get();
        if (!mob || !mob->gameObject().activeInHierarchy() || mob->IsDying || mob->HP <= SoftNumber(0)) continue;
        const float d2 = (mob->transform().position() - transform().position()).sqrMagnitude();
        // The strict comparison keeps the earlier monster in the list when two are equally near.
        if (d2 < best) {
            best = d2;
            targetIdentity = engine::Ref<BaseIdentity>(mob);
        }
    }
}

void HeroIdentity::AttackPurgatoryBossAfterMoveToPurgatoryBoss() {
    if (isAttacking || IsRunning() || !isAlive) return;
    // Also ends an approach that is still waiting for a target, a state in which neither
    // isAttacking nor IsRunning holds back a new call.
    StopCoroutine(moveCoroutine);
    moveCoroutine = StartCoroutine(AttackPurgatoryBossAfterMoveCoroutine());
}

engine::Routine HeroIdentity::AttackPurgatoryBossAfterMoveCoroutine() {
    // The play state is read once, at the start. The routine then waits for a target to be set
    // from outside, as it does not search for one itself.
    const IngamePurgatoryController* purgatory = IngamePurgatoryController::Instance();
    if (!purgatory || !purgatory->IsPlay()) co_return;
    while (!targetIdentity) co_await engine::NextFrame();
    co_await CloseInThenAttack(Approach::Mob, &HeroIdentity::AttackPurgatoryBoss);
}

void HeroIdentity::AttackPurgatoryBoss(int skillIndex) {
    if (isAttacking || !isAlive || !ResetSkillCoolTimeWhenSkillUse(skillIndex)) return;
    StartCoroutine(AttackPurgatoryBossCoroutine(skillIndex));
}

engine::Routine HeroIdentity::AttackPurgatoryBossCoroutine(int skillIndex) {
    isAttacking = true;
    bool hit = false;
    // A basic attack promoted to skill 1 keeps the basic attack's timing.
    const auto [before, after] = GetAttackDuration(skillIndex);
    // Must stay after the timing is read. Animation, damage and hit effect use the index as
    // changed here.
    const bool isExSkillUse = CheckSkillExUse(skillIndex, skillIndex);
    PlaySkillAnimation(skillIndex, isExSkillUse);

    co_await engine::WaitForSeconds(before / SpeedToUse());

    if (const IngamePurgatoryController* purgatory = IngamePurgatoryController::Instance()) {
        // A local copy, so the loop stays valid if a hit changes the controller's list.
        const std::vector<engine::Ref<MobIdentity>> mobs = purgatory->MobIdentities();
        for (const auto& ref : mobs) {
            MobIdentity* mob = ref.get();
            if (!mob || mob->IsDying || mob->HP <= SoftNumber(0)) continue;
            // Monsters in any direction are struck, not just the current target. Exactly 5 units
            // is a miss: an offset of 3 and 4 gives 9 + 16 = 25, which is skipped.
            if ((mob->transform().position() - transform().position()).sqrMagnitude() >= kPurgatoryReachSq) continue;
            hit = true;
            mob->AttackByDemage(GetDamageCalculateResult(skillIndex != 0, skillIndex, isExSkillUse, false, false),
                                mob, nullptr);
        }
    }
    if (hit)
        HitEffectAndSound(skillIndex);
    else if (skillIndex == 0 && heroAnimation)
        heroAnimation->PlayNoImpactSound();

    co_await engine::WaitForSeconds(after / SpeedToUse());
    isAttacking = false;
}

// --- raid and guild raid

void HeroIdentity::SettingBaseRaidController(BaseRaidController* baseRaidController) {
    _raidController = engine::Ref<BaseRaidController>(baseRaidController);
}

engine::Vector3 HeroIdentity::GetSpawnPositionForRaid() {
    const BaseRaidController* raid = _raidController.get();
    if (!raid) return transform().position();
    bool found = false;
    float lowest = std::numeric_limits<float>::infinity();
    engine::Vector3 best = transform().position();
    for (const auto& spawn : raid->SpawnPositionList()) {
        if (!spawn) continue;
        const engine::Vector3 p = spawn->transform().position();
        // The score adds up the inverse squared distances to the allies, so one close ally
        // outweighs several distant ones. Allies at 2 and 10 units give 0.25 + 0.01 = 0.26, two at
        // 5 units give 0.08, and the second point wins. With no allies the scores are all 0 and
        // the first point is taken.
        float score = 0;
        for (const auto& ally : raid->AllyHeroList())
            if (ally) score += 1 / (ally->transform().position() - p).sqrMagnitude();
        // An ally standing right on a point makes its score infinite, which is not below the
        // starting value; the found flag still lets the first point through.
        if (!found || score < lowest) {
            found = true;
            lowest = score;
            best = p;
        }
    }
    return best;
}

void HeroIdentity::AttackRaidBossAfterMoveToRaidBoss() {
    if (isAttacking || IsRunning() || !isAlive) return;
    // Raids have no approach: the hero turns where it stands and goes straight to the choice of
    // skill.
    FaceWorldOrigin();
    UseSkillActive([this](int skill) { AttackRaidBoss(skill); });
}

void HeroIdentity::AttackRaidBoss(int skillIndex) {
    const BaseRaidController* raid = _raidController.get();
    if (!raid || !raid->IsPlaying() || isAttacking || !isAlive) return;
    // A skill still cooling down is not used at all.
    if (!ResetSkillCoolTimeWhenSkillUse(skillIndex)) return;
    // Counted after the checks and the cooldown, so refused attempts do not add to it, while basic
    // attacks do.
    if (auto* scenes = InterSceneManager::Instance()) ++scenes->RaidSkillUseCount;
    StartCoroutine(AttackRaidBossCoroutine(skillIndex));
}

engine::Routine HeroIdentity::AttackRaidBossCoroutine(int skillIndex) {
    isAttacking = true;
    const bool isExSkillUse = CheckSkillExUse(skillIndex, skillIndex);
    const auto [before, after] = GetAttackDuration(skillIndex);
    PlaySkillAnimation(skillIndex, isExSkillUse);

    co_await StepWait(before);

    // There is no reach or target test in a raid, so an attack that gets through the wait books
    // its damage.
    DamageInfo record = GetDamageCalculateResult(skillIndex != 0, skillIndex, isExSkillUse, false, false);
    if (_isForGuildRaid) {
        // Applied before the points are worked out, so it acts through the logarithm. At rate 2,
        // damage 1,000 scores 6; a multiplier of 10 makes it 10,000 and 8 points, not 60.
        const BigInteger multiplier(GuildRaidAttackMultiplier());
        record.damageToGive = record.damageToGive * multiplier;
        record.damageToGive_2 = record.damageToGive_2 * multiplier;
    }
    // The hero passes itself as the target, and its own override adds the hit to the raid's tally.
    AttackByDemage(std::move(record), this, nullptr);
    HitEffectAndSound(skillIndex);

    co_await StepWait(after);
    isAttacking = false;
}

void HeroIdentity::FakeAttack() {
    if (isAttacking || !isAlive) return;
    FaceWorldOrigin();
    StartCoroutine(FakeAttackCoroutine(UseFakeSkilActive()));
}

engine::Routine HeroIdentity::FakeAttackCoroutine(int skillIndex) {
    // Set before the random delay, so further FakeAttack calls are ignored while this one is
    // pending.
    isAttacking = true;
    const bool isExSkillUse = CheckSkillExUse(skillIndex, skillIndex);
    // A random delay of up to a second keeps allies that start together from striking in step.
    co_await engine::WaitForSeconds(engine::Random::Range(0.0f, 1.0f));
    const auto [before, after] = GetAttackDuration(skillIndex);
    const BaseRaidController* raid = _raidController.get();
    // Checked after the delay, during which the raid may have ended. The flag has to be cleared on
    // this way out too, or the ally could not attack again.
    if (!raid || !raid->IsPlaying()) {
        isAttacking = false;
        co_return;
    }
    PlaySkillAnimation(skillIndex, isExSkillUse);
    co_await engine::WaitForSeconds(before / SpeedToUse());
    // Effect and sound only; no damage is worked out or booked for an ally's attack.
    HitEffectAndSound(skillIndex);
    co_await engine::WaitForSeconds(after / SpeedToUse());
    isAttacking = false;
}

} // namespace game
