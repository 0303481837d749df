// Accessories through the backend: opening a slot and enhancing an accessory are decided there (the open
// levels, the costs in gems and sky stones, the rolled levels); the device applies the answer to its
// owned accessories and bonuses. The overlay shows while a request is out.
#include <algorithm>

#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameGearBackend.h"
#include "game/outgame/OutgameGearShared.h"
#include "game/outgame/OutgameGrowth.h"

namespace game {

namespace {

// Both success paths end here after they have edited the owned list, so the stats and the top bar
// are redrawn from the new accessories and levels.
void AccessoriesChanged(ServerNetworkManager& backend) {
    backend.GetInventory_Accessory();
    outgame::RefreshStats();
    outgame::RefreshTopbar();
}

// Builds the failure callback for both requests. It shows the error and reports false to onDone,
// and the owned list stays as it was.
std::function<void(NetWorkErrorCode)> Refused(std::function<void(bool)> onDone) {
    return [onDone = std::move(onDone)](NetWorkErrorCode code) {
        gear::NetErrorAlert(code);
        if (onDone) onDone(false);
    };
}

} // namespace

void OutgameGearBackend::GrantAccessory(const std::string& openAccessoryId, const std::string& prevAccessoryId, bool isFirstItem,
                                        std::function<void(bool)> onDone) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend) return;
    OutgameController::Instance()->ShowLoading();
    GearRequests::GrantAccessory(
        *backend, openAccessoryId, prevAccessoryId, isFirstItem,
        [onDone](const services::ItemInstance& item) {
            gear::HideLoading();
            // The manager is fetched again because the answer arrives later, when the pointer
            // taken at the start may no longer hold.
            ServerNetworkManager* live = ServerNetworkManager::Instance();
            const BalanceInfoManager* balance = BalanceInfoManager::Instance();
            if (!live) return;
            auto& owned = live->ownedAccessoryList;
            // An accessory already in the list is not added twice, and null entries are skipped.
            // With "a1" owned, a second grant of "a1" leaves the list alone but still refreshes
            // and reports true.
            const bool known = std::any_of(owned.begin(), owned.end(), [&](const auto& a) { return a && a->Id == item.ItemId; });
            if (balance && !known)
                if (auto options = balance->AccessoryOptionInfo.find(item.ItemId); options != balance->AccessoryOptionInfo.end())
                    owned.push_back(std::make_shared<AccessoryModel>(options->second, item));
            AccessoriesChanged(*live);
            if (onDone) onDone(true);
        },
        Refused(onDone));
}

// Without a manager, with a count below one or for an accessory that isn't owned, this returns
// before the overlay goes up, and onDone is not called.
void OutgameGearBackend::LevelUpAccessory(const std::string& accessoryId, int32_t levelUpCount, std::function<void(bool)> onDone) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!backend || levelUpCount < 1) return;
    const auto& owned = backend->OwnedAccessoryList();
    if (std::none_of(owned.begin(), owned.end(), [&](const auto& a) { return a && a->Id == accessoryId; })) return;
    OutgameController::Instance()->ShowLoading();
    // The level is set to the one the backend answers with, not raised by levelUpCount. Asking for
    // 5 levels from 10 and getting 13 back leaves the accessory at 13.
    GearRequests::LevelUpAccessory(
        *backend, accessoryId, levelUpCount,
        [accessoryId, onDone](int32_t, int32_t afterLevel) {
            gear::HideLoading();
            ServerNetworkManager* live = ServerNetworkManager::Instance();
            if (!live) return;
            for (const auto& accessory : live->ownedAccessoryList)
                if (accessory && accessory->Id == accessoryId) accessory->Level = afterLevel;
            AccessoriesChanged(*live);
            if (onDone) onDone(true);
        },
        Refused(onDone));
}

} // namespace game
