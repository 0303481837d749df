// The service drops a line on a channel it has not subscribed the sending connection to. The game holds
// a line for a channel it asked for until the service confirms that channel, and sends it then: a channel
// asked for while the connection is still coming up, and the channels of an earlier connection, which the
// next one asks for again. Lines held when the player leaves the chat are never sent later.
#include <gtest/gtest.h>

#include "ChatWorld.h"

namespace {

using namespace chattest;

constexpr const char* kList = "system_raid_list_01";

class HeldChatLines : public ChatWorld {
protected:
    HeldChatLines() {
        alice = NewPlayer("alice-held", "Alice");
        bob = NewPlayer("bob-held", "Bob");
        bobPeer.Connect(bob);
        bobPeer.client.Subscribe({kList}, false);
        Frames(1, {&bobPeer});
    }
    /// What Bob heard on the list channel, in order.
    std::vector<std::string> Heard() const {
        std::vector<std::string> texts;
        for (const auto& m : bobPeer.received) texts.push_back(m.text);
        return texts;
    }
    Player alice, bob;
    Peer bobPeer;
};

TEST_F(HeldChatLines, ALineForAChannelAskedForBeforeTheConnectionIsUpGoesOutOnceItIsConfirmed) {
    game::ChatManager& chat = GameClient(alice);
    chat.Connect();
    ASSERT_FALSE(chat.IsConnected()) << "the service's answer comes with the next pump";
    chat.Subscribe(kList);
    chat.SendChatSystemMessage(kList, "1111@host@1@3");
    chat.SendChatSystemMessage(kList, "2222@host@2@5");
    Frames(3, {&bobPeer});
    ASSERT_TRUE(chat.IsConnected());
    EXPECT_EQ(Heard(), (std::vector<std::string>{"1111@host@1@3", "2222@host@2@5"}));
    EXPECT_EQ(chat.ChannelOfKind("list"), kList);

    // once confirmed, a line goes at once
    chat.SendChatSystemMessage(kList, "3333@host@3@7");
    Frames(1, {&bobPeer});
    ASSERT_FALSE(Heard().empty());
    EXPECT_EQ(Heard().back(), "3333@host@3@7");
}

TEST_F(HeldChatLines, TheNextConnectionAsksForTheChannelsOfTheLastOneAndSendsWhatWaited) {
    game::ChatManager& chat = GameClient(alice);
    chat.Connect();
    Frames(2, {&bobPeer});
    chat.Subscribe(kList);
    Frames(2, {&bobPeer});
    chat.Disconnect();
    Frames(2, {&bobPeer});
    ASSERT_FALSE(chat.IsConnected());

    chat.Connect();
    chat.SendChatSystemMessage(kList, "4444@host@4@9");
    Frames(3, {&bobPeer});
    ASSERT_TRUE(chat.IsConnected());
    EXPECT_EQ(Heard(), std::vector<std::string>{"4444@host@4@9"});
    EXPECT_EQ(chat.ChannelsSubscribed(), (std::vector<std::string>{kList, "main_01_en", "sub_raid_2_01"}));
}

TEST_F(HeldChatLines, LinesHeldWhenThePlayerLeavesTheChatAreNeverSent) {
    game::ChatManager& chat = GameClient(alice);
    chat.Connect();
    chat.Subscribe(kList);
    chat.SendChatSystemMessage(kList, "5555@host@5@1");
    chat.Disconnect();
    Frames(3, {&bobPeer});
    chat.Connect();
    Frames(3, {&bobPeer});
    ASSERT_TRUE(chat.IsConnected());
    EXPECT_TRUE(Heard().empty());
}

} // namespace
