/*
 * Computes an echo's factors and level-up cost from two linked rows. The echo's id leads to its
 * info row, and that row's rank leads to the cost row. Both are kept in mutable members, so const
 * getters can fill them on first use.
 */
#include "game/model/EchoModel.h"

#include <algorithm>
#include <cmath>

#include "game/model/HeldBonuses.h"
#include "game/model/RowLookup.h"
#include "game/model/RowNumber.h"
#include "game/shell/Numbers.h"

namespace game {

const EchoInfoModel* EchoModel::InfoModel() const {
    return FindRowOnce(infoModel, &BalanceInfoManager::EchoInfoList, "EchoInfo", Id);
}

const EchoLevelUpCostBaseModel* EchoModel::CostModel() const {
    // Only a found row is kept, so a failed lookup is tried again on the next call. Once found, it
    // stays even if Id changes later.
    if (!costModel) {
        const auto* row = InfoModel();
        auto* balance = BalanceInfoManager::Instance();
        if (!row || !balance) return nullptr;
        costModel = balance->EchoLevelUpCostBase.FindFirst(
            [&](const EchoLevelUpCostBaseModel& cost) { return cost.Rank == row->Rank; });
        if (!costModel) rownumber::LogMissingRow("EchoLevelUpCostBase", row->Rank);
    }
    return costModel.get();
}

double EchoModel::EchoAttackMultiplier() const {
    const auto* row = InfoModel();
    return row ? EchoAttackFactor(*this, *row) : 0;
}

float EchoModel::AllCriticalPower() const {
    const auto* row = InfoModel();
    return row ? EchoAllCriticalFactor(*this, *row) : 0.0f;
}

int32_t EchoModel::LevelUpCost() const {
    const auto* cost = CostModel();
    if (!cost) return -1;
    auto v = rownumber::Float(cost->Value, "EchoLevelUpCostBase " + cost->Rank, "Value");
    if (!v) return -1;
    // The 64-bit sum keeps the largest 32-bit level from overflowing. With v = 1000, level 9 gives
    // about 1.98 and costs 2, while level 1 gives about 0.4, rounds to 0 and is raised to 1.
    const float a = *v * (static_cast<float>(static_cast<int64_t>(Level) + 1) / 5050.0f);
    return std::max(1, TruncateToInt32(RoundHalfEven(static_cast<double>(a))));
}

} // namespace game
