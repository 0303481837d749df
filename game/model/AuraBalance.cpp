/*
 * Computes a stat line of an aura row at a reinforce level and scans the live owned list for the
 * matching aura.
 */
#include "game/model/AuraBalance.h"

#include "game/backend/ServerNetworkManager.h"
#include "game/model/AuraInstanceModel.h"

namespace game {

float AuraBalance::StateAtLevel(EAURASTATE state, int32_t level) const {
    const auto s = static_cast<size_t>(state);
    if (s >= kStates) return 0;
    // Level 1 gives the bare base; subtracting in 64 bits keeps the lowest int32 from overflowing.
    return BaseState[s] + AddState[s] * static_cast<float>(int64_t{level} - 1);
}

std::shared_ptr<AuraInstanceModel> AuraBalance::OwnModel() const {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) return nullptr;
    for (const auto& aura : live->OwnedAuraList())
        if (aura && aura->ItemId == ItemId) return aura;
    return nullptr;
}

} // namespace game
