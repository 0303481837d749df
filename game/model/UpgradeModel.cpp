#include "game/model/UpgradeModel.h"

#include <algorithm>

#include "game/backend/ServerNetworkManager.h"
#include "game/model/InventoryModel.h"
#include "game/shell/Numbers.h"

namespace game {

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
