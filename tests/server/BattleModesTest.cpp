// The rune dungeon, purgatory and the fallen-angel arena as the server keeps them, on a manual clock:
// entries free and paid, floors unlocked and cleared, the one open battle, rewards and sweeps.
#include <gtest/gtest.h>

#include <functional>

#include "game/model/NetWorkErrorCode.h"
#include "game/model/FallenAngelScore.h"
#include "server/functions/Catalog.h"
#include "server/functions/PowerEstimate.h"
#include "ServerTestSupport.h"
#include "support/KeptHero.h"

namespace {

using namespace servertest;

class BattleModes : public ::testing::Test {
protected:
    BattleModes() { SignInAgain(); }
    static server::ServerOptions Seeded(ManualClock& clock) {
        auto options = Options(clock);
        options.randomBelow = [](std::uint32_t bound) { return bound - 1; };
        return options;
    }
    void SignInAgain() {
        auto reply = SignIn(s, "modes-player");
        ticket = reply.data["SessionTicket"].get<std::string>();
        playerId = reply.data["PlayerId"].get<std::string>();
    }
    json Run(const std::string& function, json argument) {
        auto reply = Script(s, ticket, function, std::move(argument));
        EXPECT_TRUE(reply.ok) << function;
        EXPECT_FALSE(reply.data.contains("Error")) << function << " " << reply.data.dump();
        return reply.data["FunctionResult"];
    }
    std::int64_t Balance(const char* code) {
        return s.WithStore([&](server::Store& st) { return server::Balance(st, playerId, code); });
    }
    void Give(const char* code, std::int64_t amount) {
        s.WithStore([&](server::Store& st) { return server::ChangeBalance(st, playerId, code, amount); });
    }
    void Later(std::chrono::seconds by) { clock.now += by; }
    void NextDay() {
        Later(std::chrono::hours(24));
        SignInAgain();
    }
    // The player's kept records: a hero at the levels given (the caps by default).
    void Hero(int level = 1000, int gearLevel = 200) {
        s.WithStore([&](server::Store& st) {
            testsupport::WriteKeptHero(st, playerId, level, gearLevel);
            return 0;
        });
    }

    ManualClock clock;
    server::Server s{Seeded(clock)};
    std::string ticket, playerId;
};

// --- rune dungeon: refusals carry a reason

TEST_F(BattleModes, RuneDungeonRunsWinLoseSweepAndRefuseStarts) {
    Give("GE", 2000);
    auto refresh = [&] { return Run("runeDungeonRefresh", {{"QA", false}}); };
    auto start = [&] { return Run("runeDungeonStart", {{"QA", false}}); };
    auto end = [&](bool won, int floor) { return Run("runeDungeonEnd", {{"didWin", won}, {"floor", floor}, {"QA", false}}); };
    auto sweep = [&](int floor, int loops) {
        return Run("runeDungeonSweep", {{"floor", floor}, {"loopNumber", loops}, {"QA", false}});
    };
    const json fresh = refresh();
    EXPECT_EQ(fresh["error"], false);
    EXPECT_EQ(fresh["dailyLimitLeft"], 5);
    EXPECT_EQ(fresh["unlockedRuneFloor"], 1);
    EXPECT_EQ(fresh["clearedRuneFloor"], 0);
    EXPECT_EQ(sweep(1, 1)["reasonOfError"], "not_cleared_floor");
    EXPECT_EQ(end(true, 1)["reasonOfError"], "no_open_battle");

    // A win on floor 1: its dust and one rune of the grade drawn (the draw picks the last: grade B, rank 3).
    ASSERT_EQ(start()["error"], false);
    EXPECT_EQ(start()["reasonOfError"], "unfinished_last_battle");
    Later(std::chrono::seconds(20));
    json won = end(true, 1);
    EXPECT_EQ(won["requiredGem"], 0);
    EXPECT_EQ(won["rewardRuneDust"], 10);
    EXPECT_EQ(json::parse(won["rewardRunes"].get<std::string>()), json::array({"rune_hyper_03"}));
    EXPECT_EQ(won["isNew"], true);
    EXPECT_EQ(Balance("RD"), 10);
    EXPECT_EQ(refresh()["clearedRuneFloor"], 1);

    // A loss pays nothing.
    start();
    json lost = end(false, 1);
    EXPECT_EQ(lost["rewardRunes"], "[]");
    EXPECT_EQ(lost["rewardRuneDust"], 0);

    // Two swept runs are the third and fourth entries: 300 and 700 gems.
    json swept = sweep(1, 2);
    EXPECT_EQ(swept["requiredGem"], 1000);
    EXPECT_EQ(swept["rewardRuneDust"], 20);
    EXPECT_EQ(json::parse(swept["rewardRunes"].get<std::string>()).size(), 2u);
    EXPECT_EQ(Balance("GE"), 1000);
    EXPECT_EQ(sweep(1, 2)["reasonOfError"], "exceeded_daily_limit");

    // A run reported on a locked floor closes without reward; the day's five entries are spent.
    start();
    EXPECT_EQ(end(true, 2)["reasonOfError"], "locked_floor");
    EXPECT_EQ(refresh()["dailyLimitLeft"], 0);
    EXPECT_EQ(start()["reasonOfError"], "exceeded_daily_limit");
    EXPECT_EQ(Balance("GE"), 300);

    NextDay();
    EXPECT_EQ(refresh()["dailyLimitLeft"], 5);
}

TEST_F(BattleModes, RuneDungeonFloorsUnlockInOrderForDustOnceTheFloorBelowIsCleared) {
    auto unlock = [&](int floor, int hotTime) {
        return Run("runeDungeonFloorUnlock", {{"targetFloor", floor}, {"QA", false}, {"hotTimeRuneDust", hotTime},
                                             {"HotTimeItemLimitContainerList", json::array()}});
    };
    EXPECT_EQ(unlock(2, 0)["reasonOfError"], "rune_floor_unlock_not_cleared");
    Run("runeDungeonStart", {{"QA", false}});
    Later(std::chrono::seconds(20));
    Run("runeDungeonEnd", {{"didWin", true}, {"floor", 1}, {"QA", false}});
    EXPECT_EQ(unlock(3, 0)["reasonOfError"], "rune_floor_unlock_wrong_floor");
    EXPECT_EQ(unlock(2, 0)["reasonOfError"], "not_enough_rune_dust"); // 10 of 100
    // hot-time dust counts once the day's hot-time window has opened (12:00 UTC), up to the day's cap
    Give("RD", 80);
    EXPECT_EQ(unlock(2, 15)["reasonOfError"], "not_enough_rune_dust") << "before the window no drop fell";
    Later(std::chrono::hours(11) + std::chrono::minutes(30));
    const json unlocked = unlock(2, 15);
    EXPECT_EQ(unlocked["error"], false);
    EXPECT_EQ(unlocked["remainingRuneDust"], 5);
    EXPECT_EQ(Balance("RD"), 5);
    EXPECT_EQ(Run("runeDungeonRefresh", {{"QA", false}})["unlockedRuneFloor"], 2);
}

// --- purgatory: integer codes

int Code(game::NetWorkErrorCode code) { return static_cast<int>(code); }

// --- every mode: a run is won no sooner than the mode's own timings allow

TEST_F(BattleModes, AWinSoonerThanTheRunsOwnTimingsAllowClosesTheRunUnpaid) {
    const json before{{"Gold", "0"}, {"Heart", "0"}, {"EnhanceStone", 0}};
    struct Mode {
        const char* name;
        std::function<void()> start;
        std::function<json()> win;
        std::function<std::int64_t()> cleared;
        const char* refusalKey; // the reply's key and value of the refusal, and "error" of a paid win
        json refusal;
        json paid;
    } modes[] = {
        {"rune dungeon", [&] { Run("runeDungeonStart", {{"QA", false}}); },
         [&] { return Run("runeDungeonEnd", {{"didWin", true}, {"floor", 1}, {"QA", false}}); },
         [&] { return Run("runeDungeonRefresh", {{"QA", false}})["clearedRuneFloor"].get<std::int64_t>(); },
         "reasonOfError", "too_short_run", false},
        {"purgatory", [&] { Run("purgatoryStart", {{"QA", false}, {"floor", 0}, {"Count", 1}}); },
         [&] { return Run("purgatoryEnd", {{"isWin", true}, {"QA", false}, {"floor", 0}, {"beforeAmount", before}}); },
         [&] { return Run("refreshPurgatory", {{"QA", false}})["clearedFloor"].get<std::int64_t>(); },
         "error", Code(game::NetWorkErrorCode::ARGS_SETTING_ERROR), 0},
    };
    for (const Mode& m : modes) {
        const std::int64_t gems = Balance("GE"), dust = Balance("RD");
        m.start();
        Later(std::chrono::seconds(4)); // both need 5 s at the least
        EXPECT_EQ(m.win().value(m.refusalKey, json()), m.refusal) << m.name;
        EXPECT_EQ(m.cleared(), 0) << m.name;
        EXPECT_EQ(Balance("GE"), gems) << m.name;
        EXPECT_EQ(Balance("RD"), dust) << m.name;
        // the run was closed: the next one starts, and won in time it is paid
        m.start();
        Later(std::chrono::seconds(5));
        EXPECT_EQ(m.win().value("error", json()), m.paid) << m.name;
        EXPECT_EQ(m.cleared(), 1) << m.name;
    }
}

TEST_F(BattleModes, PurgatoryClimbsAFloorPerWinSweepsTheLastAndRefusesStarts) {
    using C = game::NetWorkErrorCode;
    const json before{{"Gold", "0"}, {"Heart", "0"}, {"EnhanceStone", 0}};
    auto start = [&](int floor, int count) { return Run("purgatoryStart", {{"QA", false}, {"floor", floor}, {"Count", count}})["error"]; };
    auto end = [&](bool won, int floor) {
        return Run("purgatoryEnd", {{"isWin", won}, {"QA", false}, {"floor", floor}, {"beforeAmount", before}});
    };
    auto sweep = [&](int floor, int count) {
        return Run("purgatorySweep", {{"QA", false}, {"floor", floor}, {"beforeAmount", before}, {"count", count}});
    };
    auto refresh = [&] { return Run("refreshPurgatory", {{"QA", false}}); };
    EXPECT_EQ(refresh()["leftEnterCount"], 4); // two free, two extra
    EXPECT_EQ(end(true, 0)["error"], Code(C::NOT_OPEN_CONTENT));
    EXPECT_EQ(start(1, 1), Code(C::PURGATORY_FLOOR_NOTMATCH));
    EXPECT_EQ(start(-1, 1), Code(C::PURGATORY_FLOOR_ZERO_OR_NEGATIVE)); // no floor cleared to sweep

    // The first win: the floor reward and its first-clear reward, both gems.
    ASSERT_EQ(start(0, 1), 0);
    EXPECT_EQ(start(0, 1), Code(C::NOT_OPEN_CONTENT));
    EXPECT_EQ(end(true, 1)["error"], Code(C::PURGATORY_FLOOR_NOTMATCH));
    Later(std::chrono::seconds(30));
    json won = end(true, 0);
    EXPECT_EQ(won["RewardItemId"], "GEM");
    EXPECT_EQ(won["RewardItemCount"], "50");
    EXPECT_EQ(won["FirstClearItemId"], "GEM");
    EXPECT_EQ(won["FirstClearItemCount"], "300");
    EXPECT_EQ(won["exEnterCost"], 0);
    EXPECT_EQ(Balance("GE"), 350);
    EXPECT_EQ(refresh()["clearedFloor"], 1);

    // A loss on floor 2 keeps the floor and pays nothing.
    ASSERT_EQ(start(1, 1), 0);
    const json lost = end(false, 1);
    EXPECT_EQ(lost["error"], 0);
    EXPECT_FALSE(lost.contains("RewardItemId"));
    EXPECT_EQ(refresh()["clearedFloor"], 1);

    // The two extra entries swept on floor 1: 100 then 200 gems, twice the floor reward.
    ASSERT_EQ(start(0, 2), 0);
    EXPECT_EQ(sweep(0, 1)["error"], Code(C::PURGATORY_REWARDAMOUNT_WRONG));
    json swept = sweep(0, 2);
    EXPECT_EQ(swept["RewardItemCount"], "100");
    EXPECT_EQ(swept["exEnterCost"], 300);
    EXPECT_EQ(Balance("GE"), 350 - 300 + 100);
    EXPECT_FALSE(swept.contains("FirstClearItemId"));
    EXPECT_EQ(start(1, 1), Code(C::PURGATORY_NONE_LEFTCOUNT));

    // The next day the free entries return; an extra one needs its gems.
    NextDay();
    Give("GE", -Balance("GE"));
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(start(1, 1), 0);
        end(false, 1);
    }
    EXPECT_EQ(start(1, 1), Code(C::PURGATORY_NOT_ENOUGHCOST));
}

// --- fallen-angel arena

TEST_F(BattleModes, FallenAngelPaysTheRecomputedRankAfterTheRunsTimeAndSweepsAtTheBestRank) {
    using C = game::NetWorkErrorCode;
    auto args = [](const char* boss) { return json{{"QA", false}, {"FallenAngelType", boss}}; };
    auto start = [&](const char* boss = "Mechael") { return Run("startArenaOfFallenAngel", args(boss))["error"]; };
    auto end = [&](const std::string& damage, int score, bool quit = false) {
        json a = args("Mechael");
        a.update({{"score", score}, {"scoreRank", 1}, {"damage", damage}, {"didQuit", quit}});
        return Run("endArenaOfFallenAngel", a);
    };
    auto refresh = [&](const char* boss) {
        json a = args(boss);
        a["resetDate"] = "12/27/2026";
        return Run("refreshArenaOfFallenAngel", a);
    };
    auto sweep = [&](int runs) {
        json a = args("Mechael");
        a["clearCount"] = runs;
        return Run("sweepArenaOfFallenAngel", a);
    };
    const std::string huge = "1" + std::string(44, '0'); // score 1013137: rank 2
    Hero(); // whose power deals it

    EXPECT_EQ(refresh("Mechael")["leftEnterCount"], 2);
    EXPECT_EQ(sweep(1)["error"], Code(C::NOT_OPEN_CONTENT)); // no rank yet
    EXPECT_EQ(end("0", 0, true)["error"], Code(C::NOT_OPEN_CONTENT));

    // An end before the run's 60 s could have passed is not paid, and closes the run.
    ASSERT_EQ(start(), 0);
    EXPECT_EQ(start(), Code(C::NOT_OPEN_CONTENT));
    Later(std::chrono::seconds(30));
    EXPECT_EQ(end(huge, 1013137)["error"], Code(C::ARGS_SETTING_ERROR));

    // A whole run: the score must be the damage's; the rank and reward are the server's.
    ASSERT_EQ(start(), 0);
    Later(std::chrono::seconds(65));
    json paid = end(huge, 1013137);
    EXPECT_EQ(paid["error"], 0);
    EXPECT_EQ(paid["rewardCount"], 3);
    json michael = refresh("Mechael");
    EXPECT_EQ(michael["scoreRank"], 2);
    EXPECT_EQ(michael["currentCurrency"], 3);
    EXPECT_EQ(michael["leftEnterCount"], 0);

    // With the free entries spent, a run takes a key; a quit pays nothing.
    EXPECT_EQ(start(), Code(C::ARENA_OF_FALLEN_ANGEL_NONE_LEFTCOUNT));
    Give("KA", 1);
    ASSERT_EQ(start(), 0);
    EXPECT_EQ(Balance("KA"), 0);
    Later(std::chrono::seconds(65));
    EXPECT_EQ(end(huge, 999)["error"], Code(C::ARGS_SETTING_ERROR)); // a score the damage does not give
    ASSERT_EQ(start(), Code(C::ARENA_OF_FALLEN_ANGEL_NONE_LEFTCOUNT));

    // Sweeps pay the best rank per run, for keys; Uriel's day is untouched.
    EXPECT_EQ(sweep(2)["error"], Code(C::ARENA_OF_FALLEN_ANGEL_NONE_LEFTCOUNT));
    Give("KA", 2);
    json swept = sweep(2);
    EXPECT_EQ(swept["rewardCount"], 6);
    EXPECT_EQ(swept["leftEnterCount"], 0);
    EXPECT_EQ(refresh("Mechael")["currentCurrency"], 9);
    json uriel = refresh("Uriel");
    EXPECT_EQ(uriel["leftEnterCount"], 2);
    EXPECT_EQ(uriel["scoreRank"], 0);
    EXPECT_EQ(uriel["currentCurrency"], 0);
    ASSERT_EQ(start("Uriel"), 0);
    EXPECT_EQ(Run("endArenaOfFallenAngel", json{{"QA", false}, {"FallenAngelType", "Uriel"}, {"score", 0}, {"scoreRank", 0},
                                              {"damage", "0"}, {"didQuit", true}})["rewardCount"],
              0);
    EXPECT_EQ(Run("startArenaOfFallenAngel", args("Gabriel"))["error"], Code(C::ARGS_SETTING_ERROR));
}

// A run's damage is the player's to report, but no more than the power of its kept records deals in the
// run's time (with the estimate's margin): beyond it the run closes unpaid and no rank is kept.
TEST_F(BattleModes, AFallenAngelDamageBeyondThePlayersPowerInTheRunIsNotPaid) {
    using C = game::NetWorkErrorCode;
    const json michael{{"QA", false}, {"FallenAngelType", "Mechael"}};
    auto run = [&](const std::string& damage) {
        EXPECT_EQ(Run("startArenaOfFallenAngel", michael)["error"], 0);
        Later(std::chrono::seconds(65));
        json end = michael;
        end.update({{"score", game::FallenAngelScore(*game::BigInteger::Parse(damage))}, {"scoreRank", 1},
                    {"damage", damage}, {"didQuit", false}});
        return Run("endArenaOfFallenAngel", end);
    };
    auto refresh = [&] {
        json a = michael;
        a["resetDate"] = "12/27/2026";
        return Run("refreshArenaOfFallenAngel", a);
    };
    Hero(100, 1); // a hero of level 100: far below the caps
    const game::BigInteger bound = s.WithStore([&](server::Store& st) {
        return server::DamagePerSecondBound(st, s.titleData(), playerId);
    }) * game::BigInteger(60 + server::kRunSlackSeconds) * game::BigInteger(server::kPowerMargin);
    ASSERT_LT(bound, *game::BigInteger::Parse("1" + std::string(44, '0'))) << "the hero is weak beside the boss";

    const json forged = run((bound + 1).ToString());
    EXPECT_EQ(forged["error"], Code(C::ARGS_SETTING_ERROR));
    EXPECT_EQ(refresh()["currentCurrency"], 0) << "nothing paid";
    EXPECT_EQ(refresh()["scoreRank"], 0) << "no rank kept";
    EXPECT_EQ(Run("sweepArenaOfFallenAngel", {{"QA", false}, {"FallenAngelType", "Mechael"}, {"clearCount", 1}})["error"],
              Code(C::NOT_OPEN_CONTENT))
        << "nothing to sweep at";

    const json honest = run(bound.ToString());
    EXPECT_EQ(honest["error"], 0) << "the bound itself is the hero's to deal";
}

// --- sweep counts: every count is held against the entries and the currency the server keeps

TEST_F(BattleModes, ASweepCountBeyondTheEntriesOrTheCurrencyHeldIsRefusedAndTakesNothing) {
    using C = game::NetWorkErrorCode;
    const json before{{"Gold", "0"}, {"Heart", "0"}, {"EnhanceStone", 0}};
    // floor 1 of the rune dungeon and of purgatory cleared, Michael ranked: one entry of each used
    Run("runeDungeonStart", {{"QA", false}});
    Later(std::chrono::seconds(20));
    Run("runeDungeonEnd", {{"didWin", true}, {"floor", 1}, {"QA", false}});
    Run("purgatoryStart", {{"QA", false}, {"floor", 0}, {"Count", 1}});
    Later(std::chrono::seconds(30));
    Run("purgatoryEnd", {{"isWin", true}, {"QA", false}, {"floor", 0}, {"beforeAmount", before}});
    const json michael{{"QA", false}, {"FallenAngelType", "Mechael"}};
    Hero();
    Run("startArenaOfFallenAngel", michael);
    Later(std::chrono::seconds(65));
    json end = michael;
    end.update({{"score", 1013137}, {"scoreRank", 1}, {"damage", "1" + std::string(44, '0')}, {"didQuit", false}});
    ASSERT_EQ(Run("endArenaOfFallenAngel", end)["error"], 0);
    Give("GE", -Balance("GE"));

    auto rune = [&](int loops) {
        return Run("runeDungeonSweep", {{"floor", 1}, {"loopNumber", loops}, {"QA", false}}).value("reasonOfError", "");
    };
    auto purgatory = [&](int count) { return Run("purgatoryStart", {{"QA", false}, {"floor", 0}, {"Count", count}})["error"].get<int>(); };
    auto angel = [&](int runs) {
        json a = michael;
        a["clearCount"] = runs;
        return Run("sweepArenaOfFallenAngel", a)["error"].get<int>();
    };
    struct Case {
        const char* what;
        std::function<bool()> refused;
    };
    // rune dungeon: four entries left, the next free, then 300 and 700 gems; purgatory: three left, the
    // last two paid; Michael: one free entry, then the keys held
    const Case cases[] = {
        {"rune runs past the day's entries", [&] { return rune(5) == "exceeded_daily_limit"; }},
        {"rune runs into a paid entry without gems", [&] { return rune(2) == "not_enough_gem"; }},
        {"a rune count of none", [&] { return rune(0) == "invalid_loop_number"; }},
        {"purgatory entries past the day's", [&] { return purgatory(4) == Code(C::PURGATORY_OVER_TOTAL_LEFTCOUNT); }},
        {"purgatory extra entries without gems", [&] { return purgatory(2) == Code(C::PURGATORY_NOT_ENOUGHCOST); }},
        {"a purgatory count of none", [&] { return purgatory(0) == Code(C::ARGS_SETTING_ERROR); }},
        {"fallen-angel runs past the free entry without keys", [&] { return angel(2) == Code(C::ARENA_OF_FALLEN_ANGEL_NONE_LEFTCOUNT); }},
        {"a fallen-angel count of none", [&] { return angel(0) == Code(C::ARGS_SETTING_ERROR); }},
    };
    const json runeBefore = Run("runeDungeonRefresh", {{"QA", false}});
    const json purgatoryBefore = Run("refreshPurgatory", {{"QA", false}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(c.refused());
        EXPECT_EQ(Balance("GE"), 0);
        EXPECT_EQ(Balance("RD"), 10) << "floor 1's clear only";
    }
    EXPECT_EQ(Run("runeDungeonRefresh", {{"QA", false}})["dailyLimitLeft"], runeBefore["dailyLimitLeft"]);
    EXPECT_EQ(Run("refreshPurgatory", {{"QA", false}})["leftEnterCount"], purgatoryBefore["leftEnterCount"]);

    // the counts the entries and currency cover go through
    EXPECT_EQ(rune(1), "");
    EXPECT_EQ(purgatory(1), 0);
    EXPECT_EQ(Run("purgatorySweep", {{"QA", false}, {"floor", 0}, {"beforeAmount", before}, {"count", 1}})["error"], 0);
    Give("KA", 2);
    EXPECT_EQ(angel(3), 0) << "the free entry and two keys";
    EXPECT_EQ(Balance("KA"), 0);
}

} // namespace
