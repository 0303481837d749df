/*
 * Derives a pet's effect and prices from the text columns of its balance row, which are parsed at
 * each call. InfoModel finds the row by Id, and the other row-based methods go through it.
 */
#include "game/model/PetModel.h"

#include "game/model/Growth.h"
#include "game/model/RowLookup.h"
#include "game/model/RowNumber.h"
#include "game/shell/Debug.h"

namespace game {

const PetInfoModel* PetModel::InfoModel() const {
    return FindRowOnce(infoModel, &BalanceInfoManager::PetInfoList, "PetInfo", Id);
}

double PetModel::EffectPower() const {
    const auto* row = InfoModel();
    if (!row) {
        Debug::LogError("Error PetInfo null : " + Id);
        return 0;
    }
    auto x = rownumber::Double(row->EffectPower, "PetInfo " + Id, "EffectPower");
    return x ? growth::LinearPercent(*x, Level) : 0;
}

BigInteger PetModel::GoldLevelupCost() const {
    const auto* row = InfoModel();
    auto c = row ? rownumber::Big(row->GoldLevelupCost, "PetInfo " + Id, "GoldLevelupCost") : std::nullopt;
    // Covers both a missing row and a cost text that gives no number, so callers must check for -1
    // before charging.
    if (!c) return BigInteger(-1);
    return *c + *c * rownumber::CappedPower(1.75, GoldLevelUpCount);
}

BigInteger PetModel::HeartLevelupCost() const {
    const auto* row = InfoModel();
    auto c = row ? rownumber::Big(row->HeartLevelupCost, "PetInfo " + Id, "HeartLevelupCost") : std::nullopt;
    if (!c) return BigInteger(-1);
    return *c * rownumber::CappedPower(1.5, HeartLevelUpCount);
}

int32_t PetModel::PetLevelupCost() const {
    // Worked out in 64 bits so the doubling cannot overflow before the wrap to 32. After three
    // merges the next takes 2 × 3 + 2 = 8 copies.
    return growth::WrapInt32(2 * static_cast<int64_t>(PetLevelUpCount) + 2);
}

BigInteger PetModel::PetSellReward() const {
    const auto* row = InfoModel();
    // The row's base heart cost, not scaled by HeartLevelUpCount; failure gives 0 here, not -1.
    auto c = row ? rownumber::Big(row->HeartLevelupCost, "PetInfo " + Id, "HeartLevelupCost") : std::nullopt;
    return c.value_or(BigInteger(0));
}

} // namespace game
