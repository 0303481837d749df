// Guilds in one world of several players: created with a name unique in any letter case, joined, donated
// to within the day's limits, the master's role handed on (the guild id follows it), the rights the
// server holds, the relics paid in guild tokens, the ranking; and the game's own requests on that road.
#include <gtest/gtest.h>

#include "ChatWorld.h"
#include "game/backend/GuildRequests.h"

namespace {

using namespace chattest;

// GoogleTest builds a new fixture for every test, so no balance or membership set through these
// members carries over from one test to the next. The helpers pair requests made as a player with
// direct reads of the server's store, which lets a test check both the reply and the balance
// behind it.
class Guilds : public ChatWorld {
protected:
    Guilds() {
        alice = NewPlayer("alice-device", "Alice");
        bob = NewPlayer("bob-device", "Bob");
        carol = NewPlayer("carol-device", "Carol");
        // Each player starts with 5000 gems under the code "GE", enough for one guild at 3000.
        // WithStore hands back what its callback returns, so these setters return a 0 that nobody
        // reads.
        for (const Player* p : {&alice, &bob, &carol})
            world->WithStore([&](server::Store& st) {
                server::SetCurrencyAmount(st, p->id, "GE", 5000);
                return 0;
            });
    }
    // The request carries a forged master name, a stage progress of 999 and markup in the notice
    // on purpose, so any test that creates a guild also sends values the server has to replace or
    // strip.
    json Create(const Player& p, const std::string& name, bool isPrivate = false) {
        return Script(p, "guildCreate",
                      {{"guildName", name}, {"guildFlagIndex", 1}, {"guildNotice", "<b>welcome</b>"}, {"isPrivate", isPrivate},
                       {"requiredStageProgress", 1}, {"guildMasterName", "Forged"}, {"guildMasterStageProgress", 999}});
    }
    int64_t Gems(const Player& p) {
        return world->WithStore([&](server::Store& st) { return server::CurrencyAmount(st, p.id, "GE"); });
    }
    // Moves the server's clock instead of waiting, which is how the daily limits and the joining
    // delays are crossed. The shift stays for the rest of the test.
    void PassDays(int days) { serverNow += std::chrono::hours(24 * days); }
    Player alice, bob, carol;
};

TEST_F(Guilds, CreatedJoinedDonatedToAndHandedOn) {
    json created = Create(alice, "Knights");
    ASSERT_EQ(created["error"], false) << created.dump();
    // This is a reference into created, not a copy, so created has to stay alive and unchanged
    // while management is read.
    const json& management = created["guildManagementData"];
    EXPECT_EQ(management["GuildId"], alice.id);
    EXPECT_EQ(management["GuildNotice"], "welcome") << "markup never reaches others";
    EXPECT_EQ(created["guildMemberData"]["MemberCacheDataList"][0]["Name"], "Alice") << "the world's name, not the request's";
    EXPECT_EQ(created["requiredGem"], 3000);
    EXPECT_EQ(Gems(alice), 2000);
    // Copied out as a string because the group is needed again after the master changes, for the
    // chat channel and for the check that it stayed the same.
    const std::string group = management["GroupId"];

    EXPECT_EQ(Create(bob, "kNIGHTS")["reasonOfError"], "guild_name_duplicated");
    // Alice has 2000 gems left, less than the 3000 price, yet the reason expected is her
    // membership and not her balance.
    EXPECT_EQ(Create(alice, "Other")["reasonOfError"], "already_in_guild");
    EXPECT_EQ(Gems(bob), 5000) << "a refused creation costs nothing";

    json joined = Script(bob, "guildJoin", {{"guildId", alice.id}, {"userName", "Alice"}, {"userStageProgress", 1}});
    ASSERT_EQ(joined["error"], false) << joined.dump();
    const json& members = joined["memberCacheDataList"]["MemberCacheDataList"];
    ASSERT_EQ(members.size(), 2u);
    // Bob joined under the user name "Alice", so this fails if the server stores the name from the
    // request. The comparison binds tighter than the conditional: the row with Bob's id must read
    // "Bob" and the other one "Alice".
    for (const auto& member : members) EXPECT_EQ(member["Name"], member["Id"] == bob.id ? "Bob" : "Alice");

    // the master's rights are the server's: Bob can neither kick nor edit
    EXPECT_EQ(Script(bob, "guildKickMember", {{"memberId", alice.id}, {"memberName", "x"}})["reasonOfError"], "not_guild_master");
    EXPECT_EQ(Script(bob, "guildSettingEdit", {{"guildNotice", "mine"}, {"guildFlagIndex", 0}, {"requiredStageProgress", 1},
                                               {"isPrivate", false}})["reasonOfError"],
              "not_guild_master");
    // While Bob is still a member, Alice can neither leave nor delete the guild. She gets out
    // further down, once the role has been handed over.
    EXPECT_EQ(Script(alice, "guildLeave")["reasonOfError"], "guild_master_cannot_leave");
    EXPECT_EQ(Script(alice, "guildDelete")["reasonOfError"], "guild_member_left");

    // a newcomer waits a day before donating; then once a day for free and the limit in gems
    EXPECT_EQ(Script(bob, "guildFreeDonate", {{"QA", false}})["reasonOfError"], "guild_join_time_not_enough");
    PassDays(1);
    json free = Script(bob, "guildFreeDonate", {{"QA", false}});
    ASSERT_EQ(free["error"], false) << free.dump();
    EXPECT_EQ(free["addedExp"], 10);
    EXPECT_EQ(Script(bob, "guildFreeDonate", {{"QA", false}})["reasonOfError"], "donate_limit");
    EXPECT_EQ(Script(bob, "guildDonate", {{"donateAmount", 150}})["reasonOfError"], "invalid_donate_amount");
    // Ten gems give one experience: 1000 gems add 100, and with the 10 from the free donation the
    // total is 110. Level one takes 100 of it, leaving level 2 with 10. The same 1000 uses up the
    // day, so the next 100 gems are refused.
    json gems = Script(bob, "guildDonate", {{"donateAmount", 1000}});
    ASSERT_EQ(gems["error"], false) << gems.dump();
    EXPECT_EQ(gems["addedExp"], 100);
    EXPECT_EQ(gems["guildLevel"], 2) << "110 experience passes the first level's 100";
    EXPECT_EQ(gems["guildExp"], 10);
    EXPECT_EQ(Gems(bob), 4000);
    EXPECT_EQ(Script(bob, "guildDonate", {{"donateAmount", 100}})["reasonOfError"], "donate_limit");
    PassDays(1);
    EXPECT_EQ(Script(bob, "guildDonate", {{"donateAmount", 100}})["error"], false) << "a new day, a new donation";

    // the guild's chat is its members'
    Peer bobPeer, carolPeer;
    bobPeer.Connect(bob);
    carolPeer.Connect(carol);
    bobPeer.client.Subscribe({"guild_" + group}, false);
    carolPeer.client.Subscribe({"guild_" + group}, false);
    // The subscriptions are answered only while frames run. Both peers go through the same frame,
    // so Bob's success shows that Carol's empty list is a refusal and not a reply still on its
    // way.
    Frames(1, {&bobPeer, &carolPeer});
    EXPECT_EQ(bobPeer.subscribed, std::vector<std::string>{"guild_" + group});
    EXPECT_TRUE(carolPeer.subscribed.empty());

    // the master's role moves, and the guild id with it
    EXPECT_EQ(Script(alice, "guildMasterTransfer", {{"newGuildMasterId", carol.id}})["reasonOfError"], "not_guild_member");
    json handed = Script(alice, "guildMasterTransfer", {{"newGuildMasterId", bob.id}});
    ASSERT_EQ(handed["error"], false);
    EXPECT_EQ(handed["guildId"], bob.id);
    // The guild id is the master's player id, so after the handover a search by Alice's id finds
    // nothing and Bob's id leads to the same guild.
    EXPECT_EQ(Script(carol, "guildSearchWithId", {{"guildId", alice.id}})["reasonOfError"], "guild_not_found");
    EXPECT_EQ(Script(carol, "guildSearchWithId", {{"guildId", bob.id}})["targetGuildData"]["GuildDataList"][0]["GuildName"],
              "Knights");
    json refreshed = Script(bob, "guildRefresh", {{"userName", "x"}, {"userStageProgress", 1}, {"skipUpdateCache", false}});
    EXPECT_EQ(refreshed["guildManagementData"]["GroupId"], group) << "the group, and its channel, stay";
    EXPECT_EQ(Script(alice, "guildLeave")["error"], false);
    // No day passes between leaving and this attempt, so the waiting time is what stops her.
    EXPECT_EQ(Script(alice, "guildJoin", {{"guildId", bob.id}})["reasonOfError"], "guild_rejoin_time_not_enough");

    json rank = Script(carol, "guildGetRank");
    EXPECT_EQ(rank["guildNameList"], json::array({"Knights"}));
    // Bob's donations add up to 10 + 100 + 10 = 120. The ranking counts total experience, not the
    // 20 left within level 2. Carol belongs to no guild, hence her rank of -1.
    EXPECT_EQ(rank["guildRankList"][0]["StatValue"], 120);
    EXPECT_EQ(rank["myGuildRank"], -1);
}

TEST_F(Guilds, PrivateGuildsTakeApplicantsAndKickedMembersStayOut) {
    ASSERT_EQ(Create(alice, "Secret", true)["error"], false);
    EXPECT_EQ(Script(bob, "guildJoin", {{"guildId", alice.id}})["reasonOfError"], "guild_private");
    json applied = Script(bob, "guildPrivateJoin", {{"guildId", alice.id}, {"userName", "Bob"}});
    EXPECT_EQ(applied["applyGuildList"]["ApplyGuildList"], json::array({alice.id}));
    EXPECT_EQ(Script(carol, "guildPrivateJoin", {{"guildId", alice.id}})["error"], false);
    EXPECT_EQ(Script(bob, "guildGetApplicantList")["reasonOfError"], "not_guild_master");
    EXPECT_EQ(Script(alice, "guildGetApplicantList")["applicantList"]["ApplicantList"].size(), 2u);

    // Accepting moves Bob from one list to the other: two members, and of the two applicants only
    // Carol is left. Refusing her then empties the list without adding a member.
    json accepted = Script(alice, "guildApplicantAccept", {{"applicantId", bob.id}});
    EXPECT_EQ(accepted["memberCacheDataList"]["MemberCacheDataList"].size(), 2u);
    EXPECT_EQ(accepted["applicantList"]["ApplicantList"].size(), 1u);
    EXPECT_EQ(Script(alice, "guildApplicantRefuse", {{"applicantId", carol.id}})["applicantList"]["ApplicantList"].size(), 0u);

    // The request names somebody else, but the kick list must show the name the server holds for
    // that id.
    json kicked = Script(alice, "guildKickMember", {{"memberId", bob.id}, {"memberName", "Someone Else"}});
    EXPECT_EQ(kicked["memberCacheDataList"]["MemberCacheDataList"].size(), 1u);
    EXPECT_EQ(Script(alice, "guildGetKickList")["kickList"]["KickMemberList"][0]["Name"], "Bob");
    // Three days go by so that the refusal comes from the kick itself and not from a waiting time.
    // The clock does not move again, so lifting the kick is all that lets Bob apply.
    PassDays(3);
    EXPECT_EQ(Script(bob, "guildPrivateJoin", {{"guildId", alice.id}})["reasonOfError"], "guild_kicked");
    EXPECT_EQ(Script(alice, "guildKickCancel", {{"memberId", bob.id}})["error"], false);
    EXPECT_EQ(Script(bob, "guildPrivateJoin", {{"guildId", alice.id}})["error"], false);
}

TEST_F(Guilds, RelicsArePaidInTheMembersGuildTokens) {
    ASSERT_EQ(Create(alice, "Relics")["error"], false);
    const json relic{{"targetGuildRelicId", "guild_relic_01"}, {"upgradeCount", 1}};
    EXPECT_EQ(Script(carol, "guildUpgradeRelic", relic)["reasonOfError"], "not_guild_member");
    EXPECT_EQ(Script(alice, "guildUpgradeRelic", relic)["reasonOfError"], "not_enough_guild_token");
    // tokens written into the synced record are the device's word, not a balance
    SetReadOnly(alice, "inventory_data", R"({"GuildToken": 250})");
    EXPECT_EQ(Script(alice, "guildUpgradeRelic", relic)["reasonOfError"], "not_enough_guild_token");
    // Reads the stored balance afresh on each call, so the same lambda serves before and after a
    // refused upgrade.
    auto tokens = [&] { return world->WithStore([&](server::Store& st) { return server::CurrencyAmount(st, alice.id, "GT"); }); };
    world->WithStore([&](server::Store& st) {
        server::SetCurrencyAmount(st, alice.id, "GT", 250);
        return 0;
    });
    json upgraded = Script(alice, "guildUpgradeRelic", relic);
    ASSERT_EQ(upgraded["error"], false) << upgraded.dump();
    EXPECT_EQ(upgraded["requiredGuildToken"], 100);
    EXPECT_EQ(tokens(), 150) << "spent from the one balance the mails and the season rewards pay into";
    // The relic list comes back as JSON text inside a string, so the check searches for the
    // compact spelling, without spaces.
    EXPECT_NE(upgraded["guildRelicList"].get<std::string>().find("\"Level\":1"), std::string::npos);
    EXPECT_EQ(Script(alice, "guildUpgradeRelic", {{"targetGuildRelicId", "guild_relic_01"}, {"upgradeCount", 50}})["reasonOfError"],
              "relic_max_level");
    EXPECT_EQ(Script(alice, "guildUpgradeRelic", {{"targetGuildRelicId", "no_relic"}})["reasonOfError"], "relic_not_found");
    EXPECT_EQ(tokens(), 150) << "a refused upgrade spends nothing";
}

TEST_F(Guilds, TheGamesRequestsKeepTheGuildCopies) {
    GameClient(alice);
    // Sets the client's own gem count to the 5000 the server already holds for Alice. The later
    // checks follow from it: 5000 - 3000 = 2000 after creating, then 1700 after donating 300.
    client->inventory->Gem(5000);
    bool done = false;
    std::string reason;
    // The callbacks write to done and reason by reference and run while Frames pumps the exchange,
    // so both locals must outlive it. done is reset before each later request, otherwise an
    // earlier success would pass for the new one.
    game::GuildRequests::CreateGuild(*client, "Road", 2, "notice", false, 1, "Alice", 1, [&] { done = true; },
                                     [&](const std::string& r) { reason = r; });
    Frames(3);
    ASSERT_TRUE(done) << reason;
    EXPECT_EQ(client->myGuildId, alice.id);
    EXPECT_EQ(client->guildData.GuildLevel, 1);
    EXPECT_EQ(client->guildData.GuildNextExp, 100);
    EXPECT_EQ(client->inventory->Gem(), 2000);

    // Bob joins by a direct script call, outside Alice's client, so her copy learns of the second
    // member through the refresh.
    ASSERT_EQ(Script(bob, "guildJoin", {{"guildId", alice.id}})["error"], false);
    done = false;
    game::GuildRequests::GuildRefresh(*client, "Alice", 1, false, [&] { done = true; }, [] {});
    Frames(3);
    ASSERT_TRUE(done);
    EXPECT_EQ(client->guildData.GuildMemberData.MemberCacheDataList.size(), 2u);

    done = false;
    // Alice donates on the day she created the guild: the day's wait that held Bob back as a
    // newcomer does not apply to her. The 300 gems count as 30 contribution on her row alone, and
    // Bob's stays 0.
    game::GuildRequests::GuildDonate(*client, 300, [&] { done = true; }, [&](const std::string& r) { reason = r; });
    Frames(3);
    ASSERT_TRUE(done) << reason;
    EXPECT_EQ(client->inventory->Gem(), 1700);
    for (const auto& member : client->guildData.GuildMemberData.MemberCacheDataList)
        EXPECT_EQ(member.TotalContribution, member.Id == alice.id ? 30 : 0);

    done = false;
    game::GuildRequests::GuildMasterTransfer(*client, bob.id, [&] { done = true; }, [] {});
    Frames(3);
    ASSERT_TRUE(done);
    // Both places where the client keeps the guild id must follow the new master; with only one
    // updated, later requests could name a guild that no longer exists under that id.
    EXPECT_EQ(client->myGuildId, bob.id);
    EXPECT_EQ(client->guildData.GuildManagementData.GuildId, bob.id);

    // a refusal passes its reason through
    game::GuildRequests::GuildJoin(*client, carol.id, "Alice", 1, [] {}, [&](const std::string& r) { reason = r; });
    Frames(3);
    EXPECT_EQ(reason, "guild_not_found");
}

} // namespace
