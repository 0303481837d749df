/*
 * Computes a legendary relic's numbers by handing its balance row and Level to the shared relic
 * functions. The bonus getters sit on top: each compares the relic's type with its own and gives 0
 * on a mismatch, so a caller can ask any relic for any bonus. The row is passed on without a null
 * test here.
 */
#include "game/model/LegendaryRelicModel.h"

#include "game/model/RelicValue.h"
#include "game/model/RowLookup.h"

namespace game {

const RelicInfoModel* LegendaryRelicModel::InfoModel() const {
    return FindRowOnce(infoModel, &BalanceInfoManager::LegendaryRelicInfoList, "LegendaryRelicInfo", Id);
}

int32_t LegendaryRelicModel::IntValueWithLevel() const {
    return relic::IntValueWithLevel(InfoModel(), Level, "LegendaryRelicInfo");
}
float LegendaryRelicModel::FloatValueWithLevel() const {
    return relic::FloatValueWithLevel(InfoModel(), Level, "LegendaryRelicInfo");
}
int32_t LegendaryRelicModel::MaxLevel() const {
    return relic::MaxLevel(InfoModel(), "LegendaryRelicInfo");
}
bool LegendaryRelicModel::IsMaxLevel() const {
    return relic::IsMaxLevel(InfoModel(), Level, "LegendaryRelicInfo");
}

// The parameter type needs the game:: prefix because inside the class the bare name finds the data
// member.
float LegendaryRelicModel::FloatBonus(game::LegendaryRelicType type) const {
    return LegendaryRelicType == type ? FloatValueWithLevel() : 0.0f;
}

// Left of == the name is the data member; before :: lookup skips non-types and finds the enum.
// This bonus uses the integer value, unlike those that go through FloatBonus.
float LegendaryRelicModel::UpgradeCostReducePercent() const {
    return LegendaryRelicType == LegendaryRelicType::UPGRADE_DISCOUNT
               ? static_cast<float>(IntValueWithLevel())
               : 0.0f;
}
float LegendaryRelicModel::UltimateAttackMultiplier() const {
    return FloatBonus(LegendaryRelicType::ULTIMATE_ATTACK);
}
float LegendaryRelicModel::MovementSpeedIncreasePercent() const {
    return LegendaryRelicType == LegendaryRelicType::MOVEMENT_SPEED ? static_cast<float>(IntValueWithLevel())
                                                                    : 0.0f;
}
float LegendaryRelicModel::SKill1AttackMultiplier() const {
    return FloatBonus(LegendaryRelicType::SKILL1_ATTACK);
}
float LegendaryRelicModel::SKill2AttackMultiplier() const {
    return FloatBonus(LegendaryRelicType::SKILL2_ATTACK);
}
float LegendaryRelicModel::SKill3AttackMultiplier() const {
    return FloatBonus(LegendaryRelicType::SKILL3_ATTACK);
}
float LegendaryRelicModel::BossTimeIncreasePercent() const {
    return FloatBonus(LegendaryRelicType::BOSS_TIME);
}

} // namespace game
