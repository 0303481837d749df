#include "game/model/UpgradeModel.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/InventoryModel.h"
#include "game/model/RowNumber.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/Numbers.h"

namespace game {

namespace {

// The level rows 0 to 9 of UpgradeInfo and the growth row 1 of AdditionalUpgradeInfo.
const UpgradeInfoModel* LevelRow(int32_t level) {
    const auto* balance = BalanceInfoManager::Instance();
    const auto* row = balance ? balance->UpgradeInfoList.At(int64_t{level} - 1) : nullptr;
    if (!row) Debug::LogError(Format("UpgradeInfo has no row for level {0}", level));
    return row;
}

const AdditionalUpgradeInfoModel* GrowthRow() {
    const auto* balance = BalanceInfoManager::Instance();
    const auto* row = balance ? balance->AdditionalUpgradeInfoList.At(1) : nullptr;
    if (!row) Debug::LogError("AdditionalUpgradeInfo has no second row");
    return row;
}

using LevelColumn = std::string UpgradeInfoModel::*;
using GrowthColumn = std::string AdditionalUpgradeInfoModel::*;

// An attack stat at a level: the floor below level 2 (0: none), the table up to level 10, then level 10
// grown by the multiplier per level. A missing row or a text that is no number gives 0.
BigInteger AttackValue(int32_t level, int32_t floor, LevelColumn column, GrowthColumn growth, const char* name) {
    if (floor > 0 && level < 2) return floor;
    if (level <= 10) {
        const auto* row = LevelRow(level);
        return row ? rownumber::Big(row->*column, "UpgradeInfo", name).value_or(BigInteger(0)) : BigInteger(0);
    }
    const auto* row = LevelRow(10);
    const auto* growthRow = GrowthRow();
    if (!row || !growthRow) return 0;
    const auto value = rownumber::Big(row->*column, "UpgradeInfo", name);
    const auto multiplier = rownumber::Double(growthRow->*growth, "AdditionalUpgradeInfo", name);
    if (!value || !multiplier) return 0;
    return UpgradeModel::GetMutlipliedValue(*value, *multiplier, level);
}

// A chance stat at a level: 0 below level 2 where the stat has that floor, the table up to level 10,
// then the stat's chance function of the level-10 value.
float ChanceValue(int32_t level, bool zeroFloor, LevelColumn column, float (*added)(float, int32_t),
                  const char* name) {
    if (zeroFloor && level < 2) return 0;
    const auto* row = LevelRow(std::min(level, 10));
    if (!row) return 0;
    const float value = rownumber::Float(row->*column, "UpgradeInfo", name).value_or(0.0f);
    return level <= 10 ? value : added(value, level);
}

float ChanceAdded(float value, int32_t level, GrowthColumn growth, const char* name) {
    const auto* growthRow = GrowthRow();
    const float add =
        growthRow ? rownumber::Float(growthRow->*growth, "AdditionalUpgradeInfo", name).value_or(0.0f) : 0.0f;
    return std::min((static_cast<float>(level) - 10.0f) * add + value, 1.0f);
}

} // namespace

BigInteger UpgradeModel::GetMutlipliedValue(const BigInteger& value, double multiplier, int32_t level) {
    const int32_t steps = level - 10;
    const int32_t half = steps / 2;
    constexpr double kMax = std::numeric_limits<double>::max();
    const BigInteger first = BigInteger::FromDouble(std::min(kMax, std::pow(multiplier, steps - half) * 10000));
    BigInteger result = value * first / 10000;
    const BigInteger second = BigInteger::FromDouble(std::min(kMax, std::pow(multiplier, half) * 10000));
    return result * second / 10000;
}

float UpgradeModel::GetCriticalChanceAdded(float value, int32_t level) {
    return ChanceAdded(value, level, &AdditionalUpgradeInfoModel::CriticalChanceAdd, "CriticalChanceAdd");
}
float UpgradeModel::GetSuperChanceAdded(float value, int32_t level) {
    return ChanceAdded(value, level, &AdditionalUpgradeInfoModel::SuperChanceAdd, "SuperChanceAdd");
}
float UpgradeModel::GetUltimateChanceAdded(float value, int32_t level) {
    return ChanceAdded(value, level, &AdditionalUpgradeInfoModel::UltimateChanceAdd, "UltimateChanceAdd");
}
float UpgradeModel::GetHyperChanceAdded(float value, int32_t level) {
    return ChanceAdded(value, level, &AdditionalUpgradeInfoModel::HyperChanceAdd, "HyperChanceAdd");
}
float UpgradeModel::GetExceedChanceAdded(float value, int32_t level) {
    return ChanceAdded(value, level, &AdditionalUpgradeInfoModel::ExceedChanceAdd, "ExceedChanceAdd");
}
float UpgradeModel::GetUnlimitedChanceAdded(float value, int32_t level) {
    return ChanceAdded(value, level, &AdditionalUpgradeInfoModel::UnlimitedChanceAdd, "UnlimitedChanceAdd");
}

// One attack and one chance stat: value at the stored level and at the next.
#define HALBERD_UPGRADE_ATTACK(Getter, Next, LevelField, Floor, Column, Growth)                                \
    BigInteger UpgradeModel::Getter() const {                                                                   \
        return AttackValue(LevelField, Floor, &UpgradeInfoModel::Column, &AdditionalUpgradeInfoModel::Growth,   \
                           #Column);                                                                            \
    }                                                                                                           \
    BigInteger UpgradeModel::Next() const {                                                                     \
        return AttackValue(LevelField + 1, Floor, &UpgradeInfoModel::Column,                                    \
                           &AdditionalUpgradeInfoModel::Growth, #Column);                                       \
    }
#define HALBERD_UPGRADE_CHANCE(Getter, Next, LevelField, ZeroFloor, Column, Added)                              \
    float UpgradeModel::Getter() const {                                                                        \
        return ChanceValue(LevelField, ZeroFloor, &UpgradeInfoModel::Column, &UpgradeModel::Added, #Column);     \
    }                                                                                                           \
    float UpgradeModel::Next() const {                                                                          \
        return ChanceValue(LevelField + 1, ZeroFloor, &UpgradeInfoModel::Column, &UpgradeModel::Added, #Column); \
    }

HALBERD_UPGRADE_ATTACK(BaseAttack, NextBaseAttack, BaseAttackLevel, 0, Attack, AttackMultiplier)
HALBERD_UPGRADE_ATTACK(CriticalAttackPercent, NextCriticalAttackPercent, CriticalAttackLevel, 0, CriticalAttack,
                       CriticalAttackMultiplier)
HALBERD_UPGRADE_CHANCE(CriticalChance, NextCriticalChance, CriticalChanceLevel, false, CriticalChance,
                       GetCriticalChanceAdded)
HALBERD_UPGRADE_ATTACK(SuperAttackPercent, NextSuperAttackPercent, SuperAttackLevel, 100, SuperAttack,
                       SuperAttackMultiplier)
HALBERD_UPGRADE_CHANCE(SuperChance, NextSuperChance, SuperChanceLevel, true, SuperChance, GetSuperChanceAdded)
HALBERD_UPGRADE_ATTACK(UltimateAttackPercent, NextUltimateAttackPercent, UltimateAttackLevel, 100, UltimateAttack,
                       UltimateAttackMultiplier)
HALBERD_UPGRADE_CHANCE(UltimateChance, NextUltimateChance, UltimateChanceLevel, true, UltimateChance,
                       GetUltimateChanceAdded)
HALBERD_UPGRADE_ATTACK(HyperAttackPercent, NextHyperAttackPercent, HyperAttackLevel, 100, HyperAttack,
                       HyperAttackMultiplier)
HALBERD_UPGRADE_CHANCE(HyperChance, NextHyperChance, HyperChanceLevel, true, HyperChance, GetHyperChanceAdded)
HALBERD_UPGRADE_ATTACK(ExceedAttackPercent, NextExceedAttackPercent, ExceedAttackLevel, 500, ExceedAttack,
                       ExceedAttackMultiplier)
HALBERD_UPGRADE_CHANCE(ExceedChance, NextExceedChance, ExceedChanceLevel, true, ExceedChance, GetExceedChanceAdded)
HALBERD_UPGRADE_ATTACK(UnlimitedAttackPercent, NextUnlimitedAttackPercent, UnlimitedAttackLevel, 500,
                       UnlimitedAttack, UnlimitedAttackMultiplier)
HALBERD_UPGRADE_CHANCE(UnlimitedChance, NextUnlimitedChance, UnlimitedChanceLevel, true, UnlimitedChance,
                       GetUnlimitedChanceAdded)

#undef HALBERD_UPGRADE_ATTACK
#undef HALBERD_UPGRADE_CHANCE

float UpgradeModel::UpgradeDiscountRelicValue() {
    const auto* inventory = ServerNetworkManager::LiveInventory();
    if (!inventory) return 0;
    for (const auto& relic : inventory->LegendaryRelicList)
        if (relic && relic->LegendaryRelicType == LegendaryRelicType::UPGRADE_DISCOUNT)
            return static_cast<float>(relic->IntValueWithLevel());
    return 0;
}

BigInteger UpgradeModel::UpgradeDiscountFactor() {
    const float percent = 100.0f + UpgradeDiscountRelicValue();
    return BigInteger(TruncateToInt32(std::max(1.0f, percent)));
}

} // namespace game
