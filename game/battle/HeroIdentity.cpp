/*
 * Drives a hero in battle: binding records, charging skills, choosing targets, timing swings and
 * working out the damage of each hit. Reset comes first, because the mode flags, player records
 * and monster controller it sets steer nearly everything else. An attack then runs from
 * AttackMobAfterMoveToMob through target search, approach and skill choice to AttackMob, whose
 * coroutine winds up, strikes the monsters in reach and recovers. Each strike asks
 * GetDamageCalculateResult for a fresh record, built from the numbers of the mode's controller and
 * the player's skill rows. The isAttacking and isAlive flags keep swings and walks from
 * overlapping or starting after death.
 */
#include "game/battle/HeroIdentity.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <nlohmann/json.hpp>

#include "engine/NavAgent.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/EchoIdentity.h"
#include "game/battle/HeroAnimation.h"
#include "game/battle/MercenaryAnimation.h"
#include "game/battle/MercenaryIdentity.h"
#include "game/battle/MobIdentity.h"
#include "game/battle/NumberArenaHeroController.h"
#include "game/battle/NumberArenaOfFallenAngelController.h"
#include "game/battle/NumberArenaOtherController.h"
#include "game/battle/NumberMainController.h"
#include "game/battle/SpawnPositions.h"
#include "game/battle/NumberPurgatoryController.h"
#include "game/battle/NumberRaidController.h"
#include "game/battle/NumberRuneDungeonController.h"
#include "game/model/BuffManager.h"
#include "game/modes/IngameMainController.h"
#include "game/shell/Debug.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/Numbers.h"
#include "game/shell/OptionManager.h"

namespace game {

namespace {

// A bad index or an empty row is logged and counts as power 0, so a product that uses it becomes 0
// instead of reading outside the list.
float RowPower(const auto& rows, int index) {
    if (index < 0 || static_cast<size_t>(index) >= rows.size() || !rows[static_cast<size_t>(index)]) {
        Debug::LogError("No skill row " + std::to_string(index) + " for the hit");
        return 0;
    }
    return rows[static_cast<size_t>(index)]->EffectPower();
}

// A missing row reads as level 0 without a log entry, which callers take as a skill that is not
// learned.
int RowLevel(const auto& rows, size_t index) {
    return index < rows.size() && rows[index] ? rows[index]->Level : 0;
}

/// A fractional factor as an exact integer numerator over 10000 (or 100).
BigInteger Scaled(double value) { return BigInteger(TruncateToInt64(RoundHalfEven(value))); }

// Maps repeat every five worlds: world 2 and world 7 both give 3. Stages on the same map therefore
// share saved positions.
int MapNumberOfStage(int stage) { return IngameMainController::WorldOfStage(stage) % 5 + 1; }

// currentStage holds a map number from MapNumberOfStage, not a stage index. The default of -1
// matches no map counted from 1, so a record without the field is not used.
struct SavedStagePosition {
    int currentStage = -1;
    engine::Vector3 position;
};

/// The saved hold-mode position, or nullopt when the text is not one: a field of the wrong kind (a text,
/// or the null a non-finite float is written as) makes the whole record unusable. Missing fields keep
/// their defaults.
std::optional<SavedStagePosition> ReadSavedStagePosition(const std::string& text) {
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // and so ends in nullopt as well.
    const auto saved = nlohmann::json::parse(text, nullptr, false);
    if (!saved.is_object()) return std::nullopt;
    SavedStagePosition out;
    if (auto it = saved.find("currentStage"); it != saved.end()) {
        if (!it->is_number_integer()) return std::nullopt;
        // Read wide and range-checked before narrowing; otherwise 4294967297 could wrap to 1 and
        // pass for a real map.
        const int64_t map = it->get<int64_t>();
        if (map < INT32_MIN || map > INT32_MAX) return std::nullopt;
        out.currentStage = static_cast<int>(map);
    }
    float* axes[] = {&out.position.x, &out.position.y, &out.position.z};
    const char* names[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        auto it = saved.find(names[i]);
        if (it == saved.end()) continue;
        if (!it->is_number()) return std::nullopt;
        // A number such as 1e300 is valid JSON but too large for a float, so finiteness is tested
        // after the conversion.
        const float value = static_cast<float>(it->get<double>());
        if (!std::isfinite(value)) return std::nullopt;
        *axes[i] = value;
    }
    return out;
}

} // namespace

// --- binding and mode ---

void HeroIdentity::BindRecords(std::shared_ptr<UserModel> user, std::shared_ptr<InventoryModel> inventory) {
    _userModel = std::move(user);
    _userInventoryModel = std::move(inventory);
}

// The first flag that is set decides, and the main controller serves when none is. The result may
// be null, and the damage code then works without numbers.
NumberProcess* HeroIdentity::_numberController() const {
    if (_isForArena)
        return _isMine ? static_cast<NumberProcess*>(NumberArenaHeroController::Instance())
                       : NumberArenaOtherController::Instance();
    if (_isForRaid || _isForGuildRaid) return NumberRaidController::Instance();
    if (_isForRuneDungeon) return NumberRuneDungeonController::Instance();
    if (_isForPurgatory) return NumberPurgatoryController::Instance();
    if (_isForArenaOfFallenAngel) return NumberArenaOfFallenAngelController::Instance();
    return NumberMainController::Instance();
}

// Chooses its controller separately from _numberController: rune dungeon, purgatory and fallen
// angel battles take their attack speed from the main controller. Without a controller the base is
// 1. The result divides the waits of a swing and is passed on to the animations.
float HeroIdentity::SpeedToUse() const {
    const NumberProcess* numbers = nullptr;
    if (_isForArena)
        numbers = _isMine ? static_cast<NumberProcess*>(NumberArenaHeroController::Instance())
                          : NumberArenaOtherController::Instance();
    else if (_isForRaid || _isForGuildRaid)
        numbers = NumberRaidController::Instance();
    else
        numbers = NumberMainController::Instance();
    const float attackSpeed = numbers ? numbers->FinalAttackSpeed : 1.0f;
    return attackSpeed * BuffManager::GetSpeedBuffValue(_userModel ? _userModel->SpeedBuffTier : 0, true);
}

bool HeroIdentity::IsRunning() const { return heroAnimation && heroAnimation->IsApproaching(); }

// The order matters: flags and records come first because the cooldowns read both, the monster
// controller precedes the spawn search that uses it, and the visuals are refreshed before the
// animation is reset at the chosen position.
void HeroIdentity::Reset(bool isMine, bool resetPosition, const std::string& classId, const std::string& weaponId,
                         const std::string& costumeBodyId, const std::string& costumeWeaponId,
                         const std::string& auraId, const std::string& orbId, int wingIndex, bool isForArena,
                         bool isForRaid, bool isForGuildRaid, bool isForRuneDungeon, bool isPurgatory,
                         bool isArenaOfFallenAngel) {
    _isMine = isMine;
    _isForArena = isForArena;
    _isForRaid = isForRaid;
    _isForGuildRaid = isForGuildRaid;
    _isForRuneDungeon = isForRuneDungeon;
    _isForPurgatory = isPurgatory;
    _isForArenaOfFallenAngel = isArenaOfFallenAngel;
    // Main mode is the absence of every other mode, so a new mode flag has to be added here too.
    _isForMain = !(isForArena || isForRaid || isForGuildRaid || isForRuneDungeon || isPurgatory || isArenaOfFallenAngel);
    if (isMine) {
        if (auto* live = ServerNetworkManager::Instance()) BindRecords(live->user, live->inventory);
    } else if (auto* scenes = InterSceneManager::Instance(); scenes && scenes->OpponentUserData) {
        BindRecords(scenes->OpponentUserData, scenes->OpponentInventoryData);
    } // else: records bound by the battle before the reset stay
    // Every skill starts fully charged. This must follow the binding above, since in main mode the
    // cooldown depends on the player's accessory bonus.
    for (size_t i = 0; i < skillCooldownPassed.size(); ++i) skillCooldownPassed[i] = FinalSkillCooldown(static_cast<int>(i));
    if (_isForMain) {
        if (IngameMainController* stage = IngameMainController::Instance()) {
            _mobController = stage;
            // A mercenary that is already set is kept; the stage's own only fills an empty slot.
            if (!mercenaryIdentity) mercenaryIdentity = stage->mercenaryIdentity;
        }
    } else if (_isForRuneDungeon) {
        _mobController = BaseMobController::RunningInstance();
    }
    Refresh(classId, weaponId, costumeBodyId, costumeWeaponId, auraId, orbId, wingIndex, false);

    // Starts from the current position, so an arena hero, or one reset without resetPosition,
    // stays in place while the animation is still reset.
    engine::Vector3 position = transform().position();
    if (resetPosition && (isForRaid || isForGuildRaid))
        position = GetSpawnPositionForRaid();
    else if (resetPosition && !isForArena)
        position = GetSpawnPositionForMain();
    if (heroAnimation) heroAnimation->Reset(position);
    StopAttackByDemageDotCoroutine();
}

void HeroIdentity::Refresh(const std::string& classId, const std::string& weaponId, const std::string& costumeBodyId,
                           const std::string& costumeWeaponId, const std::string& auraId, const std::string& orbId,
                           int wingIndex, bool forceChange) {
    if (heroAnimation) {
        heroAnimation->RefreshVisual(classId, weaponId, costumeBodyId, costumeWeaponId, orbId, wingIndex, forceChange);
        heroAnimation->RefreshVisualAura(auraId);
    }
    // The mercenary takes over the hero's aura but none of the other equipment.
    if (mercenaryAnimation) mercenaryAnimation->RefreshVisualAura(auraId);
}

// --- cooldowns ---

float HeroIdentity::FinalSkillCooldown(int skillIdx) const {
    // Indices here are zero-based, so skill 1 is index 0. An index outside the list gives 0, which
    // the charge tests read as ready.
    if (skillIdx < 0 || static_cast<size_t>(skillIdx) >= skillCooldownList.size()) return 0;
    // The accessory bonus shortens cooldowns in main mode only: with a bonus of 0.2, 10 seconds
    // become 8.
    const float x = _isForMain && _userModel ? 1 - _userModel->AccessoryCoolTimeDownBonus : 1.0f;
    return skillCooldownList[static_cast<size_t>(skillIdx)] * x;
}

// Charge counts up, so the remaining time is the difference: 8 seconds with 5 passed leaves 3. The
// clamp covers a cooldown that has shrunk below the charge already gathered. The index is not
// checked and must fit skillCooldownPassed.
float HeroIdentity::CurrentCoolTime(int i) const {
    return std::max(FinalSkillCooldown(i) - skillCooldownPassed[static_cast<size_t>(i)], 0.0f);
}

float HeroIdentity::CooldownProgress(int i) const {
    const float final = FinalSkillCooldown(i);
    // A cooldown of 0 counts as complete, which also avoids a division by zero.
    return final > 0 ? std::min(skillCooldownPassed[static_cast<size_t>(i)] / final, 1.0f) : 1.0f;
}

void HeroIdentity::Update() {
    const float dt = engine::Time::deltaTime();
    for (size_t i = 0; i < skillCooldownPassed.size(); ++i) {
        // The cooldown is worked out anew each frame because the bonus can change. If it grows, a
        // full skill resumes charging; if it shrinks, the surplus charge stays.
        const float final = FinalSkillCooldown(static_cast<int>(i));
        if (skillCooldownPassed[i] < final) skillCooldownPassed[i] = std::min(skillCooldownPassed[i] + dt, final);
    }
}

// Tests and spends the charge in one step. Index 0, the basic attack, has no cooldown and always
// succeeds; a skill that is not ready returns false and keeps its charge.
bool HeroIdentity::ResetSkillCoolTimeWhenSkillUse(int skillIndex) {
    if (skillIndex == 0) return true;
    if (skillIndex < 1 || skillIndex > 3) return false;
    float& charge = skillCooldownPassed[static_cast<size_t>(skillIndex - 1)];
    if (charge < FinalSkillCooldown(skillIndex - 1)) return false;
    charge = 0;
    return true;
}

// Prefers the highest skill that is both charged and learned, and falls back to 0 for the basic
// attack. Nothing is spent here; AttackMob does that once the swing is accepted.
void HeroIdentity::UseSkillActive(const std::function<void(int)>& callback) {
    int chosen = 0;
    for (int s = 3; s >= 1; --s) {
        const bool charged = skillCooldownPassed[static_cast<size_t>(s - 1)] >= FinalSkillCooldown(s - 1);
        const bool learned = _userModel && RowLevel(_userModel->SkillInfo, static_cast<size_t>(s - 1)) > 0;
        if (charged && learned) {
            chosen = s;
            break;
        }
    }
    if (callback) callback(chosen);
}

// Unlike UseSkillActive, this ignores skill levels and spends the charge at once, so the caller
// must act on the returned number.
int HeroIdentity::UseFakeSkilActive() {
    for (int s = 3; s >= 1; --s) {
        if (skillCooldownPassed[static_cast<size_t>(s - 1)] >= FinalSkillCooldown(s - 1)) {
            ResetSkillCoolTimeWhenSkillUse(s);
            return s;
        }
    }
    return 0;
}

// --- movement ---

void HeroIdentity::MoveWithDirection(engine::Vector3 direction) {
    if (direction.sqrMagnitude() < 1e-10f) return;
    const float speed = heroAnimation ? heroAnimation->MoveSpeed() : 0.0f;
    // Aims at the point reached in 0.15 seconds of walking: at speed 8 a unit direction leads 1.2
    // units ahead. Held input has to call this again and again to keep the hero moving.
    MoveToDestination(transform().position() + direction * speed * 0.15f);
}

void HeroIdentity::MoveToDestination(engine::Vector3 destination) {
    if (isAttacking || !isAlive || !heroAnimation) return;
    // moveCoroutine holds the pending walk-then-attack routine. Without stopping it, a manual move
    // could still end in an attack.
    StopCoroutine(moveCoroutine);
    // The mode is copied so that the callback does not capture the hero, and the controller is
    // looked up on arrival because it may be gone by then.
    const bool stage = _isForMain;
    heroAnimation->ApproachTarget(destination, [stage] {
        if (IngameMainController* controller = stage ? IngameMainController::Instance() : nullptr)
            controller->HeroPositionSave();
    });
}

// Places the hero without walking. Unlike MoveToDestination, it also works during an attack or
// after death.
void HeroIdentity::MoveImmediately(engine::Vector3 destination) {
    StopCoroutine(moveCoroutine);
    if (heroAnimation) heroAnimation->Reset(destination);
}

void HeroIdentity::MoveStop() {
    StopCoroutine(moveCoroutine);
    if (heroAnimation) heroAnimation->ApproachStop();
}

// --- targets ---

bool HeroIdentity::IsAhead(engine::Vector3 point) const {
    const engine::Vector3 to = point - transform().position();
    const float length = to.magnitude();
    if (length <= 0) return false; // a target on the hero's own spot counts as off the facing
    // A cosine of 0.5 is 60 degrees, so ahead means within 60 degrees to either side of the
    // facing.
    return engine::Vector3::Dot(transform().forward(), to / length) >= 0.5f;
}

// A target off the facing counts as 3 units farther away, which avoids needless turning: one
// behind at 4 units scores 7 and loses to one ahead at 6.
float HeroIdentity::TargetKey(const BaseIdentity& candidate) const {
    const engine::Vector3 p = candidate.transform().position();
    const float distance = engine::Vector3::Distance(transform().position(), p);
    return IsAhead(p) ? distance : distance + 3;
}

void HeroIdentity::FindTarget() {
    if (_isForArenaOfFallenAngel) return FindArenaOfFallenAngelTarget();
    BaseMobController* controller = _mobController.get();
    if (!controller) return;
    auto byKey = [this, controller] {
        std::vector<std::pair<float, MobIdentity*>> ordered;
        for (const auto& mob : controller->MobIdentityList())
            if (mob) ordered.emplace_back(TargetKey(*mob), mob.get());
        // Keys are computed once per monster before sorting, and the stable sort keeps list order
        // among equal keys, so the choice does not flicker between ties.
        std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return ordered;
    };
    const auto squaredDistance = [this](const BaseIdentity& other) {
        return (other.transform().position() - transform().position()).sqrMagnitude();
    };
    // Cleared before the search, so every early return below means that there is no target.
    targetIdentity = {};
    if (_isForRuneDungeon) {
        for (const auto& [key, mob] : byKey())
            if (!mob->IsDying && mob->HP > SoftNumber(0)) return void(targetIdentity = mob);
        return;
    }
    auto* stage = engine::Cast<IngameMainController>(controller);
    if (!_isForMain || !stage) return;
    if (stage->IsShowingBoss) {
        MobIdentity* boss = stage->BossIdentity();
        if (!boss) return;
        // A boss may be 20 percent beyond the hold distance. Both sides are squared to save a
        // root: a hold distance of 10 gives a reach of 12 and a limit of 144.
        const float reach = stage->HoldModeDistance() * 1.2f;
        if (!stage->HoldMode() || squaredDistance(*boss) < reach * reach) targetIdentity = boss;
        return;
    }
    // The order follows TargetKey with its penalty for facing, while the reach test below uses the
    // plain distance.
    for (const auto& [key, mob] : byKey()) {
        if (mob->HP <= SoftNumber(0)) continue;
        // In hold mode only the nearest living monster may be taken, and only within reach.
        const float reach = stage->HoldModeDistance();
        if (!stage->HoldMode() || squaredDistance(*mob) < reach * reach) targetIdentity = mob;
        return;
    }
}

void HeroIdentity::FaceTarget() {
    const BaseIdentity* target = targetIdentity.get();
    if (!target) return;
    engine::Vector3 to = target->transform().position() - transform().position();
    // The height difference is dropped so that the hero turns without tilting. A target straight
    // above or below then leaves no direction, and the facing is kept.
    to.y = 0;
    if (to.sqrMagnitude() <= 0) return;
    transform().SetRotation(engine::Quaternion::LookRotation(to));
}

// --- the attack cycle ---

void HeroIdentity::AttackMobAfterMoveToMob() {
    // May be called repeatedly: calls during a swing, a walk or after death do nothing.
    if (isAttacking || IsRunning() || !isAlive) return;
    StopCoroutine(moveCoroutine);
    moveCoroutine = StartCoroutine(AttackMobAfterMoveToMobCoroutine());
}

engine::Routine HeroIdentity::AttackMobAfterMoveToMobCoroutine() {
    FindTarget();
    BaseIdentity* target = targetIdentity.get();
    if (!target) co_return;
    // The limit is squared: beyond 5 units the hero walks, within them it only turns.
    if ((target->transform().position() - transform().position()).sqrMagnitude() > 25) {
        if (heroAnimation) heroAnimation->ApproachTargetMob();
    } else {
        FaceTarget();
    }
    // The skill is chosen after this wait, so charge gathered on the way counts.
    co_await ApproachWhileSearching();
    const OptionManager* options = OptionManager::Instance();
    // In main mode, skills are used here only with auto skill on, and a missing OptionManager
    // counts as off. The other modes choose skills regardless.
    if (_isForMain && !(options && const_cast<OptionManager*>(options)->IsAutoSkillOn()))
        AttackMob(0);
    else
        UseSkillActive([this](int skill) { AttackMob(skill); });
}

void HeroIdentity::AttackMob(int skillIndex) {
    if (_isForRuneDungeon && !(_mobController && _mobController->IsPlaying())) return;
    // The charge test must stay last, because it spends the charge; placed earlier, a swing
    // refused for another reason would still cost the skill.
    if (isAttacking || !isAlive || !ResetSkillCoolTimeWhenSkillUse(skillIndex)) return;
    // The handle is not kept, so stopping moveCoroutine does not cut off a swing in progress.
    StartCoroutine(AttackMobCoroutine(skillIndex));
}

void HeroIdentity::PlaySkillAnimation(int skillIndex, bool isExSkillUse) {
    HeroAnimation* animation = heroAnimation.get();
    if (!animation) return;
    const float speed = SpeedToUse();
    switch (skillIndex) {
    case 1: animation->PlaySkill1AttackAnimation(isExSkillUse, speed); break;
    case 2: animation->PlaySkill2AttackAnimation(isExSkillUse, speed); break;
    case 3: animation->PlaySkill3AttackAnimation(isExSkillUse, speed); break;
    default: animation->PlayDefaultAttackAnimation(speed); break;
    }
}

engine::Routine HeroIdentity::AttackMobCoroutine(int skillIndex) {
    // Set before the first wait so that a second AttackMob call is refused, and cleared only at
    // the very end. The routine has to run through for the hero to attack again.
    isAttacking = true;
    bool hit = false;
    int played = skillIndex;
    // A basic attack may turn into the extra form of skill 1 here. Timing, animation, reach and
    // damage below then follow the new index, though no cooldown was spent for it.
    const bool isExSkillUse = CheckSkillExUse(skillIndex, played);
    skillIndex = played;
    const auto [before, after] = GetAttackDuration(skillIndex);
    FindTarget();
    FaceTarget();
    PlaySkillAnimation(skillIndex, isExSkillUse);

    bool isDoubleAttack = false;
    if (_isForMain) {
        auto* target = engine::Cast<MobIdentity>(targetIdentity.get());
        MercenaryIdentity* mercenary = mercenaryIdentity.get();
        if (mercenary && _userInventoryModel && _userInventoryModel->SelectedMercenary() && target) {
            mercenary->PlayMercenaryAttackAnimation(target, SpeedToUse());
            mercenary->MercenaryAttack(target, SpeedToUse());
        }
        if (skillIndex == 0) {
            // Decided once per swing, so all monsters struck share the result. A bonus of 0.25
            // doubles on a draw of 25 or less.
            const int k = engine::Random::Range(0, 100);
            const float bonus = _userModel ? _userModel->AccessoryDoubleAttackBonus : 0.0f;
            // Without a bonus a basic attack never doubles.
            isDoubleAttack = bonus > 0 && bonus * 100 >= static_cast<float>(k);
        } else {
            isInSkillAttack = true;
        }
    } else if (_isForRuneDungeon && skillIndex != 0) {
        isInSkillAttack = true;
    }

    // At speed 1.5 the 0.3 seconds before a basic hit become 0.2. The speed is read again for each
    // phase, so a buff gained in mid-swing affects what follows.
    co_await engine::WaitForSeconds(before / SpeedToUse());

    const auto [reach, forwardOnly] = GetSkillDistanceAndForward(skillIndex);
    if (BaseMobController* controller = _mobController.get()) {
        // The kill callback may run after the controller is gone, so it holds a reference that it
        // can test instead of a raw pointer.
        const engine::Ref<BaseMobController> controllerRef(controller);
        const float killDelay = 0.9f / SpeedToUse();
        // A copy: a kill may reset monsters while the strike goes through them.
        const std::vector<engine::Ref<MobIdentity>> mobs = controller->MobIdentityList();
        for (const auto& ref : mobs) {
            MobIdentity* mob = ref.get();
            if (!mob) continue;
            const float d2 = (mob->transform().position() - transform().position()).sqrMagnitude();
            if (d2 > reach || mob->HP <= SoftNumber(0)) continue;
            // Reach is squared, so a quarter of it is half the distance. Skill 1 reaches 10 units
            // ahead but strikes on all sides within 5.
            if (forwardOnly && d2 > reach / 4 && !IsAhead(mob->transform().position())) continue;
            hit = true;
            // Each monster gets its own record and its own critical draws.
            DamageInfo record = GetDamageCalculateResult(skillIndex != 0, skillIndex, isExSkillUse, isDoubleAttack,
                                                         mob->IsBoss());
            mob->AttackByDemage(std::move(record), mob, [controllerRef, killDelay](BaseIdentity* killed) {
                if (BaseMobController* c = controllerRef.get()) c->OnMonsterKill(killed, killDelay);
            });
        }
    }
    // One effect covers the whole swing however many monsters were struck. A miss has a sound only
    // for the basic attack.
    if (hit)
        HitEffectAndSound(skillIndex);
    else if (skillIndex == 0 && heroAnimation)
        heroAnimation->PlayNoImpactSound();

    co_await engine::WaitForSeconds(after / SpeedToUse());

    // The stage is told after recovery, whether or not the swing hit.
    if (auto* stage = engine::Cast<IngameMainController>(_mobController.get()); stage && stage->IsShowingBoss)
        stage->OnAttackDuringBossMode();
    isAttacking = false;
    isInSkillAttack = false;
}

void HeroIdentity::PlayImpactSound() {
    if (heroAnimation) heroAnimation->PlayImpactSound();
}

void HeroIdentity::Die() {
    isAlive = false;
    if (heroAnimation) heroAnimation->PlayDieAnimation();
}

// --- spawn point ---

engine::Vector3 HeroIdentity::GetSpawnPositionForMain() {
    IngameMainController* stage = IngameMainController::Instance();
    const std::string key = _userModel ? _userModel->PlayerId + "_StagePosition" : std::string();
    if (_userModel && stage && stage->HoldMode() && engine::Prefs::HasKey(key)) {
        const auto saved = ReadSavedStagePosition(engine::Prefs::GetString(key));
        // The saved spot is valid only on the map where it was stored. An unreadable record and
        // one from another map both fall through to the deletion and the normal spawn search.
        if (saved && saved->currentStage == MapNumberOfStage(stage->currentStageIndex)) return saved->position;
        stage->HeroPositionSaveDel();
    }
    // Without spawn points the hero stays where it is.
    const BaseMobController* controller = _mobController.get();
    if (!controller) return transform().position();
    return LeastCrowded(ScoreSpawnPoints(*controller, nullptr), transform().position());
}

// --- damage ---

EMaxCriticalType HeroIdentity::GetMaxCiricalType(float criticalChance, float superChance, float ultimateChance,
                                                 float hyperChance, float exceedChance, float unlimitedChance) {
    // Names the highest tier the hero could reach, not the one rolled for this hit. Super also
    // needs a practically certain critical: with critical 0.8 and super 0.1 the answer is
    // Critical. The limit just under 1 allows for float rounding.
    if (unlimitedChance > 0) return EMaxCriticalType::Unlimited;
    if (exceedChance > 0) return EMaxCriticalType::Exceed;
    if (hyperChance > 0) return EMaxCriticalType::Hyper;
    if (ultimateChance > 0) return EMaxCriticalType::Ultimate;
    if (superChance > 0 && criticalChance > 0.999999f) return EMaxCriticalType::Super;
    if (criticalChance > 0) return EMaxCriticalType::Critical;
    return EMaxCriticalType::None;
}

// Seconds before and after the hit at speed 1; a basic attack takes 1.2 in total, each skill 2.
std::pair<float, float> HeroIdentity::GetAttackDuration(int skillIndex) {
    switch (skillIndex) {
    case 1:
    case 2: return {0.6f, 1.4f};
    case 3: return {1.0f, 1.0f};
    default: return {0.3f, 0.9f};
    }
}

// The first value is a squared distance, so 100 means 10 units and 400 means 20. The second tells
// whether targets must be ahead.
std::pair<float, bool> HeroIdentity::GetSkillDistanceAndForward(int skillIndex) {
    switch (skillIndex) {
    case 1: return {100, true};
    case 2: return {400, true};
    case 3: return {400, false};
    default: return {DefaultAttackDistance * DefaultAttackDistance, false};
    }
}

std::pair<float, bool> HeroIdentity::GetSkillDistanceAndForward(EchoSkillKind kind) {
    // The enum's values must stay equal to the skill numbers, since the kind is simply cast.
    return GetSkillDistanceAndForward(static_cast<int>(kind));
}

DamageInfo HeroIdentity::CalculateDamage(bool isSkill, bool isBoss) {
    DamageInfo info;
    const NumberProcess* n = _numberController();
    const std::array<float, 6> chances = n ? std::array<float, 6>{n->FinalCriticalChance, n->FinalSuperChance,
                                                                  n->FinalUltimateChance, n->FinalHyperChance,
                                                                  n->FinalExceedChance, n->FinalUnlimitedChance}
                                           : std::array<float, 6>{};
    info.maxCriticalType = static_cast<int32_t>(
        GetMaxCiricalType(chances[0], chances[1], chances[2], chances[3], chances[4], chances[5]));
    // Six draws whatever the outcome: the count shapes the sequence later hits see.
    std::array<bool, 6> reached{};
    bool previous = true;
    for (size_t k = 0; k < chances.size(); ++k) {
        const float r = engine::Random::value();
        // Halving the draw doubles a skill's chance: a tier with chance 0.5 is passed by any draw
        // up to 1.
        const float threshold = isSkill ? r * 0.5f : r;
        // A tier counts only if all lower ones were reached. With chances 1, 0.5 and 0.3 and draws
        // 0.4, 0.6 and 0.1, a basic attack is critical only: super fails, so ultimate fails
        // despite its low draw.
        previous = previous && chances[k] >= threshold;
        reached[k] = previous;
    }
    info.isCritical = reached[0];
    info.isSuper = reached[1];
    info.isUltimate = reached[2];
    info.isHyper = reached[3];
    info.isExceed = reached[4];
    info.isUnlimited = reached[5];
    if (!n) return info;

    const std::array<const BigInteger*, 6> tierDamage{
        &n->FinalCriticalAttackDamage, &n->FinalSuperAttackDamage, &n->FinalUltimateAttackDamage,
        &n->FinalHyperAttackDamage,    &n->FinalExceedAttackDamage, &n->FinalUnlimitedAttackDamage};
    BigInteger value = n->FinalBaseAttackDamage;
    // Each tier's damage replaces the one before instead of multiplying it, so the highest tier
    // reached sets the value.
    for (size_t k = 0; k < reached.size() && reached[k]; ++k) value = *tierDamage[k];

    if (const BaseIdentity* target = targetIdentity.get()) {
        // Judged on the current target, which must be at full health, and before the boss or
        // normal monster factor is applied.
        info.isInstant = SoftNumber::FromBigInteger(value) >= target->MaxHP && target->HP == target->MaxHP;
        if (_isForMain) {
            const NumberMainController* stage = NumberMainController::Instance();
            const double f = isBoss ? (stage ? stage->FinalBossAttackDamage : 1.0)
                                    : (_userModel ? _userModel->AccessoryNormalMonsterDamageBonus : 1.0);
            // The factor is rounded to whole percents to stay in exact integers: 1.254 becomes
            // 125, so 1000 turns into 1250.
            value = value * Scaled(f * 100) / BigInteger(100);
        }
    }
    info.damageToGive = std::move(value);
    return info;
}

DamageInfo HeroIdentity::GetDamageCalculateResult(bool isSkill, int skillIndex, bool isExSkillUse,
                                                  bool isDoubleAttack, bool isBoss) {
    DamageInfo info = CalculateDamage(isSkill, isBoss);
    const NumberProcess* numbers = _numberController();
    BigInteger damage = info.damageToGive;
    // Second damage portion, handed over in damageToGive_2; it stays 0 unless skill 2 or 3 is used
    // in its extra form.
    BigInteger extra = 0;
    float rate = 1;
    if (skillIndex >= 1 && numbers && _userModel) {
        const int n = skillIndex;
        float relic = 1;
        double skillRate = 1;
        if (n <= 3 && _userInventoryModel) {
            static constexpr std::array<LegendaryRelicType, 3> kRelic{
                LegendaryRelicType::SKILL1_ATTACK, LegendaryRelicType::SKILL2_ATTACK, LegendaryRelicType::SKILL3_ATTACK};
            if (const LegendaryRelicModel* owned = _userInventoryModel->FirstLegendaryRelic(kRelic[static_cast<size_t>(n - 1)]))
                relic = n == 1 ? owned->SKill1AttackMultiplier()
                               : n == 2 ? owned->SKill2AttackMultiplier() : owned->SKill3AttackMultiplier();
        }
        // The extra form of skill 1 swaps the rate, while those of skills 2 and 3 keep the normal
        // rate and add a second portion.
        if (n == 1) skillRate = isExSkillUse ? numbers->FinalSkillEx1DemageRate : numbers->FinalSkill1DemageRate;
        if (n == 2) skillRate = numbers->FinalSkill2DemageRate;
        if (n == 3) skillRate = numbers->FinalSkill3DemageRate;
        float exPower = 0;
        double exRate = 1;
        if ((n == 2 || n == 3) && isExSkillUse) {
            exPower = RowPower(_userModel->SkillExInfo, n - 1) / 100;
            exRate = n == 2 ? numbers->FinalSkillEx2DemageRate : numbers->FinalSkillEx3DemageRate;
        }
        // Four decimals survive in integer form. Skill power 1.5, enchant 1.2 and relic 1 give
        // 18000, so 1000 damage becomes a base of 1800. A missing row makes the base 0.
        const float a = RowPower(_userModel->SkillInfo, n - 1) * RowPower(_userModel->EnchantSkillInfo, n - 1) * relic * 10000.0f;
        const BigInteger base = damage * Scaled(a) / BigInteger(10000);
        // Taken from the base before the skill rate: with base 1800, extra power 0.5 and extra
        // rate 1.2 it is 900, then 1080, whatever the normal rate is.
        extra = base * Scaled(exPower * 10000.0f) / BigInteger(10000);
        extra = extra * Scaled(exRate * 10000) / BigInteger(10000);
        damage = base * Scaled(skillRate * 10000) / BigInteger(10000);
        rate = 3;
    }
    // These multipliers are percents, and e counts how many were applied. Dividing once at the end
    // keeps precision: 1000 x 150 x 200 / 10000 gives 3000 for a critical hit. Exceed and
    // unlimited add no multiplier of their own.
    if (!isSkill && numbers) {
        damage = damage * numbers->BaseAttackMultiplierByBasicAttack;
        int e = 1;
        if (info.isCritical) {
            damage = damage * numbers->CriticalMultiplierByBasicAttack;
            e = 2;
        }
        if (info.isSuper) damage = damage * numbers->SuperAttackMultiplierByBasicAttack, ++e;
        if (info.isUltimate) damage = damage * numbers->UltimateAttackMultiplierByBasicAttack, ++e;
        if (info.isHyper) damage = damage * numbers->HyperAttackMultiplierByBasicAttack, ++e;
        BigInteger divisor = 1;
        for (int i = 0; i < e; ++i) divisor = divisor * BigInteger(100);
        damage = damage / divisor;
    }
    if (isDoubleAttack) damage = damage * BigInteger(2);
    info.damageToGive = std::move(damage);
    info.damageToGive_2 = std::move(extra);
    info.guildRaiddamageRate = rate;
    // Zero-based for the receiver: skill 1 is stored as 0 and the basic attack as -1.
    info.iSkillIdx = skillIndex - 1;
    if (skillIndex < 1) info.iSkillIdx = -1;
    info.isExSkillUse = isExSkillUse;
    info.isDoubleAttack = isDoubleAttack;
    return info;
}

DamageInfo HeroIdentity::GetDamageCalculateResult(bool isSkill, EchoSkillKind kind, bool isExSkillUse,
                                                  bool isDoubleAttack, bool isBoss) {
    return GetDamageCalculateResult(isSkill, static_cast<int>(kind), isExSkillUse, isDoubleAttack, isBoss);
}

// outSkillEx is set on every path, so the caller can use it even when the answer is false. Skills
// 2 and 3 take their extra form whenever its row has a level; skill 1 used directly never does.
bool HeroIdentity::CheckSkillExUse(int skillIndex, int& outSkillEx) {
    outSkillEx = skillIndex;
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    if (!setting || !setting->IsSkillEx || !_userModel || _userModel->SkillExInfo.empty()) return false;
    const auto& rows = _userModel->SkillExInfo;
    switch (skillIndex) {
    case 3: return RowLevel(rows, 2) > 0;
    case 2: return RowLevel(rows, 1) > 0;
    case 0: {
        if (RowLevel(rows, 0) <= 0) return false;
        const int k = engine::Random::Range(0, 1000000);
        // The row's power acts as a percentage: 2.5 gives a threshold of 25000 in a million, so
        // about one basic attack in 40 becomes the extra form of skill 1.
        const int threshold = TruncateToInt32(static_cast<double>(RowPower(rows, 0)) * 10000);
        if (k >= threshold) return false;
        outSkillEx = 1;
        return true;
    }
    default: return false;
    }
}

} // namespace game
