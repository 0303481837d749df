// The device's halves of the arena requests: the ticket refill on the server clock and the opponent
// pick on a slice of the season board.
#include <gtest/gtest.h>

#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/backend/ServerNetworkManagerArena.h"
#include "game/model/ArenaRecords.h"
#include "support/TestWorld.h"

namespace {

using namespace game;

// A table of cases around one refill, each varying the cap that decides. Tickets grow by whole
// intervals and stop at the stack of 3 or at the entries left today, whichever is less.
TEST(ArenaTickets, WholeIntervalsRefillUpToTheStackAndTheEntriesLeftToday) {
    struct Case {
        const char* what;
        int type, held, played, placementPlayed, gemCharges, maxEnter;
        int64_t elapsed;
        int tickets;
        bool chargeMoves;
    };
    constexpr int64_t T = 100;
    // In the fourth case two intervals would give 2 tickets, but 5 entries less 4 played leave 1.
    // The purchase in the fifth adds a stack, so 5 + 3 - 4 = 4 are left and both tickets fit. The
    // sixth is placement, where the 3 placement games count and not the 4 others, which leaves 2.
    const Case cases[] = {
        {"a full stack changes nothing", 2, 3, 0, 0, 0, 10, 5 * T + 30, 3, false},
        {"five intervals with one held fill the stack", 2, 1, 0, 0, 0, 10, 5 * T + 30, 3, true},
        {"less than an interval adds nothing", 2, 1, 0, 0, 0, 10, T - 1, 1, false},
        {"the entries left cap the tickets", 2, 0, 4, 0, 0, 5, 2 * T + 30, 1, true},
        {"a purchase adds a stack of entries", 2, 0, 4, 0, 1, 5, 2 * T + 30, 2, true},
        {"placement counts its own games", 1, 0, 4, 3, 0, 5, 2 * T + 30, 2, true},
    };
    for (const Case& c : cases) {
        ArenaPlayingInfo info;
        info.ArenaType = c.type;
        info.ArenaTicketCount = c.held;
        info.EnterArenaBattleCount = c.played;
        info.PlacementPlayingCount = c.placementPlayed;
        info.GemChargeCount = c.gemCharges;
        // The start of the running interval; the clock passed below is this time plus the elapsed
        // seconds.
        info.TicketChargeTime = 1000;
        Arena_Data data;
        data.maxTicketCount = 3;
        data.maxTicketChargeTimeSec = static_cast<int32_t>(T);
        data.maxArenaEnterCount = c.maxEnter;
        // Returns how far the running interval has come: 530 seconds at 100 each give 30. It does
        // so for a full stack as well, although nothing else changes there.
        const int32_t into = RefillArenaTickets(info, data, 1000 + c.elapsed);
        EXPECT_EQ(into, c.elapsed % T) << c.what;
        EXPECT_EQ(info.ArenaTicketCount, c.tickets) << c.what;
        // The charge time moves by whole intervals, from 1000 to 1500 after 530 seconds, so the 30
        // already waited count toward the next ticket. It moves by all five intervals even when
        // just two tickets still fit.
        EXPECT_EQ(info.TicketChargeTime, c.chargeMoves ? 1000 + c.elapsed - c.elapsed % T : 1000) << c.what;
    }
}

class OpponentPick : public testsupport::TestWorld {
protected:
    OpponentPick() {
        auto& managers = engine::SceneObject::Create("Managers");
        client = &managers.AddComponent<ServerNetworkManager>();
        // The pick needs to know who is playing: Board gives the player's row the same id, "me",
        // by which it can be told from the opponents.
        client->user = std::make_shared<UserModel>();
        client->user->PlayerId = "me";
        requests = ServerNetworkManager_Arena::Instance();
        data.maxArenaEnterCount = 3;
    }

    /// A board of `size` rows with the player at `mine` (none when negative), every value 100 - position.
    static std::vector<LeaderboardRow> Board(int size, int mine) {
        std::vector<LeaderboardRow> rows;
        for (int i = 0; i < size; ++i)
            rows.push_back({i == mine ? "me" : "p" + std::to_string(i), "name" + std::to_string(i), i, 100 - i, {}});
        return rows;
    }

    std::string Pick(ARENATYPE type, int myIdx, const std::vector<LeaderboardRow>& board) {
        // A callback that never comes leaves this text, while a pick that finds nobody answers
        // with an empty id. The tests can tell the two apart.
        std::string chosen = "(none)";
        requests->SettingOpponentUser_N(&info, &data, type, myIdx, board,
                                        [&](const ServerNetworkManager_Arena::ArenaOpponent& o) { chosen = o.id; });
        for (int i = 0; i < 3; ++i) Frame(); // the opponent's rank read answers, without a backend, as none
        return chosen;
    }

    ServerNetworkManager* client = nullptr;
    ServerNetworkManager_Arena* requests = nullptr;
    ArenaPlayingInfo info;
    Arena_Data data;
};

TEST_F(OpponentPick, RankedPlayPicksTheLeastMetPlayerOfItsWindowFromNineAboveTo25Below) {
    const auto board = Board(50, 20);
    // everybody met once, but p0 and p2: from index 11 on (myIdx 21) the window starts at index 11, so
    // p2 is outside it and the least met inside is someone else met once
    for (const auto& row : board) client->recentArenaMatchList.push_back(row.PlayerId);
    // Takes out every meeting with that player, which makes them the one player met zero times and
    // so the least met of the board.
    auto forget = [&](const std::string& id) {
        std::erase(client->recentArenaMatchList, id);
    };
    forget("p12");
    // With myIdx 21 the window starts at index 21 - 10 = 11, and p12 is the one inside it not met
    // yet, so chance plays no part in the pick.
    EXPECT_EQ(Pick(ARENATYPE::ARENA, 21, board), "p12");
    EXPECT_EQ(client->arena.OpponentId, "p12");
    // The pick itself is recorded as a meeting. That is why the list is cleared and filled again
    // before the next case.
    EXPECT_EQ(client->recentArenaMatchList.back(), "p12");
    EXPECT_EQ(client->arena.OpponentRank, -1) << "the rank read found nothing";

    client->recentArenaMatchList.clear();
    for (const auto& row : board) client->recentArenaMatchList.push_back(row.PlayerId);
    forget("p10");
    // Those in the window have all been met once, so several are equally good and a single pick
    // could miss p10 by luck. Five picks make a window that is one row too wide more likely to
    // show.
    for (int i = 0; i < 5; ++i) EXPECT_NE(Pick(ARENATYPE::ARENA, 21, board), "p10") << "outside the window";
    const auto early = Board(40, 9);
    client->recentArenaMatchList.clear();
    for (const auto& row : early) client->recentArenaMatchList.push_back(row.PlayerId);
    forget("p0");
    // 10 - 10 = 0, so the window reaches the first row without running past the top of the board.
    EXPECT_EQ(Pick(ARENATYPE::ARENA, 10, early), "p0") << "myIdx 10: the window begins with the first row";
    EXPECT_EQ(Pick(ARENATYPE::ARENA, 1, Board(1, 0)), "") << "nobody but the player";
}

TEST_F(OpponentPick, PlacementPicksBelowThePlayerAndMeetsAgainOnlyWhenEveryoneWasMet) {
    const auto board = Board(10, 4);
    info.PlacementPlayingOpponentIds = {"p5", "p6"};
    // The player stands at index 4, so p5, p6 and p7 are the three below. Two of them are in the
    // list of those met, which leaves p7.
    EXPECT_EQ(Pick(ARENATYPE::PLACEMENT, 5, board), "p7") << "the three below, less those met";
    EXPECT_EQ(info.PlacementPlayingOpponentIds.back(), "p7");
    const std::string again = Pick(ARENATYPE::PLACEMENT, 5, board);
    // Now all three have been met, and the pick falls back on them instead of going further down
    // the board. Which one it takes is left open.
    EXPECT_TRUE(again == "p5" || again == "p6" || again == "p7") << again;
}

} // namespace
