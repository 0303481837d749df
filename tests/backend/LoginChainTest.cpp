/*
 * Runs the whole login chain against a real server and checks which requests go out, in what cases
 * the chain stops, and which outcome the caller hears. The fixture hooks the backend so that one
 * chosen call can be made to fail, while the others reach the server. Tests sign the same device
 * in again and again, changing the server's store or the device's prefs in between, and compare
 * the counts of recorded requests before and after. Those counts run on through a test, so each
 * check is against a total or a saved earlier count.
 */
#include <gtest/gtest.h>


#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "game/backend/BackendClient.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/LocalServerCache.h"
#include "game/shell/ApplicationEx.h"
#include "server/Accounts.h"
#include "support/ServerWorld.h"

using namespace game;

namespace {

// --- the chain through the real server ------------------------------------------------------------------

class LoginChainTest : public testsupport::ServerWorld {
protected:
    LoginChainTest() {
        // The hook sees each request before the server does; returning nullopt lets the server
        // answer it. It captures `this`, so a test can change `failing` between two sign-ins
        // without installing the hook again.
        backend.answerInstead = [this](const std::string& endpoint, const Json& request)
            -> std::optional<services::BackendReply> {
            // Cloud functions share one endpoint, so they are told apart by their function name;
            // other calls go by the endpoint itself.
            const std::string name =
                endpoint == "/Client/ExecuteCloudScript" ? request.value("FunctionName", "") : endpoint;
            if (name != failing) return std::nullopt;
            // Here the call itself succeeds and the function's own result carries the failure,
            // which the client must detect separately from a refused call.
            if (!failingResult.is_null()) {
                services::BackendReply reply;
                reply.ok = true;
                reply.data = {{"FunctionName", name}, {"FunctionResult", failingResult}};
                return reply;
            }
            services::BackendReply reply;
            reply.error = {2, "ServiceUnavailable", "refused by the test"};
            return reply;
        };
    }
    // The quit request is global to the process, so it must be cleared or the test that provokes a
    // quit would affect those that run after it.
    ~LoginChainTest() override { engine::Application::ResetQuit(); }

    // Signs the same device in again from the start, as a new run of the game would.
    std::optional<std::string> SignInAgain(const std::string& key = "device-under-test") {
        client.Logout();
        BackendClient::ForgetAllCredentials();
        return SignIn(key);
    }
    std::string PlayerId() const { return client.User() ? client.User()->PlayerId : std::string(); }
    // Reads the server's store directly, so the value is what was really saved and the look-up
    // adds nothing to the recorded requests.
    std::optional<std::string> Stored(const std::string& playerId, const char* key) {
        return backend.server().WithStore([&](server::Store& s) { return server::ReadOnlyValue(s, playerId, key); });
    }
    // Writes past the client, the way a change made by another device would appear to it.
    void Store(const std::string& playerId, const char* key, const std::string& value) {
        backend.server().WithStore([&](server::Store& s) { server::SetReadOnlyValue(s, playerId, key, value, 0); });
    }
    // A column name can't be a bound parameter in SQL, so it is joined into the statement; pass
    // literals only. The player id is bound as usual.
    void SetPlayerFlag(const std::string& playerId, const char* column) {
        backend.server().WithStore([&](server::Store& s) {
            s.Prepare(std::string("UPDATE players SET ") + column + " = 1 WHERE player_id = ?").Bind(1, playerId).Run();
        });
    }
    size_t Catalogs() const { return backend.Sent("/Client/GetCatalogItems").size(); }
    std::vector<Json> Syncs() const { return backend.Sent("syncPlayerDataV2"); }
    // A missing parameter object or a missing flag both read as false, so a false result does not
    // prove that the flag was sent.
    static bool LocalCacheLost(const Json& syncRequest) {
        return syncRequest.value("FunctionParameter", Json::object()).value("localCacheLost", false);
    }

    /// The call (cloud function or endpoint) the test refuses: a transport failure, or with
    /// failingResult set, that function result.
    std::string failing;
    Json failingResult;
};

TEST_F(LoginChainTest, ANewPlayerGetsItsDefaultsOnceThenTheCatalogAndNoFirstSync) {
    int successes = 0;
    client.AuthKey = "new-device";
    // Login is called directly, not through SignIn, so that the success callbacks can be counted.
    client.Login([&] { ++successes; }, [](const std::string& reason) { ADD_FAILURE() << reason; });
    for (int i = 0; i < 240 && successes == 0; ++i) Frame();
    // The loop ends at the first success; the extra half second gives a second callback time to
    // show up in the count.
    Advance(0.5);
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(client.IsLoginComplet());
    EXPECT_EQ(backend.Sent("defaultPlayerSetting").size(), 1u);
    EXPECT_EQ(Catalogs(), 1u);
    // The defaults have just been written by the server, and the chain ends without a first sync
    // for such a player.
    EXPECT_TRUE(Syncs().empty());
    const std::string id = PlayerId();
    EXPECT_EQ(Stored(id, "is_default_settings_applied"), "true");
    ASSERT_TRUE(Stored(id, "user_data").has_value()) << "the starter records are stored";
    const std::string starterUser = *Stored(id, "user_data");

    // The next run reads the mark back: no second set-up, the catalog and the first sync instead.
    ASSERT_EQ(SignInAgain("new-device"), std::nullopt);
    // The same device key leads back to the same account even though all credentials were
    // forgotten.
    EXPECT_EQ(PlayerId(), id);
    EXPECT_TRUE(client.isDefaultSettingsAppplied);
    EXPECT_EQ(backend.Sent("defaultPlayerSetting").size(), 1u) << "the defaults are applied once";
    // The total covers both runs: one catalog request at the first sign-in and one at the second.
    EXPECT_EQ(Catalogs(), 2u);
    const auto syncs = Syncs();
    ASSERT_EQ(syncs.size(), 1u);
    EXPECT_EQ(syncs[0].value("FunctionParameter", Json::object()).value("syncOrigin", ""), "OnLogin");
    EXPECT_TRUE(LocalCacheLost(syncs[0])) << "no local cache on this device";
    EXPECT_EQ(client.User()->StageProgress, 1) << "the starter records read back";
    EXPECT_FALSE(starterUser.empty());
}

TEST_F(LoginChainTest, TheFirstSyncKnowsWhetherTheLocalCacheSurvivedAndAnotherDeviceGetsNone) {
    ASSERT_EQ(SignIn(), std::nullopt);
    const std::string id = PlayerId();
    // A record the server doesn't hold is cached as an empty object, so the cache entries exist
    // whatever the account has stored.
    auto writeCache = [&] {
        // the cache as the controller writes it: the backend's own records
        LocalServerCache::Write(id, Stored(id, "inventory_data").value_or("{}"), Stored(id, "user_data").value_or("{}"),
                                ToJson(ServerScrollInventoryModel()), true);
    };
    writeCache();
    size_t before = Syncs().size();
    ASSERT_EQ(SignInAgain(), std::nullopt);
    ASSERT_EQ(Syncs().size(), before + 1);
    EXPECT_FALSE(LocalCacheLost(Syncs().back())) << "the cache is there";

    // Another device played last: the cache is wiped and marked, the catalog only, no first sync.
    Store(id, "last_device_tag", "Other_phone");
    // The base count is taken anew here; the later checks for one and two more syncs both count
    // from this value.
    before = Syncs().size();
    const size_t catalogs = Catalogs();
    ASSERT_EQ(SignInAgain(), std::nullopt);
    EXPECT_EQ(Syncs().size(), before);
    EXPECT_EQ(Catalogs(), catalogs + 1);
    EXPECT_FALSE(LocalServerCache::Exists(id));
    EXPECT_TRUE(engine::Prefs::HasKey("is_recently_reset_by_device_change"));

    // Back on its last device: the cache was wiped for a device change, which is no loss.
    Store(id, "last_device_tag", ServerNetworkManager::DeviceTag());
    ASSERT_EQ(SignInAgain(), std::nullopt);
    ASSERT_EQ(Syncs().size(), before + 1);
    // The cache is just as absent as in the case below; only the mark makes the difference between
    // a wipe and a loss.
    EXPECT_FALSE(LocalCacheLost(Syncs().back()));
    EXPECT_FALSE(engine::Prefs::HasKey("is_recently_reset_by_device_change")) << "the mark is read once";

    // No cache and no mark: lost.
    ASSERT_EQ(SignInAgain(), std::nullopt);
    ASSERT_EQ(Syncs().size(), before + 2);
    EXPECT_TRUE(LocalCacheLost(Syncs().back()));
}

TEST_F(LoginChainTest, RefusedSignInsGiveTheirReasons) {
    // Each account has to exist before it can be flagged, so both devices sign in normally first.
    ASSERT_EQ(SignIn("banned-device"), std::nullopt);
    SetPlayerFlag(PlayerId(), "banned");
    ASSERT_EQ(SignInAgain("deleted-device"), std::nullopt);
    SetPlayerFlag(PlayerId(), "deleted");

    engine::Log::SetEcho(false);
    EXPECT_EQ(SignInAgain("banned-device"), "banned");
    EXPECT_EQ(SignInAgain("deleted-device"), "delete");
    // An e-mail key on the Windows edition never creates an account.
    ApplicationEx::EditorControllerData().PlatformType = PlatformType::MS;
    EXPECT_EQ(SignInAgain("someone@example.com_Email"), "notFound");
    engine::Log::SetEcho(true);
    // Both layers must agree after a refusal: the manager's own state and the credentials the
    // backend client keeps.
    EXPECT_FALSE(client.IsLoggedIn());
    EXPECT_FALSE(BackendClient::IsClientLoggedIn());
}

TEST_F(LoginChainTest, AFailedStepSignsOutAndReportsNoSuccess) {
    ASSERT_EQ(SignIn(), std::nullopt); // the player exists and has its defaults
    struct Case {
        const char* call;
        // A null result makes the fixture's hook refuse the call outright; the sync case instead
        // lets the call succeed with an error result. All four must lead to the same outcome.
        Json result; // null: the call itself fails
    } cases[] = {
        {"/Client/GetCatalogItems", nullptr},
        {"/Client/GetUserInventory", nullptr},
        {"syncPlayerDataV2", {{"error", true}, {"reasonOfError", "data_collision"}}},
        {"syncPlayerInventoryData", nullptr},
    };
    engine::Log::SetEcho(false);
    for (const auto& c : cases) {
        failing = c.call;
        failingResult = c.result;
        int successes = 0;
        std::vector<std::string> failures;
        client.Logout();
        // The flag may still be true from the last successful sign-in; clearing it means a true
        // seen below was set by this run.
        client.IsLoginComplet(false);
        BackendClient::ForgetAllCredentials();
        client.Login([&] { ++successes; }, [&](const std::string& reason) { failures.push_back(reason); });
        // A fixed stretch of time is run rather than waiting for the callback, so a repeated
        // failure or a late success would be counted too.
        Advance(4);
        EXPECT_EQ(successes, 0) << c.call;
        // Comparing the whole list checks the reason and that it came exactly once; even the
        // sync's own \"data_collision\" reaches the caller as \"network\".
        EXPECT_EQ(failures, std::vector<std::string>{"network"}) << c.call;
        EXPECT_FALSE(client.IsLoggedIn()) << c.call;
        EXPECT_FALSE(client.IsLoginComplet()) << c.call;
        EXPECT_FALSE(BackendClient::IsClientLoggedIn()) << c.call;

        // The next Login runs the chain again instead of reporting success with nothing loaded.
        failing.clear();
        // With `failing` cleared the calls reach the server again, and one more catalog request
        // proves that the chain really ran.
        const size_t catalogs = Catalogs();
        EXPECT_EQ(SignIn(), std::nullopt) << c.call;
        EXPECT_EQ(Catalogs(), catalogs + 1) << c.call;
        EXPECT_TRUE(client.IsLoginComplet()) << c.call;
    }
    engine::Log::SetEcho(true);
}

TEST_F(LoginChainTest, ABanAtTheFirstSyncQuitsWithoutAnOutcome) {
    ASSERT_EQ(SignIn(), std::nullopt);
    // banned after its sign-in: the first sync is the first to hear of it
    backend.answerInstead = [](const std::string& endpoint, const Json& request) -> std::optional<services::BackendReply> {
        if (endpoint != "/Client/ExecuteCloudScript" || request.value("FunctionName", "") != "syncPlayerDataV2")
            return std::nullopt;
        services::BackendReply reply;
        reply.error = {1002, "AccountBanned", "The account making this request is currently banned"};
        return reply;
    };
    engine::Log::SetEcho(false);
    // This text stands for neither callback having come within the helper's wait: the ban ends in
    // a quit request, not in a failure report.
    EXPECT_EQ(SignInAgain(), "the sign-in did not end");
    engine::Log::SetEcho(true);
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    EXPECT_FALSE(client.IsLoggedIn());
    EXPECT_FALSE(client.IsLoginComplet());
}

TEST_F(LoginChainTest, TheDeletionCheckDecidesWhetherTheChainGoesOn) {
    std::string checkedId;
    bool checkFails = false;
    // The check gets both ways on and decides by calling one: `proceed` continues the chain,
    // `onFailure` ends it with the given reason. It runs once the player id is known.
    client.joinToCheckDeletePlayerAccount = [&](std::function<void()> proceed,
                                                ServerNetworkManager::FailureCallback onFailure,
                                                const std::string& playerId) {
        checkedId = playerId;
        if (checkFails) return onFailure("network");
        proceed();
    };
    ASSERT_EQ(SignIn(), std::nullopt);
    EXPECT_EQ(checkedId, PlayerId());
    checkFails = true;
    EXPECT_EQ(SignInAgain(), "network");
    EXPECT_FALSE(client.IsLoggedIn());
}

TEST_F(LoginChainTest, ADamagedStoredRecordStopsTheSignInAndStaysAsStored) {
    ASSERT_EQ(SignIn(), std::nullopt);
    const std::string id = PlayerId();
    // The three records are damaged one at a time, so each must be able to stop the sign-in alone.
    for (const char* key : {"user_data", "inventory_data", "scroll_inventory"}) {
        const auto before = Stored(id, key);
        // The JSON breaks off inside an array, so the record is present but can't be parsed, which
        // must not be treated like an absent one.
        backend.server().WithStore([&](server::Store& s) { server::SetReadOnlyValue(s, id, key, "{\"TimeStamp\": [", 0); });
        const size_t catalogs = Catalogs(), syncs = Syncs().size();
        engine::Log::SetEcho(false);
        EXPECT_EQ(SignInAgain(), "damaged_data") << key;
        engine::Log::SetEcho(true);
        EXPECT_EQ(Stored(id, key), "{\"TimeStamp\": [") << key << ": nothing was written over it";
        // An unchanged catalog count shows that the chain stopped before its later steps, not
        // merely that it ended in failure.
        EXPECT_EQ(Catalogs(), catalogs) << key;
        EXPECT_EQ(Syncs().size(), syncs) << key << ": no sync could push defaults";
        EXPECT_FALSE(client.IsLoggedIn()) << key;
        // The record is put back before the next key is tried. One that was absent is deleted
        // rather than stored empty, since an empty text would be a present record.
        if (before) backend.server().WithStore([&](server::Store& s) { server::SetReadOnlyValue(s, id, key, *before, 0); });
        else backend.server().WithStore([&](server::Store& s) {
            s.Prepare("DELETE FROM read_only_data WHERE player_id = ? AND key = ?").Bind(1, id).Bind(2, key).Run();
        });
    }
    // With the records restored the account signs in again, so the refusals left nothing behind
    // that blocks it.
    ASSERT_EQ(SignInAgain(), std::nullopt);
}

} // namespace
