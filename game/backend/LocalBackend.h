// The embedded local backend: what the hosted backend gives a signed-in player, served from the
// packaged sample title data (data/title) and a local player, so the game runs on this machine.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/Component.h"
#include "game/model/BalanceInfoManager.h"

namespace game {

class UserModel;
class InventoryModel;
struct SettingModel;

struct LocalPlayer {
    std::shared_ptr<UserModel> user;
    std::shared_ptr<InventoryModel> inventory;
};

class LocalBackend : public engine::Behaviour {
public:
    /// Every document of a title-data folder, by name without ".json"; empty (logged) when unreadable.
    static TitleDocuments ReadTitleFolder(const std::filesystem::path& folder);
    /// The packaged title data under data/title.
    static TitleDocuments LoadTitleDocuments();
    /// The remote settings of the title data's "setting_json"; the defaults when it is missing or bad.
    static std::shared_ptr<SettingModel> LoadSettings(const TitleDocuments& documents);
    /// A player at the given stage with the first class, weapon, mercenary, echo and pet equipped and every
    /// skill learned.
    static LocalPlayer NewPlayer(int stage);
    /// Fills the tables and the live records, binds the stage numbers and starts the stage battle.
    static bool SignIn(int stage = 1);

    /// Until the main screen's auto button exists, the signed-in player hunts on auto when asked.
    static inline bool huntOnAuto = false;
    /// The local player's gold at sign-in.
    static inline BigInteger startingGold;

    void Start() override;
};

} // namespace game
