// Costumes through the backend: buying a gem-priced costume and the backend's reroll of a costume's extra
// buff.
#include "game/backend/ServerNetworkManager.h"
#include "game/model/GoodsPriceType.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameGearBackend.h"
#include "game/outgame/OutgameGearShared.h"
#include "game/outgame/SyncGemsFirst.h"

namespace game {

// Sends costume purchases and buff rerolls to the backend under the loading overlay and reports
// the outcome to the caller. A purchase first syncs the gems, and a failed sync ends it with
// false; a reroll goes out directly. Both take the overlay down before calling back, so the caller
// can open its own.
void OutgameGearBackend::PurchaseCostume(const CostumeData& costume, std::function<void(bool)> onDone) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend || costume.CostType != static_cast<int32_t>(GoodsPriceType::GEM)) return;
    OutgameController::Instance()->ShowLoading();
    // The costume screen refreshes itself on success once it exists; its caller hears the outcome.
    SyncGemsThen(
        "PurchaseCostume",
        [itemId = costume.ItemId, cost = costume.CostValue, onDone] {
            ServerNetworkManager* backend = ServerNetworkManager::Instance();
            if (!backend) return gear::HideLoading();
            GearRequests::PurchaseCostume(*backend, itemId, cost, [onDone](bool success) {
                gear::HideLoading();
                if (onDone) onDone(success);
            });
        },
        [onDone] {
            gear::HideLoading();
            if (onDone) onDone(false);
        });
}

void OutgameGearBackend::RefreshCostumeAddBuff(COSTUMETYPE costumeType, const std::string& itemId, std::function<void(bool)> callback) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend) return;
    OutgameController::Instance()->ShowLoading();
    GearRequests::RefreshCostumeAddBuff(*backend, costumeType, itemId, [callback](NetWorkErrorCode code) {
        gear::HideLoading();
        // Only NONE_ERROR counts as success. Any other code is shown in a message box first and
        // then reported as false.
        if (code == NetWorkErrorCode::NONE_ERROR) {
            if (callback) callback(true);
            return;
        }
        if (OutgameController* controller = OutgameController::Instance()) controller->MessageBoxNetError(static_cast<int32_t>(code));
        if (callback) callback(false);
    });
}

} // namespace game
