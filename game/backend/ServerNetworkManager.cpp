#include "game/backend/ServerNetworkManager.h"

#include "engine/Scene.h"
#include "game/model/BalanceInfoManager.h"
#include "game/shell/InGameUtil.h"
#include "game/model/Growth.h"

namespace game {

ServerNetworkManager* ServerNetworkManager::Instance() {
    if (auto* live = instance.get()) return live;
    instance = engine::Ref<ServerNetworkManager>(engine::FindObjectOfType<ServerNetworkManager>());
    return instance.get();
}

bool ServerNetworkManager::isQA() {
    const auto type = EditorControllerData().ProjectType;
    return type == ProjectType::DevServer_QA || type == ProjectType::LiveServer_Qa;
}

UserModel* ServerNetworkManager::LiveUser() {
    auto* live = Instance();
    return live ? live->User() : nullptr;
}

InventoryModel* ServerNetworkManager::LiveInventory() {
    auto* live = Instance();
    return live ? live->Inventory() : nullptr;
}

SettingModel* ServerNetworkManager::LiveSetting() {
    auto* live = Instance();
    return live ? live->Setting() : nullptr;
}

int32_t ServerNetworkManager::TotalGem() const {
    const int64_t confirmed = inventory ? inventory->Gem() : 0;
    return growth::WrapInt32(confirmed + UnsyncedGem);
}

CostumeInstanceModel* ServerNetworkManager::GetCostumeInstanceModel(COSTUMETYPE type, std::string_view itemId) const {
    const auto* list = type == COSTUMETYPE::Body     ? &ownedCostumeBodyList
                       : type == COSTUMETYPE::Weapon ? &ownedCostumeWeaponList
                                                     : nullptr;
    if (!list) return nullptr;
    for (const auto& costume : *list)
        if (costume && costume->ItemId == itemId) return costume.get();
    return nullptr;
}

void ServerNetworkManager::GetInventory_Costume() {
    if (BalanceInfoManager* balance = BalanceInfoManager::Instance()) balance->CostumeData.Refresh();
    if (!user) return;
    for (int t = 1; t <= static_cast<int>(COSTUME_BUFF::SKILLEX_3); ++t) {
        const auto i = static_cast<size_t>(t);
        user->CostumeBodyBuff[i] = InGameUtil::GetOwnedCostumesBuffTotalValue(&ownedCostumeBodyList, t);
        user->CostumeWeaponBuff[i] = InGameUtil::GetOwnedCostumesBuffTotalValue(&ownedCostumeWeaponList, t);
    }
}

} // namespace game
