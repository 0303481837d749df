/*
 * Turns owned wings, orbs, echoes, costumes and auras, with their balance rows, into the figures
 * the bonus totals use. Most functions just read their arguments; DeriveCostumeRows writes into
 * the costume table, and AuraTotals::Add into its own running sums. A wing, orb or echo without a
 * usable balance figure counts as 0, while a costume list without a matching buff gives the
 * neutral factor 1.
 */
#include "game/model/HeldBonuses.h"

#include <algorithm>
#include <cmath>

#include "game/model/CostumeInstanceModel.h"
#include "game/model/EchoModel.h"
#include "game/model/OrbModel.h"
#include "game/model/RowNumber.h"
#include "game/shell/Numbers.h"

namespace game {

namespace {

// The first match wins when a rank occurs twice. Null means no row; both callers turn it into 0.
const WingInfoModel* RankRow(const BalanceTable<WingInfoModel>& ranks, const std::string& rank) {
    return ranks.FindFirst([&](const WingInfoModel& row) { return row.Rank == rank; }).get();
}

/// The multipliers of a promotion level: (1, 1) at 1, else config row p − 2; none without that row.
const OrbConfigModel* PromotionRow(const BalanceTable<OrbConfigModel>& promotions, int32_t promotionLevel) {
    // Null here means "no multiplier", while null from the lookup below means "row missing".
    // Callers tell the two apart by testing the level again.
    if (promotionLevel == 1) return nullptr;
    // Promotion 2 reads row 0 and promotion 5 reads row 3. Widening first keeps the subtraction
    // from overflowing at the lowest levels.
    return promotions.At(static_cast<long long>(promotionLevel) - 2);
}

} // namespace

int32_t WingOwnedAttackValue(const WingOwnedStatBonusModel& stats, const BalanceTable<WingInfoModel>& ranks) {
    const WingInfoModel* row = RankRow(ranks, stats.Stat1Rank);
    return row ? row->GetOwnedStatBonus1Value(stats.Stat1SubRank) : 0;
}

int32_t WingOwnedGoldValue(const WingOwnedStatBonusModel& stats, const BalanceTable<WingInfoModel>& ranks) {
    const WingInfoModel* row = RankRow(ranks, stats.Stat2Rank);
    return row ? row->GetOwnedStatBonus2Value(stats.Stat2SubRank) : 0;
}

int32_t WingBodyOwnedFactor(int32_t level, int32_t wingMaxLevel) {
    // Level 30 with a cap of 20 gives min(31, 21) = 21. The sums are 64-bit, so a level at the
    // int32 limit still compares correctly.
    return static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(level) + 1, int64_t{wingMaxLevel} + 1));
}

double OrbAttackPower(const OrbModel& orb, const BalanceTable<OrbConfigModel>& promotions) {
    const auto& info = orb.OrbInfoModel();
    if (!info) return 0;
    const OrbConfigModel* row = PromotionRow(promotions, orb.PromotionLevel);
    if (orb.PromotionLevel != 1 && !row) return 0;
    const double m = row ? row->AttackMultiplier : 1.0;
    const double a = info->AttackPower;
    // Each level past the first adds 1% of the base, not compounded: base 200, level 11 and
    // multiplier 1.5 give (200 + 2 × 10) × 1.5 = 330.
    return RoundHalfEven((a + a / 100 * (static_cast<double>(orb.Level) - 1)) * m, 2);
}

double OrbAllCriticalPower(const OrbModel& orb, const BalanceTable<OrbConfigModel>& promotions) {
    const auto& info = orb.OrbInfoModel();
    if (!info) return 0;
    const OrbConfigModel* row = PromotionRow(promotions, orb.PromotionLevel);
    if (orb.PromotionLevel != 1 && !row) return 0;
    // Unlike the attack figure, this one ignores the orb's level and is not rounded.
    return info->AllcritiaclPower * (row ? row->AllCritMultiplier : 1.0);
}

double EchoAttackFactor(const EchoModel& echo, const EchoInfoModel& row) {
    return EchoAttackFactor(rownumber::Double(row.AttackPower, "EchoInfo " + echo.Id, "AttackPower"), echo.Level);
}

double EchoAttackFactor(std::optional<double> attackPower, int32_t level) {
    // Growth compounds from level 1, where the exponent is 0: a figure of 2 at level 3 gives 2 ×
    // 1.1025 = 2.205.
    return attackPower ? *attackPower * std::pow(1.05, static_cast<double>(static_cast<int64_t>(level) - 1)) : 0;
}

float EchoAllCriticalFactor(const EchoModel& echo, const EchoInfoModel& row) {
    return EchoAllCriticalFactor(rownumber::Float(row.AllcriticalPower, "EchoInfo " + echo.Id, "AllcriticalPower"),
                                 echo.Level);
}

float EchoAllCriticalFactor(std::optional<float> allCriticalPower, int32_t level) {
    // Float arguments keep std::pow in single precision; a double literal here would change the
    // last digits of the result.
    return allCriticalPower ? *allCriticalPower * std::pow(1.03f, static_cast<float>(static_cast<int64_t>(level) - 1))
                            : 0.0f;
}

// Entries of both lists are dereferenced without a test, so they must not be null.
void DeriveCostumeRows(CostumeDataModel& costumes) {
    for (const auto& costume : costumes.CostumeBody)
        costumes.costumeDataSetting(*costume, COSTUMETYPE::Body);
    for (const auto& costume : costumes.CostumeWeapon)
        costumes.costumeDataSetting(*costume, COSTUMETYPE::Weapon);
}

float CostumeBuffValueCeiling(const CostumeDataModel& costumes) {
    if (costumes.BuffList.empty()) return 0;
    // Starting from the first row rather than 0 keeps the result right when the values are
    // negative.
    float largest = costumes.BuffList.front().maxValue;
    for (const auto& buff : costumes.BuffList)
        largest = std::max(largest, buff.maxValue);
    return largest + 1;
}

float OwnedCostumesBuffTotal(const std::vector<std::shared_ptr<CostumeInstanceModel>>* list, int32_t buffType,
                             float maxValue) {
    if (!list || list->empty()) return 1.0f;
    double total = 1;
    // The cap grows with each buff counted: a maxValue of 5 and two buffs allow 25. A costume
    // whose base and extra buff are both of the kind counts twice.
    double cap = 1;
    const bool additive =
        buffType == static_cast<int32_t>(COSTUME_BUFF::MOVE) || buffType == static_cast<int32_t>(COSTUME_BUFF::ATTACKSPEED);
    auto combine = [&](double v) {
        // Buffs of 0.25 and 0.05 give 1 + 0.25 + 0.05 = 1.30 when additive, else 1.25 × 1.05 =
        // 1.3125.
        total = additive ? total + v : total * (1 + v);
        cap *= maxValue;
    };
    for (const auto& costume : *list) {
        if (!costume) continue;
        if (static_cast<int32_t>(costume->BaseBuffType()) == buffType) {
            // The base value is a fraction cut to four decimals (0.12345 counts as 0.1234),
            // whereas the extra buff below is stored in ten-thousandths (500 is 0.05).
            const float scaled = costume->BaseBuffValue() * 10000.0f;
            combine(static_cast<double>(std::trunc(scaled)) / 10000);
        }
        if (static_cast<int32_t>(costume->AddBuff.AddBuffType) == buffType)
            combine(static_cast<double>(costume->AddBuff.AddBuffValue) / 10000);
    }
    if (total > cap) total = cap;
    constexpr double kFloatMax = 3.4028234663852886e38;
    // A double beyond float's range has no defined conversion to float, so the total is limited
    // before the cast.
    if (total >= kFloatMax) total = kFloatMax;
    return static_cast<float>(std::trunc(total * 10000) / 10000);
}

void AuraTotals::Add(const AuraBalance& row, int32_t reinforceLevel) {
    // A level above the cap still earns the final bonus: with a cap of 10, level 9 gets none,
    // while 10 and 12 do.
    const bool atMax = reinforceLevel >= row.reinfoceMaxLevel;
    for (size_t i = 0; i < AuraBalance::kStates; ++i) {
        state[i] += row.StateAtLevel(static_cast<EAURASTATE>(i), reinforceLevel);
        if (atMax) final[i] += row.FinalState[i];
    }
}

} // namespace game
