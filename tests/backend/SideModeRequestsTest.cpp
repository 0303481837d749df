// The rune dungeon, purgatory and fallen-angel requests against the real server on a manual clock, and
// the reply rules that the server never sends but the device must survive.
#include <gtest/gtest.h>

#include <optional>

#include "engine/Prefs.h"
#include "game/backend/ServerNetworkManagerSideModes.h"
#include "game/model/FallenAngelScore.h"
#include "game/model/NetWorkErrorCode.h"
#include "server/functions/Catalog.h"
#include "support/KeptHero.h"
#include "support/ServerWorld.h"

namespace {

using namespace game;

// Holds the signed-in client and the helpers that turn callback requests into plain results: a
// helper sends the request, runs frames until a callback fires and returns what it was given.
class SideModeRequests : public testsupport::ServerWorld {
protected:
    SideModeRequests() { EXPECT_EQ(SignIn("side-modes-device"), std::nullopt); }

    ServerNetworkManager_SideModes& Requests() { return *ServerNetworkManager_SideModes::Instance(); }
    // Runs at most the given number of frames and asks the condition once more at the end, so an
    // answer that arrives in the last frame still counts. If the condition holds at the start, no
    // frame is run.
    template <class Done> bool RunUntil(Done done, int frames = 600) {
        for (int i = 0; i < frames && !done(); ++i) Frame();
        return done();
    }
    // Changes the balance in the server's store and leaves the client's copy alone, so a test can
    // make the two differ on purpose.
    void GiveBackend(const char* code, std::int64_t amount) {
        const std::string playerId = client.User()->PlayerId;
        backend.server().WithStore([&](server::Store& st) { return server::ChangeBalance(st, playerId, code, amount); });
    }
    std::int64_t BackendBalance(const char* code) {
        const std::string playerId = client.User()->PlayerId;
        return backend.server().WithStore([&](server::Store& st) { return server::Balance(st, playerId, code); });
    }
    // Returns the first entry with this id, or null, and skips empty slots. The pointer is
    // borrowed from the client's list, so look the rune up again after a request instead of
    // keeping it.
    const RuneInstanceModel* OwnedRune(const std::string& id) {
        for (const auto& rune : client.ownedRuneList)
            if (rune && rune->RuneId == id) return rune.get();
        return nullptr;
    }

    // An empty reason together with done means success. On a failure the rune list stays empty and
    // the dust stays 0.
    struct RuneOutcome {
        bool done = false;
        std::optional<std::string> reason;
        std::vector<std::string> runes;
        int32_t dust = 0;
    };
    RuneOutcome WaitRune(const std::function<void(ServerNetworkManager_SideModes::RuneReward,
                                                  ServerNetworkManager_SideModes::ReasonFailure)>& send) {
        RuneOutcome out;
        send(
            [&](const std::vector<std::string>& runes, int32_t dust) {
                out.runes = runes;
                out.dust = dust;
                out.done = true;
            },
            [&](const std::string& reason) {
                out.reason = reason;
                out.done = true;
            });
        // Either callback ends the wait. A request that calls neither fails here after the frame
        // limit and comes back with done still false.
        EXPECT_TRUE(RunUntil([&] { return out.done; }));
        return out;
    }
    // Gives nullopt when the run started and the refusal reason otherwise, so a test can compare
    // the result in a single line.
    std::optional<std::string> StartRune() {
        std::optional<std::string> reason;
        bool done = false;
        Requests().StartRuneDungeon([&] { done = true; },
                                    [&](const std::string& r) {
                                        reason = r;
                                        done = true;
                                    });
        EXPECT_TRUE(RunUntil([&] { return done; }));
        return reason;
    }
    /// Runs a request with a code failure to its end: nullopt on success, else the code.
    template <class Send> std::optional<int32_t> WaitCode(Send send) {
        std::optional<int32_t> code;
        bool done = false;
        send([&] { done = true; },
             [&](int32_t c) {
                 code = c;
                 done = true;
             });
        EXPECT_TRUE(RunUntil([&] { return done; }));
        return code;
    }
};

TEST_F(SideModeRequests, RuneDungeonRefreshStartEndSweepAndUnlockMirrorTheServer) {
    // An optional keeps "no answer yet" apart from an answer of false, and the wait below depends
    // on that difference.
    std::optional<bool> meets;
    Requests().RefreshRuneDungeon([&](bool m) { meets = m; }, [] { FAIL() << "refresh failed"; });
    ASSERT_TRUE(RunUntil([&] { return meets.has_value(); }));
    EXPECT_TRUE(*meets);
    EXPECT_EQ(client.RuneDungeon().DailyLimitLeft, 5);
    EXPECT_EQ(client.BestRuneFloorUnlocked(), 1);
    EXPECT_EQ(client.HightestRuneFloorCleareded(), 0);

    EXPECT_EQ(StartRune(), std::nullopt);
    EXPECT_EQ(StartRune(), "unfinished_last_battle") << "one open battle";
    // Noted before the win so that the checks measure the reward itself and not whatever dust the
    // account started with.
    const int32_t dustBefore = client.Inventory()->RuneDust;
    serverNow += std::chrono::seconds(30); // the run's time
    auto won = WaitRune([&](auto ok, auto fail) { Requests().EndRuneDungeon(true, 1, ok, fail); });
    ASSERT_FALSE(won.reason) << *won.reason;
    ASSERT_EQ(won.runes.size(), 1u);
    EXPECT_EQ(won.dust, 10);
    EXPECT_EQ(client.Inventory()->RuneDust, dustBefore + 10);
    // The id handed to the caller must also be in the client's own rune list, since screens read
    // that list and not the reply.
    ASSERT_NE(OwnedRune(won.runes[0]), nullptr) << won.runes[0];

    // a sweep of the cleared floor: two runs (the second free one, then a paid one), two runes, twice the dust
    SeedGems(1000);
    auto swept = WaitRune([&](auto ok, auto fail) { Requests().SweepRuneDungeon(1, 2, ok, fail); });
    // The cleared floor gave one rune and 10 dust, so two runs give two runes and 20 dust. One of
    // the two runs is paid, and 1000 - 300 leaves 700 gems on the device and on the server alike.
    ASSERT_FALSE(swept.reason) << *swept.reason;
    EXPECT_EQ(swept.runes.size(), 2u);
    EXPECT_EQ(swept.dust, 20);
    EXPECT_EQ(client.Inventory()->Gem(), 700) << "the paid run's gems";
    EXPECT_EQ(BackendGems(), 700);
    // Only floor 1 has been won, so even a single sweep of floor 3 is refused.
    auto refused = WaitRune([&](auto ok, auto fail) { Requests().SweepRuneDungeon(3, 1, ok, fail); });
    EXPECT_EQ(refused.reason, "not_cleared_floor");

    // floor 2 costs 100 dust: refused without it, the spend flag cleared either way
    bool unlocked = false;
    std::optional<std::string> reason;
    Requests().UnlockRuneDungeonFloor(2, [&] { unlocked = true; }, [&](const std::string& r) { reason = r; });
    // The spend flag is up as soon as the call returns, before any frame has carried the request,
    // and stays up until the answer comes.
    EXPECT_TRUE(client.IsUsingRuneDust());
    ASSERT_TRUE(RunUntil([&] { return unlocked || reason; }));
    EXPECT_EQ(reason, "not_enough_rune_dust");
    EXPECT_FALSE(client.IsUsingRuneDust());
    // The grant goes to the server's store alone; the later comparison then demands that the
    // client's dust agrees with the server again after the unlock.
    GiveBackend("RD", 100);
    // Without this reset the next wait would end at once on the reason left by the refusal.
    reason.reset();
    Requests().UnlockRuneDungeonFloor(2, [&] { unlocked = true; }, [&](const std::string& r) { reason = r; });
    ASSERT_TRUE(RunUntil([&] { return unlocked || reason; }));
    EXPECT_TRUE(unlocked) << reason.value_or("");
    EXPECT_EQ(client.Inventory()->RuneDust, BackendBalance("RD"));
    EXPECT_FALSE(client.IsUsingRuneDust());
}

TEST_F(SideModeRequests, RuneRewardsAddRunesByTheBalanceAndPayTheGemsFirst) {
    // Set on the client only, because this test feeds replies straight into the reward step and no
    // request is sent.
    client.Inventory()->Gem(1000);
    const int32_t dust = client.Inventory()->RuneDust;
    std::vector<std::string> ids;
    int32_t handedDust = 0;
    auto keep = [&](const std::vector<std::string>& runes, int32_t d) {
        ids = runes;
        handedDust = d;
    };
    // Cleared first, so that the 1 read later must have been written by this reward.
    engine::Prefs::SetInt("reddot_UIPopupRune", 0);
    // The rune list is a JSON text inside the JSON reply and is parsed a second time. The repeated
    // id gives one owned rune with a count of 2, the unknown id is handed back but not added, and
    // 1000 - 300 leaves 700 gems.
    Requests().ApplyRuneReward(
        Json{{"requiredGem", 300}, {"rewardRunes", R"(["rune_super_02","rune_super_02","no_such_rune"])"}, {"isNew", true}},
        keep);
    EXPECT_EQ(ids, (std::vector<std::string>{"rune_super_02", "rune_super_02", "no_such_rune"}));
    // Missing dust is handed on as -1, which tells it apart from a reward of zero, and the balance
    // must not move by that -1.
    EXPECT_EQ(handedDust, -1) << "no dust key";
    EXPECT_EQ(client.Inventory()->RuneDust, dust);
    EXPECT_EQ(client.Inventory()->Gem(), 700);
    ASSERT_NE(OwnedRune("rune_super_02"), nullptr);
    EXPECT_EQ(OwnedRune("rune_super_02")->Count, 2);
    EXPECT_EQ(OwnedRune("rune_super_02")->Level, 1);
    EXPECT_EQ(OwnedRune("no_such_rune"), nullptr);
    EXPECT_EQ(engine::Prefs::GetInt("reddot_UIPopupRune", 0), 1);
    // a damaged rune list hands back no runes and still pays the dust
    Requests().ApplyRuneReward(Json{{"rewardRunes", "[not json"}, {"rewardRuneDust", 7}}, keep);
    // The list kept from the first reply has to be replaced by an empty one, so the callback runs
    // even though the runes could not be read.
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(handedDust, 7);
    EXPECT_EQ(client.Inventory()->RuneDust, dust + 7);
}

TEST_F(SideModeRequests, PurgatoryBattleWinLossAndSweepCreditTheFloorRewards) {
    std::optional<bool> meets;
    Requests().RefreshPurgatory([&](bool m) { meets = m; }, [] { FAIL() << "refresh failed"; });
    ASSERT_TRUE(RunUntil([&] { return meets.has_value(); }));
    EXPECT_EQ(client.PurgatoryUserInfo.leftEnterCount, 4);
    EXPECT_EQ(client.PurgatoryUserInfo.clearedFloor, 0);
    // Starting from zero gems makes each later balance the plain sum of rewards and entry costs.
    SeedGems(0);

    // a sweep before any clear is refused by the server's floor check
    EXPECT_EQ(WaitCode([&](auto ok, auto fail) { Requests().StartPurgatory(ok, fail, 1, true); }),
              static_cast<int32_t>(NetWorkErrorCode::PURGATORY_FLOOR_ZERO_OR_NEGATIVE));
    // The number is how many entries to take and the flag marks a sweep; here it is one normal
    // battle.
    ASSERT_EQ(WaitCode([&](auto ok, auto fail) { Requests().StartPurgatory(ok, fail, 1, false); }), std::nullopt);
    std::vector<std::string> ids;
    std::vector<BigInteger> amounts;
    bool lists = false;
    // The lists arrive as pointers and are null after a lost battle. They are copied here, so the
    // checks below do not depend on how long the originals live.
    auto keep = [&](const std::vector<std::string>* i, const std::vector<BigInteger>* a) {
        lists = i && a;
        ids = i ? *i : std::vector<std::string>{};
        amounts = a ? *a : std::vector<BigInteger>{};
    };
    serverNow += std::chrono::seconds(30); // the run's time
    // The wrapper stores the lists and then calls ok. Without that call the wait would not learn
    // of the success and would run into its frame limit.
    ASSERT_EQ(WaitCode([&](auto ok, auto fail) { Requests().EndPurgatory(true, [&, ok](auto i, auto a) { keep(i, a); ok(); }, fail); }),
              std::nullopt);
    ASSERT_TRUE(lists);
    EXPECT_EQ(ids, (std::vector<std::string>{"gem", "gem"}));
    // The first amount is the floor's own reward and the second the one for a first clear. They
    // stay two entries although both are gems, and add up to 350.
    EXPECT_EQ(amounts, (std::vector<BigInteger>{50, 300}));
    EXPECT_EQ(client.Inventory()->Gem(), 350);
    EXPECT_EQ(BackendGems(), 350);

    // floor 2 lost: no lists, nothing credited
    Requests().RefreshPurgatory([&](bool) {}, {});
    // The refresh callback does nothing, so the wait watches the cleared floor in the client's
    // record, and the next line asserts it because the result of the wait is dropped.
    RunUntil([&] { return client.PurgatoryUserInfo.clearedFloor == 1; });
    ASSERT_EQ(client.PurgatoryUserInfo.clearedFloor, 1);
    ASSERT_EQ(WaitCode([&](auto ok, auto fail) { Requests().StartPurgatory(ok, fail, 1, false); }), std::nullopt);
    // A lost battle still ends with success and an empty code; what tells it from a win is that no
    // lists come with it.
    ASSERT_EQ(WaitCode([&](auto ok, auto fail) { Requests().EndPurgatory(false, [&, ok](auto i, auto a) { keep(i, a); ok(); }, fail); }),
              std::nullopt);
    EXPECT_FALSE(lists);
    EXPECT_EQ(client.Inventory()->Gem(), 350);

    // two entries left, both paid (100 then 200 gems): a sweep of floor 1 twice pays its reward twice
    ASSERT_EQ(WaitCode([&](auto ok, auto fail) { Requests().StartPurgatory(ok, fail, 2, true); }), std::nullopt);
    // Two of the four entries were used by the battles above. The two runs come back as one entry
    // of 2 x 50 = 100 gems, without the first-clear reward.
    ASSERT_EQ(WaitCode([&](auto ok, auto fail) { Requests().SweepPurgatory(2, [&, ok](auto i, auto a) { keep(i, a); ok(); }, fail); }),
              std::nullopt);
    EXPECT_EQ(ids, (std::vector<std::string>{"gem"}));
    EXPECT_EQ(amounts, (std::vector<BigInteger>{100}));
    // The total is 150: the sweep's reward is added and both entry costs, 100 + 200, are taken
    // off.
    EXPECT_EQ(client.Inventory()->Gem(), 350 + 100 - 300);
    EXPECT_EQ(BackendGems(), client.Inventory()->Gem());
    EXPECT_EQ(WaitCode([&](auto ok, auto fail) { Requests().StartPurgatory(ok, fail, 1, false); }),
              static_cast<int32_t>(NetWorkErrorCode::PURGATORY_NONE_LEFTCOUNT));
}

TEST_F(SideModeRequests, PurgatoryRewardTypesMapAndRefuse) {
    struct Case {
        const char* type;
        const char* id;
        bool credited;
    };
    // A type may be given by name or by its number as text. Having an id does not mean being
    // credited: RUNEDUST and SKY_STONE map to ids, yet the credit call returns false. The literal
    // "None" is accepted, while an empty or unknown type is refused.
    const Case cases[] = {{"GOLD", "gold", true},        {"2", "gem", true},          {"FEATHER", "feather", true},
                          {"RUNEDUST", "rune_dust", false}, {"HEART", "heart", true},  {"6", "enhanceStone", true},
                          {"BUNDLE", "None", false},     {"SKY_STONE", "celestial_gem", false},
                          {"14", "echo_stone", true},    {"None", "None", true},      {"", "None", false},
                          {"15", "None", false},         {"GUILD_TOKEN", "None", false}, {"0", "None", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(ServerNetworkManager_SideModes::ConvertRewardModelId(c.type), c.id) << c.type;
        EXPECT_EQ(Requests().SetCurrencyValue(c.type, "5"), c.credited) << c.type;
    }

    // The loop above credited several currencies, so gems are set and gold is noted only now,
    // after it.
    client.Inventory()->Gem(1000);
    const BigInteger gold = client.Inventory()->Gold;
    std::optional<int32_t> code;
    std::vector<std::string> ids;
    std::vector<BigInteger> amounts;
    auto keep = [&](const std::vector<std::string>* i, const std::vector<BigInteger>* a) {
        ids = *i;
        amounts = *a;
    };
    auto fail = [&](int32_t c) { code = c; };
    // A first-clear id of "None" adds no second entry, so one reward of 1500 gold is handed over.
    // The entry cost is taken as well: 1000 - 200 = 800 gems.
    Requests().SetPurgatoryResultData(
        Json{{"error", 0}, {"RewardItemId", "GOLD"}, {"RewardItemCount", "1500"}, {"FirstClearItemId", "None"},
             {"exEnterCost", 200}},
        true, keep, fail);
    EXPECT_EQ(code, std::nullopt);
    EXPECT_EQ(ids, (std::vector<std::string>{"gold"}));
    EXPECT_EQ(amounts, (std::vector<BigInteger>{1500}));
    EXPECT_EQ(client.Inventory()->Gold, gold + 1500);
    EXPECT_EQ(client.Inventory()->Gem(), 800);
    // no first-clear id: refused after the floor reward was credited, the entry's gems kept
    Requests().SetPurgatoryResultData(Json{{"error", 0}, {"RewardItemId", "GOLD"}, {"RewardItemCount", "10"}, {"exEnterCost", 200}},
                                      true, keep, fail);
    EXPECT_EQ(code, static_cast<int32_t>(NetWorkErrorCode::PURGATORY_NOTFINDREWAED));
    // The refused reply has already credited its 10 gold, giving 1500 + 10 over the start, while
    // its entry cost of 200 was not taken. Credit and cost are therefore separate steps, in that
    // order.
    EXPECT_EQ(client.Inventory()->Gold, gold + 1510);
    EXPECT_EQ(client.Inventory()->Gem(), 800);
    code.reset();
    // An error other than zero goes to the failure callback unchanged, here -10104.
    Requests().SetPurgatoryResultData(Json{{"error", -10104}}, false, keep, fail);
    EXPECT_EQ(code, -10104);
}

TEST_F(SideModeRequests, FallenAngelRunsAreStartedEndedAfterTheirTimeAndSweptPerBoss) {
    // Type 1 selects Uriel, so the refresh fills Uriel's fields and must leave Michael's alone.
    client.fallenAngelType = 1;
    bool refreshed = false, ranked = false;
    // Two answers come back, the boss record and the ranking, each with its own pair of callbacks;
    // the wait needs both.
    Requests().RefreshArenaOfFallenAngel([&] { refreshed = true; }, [] { FAIL() << "refresh failed"; },
                                         [&] { ranked = true; }, [] { FAIL() << "ranking failed"; });
    ASSERT_TRUE(RunUntil([&] { return refreshed && ranked; }));
    EXPECT_EQ(client.urielLeftEnterCount, 2);
    EXPECT_EQ(client.urielScoreRank, 0);
    EXPECT_EQ(client.michaelLeftEnterCount, 0) << "Michael's copy untouched";

    ASSERT_EQ(WaitCode([&](auto ok, auto fail) { Requests().StartArenaOfFallenAngel(ok, fail); }), std::nullopt);
    serverNow += std::chrono::seconds(61);
    std::optional<int32_t> reward;
    // the server takes the score again from the damage text and pays its rank, for a hero whose kept
    // records deal that damage
    backend.server().WithStore([&](server::Store& st) {
        // Has to be written before the end request, because the server judges the damage by the
        // hero stored for this player.
        testsupport::WriteKeptHero(st, client.User()->PlayerId);
        return 0;
    });
    // The score and the damage text sent below must describe the same damage, so the score is
    // computed from the same 1000000000.
    const int32_t score = FallenAngelScore(BigInteger(1000000000));
    ASSERT_EQ(WaitCode([&](auto ok, auto fail) {
                  Requests().EndArenaOfFallenAngel([&, ok](int32_t n) { reward = n; ok(); }, fail, score, 1, "1000000000", false);
              }),
              std::nullopt);
    ASSERT_TRUE(reward);
    EXPECT_GT(*reward, 0);
    const std::int32_t afterRun = client.urielLeftEnterCount;
    std::optional<int32_t> swept;
    ASSERT_EQ(WaitCode([&](auto ok, auto fail) {
                  Requests().SweepArenaOfFallenAngel([&, ok](int32_t n) { swept = n; ok(); }, fail, 1);
              }),
              std::nullopt);
    // The sweep pays what the run has just earned. With the two entries at the start, one run and
    // one sweep bring the count to 0.
    EXPECT_EQ(swept, reward);
    EXPECT_EQ(client.urielLeftEnterCount, 0) << afterRun;
    EXPECT_EQ(client.michaelLeftEnterCount, 0);
    // no entries and no keys left
    EXPECT_EQ(WaitCode([&](auto ok, auto fail) { Requests().StartArenaOfFallenAngel(ok, fail); }),
              static_cast<int32_t>(NetWorkErrorCode::ARENA_OF_FALLEN_ANGEL_NONE_LEFTCOUNT));
}

TEST(FallenAngelArguments, BossNamesAndTheResetDate) {
    EXPECT_EQ(ServerNetworkManager_SideModes::FallenAngelTypeName(0), "Mechael");
    EXPECT_EQ(ServerNetworkManager_SideModes::FallenAngelTypeName(1), "Uriel");
    // An index without a name is turned into its number as text instead of failing.
    EXPECT_EQ(ServerNetworkManager_SideModes::FallenAngelTypeName(7), "7");
    using namespace std::chrono;
    // One minute before midnight UTC must still give the same day. Month and day are padded to two
    // digits, month first: 03/07/2024.
    const UtcTime day = sys_days{year{2024} / 3 / 7} + hours(23) + minutes(59);
    EXPECT_EQ(ServerNetworkManager_SideModes::ResetDate(day), "03/07/2024");
    EXPECT_EQ(ServerNetworkManager_SideModes::ResetDate(sys_days{year{2026} / 12 / 31}), "12/31/2026");
}

} // namespace
