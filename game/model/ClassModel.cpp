/*
 * Turns a class's balance row, which stores its numbers as text, into values for the current
 * level. The row-based getters fetch the row through InfoModel, and the numeric ones then have
 * rownumber read one of its texts. A missing row gives an empty rank or 0, and the level formulas
 * stay in growth and gear.
 */
#include "game/model/ClassModel.h"

#include "game/model/GearCost.h"
#include "game/model/Growth.h"
#include "game/model/RowLookup.h"
#include "game/model/RowNumber.h"

namespace game {

const ClassInfoModel* ClassModel::InfoModel() const {
    return FindRowOnce(infoModel, &BalanceInfoManager::ClassInfoList, "ClassInfo", Id);
}

std::string ClassModel::ClassRank() const {
    const auto* row = InfoModel();
    return row ? row->Rank : std::string();
}

double ClassModel::GoldIncomeMultiplier() const {
    const auto* row = InfoModel();
    if (!row) return 0;
    auto x = rownumber::Double(row->GoldPower, "ClassInfo " + Id, "GoldPower");
    return x ? growth::LinearPercent(*x, Level) : 0;
}

// Level plays no part here: unlike the gold power, the row's number is returned as it stands.
float ClassModel::BerserkChargeSpeedMultiplier() const {
    const auto* row = InfoModel();
    if (!row) return 0;
    return rownumber::Float(row->BerserkPower, "ClassInfo " + Id, "BerserkPower").value_or(0.0f);
}

float ClassModel::AttackSpeedMultiplier() const {
    const auto* row = InfoModel();
    if (!row) return 0;
    return rownumber::Float(row->AttackSpeedPower, "ClassInfo " + Id, "AttackSpeedPower").value_or(0.0f);
}

BigInteger ClassModel::LevelupCost() const {
    // Tested before the row is fetched, because from this level on the cost is 100 even for a
    // class without a row. Below it, a row cost of 500 at level 20 gives 10000.
    if (Level >= 101) return gear::LevelupCost(std::nullopt, Level);
    const auto* row = InfoModel();
    return gear::LevelupCost(
        row ? rownumber::Big(row->LevelupCost, "ClassInfo " + Id, "LevelupCost") : std::nullopt, Level);
}

int32_t ClassModel::LevelUpChancePercent() const {
    return gear::LevelUpChancePercent(Level);
}

} // namespace game
