// The device's reading of odd guild and moderation replies: what each leaves in the backend client's
// copies and which callback it calls, against a backend stand-in that answers what the case says.
#include <gtest/gtest.h>

#include <optional>

#include "engine/SceneObject.h"
#include "game/backend/BackendClient.h"
#include "game/backend/GuildRequests.h"
#include "game/backend/ServerNetworkManager.h"
#include "services/ServiceRegistry.h"
#include "support/FakeBackend.h"
#include "support/TestWorld.h"

namespace {

using nlohmann::json;
using game::ChatRequests;
using game::GuildRequests;

class GuildReplies : public testsupport::TestWorld {
protected:
    GuildReplies() : fake(services::ServiceRegistry::Use<testsupport::FakeBackend>()) {
        auto& managers = engine::SceneObject::Create("Managers");
        client = &managers.AddComponent<game::ServerNetworkManager>();
        // No login runs here, so the models that requests read and write are made by hand. The
        // 5000 gems are the balance later checks count from.
        client->setting = std::make_shared<game::SettingModel>();
        client->user = std::make_shared<game::UserModel>();
        client->user->PlayerId = "ME";
        client->inventory = std::make_shared<game::InventoryModel>();
        client->inventory->Gem(5000);
        client->chatBlockInfo = std::make_shared<game::ChatBlockInfoListModel>();
        client->chatBanInfo = std::make_shared<game::ChatBanInfoListModel>();
        client->isLoggedIn = true;
        // The signed-in player is kept statically, outside the scene, which is why the destructor
        // has to forget the credentials.
        game::BackendClient::SignedInPlayer()->PlayerId = "ME";
        game::BackendClient::SignedInPlayer()->SessionTicket = "ticket";
        Frame();
    }
    ~GuildReplies() override { game::BackendClient::ForgetAllCredentials(); }

    /// Which callback a request called, with the reason or text it got.
    struct Outcome {
        // Empty means that neither callback ran, which a plain bool could not tell apart from a
        // failure.
        std::optional<bool> succeeded;
        std::string detail;
    };
    // The callbacks hold the Outcome by reference, so it must stay alive until the Frame that
    // delivers the reply.
    GuildRequests::Done Ok(Outcome& o) {
        return [&o] { o.succeeded = true; };
    }
    GuildRequests::Done No(Outcome& o) {
        return [&o] { o.succeeded = false; };
    }
    GuildRequests::ReasonCallback Why(Outcome& o) {
        return [&o](const std::string& reason) {
            o.succeeded = false;
            o.detail = reason;
        };
    }
    // The reply is copied into the function and stays in force until the next Answer, so several
    // requests in a row can get the same one.
    void Answer(json result) {
        fake.answer = [result](const testsupport::FakeBackend::Sent&) { return testsupport::FakeBackend::Script(result); };
    }
    void InGuild() {
        // Level 4 with 7 of 400 exp differs from a first level's 1, 0 and 100, so a test can tell
        // a reset from values left alone.
        client->myGuildId = "MASTER";
        client->guildData.GuildManagementData.GuildId = "MASTER";
        client->guildData.GuildManagementData.GroupId = "G1";
        client->guildData.GuildLevel = 4;
        client->guildData.GuildExp = 7;
        client->guildData.GuildNextExp = 400;
    }

    testsupport::FakeBackend& fake;
    game::ServerNetworkManager* client = nullptr;
};

TEST_F(GuildReplies, CreationReasonsAndTheGemsItCharges) {
    struct Case {
        json reply;
        std::optional<bool> succeeded;
        std::string reason;
        int32_t gems;
        std::string guildId;
    } cases[] = {
        {{{"error", true}}, false, "unknown", 5000, ""},
        {{{"error", true}, {"reasonOfError", "guild_name_duplicated"}}, false, "guild_name_duplicated", 5000, ""},
        {{{"error", false}, {"guildManagementData", {{"GuildId", "ME"}, {"GroupId", "G9"}}},
          {"guildMemberData", {{"MemberCacheDataList", json::array()}}}},
         true, "", 5000, "ME"},
        {{{"error", false}, {"guildManagementData", {{"GuildId", "ME"}, {"GroupId", "G9"}}},
          {"guildMemberData", {{"MemberCacheDataList", json::array()}}}, {"requiredGem", 3000}},
         true, "", 2000, "ME"},
    };
    for (const auto& c : cases) {
        // The cases share one client, so the guild and gems of the last one are put back first.
        // The price is taken from the reply: requiredGem 3000 leaves 2000 of 5000, and a success
        // without that field leaves all 5000.
        client->myGuildId.clear();
        client->inventory->Gem(5000);
        Answer(c.reply);
        Outcome o;
        GuildRequests::CreateGuild(*client, "Name", 0, "", false, 1, "Me", 1, Ok(o), Why(o));
        Frame();
        EXPECT_EQ(o.succeeded, c.succeeded) << c.reply.dump();
        EXPECT_EQ(o.detail, c.reason) << c.reply.dump();
        EXPECT_EQ(client->inventory->Gem(), c.gems) << c.reply.dump();
        EXPECT_EQ(client->myGuildId, c.guildId) << c.reply.dump();
    }
}

TEST_F(GuildReplies, ARefreshWithoutAGuildFailsAndOneWithoutLevelsTakesTheFirstLevel) {
    InGuild();
    Answer({{"error", false}, {"guildManagementData", nullptr}, {"memberList", {{"MemberCacheDataList", json::array()}}},
            {"applicantList", {{"ApplicantList", json::array()}}}});
    Outcome gone;
    GuildRequests::GuildRefresh(*client, "Me", 1, false, Ok(gone), No(gone));
    Frame();
    EXPECT_EQ(gone.succeeded, false) << "no error in the reply, but no guild either";
    EXPECT_EQ(client->myGuildId, "");

    // The reply before emptied the guild id, so the guild is put back before the second refresh.
    InGuild();
    Answer({{"error", false}, {"guildManagementData", {{"GuildId", "MASTER"}, {"GroupId", "G1"}}},
            {"memberList", {{"MemberCacheDataList", json::array()}}}, {"applicantList", {{"ApplicantList", json::array()}}}});
    Outcome fresh;
    GuildRequests::GuildRefresh(*client, "Me", 1, false, Ok(fresh), No(fresh));
    Frame();
    EXPECT_EQ(fresh.succeeded, true);
    // Missing level fields don't keep the old 4, 7 and 400; they fall back to 1, 0 and 100.
    EXPECT_EQ(client->guildData.GuildLevel, 1);
    EXPECT_EQ(client->guildData.GuildExp, 0);
    EXPECT_EQ(client->guildData.GuildNextExp, 100);
}

TEST_F(GuildReplies, ATransferWithoutTheNewIdAndADonationWithoutItsExpFail) {
    InGuild();
    Answer({{"error", false}});
    Outcome transfer;
    GuildRequests::GuildMasterTransfer(*client, "OTHER", Ok(transfer), No(transfer));
    Frame();
    EXPECT_EQ(transfer.succeeded, false);
    EXPECT_EQ(client->myGuildId, "MASTER");

    Answer({{"error", false}, {"guildLevel", 5}, {"guildExp", 2}, {"guildNextExp", 500}});
    Outcome donation;
    GuildRequests::GuildDonate(*client, 300, Ok(donation), Why(donation));
    Frame();
    EXPECT_EQ(donation.succeeded, false);
    EXPECT_EQ(donation.detail, "unknown");
    // The level fields are copied even though the reply as a whole counts as failed, so 4 becomes
    // 5 while the gems stay at 5000. The reason is "unknown" because the reply carries none.
    EXPECT_EQ(client->guildData.GuildLevel, 5) << "the new level stays";
    EXPECT_EQ(client->guildData.GuildNextExp, 500);
    EXPECT_EQ(client->inventory->Gem(), 5000) << "no gems taken without the whole reply";
}

TEST_F(GuildReplies, ModerationAndBlockReplies) {
    client->chatBanInfo->BanList = {{}};
    client->chatBanInfo->BanList[0].Id = "X";
    client->chatBlockInfo->ChatBlockList = {{}};
    client->chatBlockInfo->ChatBlockList[0].Id = "Y";

    Answer({{"error", false}});
    Outcome ban;
    ChatRequests::RequestChatBan(*client, "Z", "lines", Ok(ban), Why(ban));
    Frame();
    EXPECT_EQ(ban.succeeded, true);
    ASSERT_EQ(client->chatBanInfo->BanList.size(), 1u) << "no ban data: the list stays";

    // A list that is present but empty replaces the old one, unlike the missing list above, which
    // leaves it alone.
    Answer({{"error", false}, {"updatedBanData", {{"BanList", json::array()}}}});
    Outcome emptied;
    ChatRequests::RequestChatBan(*client, "Z", "lines", Ok(emptied), Why(emptied));
    Frame();
    EXPECT_TRUE(client->chatBanInfo->BanList.empty());

    // The ban reply is still in force and holds no log text; the request succeeds with an empty
    // string.
    Outcome log;
    ChatRequests::RequestChatLog(
        *client, "Z",
        [&log](const std::string& text) {
            log.succeeded = true;
            log.detail = text;
        },
        No(log));
    Frame();
    EXPECT_EQ(log.succeeded, true);
    EXPECT_EQ(log.detail, "");

    Answer({{"error", true}, {"reasonOfError", "ban_over_limit"}});
    Outcome block;
    ChatRequests::AddChatBlock(*client, "W", "w", Ok(block), Why(block));
    Frame();
    EXPECT_EQ(block.detail, "ban_over_limit");
    ASSERT_EQ(client->chatBlockInfo->ChatBlockList.size(), 1u);

    // Answered with the same refusal as the block request, so the entry for Y must still be there
    // afterwards.
    Outcome unblock;
    ChatRequests::RemoveChatBlock(*client, "Y", Ok(unblock), No(unblock));
    Frame();
    EXPECT_EQ(unblock.succeeded, false);
    EXPECT_EQ(client->chatBlockInfo->ChatBlockList.size(), 1u);
}

} // namespace
