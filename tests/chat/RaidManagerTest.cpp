// The raid-room manager of one player's game with three other players in one process on the embedded
// server (their games as bare chat clients and direct calls): a room opened and announced, found by its
// number, a forged announcement passed over, the floor taken only from the host, the start, and the
// room's cap checked on the players actually in it.
#include <gtest/gtest.h>

#include "ChatWorld.h"
#include "game/raid/RaidManager.h"

namespace {

using namespace chattest;
using game::RaidManager;

class RaidManagerTest : public ChatWorld {
protected:
    RaidManagerTest() {
        alice = NewPlayer("alice-device", "Alice");
        bob = NewPlayer("bob-device", "Bob");
        carol = NewPlayer("carol-device", "Carol");
        dave = NewPlayer("dave-device", "Dave");
    }
    // Alice's game, connected, with its raid-room manager
    RaidManager& Game() {
        chat = &GameClient(alice);
        chat->nowSeconds = [this] { return std::chrono::duration_cast<std::chrono::seconds>(serverNow.time_since_epoch()).count(); };
        auto& raid = chat->gameObject().AddComponent<RaidManager>();
        chat->Connect();
        Pump(3);
        return raid;
    }
    void Pump(int frames) { Frames(frames, {&bobPeer, &carolPeer, &davePeer}); }
    // A peer in the room: subscribed to its channels and welcomed
    void Enter(Peer& peer, const Player& p, const RaidManager& raid) {
        peer.client.Subscribe({raid.RoomChannel("system_raid_info_"), raid.RoomChannel("system_raid_score_")}, true);
        Pump(2);
        peer.client.PublishMessage(raid.RoomChannel("system_raid_info_"), "welcome_from_" + p.id + "@" + p.name + "@class_01@weapon_01");
        Pump(2);
    }
    static bool Heard(const Peer& peer, const std::string& text) {
        for (const auto& m : peer.received)
            if (m.text == text) return true;
        return false;
    }
    Player alice, bob, carol, dave;
    Peer bobPeer, carolPeer, davePeer;
    game::ChatManager* chat = nullptr;
    std::string reason;
    bool done = false;
    RaidManager::Reason Failed() {
        return [this](const std::string& r) { reason = r; };
    }
};

TEST_F(RaidManagerTest, OpenedAnnouncedFilledAndStartedByItsHost) {
    RaidManager& raid = Game();
    raid.EnterRaidPrepareRoom(0);
    Pump(2);
    raid.OpenRaid(3, [this] { done = true; }, Failed());
    Pump(4);
    ASSERT_TRUE(done) << reason;
    EXPECT_TRUE(raid.IsHost());
    EXPECT_EQ(raid.CurrentFloor(), 3);
    EXPECT_EQ(raid.CurrentRaidFloorCache(), 3);
    EXPECT_GE(raid.CurrentRoomNumber(), 1000);
    EXPECT_LE(raid.CurrentRoomNumber(), 9999);
    EXPECT_EQ(chat->ChatLogList, std::to_string(raid.CurrentRoomNumber()) + "@" + alice.id + "@1@3");
    const std::pair<const char*, const char*> channels[] = {
        {"ingame", "ingame_raid_"}, {"info", "system_raid_info_"}, {"score", "system_raid_score_"}, {"position", "system_raid_position_"}};
    for (const auto& [kind, prefix] : channels) EXPECT_EQ(chat->ChannelOfKind(kind), raid.RoomChannel(prefix)) << kind;

    // three players join through the backend and enter the room's channels
    for (auto [peer, p] : {std::pair{&bobPeer, &bob}, std::pair{&carolPeer, &carol}, std::pair{&davePeer, &dave}}) {
        ASSERT_EQ(Script(*p, "raidJoin", {{"hostPlayerId", alice.id}, {"hostRaidIndex", 1}})["error"], false);
        peer->Connect(*p);
        Enter(*peer, *p, raid);
    }
    EXPECT_EQ(chat->PlayersInPrivateRoom().size(), 4u);

    // a member's floor change is not the host's: the host keeps its floor
    bobPeer.client.PublishMessage(raid.RoomChannel("system_raid_info_"), "floor_change_to@9");
    Pump(2);
    EXPECT_EQ(raid.CurrentFloor(), 3);

    raid.StartRaid();
    Pump(4);
    EXPECT_TRUE(Heard(bobPeer, "floor_change_to@3"));
    EXPECT_TRUE(Heard(bobPeer, alice.id + "@0")) << "the host's first score starts the others' battle";
    EXPECT_EQ(Script(carol, "raidJoin", {{"hostPlayerId", alice.id}, {"hostRaidIndex", 1}})["reasonOfError"], "raid_not_open")
        << "started";

    raid.SyncPosition({1.5f, 0, -2.25f});
    Pump(2);
    EXPECT_EQ(RaidManager::PositionText({1.5f, 0, -2.25f}), "(1.50, 0.00, -2.25)");
}

TEST_F(RaidManagerTest, JoinFindsTheHostsAnnouncementPastAForgedOne) {
    RaidManager& raid = Game();
    raid.EnterRaidPrepareRoom(0);
    const std::int64_t index = Script(bob, "raidOpen")["raidIndex"];
    bobPeer.Connect(bob);
    carolPeer.Connect(carol);
    for (Peer* peer : {&bobPeer, &carolPeer}) peer->client.Subscribe({"system_raid_list_01"}, false);
    Pump(2);
    bobPeer.client.PublishMessage("system_raid_list_01", "4321@" + bob.id + "@" + std::to_string(index) + "@2");
    Pump(2);
    // Carol claims Bob's number and id with another index and floor: it reads as her own room
    carolPeer.client.PublishMessage("system_raid_list_01", "4321@" + bob.id + "@7@9");
    Pump(2);

    raid.JoinRaid("1111", [this] { done = true; }, Failed());
    EXPECT_EQ(reason, "raid_not_open");
    raid.JoinRaid("4321", [this] { done = true; }, Failed());
    Pump(6);
    Advance(3);
    Pump(2);
    ASSERT_TRUE(done) << reason;
    EXPECT_EQ(raid.CurrentHostPlayerId(), bob.id);
    EXPECT_EQ(raid.CurrentRaidIndex(), index);
    EXPECT_EQ(raid.CurrentFloor(), 2) << "not the forged floor";
    EXPECT_FALSE(raid.IsHost());

    // the host's floor change reaches the member
    bobPeer.client.Subscribe({raid.RoomChannel("system_raid_info_")}, true);
    Pump(2);
    bobPeer.client.PublishMessage(raid.RoomChannel("system_raid_info_"), "floor_change_to@5");
    Pump(2);
    EXPECT_EQ(raid.CurrentFloor(), 5);
}

TEST_F(RaidManagerTest, OwnRoomNumberIsNoRoomToJoin) {
    RaidManager& raid = Game();
    raid.EnterRaidPrepareRoom(0);
    Pump(2);
    raid.OpenRaid(1, [] {}, Failed());
    Pump(4);
    raid.JoinRaid(std::to_string(raid.CurrentRoomNumber()), [this] { done = true; }, Failed());
    EXPECT_EQ(reason, "raid_not_open");
    EXPECT_FALSE(done);
}

// The guild's cap is 2 here: a player whose place in the room is past it leaves; one who is within it
// stays even when a later member makes the room larger.
TEST_F(RaidManagerTest, CapCountsThePlayersActuallyBeforeThisOne) {
    world->WithStore([&](server::Store& st) {
        server::SetCurrencyAmount(st, bob.id, "GE", 5000);
        return 0;
    });
    json created = Script(bob, "guildCreate", {{"guildName", "Raiders"}, {"guildFlagIndex", 1}, {"guildNotice", ""},
                                               {"isPrivate", false}, {"requiredStageProgress", 1}});
    const std::string group = created["guildManagementData"]["GroupId"];
    for (const Player* p : {&alice, &carol, &dave}) Script(*p, "guildJoin", {{"guildId", bob.id}, {"userName", p->name}});
    world->WithStore([](server::Store& st) {
        st.Prepare("UPDATE guild_members SET joined_at = joined_at - 172800").Run();
        return 0;
    });
    RaidManager& raid = Game();
    client->guildData.GuildManagementData.GroupId = group;
    client->guildData.GuildLevel = 1;
    client->setting->GuildMemberCountList = {2};
    raid.EnterRaidPrepareRoom(1);
    const std::int64_t index = Script(bob, "guildRaidOpen", {{"QA", false}})["raidIndex"];
    const std::string list = "system_raid_list_1_" + group;
    bobPeer.Connect(bob);
    bobPeer.client.Subscribe({list}, false);
    Pump(2);
    bobPeer.client.PublishMessage(list, "2468@" + bob.id + "@" + std::to_string(index) + "@1");
    // Carol is in the room before Alice
    ASSERT_EQ(Script(carol, "guildRaidJoin", {{"hostPlayerId", bob.id}, {"hostGuildRaidIndex", index}, {"QA", false}})["error"], false);
    carolPeer.Connect(carol);
    const std::string info = "system_raid_info_1_" + bob.id + "_" + std::to_string(index);
    for (auto [peer, p] : {std::pair{&bobPeer, &bob}, std::pair{&carolPeer, &carol}}) {
        peer->client.Subscribe({info}, true);
        Pump(2);
        peer->client.PublishMessage(info, "welcome_from_" + p->id + "@" + p->name + "@class_01@weapon_01");
    }
    Pump(2);
    raid.JoinRaid("2468", [this] { done = true; }, Failed());
    Pump(6);
    // the members' games welcome the newcomer when it joins the info channel
    for (auto [peer, p] : {std::pair{&bobPeer, &bob}, std::pair{&carolPeer, &carol}})
        peer->client.PublishMessage(info, "welcome_from_" + p->id + "@" + p->name + "@class_01@weapon_01");
    Pump(2);
    ASSERT_EQ(chat->PlayersInPrivateRoom().size(), 3u);
    Advance(3);
    Pump(4);
    EXPECT_FALSE(done);
    EXPECT_EQ(reason, "raid_full") << "third in a room of two";
    EXPECT_EQ(chat->ChannelOfKind("info"), "") << "out of the room's channels";
    // and out of the room on the server: Dave may take the place
    EXPECT_EQ(Script(dave, "guildRaidJoin", {{"hostPlayerId", bob.id}, {"hostGuildRaidIndex", index}, {"QA", false}})["error"], false);
}

} // namespace
