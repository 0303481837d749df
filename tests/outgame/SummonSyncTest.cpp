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

} // namespace
