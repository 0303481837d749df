// A new player's achievements; a summon on the device reaches the backend with the next sync and is there after the next sign-in;
// copies the gems did not pay for are refused.
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "game/backend/BackendClient.h"
#include "game/live/SummonController.h"
#include "game/outgame/RecordLookup.h"
#include "game/shell/InterSceneManager.h"
#include "support/ServerWorld.h"

namespace {

class SummonSyncTest : public testsupport::ServerWorld {
protected:
    SummonSyncTest() {
        auto& scene = engine::SceneObject::Create("Summons");
        scene.AddComponent<game::InterSceneManager>();
        summons = &scene.AddComponent<game::SummonController>();
        Frame();
        summons->Seed(99);
    }

    void SignedIn() { ASSERT_EQ(SignIn("summon-device"), std::nullopt); }
    std::map<std::string, int32_t> Weapons() const {
        std::map<std::string, int32_t> copies;
        for (const auto& w : client.Inventory()->WeaponList) copies[w->Id] = w->Count;
        return copies;
    }

    game::SummonController* summons = nullptr;
};

TEST_F(SummonSyncTest, ANewPlayerStartsEveryAchievementOfTheTableAtItsFirstGoal) {
    SignedIn();
    const auto& achievements = client.User()->AchievementInfo;
    ASSERT_EQ(achievements.size(), balance.AchievementInfoList.size());
    for (const auto& row : balance.AchievementInfoList) {
        const game::AchievementModel* a = game::lookup::FindById(client.User()->AchievementInfo, row->Id);
        ASSERT_NE(a, nullptr) << row->Id;
        EXPECT_EQ(a->Goal, row->BasicGoal) << row->Id;
        EXPECT_EQ(a->Level, 0) << row->Id;
        EXPECT_EQ(a->Count, 0) << row->Id;
    }
}

TEST_F(SummonSyncTest, ASummonAndASyncAreThereAfterTheNextSignIn) {
    SignedIn();
    SeedGems(600);
    const game::SummonResult pulled = summons->SummonWeapons(55);
    ASSERT_TRUE(pulled.success);
    const auto weapons = Weapons();
    const int32_t level = client.User()->WeaponGachaLevel, experience = client.User()->WeaponGachaExp;
    ASSERT_EQ(Sync("UIPopupSummon2"), std::nullopt);
    EXPECT_EQ(BackendGems(), 100);

    SignOut();
    SignedIn();
    EXPECT_EQ(Weapons(), weapons);
    EXPECT_EQ(client.User()->WeaponGachaLevel, level);
    EXPECT_EQ(client.User()->WeaponGachaExp, experience);
    bool loaded = false;
    client.GetInventory([&] { loaded = true; }, [] {});
    for (int i = 0; i < 30 && !loaded; ++i) Frame();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(client.TotalGem(), 100) << "the inventory read gives the balance the sync settled";
}

TEST_F(SummonSyncTest, CopiesTheGemsDidNotPayForAreRefusedAndTheDeviceKeepsItsState) {
    SignedIn();
    SeedGems(100);
    client.Inventory()->WeaponList.front()->Count += 300; // far more than the hunt drops: 200 summoned, none paid
    client.UnsyncedGem = 0;
    engine::Log::SetEcho(false);
    EXPECT_EQ(Sync("UIPopupSummon2"), "invalid_data");
    engine::Log::SetEcho(true);
    EXPECT_EQ(BackendGems(), 100);

    SignOut();
    SignedIn();
    EXPECT_EQ(client.Inventory()->WeaponList.front()->Count, 1) << "the backend kept what it had";
}

// The server holds the copies a sync adds to the summon tables' odds: an honest run of thousands of
// pulls, drawn by the device's own odds and merged up now and then as a player merges, is never refused.
TEST_F(SummonSyncTest, AnHonestRunOfThousandsOfPullsIsNeverRefused) {
    SignedIn();
    SeedGems(100000);
    // five copies of a number into one of the next, every number in turn, as the merge screen does
    auto mergeUp = [](auto& list, const char* prefix, int total) {
        for (int n = 1; n < total; ++n) {
            const std::string id = prefix + std::string(n < 10 ? "0" : "") + std::to_string(n);
            const std::string next = prefix + std::string(n + 1 < 10 ? "0" : "") + std::to_string(n + 1);
            auto item = game::lookup::FindById(list, id);
            if (!item || item->Count < 6) continue;
            const int32_t merged = (item->Count - 1) / 5;
            item->Count -= merged * 5;
            auto up = game::lookup::FindById(list, next);
            if (!up) {
                up = std::make_shared<std::decay_t<decltype(*item)>>();
                up->Id = next;
                up->Level = 1;
                list.push_back(up);
            }
            up->Count += merged;
        }
    };
    int pulls = 0;
    for (int round = 0; round < 40; ++round) {
        game::InventoryModel& inventory = *client.Inventory();
        ASSERT_TRUE(summons->SummonWeapons(55).success) << round;
        ASSERT_TRUE(summons->SummonClass(55).success) << round;
        pulls += 110;
        if (round % 4 == 0) {
            ASSERT_TRUE(summons->SummonPet(11).success) << round;
            ASSERT_TRUE(summons->SummonRelic(11).success) << round;
            pulls += 22;
        }
        if (round % 5 == 4) {
            mergeUp(inventory.WeaponList, "weapon_", client.setting->TotalWeaponCount);
            mergeUp(inventory.ClassList, "class_", client.setting->TotalClassCount);
        }
        ASSERT_EQ(Sync("UIPopupSummon2"), std::nullopt) << "round " << round << ", " << pulls << " pulls";
    }
    EXPECT_GT(client.User()->WeaponGachaLevel, 2) << "the odds of the levels the run climbed";
    EXPECT_GT(Weapons()["weapon_08"], 0);
}

} // namespace
