// A player made on the device for tests that need no backend: the starting kit the backend gives a new
// player (first class, weapon, mercenary, echo and pet equipped, the first skills learned), and the
// sample title data's remote settings.
#pragma once

#include <memory>

#include "game/model/InventoryModel.h"
#include "game/model/SettingModel.h"
#include "game/model/UserModel.h"

namespace testsupport {

struct StarterPlayer {
    std::shared_ptr<game::UserModel> user;
    std::shared_ptr<game::InventoryModel> inventory;
};

/// A player at the given stage with the starting kit.
StarterPlayer MakeStarterPlayer(int stage = 1);
/// The remote settings of the sample title data's "setting_json"; the defaults when it is missing.
std::shared_ptr<game::SettingModel> SampleSettings();

} // namespace testsupport
