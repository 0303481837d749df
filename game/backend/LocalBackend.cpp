/*
 * Signs a player in from files on disk: title documents are read into a name-to-text map, which
 * feeds the balance tables and the settings, and a ready-equipped player is built in memory.
 * SignIn drives the sequence and publishes the results on the shared backend client, where the
 * rest of the game finds user, inventory and settings. The order matters, because the stage
 * numbers are bound to those records and the battle starts last, once they are all in place.
 */
#include "game/backend/LocalBackend.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Resources.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/NumberMainController.h"
#include "game/model/RecordJson.h"
#include "game/modes/IngameMainController.h"
#include "game/modes/StageBattleScene.h"
#include "game/shell/UIManager.h"
#include "game/shell/Debug.h"
#include "game/shell/Timer.h"

namespace game {

TitleDocuments LocalBackend::ReadTitleFolder(const std::filesystem::path& folder) {
    TitleDocuments out;
    std::error_code ec;
    // The error_code overload turns a missing or unreadable folder into an empty loop instead of
    // an exception; the error is then logged after the loop.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // The key is the file name without its last extension, so setting_json.json is stored as
        // "setting_json", the name LoadSettings looks up.
        out.emplace(entry.path().stem().string(), text.str());
    }
    if (ec) Debug::LogError("No title data in " + folder.string() + ": " + ec.message());
    return out;
}

TitleDocuments LocalBackend::LoadTitleDocuments() { return ReadTitleFolder(engine::Resources::Root() / "title"); }

std::shared_ptr<SettingModel> LocalBackend::LoadSettings(const TitleDocuments& documents) {
    auto setting = std::make_shared<SettingModel>();
    auto it = documents.find("setting_json");
    if (it == documents.end()) return setting;
    if (auto status = FromJson(*setting, it->second); !status) {
        Debug::LogError("setting_json: " + status.error);
        *setting = SettingModel();
    }
    return setting;
}

LocalPlayer LocalBackend::NewPlayer(int stage) {
    LocalPlayer player{std::make_shared<UserModel>(), std::make_shared<InventoryModel>()};
    UserModel& user = *player.user;
    user.PlayerId = "local";
    user.NickName = "Knight";
    // Stages count from 1, so 0 or a negative argument starts the player at stage 1.
    user.StageProgress = user.SelectedStage = std::max(stage, 1);
    // Basic attacks at about full power (99 to 104 % on the sample rows), so that a normal hit deals
    // its tier's damage; at level 1 the sample rows give 5 to 35 %, which truncates to 0 at this stage.
    constexpr int kBasicAttackLevels[] = {64, 31, 20, 14, 11, 9, 7}; // normal to unlimited
    // The enum values 1 to 7 index the level table from 0: type 1 gets level 64 and type 7 gets
    // level 7. Adding a tier means extending both the table and this bound.
    for (int type = 1; type <= 7; ++type) {
        BasicAttackUpgradeInfoModel tier;
        tier.Type = static_cast<BasicAttackType>(type);
        tier.Level(kBasicAttackLevels[type - 1]);
        user.BasicAttackUpgrade.push_back(tier);
    }
    for (int i = 1; i <= 3; ++i) {
        // The single "0" prefix gives ids 01 to 03 and would be right only up to 9; 10 would
        // become "010".
        const std::string n = "0" + std::to_string(i);
        auto skill = std::make_shared<SkillModel>();
        skill->Id = "skill_" + n;
        skill->Level = 1;
        user.SkillInfo.push_back(skill);
        auto extra = std::make_shared<SkillExModel>();
        extra->Id = "skillex_" + n;
        user.SkillExInfo.push_back(extra);
        auto enchant = std::make_shared<EnchantSkillModel>();
        enchant->Id = "enchant_skill_" + n;
        enchant->Level = 1;
        user.EnchantSkillInfo.push_back(enchant);
        auto mercenary = std::make_shared<MercenarySkillModel>();
        mercenary->Id = "mercenary_skill_" + n;
        mercenary->Level(1);
        user.MercenarySkillInfo.push_back(mercenary);
    }
    // Without costumes and accessories every factor they give is neutral.
    user.CostumeBodyBuff.fill(1.0f);
    user.CostumeWeaponBuff.fill(1.0f);
    user.AccessoryGoldBonus = user.AccessoryFeverGoldBonus = user.AccessoryScrollDropBonus = 1;
    user.AccessoryMonsterSpeedBonus = 1;
    user.AccessoryNormalMonsterDamageBonus = 1;

    InventoryModel& inventory = *player.inventory;
    // Creates an item of whatever type the list holds and returns the same shared pointer it
    // appended. The selected or equipped item and the list entry are therefore one object, and a
    // change to one shows in the other.
    auto own = [](auto& list, const std::string& id) {
        auto item = std::make_shared<typename std::decay_t<decltype(list)>::value_type::element_type>();
        item->Id = id;
        item->Level = 1;
        item->Count = 1;
        list.push_back(item);
        return item;
    };
    inventory.SelectedClass = own(inventory.ClassList, "class_01");
    inventory.SelectedWeapon = own(inventory.WeaponList, "weapon_01");
    inventory.SelectedMercenary(own(inventory.MercenaryList, "mercenary_01"));
    auto echo = own(inventory.EchoList, "echo_01");
    inventory.EquippedEchoList.push_back(echo);
    inventory.MainEcho(echo);
    auto pet = own(inventory.PetList, "pet_01");
    inventory.SelectedPetList.push_back(pet);
    inventory.MainPet(pet);
    return player;
}

// Returns false when a manager is missing or the title data cannot be loaded; in both cases the
// client's setting, user and inventory are still untouched. A missing numbers, battle or UI
// controller only skips its own step.
bool LocalBackend::SignIn(int stage) {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (!live || !balance) {
        Debug::LogError("The local backend needs the backend client and the balance tables");
        return false;
    }
    // The local backend keeps no clock of its own.
    Timer::SettingAtSignIn(std::nullopt);
    const TitleDocuments documents = LoadTitleDocuments();
    if (auto status = balance->LoadTitleData(documents); !status) {
        Debug::LogError("Title data: " + status.error);
        return false;
    }
    live->setting = LoadSettings(documents);
    LocalPlayer player = NewPlayer(stage);
    live->user = player.user;
    live->inventory = player.inventory;
    if (NumberMainController* numbers = NumberMainController::Instance()) numbers->Setting(live->user, live->inventory);
    // Taken before the battle starts, so that gold earned later can be measured against it.
    startingGold = live->inventory->Gold;
    IngameMainController* battle = IngameMainController::Instance();
    // Spawn rows that are already present are kept; the tables only fill an empty list.
    if (battle && battle->SpawnMobList().empty()) battle->spawnMobList = SpawnRowsOf(*balance);
    if (UIManager* ui = UIManager::Instance(); ui && huntOnAuto) ui->IsAutoOn = true;
    if (battle) battle->InitBattle(true);
    return true;
}

void LocalBackend::Start() { SignIn(); }

} // namespace game
