// The guild raid from the guild screen's raid tab, on the embedded server with the game's own client
// and the other members' games as bare chat clients: the tab's data and play window, the refusal
// outside the window, and a room opened from the tab's create button.
#include <gtest/gtest.h>

#include <algorithm>

#include "ChatWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/model/BalanceInfoManager.h"
#include "game/outgame/OutgameController.h"
#include "game/raid/RaidManager.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/Timer.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/guild/ListItemGuildRanking.h"
#include "game/ui/guild/UIPopupGuild.h"
#include "game/ui/guild/UIPopupGuildSetting.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/popup/UIPopupAlert.h"
#include "support/UiTouch.h"

namespace {

using namespace chattest;
using engine::SceneObject;
using std::chrono::hours;
using std::chrono::minutes;

// Drives the guild screen's raid tab in Alice's full game client while Bob is a bare chat peer on
// the same guild's channels. InBobsGuild builds what most tests share: the guild, its backdated
// members, a common clock, the connected chat and the raid components. OpenRaidTab then taps its
// way to the tab, and the tests compare widgets, alerts, chat channels and the messages Bob
// received. InBobsGuild has to come before OpenRaidTab unless a test wants a player without a
// guild, and a tap needs a Pump after it because answers arrive over later frames.
class GuildRaid : public ChatWorldOn<testsupport::PopupWorld> {
protected:
    GuildRaid() {
        alice = NewPlayer("alice-device", "Alice");
        bob = NewPlayer("bob-device", "Bob");
        // Tap timing follows the engine's unscaled time, in milliseconds, so it advances with the
        // pumped frames and not with how fast the test machine runs.
        game::UIViewMain::SetDeviceClock([] { return engine::Time::unscaledTime() * 1000; });
    }
    // The device clock is set through a static function and would outlive this fixture; the empty
    // function takes the replacement away before the next test.
    ~GuildRaid() override { game::UIViewMain::SetDeviceClock({}); }

    /// Bob's guild with Alice in it for two days (past the new member's wait), Alice's game signed in
    /// and connected to chat, the server's and the game's clocks at the given UTC time of the world's day.
    void InBobsGuild(std::chrono::minutes utcTimeOfDay = hours(1)) {
        // Drops the time of day and adds the wanted one: with the default, 15:20 becomes 01:00 of
        // the same day. That is minute 60, inside the default play window of minutes 55 to 1434.
        serverNow = std::chrono::floor<std::chrono::days>(serverNow) + utcTimeOfDay;
        world->WithStore([&](server::Store& st) {
            // Founding a guild costs 3000 gems, so without this balance guildCreate would be
            // refused.
            server::SetCurrencyAmount(st, bob.id, "GE", 5000);
            return 0;
        });
        json created = Script(bob, "guildCreate", {{"guildName", "Raiders"}, {"guildFlagIndex", 1}, {"guildNotice", ""},
                                                   {"isPrivate", false}, {"requiredStageProgress", 1}});
        // The group id names the chat channels and keys the member rows. The guild id is a
        // different value, the master's player id, which is why the join below passes bob.id.
        group = created["guildManagementData"]["GroupId"];
        ASSERT_EQ(Script(alice, "guildJoin", {{"guildId", bob.id}, {"userName", "Alice"}})["error"], false);
        world->WithStore([](server::Store& st) {
            // 172800 seconds are two days. The update has no WHERE clause, so it backdates Bob's
            // row along with Alice's.
            st.Prepare("UPDATE guild_members SET joined_at = joined_at - 172800").Run();
            return 0;
        });
        chat = &GameClient(alice);
        // Reads serverNow at each call, so a test that moves the server's clock moves the chat's
        // clock with it.
        chat->nowSeconds = [this] { return std::chrono::duration_cast<std::chrono::seconds>(serverNow.time_since_epoch()).count(); };
        chat->gameObject().AddComponent<game::RaidManager>();
        chat->gameObject().AddComponent<game::InterSceneManager>();
        chat->Connect();
        bobPeer.Connect(bob);
        // Bob listens on the guild's raid list channel before any room is opened;
        // BobHeardAnnouncement can only find messages that reached this subscription.
        bobPeer.client.Subscribe({"system_raid_list_1_" + group}, false);
        game::Timer::Setting(std::chrono::time_point_cast<std::chrono::microseconds>(serverNow));
        Pump(0.2);
    }
    void Pump(double seconds) {
        // Steps in sixtieths of a second, so 0.2 seconds is about 12 frames. Bob's peer is passed
        // along each time, so his side of the chat moves on together with Alice's game.
        for (double t = 0; t < seconds; t += 1.0 / 60) Frames(1, {&bobPeer});
    }
    game::UIPopupGuild& Popup() { return *testsupport::Descendant(*popupCanvas, "Guild Popup")->GetComponent<game::UIPopupGuild>(); }
    SceneObject& Under(const std::string& name) {
        SceneObject* found = testsupport::Descendant(Popup().gameObject(), name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    std::string TextOf(const std::string& name) { return Under(name).GetComponent<engine::ui::Text>()->text; }
    /// The raid tab chosen on the open guild screen, with the answers it waits for.
    void OpenRaidTab() {
        Popup().OpenWithValues(0);
        Pump(0.3);
        testsupport::Tap(Under("Raid Tab Button"));
        Pump(1.5);
    }
    std::vector<std::string> Alerts() {
        std::vector<std::string> texts;
        for (SceneObject* alert : AlertsUnder(game::UIManager::kPopupCanvas))
            texts.push_back(alert->GetComponent<game::UIPopupAlert>()->contentText->text);
        return texts;
    }
    // An announcement reads number@host@index@1, so the host's id stands between two @ signs.
    // Asking for that form as well as for Alice as sender keeps her ordinary chat lines from
    // counting.
    bool BobHeardAnnouncement() const {
        for (const auto& m : bobPeer.received)
            if (m.sender == alice.id && m.text.find("@" + alice.id + "@") != std::string::npos) return true;
        return false;
    }

    Player alice, bob;
    Peer bobPeer;
    std::string group;
    game::ChatManager* chat = nullptr;
};

TEST_F(GuildRaid, TheWindowTextReadsTheDevicesOffset) {
    GameClient(alice);
    const game::SettingModel defaults; // 55 minutes after UTC midnight to 5 before it
    // The UTC window 00:55 to 23:55 is shifted by the offset and wrapped to a day. With +9 hours
    // the close becomes 32:55, shown as 08:55 the next day; with -5 hours the opening becomes
    // -4:05, shown as 19:55, and the close 18:55.
    const struct {
        std::chrono::seconds offset;
        const char* text;
    } cases[] = {
        {hours(0), "Open daily from 00:55:00 to 23:55:00 (UTC offset 00:00:00)"},
        {hours(9), "Open daily from 09:55:00 to 08:55:00 the next day (UTC offset 09:00:00)"},
        {-hours(5), "Open daily from 19:55:00 to 18:55:00 (UTC offset -05:00:00)"}, // the offset lies before the close
    };
    for (const auto& c : cases) EXPECT_EQ(game::UIPopupGuild::PlayLimitText(c.offset, defaults), c.text);
    // The opening minute belongs to the window and the closing minute does not: 55 and 1434 are
    // open, 54 and 1435 are closed.
    const struct {
        int minute;
        bool open;
    } window[] = {{54, false}, {55, true}, {23 * 60 + 54, true}, {23 * 60 + 55, false}};
    for (const auto& w : window) EXPECT_EQ(game::UIPopupGuild::InPlayWindow(w.minute, defaults), w.open) << w.minute;
}

TEST_F(GuildRaid, TheTabShowsTheGuildsDayAndOpensARoomFromItsButton) {
    InBobsGuild();
    // a second guild, and the season's scores of both
    Player carol = NewPlayer("carol-device", "Carol");
    world->WithStore([&](server::Store& st) {
        server::SetCurrencyAmount(st, carol.id, "GE", 5000);
        return 0;
    });
    const std::string lancers = Script(carol, "guildCreate", {{"guildName", "Lancers"}, {"guildFlagIndex", 2}, {"guildNotice", ""},
                                                              {"isPrivate", false}, {"requiredStageProgress", 1}})["guildManagementData"]["GroupId"];
    // The first visit loads the guild's raid data, and with it the season number. The scores below
    // must carry that season, so they can't be inserted any earlier.
    OpenRaidTab();
    const int32_t season = client->guildRaidData.Season;
    world->WithStore([&](server::Store& st) {
        for (const auto& [id, score] : {std::pair{group, 300}, std::pair{lancers, 900}})
            st.Prepare("INSERT INTO guild_raid_scores (group_id, season, score) VALUES (?, ?, ?)").Bind(1, id).Bind(2, season).Bind(3, score).Run();
        return 0;
    });
    // the raid tab again, its rows and label filled anew
    testsupport::Tap(Under("Ranking Tab Button"));
    Pump(0.5);
    // Emptied so that the label check further down proves the second visit wrote the text;
    // otherwise what the first visit left could satisfy it.
    Popup().guildTabText->SetText("");
    testsupport::Tap(Under("Raid Tab Button"));
    Pump(1.5);
    ASSERT_TRUE(Under("Guild Raid Tab").activeSelf()) << "the controller opened the screen on the raid tab";
    EXPECT_FALSE(Under("Ranking List").activeSelf());
    EXPECT_EQ(client->MyGuildId(), bob.id);
    EXPECT_EQ(TextOf("Guild Raid Name Text"), "Raiders");
    EXPECT_EQ(client->guildRaidData.DailyLimitLeft, 5);
    EXPECT_EQ(Under("Raid Create Button").FindChild("Text")->GetComponent<engine::ui::Text>()->text, "CREATE RAID (5)");
    EXPECT_EQ(chat->ChannelOfKind("list"), "system_raid_list_1_" + group) << "in the guild's preparation room";
    // the guild's flag, the tab's label, and a row a member by raid score: medals for the first three
    EXPECT_EQ(Popup().guildRaidFlagImage->color, game::GuildFlagColor(1));
    EXPECT_EQ(Popup().guildTabText->text, game::UiText("button_tab_guild_info"));
    std::vector<game::ArenaRankModel> members = client->guildRaidData.rankList;
    // The entries are guilds, one for each score inserted above. Lancers with 900 stands ahead of
    // Raiders with 300 before the sort below, so the reply itself is already ordered.
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0].name, "Lancers");
    std::stable_sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.score > b.score; });
    std::vector<game::ListItemGuildRanking*> rows;
    // Rows cleared by a refill can still hang under the list marked as destroyed, so they are
    // skipped; counting them would break the size check.
    for (auto& child : Popup().guildMemberRankingListParent->gameObject().children())
        if (!child->IsDestroyed()) rows.push_back(child->GetComponent<game::ListItemGuildRanking>());
    ASSERT_EQ(rows.size(), members.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        ASSERT_NE(rows[i], nullptr) << "a ranking row, not a line of text";
        EXPECT_TRUE(rows[i]->rankIcon->gameObject().activeSelf()) << "place " << i + 1 << " has its medal";
        EXPECT_FALSE(rows[i]->rankText->gameObject().activeSelf());
        EXPECT_EQ(rows[i]->rankIcon->color, game::ListItemGuildRanking::MedalColor(static_cast<int32_t>(i + 1)));
        EXPECT_EQ(rows[i]->guildNameText->text, members[i].name);
        EXPECT_EQ(rows[i]->statValueText->text, std::to_string(members[i].score));
    }
    EXPECT_EQ(chat->ChannelOfKind("guild"), "guild_" + group);

    // Bob's line in the guild chat reaches the tab's chat area
    bobPeer.client.Subscribe({"guild_" + group}, false);
    Pump(0.2);
    // The sender is Alice's own client, so this checks that a line she sends to the guild channel
    // shows up in her tab's chat area.
    chat->SendChatTextMessageToGuild(chat->MakeMessageBody("ready"));
    Pump(1.2);
    EXPECT_NE(TextOf("Guild Chat Text").find("ready"), std::string::npos) << TextOf("Guild Chat Text");

    // a tap of the create button opens a room, announced on the guild's list channel
    testsupport::Tap(Under("Raid Create Button"));
    Pump(1.5);
    EXPECT_TRUE(Alerts().empty()) << ::testing::PrintToString(Alerts());
    EXPECT_TRUE(BobHeardAnnouncement());
    auto* room = game::RaidManager::Instance();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->CurrentHostPlayerId(), alice.id);
    EXPECT_EQ(room->RaidType(), 1);
    EXPECT_TRUE(game::InterSceneManager::Instance()->DidGuildRaidBattle);
}

TEST_F(GuildRaid, TheJoinButtonEntersAGuildmatesRoomByItsNumber) {
    InBobsGuild();
    const std::int64_t index = Script(bob, "guildRaidOpen", {{"QA", false}})["raidIndex"];
    // Stands in for the announcement of Bob's room: room number 4321, host, the index
    // guildRaidOpen returned, then 1. It is published before Alice opens the raid tab, and the
    // number is what she types to join.
    bobPeer.client.PublishMessage("system_raid_list_1_" + group, "4321@" + bob.id + "@" + std::to_string(index) + "@1");
    OpenRaidTab();
    ASSERT_TRUE(Under("Guild Raid Tab").activeSelf());
    auto* field = Under("Raid Id Field").GetComponent<engine::ui::InputField>();
    field->SetText("432");
    testsupport::Tap(Under("Raid Join Button"));
    Pump(0.6);
    ASSERT_EQ(Alerts(), std::vector<std::string>{game::UiText("message_raid_not_open")}) << "three characters are no room number";
    // The alert has to go before the second try, because the check after it expects no alert at
    // all.
    AlertsUnder(game::UIManager::kPopupCanvas)[0]->GetComponent<game::UIPopupAlert>()->OnAcceptButton();
    Pump(0.6);
    field->SetText("4321");
    testsupport::Tap(Under("Raid Join Button"));
    Pump(4); // the join waits for the room's roster
    EXPECT_TRUE(Alerts().empty()) << ::testing::PrintToString(Alerts());
    auto* room = game::RaidManager::Instance();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->CurrentHostPlayerId(), bob.id);
    EXPECT_EQ(room->RaidType(), 1);
    EXPECT_TRUE(game::InterSceneManager::Instance()->DidGuildRaidBattle);
}

TEST_F(GuildRaid, OutsideTheWindowTheCreateButtonOnlyShowsIt) {
    InBobsGuild(minutes(54));
    OpenRaidTab();
    ASSERT_TRUE(Under("Guild Raid Tab").activeSelf());
    testsupport::Tap(Under("Raid Create Button"));
    Pump(1);
    ASSERT_EQ(Alerts().size(), 1u);
    // 00:54 is one minute before the opening, so the tap produces just the alert with the window's
    // text, and Bob's peer hears nothing.
    EXPECT_EQ(Alerts()[0], Popup().GetPlayLimitText());
    EXPECT_FALSE(BobHeardAnnouncement()) << "no room at 00:54 UTC";
    // leaving the tab leaves the preparation room
    AlertsUnder(game::UIManager::kPopupCanvas)[0]->GetComponent<game::UIPopupAlert>()->OnAcceptButton();
    Pump(0.3);
    testsupport::Tap(Under("Ranking Tab Button"));
    Pump(0.3);
    EXPECT_EQ(chat->ChannelOfKind("list"), "");
}

TEST_F(GuildRaid, WithoutAGuildTheTabIsRefused) {
    // InBobsGuild is left out on purpose: the chat is connected but Alice belongs to no guild, so
    // the tap leaves the tab hidden and ends in an alert.
    chat = &GameClient(alice);
    chat->Connect();
    Pump(0.2);
    OpenRaidTab();
    EXPECT_FALSE(Under("Guild Raid Tab").activeSelf());
    ASSERT_FALSE(Alerts().empty());
    EXPECT_EQ(Alerts().back(), game::UiText("message_guild_raid_enter_failed"));
}

// The relic tab: every relic of the table with its effect; an unlock, then an upgrade sent in the same
// second, which waits behind the loading canvas until the screen's 2-second guard has passed.
TEST_F(GuildRaid, RelicsAreUnlockedAndUpgradedOneRequestAtATime) {
    InBobsGuild();
    // the relic rows as the title's balance tables have them
    auto& balance = chat->gameObject().AddComponent<game::BalanceInfoManager>();
    // The effect shown is power times level plus base: 10 x 1 + 100 gives x110 for the first row,
    // and 0.05 x 1 + 1 gives x1.05 for the second.
    const struct {
        const char* id;
        int32_t type;
        const char *base, *power;
        int32_t maxLevel, price;
    } relics[] = {{"guild_relic_01", 0, "100", "10", 50, 100}, {"guild_relic_02", 1, "1", "0.05", 40, 150},
                  {"guild_relic_03", 2, "0", "1", 30, 200}};
    for (const auto& r : relics) {
        auto row = std::make_shared<game::GuildRelicInfoModel>();
        row->Id = r.id;
        row->RelicType = r.type;
        row->DefaultEffect = r.base;
        row->EffectPower = r.power;
        row->MaxLevel = r.maxLevel;
        row->Price = r.price;
        balance.GuildRelicInfoList.Add(row);
    }
    world->WithStore([&](server::Store& st) {
        server::SetCurrencyAmount(st, alice.id, "GT", 1000);
        return 0;
    });
    // The client keeps its own copy of the balance and signed in before the server's was set, so
    // both sides are given the same 1000 tokens.
    client->Inventory()->GuildToken = 1000;
    Pump(2); // the relic family's cooldown counts from the start of the run
    Popup().OpenWithValues(0);
    Pump(0.3);
    testsupport::Tap(Under("Relic Tab Button"));
    Pump(0.3);
    SceneObject& list = Under("Guild Relic Tab");
    ASSERT_TRUE(list.activeSelf());
    // These pointers are used again after the unlock and the upgrade, so the test relies on the
    // screen updating its rows in place.
    std::vector<SceneObject*> rows;
    for (const auto& child : list.children())
        if (!child->IsDestroyed() && child->name() == "Row") rows.push_back(child.get());
    ASSERT_EQ(rows.size(), 3u);
    auto text = [](SceneObject& row, const char* name) { return testsupport::Descendant(row, name)->GetComponent<engine::ui::Text>()->text.get(); };
    EXPECT_EQ(text(*rows[0], "Stat Text"), "Guild-raid attack x110") << "10 x level 1 + 100";
    EXPECT_EQ(text(*rows[1], "Stat Text"), "Mercenary damage x1.05");
    EXPECT_EQ(text(*rows[0], "Name Text"), "War Banner\nLv.1");
    EXPECT_TRUE(testsupport::Descendant(*rows[0], "Lock Panel")->activeSelf());

    testsupport::Tap(*testsupport::Descendant(*rows[0], "Unlock Button"));
    Pump(0.5);
    ASSERT_FALSE(client->GuildRelicData.GuildRelicList.empty());
    EXPECT_FALSE(testsupport::Descendant(*rows[0], "Lock Panel")->activeSelf()) << "owned now";
    // Sent half a second after the unlock, so inside the 2-second guard. At 0.7 seconds the
    // loading canvas still shows and the level is 1; the further 2.5 seconds bring it to 3.2, past
    // the guard, and the level is 2.
    testsupport::Tap(*testsupport::Descendant(*rows[0], "Upgrade Button"));
    Pump(0.2);
    EXPECT_TRUE(ui->IsShowCanvas("Loading Canvas")) << "the upgrade waits for the guard";
    EXPECT_EQ(client->GuildRelicData.GuildRelicList[0].Level, 1);
    Pump(2.5);
    EXPECT_FALSE(ui->IsShowCanvas("Loading Canvas"));
    EXPECT_EQ(client->GuildRelicData.GuildRelicList[0].Level, 2);
    EXPECT_EQ(text(*rows[0], "Name Text"), "War Banner\nLv.2");
}

} // namespace
