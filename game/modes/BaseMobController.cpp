/*
 * Keeps the shared reference to the running monster controller and works out how long a boss fight
 * lasts.
 */
#include "game/modes/BaseMobController.h"

#include "game/backend/ServerNetworkManager.h"
#include "game/model/InventoryModel.h"

namespace game {

float BaseMobController::BossDuration() const {
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    const LegendaryRelicModel* relic = inventory ? inventory->FirstLegendaryRelic(LegendaryRelicType::BOSS_TIME) : nullptr;
    // Without an inventory or a relic the base time stands; a 100 percent relic turns 15 seconds
    // into 30.
    return relic ? bossDuration * (1 + relic->BossTimeIncreasePercent() / 100) : bossDuration;
}

void BaseMobController::OnMonsterKill(BaseIdentity*, float) {}

void BaseMobController::Awake() { _instance = engine::Ref<BaseMobController>(this); }

void BaseMobController::OnDestroy() {
    // Only the registered controller clears the reference, so destroying an older one leaves a
    // newer one registered.
    if (_instance.get() == this) _instance = {};
}

} // namespace game
