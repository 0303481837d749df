#include "game/backend/ServerNetworkManager.h"

#include "engine/Scene.h"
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

} // namespace game
