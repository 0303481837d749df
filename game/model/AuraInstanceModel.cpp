/*
 * Turns backend custom data into the aura's use flag and level, and derives its cap check and stat
 * lines from a lazily found balance row.
 */
#include "game/model/AuraInstanceModel.h"

#include <limits>

#include "game/model/BalanceInfoManager.h"
#include "game/shell/Numbers.h"

namespace game {

void AuraInstanceModel::CustomData(const std::map<std::string, std::string>* customData) {
    if (!customData) return;
    auto use = customData->find("Use");
    Use = use != customData->end() && ParseInt32(use->second).value_or(0) != 0;
    auto level = customData->find("ReinforceLevel");
    const auto stored = level != customData->end() ? ParseInt32(level->second) : std::nullopt;
    // Stored 0 becomes level 1 and stored 4 level 5; the largest int32 gives 1, because adding one
    // would overflow.
    ReinfoceLevel = stored && *stored < std::numeric_limits<int32_t>::max() ? *stored + 1 : 1;
}

const AuraBalance* AuraInstanceModel::BalanceInfo() const {
    // A miss is not cached, so the search repeats on the next call; a found row stays in use even
    // after the tables are reloaded.
    if (!_balanceInfo) {
        if (const BalanceInfoManager* balance = BalanceInfoManager::Instance())
            _balanceInfo = balance->AuraBalanceInfo.FindFirst([&](const AuraBalance& row) { return row.ItemId == ItemId; });
    }
    return _balanceInfo.get();
}

bool AuraInstanceModel::IsMaxLevel() const {
    const AuraBalance* row = BalanceInfo();
    // -1 is "no cap", as for relics.
    return row && row->reinfoceMaxLevel != -1 && ReinfoceLevel >= row->reinfoceMaxLevel;
}

float AuraInstanceModel::CalculationReinforceState(EAURASTATE state) const {
    const AuraBalance* row = BalanceInfo();
    return row ? row->StateAtLevel(state, ReinfoceLevel) : 0.0f;
}

} // namespace game
