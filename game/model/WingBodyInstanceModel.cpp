/*
 * Limits the wing body's level when it is read from custom data or updated, and applies the limit
 * again when a bonus is read, because the limit comes from the live settings and may have changed
 * since.
 */
#include "game/model/WingBodyInstanceModel.h"

#include <algorithm>

#include "game/backend/ServerNetworkManager.h"
#include "game/model/HeldBonuses.h"
#include "game/shell/Numbers.h"

namespace game {

WingBodyInstanceModel::WingBodyInstanceModel(bool isOpen, const std::map<std::string, std::string>* customData)
    : IsOpen(isOpen) {
    if (!customData) return;
    auto it = customData->find("Level");
    if (it == customData->end()) return;
    // Text that does not parse leaves Level at 0.
    if (auto level = ParseInt32(it->second)) Level = std::min(*level, WingMaxLevel());
}

int32_t WingBodyInstanceModel::WingMaxLevel() {
    if (const SettingModel* setting = ServerNetworkManager::LiveSetting()) return setting->WingMaxLevel;
    return SettingModel{}.WingMaxLevel;
}

int32_t WingBodyInstanceModel::OwnedStatBonusValue() const { return WingBodyOwnedFactor(Level, WingMaxLevel()); }

int32_t WingBodyInstanceModel::EquipmentStatBonusValue() const {
    return std::min(Level, WingMaxLevel());
}

int32_t WingBodyInstanceModel::UpgradeSuccessPercentage() const {
    // Level 30 gives 70 percent; from level 80 upward the result stays at 20.
    return static_cast<int32_t>(std::max<int64_t>(100 - static_cast<int64_t>(Level), 20));
}

void WingBodyInstanceModel::UpdateWingBodyLevel(int32_t n) {
    Level = std::min(n, WingMaxLevel());
}

} // namespace game
