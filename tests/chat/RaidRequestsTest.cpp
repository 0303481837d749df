// The game's raid and guild-raid requests against the embedded server: the copies the refreshes write,
// the reasons passed through, and the reward of a won raid as the server granted it.
#include <gtest/gtest.h>

#include "ChatWorld.h"
#include "game/backend/RaidRequests.h"
#include "game/raid/RaidBoss.h"
#include "support/TitleData.h"
#include "support/KeptHero.h"

namespace {

using namespace chattest;
using game::RaidRequests;

class RaidRequestsTest : public ChatWorld {
protected:
    RaidRequestsTest() {
        alice = NewPlayer("alice-device", "Alice");
        bob = NewPlayer("bob-device", "Bob");
        // Alice's hero, as her syncs left it: strong enough to down a floor's boss
        world->WithStore([&](server::Store& st) {
            testsupport::WriteKeptHero(st, alice.id);
            return 0;
        });
        // Called for its effect on the fixture: the tests pass *client to the requests and do not
        // keep the returned reference. The hero is already in the store by then.
        GameClient(alice);
    }
    Player alice, bob;
    // Holds the last refusal and is not cleared between requests, so a later assertion message may
    // print an earlier reason.
    std::string reason;
    std::function<void(const std::string&)> Reason() {
        return [this](const std::string& r) { reason = r; };
    }
};

TEST_F(RaidRequestsTest, RoomOpenedStartedAndWonWithTheGrantedReward) {
    bool refreshed = false;
    RaidRequests::RefreshRaid(*client, 0, 0, 0, 0,
                              [&](bool meets, int32_t days, int32_t hours, int32_t, int32_t, const auto& granted) {
                                  // All the expected values fold into one flag, so a wrong value,
                                  // a failure and a missing answer alike leave it false.
                                  refreshed = meets && days == 0 && hours == 0 && granted.empty();
                              },
                              [] {});
    Frames(3);
    ASSERT_TRUE(refreshed);
    EXPECT_EQ(client->raid.DailyLimitLeft, 5);

    int32_t index = -1;
    RaidRequests::OpenRaid(*client, [&](int32_t i) { index = i; }, Reason());
    Frames(3);
    ASSERT_EQ(index, 1) << reason;
    RaidRequests::JoinRaid(*client, alice.id, index, [] {}, Reason());
    Frames(3);
    EXPECT_EQ(reason, "raid_not_open") << "the own room";
    // Bob has to join before the start, since a started room refuses newcomers with raid_not_open.
    ASSERT_EQ(Script(bob, "raidJoin", {{"hostPlayerId", alice.id}, {"hostRaidIndex", index}})["error"], false);
    bool started = false;
    RaidRequests::StartRaid(*client, 1, [&] { started = true; }, Reason());
    Frames(3);
    ASSERT_TRUE(started) << reason;
    Script(bob, "raidLeave", {{"willGetReward", true}, {"skillUseCount", 0}, {"score", "5"}});

    game::RaidEndResult result;
    // Alice reports the sample boss's full hp for the same 1 that StartRaid was given, and the
    // hero stored in the constructor is strong enough for that, so the raid counts as won.
    RaidRequests::EndRaid(*client, true, 2, testsupport::SampleRaidBossHp(1), [&](const game::RaidEndResult& r) { result = r; }, Reason());
    Frames(3);
    EXPECT_TRUE(result.settled);
    EXPECT_TRUE(result.isWin);
    ASSERT_EQ(result.rewards.size(), 1u);
    EXPECT_FALSE(result.rewards[0].itemId.empty());
    EXPECT_EQ(result.rewards[0].usedTicket, 0);
}

TEST_F(RaidRequestsTest, GuildRaidRefreshWritesTheSeasonAndPlacesFromOne) {
    world->WithStore([&](server::Store& st) {
        server::SetCurrencyAmount(st, alice.id, "GE", 5000);
        return 0;
    });
    ASSERT_EQ(Script(alice, "guildCreate", {{"guildName", "Raiders"}, {"guildFlagIndex", 1}, {"guildNotice", ""},
                                           {"isPrivate", false}, {"requiredStageProgress", 1}})["error"],
              false);
    world->WithStore([](server::Store& st) {
        // There is no WHERE clause, so every membership in the store is made older. This comes
        // before the guild raid is opened, while Alice's membership is still brand new.
        st.Prepare("UPDATE guild_members SET joined_at = joined_at - 172800").Run();
        return 0;
    });
    int32_t index = -1;
    RaidRequests::OpenGuildRaid(*client, [&](int32_t i) { index = i; }, Reason());
    Frames(3);
    ASSERT_EQ(index, 1) << reason;
    bool done = false;
    RaidRequests::StartGuildRaid(*client, [&] { done = true; }, Reason());
    Frames(3);
    ASSERT_TRUE(done) << reason;
    // The flag is reused. Without this reset the last assertion would pass on StartGuildRaid's
    // callback even if EndGuildRaid never answered.
    done = false;
    RaidRequests::EndGuildRaid(*client, true, 42, {alice.id}, {42}, 0, 0, [&] { done = true; }, Reason());
    Frames(3);
    ASSERT_TRUE(done) << reason;

    // Ending the raid leaves the local copy unplaced at -1; the refresh below is what fills it in.
    // The server counts places from 0, so its 0 is stored as 1.
    EXPECT_EQ(client->guildRaidData.Position, -1);
    // Starts at -1 because the expected answer is 0, which a callback that did not run would
    // otherwise appear to give.
    int32_t gems = -1;
    RaidRequests::RefreshRaidGuildRaid(*client, [&](bool, int32_t g, int32_t, int32_t, int32_t) { gems = g; }, [] {});
    Frames(3);
    EXPECT_EQ(gems, 0);
    EXPECT_EQ(client->guildRaidData.Position, 1) << "the server's 0 is the first place";
    EXPECT_EQ(client->guildRaidData.Score, 42);
    EXPECT_EQ(client->guildRaidData.DailyLimitLeft, 4);
    // Asserted before the element is read, so an empty ranking ends the test instead of indexing
    // past the end.
    ASSERT_EQ(client->guildRaidData.rankList.size(), 1u);
    EXPECT_EQ(client->guildRaidData.rankList[0].name, "Raiders");
}

} // namespace
