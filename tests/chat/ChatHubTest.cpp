// The chat service itself: who may connect, what a publish stamps and refuses, history, and the join
// and leave notices of the channels that announce them.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

#include "server/chat/ChatEventQueue.h"
#include "server/chat/ChatHub.h"

namespace {

using services::ChatEvent;

// Stands in for the server behind the hub: it answers who holds a token, what the name and rank
// are, and who may speak or follow. Tests change banned while connections are open and read
// recorded to see which lines the hub passed on.
class Rights final : public server::ChatAuthority {
public:
    std::optional<std::string> ChatTokenHolder(const std::string& token, const std::string&) override {
        if (token == "token-a") return "A";
        if (token == "token-b") return "B";
        return std::nullopt;
    }
    std::string ChatDisplayName(const std::string& id) override { return "name-" + id; }
    // Only A has a place on the board; 0 is what the hub stamps for everybody else.
    std::int32_t ChatRankingPosition(const std::string& id) override { return id == "A" ? 7 : 0; }
    bool MayPublish(const std::string& id) override { return !banned.count(id); }
    // One channel is closed, guild_X, and only to players other than A, so a refusal in these
    // tests comes from this rule or from the hub's own checks.
    bool MaySubscribe(const std::string& id, const std::string& channel) override {
        return channel != "guild_X" || id == "A";
    }
    void RecordChat(const std::string& id, const std::string& channel, const std::string& text) override {
        recorded.push_back(id + " " + channel + " " + text);
    }
    std::set<std::string> banned;
    std::vector<std::string> recorded;
};

struct Inbox {
    std::vector<ChatEvent> events;
    // The sink holds a pointer to this Inbox, so the Inbox must stay at its address for as long as
    // a connection may still send to it.
    services::ChatSink sink() {
        return [this](ChatEvent e) { events.push_back(std::move(e)); };
    }
    std::vector<ChatEvent> Of(ChatEvent::Kind kind) const {
        std::vector<ChatEvent> out;
        for (const auto& e : events)
            if (e.kind == kind) out.push_back(e);
        return out;
    }
};

// The player is named twice, as the user and in the username parameter, while the token alone
// decides who it really is. As("B", "token-a") therefore describes B using A's token.
services::ChatCredentials As(const std::string& user, const std::string& token) {
    return {"app", "1.0", "asia", user, {{"username", user}, {"token", token}}};
}

class Hub : public ::testing::Test {
protected:
    Rights rights;
    // The hub's clock moves only when a test adds to now, so rate limits give the same result on
    // any machine. It is declared before the hub, as are the rights, because the hub is built on
    // both.
    std::chrono::steady_clock::time_point now{};
    server::ChatHub hub{rights, {}, [this] { return now; }};
    // A hub with one limit set, its burst large enough for any test's lines.
    std::unique_ptr<server::ChatHub> Limited(size_t server::ChatLimits::*limit, size_t value) {
        server::ChatLimits limits;
        limits.*limit = value;
        limits.burst = 100;
        return std::make_unique<server::ChatHub>(rights, limits, [this] { return now; });
    }
};

TEST_F(Hub, OnlyTheTokensOwnPlayerConnects) {
    struct Case {
        const char* username;
        const char* token;
        bool connects;
    } cases[] = {{"A", "token-a", true}, {"B", "token-a", false}, {"A", "", false}, {"A", "forged", false}, {"", "token-a", false}};
    // Each attempt has an Inbox of its own, since a refusal is also told through the sink: a
    // Disconnected event and no Connected one, along with an empty result from Open.
    for (const auto& c : cases) {
        Inbox inbox;
        auto id = hub.Open(As(c.username, c.token), inbox.sink());
        EXPECT_EQ(id.has_value(), c.connects) << c.username << " " << c.token;
        EXPECT_EQ(inbox.Of(ChatEvent::Kind::Connected).size(), c.connects ? 1u : 0u);
        EXPECT_EQ(inbox.Of(ChatEvent::Kind::Disconnected).size(), c.connects ? 0u : 1u);
        // The Inbox ends with this round of the loop, so an accepted connection is closed while
        // its sink can still be called.
        if (id) hub.Close(*id);
    }
}

TEST_F(Hub, PublishStampsTheSenderAndKeepsHistory) {
    Inbox a, b;
    auto ca = *hub.Open(As("A", "token-a"), a.sink());
    hub.Subscribe(ca, {"main_01"}, false);
    // A publishes a text that claims B and rank 1. It is accepted as it is: the hub does not read
    // claims in the text but stamps its own sender, name and rank beside it.
    EXPECT_EQ(hub.Publish(ca, "main_01", "normal_B_1_0@B : I am B"), server::PublishResult::Sent);
    // a later subscriber gets the history, with the stamped sender
    auto cb = *hub.Open(As("B", "token-b"), b.sink());
    hub.Subscribe(cb, {"main_01"}, false);
    auto subscribed = b.Of(ChatEvent::Kind::Subscribed);
    ASSERT_EQ(subscribed.size(), 1u);
    ASSERT_EQ(subscribed[0].messages.size(), 1u);
    EXPECT_EQ(subscribed[0].messages[0].sender, "A");
    EXPECT_EQ(subscribed[0].messages[0].senderName, "name-A");
    EXPECT_EQ(subscribed[0].messages[0].senderRank, 7) << "the service's rank, not the 1 the text claims";
    // everyone subscribed hears a message, the sender included
    hub.Publish(cb, "main_01", "hi");
    // The history came to B inside the Subscribed event, so Messages events hold live lines only
    // and the last one is B's "hi".
    EXPECT_EQ(a.Of(ChatEvent::Kind::Messages).back().messages[0].sender, "B");
    EXPECT_EQ(a.Of(ChatEvent::Kind::Messages).back().messages[0].senderRank, 0);
    EXPECT_EQ(b.Of(ChatEvent::Kind::Messages).back().messages[0].text, "hi");
    // The record has the stamped sender and the text as sent, in the order of sending, so the
    // forged claim stays readable next to A's real id.
    EXPECT_EQ(rights.recorded, (std::vector<std::string>{"A main_01 normal_B_1_0@B : I am B", "B main_01 hi"}));
}

TEST_F(Hub, PublishRefusals) {
    Inbox a;
    auto ca = *hub.Open(As("A", "token-a"), a.sink());
    hub.Subscribe(ca, {"main_01"}, false);
    EXPECT_EQ(hub.Publish(ca, "main_01", std::string(512, 'x')), server::PublishResult::Sent);
    // The bound is inclusive: 512 characters pass and 513 are refused.
    EXPECT_EQ(hub.Publish(ca, "main_01", std::string(513, 'x')), server::PublishResult::TooLong);
    EXPECT_EQ(hub.Publish(ca, "main_01", ""), server::PublishResult::Empty);
    EXPECT_EQ(hub.Publish(ca, "main_02", "not subscribed"), server::PublishResult::NotSubscribed);
    EXPECT_EQ(hub.Publish("no-such-connection", "main_01", "x"), server::PublishResult::NotConnected);
    // The ban is set while A is connected and acts on the next publish, so the right is asked for
    // with each line and not once at the start.
    rights.banned.insert("A");
    EXPECT_EQ(hub.Publish(ca, "main_01", "banned"), server::PublishResult::Banned);
    rights.banned.clear();
    // the refusal reaches the sender as a warning
    EXPECT_EQ(a.Of(ChatEvent::Kind::Debug).back().text, "publish refused: chat_banned");

    // the rate: a burst, then one a refill period
    int sent = 0;
    while (hub.Publish(ca, "main_01", "spam") == server::PublishResult::Sent) ++sent;
    EXPECT_EQ(hub.Publish(ca, "main_01", "spam"), server::PublishResult::TooFast);
    EXPECT_LT(sent, 10);
    // Half a second restores room for exactly one line: the next publish passes and the one after
    // it is too fast again.
    now += std::chrono::milliseconds(500);
    EXPECT_EQ(hub.Publish(ca, "main_01", "later"), server::PublishResult::Sent);
    EXPECT_EQ(hub.Publish(ca, "main_01", "too soon"), server::PublishResult::TooFast);
}

TEST_F(Hub, JoinAndLeaveNoticesOnlyWhereAsked) {
    Inbox a, b;
    auto ca = *hub.Open(As("A", "token-a"), a.sink());
    auto cb = *hub.Open(As("B", "token-b"), b.sink());
    // A comes first and asks for notices on both channels. B then joins main_01 without asking,
    // and A is still told, so announcing belongs to the channel and a later plain subscription
    // does not switch it off.
    hub.Subscribe(ca, {"system_raid_info_0_A_1", "main_01"}, true);
    hub.Subscribe(cb, {"system_raid_info_0_A_1"}, true);
    hub.Subscribe(cb, {"main_01"}, false);
    ASSERT_EQ(a.Of(ChatEvent::Kind::UserSubscribed).size(), 2u) << "both channels were made announcing";
    hub.Close(cb);
    auto left = a.Of(ChatEvent::Kind::UserUnsubscribed);
    // Closing the connection counts as leaving every channel it followed, which gives one notice
    // for each of the two announcing ones.
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].user, "B");
    EXPECT_TRUE(b.Of(ChatEvent::Kind::UserSubscribed).empty()) << "nobody is told of their own join";

    Inbox c;
    auto cc = *hub.Open(As("B", "token-b"), c.sink());
    hub.Subscribe(ca, {"sub_raid_2_01"}, false);
    hub.Subscribe(cc, {"sub_raid_2_01"}, false);
    EXPECT_EQ(a.Of(ChatEvent::Kind::UserSubscribed).size(), 2u) << "a plain channel announces nobody";
}

TEST_F(Hub, AGuildsChannelIsItsMembersOnly) {
    Inbox a, b;
    auto ca = *hub.Open(As("A", "token-a"), a.sink());
    auto cb = *hub.Open(As("B", "token-b"), b.sink());
    hub.Subscribe(ca, {"guild_X"}, false);
    hub.Subscribe(cb, {"guild_X", "bad name with blanks"}, false);
    EXPECT_EQ(a.Of(ChatEvent::Kind::Subscribed).size(), 1u);
    // Neither name yields an event for B: guild_X is refused by the rights and the other for its
    // blanks. A refused subscription is silent, and a later publish there answers NotSubscribed.
    EXPECT_TRUE(b.Of(ChatEvent::Kind::Subscribed).empty());
    EXPECT_EQ(hub.Publish(cb, "guild_X", "let me in"), server::PublishResult::NotSubscribed);
    EXPECT_TRUE(a.Of(ChatEvent::Kind::Messages).empty());
}

} // namespace

namespace {

// One token opens a few connections at most, and the rate holds for the player, not per connection.
TEST_F(Hub, APlayersConnectionsAreBoundedAndShareOneRate) {
    // The vector gets its full size at once because each sink points at its Inbox; growing it
    // later would move them.
    std::vector<Inbox> inboxes(6);
    std::vector<std::string> ids;
    for (auto& inbox : inboxes) ids.push_back(*hub.Open(As("A", "token-a"), inbox.sink()));
    // Six openings against a bound of four: instead of refusing the new ones the hub closes the
    // oldest, here indexes 0 and 1.
    EXPECT_EQ(hub.ConnectionCount(), 4u);
    // the two oldest gave way, told so; the newest four stand
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(inboxes[i].Of(ChatEvent::Kind::Disconnected).size(), i < 2 ? 1u : 0u) << i;
        EXPECT_EQ(hub.ConnectionUser(ids[i]).has_value(), i >= 2) << i;
    }
    Inbox b;
    auto cb = *hub.Open(As("B", "token-b"), b.sink());
    EXPECT_TRUE(hub.ConnectionUser(ids[2])) << "another player's connection closes none of A's";
    hub.Subscribe(cb, {"main_01"}, false);
    for (size_t i = 2; i < ids.size(); ++i) hub.Subscribe(ids[i], {"main_01"}, false);

    int sent = 0;
    // Four connections try ten times each, 40 lines in all. A burst counted per connection would
    // let all 40 through; shared by the player it stops at 10.
    for (int round = 0; round < 10; ++round)
        for (size_t i = 2; i < ids.size(); ++i)
            if (hub.Publish(ids[i], "main_01", "spam") == server::PublishResult::Sent) ++sent;
    EXPECT_EQ(sent, 10) << "four connections share one burst";
    EXPECT_EQ(hub.Publish(cb, "main_01", "B is not A"), server::PublishResult::Sent);
    // closing and opening again refills nothing
    for (size_t i = 2; i < ids.size(); ++i) hub.Close(ids[i]);
    Inbox again;
    auto fresh = *hub.Open(As("A", "token-a"), again.sink());
    hub.Subscribe(fresh, {"main_01"}, false);
    EXPECT_EQ(hub.Publish(fresh, "main_01", "spam"), server::PublishResult::TooFast);
    now += std::chrono::milliseconds(500);
    EXPECT_EQ(hub.Publish(fresh, "main_01", "later"), server::PublishResult::Sent);
}

// A connection's subscriptions beyond its bound are refused: no channel is made for them.
TEST_F(Hub, AConnectionFollowsNoMoreChannelsThanItsBound) {
    auto small = Limited(&server::ChatLimits::maxChannelsPerConnection, 3);
    Inbox a, b;
    const std::string ca = *small->Open(As("A", "token-a"), a.sink());
    small->Subscribe(ca, {"main_01", "main_02", "main_03", "main_04", "main_05"}, false);
    // Five names are asked for in one call and the first three fill the bound; the rest are
    // skipped without undoing those already made.
    EXPECT_EQ(a.Of(ChatEvent::Kind::Subscribed).size(), 3u);
    EXPECT_EQ(small->ChannelCount(), 3u) << "the channels beyond the bound are not made";
    EXPECT_EQ(small->Publish(ca, "main_04", "x"), server::PublishResult::NotSubscribed);
    // one already followed asked again takes no room; one left makes room for another
    small->Subscribe(ca, {"main_01"}, false);
    EXPECT_EQ(small->ChannelCount(), 3u);
    // main_03 never had a line, so it disappears with its only follower, and main_04, refused
    // before, now fits.
    small->Unsubscribe(ca, {"main_03"});
    small->Subscribe(ca, {"main_04"}, false);
    EXPECT_EQ(small->Publish(ca, "main_04", "x"), server::PublishResult::Sent);
    // the bound is each connection's own
    const std::string cb = *small->Open(As("B", "token-b"), b.sink());
    small->Subscribe(cb, {"main_05", "main_06", "main_07"}, false);
    // A follows three channels at this point, and B still gets three of its own.
    EXPECT_EQ(b.Of(ChatEvent::Kind::Subscribed).size(), 3u);
}

// Subscribing to names nobody uses must not grow the hub for ever: a channel left empty goes, one left
// with history is kept for the next follower within a bound, the one left longest going first.
TEST_F(Hub, ChannelsNobodyFollowsAreDroppedOrKeptWithinTheBound) {
    auto small = Limited(&server::ChatLimits::maxIdleChannels, 2);
    Inbox a, b;
    const std::string ca = *small->Open(As("A", "token-a"), a.sink());
    for (int round = 0; round < 5; ++round) {
        std::vector<std::string> names;
        for (int i = 0; i < 20; ++i) names.push_back("junk_" + std::to_string(round) + "_" + std::to_string(i));
        small->Subscribe(ca, names, false);
        EXPECT_EQ(small->ChannelCount(), 20u) << round;
        // None of the twenty names had a line, so none counts as idle and all go at once. Over
        // five rounds a hundred names pass through and the hub ends each round empty.
        small->Unsubscribe(ca, names);
        EXPECT_EQ(small->ChannelCount(), 0u) << "silent channels go with their last follower, round " << round;
    }

    for (const char* name : {"main_01", "main_02", "main_03"}) {
        small->Subscribe(ca, {name}, false);
        // The line gives the channel a history, and that is what makes it worth keeping after its
        // last follower leaves.
        ASSERT_EQ(small->Publish(ca, name, std::string("hello ") + name), server::PublishResult::Sent);
    }
    small->Unsubscribe(ca, {"main_01"});
    small->Unsubscribe(ca, {"main_02"});
    EXPECT_EQ(small->ChannelCount(), 3u) << "two idle channels within the bound, one followed";
    // Now main_01, main_02 and main_03 would all be idle against a bound of two. main_01 was left
    // first and goes, together with its line.
    small->Unsubscribe(ca, {"main_03"});
    EXPECT_EQ(small->ChannelCount(), 2u) << "the third idle one pushes out the one left longest";

    const std::string cb = *small->Open(As("B", "token-b"), b.sink());
    small->Subscribe(cb, {"main_01", "main_02", "main_03"}, false);
    std::map<std::string, size_t> history;
    // main_01 is made anew by this subscription, so B does get an event for it, only with no
    // messages.
    for (const ChatEvent& e : b.Of(ChatEvent::Kind::Subscribed)) history[e.channel] = e.messages.size();
    EXPECT_EQ(history["main_01"], 0u) << "dropped";
    EXPECT_EQ(history["main_02"], 1u);
    EXPECT_EQ(history["main_03"], 1u);
    // followed again, a kept channel is no longer idle: leaving others cannot push it out
    small->Subscribe(ca, {"side_1", "side_2", "side_3"}, false);
    for (const char* name : {"side_1", "side_2", "side_3"}) ASSERT_EQ(small->Publish(ca, name, "x"), server::PublishResult::Sent);
    // Three more channels with history fall idle and one is pushed out to keep two. main_02 and
    // main_03 are older but followed by B, so they are not candidates: 3 + 2 = 5.
    small->Unsubscribe(ca, {"side_1", "side_2", "side_3"});
    EXPECT_EQ(small->ChannelCount(), 5u) << "three followed by B, two idle";
    // B's leaving drops main_01, which has been silent since it was made anew, and turns main_02
    // and main_03 idle. With the two side channels that makes four, cut back to two.
    small->Close(cb);
    EXPECT_EQ(small->ChannelCount(), 2u);
}

TEST(ChatEventQueue, AClientThatFallsBehindLosesTheOldestEventsAndIsToldHowMany) {
    server::ChatEventQueue queue(4);
    // Ten events go into room for four: 0 to 5 are lost and 6 to 9 stay. The client gets five
    // entries, the notice of six lost first, though size() counts only the four events.
    for (int i = 0; i < 10; ++i) queue.Push({{"n", i}});
    EXPECT_EQ(queue.size(), 4u);
    const auto taken = queue.TakeNow();
    ASSERT_EQ(taken.size(), 5u);
    const auto notice = ChatEvent::FromJson(taken[0]);
    ASSERT_TRUE(notice) << taken[0];
    EXPECT_EQ(notice->kind, ChatEvent::Kind::Debug);
    EXPECT_EQ(notice->level, 2);
    EXPECT_NE(notice->text.find("6 chat events were dropped"), std::string::npos) << notice->text;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(taken[static_cast<size_t>(i) + 1]["n"], 6 + i);
    // told once: the next batch starts clean
    queue.Push({{"n", 10}});
    // Taking the batch also clears the count of lost events; otherwise each later batch would
    // start with the same notice.
    EXPECT_EQ(queue.TakeNow(), nlohmann::json::array({{{"n", 10}}}));
}

} // namespace

namespace {

// A poll that waits holds only a call-back: the next event (or the server's stop) calls it, once.
TEST(ChatEventQueue, AWaitingTakerIsCalledOnceByTheNextEventAndCountsAsAlive) {
    server::ChatEventQueue queue;
    int calls = 0;
    queue.OnReady([&] { ++calls; });
    // The cutoff lies an hour ahead, so any earlier taking would count as idle. The answer is
    // false only because a call-back is waiting.
    EXPECT_FALSE(queue.IdleSince(std::chrono::steady_clock::now() + std::chrono::hours(1))) << "waiting is taking";
    queue.Push({{"n", 1}});
    queue.Push({{"n", 2}});
    // The first push uses up the call-back and the second finds none, so two events cause one call
    // and are then taken together.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(queue.TakeNow().size(), 2u);
    // with an event already queued the call comes at once; a cancelled one never
    queue.Push({{"n", 3}});
    queue.OnReady([&] { ++calls; });
    EXPECT_EQ(calls, 2);
    // The queue has to be emptied first: with an event still inside, the next OnReady would call
    // at once instead of waiting.
    queue.TakeNow();
    queue.OnReady([&] { ++calls; });
    queue.CancelReady();
    queue.Push({{"n", 4}});
    queue.Wake();
    // Neither the new event nor Wake reaches a cancelled call-back, so the count stays at 2. The
    // event itself stays in the queue and is taken next.
    EXPECT_EQ(calls, 2);
    queue.TakeNow();
    queue.OnReady([&] { ++calls; });
    EXPECT_EQ(calls, 2);
    // Wake calls the waiting call-back although the queue is empty, so whoever is called must be
    // ready to find no events.
    queue.Wake();
    EXPECT_EQ(calls, 3) << "the server's stop ends a wait";
}

} // namespace

namespace {

// Another server process's lines come in through Deliver; this hub's own go out through the relay, once
// each, and only those it sent.
TEST_F(Hub, LinesCrossToAndFromOtherServerProcesses) {
    std::vector<std::pair<std::string, services::ChatMessage>> relayed;
    // The relay writes to a local of this test while the hub belongs to the fixture and lives
    // longer, so it is taken out again at the end.
    hub.SetRelay([&](const std::string& channel, const services::ChatMessage& m) { relayed.emplace_back(channel, m); });
    Inbox a;
    auto ca = *hub.Open(As("A", "token-a"), a.sink());
    hub.Subscribe(ca, {"main_01"}, false);
    ASSERT_EQ(hub.Publish(ca, "main_01", "from here"), server::PublishResult::Sent);
    ASSERT_EQ(relayed.size(), 1u);
    EXPECT_EQ(relayed[0].first, "main_01");
    EXPECT_EQ(relayed[0].second.sender, "A");
    EXPECT_EQ(relayed[0].second.senderRank, 7);
    hub.Publish(ca, "main_01", "");
    EXPECT_EQ(relayed.size(), 1u) << "a refused line goes nowhere";

    // The fields are id, sender, name, text and rank. Sender and rank were stamped by the other
    // process and are kept: Z is unknown to this hub's rights. The second call names a channel
    // without followers and reaches nobody here.
    hub.Deliver("main_01", {999, "Z", "name-Z", "from there", 3});
    hub.Deliver("nobody_here", {1, "Z", "name-Z", "lost", 3});
    EXPECT_EQ(relayed.size(), 1u) << "a line from elsewhere is not sent back";
    const auto delivered = a.Of(ChatEvent::Kind::Messages);
    ASSERT_EQ(delivered.size(), 2u);
    ASSERT_EQ(delivered[1].messages.size(), 1u);
    EXPECT_EQ(delivered[1].messages[0].text, "from there");
    EXPECT_EQ(delivered[1].messages[0].sender, "Z");
    EXPECT_GT(delivered[1].messages[0].id, delivered[0].messages[0].id) << "numbered in this hub's order";
    // a later subscriber here reads both in the history
    Inbox b;
    auto cb = *hub.Open(As("B", "token-b"), b.sink());
    hub.Subscribe(cb, {"main_01"}, false);
    const auto history = b.Of(ChatEvent::Kind::Subscribed);
    ASSERT_EQ(history.size(), 1u);
    // The delivered line entered the history as well as the live stream, so a subscriber need not
    // know which process a line came from.
    ASSERT_EQ(history[0].messages.size(), 2u);
    EXPECT_EQ(history[0].messages[1].text, "from there");
    hub.SetRelay({});
}

// Joins and leaves of this hub's connections go out through the notice relay, on the channels that
// announce them; those of another process come in through DeliverNotice and reach only such channels.
TEST_F(Hub, JoinAndLeaveNoticesCrossToAndFromOtherServerProcesses) {
    struct Sent {
        std::string channel, user;
        bool joined;
    };
    std::vector<Sent> relayed;
    hub.SetNoticeRelay([&](const std::string& channel, const std::string& user, bool joined) {
        relayed.push_back({channel, user, joined});
    });
    Inbox a, b;
    auto ca = *hub.Open(As("A", "token-a"), a.sink());
    // A is alone here and hears nothing of its own join, yet the relay gets it, since followers in
    // another process may be waiting for it.
    hub.Subscribe(ca, {"system_raid_info_0_A_1"}, true);
    hub.Subscribe(ca, {"main_01"}, false);
    auto cb = *hub.Open(As("B", "token-b"), b.sink());
    // B asks for notices on both channels, but A made main_01 a plain one first and asking later
    // does not change it. Only the raid channel produces notices.
    hub.Subscribe(cb, {"system_raid_info_0_A_1", "main_01"}, true);
    hub.Unsubscribe(cb, {"system_raid_info_0_A_1"});
    // Leaving by Unsubscribe and leaving by Close send the same notice, so four are expected in
    // all: two joins and two leaves, in the order they happened.
    hub.Close(ca);
    struct Expected {
        const char* user;
        bool joined;
    } expected[] = {{"A", true}, {"B", true}, {"B", false}, {"A", false}};
    ASSERT_EQ(relayed.size(), std::size(expected)) << "main_01 announces nothing";
    for (size_t i = 0; i < relayed.size(); ++i) {
        EXPECT_EQ(relayed[i].channel, "system_raid_info_0_A_1") << i;
        EXPECT_EQ(relayed[i].user, expected[i].user) << i;
        EXPECT_EQ(relayed[i].joined, expected[i].joined) << i;
    }

    // another process's notices: to the announcing channel's subscribers, never back out
    Inbox c;
    auto cc = *hub.Open(As("A", "token-a"), c.sink());
    hub.Subscribe(cc, {"system_raid_info_0_A_1"}, true);
    hub.Subscribe(cc, {"main_01"}, false);
    // This connection's own join has just gone out through the relay; without clearing it, the
    // check that delivered notices are not sent back would fail.
    relayed.clear();
    hub.DeliverNotice("system_raid_info_0_A_1", "Z", true);
    hub.DeliverNotice("system_raid_info_0_A_1", "Z", false);
    // main_01 has followers but announces nothing, and the next channel has no followers, so of
    // the four notices only the first two reach the Inbox.
    hub.DeliverNotice("main_01", "Z", true);
    hub.DeliverNotice("nobody_here", "Z", true);
    EXPECT_TRUE(relayed.empty());
    const auto joins = c.Of(ChatEvent::Kind::UserSubscribed), leaves = c.Of(ChatEvent::Kind::UserUnsubscribed);
    ASSERT_EQ(joins.size(), 1u);
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(joins[0].user, "Z");
    EXPECT_EQ(joins[0].channel, "system_raid_info_0_A_1");
    EXPECT_EQ(leaves[0].user, "Z");
    hub.SetNoticeRelay({});
}

} // namespace
