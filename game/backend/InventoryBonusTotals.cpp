// The torch and knight-road bonuses and the enchant-scroll bonuses of the profile, recomputed from what
// the player owns; both overwrite what the save record carried.
#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/shell/Numbers.h"

namespace game {

// Derives bonus fields of the user record from what the player owns, in two independent passes
// that both do nothing without a user. The first copies torch powers and the two knight-road
// values for the current promotion level. The second walks the enchant slots and sums their buffs
// through a table that pairs a buff id with a user field. The owned torches, the slots and the
// balance tables have to be loaded before these run, since the results are stored and not worked
// out on reading.
void ServerNetworkManager::ApplyKnightRoadBonusStat() {
    if (!user) return;
    UserModel& u = *user;
    for (const auto& torch : ownedTorchList) {
        if (!torch) continue;
        const double power = torch->GetPowerValue(-1);
        // Powers are assigned, not added: of two torches with the same option, the later one in
        // the list decides the field.
        switch (torch->Option()) {
        case TorchOption::ATTACK: u.TorchAttackBonus = power; break;
        case TorchOption::CIRITICAL_ATTACK: u.TorchCriticalAttackBonus = power; break;
        case TorchOption::BASE_GOLD: u.TorchGoldBonus = power; break;
        case TorchOption::BOSS_DAMAGEUP: u.TorchBossAttackBonus = power; break;
        case TorchOption::SKILL_DAMAGEUP: u.TorchSkillBonus = power; break;
        default: break;
        }
    }
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    // The torch fields above are already set at this point; without the balance tables just the
    // two road values fall back to 1.
    if (!balance) {
        u.KnightRoadAttackBonus = 1;
        u.KnighRoadAllCriticalAttackBonus = 1;
        return;
    }
    // An empty table has no row for any level and answers 1.
    const KnightRoadModel& road = balance->KnightRoadInfo;
    u.KnightRoadAttackBonus = road.GetPowerValue(KnightRoadOption::ATTACK, knightRoadPromotionLevel);
    u.KnighRoadAllCriticalAttackBonus = road.GetPowerValue(KnightRoadOption::ALL_CIRITICAL_ATTACK, knightRoadPromotionLevel);
}

// Runs in three steps: zero the totals, add up the matching buffs, then turn totals that are not
// positive into 1. Zeroing first lets it run again without counting a buff twice.
void ServerNetworkManager::GetInventory_EnchantScroll() {
    if (!user) return;
    UserModel& u = *user;
    struct Total {
        std::string_view id;
        double UserModel::*field;
    };
    static constexpr Total kTotals[] = {
        {"BASE_GOLD", &UserModel::EnchantScrollGoldBonus},
        {"FEVER_GOLD", &UserModel::EnchantScrollBerserkGoldBonus},
        {"ATTACK", &UserModel::EnchantScrollAttackBonus},
        {"CIRITICAL_ATTACK", &UserModel::EnchantScrollCriticalAttackBonus},
        {"SUPER_ATTACK", &UserModel::EnchantScrollSuperAttackBonus},
        {"ULTRA_ATTACK", &UserModel::EnchantScrollUltimateAttackBonus},
        {"HYPER_ATTACK", &UserModel::EnchantScrollHyperAttackBonus},
        {"EXCEED_ATTACK", &UserModel::EnchantScrollExceedAttackBonus},
        {"UNLIMITED_ATTACK", &UserModel::EnchantScrollUnlimitedAttackBonus},
        {"SKILL_1", &UserModel::EnchantScrollSkill1Bonus},
        {"SKILL_2", &UserModel::EnchantScrollSkill2Bonus},
        {"SKILL_3", &UserModel::EnchantScrollSkill3Bonus},
        {"SKILLEX_1", &UserModel::EnchantScrollSkillEx1Bonus},
        {"SKILLEX_2", &UserModel::EnchantScrollSkillEx2Bonus},
        {"SKILLEX_3", &UserModel::EnchantScrollSkillEx3Bonus},
    };
    for (const auto& t : kTotals) u.*t.field = 0;
    if (EnchantSlot) {
        for (const auto& group : EnchantSlot->statSlotData) {
            for (const auto& stat : group.enchantOptionList) {
                for (const auto& t : kTotals) {
                    // An id outside the table matches no row and is passed over. Stats with the
                    // same id add up: ATTACK at "1.5" and again at "2" gives 3.5.
                    if (t.id != stat.buffTypeId) continue;
                    // A value that is no number adds nothing.
                    if (auto value = ParseDouble(stat.buffValue)) u.*t.field += *value;
                    break;
                }
            }
        }
    }
    // With no slots, or no buff for a field, the total is still 0 and becomes 1. The negated test
    // also catches a NaN, which a plain "<= 0" would let through.
    for (const auto& t : kTotals)
        if (!(u.*t.field > 0)) u.*t.field = 1;
}

} // namespace game
