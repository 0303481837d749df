// The game's client of the hosted backend, as the holder of the live records: the signed-in player's
// profile and inventory, the remote settings, the unsynced-gem ledger and the packages bought. It is a
// component of the main scene reached through Instance; everyone reads its copies directly.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/model/AccessoryModel.h"
#include "game/model/AuraInstanceModel.h"
#include "game/model/CostumeInstanceModel.h"
#include "game/model/EnchantSlotModel.h"
#include "game/model/GuildRelicModel.h"
#include "game/model/InventoryModel.h"
#include "game/model/OrbModel.h"
#include "game/model/PurgatoryStageInfoModel.h"
#include "game/model/RuneInstanceModel.h"
#include "game/model/ScrollEnchantModel.h"
#include "game/model/ScrollInventoryModel.h"
#include "game/model/SettingModel.h"
#include "game/model/UserModel.h"
#include "game/model/WingBodyInstanceModel.h"
#include "game/model/WingInstanceModel.h"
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

    std::shared_ptr<ScrollInventoryModel> scrollInventory = std::make_shared<ScrollInventoryModel>();
    /// Number of enchant stat option types; each option's chance is 100 / this percent.
    int32_t EnchantScrollOptionCount = 14;
    std::shared_ptr<EnchantSlotModel> enchantSlot = std::make_shared<EnchantSlotModel>();
    std::shared_ptr<ScrollStatGruopModel> tempStatGroup = std::make_shared<ScrollStatGruopModel>();
    std::shared_ptr<ScrollStatGruopModel> confirmedStatGroup = std::make_shared<ScrollStatGruopModel>();

    // The owned items the inventory step builds from the backend inventory.
    std::shared_ptr<WingBodyInstanceModel> wingBodyInfo = std::make_shared<WingBodyInstanceModel>(false, nullptr);
    std::vector<std::shared_ptr<WingInstanceModel>> purchasedWingList;
    std::vector<std::shared_ptr<RuneInstanceModel>> ownedRuneList;
    std::vector<std::shared_ptr<AuraInstanceModel>> ownedAuraList;
    std::vector<std::shared_ptr<CostumeInstanceModel>> ownedCostumeBodyList;
    std::vector<std::shared_ptr<CostumeInstanceModel>> ownedCostumeWeaponList;
    std::vector<std::shared_ptr<OrbModel>> ownedOrbList;
    std::vector<std::shared_ptr<AccessoryModel>> ownedAccessoryList;

    /// The guild's relics; empty outside a guild.
    GuildRelicListModel GuildRelicData;
    /// The player's purgatory state: floors cleared.
    PurgatoryUserInfoModel PurgatoryUserInfo;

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

    /// The enchant-scroll table, shared by every instance for the whole run.
    static std::vector<ScrollEnchantModel>& EnchantScrollList() { return enchantScrollList; }
    ScrollInventoryModel* ScrollInventory() const { return scrollInventory.get(); }
    WingBodyInstanceModel* WingBodyInfo() const { return wingBodyInfo.get(); }
    const std::vector<std::shared_ptr<WingInstanceModel>>& PurchasedWingList() const { return purchasedWingList; }
    const std::vector<std::shared_ptr<RuneInstanceModel>>& OwnedRuneList() const { return ownedRuneList; }
    const std::vector<std::shared_ptr<AuraInstanceModel>>& OwnedAuraList() const { return ownedAuraList; }
    const std::vector<std::shared_ptr<CostumeInstanceModel>>& OwnedCostumeBodyList() const {
        return ownedCostumeBodyList;
    }
    const std::vector<std::shared_ptr<CostumeInstanceModel>>& OwnedCostumeWeaponList() const {
        return ownedCostumeWeaponList;
    }
    const std::vector<std::shared_ptr<OrbModel>>& OwnedOrbList() const { return ownedOrbList; }
    const std::vector<std::shared_ptr<AccessoryModel>>& OwnedAccessoryList() const { return ownedAccessoryList; }

    /// The owned costume of that kind with that item id; none when the player does not own it.
    CostumeInstanceModel* GetCostumeInstanceModel(COSTUMETYPE type, std::string_view itemId) const;
    /// Refreshes the costume balance data, then sets entries 1 to 16 of the profile's two costume buff
    /// arrays to the summed buff of that kind over the owned body, resp. weapon, costumes.
    void GetInventory_Costume();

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
    static inline std::vector<ScrollEnchantModel> enchantScrollList;
    int32_t acquiredGem = 0;
    int32_t usedGem = 0;
};

} // namespace game
