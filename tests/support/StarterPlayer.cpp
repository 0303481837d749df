/*
 * Builds model objects directly in memory, with no sign-in and no server call. MakeStarterPlayer
 * fills a user and an inventory whose selected entries point into its own lists, while
 * SampleSettings turns one document of the sample title data into a settings model. The two don't
 * depend on each other, and each call returns new objects, so one test's changes don't reach
 * another's player or settings.
 */
#include "support/StarterPlayer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "game/model/RecordJson.h"
#include "support/TitleData.h"

namespace testsupport {

StarterPlayer MakeStarterPlayer(int stage) {
    using namespace game;
    StarterPlayer player{std::make_shared<UserModel>(), std::make_shared<InventoryModel>()};
    UserModel& user = *player.user;
    user.PlayerId = "local";
    user.NickName = "Knight";
    // A stage below 1 is raised to 1, and progress and selection start on the same stage.
    user.StageProgress = user.SelectedStage = std::max(stage, 1);
    // Basic attacks at about full power, so that a normal hit deals its tier's damage.
    constexpr int kBasicAttackLevels[] = {64, 31, 20, 14, 11, 9, 7}; // normal to unlimited
    // Tiers are numbered from 1 but the level table from 0, hence type - 1: type 1 gets level 64
    // and type 7 gets level 7. Changing the number of tiers means changing the table and this
    // bound together.
    for (int type = 1; type <= 7; ++type) {
        BasicAttackUpgradeInfoModel tier;
        tier.Type = static_cast<BasicAttackType>(type);
        tier.Level(kBasicAttackLevels[type - 1]);
        user.BasicAttackUpgrade.push_back(tier);
    }
    // Gives the ids ending in 01, 02 and 03 of each skill kind. The "0" prefix yields two digits
    // only while i stays below 10.
    for (int i = 1; i <= 3; ++i) {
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
    // Works out the model type from the list's pointer type, so one lambda serves every list. It
    // returns the same pointer it stored, so a selection refers to the owned object and not to a
    // second one with an equal id.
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
    // The echo, like the pet below, is held in a variable because it goes in three places: the
    // owned list, the equipped list and the main slot.
    auto echo = own(inventory.EchoList, "Echo_01");
    inventory.EquippedEchoList.push_back(echo);
    inventory.MainEcho(echo);
    auto pet = own(inventory.PetList, "pet_01");
    inventory.SelectedPetList.push_back(pet);
    inventory.MainPet(pet);
    return player;
}

std::shared_ptr<game::SettingModel> SampleSettings() {
    auto setting = std::make_shared<game::SettingModel>();
    const auto& documents = SampleTitleData();
    auto it = documents.find("setting_json");
    // A missing document quietly gives the defaults, whereas one that cannot be read also fails
    // the running test.
    if (it == documents.end()) return setting;
    if (auto status = game::FromJson(*setting, it->second); !status) {
        // The model is replaced as a whole, so nothing a failed read may have filled in is left
        // mixed with the defaults.
        ADD_FAILURE() << "setting_json: " << status.error;
        *setting = game::SettingModel();
    }
    return setting;
}

} // namespace testsupport
