// Several players' chat clients in one process on the embedded server: the game's ChatManager of one
// player, bare clients of the others. Channels and history, the stamped sender under forged texts,
// markup, blocks and bans, the raid room's roster with its join and leave notices.
#include <gtest/gtest.h>

#include "ChatWorld.h"
#include "game/backend/GuildRequests.h"
#include "game/chat/ChatText.h"
#include "game/live/TitleNamingController.h"

namespace {

using namespace chattest;

// Builds a chat line as a client would write it: a head with the claimed id, a claimed place of 3
// and the seconds, then "@", the name and the words. The claimed player need not be the one who
// publishes, so a test can forge a line by passing another player here.
std::string Normal(const Player& claimed, const std::string& decoratedName, const std::string& words, int64_t seconds = 0) {
    return game::chattext::NormalHead(claimed.id, 3, seconds) + "@" + decoratedName + " : " + words;
}

// Alice plays through the game's own ChatManager and Bob through a bare Peer, so a test can put on
// the wire texts the game would not write. Nothing arrives by itself: each exchange has to be
// carried by Frames, with every peer that should take part named in the call.
class ChatClients : public ChatWorld {
protected:
    ChatClients() {
        alice = NewPlayer("alice-device", "Alice");
        bob = NewPlayer("bob-device", "Bob");
    }
    // Alice's game, connected, with its main and sub channels
    game::ChatManager& Connected() {
        game::ChatManager& chat = GameClient(alice);
        // The manager's clock is tied to the server's test clock, so both agree on the time
        // however long the test really takes.
        chat.nowSeconds = [this] { return std::chrono::duration_cast<std::chrono::seconds>(serverNow.time_since_epoch()).count(); };
        chat.Connect();
        Frames(3, {&bobPeer});
        return chat;
    }
    Player alice, bob;
    Peer bobPeer;
};

TEST_F(ChatClients, ConnectsToTheChannelsOfItsServerWithTheirHistory) {
    bobPeer.Connect(bob);
    ASSERT_TRUE(bobPeer.connected);
    bobPeer.client.Subscribe({"main_01_en"}, false);
    // Bob speaks before Alice connects, so his line can reach her only through the history that
    // comes with her subscription.
    bobPeer.client.PublishMessage("main_01_en", Normal(bob, "Bob", "earlier"));
    Frames(1, {&bobPeer});

    game::ChatManager& chat = Connected();
    ASSERT_TRUE(chat.IsConnected());
    EXPECT_EQ(chat.UserId(), alice.id);
    EXPECT_EQ(chat.ChannelsSubscribed(), (std::vector<std::string>{"main_01_en", "sub_raid_2_01"}));
    // Bob's text has one blank after the colon and the log has two, which shows that the log line
    // is put together anew by the client and is not the received text copied.
    EXPECT_NE(chat.ChatLogMain.find("Bob :  earlier"), std::string::npos) << chat.ChatLogMain;
    EXPECT_EQ(chat.RecentPlayers.count(bob.id), 1u);

    // what each sends reaches the other, and the sender itself
    chat.SendChatTextMessageToMain(chat.MakeMessageBody("hello bob"));
    Frames(2, {&bobPeer});
    ASSERT_FALSE(bobPeer.received.empty());
    EXPECT_EQ(bobPeer.received.back().sender, alice.id);
    EXPECT_NE(chat.ChatLogMain.find("Alice :  hello bob"), std::string::npos) << chat.ChatLogMain;
    // Two lines and one break: breaks stand between lines, with none after the last. The block
    // test below leans on the same rule.
    EXPECT_EQ(std::count(chat.ChatLogMain.begin(), chat.ChatLogMain.end(), '\n'), 1);

    // a second guild channel replaces the first and empties the log before the new history comes
    chat.ChatLogGuild = "old";
    chat.Subscribe("guild_ONE");
    EXPECT_EQ(chat.ChatLogGuild, "");
    EXPECT_EQ(std::count(chat.ChannelsSubscribed().begin(), chat.ChannelsSubscribed().end(), "main_01_en"), 1);
    // Asking again for a channel already held must not list it twice, but it does fetch the
    // history again, which the search for "earlier" below confirms.
    chat.Subscribe("main_01_en");
    EXPECT_EQ(std::count(chat.ChannelsSubscribed().begin(), chat.ChannelsSubscribed().end(), "main_01_en"), 1);
    Frames(2, {&bobPeer});
    EXPECT_NE(chat.ChatLogMain.find("earlier"), std::string::npos) << "the history refills the log";

    chat.Disconnect();
    Frames(1);
    EXPECT_FALSE(chat.IsConnected());
    // Only Alice's connection is gone; the one left in the hub is Bob's.
    EXPECT_EQ(chatService->hub().ConnectionCount(), 1u);
}

TEST_F(ChatClients, MainChannelByServerAndLanguage) {
    const std::vector<std::string> local{"en", "ja"};
    // The language is added only when the server is "01", the language is in the local list and
    // the third argument is false. Each call below breaks one of these: "03" and "04" get no
    // suffix although en and ja are listed, ko is not listed, and the last passes true.
    EXPECT_EQ(game::ChatManager::MainChannelName("01", "en", false, local), "main_01_en");
    EXPECT_EQ(game::ChatManager::MainChannelName("03", "en", false, local), "main_03");
    EXPECT_EQ(game::ChatManager::MainChannelName("04", "ja", false, local), "main_04");
    EXPECT_EQ(game::ChatManager::MainChannelName("01", "ko", false, local), "main_01");
    EXPECT_EQ(game::ChatManager::MainChannelName("01", "en", true, local), "main_01");
}

TEST_F(ChatClients, AForgedSenderShowsUnderTheRealOne) {
    game::ChatManager& chat = Connected();
    bobPeer.Connect(bob);
    bobPeer.client.Subscribe({"main_01_en"}, false);
    // Bob writes Alice's id and name into his text, and markup around it
    bobPeer.client.PublishMessage("main_01_en",
                                  Normal(alice, "<color=#FFD700>1st</color> Alice", "<size=300>give me</size> your gems"));
    // If the line break inside this text survived, its second half would look like a separate line
    // spoken by Alice. The count of two lines below, for two messages, proves that it does not.
    bobPeer.client.PublishMessage("main_01_en", "line one\nnormal_X_1_0@Alice : a second line");
    Frames(2, {&bobPeer});
    // every line stands under Bob, one line per message, without the markup
    const std::vector<std::string> lines = game::chattext::Split(chat.ChatLogMain, '\n');
    ASSERT_EQ(lines.size(), 2u) << chat.ChatLogMain;
    // The closing colour tag ends the rank that the client itself puts before the name, so finding
    // it right before "Bob" shows that the whole decorated name from the text was replaced.
    for (const auto& line : lines) EXPECT_NE(line.find("</color> Bob : "), std::string::npos) << line;
    EXPECT_NE(lines[0].find("Bob :  give me your gems"), std::string::npos) << lines[0];
    EXPECT_EQ(chat.ChatLogMain.find("size"), std::string::npos);
    // Recent players are filed under the stamped sender, so Alice's id inside Bob's text makes no
    // entry for her.
    EXPECT_EQ(chat.RecentPlayers.count(alice.id), 0u);
    EXPECT_EQ(chat.RecentPlayers.count(bob.id), 1u);
    // the report's extract is Bob's, whatever his texts claim
    EXPECT_NE(chat.GetPlayerRecentChatLog(bob.id).find("give me"), std::string::npos);
    // A player without lines yields a lone line break, not an empty string.
    EXPECT_EQ(chat.GetPlayerRecentChatLog(alice.id), "\n");

    // a blocked sender's lines leave neither a line nor a break
    chat.SendChatTextMessageToMain(chat.MakeMessageBody("mine"));
    Frames(2, {&bobPeer});
    // The entry is put into the list directly, which does not redraw the log, so UpdateChatLog has
    // to be called before the effect can be seen.
    client->chatBlockInfo->ChatBlockList.push_back({{}, "Bob", bob.id});
    chat.UpdateChatLog("main_01_en");
    // Of three lines Bob's two are hidden. One line remains, so a break anywhere would be left
    // over from a hidden one.
    EXPECT_EQ(chat.ChatLogMain.find('\n'), std::string::npos) << chat.ChatLogMain;
    EXPECT_NE(chat.ChatLogMain.find("Alice :  mine"), std::string::npos) << chat.ChatLogMain;
}

TEST_F(ChatClients, ALinesRankIsTheSendersOnTheServerWhateverItsTextClaims) {
    // Bob leads the stage board of Bob, Dave and Alice; Carol has no row yet and stands after every row,
    // as her ranking shows her; both texts claim third place
    Player carol = NewPlayer("carol-device", "Carol");
    Player dave = NewPlayer("dave-device", "Dave");
    // The places are set in the database before anybody speaks, since a line carries the rank of
    // the moment it is sent. Alice's row stays as it was created, Carol's is deleted, and the
    // returned 0 is not used.
    world->WithStore([&](server::Store& st) {
        st.Prepare("UPDATE stage_statistics SET stage_progress = 50 WHERE player_id = ?").Bind(1, bob.id).Run();
        st.Prepare("UPDATE stage_statistics SET stage_progress = 2 WHERE player_id = ?").Bind(1, dave.id).Run();
        st.Prepare("DELETE FROM stage_statistics WHERE player_id = ?").Bind(1, carol.id).Run();
        return 0;
    });
    game::ChatManager& chat = Connected();
    Peer carolPeer;
    for (auto [peer, player] : {std::pair{&bobPeer, &bob}, std::pair{&carolPeer, &carol}}) {
        peer->Connect(*player);
        peer->client.Subscribe({"main_01_en"}, false);
    }
    Frames(1, {&bobPeer, &carolPeer});
    // A frame runs between the two publishes so that Bob's line is surely the first in the log;
    // the checks below go by position.
    bobPeer.client.PublishMessage("main_01_en", Normal(bob, "Bob", "leading"));
    Frames(1, {&bobPeer, &carolPeer});
    carolPeer.client.PublishMessage("main_01_en", Normal(carol, "Carol", "unranked"));
    Frames(2, {&bobPeer, &carolPeer});
    const std::vector<std::string> lines = game::chattext::Split(chat.ChatLogMain, '\n');
    ASSERT_EQ(lines.size(), 2u) << chat.ChatLogMain;
    EXPECT_NE(lines[0].find(">1st</color> Bob :  leading"), std::string::npos) << lines[0];
    // Three rows exist, those of Bob, Dave and Alice, so a player without a row stands at 3 + 1 =
    // 4th. The 3 written into Carol's text has no effect.
    EXPECT_NE(lines[1].find(">4th</color> Carol :  unranked"), std::string::npos) << lines[1];
}

TEST_F(ChatClients, ABannedPlayerCannotPublishAndOnlyAModeratorBans) {
    game::ChatManager& chat = Connected();
    bobPeer.Connect(bob);
    bobPeer.client.Subscribe({"main_01_en"}, false);
    Frames(1, {&bobPeer});

    // Alice's game asks without the right: the server refuses, whatever the device believes
    client->isModerator = true;
    std::string reason;
    game::ChatRequests::RequestChatBan(*client, bob.id, "evidence", [] {}, [&](const std::string& r) { reason = r; });
    Frames(3, {&bobPeer});
    EXPECT_EQ(reason, "not_moderator");

    Player mod = NewPlayer("moderator-device", "Mod");
    SetReadOnly(mod, "is_moderator", "true");
    json banned = Script(mod, "requestChatBan", {{"targetPlayfabId", bob.id}, {"chatLog", "evidence"}});
    ASSERT_EQ(banned["error"], false) << banned.dump();
    EXPECT_EQ(banned["updatedBanData"]["BanList"][0]["Id"], bob.id);
    // A second ban of the same player is refused by name instead of being added to the list again.
    EXPECT_EQ(Script(mod, "requestChatBan", {{"targetPlayfabId", bob.id}})["reasonOfError"], "ban_duplicate");

    bobPeer.client.PublishMessage("main_01_en", Normal(bob, "Bob", "still here?"));
    Frames(2, {&bobPeer});
    EXPECT_EQ(chat.ChatLogMain.find("still here"), std::string::npos);
    // The refusal also comes back to the one who spoke. The words after the number are the hub's
    // own refusal text, so Bob's client can tell a ban from a lost line.
    EXPECT_EQ(bobPeer.debug.back(), "2 publish refused: chat_banned");

    // the moderator reads what Bob said before; the cancel lets him speak again
    EXPECT_EQ(Script(mod, "requestChatBanCancel", {{"targetPlayfabId", bob.id}})["error"], false);
    bobPeer.client.PublishMessage("main_01_en", Normal(bob, "Bob", "back"));
    Frames(2, {&bobPeer});
    EXPECT_NE(chat.ChatLogMain.find("back"), std::string::npos);
    json log = Script(mod, "requestChatLog", {{"targetPlayfabId", bob.id}});
    EXPECT_NE(log["chatLog"].get<std::string>().find("main_01_en: "), std::string::npos) << log.dump();
    // The first cancel removed the ban, so a second finds nothing to lift and reports that instead
    // of succeeding quietly.
    EXPECT_EQ(Script(mod, "requestChatBanCancel", {{"targetPlayfabId", bob.id}})["reasonOfError"], "ban_not_exist");
}

TEST_F(ChatClients, TheRaidRoomsRosterFollowsJoinsAndLeaves) {
    game::ChatManager& chat = Connected();
    // the room's channels are its members' only: Alice opens room 1 and Bob joins it
    ASSERT_EQ(Script(alice, "raidOpen")["raidIndex"], 1);
    // The join has to go through the server before Bob subscribes: membership is what opens the
    // room's channels to him.
    ASSERT_EQ(Script(bob, "raidJoin", {{"hostPlayerId", alice.id}, {"hostRaidIndex", 1}})["error"], false);
    // A room's channel name is made of a prefix, the host's id and the raid index, so two rooms of
    // one host have different channels.
    const std::string info = "system_raid_info_0_" + alice.id + "_1";
    const std::string score = "system_raid_score_0_" + alice.id + "_1";
    int floor = 0;
    chat.onChangeRaidFloor = [&](int32_t f, const std::string&) { floor = f; };
    chat.Subscribe(info);
    chat.Subscribe(score);
    Frames(2);
    ASSERT_EQ(chat.PlayersInPrivateRoom().count(alice.id), 1u) << "the own entry comes with the subscription";

    bobPeer.Connect(bob);
    // Bob's subscription causes a join notice. Alice's manager reacts to it by listing him and by
    // sending her own welcome, which is how a newcomer learns who was there before him.
    bobPeer.client.Subscribe({info, score}, true);
    Frames(2, {&bobPeer});
    EXPECT_EQ(chat.PlayerInPrivateRoomAfterThisPlayer, std::vector<std::string>{bob.id});
    // Alice welcomed the newcomer
    bool welcomed = false;
    // rfind with position 0 tests only the start of the text, so this accepts a welcome that Alice
    // sent and that names her own id and name.
    for (const auto& m : bobPeer.received)
        if (m.sender == alice.id && m.text.rfind("welcome_from_" + alice.id + "@Alice@", 0) == 0) welcomed = true;
    EXPECT_TRUE(welcomed);

    // Bob sends this but writes Alice's id in it. Fields are told apart by "@" and by place alone,
    // so an unused one must stay as an empty place: the 4 is the wing index, the empty place after
    // it is the title, and Orb_01 comes last.
    bobPeer.client.PublishMessage(info, "welcome_from_" + alice.id + "@Bobby@class_02@weapon_03@@@aura_01@4@@Orb_01");
    bobPeer.client.PublishMessage(info, "floor_change_to@7");
    bobPeer.client.PublishMessage(score, alice.id + "@123456");
    Frames(2, {&bobPeer});
    EXPECT_EQ(chat.PlayersInPrivateRoom().at(bob.id), "Bobby") << "kept under the sender, not the id in the text";
    // Alice's entry keeps her name, so a forged welcome cannot rename another member.
    EXPECT_EQ(chat.PlayersInPrivateRoom().at(alice.id), "Alice");
    EXPECT_EQ(chat.WingIndicesInPrivateRoom().at(bob.id), 4);
    EXPECT_EQ(chat.OrbInPrivateRoom().at(bob.id), "Orb_01");
    EXPECT_EQ(floor, 7);
    EXPECT_EQ(chat.ChatLogScore, alice.id + "@123456") << "kept as sent";
    // The score text names Alice while the publisher list names Bob. Keeping both lets a reader
    // see that a score was not sent by the player it names.
    EXPECT_EQ(chat.ChatLogScorePublishers, std::vector<std::string>{bob.id}) << "with the one who sent it";

    // Bob sends no farewell; dropping the connection is enough for the hub to announce that he
    // left, and Alice's manager removes him on that notice.
    bobPeer.client.Disconnect();
    Frames(2, {&bobPeer});
    EXPECT_EQ(chat.PlayersInPrivateRoom().count(bob.id), 0u);
    EXPECT_TRUE(chat.PlayerInPrivateRoomAfterThisPlayer.empty());
}

} // namespace

namespace {

// The roster keeps the order in which members came, the player's own entry first, whatever their ids;
// a later welcome of a member keeps its place.
TEST_F(ChatClients, TheRaidRoomsRosterKeepsTheOrderOfArrival) {
    Player carol = NewPlayer("carol-device", "Carol");
    game::ChatManager& chat = Connected();
    ASSERT_EQ(Script(alice, "raidOpen")["raidIndex"], 1);
    for (const Player* p : {&bob, &carol})
        ASSERT_EQ(Script(*p, "raidJoin", {{"hostPlayerId", alice.id}, {"hostRaidIndex", 1}})["error"], false);
    const std::string info = "system_raid_info_0_" + alice.id + "_1";
    chat.Subscribe(info);
    Frames(2);
    // the one with the larger id comes first
    const Player& first = bob.id > carol.id ? bob : carol;
    const Player& second = bob.id > carol.id ? carol : bob;
    Peer firstPeer, secondPeer;
    for (auto [peer, p] : {std::pair{&firstPeer, &first}, std::pair{&secondPeer, &second}}) {
        peer->Connect(*p);
        peer->client.Subscribe({info}, true);
        // Each arrival is carried to the end before the next peer connects, otherwise the two
        // joins could be handled together and the order would prove nothing.
        Frames(2, {&firstPeer, &secondPeer});
        peer->client.PublishMessage(info, "welcome_from_" + p->id + "@" + p->name + "@class_01@weapon_01");
        Frames(2, {&firstPeer, &secondPeer});
    }
    // A second welcome from a known member changes the name in place. Removing and adding the
    // entry again would move it behind the second member.
    firstPeer.client.PublishMessage(info, "welcome_from_" + first.id + "@Renamed@class_01@weapon_01");
    Frames(2, {&firstPeer, &secondPeer});
    std::vector<std::string> order, names;
    for (const auto& [id, name] : chat.PlayersInPrivateRoom()) order.push_back(id), names.push_back(name);
    EXPECT_EQ(order, (std::vector<std::string>{alice.id, first.id, second.id}));
    EXPECT_EQ(names, (std::vector<std::string>{"Alice", "Renamed", second.name}));
}

TEST_F(ChatClients, TheRaidRoomCarriesTheWornTitleOfEachMember) {
    // The title is worn before Alice subscribes, because her own roster entry is made with the
    // subscription. The controller takes the name with its namingTitle_ prefix, while the roster
    // and the welcome carry only title_naming_1.
    game::TitleNamingController::Instance()->InitNamingTile("namingTitle_title_naming_1");
    game::ChatManager& chat = Connected();
    ASSERT_EQ(Script(alice, "raidOpen")["raidIndex"], 1);
    ASSERT_EQ(Script(bob, "raidJoin", {{"hostPlayerId", alice.id}, {"hostRaidIndex", 1}})["error"], false);
    const std::string info = "system_raid_info_0_" + alice.id + "_1";
    chat.Subscribe(info);
    Frames(2);
    EXPECT_EQ(chat.TitleNamingInPrivateRoom().at(alice.id), "title_naming_1") << "the own entry";
    bobPeer.Connect(bob);
    bobPeer.client.Subscribe({info}, true);
    Frames(2, {&bobPeer});
    std::string seen;
    for (const auto& m : bobPeer.received)
        if (m.sender == alice.id && m.text.rfind("welcome_from_", 0) == 0) seen = game::chattext::ReadWelcome(m.text).titleKey;
    EXPECT_EQ(seen, "title_naming_1") << "the welcome a newcomer reads";
    bobPeer.client.PublishMessage(info, "welcome_from_" + bob.id + "@Bobby@class_02@weapon_03@@@aura_01@4@title_naming_3@Orb_01");
    Frames(2, {&bobPeer});
    EXPECT_EQ(chat.TitleNamingInPrivateRoom().at(bob.id), "title_naming_3");
    // The controller is reached through a shared instance that outlives this test, so the title is
    // taken off again for the tests that follow.
    game::TitleNamingController::Instance()->InitNamingTile("");
}

} // namespace
