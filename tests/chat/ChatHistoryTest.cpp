// The chat's recent lines as the world keeps them: a server started again on the same world serves the
// players' channels their newest lines, within the channel's bound, under the senders the service
// stamped; channel names a client makes up and the raid rooms' channels leave nothing in the world.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/backend/ServerNetworkManager.h"
#include "paths/BuildPaths.h"
#include "server/Server.h"
#include "server/chat/EmbeddedChatService.h"
#include "support/PostgresCluster.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;
using services::ChatEvent;

struct Inbox {
    std::vector<ChatEvent> events;
    services::ChatSink sink() {
        return [this](ChatEvent e) { events.push_back(std::move(e)); };
    }
    /// The history the service handed with the channel's subscription.
    std::vector<services::ChatMessage> HistoryOf(const std::string& channel) const {
        // Takes the first subscription event of the channel. If there is none the test is marked
        // as failed and an empty list is returned, so a refused subscription cannot pass for a
        // channel with an empty history.
        for (const auto& e : events)
            if (e.kind == ChatEvent::Kind::Subscribed && e.channel == channel) return e.messages;
        ADD_FAILURE() << "no subscription of " << channel;
        return {};
    }
};

// The ticket authorises calls to the game server; the token is obtained with it and serves only to
// open a chat connection.
struct Player {
    std::string id, ticket, token;
};

class ChatHistory : public ::testing::Test {
protected:
    // Small on purpose: five lines on one channel are enough to go past it.
    static constexpr size_t kKept = 3;
    ChatHistory() {
        // a PostgreSQL world when the environment names one, else a file: either outlives its server
        database = testsupport::TestWorldDatabase();
        // A database in memory would vanish with its server and leave nothing to read after
        // Restart, so a file in the temporary directory takes its place. The choice is made once
        // and every Start opens the same database.
        if (database == ":memory:") database = (dir.path() / "world.db").string();
        Start();
    }
    void Start() {
        server::ServerOptions options;
        options.database = database;
        options.dataRoot = buildpaths::DataDir();
        options.cheapPasswordHashing = true;
        world = std::make_shared<server::Server>(std::move(options));
        server::ChatLimits limits;
        limits.historySize = kKept;
        // The burst is raised so that the rate limit refuses none of the test's quick lines; a
        // refused line would look like one that was not kept.
        limits.burst = 100;
        chat = std::make_unique<server::EmbeddedChatService>(world, limits);
    }
    /// The server stops and starts again on the same world.
    void Restart() {
        // The chat service was built on the world, so it goes first and the server after it,
        // before Start opens the same database again.
        chat.reset();
        world.reset(); // one server at a time serves a file
        Start();
    }
    // Signs in, sets the name, fetches the chat token and then adds a stage row. The name and the
    // row come before any line is sent because the hub stamps the sender's name and rank from them
    // at that moment.
    Player NewPlayer(const std::string& customId, const std::string& name, std::int64_t stage) {
        auto signIn = world->Handle("/Client/LoginWithCustomID", {{"CustomId", customId}, {"CreateAccount", true}}, "");
        Player p{signIn.data["PlayerId"], signIn.data["SessionTicket"], ""};
        world->Handle("/Client/UpdateUserTitleDisplayName", {{"DisplayName", name}}, p.ticket);
        p.token = world->Handle("/Client/GetChatAuthToken",
                                {{"ChatApplicationId", game::ServerNetworkManager::GetChatApplicationId()}}, p.ticket)
                      .data["AuthToken"];
        world->WithStore([&](server::Store& st) {
            st.Prepare("INSERT INTO stage_statistics (player_id, server_id, stage_progress, killed_mobs, progress_value, "
                       "dps, updated_at) VALUES (?, '', ?, 0, 0, 0, 0)")
                .Bind(1, p.id)
                .Bind(2, stage)
                .Run();
            return 0;
        });
        return p;
    }
    // A refused connection is recorded as a failure and gives an empty id, so the helper can
    // return a value and the test runs on.
    std::string Open(const Player& p, Inbox& inbox) {
        services::ChatCredentials credentials{game::ServerNetworkManager::GetChatApplicationId(), "1.0", "asia", p.id,
                                              {{"username", p.id}, {"token", p.token}}};
        auto connection = chat->hub().Open(credentials, inbox.sink());
        EXPECT_TRUE(connection.has_value());
        return connection.value_or("");
    }
    // Counts the rows of all channels together, so a line kept for a channel that should keep none
    // shows up in the total.
    std::int64_t KeptRows() {
        return world->WithStore([](server::Store& st) {
            auto q = st.Prepare("SELECT COUNT(*) FROM chat_history");
            return q.Step() ? q.Int(0) : -1;
        });
    }

    // Members are destroyed in reverse order: chat, then world, and the directory last, so the
    // database file is no longer in use when its directory is removed.
    testsupport::TempDir dir;
    std::string database;
    std::shared_ptr<server::Server> world;
    std::unique_ptr<server::EmbeddedChatService> chat;
};

TEST_F(ChatHistory, APlayersChannelServesItsNewestLinesAfterARestartAndMadeUpOrRoomChannelsKeepNothing) {
    const Player alice = NewPlayer("alice-device", "Alice", 20);
    const Player bob = NewPlayer("bob-device", "Bob", 5);
    const std::vector<std::string> kept = {"main_01_en", "sub_raid_2_01"};
    // Two of these differ from a real main channel only in the number or the language, so a check
    // of the prefix alone would keep them.
    const std::vector<std::string> notKept = {"main_1", "main_01_xx", "made_up_channel", "system_raid_list_01"};
    {
        Inbox inbox;
        const std::string a = Open(alice, inbox);
        std::vector<std::string> all = kept;
        all.insert(all.end(), notKept.begin(), notKept.end());
        // Alice follows the unkept channels too. A publish without a subscription is refused, and
        // their empty history would then prove nothing.
        chat->hub().Subscribe(a, all, false);
        for (int i = 1; i <= 5; ++i) chat->hub().Publish(a, "main_01_en", "line " + std::to_string(i));
        chat->hub().Publish(a, "sub_raid_2_01", "on sub_raid_2_01");
        for (const auto& channel : notKept) chat->hub().Publish(a, channel, "on " + channel);
    }
    EXPECT_EQ(KeptRows(), static_cast<std::int64_t>(kKept) + 1) << "the newest three of main, one of sub, no more";

    Restart();
    Inbox heard;
    // Bob's token was issued before the restart and still opens a connection, so tokens outlive
    // the server as the lines do.
    const std::string b = Open(bob, heard);
    std::vector<std::string> all = kept;
    all.insert(all.end(), notKept.begin(), notKept.end());
    chat->hub().Subscribe(b, all, false);
    const auto main = heard.HistoryOf("main_01_en");
    ASSERT_EQ(main.size(), kKept);
    for (size_t i = 0; i < kKept; ++i) {
        EXPECT_EQ(main[i].text, "line " + std::to_string(i + 3)) << "oldest first";
        EXPECT_EQ(main[i].sender, alice.id);
        EXPECT_EQ(main[i].senderName, "Alice");
        EXPECT_GT(main[i].senderRank, 0) << "the rank stamped when it was sent";
        if (i > 0) {
            EXPECT_GT(main[i].id, main[i - 1].id);
        }
    }
    const auto sub = heard.HistoryOf("sub_raid_2_01");
    ASSERT_EQ(sub.size(), 1u);
    EXPECT_EQ(sub[0].text, "on sub_raid_2_01");
    for (const auto& channel : notKept) EXPECT_TRUE(heard.HistoryOf(channel).empty()) << channel;

    // a line after the restart joins the kept ones within the bound, in memory and in the world
    chat->hub().Publish(b, "main_01_en", "bob after the restart");
    EXPECT_EQ(KeptRows(), static_cast<std::int64_t>(kKept) + 1);
    Restart();
    Inbox later;
    chat->hub().Subscribe(Open(alice, later), {"main_01_en"}, false);
    const auto after = later.HistoryOf("main_01_en");
    ASSERT_EQ(after.size(), kKept);
    EXPECT_EQ(after[0].text, "line 4");
    EXPECT_EQ(after[2].text, "bob after the restart");
    EXPECT_EQ(after[2].sender, bob.id);
}

} // namespace
