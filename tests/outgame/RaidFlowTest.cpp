// The raid's report after the return on the real server: the device applies what the server granted
// for a won room and nothing for a refused end, online or not; the trophies' weights and the granted
// rewards applied to the records.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Scene.h"
#include "game/live/TitleNamingController.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerModes.h"
#include "game/outgame/OutgameRaid.h"
#include "game/raid/RaidBoss.h"
#include "game/raid/RaidManager.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/SceneChangeManager.h"
#include "game/shell/UIManager.h"
#include "support/TitleData.h"
#include "support/KeptHero.h"
#include "support/ServerWorld.h"

namespace {

using namespace game;

class RaidFlowTest : public testsupport::ServerWorld {
protected:
    RaidFlowTest() {
        engine::SceneObject& managers = client.gameObject();
        managers.AddComponent<SceneChangeManager>();
        scenes = &managers.AddComponent<InterSceneManager>();
        managers.AddComponent<UIManager>();
        room = &managers.AddComponent<RaidManager>();
        controller = &engine::SceneObject::Create("Outgame Controller").AddComponent<OutgameController>();
        Frame();
        EXPECT_EQ(SignIn("raid-device"), std::nullopt);
    }
    OutgameControllerRaid& Raid() { return OutgameControllerRaid::Of(*controller); }
    std::vector<std::string> Grants() {
        const std::string id = client.User()->PlayerId;
        return backend.server().WithStore([&](server::Store& st) {
            std::vector<std::string> out;
            auto q = st.Prepare("SELECT item_id || ' ' || amount FROM pending_grants WHERE player_id = ? AND origin = 'raid'");
            q.Bind(1, id);
            while (q.Step()) out.push_back(q.Text(0));
            return out;
        });
    }
    /// A room of floor 1 opened and started by the player alone.
    bool OpenAndStartRoom() {
        bool opened = false;
        room->OpenRaid(1, [&] { opened = true; }, {});
        Advance(0.5);
        if (!opened) return false;
        room->StartRaid();
        Advance(0.5);
        return true;
    }
    int32_t TrophyCount(const std::string& id) {
        for (const auto& t : client.Inventory()->TrophyList)
            if (t && t->Id == id) return t->Count;
        return 0;
    }
    InterSceneManager* scenes = nullptr;
    RaidManager* room = nullptr;
    OutgameController* controller = nullptr;
};

TEST_F(RaidFlowTest, RefusedEndGrantsNothingEvenOnline) {
    // a won run whose room the server does not know (the report was forged or came too late)
    engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    const BigInteger heartsBefore = client.Inventory()->Heart;
    const int32_t gemsBefore = client.Inventory()->Gem();
    bool failed = false;
    Raid().RaidEnd(false, true, 1, 1, 4, 0, [] {}, [&] { failed = true; });
    Advance(1);
    EXPECT_TRUE(failed);
    EXPECT_EQ(client.Inventory()->Heart, heartsBefore);
    EXPECT_EQ(client.Inventory()->Gem(), gemsBefore);
    EXPECT_TRUE(client.Inventory()->TrophyList.empty() || TrophyCount("trophy_01") == 0);
    EXPECT_FALSE(scenes->DidRaidBattle) << "reported once";
}

TEST_F(RaidFlowTest, WonRoomAppliesWhatTheServerGranted) {
    ASSERT_TRUE(OpenAndStartRoom());
    room->RunDamage = testsupport::SampleRaidBossHp(1);
    const BigInteger heartsBefore = client.Inventory()->Heart;
    bool reported = false;
    Raid().RaidEnd(false, true, 1, 1, 1, 0, [&] { reported = true; }, {});
    Advance(3);
    ASSERT_TRUE(reported);
    // whatever the roll gave, the device holds exactly what the server wrote down for its sync
    BigInteger hearts = 0;
    for (const std::string& grant : Grants()) {
        const auto space = grant.find(' ');
        const std::string id = grant.substr(0, space);
        if (id == "heart") hearts += *BigInteger::Parse(grant.substr(space + 1));
        else EXPECT_EQ(TrophyCount(id), std::stoi(grant.substr(space + 1))) << id;
    }
    EXPECT_EQ(client.Inventory()->Heart - heartsBefore, hearts);
    EXPECT_EQ(room->CurrentRaidIndex(), 1) << "the room's fields stay after the end";
}

TEST_F(RaidFlowTest, OnlyAWinTheServerConfirmsCountsForTheRaidTitle) {
    OutgameControllerRaid::Install();
    TitleNamingController* titles = TitleNamingController::Instance();
    ASSERT_FALSE(titles->LstTitleNamingDataModels().empty()) << "the sign-in read the title table";
    constexpr int32_t kRaidTitle = 6; // twenty raids won
    // a hero the server's power estimate lets deal a floor's health in a run
    backend.server().WithStore([&](server::Store& st) {
        testsupport::WriteKeptHero(st, client.User()->PlayerId);
        return 0;
    });
    struct Case {
        const char* what;
        BigInteger damage; // the room's whole damage: the host is alone in it
        int64_t counted;
    };
    const Case cases[] = {{"the device says won, the server's room is not", testsupport::SampleRaidBossHp(1) / 2, 0},
                          {"won on both sides", testsupport::SampleRaidBossHp(1), 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(OpenAndStartRoom());
        serverNow += std::chrono::seconds(20);
        room->RunDamage = c.damage;
        const int64_t before = titles->GetProgress(kRaidTitle) ? titles->GetProgress(kRaidTitle)->value : 0;
        // back in the main scene with the battle's own verdict
        scenes->SetDataForRaid(false);
        scenes->DidRaidWin = true;
        OutgameControllerModes::Of(*controller).ReportBattleModeEnd();
        Advance(3);
        ASSERT_FALSE(scenes->DidRaidBattle) << "reported";
        ASSERT_NE(titles->GetProgress(kRaidTitle), nullptr);
        EXPECT_EQ(titles->GetProgress(kRaidTitle)->value - before, c.counted);
    }
}

TEST(RaidRewardRecords, GrantedRewardsApplyToTheRecords) {
    struct Case {
        RaidGrantedReward reward;
        int32_t gems, tickets, trophyCount;
        std::string hearts;
    };
    const Case cases[] = {
        {{"gem", "120", 0}, 120, 100, 0, "0"},
        {{"heart", "123456789012345678901234567890", 5}, 0, 95, 0, "123456789012345678901234567890"},
        {{"trophy_02", "1", 0}, 0, 100, 1, "0"},
        {{"trophy_02", "0", 0}, 0, 100, 0, "0"},
        {{"gem", "not a number", 150}, 0, 0, 0, "0"},
    };
    for (const Case& c : cases) {
        InventoryModel inventory;
        inventory.Gem(0);
        inventory.TicketRaid = 100;
        OutgameControllerRaid::ApplyGranted(inventory, c.reward);
        EXPECT_EQ(inventory.Gem(), c.gems) << c.reward.itemId << " " << c.reward.count;
        EXPECT_EQ(inventory.TicketRaid, c.tickets) << c.reward.count;
        EXPECT_EQ(inventory.Heart.ToString(), c.hearts);
        const int32_t count = inventory.TrophyList.empty() ? 0 : inventory.TrophyList[0]->Count;
        EXPECT_EQ(count, c.trophyCount);
    }
}

} // namespace
