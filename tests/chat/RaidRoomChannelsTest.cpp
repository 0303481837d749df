// The raid rooms' channels on the chat service: only the players the server has in the room follow
// and publish on them; one who left the room before its start no longer speaks in it.
#include <gtest/gtest.h>

#include "ChatWorld.h"

namespace {

using namespace chattest;

class RaidRoomChannels : public ChatWorld {
protected:
    RaidRoomChannels() {
        host = NewPlayer("host-device", "Host");
        member = NewPlayer("member-device", "Member");
        stranger = NewPlayer("stranger-device", "Stranger");
    }
    static bool Heard(const Peer& peer, const std::string& text) {
        for (const auto& m : peer.received)
            if (m.text == text) return true;
        return false;
    }
    Player host, member, stranger;
    Peer hostPeer, memberPeer, strangerPeer;
};

TEST_F(RaidRoomChannels, OnlyTheRoomsMembersFollowAndPublish) {
    const std::int64_t index = Script(host, "raidOpen")["raidIndex"];
    ASSERT_EQ(Script(member, "raidJoin", {{"hostPlayerId", host.id}, {"hostRaidIndex", index}})["error"], false);
    const std::string score = "system_raid_score_0_" + host.id + "_" + std::to_string(index);
    hostPeer.Connect(host);
    memberPeer.Connect(member);
    strangerPeer.Connect(stranger);
    for (Peer* peer : {&hostPeer, &memberPeer, &strangerPeer}) peer->client.Subscribe({score}, true);
    Frames(2, {&hostPeer, &memberPeer, &strangerPeer});
    EXPECT_EQ(std::count(hostPeer.subscribed.begin(), hostPeer.subscribed.end(), score), 1);
    EXPECT_EQ(std::count(strangerPeer.subscribed.begin(), strangerPeer.subscribed.end(), score), 0);

    strangerPeer.client.PublishMessage(score, host.id + "@999");
    memberPeer.client.PublishMessage(score, member.id + "@10");
    Frames(2, {&hostPeer, &memberPeer, &strangerPeer});
    EXPECT_TRUE(Heard(hostPeer, member.id + "@10"));
    EXPECT_FALSE(Heard(hostPeer, host.id + "@999")) << "a stranger's forged score never reaches the room";

    // the member leaves before the start: still subscribed, but no longer in the room
    ASSERT_EQ(Script(member, "raidLeave", {{"willGetReward", false}, {"skillUseCount", 0}})["error"], false);
    memberPeer.client.PublishMessage(score, member.id + "@20");
    Frames(2, {&hostPeer, &memberPeer, &strangerPeer});
    EXPECT_FALSE(Heard(hostPeer, member.id + "@20"));
}

} // namespace
