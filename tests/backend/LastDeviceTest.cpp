// The login's last-device check, the device refresh and its answers, and two devices of one account on
// one server.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/SceneObject.h"
#include "game/backend/BackendClient.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/shell/ApplicationEx.h"
#include "services/ServiceRegistry.h"
#include "support/FakeBackend.h"
#include "support/ServerWorld.h"

using namespace game;
using testsupport::FakeBackend;

namespace {

// StoreCache and CacheEntry append this id to the cache keys, and the fixture signs in with it.
// Both must use the same id, or the login check would look for entries other than those the tests
// stored.
const std::string kPlayer = "00000000000000AA";

// With std::nullopt the last_device_tag record is left out altogether, which stands for an account
// with no device on record. Otherwise the tag sits in the record's Value.
Json LoginAnswer(std::optional<std::string> lastDeviceTag) {
    Json data = Json::object();
    if (lastDeviceTag) data["last_device_tag"] = {{"Value", *lastDeviceTag}, {"LastUpdated", "2026-12-27T00:00:00.000Z"}};
    return {{"PlayerId", kPlayer}, {"InfoResultPayload", {{"UserReadOnlyData", data}}}};
}

// Signs a player in by filling the credentials directly and answers backend calls with the reply
// member. A test sets reply, calls Refresh and reads the Outcome. The credentials are reached
// through static functions and outlive the fixture, so the destructor clears them.
class LastDeviceTest : public testsupport::TestWorld {
protected:
    LastDeviceTest()
        : backend(services::ServiceRegistry::Use<FakeBackend>()),
          client(engine::SceneObject::Create("Managers").AddComponent<ServerNetworkManager>()) {
        engine::Application::SetDeviceModel("Pixel");
        BackendClient::SignedInPlayer()->PlayerId = kPlayer;
        BackendClient::SignedInPlayer()->SessionTicket = "ticket";
        // The lambda reads reply at the time of the call, so assigning a new reply between two
        // refreshes is enough to change the answer.
        backend.answer = [this](const FakeBackend::Sent&) { return reply; };
    }
    ~LastDeviceTest() override { BackendClient::ForgetAllCredentials(); }

    // Writes the first entries keys of the list, at most four. Four make a complete cache; once
    // dt_es_1 is deleted, the remaining three no longer count as one.
    void StoreCache(int entries) {
        const char* keys[] = {"dt_us_1", "dt_iv_1", "dt_iv_2", "dt_es_1"};
        for (int i = 0; i < entries; ++i) engine::Prefs::SetString(keys[i] + kPlayer, "{}");
    }
    bool CacheEntry(const char* key) { return engine::Prefs::HasKey(key + kPlayer); }

    // Both members stay empty until a callback runs, so a test can tell "answered with false" from
    // "never answered".
    struct Outcome {
        std::optional<std::tuple<bool, bool, bool>> success;
        std::optional<bool> failure;
    };
    Outcome Refresh(bool forLogin = false) {
        Outcome out;
        client.RefreshLastDevice(
            forLogin, [&](bool a, bool b, bool c) { out.success = std::make_tuple(a, b, c); },
            [&](bool banned) { out.failure = banned; });
        // The callbacks write to the local out by reference, so the answer has to arrive within
        // this step, before the function returns.
        Advance(0.2);
        return out;
    }
    // Flattens the check into a tuple so one comparison covers all three flags: this device was
    // last, a cache was found, a device change recently reset it.
    static std::tuple<bool, bool, bool> Check(const ServerNetworkManager::LoginDeviceCheck& c) {
        return {c.wasLastDeviceThis, c.localCacheExist, c.recentlyResetLocalCacheByDeviceChange};
    }

    // Members are initialised in this order, so the fake backend is registered before the
    // ServerNetworkManager component is created.
    FakeBackend& backend;
    ServerNetworkManager& client;
    services::BackendReply reply = FakeBackend::Script(Json{{"error", false}});
};

TEST_F(LastDeviceTest, TheLoginCheckWipesACacheLeftFromBeforeAnotherDevicePlayed) {
    const std::string me = ServerNetworkManager::DeviceTag();
    // The tag is the device model, an underscore and the unique identifier. Changing the model
    // alone therefore turns this process into another device, which the two-device test relies on.
    EXPECT_EQ(me, "Pixel_" + engine::Application::deviceUniqueIdentifier());

    // no tag: this device counts as the last one and the cache stays
    StoreCache(4);
    EXPECT_EQ(Check(client.CheckLoginLastDevice(LoginAnswer(std::nullopt))), std::make_tuple(true, true, false));
    EXPECT_TRUE(CacheEntry("dt_es_1"));
    EXPECT_EQ(Check(client.CheckLoginLastDevice(LoginAnswer(me))), std::make_tuple(true, true, false));

    // only three entries: no cache, nothing wiped, whatever the device
    engine::Prefs::DeleteKey("dt_es_1" + kPlayer);
    EXPECT_EQ(Check(client.CheckLoginLastDevice(LoginAnswer("Galaxy_other"))), std::make_tuple(false, false, false));
    EXPECT_TRUE(CacheEntry("dt_us_1"));

    // another device played last: the cache goes, reported as found; the next login sees the mark once
    StoreCache(4);
    EXPECT_EQ(Check(client.CheckLoginLastDevice(LoginAnswer("Galaxy_other"))), std::make_tuple(false, true, false));
    for (const char* key : {"dt_us_1", "dt_iv_1", "dt_iv_2", "dt_es_1"}) EXPECT_FALSE(CacheEntry(key)) << key;
    EXPECT_EQ(engine::Prefs::GetInt("is_recently_reset_by_device_change"), 1);
    // The wipe left no entries, so the second flag is false in both calls. The third goes from
    // true to false because the first call uses up the mark.
    EXPECT_EQ(Check(client.CheckLoginLastDevice(LoginAnswer(me))), std::make_tuple(true, false, true));
    EXPECT_EQ(Check(client.CheckLoginLastDevice(LoginAnswer(me))), std::make_tuple(true, false, false));

    // a wipe asked for by the account deletion, on this very device
    StoreCache(4);
    // This key starts with the player id, unlike the cache keys, which end with it. The check
    // removes it after the wipe, so one request wipes once.
    engine::Prefs::SetInt(kPlayer + "_delete_local_data", 1);
    EXPECT_EQ(Check(client.CheckLoginLastDevice(LoginAnswer(me))), std::make_tuple(true, true, false));
    EXPECT_FALSE(CacheEntry("dt_us_1"));
    EXPECT_FALSE(engine::Prefs::HasKey(kPlayer + "_delete_local_data"));

    // a damaged tag names no other device
    StoreCache(4);
    Json damaged = LoginAnswer(std::nullopt);
    damaged["InfoResultPayload"]["UserReadOnlyData"]["last_device_tag"] = 5;
    // The third flag comes from the deletion wipe in the step before, which leaves the same mark
    // as a device change. The order of these steps therefore matters to the expected values.
    EXPECT_EQ(Check(client.CheckLoginLastDevice(damaged)), std::make_tuple(true, true, true));
    EXPECT_TRUE(CacheEntry("dt_us_1"));
}

TEST_F(LastDeviceTest, TheRefreshAnswersGiveTheThreeFlags) {
    struct Case {
        Json result;
        // In order: the other device will close, it was playing recently, this one must close.
        // When willOtherClose and needClose are both true, the first wins and the last flag stays
        // false, as the final row shows.
        std::tuple<bool, bool, bool> flags;
    } cases[] = {
        {{{"error", false}}, {false, false, false}},
        {{{"willOtherClose", true}}, {true, false, false}},
        {{{"willOtherClose", true}, {"otherWasPlayingRecently", true}}, {true, true, false}},
        {{{"needClose", true}, {"willOtherClose", false}}, {false, false, true}},
        {{{"willOtherClose", true}, {"needClose", true}}, {true, false, false}},
    };
    for (const auto& c : cases) {
        reply = FakeBackend::Script(c.result);
        const Outcome out = Refresh();
        ASSERT_TRUE(out.success) << c.result.dump();
        EXPECT_EQ(*out.success, c.flags) << c.result.dump();
    }
    const auto sent = backend.Function("refreshLastDevice");
    ASSERT_FALSE(sent.empty());
    const Json& request = sent.back().request;
    // The whole parameter object is compared, so an added or renamed parameter fails here as well
    // as a wrong value.
    EXPECT_EQ(request["FunctionParameter"], (Json{{"isForLogin", false}, {"deviceTag", ServerNetworkManager::DeviceTag()}}));
    EXPECT_EQ(request["GeneratePlayStreamEvent"], false);
}

TEST_F(LastDeviceTest, TheAnswerRefreshesTheLiveSettingsAndTheChatBan) {
    client.setting = std::make_shared<SettingModel>();
    // The reference points into the model that client.setting owns, so the checks below hold only
    // if the refresh updates that object in place.
    SettingModel& s = *client.setting;
    // Neither this field nor MinLoginCode appears in the answer. Starting from 3 and 4 makes the
    // two rules for absent values visible: one keeps its 3, the other falls to 0.
    s.MaxBuffMultiplier = 3;
    s.MinLoginCode = 4;
    reply = FakeBackend::Script({{"error", false},
                                 {"minAndroidVersionCode", "1.2.10"},
                                 {"DungeonPassPremiumMultiplier", 2},
                                 {"IsMaintenance", true},
                                 {"MaintenanceEndTime", "2026-12-27T03:00:00Z"},
                                 {"isChatBanned", true}});
    ASSERT_TRUE(Refresh().success);
    EXPECT_EQ(s.MinAndroidVersion, "1.2.10");
    EXPECT_EQ(s.MiniOSVersion, "0.0.0");
    EXPECT_EQ(s.MinLoginCode, 0) << "absent: back to the default";
    EXPECT_EQ(s.MaxBuffMultiplier, 3) << "absent: kept";
    EXPECT_EQ(s.DungeonPassPremiumMultiplier, 2);
    EXPECT_TRUE(s.IsMaintenance);
    ASSERT_TRUE(s.MaintenanceEndUtc());
    EXPECT_TRUE(client.IsChatBanned());

    // a developer is never in maintenance; an empty end time keeps the one known
    client.IsDeveloper = true;
    // IsMaintenance is still true from the first refresh, so finding it false afterwards shows
    // that an answer with needClose updates the settings too.
    reply = FakeBackend::Script({{"IsMaintenance", true}, {"MaintenanceEndTime", ""}, {"needClose", true}});
    ASSERT_TRUE(Refresh().success);
    EXPECT_FALSE(s.IsMaintenance);
    EXPECT_TRUE(s.MaintenanceEndUtc());
    EXPECT_TRUE(client.IsChatBanned()) << "only the plain answer carries the chat ban";
}

TEST_F(LastDeviceTest, FailuresSayWhetherThePlayerIsBanned) {
    engine::Log::SetEcho(false);
    struct Case {
        services::BackendReply reply;
        // Every row must reach the failure callback, but only the AccountBanned error passes true.
        // An error in the answer, a null result and a lost connection pass false.
        bool banned;
    } cases[] = {
        {FakeBackend::Script({{"error", true}}), false},
        {FakeBackend::Script(nullptr), false},
        {FakeBackend::Fail(1002, "AccountBanned", "banned"), true},
        {FakeBackend::Fail(2, "ConnectionError", "no answer"), false},
    };
    for (const auto& c : cases) {
        reply = c.reply;
        const Outcome out = Refresh();
        EXPECT_FALSE(out.success);
        ASSERT_TRUE(out.failure);
        EXPECT_EQ(*out.failure, c.banned);
    }
    BackendClient::ForgetAllCredentials();
    const Outcome signedOut = Refresh();
    // An empty optional does not equal false, so this also proves that the failure callback ran.
    EXPECT_EQ(signedOut.failure, false) << "not signed in: refused at once";
    engine::Log::SetEcho(true);
}

TEST_F(LastDeviceTest, QaEnvironmentsCallTheQaFunction) {
    ApplicationEx::EditorControllerData().ProjectType = ProjectType::DevServer_QA;
    ASSERT_TRUE(Refresh(true).success);
    EXPECT_EQ(backend.Function("refreshLastDeviceQA").size(), 1u);
    EXPECT_TRUE(backend.Function("refreshLastDevice").empty());
}

TEST_F(LastDeviceTest, JoiningAVirtualServer) {
    client.user = std::make_shared<UserModel>();
    std::optional<std::string> joined;
    bool failed = false;
    // Clears both results first, so each check sees the outcome of its own join and not one left
    // by the call before.
    auto join = [&](const std::string& id) {
        joined.reset();
        failed = false;
        client.JoinVirtualServer(id, [&](const std::string& answered) { joined = answered; }, [&] { failed = true; });
        Advance(0.2);
    };
    reply = FakeBackend::Script({{"error", false}, {"serverId", "04"}});
    join("04");
    EXPECT_EQ(joined, "04");
    EXPECT_EQ(backend.Function("updateVirtualServer").back().request["FunctionParameter"], (Json{{"serverId", "04"}}));
    reply = FakeBackend::Script({{"error", false}});
    join("02");
    // An empty string rather than an empty optional: the success callback ran, and a missing
    // serverId does not count as a failure.
    EXPECT_EQ(joined, "") << "no id in the answer";
    reply = FakeBackend::Script({{"error", true}});
    join("03");
    EXPECT_TRUE(failed);
    EXPECT_EQ(client.User()->ServerId, "03") << "taken over when sent";
}

// --- two devices of one account on one server ----------------------------------------------------------

class TwoDevices : public testsupport::ServerWorld {};

// One process plays both devices by swapping the device model and the signed-in credentials,
// against one server whose clock the test moves by hand. The steps build on each other, since the
// server's answer depends on which device refreshed before and how long ago.
TEST_F(TwoDevices, TheFirstDeviceIsToldToCloseWhenASecondSignsIn) {
    // one account reached from two devices by the same key (the Windows edition's stored id)
    ApplicationEx::EditorControllerData().PlatformType = PlatformType::MS;
    // Runs frames until the answer arrives, at most 120. The failure callback does nothing, so a
    // refused refresh returns an empty optional and fails the comparison with a tuple.
    auto refresh = [&](bool forLogin) {
        std::optional<std::tuple<bool, bool, bool>> flags;
        client.RefreshLastDevice(forLogin, [&](bool a, bool b, bool c) { flags = std::make_tuple(a, b, c); },
                                 [](bool) {});
        for (int i = 0; i < 120 && !flags; ++i) Frame();
        return flags;
    };

    engine::Application::SetDeviceModel("PC first");
    ASSERT_EQ(SignIn("windows-key"), std::nullopt);
    EXPECT_EQ(refresh(true), std::make_tuple(false, false, false));
    // Taken as a copy, because the sign-out below forgets the current credentials and the first
    // device needs its own again later.
    const BackendAuthenticationContext first = *BackendClient::SignedInPlayer();

    // the second device signs in 10 s later, while the first still plays
    serverNow += std::chrono::seconds(10);
    engine::Application::SetDeviceModel("PC second");
    client.Logout();
    BackendClient::ForgetAllCredentials();
    ASSERT_EQ(SignIn("windows-key"), std::nullopt);
    EXPECT_EQ(client.User()->PlayerId, first.PlayerId);
    EXPECT_EQ(refresh(true), std::make_tuple(true, true, false)) << "the second waits for the first to close";

    // the first device's next background check
    const BackendAuthenticationContext second = *BackendClient::SignedInPlayer();
    *BackendClient::SignedInPlayer() = first;
    // Credentials and model have to be switched together: the request carries a tag built from the
    // model, and the server would otherwise see the second device under the first one's session.
    engine::Application::SetDeviceModel("PC first");
    EXPECT_EQ(refresh(false), std::make_tuple(false, false, true));

    *BackendClient::SignedInPlayer() = second;
    engine::Application::SetDeviceModel("PC second");
    EXPECT_EQ(refresh(false), std::make_tuple(false, false, false)) << "the second plays on";

    // the operator bans the player: the next check says so
    backend.server().WithStore([](server::Store& store) { store.Exec("UPDATE players SET banned = 1"); });
    // The refresh helper discards failures, so this call brings its own callback. The second
    // device is still signed in; the ban shows up as the failure flag of its next refresh.
    std::optional<bool> banned;
    client.RefreshLastDevice(false, [](bool, bool, bool) {}, [&](bool isBanned) { banned = isBanned; });
    for (int i = 0; i < 120 && !banned; ++i) Frame();
    EXPECT_EQ(banned, true);
}

} // namespace
