// The rights and limits the server holds for guilds and chat moderation, each asked by a player who lacks
// them: every moderator-only function refuses a normal player, every master-only guild function refuses a
// member, a full guild takes no applicant, and a refusal leaves the world as it was.
#include <gtest/gtest.h>

#include "ChatWorld.h"

namespace {

using namespace chattest;

class Rights : public ChatWorld {
protected:
    Rights() {
        alice = NewPlayer("alice-device", "Alice");
        bob = NewPlayer("bob-device", "Bob");
        carol = NewPlayer("carol-device", "Carol");
        world->WithStore([&](server::Store& st) {
            server::SetCurrencyAmount(st, alice.id, "GE", 5000);
            return 0;
        });
    }
    // Every row of the tables that hold guilds and chat bans, as one text.
    std::string World() {
        return world->WithStore([](server::Store& st) {
            std::string all;
            for (const char* query : {"SELECT group_id || guild_id || name || notice || flag_index || is_private || master_name FROM guilds ORDER BY group_id",
                                      "SELECT group_id || player_id FROM guild_members ORDER BY player_id",
                                      "SELECT group_id || player_id FROM guild_applicants ORDER BY player_id",
                                      "SELECT group_id || player_id FROM guild_kicks ORDER BY player_id",
                                      "SELECT player_id || banned_by FROM chat_bans ORDER BY player_id"}) {
                auto q = st.Prepare(query);
                while (q.Step()) all += q.Text(0) + "\n";
                all += "--\n";
            }
            return all;
        });
    }
    json CreatePrivate(const Player& master) {
        return Script(master, "guildCreate",
                      {{"guildName", "Rights"}, {"guildFlagIndex", 1}, {"guildNotice", ""}, {"isPrivate", true},
                       {"requiredStageProgress", 1}});
    }
    void Admit(const Player& master, const Player& p) {
        ASSERT_EQ(Script(p, "guildPrivateJoin", {{"guildId", master.id}, {"userName", p.name}})["error"], false);
        ASSERT_EQ(Script(master, "guildApplicantAccept", {{"applicantId", p.id}})["error"], false) << p.name;
    }
    Player alice, bob, carol;
};

TEST_F(Rights, EveryModeratorFunctionAnswersNotModeratorToAPlayerAndChangesNothing) {
    Player mod = NewPlayer("moderator-device", "Mod");
    SetReadOnly(mod, "is_moderator", "true");
    ASSERT_EQ(Script(mod, "requestChatBan", {{"targetPlayfabId", bob.id}, {"chatLog", "evidence"}})["error"], false);
    world->WithStore([&](server::Store& st) {
        st.Prepare("INSERT INTO chat_log (player_id, channel, text, at) VALUES (?, 'en', 'what Bob said', 0)").Bind(1, bob.id).Run();
        return 0;
    });
    const std::string before = World();
    const struct {
        const char* function;
        json argument;
    } cases[] = {
        {"requestChatBan", {{"targetPlayfabId", carol.id}, {"chatLog", "forged"}}},
        {"requestChatBanCancel", {{"targetPlayfabId", bob.id}}},
        {"requestChatLog", {{"targetPlayfabId", bob.id}}},
    };
    for (const auto& c : cases) {
        const json r = Script(alice, c.function, c.argument);
        // read with a default: an answer without a refusal is a failure to report, not a crash
        EXPECT_EQ(r.value("reasonOfError", ""), "not_moderator") << c.function << " answered " << r.dump();
        EXPECT_FALSE(r.contains("chatLog")) << c.function << ": nothing of the log leaves";
        EXPECT_EQ(World(), before) << c.function;
    }
    // the moderator's own right still works
    EXPECT_NE(Script(mod, "requestChatLog", {{"targetPlayfabId", bob.id}})["chatLog"].get<std::string>().find("what Bob said"),
              std::string::npos);
}

TEST_F(Rights, EveryMasterOnlyGuildFunctionAnswersNotGuildMasterToAMemberAndChangesNothing) {
    ASSERT_EQ(CreatePrivate(alice)["error"], false);
    Player dave = NewPlayer("dave-device", "Dave"), erin = NewPlayer("erin-device", "Erin");
    Admit(alice, bob);
    Admit(alice, carol);
    Admit(alice, erin);
    ASSERT_EQ(Script(alice, "guildKickMember", {{"memberId", erin.id}})["error"], false); // a kick to cancel
    ASSERT_EQ(Script(dave, "guildPrivateJoin", {{"guildId", alice.id}, {"userName", "Dave"}})["error"], false); // an applicant
    const std::string before = World();
    const struct {
        const char* function;
        json argument;
    } cases[] = {
        {"guildDelete", json::object()},
        {"guildMasterTransfer", {{"newGuildMasterId", bob.id}}},
        {"guildGetApplicantList", json::object()},
        {"guildApplicantAccept", {{"applicantId", dave.id}}},
        {"guildApplicantRefuse", {{"applicantId", dave.id}}},
        {"guildGetKickList", json::object()},
        {"guildKickMember", {{"memberId", carol.id}}},
        {"guildKickCancel", {{"memberId", erin.id}}},
        {"guildSettingEdit", {{"guildNotice", "taken over"}, {"guildFlagIndex", 2}, {"requiredStageProgress", 1}, {"isPrivate", false}}},
    };
    for (const auto& c : cases) {
        const json r = Script(bob, c.function, c.argument);
        EXPECT_EQ(r.value("reasonOfError", ""), "not_guild_master") << c.function << " answered " << r.dump();
        for (const char* list : {"applicantList", "kickList", "memberCacheDataList"})
            EXPECT_FALSE(r.contains(list)) << c.function << " answers " << list;
        EXPECT_EQ(World(), before) << c.function;
    }
}

TEST_F(Rights, AFullGuildTakesNoApplicant) {
    ASSERT_EQ(CreatePrivate(alice)["error"], false);
    // Carol applied while there was room; then a guild of level 1 filled up to its 8: the master and 7
    ASSERT_EQ(Script(carol, "guildPrivateJoin", {{"guildId", alice.id}, {"userName", "Carol"}})["error"], false);
    std::vector<Player> members;
    for (int i = 0; i < 7; ++i) {
        members.push_back(NewPlayer("member-" + std::to_string(i), "Member " + std::to_string(i)));
        Admit(alice, members.back());
    }
    const std::string before = World();
    EXPECT_EQ(Script(alice, "guildApplicantAccept", {{"applicantId", carol.id}})["reasonOfError"], "guild_member_full");
    EXPECT_EQ(World(), before) << "the applicant waits, the guild keeps its 8";
    // a place freed takes the applicant
    ASSERT_EQ(Script(members[0], "guildLeave")["error"], false);
    EXPECT_EQ(Script(alice, "guildApplicantAccept", {{"applicantId", carol.id}})["error"], false);
}

} // namespace
