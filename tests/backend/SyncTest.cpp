/*
 * Checks how a player-data sync sends its two calls, settles gems and reports failures, first
 * against scripted answers and then against a real server run inside the test. A sync sends the
 * user record, waits for the answer, then sends the inventory record with the pending gem change;
 * only a good second answer moves that change into the balance. The scripted half runs on game
 * time, so its tests step the clock to land between the calls. The server half compares the
 * device's balance with the server's and follows the sync version both sides must agree on.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "game/backend/BackendClient.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/ServerInventoryModel.h"
#include "game/model/ServerUserModel.h"
#include "game/outgame/LocalServerCache.h"
#include "services/ServiceRegistry.h"
#include "support/FakeBackend.h"
#include "support/TestWorld.h"

using namespace game;
using testsupport::FakeBackend;

namespace {

// The sync against a backend the test answers: each call waits `latency` seconds of game time.
class SyncTest : public testsupport::TestWorld {
protected:
    // Members are initialised in declaration order, so the fake is in the registry before the
    // manager exists as long as backend stays declared above client.
    SyncTest()
        : backend(services::ServiceRegistry::Use<FakeBackend>()),
          client(engine::SceneObject::Create("Managers").AddComponent<ServerNetworkManager>()) {
        engine::SceneObject::Create("BalanceInfoManager").AddComponent<BalanceInfoManager>();
        BackendClient::SignedInPlayer()->PlayerId = "00000000000000AA";
        BackendClient::SignedInPlayer()->SessionTicket = "ticket";
        client.user = std::make_shared<UserModel>();
        client.inventory = std::make_shared<InventoryModel>();
        client.inventory->Gem(100);
        client.user->StageProgress = 42;
        client.user->KillCountForBestStage = 7;
        client.user->UnsyncedGemChangeCount = 3;
        backend.latency = 1.0;
        // The map is searched when a call arrives, so a test can swap answers between syncs. A
        // function with no entry gets a plain success without a sync version, which leaves the
        // client's version as it was.
        backend.answer = [this](const FakeBackend::Sent& s) {
            const std::string name = s.request.value("FunctionName", "");
            auto it = answers.find(name);
            return it != answers.end() ? it->second : FakeBackend::Script({{"error", false}});
        };
    }
    // The signed-in player is reached through static calls and can outlive the fixture, so its id
    // and ticket are dropped before the next test.
    ~SyncTest() override { BackendClient::ForgetAllCredentials(); }

    // Only starts the sync, with the local cache not lost; the test must then advance the clock
    // for the answers to arrive.
    void Sync(float delay = 0) {
        client.SyncPlayerData(false, "OnSyncButtonClick", [this] { ++successes; },
                              [this](const std::string& reason) { failures.push_back(reason); }, delay);
    }

    FakeBackend& backend;
    ServerNetworkManager& client;
    std::map<std::string, services::BackendReply> answers;
    int successes = 0;
    std::vector<std::string> failures;
};

// At one second per call the answers come at about 1 s and 2 s, so 3 s covers a whole sync. The
// pending -30 turns 100 settled gems into 70 and is counted as 30 used.
TEST_F(SyncTest, SendsBothRecordsInOrderAndSettlesTheGemsSent) {
    client.UnsyncedGem = -30;
    client.SyncPlayerData(true, "OnLogin", [this] { ++successes; }, [this](const std::string& r) { failures.push_back(r); });
    Advance(3);
    ASSERT_EQ(successes, 1);
    EXPECT_TRUE(failures.empty());

    const auto first = backend.Function("syncPlayerDataV2");
    const auto second = backend.Function("syncPlayerInventoryData");
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_LT(first[0].sentAt, second[0].sentAt);
    const Json& a = first[0].request["FunctionParameter"];
    EXPECT_EQ(a["localCacheLost"], true);
    EXPECT_EQ(a["syncOrigin"], "OnLogin");
    EXPECT_EQ(a["stageProgress"], 42);
    EXPECT_EQ(a["killedMobsForCurrentStage"], 7);
    // The smallest int32 stands for a DPS without a logarithm; 0 could not, because a DPS of 1
    // sends it.
    EXPECT_EQ(a["dps"], std::numeric_limits<int32_t>::min()) << "no battle: a DPS of 0";
    ASSERT_TRUE(a["userData"].is_string());
    ServerUserModel sentUser;
    ASSERT_TRUE(FromJson(sentUser, a["userData"].get<std::string>()));
    EXPECT_EQ(sentUser.StageProgress, 42);
    ServerInventoryModel sentInventory;
    ASSERT_TRUE(FromJson(sentInventory, second[0].request["FunctionParameter"]["inventoryData"].get<std::string>()));
    // The progress value covers both records although the inventory text follows only in the
    // second call, so both must be ready before the first goes out.
    EXPECT_EQ(a["progressValue"], sentUser.ProgressPoint() + sentInventory.ProgressPoint());
    EXPECT_TRUE(a["userEnchantScrollData"].is_string());
    EXPECT_EQ(first[0].request["GeneratePlayStreamEvent"], true);

    const Json& b = second[0].request["FunctionParameter"];
    EXPECT_EQ(b["gemsChange"], -30);
    EXPECT_EQ(b["unsyncedGemChangeVersion"], 3);
    EXPECT_EQ(client.Inventory()->Gem(), 70);
    EXPECT_EQ(client.UnsyncedGem, 0);
    EXPECT_EQ(client.UsedGem(), 30);
    EXPECT_EQ(client.User()->UnsyncedGemChangeCount, 3) << "never reset by the sync";
}

// The amount is read when the second call goes out, not when the sync starts: 10 - 4 + 20 = 26.
// The later -6 + 5 = -1 must survive the answer, so settling has to take off the 26 sent rather
// than clear the ledger. That leaves 100 + 26 = 126 settled and 125 in total.
TEST_F(SyncTest, GemsChangedWhileTheCallsWaitStayForTheNextSync) {
    client.UnsyncedGem = 10;
    Sync();
    Advance(0.5); // the first call waits: a spend and a gain, both sent with the second call
    client.UnsyncedGem += -4;
    client.UnsyncedGem += 20;
    // 1.2 s in all: past the first answer at 1 s, short of the second at 2 s.
    Advance(0.7); // the second call is out now
    ASSERT_EQ(backend.Function("syncPlayerInventoryData").size(), 1u);
    EXPECT_EQ(backend.Function("syncPlayerInventoryData")[0].request["FunctionParameter"]["gemsChange"], 26);
    client.UnsyncedGem += -6; // spent while the second call waits: not in this sync
    client.UnsyncedGem += 5;
    Advance(2);
    ASSERT_EQ(successes, 1);
    EXPECT_EQ(client.Inventory()->Gem(), 126);
    EXPECT_EQ(client.UnsyncedGem, -1);
    EXPECT_EQ(client.TotalGem(), 125) << "nothing gained or spent is lost or counted twice";
    EXPECT_EQ(client.AcquiredGem(), 26);

    Sync();
    Advance(3);
    EXPECT_EQ(backend.Function("syncPlayerInventoryData")[1].request["FunctionParameter"]["gemsChange"], -1);
    EXPECT_EQ(client.Inventory()->Gem(), 125);
    EXPECT_EQ(client.UnsyncedGem, 0);
}

// A failure of either call must reach the caller exactly once, with the backend's reason where it
// gave one, "ban" for a banned account and "unknown" otherwise. Neither ledger nor balance may
// move, even when the user record was already accepted.
TEST_F(SyncTest, AnErrorAnswerStopsTheSyncWithItsReasonAndKeepsTheLedger) {
    struct Case {
        const char* name;
        services::BackendReply first;
        std::optional<services::BackendReply> second;
        std::string reason;
        size_t secondCalls;
    } cases[] = {
        {"error without reason", FakeBackend::Script({{"error", true}}), std::nullopt, "unknown", 0},
        {"collision", FakeBackend::Script({{"error", true}, {"reasonOfError", "data_collision"}}), std::nullopt,
         "data_collision", 0},
        {"no result", FakeBackend::Script(nullptr), std::nullopt, "unknown", 0},
        {"banned first", FakeBackend::Fail(1002, "AccountBanned", "banned"), std::nullopt, "ban", 0},
        {"transport", FakeBackend::Fail(2, "ConnectionError", "down"), std::nullopt, "unknown", 0},
        {"banned second", FakeBackend::Script({{"error", false}}), FakeBackend::Fail(1002, "AccountBanned", "banned"),
         "ban", 1},
        {"second refused", FakeBackend::Script({{"error", false}}),
         FakeBackend::Script({{"error", true}, {"reasonOfError", "gem_balance"}}), "gem_balance", 1},
    };
    engine::Log::SetEcho(false);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake's call list grows over all cases, so only the difference belongs to this one.
        const size_t before = backend.Function("syncPlayerInventoryData").size();
        answers = {{"syncPlayerDataV2", c.first}};
        if (c.second) answers["syncPlayerInventoryData"] = *c.second;
        failures.clear();
        client.UnsyncedGem = -30;
        Sync();
        Advance(3);
        EXPECT_EQ(successes, 0);
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0], c.reason);
        EXPECT_EQ(backend.Function("syncPlayerInventoryData").size() - before, c.secondCalls);
        EXPECT_EQ(client.UnsyncedGem, -30) << "the next sync sends the whole amount again";
        EXPECT_EQ(client.Inventory()->Gem(), 100);
    }
    engine::Log::SetEcho(true);
}

// Only an explicit false in isSyncVersionWrong lets the answer's version in: 5 becomes 8 in the
// first case but stays 5 when the flag is true or absent. Both records must move together.
TEST_F(SyncTest, TheSyncVersionIsAdoptedOnlyWhenTheBackendSaysItIsRight) {
    struct Case {
        Json answer;
        int64_t version;
    } cases[] = {
        {{{"error", false}, {"isSyncVersionWrong", false}, {"syncVersion", 8}}, 8},
        {{{"error", false}, {"isSyncVersionWrong", true}, {"syncVersion", 9}}, 5},
        {{{"error", false}, {"syncVersion", 9}}, 5},
    };
    for (const auto& c : cases) {
        client.user->SyncVersion = client.inventory->SyncVersion = 5;
        answers = {{"syncPlayerDataV2", FakeBackend::Script(c.answer)}};
        Sync();
        Advance(3);
        EXPECT_EQ(client.User()->SyncVersion, c.version) << c.answer.dump();
        EXPECT_EQ(client.Inventory()->SyncVersion, c.version) << c.answer.dump();
    }
    // The inventory text was made before the first answer: it still carries the older version.
    client.user->SyncVersion = client.inventory->SyncVersion = 5;
    answers = {{"syncPlayerDataV2", FakeBackend::Script({{"error", false}, {"isSyncVersionWrong", false}, {"syncVersion", 6}})}};
    Sync();
    Advance(3);
    ServerInventoryModel sent;
    ASSERT_TRUE(FromJson(sent, backend.Function("syncPlayerInventoryData").back().request["FunctionParameter"]["inventoryData"].get<std::string>()));
    EXPECT_EQ(sent.SyncVersion, 5);
    EXPECT_EQ(client.Inventory()->SyncVersion, 6);
}

// With no latency only the delay separates the calls: the second is still held at 1 s and is out
// by 2.5 s. Success is reported by then too, without another two-second hold.
TEST_F(SyncTest, TheDelayHoldsTheQueueAfterEachCall) {
    backend.latency = 0;
    Sync(2.0f);
    Advance(1.0);
    EXPECT_EQ(backend.Function("syncPlayerDataV2").size(), 1u);
    EXPECT_TRUE(backend.Function("syncPlayerInventoryData").empty()) << "paced behind the first call";
    Advance(1.5);
    EXPECT_EQ(backend.Function("syncPlayerInventoryData").size(), 1u);
    EXPECT_EQ(successes, 1);
}

// The value sent is ln(dps) × 10000 with the fraction cut off: a DPS of 2 gives 6931.47 and sends
// 6931, 10^1000 gives 23025850.9 and sends 23025850. 2^400000 would give about 2.77 billion,
// beyond int32, and is held at the maximum.
TEST(SyncDps, LogarithmTimesTenThousandWithTheEdgesGivenExplicitly) {
    struct Case {
        BigInteger dps;
        int32_t sent;
    } cases[] = {
        {BigInteger(0), std::numeric_limits<int32_t>::min()},
        {BigInteger(-5), std::numeric_limits<int32_t>::min()},
        {BigInteger(1), 0},
        {BigInteger(2), 6931},
        {BigInteger(1000000), 138155},
        {BigInteger::Pow(BigInteger(10), 1000), 23025850},
        {BigInteger::Pow(BigInteger(2), 400000), std::numeric_limits<int32_t>::max()},
    };
    for (const auto& c : cases) EXPECT_EQ(ServerNetworkManager::SyncDpsValue(c.dps), c.sent) << c.dps.ToString();
}

} // namespace

// --- through the real server ------------------------------------------------------------------------

#include "server/Accounts.h"
#include "support/ServerItems.h"
#include "support/ServerWorld.h"

namespace {

// Sync comes from the base class here and returns the failure reason, or nothing on success.
class ServerSyncTest : public testsupport::ServerWorld {
protected:
    // The same key leads to the same account, so a second call after SignOut is a return to it.
    // ASSERT ends only this helper, not the calling test.
    void SignedIn(const std::string& key = "sync-device") {
        ASSERT_EQ(SignIn(key), std::nullopt);
        playerId = client.User()->PlayerId;
    }
    /// Levels of the gear-upgrade achievement claimed on the device: 10 gems each, which the sync counts
    /// (the server has counted the relic upgrades of every level the table holds).
    void ClaimUpgradeLevels(int32_t level) {
        // The server's count is set at once, while the claimed level stays on the device until a
        // sync carries it.
        backend.server().WithStore([&](server::Store& st) {
            testsupport::SetProgressCount(st, playerId, "relic_upgrade_failures", 24755);
            return 0;
        });
        for (AchievementModel& a : client.User()->AchievementInfo)
            if (a.Id == "achievement_10") {
                a.Level = level;
                return;
            }
        AchievementModel a;
        a.Id = "achievement_10";
        a.Level = level;
        client.User()->AchievementInfo.push_back(a);
    }
    std::string playerId;
};

TEST_F(ServerSyncTest, SyncedProgressAndGemsAreThereAtTheNextSignIn) {
    SignedIn();
    SeedGems(100);
    client.User()->StageProgress = 9;
    client.UnsyncedGem = -10;
    client.User()->UnsyncedGemChangeCount = 0;
    ASSERT_EQ(Sync(), std::nullopt);
    EXPECT_EQ(client.Inventory()->Gem(), 90);
    EXPECT_EQ(client.UnsyncedGem, 0);
    EXPECT_EQ(BackendGems(), 90);
    EXPECT_EQ(client.User()->SyncVersion, 1);

    SignOut();
    SignedIn();
    EXPECT_EQ(client.User()->StageProgress, 9);
    // read back at 1, then the sign-in's first sync on this device moved it on
    EXPECT_EQ(client.User()->SyncVersion, 2);
    EXPECT_EQ(client.Inventory()->SyncVersion, 2);
    EXPECT_EQ(client.UnsyncedGem, 0) << "the settled change is not restored as unsynced";
    EXPECT_EQ(Sync(), std::nullopt) << "the next sync continues at the version read back";
}

// The first sync commits 40 gems, 100 to 140. The device then reports 45 at the older version, of
// which the server must add only the 5 it has not seen: 145, not 185.
TEST_F(ServerSyncTest, AStartAfterACrashBetweenTheCommitAndTheAnswerSyncsOnAndCountsTheGemsOnce) {
    // The outcome comes by callback, so frames run until either one fires; the limit of 60 keeps
    // an unanswered call from hanging the test.
    auto playHere = [&] {
        bool done = false;
        client.RefreshLastDevice(true, [&](bool, bool, bool) { done = true; }, [&](bool) { done = true; });
        for (int i = 0; i < 60 && !done; ++i) Frame();
        ASSERT_TRUE(done);
    };
    SignedIn();
    playHere();
    SeedGems(100);
    ClaimUpgradeLevels(5);
    client.User()->StageProgress = 9;
    client.UnsyncedGem = 40;
    client.User()->UnsyncedGemChangeCount = 1;
    ASSERT_EQ(Sync(), std::nullopt);
    ASSERT_EQ(BackendGems(), 140);
    // The process died before the answer: the device still holds what it had before it, then plays on
    // and saves its local copy, newer than the backend's.
    client.User()->SyncVersion = client.Inventory()->SyncVersion = 0;
    client.UnsyncedGem = 40 + 5;
    client.User()->UnsyncedGemChangeCount = 2;
    client.User()->StageProgress = 12;
    auto user = ServerUserModel::FromLocalModel(*client.user);
    auto inventory = ServerInventoryModel::FromLocalModel(*client.inventory);
    // Moving the stamps 10 ahead makes this copy the newer one at sign-in, so its stage 12 wins
    // over the 9 the server stored.
    user->TimeStamp += 10;
    inventory->TimeStamp += 10;
    LocalServerCache::Write(playerId, ToJson(*inventory), ToJson(*user), "{\"TimeStamp\":0}", true);

    SignOut();
    SignedIn(); // the sign-in's first sync resends the local copy
    EXPECT_EQ(client.User()->StageProgress, 12) << "the local copy won";
    EXPECT_EQ(client.User()->SyncVersion, 2) << "the resend is taken, not a collision";
    EXPECT_EQ(BackendGems(), 145);
    EXPECT_EQ(client.Inventory()->Gem(), 145) << "the 40 the unanswered sync settled count once";
    EXPECT_EQ(client.UnsyncedGem, 0);
    EXPECT_EQ(Sync(), std::nullopt) << "and the syncs after it go on";

    SignOut();
    // With the local copy gone, stage 12 has to come from the server, which shows that the resend
    // was stored.
    LocalServerCache::Delete(playerId);
    SignedIn();
    EXPECT_EQ(client.User()->StageProgress, 12);
    EXPECT_EQ(client.User()->SyncVersion, 4) << "read back at 3, then the sign-in's sync";
    EXPECT_EQ(BackendGems(), 145);
}

// 100 levels at 10 gems each back a gain of 1,000, so only that much of the 5,000 is added to the
// 100 seeded.
TEST_F(ServerSyncTest, TheDeviceTakesTheBalanceTheServerSettled) {
    SignedIn();
    SeedGems(100);
    // a gain beyond what the device earned (100 achievement levels) is settled only up to it
    ClaimUpgradeLevels(100);
    client.UnsyncedGem = 5000;
    client.User()->UnsyncedGemChangeCount = 1;
    ASSERT_EQ(Sync(), std::nullopt);
    EXPECT_EQ(BackendGems(), 100 + 1000);
    EXPECT_EQ(client.Inventory()->Gem(), 100 + 1000) << "not the 5,100 the device summed";
    EXPECT_EQ(client.UnsyncedGem, 0);

    // the answer to a spend is lost; the balance is read again, then the sync is retried in the same session
    client.UnsyncedGem = -30;
    client.User()->UnsyncedGemChangeCount = 2;
    const int64_t version = client.User()->SyncVersion;
    ASSERT_EQ(Sync(), std::nullopt);
    // Version, change count and amount are again those of the spend already settled. The balance
    // read back, 1,070, has the spend in it; taking off 30 once more would show 1,040.
    client.User()->SyncVersion = client.Inventory()->SyncVersion = version;
    client.UnsyncedGem = -30;
    client.Inventory()->Gem(static_cast<int32_t>(BackendGems()));
    ASSERT_EQ(Sync(), std::nullopt);
    EXPECT_EQ(BackendGems(), 1070);
    EXPECT_EQ(client.Inventory()->Gem(), 1070) << "the spend counts once";
}

// 50 - 80 would be -30; the server stops at 0, and the device has to take that balance instead of
// its own sum.
TEST_F(ServerSyncTest, ASpendBeyondTheBalanceLeavesTheBalanceAtZeroOnBothSides) {
    SignedIn();
    SeedGems(50);
    client.UnsyncedGem = -80;
    client.User()->UnsyncedGemChangeCount = 1;
    ASSERT_EQ(Sync(), std::nullopt);
    EXPECT_EQ(BackendGems(), 0) << "never below zero";
    EXPECT_EQ(client.Inventory()->Gem(), 0) << "the device shows the balance the server settled";
    EXPECT_EQ(client.UnsyncedGem, 0);
}

TEST_F(ServerSyncTest, ASecondDeviceSignedInMakesTheFirstOnesSyncACollision) {
    SignedIn();
    const std::string firstTicket = BackendClient::SignedInPlayer()->SessionTicket;
    SignOut();
    SignedIn(); // the same account on another device
    // With the first sign-in's ticket put back, the sync below goes out as the older device's.
    BackendClient::SignedInPlayer()->SessionTicket = firstTicket;

    client.User()->StageProgress = 30;
    client.UnsyncedGem = 25;
    EXPECT_EQ(Sync(), "data_collision");
    EXPECT_EQ(client.UnsyncedGem, 25) << "the device keeps its state";
    EXPECT_EQ(client.User()->StageProgress, 30);
    EXPECT_EQ(BackendGems(), 0);
}

TEST_F(ServerSyncTest, ASyncRefusedByTheChecksKeepsTheDeviceStateAndSaysWhy) {
    SignedIn();
    SeedGems(50);
    client.User()->Upgrade.BaseAttackLevel = 5000; // far above the title's MaxStatLevel
    client.UnsyncedGem = -20;
    engine::Log::SetEcho(false);
    EXPECT_EQ(Sync(), "invalid_data");
    EXPECT_EQ(client.UnsyncedGem, -20);
    EXPECT_EQ(client.Inventory()->Gem(), 50);
    EXPECT_EQ(BackendGems(), 50);

    backend.server().WithStore([&](server::Store& st) {
        // The ban is written straight into the store while the session stays signed in, so it has
        // to surface in the sync's own answer.
        st.Prepare("UPDATE players SET banned = 1 WHERE player_id = ?").Bind(1, playerId).Run();
        return 0;
    });
    client.User()->Upgrade.BaseAttackLevel = 10;
    EXPECT_EQ(Sync(), "ban");
    engine::Log::SetEcho(true);
    EXPECT_EQ(client.UnsyncedGem, -20);
}

} // namespace
