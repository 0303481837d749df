// A writing request rehearsed on a reading connection and replayed at the writer: its writes are kept
// only when every read gives at the writer what the rehearsal saw, so that a row another request changed
// in between, or one the request wrote itself before reading it, sends the request to run again; rows
// it did not read may change freely, a savepoint it rolled back leaves nothing, a count of changed rows
// it was told holds at the writer or sends it to run again, and what cannot be held back (a transaction
// of its own) spoils the rehearsal. Through the server, the
// sign-ins and syncs answer and keep the same with rehearsals as without.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "game/model/RecordJson.h"
#include "game/model/ServerInventoryModel.h"
#include "game/model/ServerUserModel.h"
#include "server/Rehearsal.h"
#include "server/Server.h"
#include "server/Store.h"
#include "support/TempDir.h"
#include "ServerTestSupport.h"

namespace {

using server::Rehearsal;
using server::Store;
using nlohmann::json;

// A balance kept per player, with the writer and one reading connection on one file.
struct World {
    testsupport::TempDir dir;
    std::unique_ptr<Store> writer, reader;

    World() {
        writer = std::make_unique<Store>(dir / "world.db");
        writer->Exec("CREATE TABLE balances (player TEXT PRIMARY KEY, gems INTEGER NOT NULL)");
        writer->Exec("CREATE TABLE notes (player TEXT, text TEXT)");
        writer->Exec("INSERT INTO balances VALUES ('ann', 10), ('bob', 20)");
        reader = std::make_unique<Store>(dir / "world.db", Store::ReadOnly{});
    }
    std::optional<std::int64_t> Gems(const std::string& player) {
        auto st = writer->Prepare("SELECT gems FROM balances WHERE player = ?");
        st.Bind(1, player);
        return st.Step() ? std::optional(st.Int(0)) : std::nullopt;
    }
    int Notes() {
        auto st = writer->Prepare("SELECT COUNT(*) FROM notes");
        st.Step();
        return static_cast<int>(st.Int(0));
    }
};

// A request that pays `amount` gems to a player onto what it read, and notes it.
void Pay(Store& st, const std::string& player, std::int64_t amount) {
    auto read = st.Prepare("SELECT gems FROM balances WHERE player = ?");
    read.Bind(1, player);
    const std::int64_t gems = read.Step() ? read.Int(0) : 0;
    st.Prepare("INSERT INTO balances (player, gems) VALUES (?, ?) ON CONFLICT (player) DO UPDATE SET gems = excluded.gems")
        .Bind(1, player)
        .Bind(2, gems + amount)
        .Run();
    st.Prepare("INSERT INTO notes (player, text) VALUES (?, 'paid')").Bind(1, player).Run();
}

TEST(Rehearsal, ItsWritesAreKeptOnlyWhenEveryReadStillGivesWhatItSaw) {
    struct Case {
        const char* what;
        std::function<void(Store&)> request;
        std::function<void(Store&)> between; // another request, committed after the rehearsal
        bool kept;
        std::int64_t annAfter, bobAfter; // their gems once kept, or as `between` left them (-1: none)
    } cases[] = {
        {"nothing changed", [](Store& st) { Pay(st, "ann", 5); }, [](Store&) {}, true, 15, 20},
        {"a row it did not read changed", [](Store& st) { Pay(st, "ann", 5); },
         [](Store& w) { w.Exec("UPDATE balances SET gems = 99 WHERE player = 'bob'"); }, true, 15, 99},
        {"the row it read changed", [](Store& st) { Pay(st, "ann", 5); },
         [](Store& w) { w.Exec("UPDATE balances SET gems = 12 WHERE player = 'ann'"); }, false, 12, 20},
        {"the row it read went", [](Store& st) { Pay(st, "ann", 5); },
         [](Store& w) { w.Exec("DELETE FROM balances WHERE player = 'ann'"); }, false, -1, 20},
        {"a row came where it saw none", [](Store& st) { Pay(st, "cid", 5); },
         [](Store& w) { w.Exec("INSERT INTO balances VALUES ('cid', 7)"); }, false, 10, 20},
        {"it reads a row it wrote itself",
         [](Store& st) {
             Pay(st, "ann", 5);
             Pay(st, "ann", 5);
         },
         [](Store&) {}, false, 10, 20},
        {"a savepoint it rolled back",
         [](Store& st) {
             st.Prepare("SAVEPOINT attempt").Run();
             Pay(st, "bob", 1);
             st.Prepare("ROLLBACK TO attempt").Run();
             st.Prepare("RELEASE attempt").Run();
             Pay(st, "ann", 5);
         },
         [](Store&) {}, true, 15, 20},
        {"it counted the rows a write changed, and none did",
         [](Store& st) {
             st.Prepare("UPDATE balances SET gems = 1 WHERE player = 'nobody'").Run();
             if (st.Changes() == 0) Pay(st, "ann", 5);
         },
         [](Store&) {}, true, 15, 20},
        {"it counted the rows a write changed, and one did",
         [](Store& st) {
             st.Prepare("UPDATE balances SET gems = gems + 1 WHERE player = 'bob'").Run();
             if (st.Changes() == 0) Pay(st, "ann", 5);
         },
         [](Store&) {}, false, 10, 20},
    };
    for (const auto& c : cases) {
        World world;
        std::optional<Rehearsal> rehearsal;
        {
            server::Transaction snapshot(*world.reader);
            rehearsal.emplace(*world.reader);
            c.request(rehearsal->store());
        }
        EXPECT_FALSE(rehearsal->spoiled()) << c.what;
        EXPECT_TRUE(rehearsal->writes()) << c.what;
        EXPECT_EQ(world.Notes(), 0) << c.what << ": a rehearsal wrote";
        c.between(*world.writer);

        server::Transaction turn(*world.writer);
        world.writer->Prepare("SAVEPOINT replay").Run();
        const bool kept = rehearsal->Replay(*world.writer);
        if (!kept) world.writer->Prepare("ROLLBACK TO replay").Run();
        world.writer->Prepare("RELEASE replay").Run();
        turn.Commit();
        EXPECT_EQ(kept, c.kept) << c.what;
        EXPECT_EQ(world.Gems("ann").value_or(-1), c.annAfter) << c.what;
        EXPECT_EQ(world.Gems("bob").value_or(-1), c.bobAfter) << c.what;
        EXPECT_EQ(world.Notes(), kept ? 1 : 0) << c.what;
    }
}

TEST(Rehearsal, WhatCannotBeHeldBackSpoilsItEvenWhenTheRequestCatchesIt) {
    struct Case {
        const char* what;
        std::function<void(Store&)> request;
    } cases[] = {
        {"changed rows counted after a read",
         [](Store& st) {
             st.Prepare("SELECT gems FROM balances").Run();
             (void)st.Changes();
         }},
        {"a transaction of its own", [](Store& st) { server::Transaction own(st); }},
        {"a statement run unprepared", [](Store& st) { st.Exec("DELETE FROM notes"); }},
        {"a row taken from a write", [](Store& st) {
             auto write = st.Prepare("UPDATE balances SET gems = 1 WHERE player = 'ann' RETURNING gems");
             write.Step();
             (void)write.Int(0);
         }},
    };
    for (const auto& c : cases) {
        World world;
        server::Transaction snapshot(*world.reader);
        Rehearsal rehearsal(*world.reader);
        try {
            c.request(rehearsal.store());
        } catch (const std::exception&) {
            // a request's own catch swallows it
        }
        EXPECT_TRUE(rehearsal.spoiled()) << c.what;
        EXPECT_FALSE(rehearsal.Replay(*world.writer)) << c.what;
        EXPECT_EQ(world.Gems("ann").value_or(-1), 10) << c.what;
    }
}

json InventorySync(std::int64_t version, std::int64_t gems, std::int64_t gemVersion) {
    game::ServerInventoryModel inv;
    inv.SyncVersion = version;
    inv.UnsyncedGem = gems;
    return json{{"FunctionName", "syncPlayerInventoryData"},
                {"FunctionParameter",
                 {{"gemsChange", gems}, {"unsyncedGemChangeVersion", gemVersion}, {"inventoryData", game::ToJson(inv)}}}};
}

// The same player's sign-ins and syncs, accepted, refused and paid, on one world that rehearses them
// and one that does not: every answer and the records kept at the end are the same.
TEST(RehearsedRequests, SignInsAndSyncsAnswerAndKeepTheSameAsRunAtTheWriter) {
    struct World {
        explicit World(bool rehearse) {
            auto options = servertest::Options(clock, dir / "world.db");
            options.rehearseWrites = rehearse;
            options.rehearseWhenIdle = true;
            options.requestSteps = [this](std::string_view, server::RequestStep step) {
                if (step == server::RequestStep::Replayed) ++replayed;
            };
            server = std::make_unique<server::Server>(options);
        }
        servertest::ManualClock clock;
        testsupport::TempDir dir;
        std::unique_ptr<server::Server> server;
        std::string ticket;
        std::atomic<int> replayed{0}; // requests whose rehearsal the writer kept
    };
    World rehearsing(true), atTheWriter(false);

    auto user = [](std::int64_t version, int achievementLevels) {
        game::ServerUserModel u;
        u.SyncVersion = version;
        u.StageProgress = 5;
        u.KillCountForBestStage = 3;
        u.BaseAttackLevel = 10;
        if (achievementLevels > 0) u.AchievementInfo.push_back({{}, "achievement_10", 0, 0, achievementLevels, false});
        return json{{"FunctionName", "syncPlayerDataV2"},
                    {"FunctionParameter",
                     {{"localCacheLost", false}, {"userData", game::ToJson(u)}, {"progressValue", 0}, {"stageProgress", 5},
                      {"dps", 69310}, {"killedMobsForCurrentStage", 3}, {"syncOrigin", "test"},
                      {"userEnchantScrollData", "{}"}}}};
    };
    const auto inventory = InventorySync;
    const json steps[] = {
        user(0, 0),          // the first sync
        inventory(0, 0, 1),  // the inventory: the version moves on
        user(0, 0),          // a stale version: refused
        user(1, 2),          // achievement levels claimed: paid
        inventory(1, -5, 2), // gems spent
        inventory(1, -5, 2), // the same again: the lost answer's resend
        {{"FunctionName", "syncPlayerDataV2"}, {"FunctionParameter", {{"userData", "not a record"}}}},
    };
    for (World* w : {&rehearsing, &atTheWriter}) {
        const auto signedIn = servertest::SignIn(*w->server, "rehearsed-player");
        ASSERT_TRUE(signedIn.ok) << signedIn.error.message;
        w->ticket = signedIn.data.value("SessionTicket", "");
    }
    for (size_t i = 0; i < std::size(steps); ++i) {
        const int replayedBefore = rehearsing.replayed;
        const auto a = rehearsing.server->Handle("/Client/ExecuteCloudScript", steps[i], rehearsing.ticket);
        const auto b = atTheWriter.server->Handle("/Client/ExecuteCloudScript", steps[i], atTheWriter.ticket);
        EXPECT_EQ(a.ok, b.ok) << "step " << i;
        EXPECT_EQ(a.data.value("FunctionResult", json()), b.data.value("FunctionResult", json())) << "step " << i;
        // a sync of the inventory reads nothing it wrote itself: the writer only replays it
        if (i == 1) {
            EXPECT_EQ(rehearsing.replayed, replayedBefore + 1) << "step " << i;
        }
        if (i == 3) {
            // signed in again between the syncs, as a game that started again
            for (World* w : {&rehearsing, &atTheWriter}) {
                const int signInsBefore = w->replayed;
                const auto again = w->server->Handle("/Client/LoginWithCustomID", {{"CustomId", "rehearsed-player"}}, "");
                ASSERT_TRUE(again.ok) << again.error.message;
                w->ticket = again.data.value("SessionTicket", "");
                if (w == &rehearsing) {
                    EXPECT_EQ(w->replayed, signInsBefore + 1) << "the sign-in again";
                }
            }
        }
    }
    EXPECT_EQ(atTheWriter.replayed, 0);
    const auto keptA = rehearsing.server->Handle("/Client/GetUserReadOnlyData", json::object(), rehearsing.ticket);
    const auto keptB = atTheWriter.server->Handle("/Client/GetUserReadOnlyData", json::object(), atTheWriter.ticket);
    ASSERT_TRUE(keptA.ok && keptB.ok);
    EXPECT_EQ(keptA.data, keptB.data);
}

// A request alone in the server runs at the idle writer at once: rehearsed, it would only make its
// reads twice. One that comes while the writer is taken is rehearsed beside it, and replayed once it is
// free; so is one that comes while another player's writing request is on its way to the writer.
TEST(RehearsedRequests, OnlyARequestBesideAnotherOrBehindTheWriterIsRehearsed) {
    servertest::ManualClock clock;
    testsupport::TempDir dir;
    std::mutex mutex;
    std::vector<server::RequestStep> steps;
    std::optional<std::promise<void>> rehearsed;
    // the next request to reach its turn is held there until `release`
    bool holdNext = false;
    std::promise<void> held, release;
    auto released = release.get_future().share();
    auto options = servertest::Options(clock, dir / "world.db");
    options.requestSteps = [&](std::string_view, server::RequestStep step) {
        bool hold = false;
        {
            std::lock_guard lock(mutex);
            steps.push_back(step);
            if (step == server::RequestStep::Rehearsed && rehearsed) rehearsed->set_value();
            hold = step == server::RequestStep::Turn && std::exchange(holdNext, false);
        }
        if (hold) {
            held.set_value();
            released.wait();
        }
    };
    server::Server s(options);
    const auto signedIn = servertest::SignIn(s, "one-player");
    ASSERT_TRUE(signedIn.ok) << signedIn.error.message;
    const std::string ticket = signedIn.data.value("SessionTicket", "");
    auto seen = [&](server::RequestStep step) {
        std::lock_guard lock(mutex);
        return std::count(steps.begin(), steps.end(), step);
    };
    const struct {
        const char* what;
        std::function<services::BackendReply()> request;
    } cases[] = {
        {"a sign-in", [&] { return servertest::SignIn(s, "one-player", false); }},
        {"an inventory sync", [&] { return s.Handle("/Client/ExecuteCloudScript", InventorySync(0, 0, 1), ticket); }},
    };
    for (const auto& c : cases) {
        steps.clear();
        const auto alone = c.request();
        EXPECT_TRUE(alone.ok) << c.what << ": " << alone.error.message;
        EXPECT_EQ(seen(server::RequestStep::Rehearsed), 0) << c.what << " with the writer idle";

        steps.clear();
        rehearsed.emplace();
        auto reached = rehearsed->get_future();
        std::future<services::BackendReply> reply;
        s.WithStore([&](Store&) {
            reply = std::async(std::launch::async, c.request);
            // the bound only ends a hang
            EXPECT_EQ(reached.wait_for(std::chrono::seconds(60)), std::future_status::ready) << c.what << " was not rehearsed";
            return 0;
        });
        const auto behind = reply.get();
        EXPECT_TRUE(behind.ok) << c.what << ": " << behind.error.message;
        EXPECT_EQ(seen(server::RequestStep::Replayed), 1) << c.what << " with the writer taken";
        rehearsed.reset();
    }

    // another player's sync held on its way to the writer, which stays idle
    const auto other = servertest::SignIn(s, "another-player");
    ASSERT_TRUE(other.ok) << other.error.message;
    {
        std::lock_guard lock(mutex);
        holdNext = true;
    }
    auto onItsWay = std::async(std::launch::async, [&] {
        return s.Handle("/Client/ExecuteCloudScript", InventorySync(0, 0, 1), other.data.value("SessionTicket", ""));
    });
    // the bound only ends a hang
    ASSERT_EQ(held.get_future().wait_for(std::chrono::seconds(60)), std::future_status::ready);
    for (const auto& c : cases) {
        {
            std::lock_guard lock(mutex);
            steps.clear();
        }
        const auto beside = c.request();
        EXPECT_TRUE(beside.ok) << c.what << ": " << beside.error.message;
        EXPECT_EQ(seen(server::RequestStep::Rehearsed), 1) << c.what << " beside another";
        EXPECT_EQ(seen(server::RequestStep::Replayed), 1) << c.what << " beside another";
    }
    release.set_value();
    const auto heldReply = onItsWay.get();
    EXPECT_TRUE(heldReply.ok) << heldReply.error.message;
}

} // namespace
