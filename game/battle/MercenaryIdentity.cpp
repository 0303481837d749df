/*
 * Decides when a mercenary shoots or casts and works out the damage. An attack comes in two calls:
 * PlayMercenaryAttackAnimation chooses shot or cast and fixes the landing points, then
 * MercenaryAttack starts the coroutine that deals the damage. Between them _isUsingSKill marks a
 * cast as begun and _currentSkillPosion holds its points. After a cast the next skill of the
 * rotation takes over with a fresh cooldown, which Update fills. Damage is calculated at the
 * moment of each hit from the stage stats, the selected mercenary and the guild relic.
 */
#include "game/battle/MercenaryIdentity.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/MercenaryAnimation.h"
#include "game/battle/MobIdentity.h"
#include "game/battle/NumberMainController.h"
#include "game/model/BalanceInfoManager.h"
#include "game/modes/IngameMainController.h"
#include "game/shell/CommonUtil.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/Numbers.h"
#include "game/shell/OptionManager.h"
#include "game/shell/UIManager.h"

namespace game {
namespace {

// GuildRelicType::MERCENARY_ATTACK.
constexpr int32_t kMercenaryAttackRelic = 1;
// A placed skill deals its amount in sixteenths, one per tick.
constexpr int kPlacedSkillParts = 16;

// Rows are found by the enum's name. The result is null without balance data or without a matching
// row, and the caller does not own it.
const MercenarySkillInfoModel* SkillRow(MercenarySkill skill) {
    BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (!balance) return nullptr;
    return balance->MercenarySkillInfo.MercenarySkill.FindById(EnumName(skill)).get();
}

// Three points a third of a circle apart around the target, starting at a random angle.
void AddRing(std::vector<engine::Vector3>& points, engine::Vector3 centre, float radius) {
    // Whole degrees from a random start. With a start of 30 the points lie at 30, 150 and 270
    // degrees; for radius 3 the last one is 3 units from the centre along negative z. The height
    // stays that of the target.
    const int start = engine::Random::Range(0, 360);
    for (int step = 0; step < 3; ++step) {
        const float angle = static_cast<float>(start + step * 120) * engine::Mathf::Deg2Rad;
        points.push_back({centre.x + radius * std::cos(angle), centre.y, centre.z + radius * std::sin(angle)});
    }
}

// The player's record of a skill and its position in the profile's list; -1 and null without.
struct SkillEntry {
    int index = -1;
    std::shared_ptr<MercenarySkillModel> record;
};
// The shared pointer keeps the record alive through the waits of a cast, even if the profile's
// list changes meanwhile. The index is handed on with each skill hit.
SkillEntry SkillRecord(MercenarySkill skill) {
    UserModel* user = ServerNetworkManager::LiveUser();
    if (!user) return {};
    const std::string id = EnumName(skill);
    for (size_t i = 0; i < user->MercenarySkillInfo.size(); ++i)
        if (const auto& record = user->MercenarySkillInfo[i]; record && record->Id == id)
            return {static_cast<int>(i), record};
    Debug::LogError("MercenaryIdentity: the profile has no record of " + id + "; the cast hits nothing");
    return {};
}

bool IsAlive(const MobIdentity& mob) { return mob.HP > SoftNumber(0); }

// Each living monster of the stage list within range of the point, with its index in the list.
template <class F> void ForLivingMonstersNear(IngameMainController* stage, engine::Vector3 point, float range, F&& f) {
    if (!stage) return;
    // Size and entry are read afresh on each pass, because the callback deals damage and the list
    // may change under the loop.
    for (size_t i = 0; i < stage->mobIdentityList.size(); ++i) {
        MobIdentity* mob = stage->mobIdentityList[i].get();
        // Squared distances are compared, so range 3 means below 9; a monster exactly on the edge
        // is not hit.
        if (mob && CommonUtil::DistanceMultiply(mob->transform().position(), point) < range * range && IsAlive(*mob))
            f(i, *mob);
    }
}

} // namespace

// Puts back the state in which the next Init starts the rotation at skill 01 with a full cooldown.
void MercenaryIdentity::ResetShared() {
    _currentSkillTotalCooldown = 0;
    _skillCooldownPass = 0;
    _currentSkill = MercenarySkill::NONE;
}

// The filled share of the cooldown: 3 of 12 seconds gives 0.25, and 1 means ready. Without a skill
// it is 0.
float MercenaryIdentity::SkillCooldown() const {
    if (_currentSkill == MercenarySkill::NONE) return 0;
    if (_currentSkillTotalCooldown <= 0) return 1; // a skill without a wait is always full
    return _skillCooldownPass / _currentSkillTotalCooldown;
}

bool MercenaryIdentity::IsSkillReady() const {
    return _currentSkill != MercenarySkill::NONE && SkillCooldownTime() <= 0;
}

// Either a recent press of the skill button or the auto-skill option asks for a cast. Both steps
// of an attack test this, the animation as well as the damage.
bool MercenaryIdentity::IsSkillAsked() const {
    UIManager* ui = UIManager::Instance();
    OptionManager* options = OptionManager::Instance();
    return (ui && ui->IsTouchedForMercenarySkillRecently) || (options && options->IsAutoSkillOn());
}

void MercenaryIdentity::Init() {
    // NONE marks the first start. On a later one the skill and its cooldown carry on where they
    // were.
    if (_currentSkill == MercenarySkill::NONE) {
        if (const MercenarySkillInfoModel* row = SkillRow(MercenarySkill::mercenary_skill_01)) {
            // the first skill of the run is ready at once
            _currentSkill = MercenarySkill::mercenary_skill_01;
            _currentSkillTotalCooldown = _skillCooldownPass = static_cast<float>(row->cooldown);
        } else {
            Debug::LogError("MercenaryIdentity: no mercenary skill row \"mercenary_skill_01\"; the mercenary casts "
                            "no skill until a later start finds it");
        }
    }
    if (!_mobController) _mobController = engine::Ref<IngameMainController>(IngameMainController::Instance());
    IsChangeSkill = true;
}

void MercenaryIdentity::Update() {
    // Capped at the total, so the share never passes 1: 9.99 of 10 seconds plus a frame of 0.02
    // gives 10. Once full, nothing is added until the next cast sets the time back to 0.
    if (_currentSkillTotalCooldown > _skillCooldownPass)
        _skillCooldownPass = std::min(_skillCooldownPass + engine::Time::deltaTime(), _currentSkillTotalCooldown);
}

void MercenaryIdentity::PlayMercenaryAttackAnimation(BaseIdentity* target, float speed) {
    if (!target) return; // nothing to aim at: neither a cast nor a shot
    // The flag bars a second cast before MercenaryAttack has dealt with the first, which would add
    // a further set of landing points.
    if (IsSkillReady() && !_isUsingSKill && IsSkillAsked()) {
        _isUsingSKill = true;
        StartSkillEffect(target, speed);
        return;
    }
    // a press of the skill button while the skill is not ready does nothing
    UIManager* ui = UIManager::Instance();
    if (ui && ui->IsTouchedForMercenarySkillRecently) return;
    if (_mercenaryAnimation) _mercenaryAnimation->PlayDefaultAttackAnimation(&target->gameObject(), speed);
}

void MercenaryIdentity::StartSkillEffect(BaseIdentity* target, float speed) {
    if (!target) return;
    // The landing points are fixed here, when the cast begins. A target that walks away afterwards
    // does not take the area with it.
    const engine::Vector3 at = target->transform().position();
    switch (_currentSkill) {
    // The ring radii, 3 here and 5 for skill 03, are the same numbers as the hit ranges in
    // MercenaryAttack; keep them in step when changing either.
    case MercenarySkill::mercenary_skill_01: AddRing(_currentSkillPosion, at, 3); break;
    case MercenarySkill::mercenary_skill_02: _currentSkillPosion.push_back(at); break;
    case MercenarySkill::mercenary_skill_03: AddRing(_currentSkillPosion, at, 5); break;
    case MercenarySkill::NONE: return;
    }
    if (_mercenaryAnimation) _mercenaryAnimation->PlaySkillAttackAnimation(_currentSkillPosion, speed, _currentSkill);
}

void MercenaryIdentity::MercenaryAttack(MobIdentity* target, float speed) {
    // The flag shows that PlayMercenaryAttackAnimation has set the landing points for this cast.
    // The target is not needed on this path, since the damage goes by the points.
    if (IsSkillReady() && _isUsingSKill && IsSkillAsked()) {
        switch (_currentSkill) {
        case MercenarySkill::mercenary_skill_01:
            // The delay of 0.15 between points equals the one SkillEffectRoutine uses for this
            // skill, and so does the 0.3 of skill 03. If they differed, the damage would drift
            // away from the visible blasts.
            StartCoroutine(RangeSkillRoutine(speed, 0.1f, 0.15f, 3, _currentSkill));
            break;
        case MercenarySkill::mercenary_skill_02:
            for (const engine::Vector3& point : _currentSkillPosion)
                StartCoroutine(PlacedSkillRoutine(point, speed, 0.1f, 0.3f, 8, _currentSkill));
            break;
        case MercenarySkill::mercenary_skill_03:
            StartCoroutine(RangeSkillRoutine(speed, 0.75f, 0.3f, 5, _currentSkill));
            break;
        case MercenarySkill::NONE: break;
        }
        // Must come after the coroutines are started: it moves _currentSkill on, and they were
        // given the skill that was just cast.
        UseSKillAfter();
        return;
    }
    UIManager* ui = UIManager::Instance();
    if (target && !(ui && ui->IsTouchedForMercenarySkillRecently))
        StartCoroutine(NormalHitRoutine(engine::Ref<MobIdentity>(target), speed));
}

// Steps through the skills in the order 01, 02, 03 and back to 01.
void MercenaryIdentity::UseSKillAfter() {
    switch (_currentSkill) {
    case MercenarySkill::mercenary_skill_01: _currentSkill = MercenarySkill::mercenary_skill_02; break;
    case MercenarySkill::mercenary_skill_02: _currentSkill = MercenarySkill::mercenary_skill_03; break;
    case MercenarySkill::mercenary_skill_03: _currentSkill = MercenarySkill::mercenary_skill_01; break;
    case MercenarySkill::NONE: break;
    }
    // Read after the step, so the wait is that of the skill coming next and not of the one just
    // cast. Without a row the previous total stays in force.
    if (const MercenarySkillInfoModel* row = SkillRow(_currentSkill))
        _currentSkillTotalCooldown = static_cast<float>(row->cooldown);
    _skillCooldownPass = 0;
    _isUsingSKill = false;
    IsChangeSkill = true;
}

// The callback holds a reference to the controller instead of this object, so it does not depend
// on the mercenary still existing when the monster dies. The time it passes on shrinks with speed,
// 0.9 at speed 1 and 0.6 at 1.5; speed must not be zero.
BaseIdentity::KillCallback MercenaryIdentity::OnKill(float speed) const {
    return [controller = _mobController, speed](BaseIdentity* killed) {
        if (IngameMainController* stage = controller.get()) stage->OnMonsterKill(killed, 0.9f / speed);
    };
}

// Gives the highest critical tier the chances open up, tested from the top. Super counts only when
// a plain critical is practically certain: critical 1 with super 0.2 gives 2, critical 0.5 with
// super 0.2 gives 1.
int MercenaryIdentity::GetMaxCiricalType(float critical, float super, float ultimate, float hyper, float exceed) {
    if (exceed > 0) return 5;
    if (hyper > 0) return 4;
    if (ultimate > 0) return 3;
    if (super > 0 && critical > 0.999999) return 2;
    if (critical > 0) return 1;
    return 0;
}

float MercenaryIdentity::GuildMercenaryAttackPercent(std::vector<GuildRelicModel>& relics) {
    for (GuildRelicModel& relic : relics) {
        // The first relic of this type decides; later ones are not read.
        if (relic.RelicType != kMercenaryAttackRelic) continue;
        // Turned into a percentage, so a multiplier of 1.25 becomes 125. The 100 returned without
        // such a relic leaves the damage unchanged.
        const float percent = relic.MercenaryAttackMultiplier() * 100;
        if (percent > 0) return percent;
        // A relic without its balance row would wipe every hit.
        Debug::LogError("No mercenary attack value for the guild relic " + relic.Id + "; the hit is not multiplied");
        return 100;
    }
    return 100;
}

DamageInfo MercenaryIdentity::CalculateMecenaryDamageMain(MobIdentity* target) {
    DamageInfo info;
    const NumberMainController* numbers = NumberMainController::Instance();
    if (!numbers) {
        Debug::LogError("MercenaryIdentity: no stage stat engine; the mercenary deals no damage");
        return info;
    }
    info.maxCriticalType =
        GetMaxCiricalType(numbers->FinalCriticalChance, numbers->FinalSuperChance, numbers->FinalUltimateChance,
                          numbers->FinalHyperChance, numbers->FinalExceedChance);
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    const MercenaryModel* mercenary = inventory ? inventory->SelectedMercenary().get() : nullptr;
    // Without a selected mercenary the result carries the critical tier alone and no damage.
    if (!mercenary) return info;

    // five draws every hit, whichever tier stops the climb
    float draws[5];
    for (float& draw : draws) draw = engine::Random::value();
    // Points at the stat engine's own number to avoid copying a big integer at each tier.
    const BigInteger* value = &numbers->FinalBaseAttackDamage;
    // Each tier is tried only after the one below it succeeded, and its damage replaces the lower
    // one instead of adding to it. With chances 1, 0.5 and 0.1, draws of 0.3, 0.4 and 0.6 end at
    // super.
    if (draws[0] <= numbers->FinalCriticalChance) {
        info.isCritical = true;
        value = &numbers->FinalCriticalAttackDamage;
        if (draws[1] <= numbers->FinalSuperChance) {
            info.isSuper = true;
            value = &numbers->FinalSuperAttackDamage;
            if (draws[2] <= numbers->FinalUltimateChance) {
                info.isUltimate = true;
                value = &numbers->FinalUltimateAttackDamage;
                if (draws[3] <= numbers->FinalHyperChance) {
                    info.isHyper = true;
                    value = &numbers->FinalHyperAttackDamage;
                    if (draws[4] <= numbers->FinalExceedChance) {
                        info.isExceed = true;
                        value = &numbers->FinalExceedAttackDamage;
                    }
                }
            }
        }
    }

    // Both multipliers are percentages cut to whole numbers, since the big integer cannot take
    // fractions.
    const int64_t m1 = TruncateToInt64(mercenary->MercenaryAttackMultiplier());
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    const float m2 = live ? GuildMercenaryAttackPercent(live->GuildRelicData.GuildRelicList) : 100;
    // Runs from left to right with a division after each percentage, so fractions are dropped
    // twice: 999 at 150 percent gives 1498, and that at 125 percent gives 1872.
    BigInteger damage = *value * BigInteger(m1) / 100 * BigInteger(TruncateToInt64(m2)) / 100;

    // Set when this one hit is enough to kill a monster still at full health. It has to be worked
    // out before the damage is moved into the result below.
    info.isInstant = target && SoftNumber::FromBigInteger(damage) >= target->MaxHP && target->HP == target->MaxHP;
    info.damageToGive = std::move(damage);
    // The amount before the mercenary and guild percentages; SkillAmount builds the skill's extra
    // damage on it.
    info.damageToGive_2 = *value;
    info.guildRaiddamageRate = 0;
    info.isUnlimited = false;
    info.iSkillIdx = 0;
    info.isExSkillUse = false;
    info.isDoubleAttack = false;
    return info;
}

double MercenaryIdentity::AdditionalSkillDamage(MercenarySkill skill) {
    const NumberMainController* numbers = NumberMainController::Instance();
    if (!numbers || skill == MercenarySkill::NONE) return 0;
    // Used as an index into the hero's skill lists below, so mercenary skill 01 goes with the
    // hero's first skill.
    const size_t k = static_cast<size_t>(skill);
    double rate = 0, exRate = 0;
    LegendaryRelicType relicType = LegendaryRelicType::SKILL1_ATTACK;
    switch (skill) {
    case MercenarySkill::mercenary_skill_01:
        rate = numbers->FinalSkill1DemageRate, exRate = numbers->FinalSkillEx1DemageRate;
        break;
    case MercenarySkill::mercenary_skill_02:
        rate = numbers->FinalSkill2DemageRate, exRate = numbers->FinalSkillEx2DemageRate;
        relicType = LegendaryRelicType::SKILL2_ATTACK;
        break;
    default:
        rate = numbers->FinalSkill3DemageRate, exRate = numbers->FinalSkillEx3DemageRate;
        relicType = LegendaryRelicType::SKILL3_ATTACK;
        break;
    }
    // The average of the two rates, scaled by 10000 until the return divides it out. Rates of 0.4
    // and 0.2 give 3000; with a relic of 1.5 and a combined power of 2 the result is 0.9.
    const double a = (rate * 10000 + exRate * 10000) * 0.5;

    // Stays 1 without the matching legendary relic, which leaves the bonus as it is.
    float relic = 1;
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    if (const LegendaryRelicModel* owned = inventory ? inventory->FirstLegendaryRelic(relicType) : nullptr)
        relic = relicType == LegendaryRelicType::SKILL1_ATTACK   ? owned->SKill1AttackMultiplier()
                : relicType == LegendaryRelicType::SKILL2_ATTACK ? owned->SKill2AttackMultiplier()
                                                                 : owned->SKill3AttackMultiplier();

    // the mercenary's skills grow with the hero's skills of the same number
    const UserModel* user = ServerNetworkManager::LiveUser();
    if (!user || k >= user->SkillInfo.size() || k >= user->EnchantSkillInfo.size() || !user->SkillInfo[k] ||
        !user->EnchantSkillInfo[k]) {
        Debug::LogError(Format("MercenaryIdentity: the profile lacks skill {0} or its enchant skill; {1} has no "
                               "skill bonus",
                               static_cast<int>(k) + 1, EnumName(skill)));
        // A bonus of 0 removes only the extra part in SkillAmount; the cast still deals its main
        // damage.
        return 0;
    }
    const float p = user->SkillInfo[k]->EffectPower() * user->EnchantSkillInfo[k]->EffectPower();
    return a * static_cast<double>(relic * p) / 10000;
}

BigInteger MercenaryIdentity::SkillAmount(const DamageInfo& hit, double additional,
                                          const MercenarySkillModel& record) {
    // The bonus keeps two decimals and the multiplier counts as a percentage. With a raw hit of
    // 1000, a bonus of 1.5 and a multiplier of 200 this is 1000 * 150 * 200 * 100 / 1000000 =
    // 3000. Dividing last loses the least to rounding.
    const BigInteger extra = hit.damageToGive_2 * BigInteger(TruncateToInt64(additional * 100)) *
                             BigInteger(record.GetAdditionalDamageMultiplier()) * 100 / 1000000;
    // The main part uses the damage with the mercenary and guild percentages, whereas the extra
    // part does not contain them.
    return hit.damageToGive * record.GetEffectPower() + extra;
}

engine::Routine MercenaryIdentity::NormalHitRoutine(engine::Ref<MobIdentity> target, float speed) {
    if (!target) co_return;
    // the projectile's flight time
    const engine::Vector3 muzzle = transform().position() + engine::Vector3::up() + transform().forward();
    // The divisor is the projectile speed from MercenaryAnimation.cpp, so a target 20 units away
    // is hit after 2 seconds. If that speed changes, this has to follow.
    co_await engine::WaitForSeconds(engine::Vector3::Distance(muzzle, target->transform().position()) / 10);
    // Looked up again after the flight, since the monster may have been removed or killed by
    // another hit. The damage is drawn only now, so it uses the stats at impact.
    MobIdentity* mob = target.get();
    if (!mob || !IsAlive(*mob)) co_return;
    mob->AttackByDemage(CalculateMecenaryDamageMain(mob), mob, OnKill(speed));
}

engine::Routine MercenaryIdentity::RangeSkillRoutine(float speed, float castingTime, float delay, float range,
                                                     MercenarySkill skill) {
    co_await engine::WaitForSeconds(castingTime);
    const SkillEntry entry = SkillRecord(skill);
    const double additional = AdditionalSkillDamage(skill);
    // the points of this cast; a later cast may add its own meanwhile
    const std::vector<engine::Vector3> points = _currentSkillPosion;
    // Shared by all points of the cast: a monster standing where the circles overlap is hit once,
    // by the first point that reaches it.
    std::vector<size_t> hitList;
    for (const engine::Vector3& point : points) {
        // Without a record no damage is dealt, but the waits still run so that the points are
        // cleared at the end as usual.
        if (entry.record)
            ForLivingMonstersNear(_mobController.get(), point, range, [&](size_t i, MobIdentity& mob) {
                if (std::find(hitList.begin(), hitList.end(), i) != hitList.end()) return;
                DamageInfo hit = CalculateMecenaryDamageMain(&mob);
                // SkillAmount reads the plain hit damage before the result replaces it here.
                hit.damageToGive = SkillAmount(hit, additional, *entry.record);
                mob.MercenarySkillByDemage(std::move(hit), &mob, entry.index, true, OnKill(speed));
                hitList.push_back(i);
            });
        co_await engine::WaitForSeconds(delay);
    }
    // The points stay listed until the last blast has finished. If the animation object is gone
    // there is nothing to wait for.
    co_await engine::WaitUntil([this] { return !_mercenaryAnimation || _mercenaryAnimation->IsCurrentSkillEffectEnd(); });
    _currentSkillPosion.clear();
}

engine::Routine MercenaryIdentity::PlacedSkillRoutine(engine::Vector3 point, float speed, float castingTime,
                                                      float delay, float range, MercenarySkill skill) {
    // The wait also gives the effect time to start. Tested earlier, the loop below could find no
    // effect playing and end the cast before its first tick.
    co_await engine::WaitForSeconds(castingTime);
    const SkillEntry entry = SkillRecord(skill);
    const double additional = AdditionalSkillDamage(skill);
    std::vector<size_t> hitList;
    while (true) {
        // The visible effect sets the length of the skill. At five seconds and a tick every 0.3
        // there is room for about sixteen ticks, which is what the division into sixteenths counts
        // on.
        if (!_mercenaryAnimation || _mercenaryAnimation->IsCurrentSkillEffectEnd()) {
            // Removes just this routine's point and leaves any others in the list.
            if (auto it = std::find(_currentSkillPosion.begin(), _currentSkillPosion.end(), point);
                it != _currentSkillPosion.end())
                _currentSkillPosion.erase(it);
            co_return;
        }
        if (entry.record)
            ForLivingMonstersNear(_mobController.get(), point, range, [&](size_t i, MobIdentity& mob) {
                // Unlike the ring skills, a monster is hit again on each tick it stays in the
                // area. The list only tells its first hit from the later ones, which is passed on
                // with the damage.
                const bool first = std::find(hitList.begin(), hitList.end(), i) == hitList.end();
                if (first) hitList.push_back(i);
                DamageInfo hit = CalculateMecenaryDamageMain(&mob);
                // Each tick draws its own critical and takes a sixteenth of that amount, rounded
                // down: 1000 gives 62. A monster that enters late or leaves early takes only the
                // ticks it was inside for.
                hit.damageToGive = SkillAmount(hit, additional, *entry.record) / kPlacedSkillParts;
                mob.MercenarySkillByDemage(std::move(hit), &mob, entry.index, first, OnKill(speed));
            });
        co_await engine::WaitForSeconds(delay);
    }
}

} // namespace game
