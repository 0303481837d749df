/*
 * Drives the client's sign-in chain from the login request to the loaded tables and checks the
 * state it leaves. ServerLoginTest sends requests to the real server's handlers, while LoginTest
 * answers them itself from fixture fields that a test edits before it signs in. Replies arrive
 * while frames are pumped, so a test signs in or advances time first and then reads the client,
 * the balance tables and the backend's log of sent requests. The clock, stored credentials, log
 * echo, platform and app version are reached through static calls, so tests reset or restore
 * several of them. The last two fixtures skip the login and exercise table loading and the title
 * folder reader directly.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "game/backend/BackendClient.h"
#include "game/backend/BackendRequestManager.h"
#include "game/backend/FeatureReply.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/backend/TitleFolder.h"
#include "game/model/BalanceInfoManager.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/OptionManager.h"
#include "game/shell/SocialPlatformManager.h"
#include "services/LocalSignInService.h"
#include "game/shell/DateText.h"
#include "game/shell/Timer.h"
#include "services/ServiceRegistry.h"
#include "support/FakeBackend.h"
#include "support/ServerWorld.h"
#include "support/TitleData.h"

using namespace game;
using testsupport::FakeBackend;

namespace {

// --- through the real server ------------------------------------------------------------------------

class ServerLoginTest : public testsupport::ServerWorld {};

TEST_F(ServerLoginTest, ANewPlayerGetsTheStartingKitFromTheBackend) {
    // The clock is static and signing in sets it to the backend's time, so it is reset here and
    // again at the end to keep that time out of other tests.
    Timer::Reset();
    ASSERT_EQ(SignIn(), std::nullopt);
    EXPECT_TRUE(client.IsLoginComplet());
    EXPECT_TRUE(client.IsLoggedIn());
    EXPECT_TRUE(client.IsSettingJsonComplete());
    EXPECT_TRUE(client.isDefaultSettingsAppplied) << "applied by the new-player set-up";
    // These two are ASSERTs because the lines below dereference both pointers; an EXPECT would
    // carry on into a null one.
    ASSERT_NE(client.User(), nullptr);
    ASSERT_NE(client.Inventory(), nullptr);
    EXPECT_EQ(client.User()->PlayerId.size(), 16u);
    EXPECT_EQ(client.User()->PlayerId, BackendClient::SignedInPlayer()->PlayerId);
    EXPECT_EQ(client.User()->StageProgress, 1);

    const InventoryModel& inventory = *client.Inventory();
    ASSERT_NE(inventory.SelectedClass, nullptr);
    EXPECT_EQ(inventory.SelectedClass->Id, "class_01");
    ASSERT_NE(inventory.SelectedWeapon, nullptr);
    EXPECT_EQ(inventory.SelectedWeapon->Id, "weapon_01");
    ASSERT_NE(inventory.SelectedMercenary(), nullptr);
    EXPECT_EQ(inventory.SelectedMercenary()->Id, "mercenary_01");
    ASSERT_NE(inventory.MainEcho(), nullptr);
    EXPECT_EQ(inventory.MainEcho()->Id, "Echo_01");
    ASSERT_NE(inventory.MainPet(), nullptr);
    EXPECT_EQ(inventory.MainPet()->Id, "pet_01");

    // The skill lists follow the balance rows, the learned ones at their level.
    ASSERT_FALSE(balance.SkillInfoList.empty());
    EXPECT_EQ(client.User()->SkillInfo.size(), balance.SkillInfoList.size());
    EXPECT_EQ(client.User()->SkillInfo[0]->Id, "skill_01");
    EXPECT_EQ(client.User()->SkillInfo[0]->Level, 1);
    EXPECT_FALSE(balance.StageInfoList.empty());

    // The game clock runs on the backend's time.
    EXPECT_EQ(datetext::DateOf(Timer::NowUTC()), std::chrono::sys_days(std::chrono::year(2026) / 12 / 27));
    Timer::Reset();
}

TEST_F(ServerLoginTest, SigningInAgainFindsTheSamePlayerWithItsDefaultsApplied) {
    ASSERT_EQ(SignIn("same-device"), std::nullopt);
    const std::string id = client.User()->PlayerId;
    EXPECT_EQ(SignIn("same-device"), std::nullopt) << "signed in already: at once";

    client.Logout();
    // Cleared by hand so that the true value expected below has to come from the new login and
    // cannot be left over from the first one.
    client.isDefaultSettingsAppplied = false;
    BackendClient::ForgetAllCredentials();
    ASSERT_EQ(SignIn("same-device"), std::nullopt);
    EXPECT_EQ(client.User()->PlayerId, id);
    EXPECT_TRUE(client.isDefaultSettingsAppplied) << "read back from the player's data";

    client.Logout();
    BackendClient::ForgetAllCredentials();
    // The control for the check above: a different device id must give a different player, which
    // shows that the id found again really depends on the device.
    ASSERT_EQ(SignIn("another-device"), std::nullopt);
    EXPECT_NE(client.User()->PlayerId, id);
}

TEST_F(ServerLoginTest, AGameCenterSignInCarriesThePlatformsTokenThatTheServerRequires) {
    auto& managers = engine::SceneObject::Create("Settings");
    OptionManager& options = managers.AddComponent<OptionManager>();
    managers.AddComponent<SocialPlatformManager>();
    auto& platform = dynamic_cast<services::LocalSignInService&>(services::ServiceRegistry::SignIn());
    platform.SetAccountId("game-center-player");
    bool authenticated = false;
    // The callback ignores its bool and just notes that it ran. The loop below pumps at most 60
    // frames, so a callback that never comes ends in a failed check further on instead of a hang.
    platform.AuthenticateLocalUser([&](bool) { authenticated = true; });
    for (int i = 0; i < 60 && !authenticated; ++i) Frame();
    backend.IssuePlatformTokens();
    options.SetLoginMode(OptionManager::LoginModeType::PLATFORM_DEFAULT);
    engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);

    const std::optional<std::string> failure = SignIn("game-center-player");
    // The platform is restored before the first ASSERT, since a failed ASSERT leaves the test at
    // once and would leave later tests running as an iPhone.
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    ASSERT_EQ(failure, std::nullopt);
    const std::vector<Json> sent = backend.Sent("/Client/LoginWithGameCenter");
    // Exactly one request must be on record, which also makes sent[0] valid below.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].value("PlayerId", ""), "game-center-player");
    EXPECT_EQ(sent[0].value("PlatformToken", ""), platform.localUser().token);
    // the server takes no Game Center id without that token
    auto bare = backend.server().Handle("/Client/LoginWithGameCenter", {{"PlayerId", "game-center-player"}}, "");
    // The same player id goes straight to the server handler without a PlatformToken, so the
    // refusal is the server's own and not a check made in the client.
    EXPECT_FALSE(bare.ok);
}

TEST_F(ServerLoginTest, TheClientJudgesTheServersRepliesAsItsRequestsDo) {
    ASSERT_EQ(SignIn(), std::nullopt);
    // Stays empty until the success callback runs, which tells a reply that never came from one
    // that came with an empty result.
    std::optional<ExecuteCloudScriptResult> developer;
    std::vector<BackendError> errors;
    auto onError = [&](const BackendError& e) { errors.push_back(e); };
    // The return value is not the verdict: it is false for this call, which succeeds, and for the
    // two below, which fail. The outcome comes through the callbacks and is checked after Advance.
    EXPECT_FALSE(BackendClient::ExecuteCloudScript(client.MakeRequest("checkDeveloper", std::nullopt, true, false),
                                                   [&](const ExecuteCloudScriptResult& r) { developer = r; }, onError));
    EXPECT_FALSE(BackendClient::ExecuteCloudScript(client.MakeRequest("noSuchFunction", Json::object()), nullptr,
                                                   onError));
    auto stranger = client.MakeRequest("checkDeveloper", std::nullopt);
    // A new context is assigned instead of editing the ticket in place, because the pointer is
    // shared and an edit could reach other holders of the same context.
    stranger.AuthenticationContext = std::make_shared<BackendAuthenticationContext>();
    stranger.AuthenticationContext->SessionTicket = std::string(64, 'a');
    EXPECT_FALSE(BackendClient::ExecuteCloudScript(std::move(stranger), nullptr, onError));
    Advance(0.5);

    ASSERT_TRUE(developer.has_value());
    EXPECT_EQ(FeatureReply::BooleanError(developer->FunctionResult), std::nullopt);
    // The fallback is true, so a reply that lacks isDeveloper fails here instead of passing as
    // false.
    EXPECT_EQ(developer->FunctionResult.value("isDeveloper", true), false);
    EXPECT_TRUE(FeatureReply::ApplyServerTime(developer->FunctionResult)) << "object results carry the server time";
    // Errors are collected in the order they arrive: the unknown function first, then the call
    // with the made-up session ticket. The developer check adds none.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].code, 1205) << "a script error arrives as the backend error its name gives";
    EXPECT_EQ(errors[1].code, 1074);
    EXPECT_FALSE(BackendRequestManager::isNetProcess());
}

TEST_F(ServerLoginTest, UnderMaintenanceOnlyAnAccountTheServerHoldsAsADeveloperSignsIn) {
    // the title's settings say maintenance; who is a developer is the server's record alone
    backend.answerInstead = [this](const std::string& endpoint, const Json& request) -> std::optional<services::BackendReply> {
        // Matches endpoints that begin with this prefix, whichever login method follows it. An
        // empty optional means no replacement, so the later calls of the chain are answered as
        // usual.
        if (endpoint.rfind("/Client/LoginWith", 0) != 0) return std::nullopt;
        services::BackendReply reply = backend.server().Handle(endpoint, request, "");
        // A refused login is passed on untouched, as it has no title data to change.
        if (!reply.ok) return reply;
        // A reference into the reply, so the assignment below changes what the client receives.
        // The settings are JSON stored as text inside JSON, hence the parse, the change and the
        // dump.
        Json& titleData = reply.data["InfoResultPayload"]["TitleData"];
        Json setting = Json::parse(titleData.value("setting_json", std::string("{}")));
        setting["IsMaintenance"] = true;
        titleData["setting_json"] = setting.dump();
        return reply;
    };
    engine::Log::SetEcho(false);
    EXPECT_EQ(SignIn("maintenance-device"), "in_maintenance") << "a player waits for the maintenance's end";
    EXPECT_FALSE(client.IsLoggedIn());
    EXPECT_FALSE(client.Setting()->IsDeveloper);
    engine::Log::SetEcho(true);
    // One check so far, from the refused sign-in. ASSERT_EQ on the count shows that the client
    // asked the server and did not decide by itself.
    ASSERT_EQ(backend.Sent("checkDeveloper").size(), 1u);

    // The UPDATE has no WHERE clause and so marks each player in the store. The maintenance
    // override above stays in place, which leaves the developer record as the one thing that
    // differs between the two sign-ins.
    backend.server().WithStore([](server::Store& store) { store.Exec("UPDATE players SET developer = 1"); });
    EXPECT_EQ(SignIn("maintenance-device"), std::nullopt) << "the operator made the account a developer's";
    EXPECT_TRUE(client.IsLoggedIn());
    EXPECT_TRUE(client.Setting()->IsDeveloper);
}

// --- against a backend the test answers -------------------------------------------------------------

class LoginTest : public testsupport::TestWorld {
protected:
    // Members are initialised in declaration order, so the fake backend is registered before the
    // network manager is created. The answer hook is set last and captures the fixture, so a
    // change to documents, loginError, timeFails or scripts shows in the next reply.
    LoginTest()
        : backend(services::ServiceRegistry::Use<FakeBackend>()),
          client(engine::SceneObject::Create("Managers").AddComponent<ServerNetworkManager>()),
          balance(engine::SceneObject::Create("BalanceInfoManager").AddComponent<BalanceInfoManager>()) {
        client.AuthKey = "key";
        backend.answer = [this](const FakeBackend::Sent& s) { return Answer(s); };
    }
    // Credentials are static and outlive the fixture; without this the next test would start with
    // this one's player.
    ~LoginTest() override { BackendClient::ForgetAllCredentials(); }

    // Plays the whole backend for one request: picks the reply by endpoint and, for cloud scripts,
    // by function name. It reads the fixture's fields at the time of the call, so a test can
    // change an answer between two sign-ins.
    services::BackendReply Answer(const FakeBackend::Sent& s) {
        if (s.endpoint.starts_with("/Client/LoginWith")) {
            if (loginError) return *loginError;
            // The title documents travel inside the login reply, one text value per key, so a
            // change to documents has no effect until the next sign-in.
            Json titleData = Json::object();
            for (const auto& [key, text] : documents) titleData[key] = text;
            return FakeBackend::Ok({{"PlayerId", "00000000000000AA"},
                                    {"SessionTicket", "t"},
                                    {"InfoResultPayload",
                                     {{"TitleData", titleData},
                                      {"UserReadOnlyData", {{"is_default_settings_applied", {{"Value", "true"}}}}}}}});
        }
        if (s.endpoint == "/Client/GetTime") {
            if (timeFails) return FakeBackend::Fail(2, "ConnectionError", "no answer");
            return FakeBackend::Ok({{"Time", "2026-06-01T10:00:00.000Z"}});
        }
        if (s.endpoint == "/Client/GetCatalogItems") return FakeBackend::Ok({{"Catalog", Json::array()}});
        if (s.endpoint == "/Client/GetUserInventory")
            return FakeBackend::Ok({{"Inventory", Json::array()}, {"VirtualCurrency", Json::object()}});
        if (s.endpoint == BackendClient::kExecuteCloudScript) {
            auto it = scripts.find(s.request.value("FunctionName", ""));
            // A function without an entry succeeds with no further data. Tests that need a refusal
            // or a malformed result must put it into scripts.
            return FakeBackend::Script(it != scripts.end() ? it->second : Json{{"error", false}});
        }
        // An endpoint not handled above gets an error instead of an empty success, so a new
        // request in the chain shows up here.
        return FakeBackend::Fail(1073, "UnknownEndpoint", s.endpoint);
    }
    /// Signs in from the start (a signed-in client would succeed at once).
    std::optional<std::string> SignIn() {
        client.Logout();
        // Borrows the login loop of the server fixture but passes this fixture's Frame, so both
        // kinds of test wait for the chain in the same way.
        return testsupport::ServerWorld::RunLogin(client, [this] { Frame(); });
    }
    /// The sample remote settings with these changes.
    void Settings(const Json& changes) {
        // Starts from the sample each time and not from the current documents, so changes do not
        // add up between calls: Settings with an empty object brings the sample back. The update
        // replaces whole top-level members.
        Json setting = Json::parse(testsupport::SampleTitleData().at("setting_json"));
        setting.update(changes);
        documents["setting_json"] = setting.dump();
    }
    // A void helper, because ASSERT macros return without a value and do not compile in a function
    // that returns one.
    void SignedIn() { ASSERT_EQ(SignIn(), std::nullopt); }

    FakeBackend& backend;
    ServerNetworkManager& client;
    BalanceInfoManager& balance;
    TitleDocuments documents = testsupport::SampleTitleData();
    // While set, it answers all the login endpoints, whichever method the client picks.
    std::optional<services::BackendReply> loginError;
    bool timeFails = false;
    /// Cloud-function results by name; others answer {"error": false}.
    std::map<std::string, Json> scripts;
};

TEST_F(LoginTest, ARefusedSignInGivesItsReason) {
    // Three codes map to a fixed word. The last one has no word of its own and shows the fallback,
    // which puts the number into the text: 1123 gives "Login Error : 1123".
    struct Case {
        int code;
        const char* reason;
    } cases[] = {{1322, "delete"}, {1002, "banned"}, {1001, "notFound"}, {1123, "Login Error : 1123"}};
    // The refusals are expected, so their log lines are kept out of the test output and the echo
    // is switched back on after the loop.
    engine::Log::SetEcho(false);
    for (const auto& c : cases) {
        loginError = FakeBackend::Fail(c.code, "x", "refused");
        EXPECT_EQ(SignIn(), c.reason);
        EXPECT_FALSE(client.IsLoggedIn());
    }
    engine::Log::SetEcho(true);
}

TEST_F(LoginTest, TheSettingsAreReadBeforeTheTablesThatDependOnThem) {
    Json setting = Json::parse(documents.at("setting_json"));
    setting["IsStageMulti"] = true;
    setting["MaxStageInWorld"] = 5;
    documents["setting_json"] = setting.dump();
    ASSERT_EQ(SignIn(), std::nullopt);
    ASSERT_TRUE(client.Setting()->IsStageMulti);

    // A second manager loads the sample tables with default settings. Its row count is the number
    // of source rows, against which the expanded list of the signed-in client is measured.
    auto& plain = engine::SceneObject::Create("Plain").AddComponent<BalanceInfoManager>();
    SettingModel defaults;
    plain.Setting = &defaults;
    ASSERT_TRUE(plain.LoadTitleData(testsupport::SampleTitleData()));
    const size_t sourceRows = plain.StageInfoList.size();
    // Each gap between two neighbouring source rows gives ten stages, so 3 rows would give (3 - 1)
    // * 10 = 20. Had the tables been read before IsStageMulti was set, the count would not match.
    EXPECT_EQ(balance.StageInfoList.size(), (sourceRows - 1) * 10) << "the stages are interpolated";
    ASSERT_GT(balance.StageInfoList.size(), 5u);
    // Indexes count from 0: with MaxStageInWorld at 5, indexes 0 to 4 fill region 1 and index 5
    // opens region 2.
    EXPECT_EQ(balance.StageInfoList.At(4)->RegionId, "1");
    EXPECT_EQ(balance.StageInfoList.At(5)->RegionId, "2") << "five stages per world";
}

TEST_F(LoginTest, TheServerTimeFailingLeavesTheDeviceClock) {
    timeFails = true;
    // Drops any backend time already set, so that the comparison below really sees the device
    // clock.
    Timer::Reset();
    // A failed time request must not stop the chain: the sign-in still succeeds.
    ASSERT_EQ(SignIn(), std::nullopt);
    const auto device = std::chrono::system_clock::now();
    EXPECT_LT(std::chrono::abs(Timer::NowUTC() - std::chrono::time_point_cast<std::chrono::microseconds>(device)),
              std::chrono::minutes(1));
    timeFails = false;
    client.Logout();
    ASSERT_EQ(SignIn(), std::nullopt);
    EXPECT_EQ(datetext::DateOf(Timer::NowUTC()), std::chrono::sys_days(std::chrono::year(2026) / 6 / 1));
    Timer::Reset();
}

// Whole days since the Unix epoch in UTC. The division drops the time of day: 172799 seconds is
// day 1 and 172800 is day 2.
int64_t TodayDay() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
               .count() /
           86400;
}

TEST_F(LoginTest, MaintenanceLetsOnlyADeveloperIn) {
    // To get in during maintenance the reply must hold both error false and isDeveloper true. The
    // third case says isDeveloper true but has no error member, and is still turned away; a null
    // result counts as a refusal too. The last case shows that AlwaysCheckDeveloper sends the
    // check without making its answer a condition of entry.
    struct Case {
        const char* what;
        Json settings;
        Json reply;
        std::optional<std::string> outcome;
        bool developer;
    } cases[] = {
        {"developer", {{"IsMaintenance", true}}, {{"error", false}, {"isDeveloper", true}}, std::nullopt, true},
        {"player", {{"IsMaintenance", true}}, {{"error", false}, {"isDeveloper", false}}, "in_maintenance", false},
        {"no error member", {{"IsMaintenance", true}}, {{"isDeveloper", true}}, "in_maintenance", false},
        {"error", {{"IsMaintenance", true}}, {{"error", true}}, "in_maintenance", false},
        {"no result", {{"IsMaintenance", true}}, nullptr, "in_maintenance", false},
        {"no developer flag", {{"IsMaintenance", true}}, {{"error", false}}, "in_maintenance", false},
        {"always checked, no maintenance", {{"AlwaysCheckDeveloper", true}}, {{"error", false}}, std::nullopt, false},
    };
    engine::Log::SetEcho(false);
    for (const auto& c : cases) {
        // Reset for each case, since the first one ends as a developer and the flag must not help
        // the next.
        client.IsDeveloper = false;
        Settings(c.settings);
        scripts["checkDeveloper"] = c.reply;
        // The backend's log grows over the whole loop, so each case compares with the count before
        // its own sign-in. The ASSERT on before + 1 also guarantees that back() has an element.
        const size_t before = backend.Function("checkDeveloper").size();
        EXPECT_EQ(SignIn(), c.outcome) << c.what;
        ASSERT_EQ(backend.Function("checkDeveloper").size(), before + 1) << c.what;
        const FakeBackend::Sent sent = backend.Function("checkDeveloper").back();
        EXPECT_FALSE(sent.request.contains("FunctionParameter")) << c.what;
        EXPECT_FALSE(sent.request.contains("SpecificRevision")) << c.what;
        EXPECT_EQ(client.Setting()->IsDeveloper, c.developer) << c.what;
        if (c.outcome) {
            EXPECT_FALSE(client.IsLoggedIn()) << c.what;
        } else {
            // For the developer case this is a real change: the document said true, and a
            // successful check leaves the flag false.
            EXPECT_FALSE(client.Setting()->IsMaintenance) << c.what;
        }
    }
    engine::Log::SetEcho(true);
    Settings(Json::object());
    const size_t before = backend.Function("checkDeveloper").size();
    EXPECT_EQ(SignIn(), std::nullopt);
    EXPECT_EQ(backend.Function("checkDeveloper").size(), before) << "no maintenance: no check";
}

TEST_F(LoginTest, VersionsCompareByNumberedComponents) {
    // As text "1.2.10" sorts before "1.2.9", because '1' is less than '9'. Compared by number the
    // third component is 10 against 9, so 1.2.9 is too old.
    Settings({{"MinAndroidVersion", "1.2.10"}});
    engine::Application::SetVersion("1.2.9");
    EXPECT_EQ(SignIn(), "below_min_version");
    EXPECT_FALSE(client.IsLoginComplet());
    EXPECT_FALSE(client.IsLoggedIn()) << "a stopped chain signs out";
    engine::Application::SetVersion("1.2.10");
    EXPECT_EQ(SignIn(), std::nullopt);

    // The third case is decided at the second component, 10 against 9, so the shorter version wins
    // and its absent third part does not matter. The last case passes with 1.0 because the iOS
    // minimum is not applied on the platform the test runs as.
    struct Case {
        const char* version;
        Json result;
        bool meets;
    } cases[] = {
        {"1.2.9", {{"minAndroidVersion", "1.2.10"}}, false},
        {"1.2.10", {{"minAndroidVersion", "1.2.10"}}, true},
        {"1.10", {{"minAndroidVersion", "1.9.9"}}, true},
        {"0.0.1", Json::object(), true}, // a missing minimum counts as 0.0.0
        {"1.0", {{"miniOSVersion", "9.0"}}, true},
    };
    for (const auto& c : cases) {
        engine::Application::SetVersion(c.version);
        EXPECT_EQ(ServerNetworkManager::CheckMinVersion(c.result), c.meets) << c.version << " " << c.result.dump();
    }
    // Puts the app exactly at the minimum from the settings, so the version gives no reason to
    // sign in again and the login codes alone decide: 2 is below 3, while 3 meets it. Raising the
    // minimum to 1.3 then makes the version the reason.
    engine::Application::SetVersion("1.2.10");
    client.Setting()->MinLoginCode = 3;
    client.Setting()->LoginCode = 2;
    EXPECT_TRUE(client.CheckNeedRelogIn());
    client.Setting()->LoginCode = 3;
    EXPECT_FALSE(client.CheckNeedRelogIn());
    client.Setting()->MinAndroidVersion = "1.3";
    EXPECT_TRUE(client.CheckNeedRelogIn());
}

TEST_F(LoginTest, MaintenanceFromAResult) {
    SignedIn();
    SettingModel& setting = *client.Setting();
    // A result that does not mention IsMaintenance is not taken as maintenance.
    EXPECT_FALSE(client.SetMaintenance({{"other", 1}}));
    setting.MaintenanceEndTime("2026-06-01T12:00:00Z");
    const auto end = setting.MaintenanceEndUtc();
    ASSERT_TRUE(end.has_value());
    EXPECT_TRUE(client.SetMaintenance({{"IsMaintenance", true}, {"MaintenanceEndTime", ""}}));
    EXPECT_EQ(setting.MaintenanceEndUtc(), end) << "an empty end keeps the previous one";
    EXPECT_TRUE(client.SetMaintenance({{"IsMaintenance", true}, {"MaintenanceEndTime", "2026-06-02T00:00:00Z"}}));
    EXPECT_NE(setting.MaintenanceEndUtc(), end);
    EXPECT_FALSE(client.SetMaintenance({{"IsMaintenance", false}}));
    // For a developer even an explicit true is turned down, and the stored flag stays false as
    // well as the return value.
    client.IsDeveloper = true;
    EXPECT_FALSE(client.SetMaintenance({{"IsMaintenance", true}}));
    EXPECT_FALSE(setting.IsMaintenance);
}

TEST_F(LoginTest, TheComebackRewardIsValidUntilTheDayBeforeItsEnd) {
    SignedIn();
    const auto today = static_cast<int32_t>(TodayDay());
    auto event = std::make_shared<ComebackEventInfoModel>();
    // The player must have been away since StandardTimeStampDay - OffDays, here (today - 10) - 14
    // = today - 24. A last device day of today - 24 still qualifies and today - 23 is one day too
    // late. The end day itself is excluded: an end of today + 1 is valid today, an end of today is
    // not.
    event->StandardTimeStampDay = today - 10;
    event->OffDays = 14;
    event->RewardGemAmount = 3000;
    // The client shares this object, so the loop's changes to event reach it without another
    // assignment.
    client.comebackEventInfo = event;
    struct Case {
        int32_t end;
        int32_t lastDeviceDay;
        bool valid;
    } cases[] = {{today + 1, today - 24, true}, {today, today - 24, false}, {today + 1, today - 23, false},
                 {today + 1, 0, true}};
    for (const auto& c : cases) {
        event->EndEventTimeStampDay = c.end;
        client.lastDeviceTimestampDay = c.lastDeviceDay;
        EXPECT_EQ(client.IsValidateComebackEvent(), c.valid) << c.end - today << " " << c.lastDeviceDay - today;
    }
    client.comebackEventInfo.reset();
    EXPECT_FALSE(client.IsValidateComebackEvent()) << "no event in the title data";

    client.comebackEventInfo = event;
    // A mail is made just for an explicit error false; error true, a missing member and a null
    // result make none. The callback must run once in all four cases, so a caller waiting on it is
    // released after a failure too.
    struct Reply {
        Json result;
        size_t mails;
    } replies[] = {{{{"error", false}}, 1}, {{{"error", true}}, 0}, {Json::object(), 0}, {nullptr, 0}};
    for (const auto& r : replies) {
        // Emptied for each case, so a mail from the first reply is not counted for the next ones.
        client.post.MailList.clear();
        scripts["requestComebackEventReward"] = r.result;
        int callbacks = 0;
        client.RequestComebackEventReward([&] { ++callbacks; });
        Advance(0.5);
        EXPECT_EQ(callbacks, 1) << r.result.dump();
        ASSERT_EQ(client.post.MailList.size(), r.mails) << r.result.dump();
        if (!r.mails) continue;
        const PostModel& mail = client.post.MailList[0];
        EXPECT_EQ(mail.Id, 9999);
        EXPECT_EQ(mail.Message, "");
        EXPECT_EQ(mail.AttachedItem.ItemId, "gem");
        EXPECT_EQ(mail.AttachedItem.Count, 3000);
        // The expiry is seven days ahead, 604800 seconds. The expected value counts from midnight
        // UTC, while the mail may count from the current second, which is up to 86399 later; the
        // tolerance of one day covers that.
        EXPECT_NEAR(mail.ExpiredTime, static_cast<double>(TodayDay() * 86400 + 604800), 86400.0);
    }
    EXPECT_FALSE(backend.Function("requestComebackEventReward").back().request.contains("SpecificRevision"));
}

TEST_F(LoginTest, AReturningPlayerInTheComebackWindowClaimsItBeforeTheCatalog) {
    const auto today = TodayDay();
    // The window is open for this player: away since (today - 1) - 1 = today - 2 at the latest,
    // with a last device day of 0, and an end five days ahead. No script entry is set for the
    // claim, so it gets the default success.
    documents["comeback_event_data"] =
        Json{{"EventId", "c"}, {"StandardTimeStampDay", today - 1}, {"OffDays", 1}, {"EndEventTimeStampDay", today + 5},
             {"RewardGemAmount", 50}}
            .dump();
    ASSERT_EQ(SignIn(), std::nullopt);
    std::vector<std::string> order;
    for (const FakeBackend::Sent& s : backend.sent()) {
        // Cloud functions share one endpoint, so they are told apart by FunctionName; other
        // requests go by their endpoint.
        const std::string name =
            s.endpoint == BackendClient::kExecuteCloudScript ? s.request.value("FunctionName", "") : s.endpoint;
        if (name == "requestComebackEventReward" || name == "/Client/GetCatalogItems") order.push_back(name);
    }
    // Comparing the whole list also proves that each of the two requests was sent once, which a
    // check of their positions would miss.
    EXPECT_EQ(order, (std::vector<std::string>{"requestComebackEventReward", "/Client/GetCatalogItems"}));
    ASSERT_EQ(client.post.MailList.size(), 1u) << "no last device stamp: day 0";
    EXPECT_EQ(client.post.MailList[0].AttachedItem.Count, 50);
}

// --- the login's read of the tables -------------------------------------------------------------------

class LoginTitleDataTest : public testsupport::TestWorld {};

TEST_F(LoginTitleDataTest, QaKeysAndFeatureSwitches) {
    TitleDocuments plain = testsupport::SampleTitleData();
    TitleDocuments qa;
    // Moves the whole sample under the qa_ prefix, leaving no plain key that the load could pick
    // up by mistake.
    for (const auto& [key, text] : plain) qa.emplace("qa_" + key, text);
    qa.erase("qa_balance_costume"); // the costume document falls back to the plain key
    qa.emplace("balance_costume", plain.at("balance_costume"));

    {
        auto& tables = engine::SceneObject::Create("Tables").AddComponent<BalanceInfoManager>();
        SettingModel setting;
        setting.IsAccessoryOpen = false;
        setting.IsCostumeItemOpen = true;
        ASSERT_TRUE(tables.LoadLoginTitleData(qa, setting, true));
        EXPECT_FALSE(tables.StageInfoList.empty());
        EXPECT_TRUE(setting.IsCostumeContentOpen);
        EXPECT_FALSE(tables.CostumeData.CostumeBody.empty());
        EXPECT_TRUE(tables.AccessoryConfig.empty()) << "the accessory switch is off";
    }
    {
        auto& tables = engine::SceneObject::Create("Tables").AddComponent<BalanceInfoManager>();
        SettingModel setting;
        setting.IsAccessoryOpen = true;
        setting.IsCostumeItemOpen = false;
        ASSERT_TRUE(tables.LoadLoginTitleData(plain, setting, false));
        EXPECT_FALSE(setting.IsCostumeContentOpen) << "no costume document: the costume content closes";
        // The plain set does hold a balance_costume document, as the at() call above relies on it.
        // With the costume switch off its data still stays out of the tables.
        EXPECT_TRUE(tables.CostumeData.CostumeBody.empty());
        EXPECT_FALSE(tables.AccessoryConfig.empty());
    }
    {
        auto& tables = engine::SceneObject::Create("Tables").AddComponent<BalanceInfoManager>();
        SettingModel setting;
        EXPECT_FALSE(tables.LoadLoginTitleData(plain, setting, true)) << "a QA build reads only qa_ tables";
    }
}

TEST(TitleFolderRead, OnlyRegularJsonFilesWithinTheCap) {
    // The process id keeps test runs at the same time out of each other's folder; the removal
    // below clears what an aborted run with the same id may have left.
    const auto folder = std::filesystem::temp_directory_path() / ("halberd-title-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    // Creates the parent folder as well. The inner directory carries a .json name, so a reader
    // that went by the extension alone would take it for a document.
    std::filesystem::create_directories(folder / "nested.json");
    { std::ofstream(folder / "setting_json.json") << "{\"a\":1}"; }
    { std::ofstream(folder / "notes.txt") << "x"; }
    std::error_code ec;
    // The link ends in .json but leads to a device that never reaches an end of file, so reading
    // it would not finish. The error_code overload keeps a file system without symlinks from
    // throwing.
    std::filesystem::create_symlink("/dev/zero", folder / "zero.json", ec);
    {
        std::ofstream big(folder / "big.json", std::ios::binary);
        // Seeking to the cap and writing one byte makes a file of kMaxDocumentBytes + 1, the
        // smallest size over the limit, without writing all of its content.
        big.seekp(static_cast<std::streamoff>(TitleFolder::kMaxDocumentBytes));
        big.put('x');
    }
    engine::Log::SetEcho(false);
    const TitleDocuments documents = TitleFolder::Read(folder);
    // A folder that does not exist must give an empty set and not an exception.
    const TitleDocuments none = TitleFolder::Read(folder / "missing");
    engine::Log::SetEcho(true);
    EXPECT_EQ(documents.size(), 1u);
    // Together with the size of 1 this shows that the one entry left is the regular file, keyed by
    // its name without the extension.
    EXPECT_EQ(documents.count("setting_json"), 1u);
    EXPECT_TRUE(none.empty());
    std::filesystem::remove_all(folder);
}

} // namespace
