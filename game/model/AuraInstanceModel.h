// An owned aura kind: copies held, whether it is the one in use, its reinforce level (from 1) and its
// stat lines at that level from the aura balance row.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "game/model/AuraBalance.h"
#include "game/model/ModelBase.h"

namespace game {

class AuraInstanceModel : public ModelBase {
public:
    AuraInstanceModel() = default;
    AuraInstanceModel(std::string auraId, int32_t count) : ItemId(std::move(auraId)), RemainingUses(count) {}

    std::string ItemId;
    int32_t RemainingUses = 0;
    bool Use = false;
    int32_t ReinfoceLevel = 1;
    bool IsNew = false;

    /// "Use" (non-zero integer: in use) and "ReinforceLevel" (counted from 0 by the backend). Nothing
    /// happens without custom data; a missing entry gives not in use, resp. level 1.
    void CustomData(const std::map<std::string, std::string>* customData);

    /// The first aura row of this id, kept once found; null while there is none.
    const AuraBalance* BalanceInfo() const;
    /// Reinforce level at or above the row's cap (false without a row).
    bool IsMaxLevel() const;
    /// BaseState[i] + AddState[i] × (level − 1); 0 without a row.
    float CalculationReinforceState(EAURASTATE state) const;

private:
    mutable std::shared_ptr<const AuraBalance> _balanceInfo;
};
HALBERD_RECORD(AuraInstanceModel, ItemId, RemainingUses, Use, ReinfoceLevel, IsNew)

} // namespace game
