/*
 * Derives a mercenary's multipliers and heart price from its balance row, whose numbers are texts
 * converted on each call. A missing row and an unreadable number end in the same fallback.
 */
#include "game/model/MercenaryModel.h"

#include "game/model/Growth.h"
#include "game/model/RowLookup.h"
#include "game/model/RowNumber.h"

namespace game {

const MercenaryInfoModel* MercenaryModel::InfoModel() const {
    return FindRowOnce(infoModel, &BalanceInfoManager::MercenaryInfoList, "MercenaryInfo", Id);
}

double MercenaryModel::BaseAttackMultiplier() const {
    const auto* row = InfoModel();
    if (!row) return 0;
    auto x = rownumber::Double(row->AttackPower, "MercenaryInfo " + Id, "AttackPower");
    return x ? growth::LinearPercent(*x, Level) : 0;
}

// The row's number is returned as it stands; Level plays no part, unlike in BaseAttackMultiplier.
double MercenaryModel::MercenaryAttackMultiplier() const {
    const auto* row = InfoModel();
    if (!row) return 0;
    return rownumber::Double(row->MercenaryAttackPower, "MercenaryInfo " + Id, "MercenaryAttackPower")
        .value_or(0);
}

// -1 marks "no price", so test for it before comparing with the hearts owned.
BigInteger MercenaryModel::LevelupCost() const {
    const auto* row = InfoModel();
    if (!row) return BigInteger(-1);
    auto c = rownumber::Big(row->LevelupCost, "MercenaryInfo " + Id, "LevelupCost");
    if (!c) return BigInteger(-1);
    return *c * rownumber::CappedPower(1.5, Level);
}

} // namespace game
