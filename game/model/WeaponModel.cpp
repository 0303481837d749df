/*
 * Finds the weapon's balance row by Id, parses its text figures and passes them with Level to the
 * shared growth and gear formulas.
 */
#include "game/model/WeaponModel.h"

#include "game/model/GearCost.h"
#include "game/model/Growth.h"
#include "game/model/RowLookup.h"
#include "game/model/RowNumber.h"

namespace game {

const WeaponInfoModel* WeaponModel::InfoModel() const {
    return FindRowOnce(infoModel, &BalanceInfoManager::WeaponInfoList, "WeaponInfo", Id);
}

double WeaponModel::BaseAttackMultiplier() const {
    const auto* row = InfoModel();
    if (!row) return 0;
    auto x = rownumber::Double(row->AttackPower, "WeaponInfo " + Id, "AttackPower");
    return x ? growth::LinearPercent(*x, Level) : 0;
}

BigInteger WeaponModel::LevelupCost() const {
    // From level 101 the cost depends on Level alone, so the row is neither looked up nor parsed.
    if (Level >= 101) return gear::LevelupCost(std::nullopt, Level);
    const auto* row = InfoModel();
    return gear::LevelupCost(
        row ? rownumber::Big(row->LevelupCost, "WeaponInfo " + Id, "LevelupCost") : std::nullopt, Level);
}

int32_t WeaponModel::LevelUpChancePercent() const {
    return gear::LevelUpChancePercent(Level);
}

} // namespace game
