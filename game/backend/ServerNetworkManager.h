// The game's client of the hosted backend, as the holder of the live records: the signed-in player's
// profile and inventory, the remote settings, the unsynced-gem ledger and the packages bought. It is a
// component of the main scene reached through Instance; everyone reads its copies directly.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/model/InventoryModel.h"
#include "game/model/SettingModel.h"
#include "game/model/UserModel.h"
#include "game/shell/ApplicationEx.h"

namespace game {

class ServerNetworkManager : public engine::Behaviour {
public:
    /// The stored component, else the first one in the loaded scenes (then stored); none without one.
    static ServerNetworkManager* Instance();

    /// True on the two test environments (DevServer_QA, LiveServer_Qa).
    static bool isQA();
    static EditorData& EditorControllerData() { return ApplicationEx::EditorControllerData(); }

    // The live copies of the component in the scene; none without the component or before login.
    static UserModel* LiveUser();
    static InventoryModel* LiveInventory();
    static SettingModel* LiveSetting();

    // Live copies, none until the login fills them.
    std::shared_ptr<SettingModel> setting;
    std::shared_ptr<UserModel> user;
    std::shared_ptr<InventoryModel> inventory;

    std::vector<std::string> purchasedLimitedPackageList;
    std::vector<std::string> purchasedBasicPackageList;
    std::vector<std::string> purchasedGrowthPackageList;
    std::vector<std::string> purchasedGemBundleList;
    std::vector<std::string> purchasedTimeBundleList;

    /// Gems changed on the device and not yet confirmed by the backend.
    int32_t UnsyncedGem = 0;

    // Set while a request spending that currency is in flight.
    bool isUsingLAStone = false;
    bool isUsingFeather = false;
    bool isUsingRuneDust = false;

    SettingModel* Setting() const { return setting.get(); }
    UserModel* User() const { return user.get(); }
    InventoryModel* Inventory() const { return inventory.get(); }
    const std::vector<std::string>& PurchasedLimitedPackageList() const {
        return purchasedLimitedPackageList;
    }
    const std::vector<std::string>& PurchasedBasicPackageList() const { return purchasedBasicPackageList; }
    const std::vector<std::string>& PurchasedGrowthPackageList() const { return purchasedGrowthPackageList; }
    const std::vector<std::string>& PurchasedGemBundleList() const { return purchasedGemBundleList; }
    const std::vector<std::string>& PurchasedTimeBundleList() const { return purchasedTimeBundleList; }
    bool IsUsingLAStone() const { return isUsingLAStone; }
    bool IsUsingFeather() const { return isUsingFeather; }
    bool IsUsingRuneDust() const { return isUsingRuneDust; }

    /// Gems gained and spent since the last sync; the inventory's gem setter adds to them.
    int32_t AcquiredGem() const { return acquiredGem; }
    void AcquiredGem(int32_t value) { acquiredGem = value; }
    int32_t UsedGem() const { return usedGem; }
    void UsedGem(int32_t value) { usedGem = value; }
    /// The confirmed gems plus the unsynced change: the amount shown to the player and spent against.
    int32_t TotalGem() const;

private:
    static inline engine::Ref<ServerNetworkManager> instance;
    int32_t acquiredGem = 0;
    int32_t usedGem = 0;
};

} // namespace game
