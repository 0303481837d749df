// The player's one wing body: open or not, and its level from 0 to the remote setting WingMaxLevel,
// which sets the two bonus values it adds and the chance of its next upgrade.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "game/model/ModelBase.h"

namespace game {

class WingBodyInstanceModel : public ModelBase {
public:
    WingBodyInstanceModel() = default;
    WingBodyInstanceModel(bool isOpen, int32_t level) : IsOpen(isOpen), Level(level) {}
    /// Level 0, then the custom-data "Level" (decimal integer), capped at WingMaxLevel.
    WingBodyInstanceModel(bool isOpen, const std::map<std::string, std::string>* customData);

    bool IsOpen = false;
    int32_t Level = 0;

    int32_t OwnedStatBonusValue() const;
    int32_t EquipmentStatBonusValue() const;
    /// max(100 − Level, 20) percent.
    int32_t UpgradeSuccessPercentage() const;
    /// Level = min(n, WingMaxLevel).
    void UpdateWingBodyLevel(int32_t n);

    /// WingMaxLevel of the backend client's current settings (the settings' default without them).
    static int32_t WingMaxLevel();
};
HALBERD_RECORD(WingBodyInstanceModel, IsOpen, Level)

} // namespace game
