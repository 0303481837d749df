/*
 * Computes the attack and chance stats of an upgrade state, their values one level ahead and the
 * gold price of raising them. Levels up to 10 come from the upgrade rows, apart from fixed floors
 * below level 2; beyond that, attacks grow by a power and chances by a constant step, both from
 * one growth row. A column descriptor per stat feeds the shared AttackValue, ChanceValue and
 * StatPrice. UpgradeModel's getters read the live balance tables, while the functions in upgrade
 * use tables or figures handed in by the caller. Prices come from the gold ladder and are scaled
 * by the relic factor last.
 */
#include "game/model/UpgradeModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/InventoryModel.h"
#include "game/model/RowNumber.h"
#include "game/model/UpgradeValues.h"
#include "game/shell/Numbers.h"

namespace game {

// Takes the first non-null relic of the discount type and ignores further ones. Without an
// inventory or such a relic it gives 0, which leaves prices unchanged.
float UpgradeModel::UpgradeDiscountRelicValue() {
    const auto* inventory = ServerNetworkManager::LiveInventory();
    if (!inventory) return 0;
    for (const auto& relic : inventory->LegendaryRelicList)
        if (relic && relic->LegendaryRelicType == LegendaryRelicType::UPGRADE_DISCOUNT)
            return static_cast<float>(relic->IntValueWithLevel());
    return 0;
}

// The relic value is added to 100 as it stands, sign included: 0 gives 100, -25 gives 75. The
// lower limit of 1 keeps the factor from turning a price to zero or negative by itself.
BigInteger UpgradeModel::UpgradeDiscountFactor() {
    const float percent = 100.0f + UpgradeDiscountRelicValue();
    return BigInteger(TruncateToInt32(std::max(1.0f, percent)));
}

namespace {

// The columns of one stat; floor < 0: no floor below level 2.
struct AttackStat {
    // Column of the upgrade row, read directly for levels up to 10 and used as the starting value
    // of the growth above that.
    std::string UpgradeInfoModel::*value;
    // Growth factor per level past 10, applied as a power.
    std::string AdditionalUpgradeInfoModel::*multiplier;
    // Ladder tier, counted from 1, that prices the stat's first levels.
    std::string AdditionalUpgradeInfoModel::*priceStartTier;
    int32_t floor;
    // Label handed to the number parser with each column of the stat, so the value, growth and
    // price columns share it.
    const char* name;
};
// Parallel to AttackStat, with an addend in place of the multiplier. The members priceStartTier
// and name must keep the same names in both, because StatPrice is a template over them.
struct ChanceStat {
    std::string UpgradeInfoModel::*value;
    // Fraction added for each level past 10, so 0.01 means one percentage point per level.
    std::string AdditionalUpgradeInfoModel::*add;
    std::string AdditionalUpgradeInfoModel::*priceStartTier;
    // When set, the chance is 0 below level 2 whatever the first row says.
    bool floor;
    const char* name;
};

using U = UpgradeInfoModel;
using A = AdditionalUpgradeInfoModel;

// No floor here, so level 1 reads the first upgrade row.
constexpr AttackStat kBaseAttack{&U::Attack, &A::AttackMultiplier, &A::AttackPriceStartTier, -1, "Attack"};
constexpr AttackStat kCriticalAttack{&U::CriticalAttack, &A::CriticalAttackMultiplier,
                                     &A::CriticalAttackPriceStartTier, -1, "CriticalAttack"};
// Floor 100: a level below 2 yields 100 even when no tables are loaded.
constexpr AttackStat kSuperAttack{&U::SuperAttack, &A::SuperAttackMultiplier, &A::SuperAttackPriceStartTier,
                                  100, "SuperAttack"};
constexpr AttackStat kUltimateAttack{&U::UltimateAttack, &A::UltimateAttackMultiplier,
                                     &A::UltimateAttackPriceStartTier, 100, "UltimateAttack"};
constexpr AttackStat kHyperAttack{&U::HyperAttack, &A::HyperAttackMultiplier, &A::HyperAttackPriceStartTier,
                                  100, "HyperAttack"};
// The last two attack stats start from a floor of 500 instead of 100.
constexpr AttackStat kExceedAttack{&U::ExceedAttack, &A::ExceedAttackMultiplier,
                                   &A::ExceedAttackPriceStartTier, 500, "ExceedAttack"};
constexpr AttackStat kUnlimitedAttack{&U::UnlimitedAttack, &A::UnlimitedAttackMultiplier,
                                      &A::UnlimitedAttackPriceStartTier, 500, "UnlimitedAttack"};

// The one chance without a floor, so it can be above 0 at level 1.
constexpr ChanceStat kCriticalChance{&U::CriticalChance, &A::CriticalChanceAdd,
                                     &A::CriticalChancePriceStartTier, false, "CriticalChance"};
constexpr ChanceStat kSuperChance{&U::SuperChance, &A::SuperChanceAdd, &A::SuperChancePriceStartTier, true,
                                  "SuperChance"};
constexpr ChanceStat kUltimateChance{&U::UltimateChance, &A::UltimateChanceAdd,
                                     &A::UltimateChancePriceStartTier, true, "UltimateChance"};
constexpr ChanceStat kHyperChance{&U::HyperChance, &A::HyperChanceAdd, &A::HyperChancePriceStartTier, true,
                                  "HyperChance"};
constexpr ChanceStat kExceedChance{&U::ExceedChance, &A::ExceedChanceAdd, &A::ExceedChancePriceStartTier,
                                   true, "ExceedChance"};
constexpr ChanceStat kUnlimitedChance{&U::UnlimitedChance, &A::UnlimitedChanceAdd,
                                      &A::UnlimitedChancePriceStartTier, true, "UnlimitedChance"};

// Row L - 1 of the upgrade rows, clamped into the table: a short table repeats its last row instead of
// reading past its end. Null for an empty table or no tables at all.
const UpgradeInfoModel* LevelRow(const UpgradeTables& tables, int32_t level) {
    if (!tables.levels || tables.levels->empty()) return nullptr;
    const long long last = static_cast<long long>(tables.levels->size()) - 1;
    // Levels of 0 and below land on the first row. In a table of 8 rows, level 10 reads index 7.
    // The subtraction is done in 64 bits so the lowest level cannot overflow.
    return tables.levels->At(std::clamp<long long>(static_cast<long long>(level) - 1, 0, last));
}

// The growth row: row 1, or the last row of a shorter table.
const AdditionalUpgradeInfoModel* GrowthRow(const UpgradeTables& tables) {
    // The empty check must come first, as size - 1 would otherwise give index -1.
    if (!tables.growth || tables.growth->empty()) return nullptr;
    return tables.growth->At(std::min<long long>(1, static_cast<long long>(tables.growth->size()) - 1));
}

// The signed-in game's tables.
UpgradeTables LiveTables() {
    const auto* balance = BalanceInfoManager::Instance();
    // Both pointers stay null without a balance manager, and the row lookups treat that like empty
    // tables.
    if (!balance) return {};
    // These point into the manager's own lists, so the result is meant for immediate use and not
    // for keeping.
    return {&balance->UpgradeInfoList, &balance->AdditionalUpgradeInfoList};
}

// The level after a stored one; a level already at the 32-bit top stays there.
int32_t Next(int32_t level) { return ClampToInt32(int64_t{level} + 1); }

// Shared by the live getters and the upgrade functions: the floor first, then the row's value up
// to level 10, then growth from the level-10 row. A missing row or unreadable number gives a
// default BigInteger.
BigInteger AttackValue(const UpgradeTables& tables, const AttackStat& stat, int32_t level) {
    if (stat.floor >= 0 && level < 2) return BigInteger(stat.floor);
    if (level <= 10) {
        const auto* row = LevelRow(tables, level);
        if (!row) return BigInteger();
        return rownumber::Big(row->*stat.value, "UpgradeInfo", stat.name).value_or(BigInteger());
    }
    // Growth starts from row index 9, or from the last row of a shorter table.
    const auto* top = LevelRow(tables, 10);
    const auto* growth = GrowthRow(tables);
    if (!top || !growth) return BigInteger();
    auto x = rownumber::Big(top->*stat.value, "UpgradeInfo", stat.name);
    auto m = rownumber::Double(growth->*stat.multiplier, "AdditionalUpgradeInfo", stat.name);
    if (!x || !m) return BigInteger();
    return UpgradeModel::GetMutlipliedValue(*x, *m, level);
}

// Adds the step for each level past 10 and caps the sum at 1: value 0.2, step 0.01 and level 15
// give 0.25. Without a readable step the value comes back unchanged and uncapped. Levels under 10
// are not caught here and would subtract, so ChanceValue calls it only above 10.
float ChanceAdded(const UpgradeTables& tables, std::string AdditionalUpgradeInfoModel::*add, const char* name,
                  float value, int32_t level) {
    const auto* growth = GrowthRow(tables);
    if (!growth) return value;
    auto a = rownumber::Float(growth->*add, "AdditionalUpgradeInfo", name);
    if (!a) return value;
    return std::min(static_cast<float>(int64_t{level} - 10) * *a + value, 1.0f);
}

float ChanceValue(const UpgradeTables& tables, const ChanceStat& stat, int32_t level) {
    if (stat.floor && level < 2) return 0;
    // Above level 10 the level-10 row supplies the base chance; a low level is clamped inside
    // LevelRow.
    const auto* row = LevelRow(tables, std::min(level, 10));
    if (!row) return 0;
    auto c = rownumber::Float(row->*stat.value, "UpgradeInfo", stat.name);
    if (!c) return 0;
    // Table values are returned as they are; the cap of 1 applies only to grown chances.
    if (level <= 10) return *c;
    return ChanceAdded(tables, stat.add, stat.name, *c, level);
}

// Prices both kinds of stat, always from the live tables. The result is -1 when the start tier
// cannot be read or the ladder has no price for the level.
template <class Stat> BigInteger StatPrice(const Stat& stat, int32_t level) {
    const auto* growth = GrowthRow(LiveTables());
    if (!growth) return BigInteger(-1);
    auto start = rownumber::Int32(growth->*stat.priceStartTier, "AdditionalUpgradeInfo", stat.name);
    if (!start) return BigInteger(-1);
    return UpgradeModel::GetGoldTableReferencedValue(*start, level);
}

// Base leaves the switch by break, so the return below also serves a value outside the enum and
// the function always yields a valid reference.
const AttackStat& AttackStatOf(UpgradeAttackStat stat) {
    switch (stat) {
    case UpgradeAttackStat::Critical: return kCriticalAttack;
    case UpgradeAttackStat::Super: return kSuperAttack;
    case UpgradeAttackStat::Ultimate: return kUltimateAttack;
    case UpgradeAttackStat::Hyper: return kHyperAttack;
    case UpgradeAttackStat::Exceed: return kExceedAttack;
    case UpgradeAttackStat::Unlimited: return kUnlimitedAttack;
    case UpgradeAttackStat::Base: break;
    }
    return kBaseAttack;
}

// Critical is the fallback here, in the same way as Base for attacks.
const ChanceStat& ChanceStatOf(UpgradeChanceStat stat) {
    switch (stat) {
    case UpgradeChanceStat::Super: return kSuperChance;
    case UpgradeChanceStat::Ultimate: return kUltimateChance;
    case UpgradeChanceStat::Hyper: return kHyperChance;
    case UpgradeChanceStat::Exceed: return kExceedChance;
    case UpgradeChanceStat::Unlimited: return kUnlimitedChance;
    case UpgradeChanceStat::Critical: break;
    }
    return kCriticalChance;
}

// The whole part of a growth factor as the big number takes it, where 64 bits hold it.
std::optional<int64_t> SmallFactor(double factor) {
    // The limit is 2^63. Writing the test as a negated "less than" also rejects NaN, and it must
    // precede the cast, since converting a double out of range is undefined. The cast drops the
    // fraction: 15000.7 becomes 15000.
    if (!(std::fabs(factor) < 9223372036854775808.0)) return std::nullopt;
    return static_cast<int64_t>(factor);
}

} // namespace

// Reads and parses a stat's columns once, so that later values need no table access. The figures
// are a snapshot and must be read again when the tables change.
AttackStatFigures upgrade::ReadAttackStatFigures(const UpgradeTables& tables, UpgradeAttackStat stat) {
    const AttackStat& s = AttackStatOf(stat);
    AttackStatFigures figures;
    // Entry 0 holds level 1 and entry 9 level 10. Going through AttackValue puts the stat's floor
    // into entry 0.
    for (int32_t level = 1; level <= 10; ++level) figures.values[static_cast<size_t>(level - 1)] = AttackValue(tables, s, level);
    // beyond level 10 the level-10 row's value grows; a table without that row or the growth row has none
    if (LevelRow(tables, 10) && GrowthRow(tables))
        figures.multiplier = rownumber::Double(GrowthRow(tables)->*s.multiplier, "AdditionalUpgradeInfo", s.name);
    return figures;
}

// Gives what AttackValue would give for the tables the figures came from.
BigInteger upgrade::AttackStatValue(const AttackStatFigures& figures, int32_t level) {
    // Levels of 0 and below share entry 0, which matches both the floor and the clamping in
    // LevelRow.
    if (level <= 10) return figures.values[static_cast<size_t>(std::max(level, 1) - 1)];
    if (!figures.multiplier) return BigInteger();
    return UpgradeModel::GetMutlipliedValue(figures.values[9], *figures.multiplier, level);
}

// Does the work of AttackStatValue in machine integers. An empty result means that a number did
// not fit, not that the stat is missing, so the caller then needs the BigInteger route.
std::optional<int64_t> upgrade::SmallAttackStatValue(const AttackStatFigures& figures, int32_t level) {
    if (level <= 10) return figures.values[static_cast<size_t>(std::max(level, 1) - 1)].TryToInt64();
    // A missing multiplier is a known result, hence 0 and not nullopt.
    if (!figures.multiplier) return 0;
    const auto value = figures.values[9].TryToInt64();
    // the factors of GetMutlipliedValue, in the same steps
    const int64_t l = int64_t{level} - 10;
    const int64_t h = l / 2;
    constexpr double kMax = std::numeric_limits<double>::max();
    // A power that overflows to infinity is cut to the largest double, which SmallFactor then
    // refuses. The fraction is dropped at the same point as in the big-number route, so both round
    // alike.
    const auto f1 = SmallFactor(std::fmin(kMax, std::pow(*figures.multiplier, l - h) * 10000));
    const auto f2 = SmallFactor(std::fmin(kMax, std::pow(*figures.multiplier, h) * 10000));
    if (!value || !f1 || !f2) return std::nullopt;
    // __int128 is a compiler extension, and __extension__ keeps pedantic builds from warning about
    // it.
    __extension__ using Wide = __int128;
    Wide v = 0;
    // Two 64-bit factors always fit in 128 bits, so the product that can really overflow is the
    // second one.
    if (__builtin_mul_overflow(Wide{*value}, Wide{*f1}, &v)) return std::nullopt;
    // Dividing between the two products keeps the rounding of GetMutlipliedValue; one division by
    // 10000 × 10000 at the end could give another last digit.
    v /= 10000;
    if (__builtin_mul_overflow(v, Wide{*f2}, &v)) return std::nullopt;
    v /= 10000;
    // Must come before the narrowing cast, which would otherwise silently cut off the high bits.
    if (v < std::numeric_limits<int64_t>::min() || v > std::numeric_limits<int64_t>::max()) return std::nullopt;
    return static_cast<int64_t>(v);
}

ChanceStatFigures upgrade::ReadChanceStatFigures(const UpgradeTables& tables, UpgradeChanceStat stat) {
    const ChanceStat& s = ChanceStatOf(stat);
    ChanceStatFigures figures;
    for (int32_t level = 1; level <= 10; ++level) figures.values[static_cast<size_t>(level - 1)] = ChanceValue(tables, s, level);
    // Kept apart from values[9], which is 0 both for a real zero and for an unreadable number.
    // Growing from that 0 would give a chance where ChanceValue gives none.
    if (const auto* top = LevelRow(tables, 10)) figures.top = rownumber::Float(top->*s.value, "UpgradeInfo", s.name);
    if (const auto* growth = GrowthRow(tables)) figures.add = rownumber::Float(growth->*s.add, "AdditionalUpgradeInfo", s.name);
    return figures;
}

// Mirrors ChanceValue and ChanceAdded: no level-10 chance gives 0, no step gives the level-10
// chance uncapped, and otherwise the sum is capped at 1.
float upgrade::ChanceStatValue(const ChanceStatFigures& figures, int32_t level) {
    if (level <= 10) return figures.values[static_cast<size_t>(std::max(level, 1) - 1)];
    if (!figures.top) return 0;
    if (!figures.add) return *figures.top;
    return std::min(static_cast<float>(int64_t{level} - 10) * *figures.add + *figures.top, 1.0f);
}

// Multiplies value by multiplier^(level - 10), split into two powers so that each stays within
// double range for about twice as many levels. Each factor is a whole number of ten-thousandths.
// Value 1000, multiplier 1.5 and level 13 give exponents 2 and 1: 1000 × 22500 / 10000 = 2250,
// then 2250 × 15000 / 10000 = 3375. SmallAttackStatValue repeats these steps, so a change here
// must be made there too.
BigInteger UpgradeModel::GetMutlipliedValue(const BigInteger& value, double multiplier, int32_t level) {
    const int64_t l = int64_t{level} - 10;
    const int64_t h = l / 2;
    constexpr double kMax = std::numeric_limits<double>::max();
    const BigInteger f1 = BigInteger::FromDouble(std::fmin(kMax, std::pow(multiplier, l - h) * 10000));
    const BigInteger v = value * f1 / 10000;
    // At level 11 the second exponent is 0, so this factor is 10000 and changes nothing.
    const BigInteger f2 = BigInteger::FromDouble(std::fmin(kMax, std::pow(multiplier, h) * 10000));
    return v * f2 / 10000;
}

// Here, as in the five functions that follow, value is the chance at level 10 and level is the
// full stat level, not the number of levels past 10.
float UpgradeModel::GetCriticalChanceAdded(float value, int32_t level) {
    return ChanceAdded(LiveTables(), kCriticalChance.add, kCriticalChance.name, value, level);
}
float UpgradeModel::GetSuperChanceAdded(float value, int32_t level) {
    return ChanceAdded(LiveTables(), kSuperChance.add, kSuperChance.name, value, level);
}
float UpgradeModel::GetUltimateChanceAdded(float value, int32_t level) {
    return ChanceAdded(LiveTables(), kUltimateChance.add, kUltimateChance.name, value, level);
}
float UpgradeModel::GetHyperChanceAdded(float value, int32_t level) {
    return ChanceAdded(LiveTables(), kHyperChance.add, kHyperChance.name, value, level);
}
float UpgradeModel::GetExceedChanceAdded(float value, int32_t level) {
    return ChanceAdded(LiveTables(), kExceedChance.add, kExceedChance.name, value, level);
}
float UpgradeModel::GetUnlimitedChanceAdded(float value, int32_t level) {
    return ChanceAdded(LiveTables(), kUnlimitedChance.add, kUnlimitedChance.name, value, level);
}

// Stat prices climb one ladder tier every 7 levels.
BigInteger UpgradeModel::GetGoldTableReferencedValue(int32_t startGoldTier, int32_t level) {
    return GoldLadderPrice(startGoldTier, level, 7);
}

// Finds the tier of the level, interpolates towards the next row and applies the relic factor.
// Start tier 3, level 10 and 7 levels per tier give tier 3 + 9 / 7 = 4 and position 2. With rows
// of 1000 and 1700, step is 1000 + 700 × 2 / 7 = 1200, and at factor 100 the price is 1000 + 1200
// = 2200.
BigInteger UpgradeModel::GoldLadderPrice(int32_t startGoldTier, int32_t level, int32_t levelsPerTier) {
    const BigInteger none(-1);
    const auto* balance = BalanceInfoManager::Instance();
    // Checking levelsPerTier here guards the division and the remainder below.
    if (!balance || levelsPerTier <= 0) return none;
    const int64_t tier = int64_t{startGoldTier} + (int64_t{level} - 1) / levelsPerTier;
    const auto& ladder = balance->RequiredGoldInfoList;
    // Tier 0 or below would read before the first row; the last row has no row above it.
    if (tier < 1 || tier >= static_cast<int64_t>(ladder.size())) return none;
    // Tiers count from 1 and rows from 0, so the tier's own row is at tier - 1 and the row above
    // it at tier.
    auto lo = ladder.At(tier - 1)->TryFinalValue();
    auto hi = ladder.At(tier)->TryFinalValue();
    if (!lo || !hi) return none;
    const int64_t t = (int64_t{level} - 1) % levelsPerTier;
    // The product is formed before the integer division; dividing first would lose the part
    // between two rows. The 100000 on both sides cancels out.
    const BigInteger step =
        *lo + (*hi - *lo) * BigInteger(t * 100000) / BigInteger(int64_t{levelsPerTier} * 100000);
    // step already contains lo, and lo is added once more. The factor comes last, on the whole
    // sum: 2200 at factor 75 gives 1650. The -1 results return earlier and so are never scaled.
    return (*lo + step) * UpgradeDiscountFactor() / 100;
}

// Moves from a to b in sevenths, 700000 being 7 × 100000: a = 100, b = 170 and t = 3 give 130. t
// is not limited, so values outside 0 to 7 run past the ends. It is widened first because t ×
// 100000 soon exceeds 32 bits.
BigInteger UpgradeModel::Lerp(const BigInteger& a, const BigInteger& b, int32_t t) {
    return a + (b - a) * BigInteger(int64_t{t} * 100000) / 700000;
}

// clang-format off
BigInteger UpgradeModel::BaseAttack() const { return AttackValue(LiveTables(), kBaseAttack, BaseAttackLevel); }
// The Next getters run the same calculation one level higher. At the 32-bit top Next returns the
// level itself, so both getters then agree.
BigInteger UpgradeModel::NextBaseAttack() const { return AttackValue(LiveTables(), kBaseAttack, Next(BaseAttackLevel)); }
// Priced by the level already held, not by the one being bought; the other price getters do the
// same.
BigInteger UpgradeModel::BaseAttackLevelupPrice() const { return StatPrice(kBaseAttack, BaseAttackLevel); }
BigInteger UpgradeModel::CriticalAttackPercent() const { return AttackValue(LiveTables(), kCriticalAttack, CriticalAttackLevel); }
BigInteger UpgradeModel::NextCriticalAttackPercent() const { return AttackValue(LiveTables(), kCriticalAttack, Next(CriticalAttackLevel)); }
BigInteger UpgradeModel::CriticalAttackLevelupPrice() const { return StatPrice(kCriticalAttack, CriticalAttackLevel); }
float UpgradeModel::CriticalChance() const { return ChanceValue(LiveTables(), kCriticalChance, CriticalChanceLevel); }
float UpgradeModel::NextCriticalChance() const { return ChanceValue(LiveTables(), kCriticalChance, Next(CriticalChanceLevel)); }
BigInteger UpgradeModel::CriticalChanceLevelupPrice() const { return StatPrice(kCriticalChance, CriticalChanceLevel); }
// Reads 100 until level 2, where the table takes over.
BigInteger UpgradeModel::SuperAttackPercent() const { return AttackValue(LiveTables(), kSuperAttack, SuperAttackLevel); }
BigInteger UpgradeModel::NextSuperAttackPercent() const { return AttackValue(LiveTables(), kSuperAttack, Next(SuperAttackLevel)); }
BigInteger UpgradeModel::SuperAttackLevelupPrice() const { return StatPrice(kSuperAttack, SuperAttackLevel); }
// Stays 0 until level 2, so the first upgrade is what makes the chance count.
float UpgradeModel::SuperChance() const { return ChanceValue(LiveTables(), kSuperChance, SuperChanceLevel); }
float UpgradeModel::NextSuperChance() const { return ChanceValue(LiveTables(), kSuperChance, Next(SuperChanceLevel)); }
BigInteger UpgradeModel::SuperChanceLevelupPrice() const { return StatPrice(kSuperChance, SuperChanceLevel); }
BigInteger UpgradeModel::UltimateAttackPercent() const { return AttackValue(LiveTables(), kUltimateAttack, UltimateAttackLevel); }
BigInteger UpgradeModel::NextUltimateAttackPercent() const { return AttackValue(LiveTables(), kUltimateAttack, Next(UltimateAttackLevel)); }
BigInteger UpgradeModel::UltimateAttackLevelupPrice() const { return StatPrice(kUltimateAttack, UltimateAttackLevel); }
float UpgradeModel::UltimateChance() const { return ChanceValue(LiveTables(), kUltimateChance, UltimateChanceLevel); }
float UpgradeModel::NextUltimateChance() const { return ChanceValue(LiveTables(), kUltimateChance, Next(UltimateChanceLevel)); }
BigInteger UpgradeModel::UltimateChanceLevelupPrice() const { return StatPrice(kUltimateChance, UltimateChanceLevel); }
BigInteger UpgradeModel::HyperAttackPercent() const { return AttackValue(LiveTables(), kHyperAttack, HyperAttackLevel); }
BigInteger UpgradeModel::NextHyperAttackPercent() const { return AttackValue(LiveTables(), kHyperAttack, Next(HyperAttackLevel)); }
BigInteger UpgradeModel::HyperAttackLevelupPrice() const { return StatPrice(kHyperAttack, HyperAttackLevel); }
float UpgradeModel::HyperChance() const { return ChanceValue(LiveTables(), kHyperChance, HyperChanceLevel); }
float UpgradeModel::NextHyperChance() const { return ChanceValue(LiveTables(), kHyperChance, Next(HyperChanceLevel)); }
BigInteger UpgradeModel::HyperChanceLevelupPrice() const { return StatPrice(kHyperChance, HyperChanceLevel); }
// Reads 500 until level 2, as does the unlimited attack below.
BigInteger UpgradeModel::ExceedAttackPercent() const { return AttackValue(LiveTables(), kExceedAttack, ExceedAttackLevel); }
BigInteger UpgradeModel::NextExceedAttackPercent() const { return AttackValue(LiveTables(), kExceedAttack, Next(ExceedAttackLevel)); }
BigInteger UpgradeModel::ExceedAttackLevelupPrice() const { return StatPrice(kExceedAttack, ExceedAttackLevel); }
float UpgradeModel::ExceedChance() const { return ChanceValue(LiveTables(), kExceedChance, ExceedChanceLevel); }
float UpgradeModel::NextExceedChance() const { return ChanceValue(LiveTables(), kExceedChance, Next(ExceedChanceLevel)); }
BigInteger UpgradeModel::ExceedChanceLevelupPrice() const { return StatPrice(kExceedChance, ExceedChanceLevel); }
BigInteger UpgradeModel::UnlimitedAttackPercent() const { return AttackValue(LiveTables(), kUnlimitedAttack, UnlimitedAttackLevel); }
BigInteger UpgradeModel::NextUnlimitedAttackPercent() const { return AttackValue(LiveTables(), kUnlimitedAttack, Next(UnlimitedAttackLevel)); }
BigInteger UpgradeModel::UnlimitedAttackLevelupPrice() const { return StatPrice(kUnlimitedAttack, UnlimitedAttackLevel); }
float UpgradeModel::UnlimitedChance() const { return ChanceValue(LiveTables(), kUnlimitedChance, UnlimitedChanceLevel); }
float UpgradeModel::NextUnlimitedChance() const { return ChanceValue(LiveTables(), kUnlimitedChance, Next(UnlimitedChanceLevel)); }
// Uses the chance's own level and start tier, so attack and chance of one stat are priced
// independently.
BigInteger UpgradeModel::UnlimitedChanceLevelupPrice() const { return StatPrice(kUnlimitedChance, UnlimitedChanceLevel); }
// clang-format on

BigInteger upgrade::BaseAttack(const UpgradeModel& m, const UpgradeTables& t) { return AttackValue(t, kBaseAttack, m.BaseAttackLevel); }
// The upgrade versions take the levels from m and the tables from t and never touch the live
// manager, so they also work with tables that are not the signed-in game's.
BigInteger upgrade::CriticalAttackPercent(const UpgradeModel& m, const UpgradeTables& t) {
    return AttackValue(t, kCriticalAttack, m.CriticalAttackLevel);
}
BigInteger upgrade::SuperAttackPercent(const UpgradeModel& m, const UpgradeTables& t) { return AttackValue(t, kSuperAttack, m.SuperAttackLevel); }
BigInteger upgrade::UltimateAttackPercent(const UpgradeModel& m, const UpgradeTables& t) {
    return AttackValue(t, kUltimateAttack, m.UltimateAttackLevel);
}
BigInteger upgrade::HyperAttackPercent(const UpgradeModel& m, const UpgradeTables& t) { return AttackValue(t, kHyperAttack, m.HyperAttackLevel); }
BigInteger upgrade::ExceedAttackPercent(const UpgradeModel& m, const UpgradeTables& t) {
    return AttackValue(t, kExceedAttack, m.ExceedAttackLevel);
}
// Shares its descriptor with the member getter, so a changed floor or column reaches both.
BigInteger upgrade::UnlimitedAttackPercent(const UpgradeModel& m, const UpgradeTables& t) {
    return AttackValue(t, kUnlimitedAttack, m.UnlimitedAttackLevel);
}
// Null or empty tables give a chance of 0 here and in the chance functions below.
float upgrade::CriticalChance(const UpgradeModel& m, const UpgradeTables& t) { return ChanceValue(t, kCriticalChance, m.CriticalChanceLevel); }
float upgrade::SuperChance(const UpgradeModel& m, const UpgradeTables& t) { return ChanceValue(t, kSuperChance, m.SuperChanceLevel); }
float upgrade::UltimateChance(const UpgradeModel& m, const UpgradeTables& t) { return ChanceValue(t, kUltimateChance, m.UltimateChanceLevel); }
float upgrade::HyperChance(const UpgradeModel& m, const UpgradeTables& t) { return ChanceValue(t, kHyperChance, m.HyperChanceLevel); }
float upgrade::ExceedChance(const UpgradeModel& m, const UpgradeTables& t) { return ChanceValue(t, kExceedChance, m.ExceedChanceLevel); }
float upgrade::UnlimitedChance(const UpgradeModel& m, const UpgradeTables& t) { return ChanceValue(t, kUnlimitedChance, m.UnlimitedChanceLevel); }

} // namespace game
