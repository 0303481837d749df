/*
 * Checks the client's backend manager as a component found through the scene, and the requests it
 * builds and sends. The first group runs the manager without a backend service and looks at its
 * lookup, gem total and QA flag. The second group registers a fake backend, sets a project and
 * platform in the shared editor data, calls the manager, then reads what the fake recorded. That
 * editor data, the deployment settings and the client's credentials are reached through static
 * calls, so a case has to set the project and platform it depends on before it asks for a result.
 */
#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "game/backend/ServerNetworkManager.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "support/TestWorld.h"

using namespace game;

namespace {

class ServerNetworkManagerTest : public testsupport::TestWorld {};

TEST_F(ServerNetworkManagerTest, InstanceIsFoundInTheSceneAndForgottenWithIt) {
    // Both lookups are static and must answer null while no manager exists, so callers can ask
    // before the scene is built.
    EXPECT_EQ(ServerNetworkManager::Instance(), nullptr);
    EXPECT_EQ(ServerNetworkManager::LiveInventory(), nullptr);
    auto& object = engine::SceneObject::Create("Backend");
    auto& backend = object.AddComponent<ServerNetworkManager>();
    EXPECT_EQ(ServerNetworkManager::Instance(), &backend);
    // No frame runs between the destruction and the next lookup, so the manager has to be
    // forgotten at once rather than at the end of a frame.
    engine::Destroy(object);
    EXPECT_EQ(ServerNetworkManager::Instance(), nullptr);
}

TEST_F(ServerNetworkManagerTest, StartsWithoutRecordsAndWithAnEmptyLedger) {
    auto& backend = engine::SceneObject::Create("Backend").AddComponent<ServerNetworkManager>();
    EXPECT_EQ(backend.User(), nullptr);
    EXPECT_EQ(backend.Inventory(), nullptr);
    EXPECT_EQ(backend.Setting(), nullptr);
    EXPECT_EQ(backend.UnsyncedGem, 0);
    EXPECT_EQ(backend.AcquiredGem(), 0);
    EXPECT_EQ(backend.UsedGem(), 0);
    EXPECT_FALSE(backend.IsUsingFeather() || backend.IsUsingLAStone() || backend.IsUsingRuneDust());
    EXPECT_TRUE(backend.PurchasedLimitedPackageList().empty());
    // With no inventory record the total is the unsynced amount alone, here 7.
    backend.UnsyncedGem = 7;
    EXPECT_EQ(backend.TotalGem(), 7);
    // A fresh inventory record counts as -1 gems until it is loaded, and the total adds it as it
    // stands: 7 + (-1) = 6.
    backend.inventory = std::make_shared<InventoryModel>();
    EXPECT_EQ(backend.TotalGem(), 6); // not loaded yet: -1
    backend.inventory->Gem(100);
    EXPECT_EQ(backend.TotalGem(), 107);
    // The sum is -2147483647 + (-10) = -2147483657, below the 32-bit range; adding 2^32 gives
    // 2147483639, so the addition has to wrap rather than saturate or widen.
    backend.UnsyncedGem = -2147483647;
    backend.inventory->Gem(-10);
    EXPECT_EQ(backend.TotalGem(), 2147483639); // wraps like the stored 32-bit counts
}

TEST_F(ServerNetworkManagerTest, QaOnTheTwoTestEnvironments) {
    struct Case {
        ProjectType type;
        bool qa;
    } cases[] = {{ProjectType::DevServer_Dev, false},
                 {ProjectType::DevServer_QA, true},
                 {ProjectType::LiveServer_Qa, true},
                 {ProjectType::LiveServer_Live, false}};
    for (const auto& c : cases) {
        // The environment is read at the time of the call, so changing the shared data is enough
        // and no manager has to exist for this check.
        ServerNetworkManager::EditorControllerData().ProjectType = c.type;
        EXPECT_EQ(ServerNetworkManager::isQA(), c.qa) << EnumName(c.type);
    }
}

} // namespace

// --- editions, revision pin, chat token, log calls --------------------------------------------------

#include "game/backend/BackendRequestManager.h"
#include "game/backend/GearRequests.h"
#include "game/shell/DeploymentSettings.h"
#include "services/ServiceRegistry.h"
#include "support/FakeBackend.h"

namespace {

// Gives each test a recording backend, a manager and a set of title and chat ids that all differ,
// so a mixed-up id shows in the comparison.
class EditionTest : public testsupport::TestWorld {
protected:
    EditionTest()
        : backend(services::ServiceRegistry::Use<testsupport::FakeBackend>()),
          manager(engine::SceneObject::Create("Backend").AddComponent<ServerNetworkManager>()) {
        DeploymentSettings::Set("BackendTitleIdDevelopment", "D3V0");
        DeploymentSettings::Set("BackendTitleIdAndroid", "A11D");
        DeploymentSettings::Set("BackendTitleIdWindows", "B1DE");
        DeploymentSettings::Set("ChatAppIdLive", "live-chat");
        DeploymentSettings::Set("ChatAppIdDevelopment", "dev-chat");
        // A session ticket is put in place directly, which spares these tests a login.
        BackendClient::SignedInPlayer()->SessionTicket = "ticket";
    }
    // Credentials and client settings are static and outlive the test, so they are reset here to
    // keep a ticket or title id from reaching the next one.
    ~EditionTest() override {
        BackendClient::ForgetAllCredentials();
        BackendClient::Settings() = {};
    }
    static void Edition(ProjectType project, PlatformType platform) {
        ServerNetworkManager::EditorControllerData().ProjectType = project;
        ServerNetworkManager::EditorControllerData().PlatformType = platform;
    }
    // Declared before the manager because members are built in this order: the fake has to be
    // registered before the component comes up.
    testsupport::FakeBackend& backend;
    ServerNetworkManager& manager;
};

// A development project takes the development title whatever the platform is; on a live project
// the platform decides, MS giving B1DE and the others listed A11D. The chat application depends on
// the project alone.
TEST_F(EditionTest, TitleAndChatApplicationFollowTheEnvironmentAndEdition) {
    struct Case {
        ProjectType project;
        PlatformType platform;
        const char* title;
        const char* chat;
    } cases[] = {{ProjectType::DevServer_Dev, PlatformType::MS, "D3V0", "dev-chat"},
                 {ProjectType::DevServer_QA, PlatformType::DEFAULT, "D3V0", "dev-chat"},
                 {ProjectType::LiveServer_Qa, PlatformType::GALAXY, "A11D", "live-chat"},
                 {ProjectType::LiveServer_Live, PlatformType::DEFAULT, "A11D", "live-chat"},
                 {ProjectType::LiveServer_Live, PlatformType::MS, "B1DE", "live-chat"}};
    for (const auto& c : cases) {
        Edition(c.project, c.platform);
        EXPECT_EQ(ServerNetworkManager::EditionTitleId(), c.title) << EnumName(c.project) << EnumName(c.platform);
        EXPECT_EQ(ServerNetworkManager::GetChatApplicationId(), c.chat);
    }
    Edition(ProjectType::LiveServer_Live, PlatformType::MS);
    // The fixture's own manager came up in the initializer list, before the constructor body
    // stored the title ids, so a second component is needed to see the title being set on start.
    auto& other = engine::SceneObject::Create("Other").AddComponent<ServerNetworkManager>();
    (void)other;
    EXPECT_EQ(BackendClient::Settings().TitleId, "B1DE") << "set when the component comes up";
}

TEST_F(EditionTest, OnlyTheLiveQaEnvironmentPinsTheTestingRevision) {
    struct Case {
        ProjectType project;
        int32_t revision;
        // An empty value means the request must carry no revision key at all, not a null or a
        // zero.
        std::optional<int32_t> pinned;
    } cases[] = {{ProjectType::LiveServer_Qa, 12, 12},
                 {ProjectType::LiveServer_Qa, -1, std::nullopt},
                 {ProjectType::DevServer_QA, 12, std::nullopt},
                 {ProjectType::LiveServer_Live, 57, std::nullopt}};
    for (const auto& c : cases) {
        Edition(c.project, PlatformType::DEFAULT);
        manager.testingCloudScriptRevision = c.revision;
        // The pin is narrower than the QA flag: DevServer_QA counts as QA but sends no revision.
        // On LiveServer_Qa a revision of 12 is sent as 12, while -1 turns the pin off.
        const auto request = manager.MakeRequest("mergeAura", Json{{"QA", ServerNetworkManager::isQA()}});
        EXPECT_EQ(request.SpecificRevision, c.pinned) << EnumName(c.project) << c.revision;
        EXPECT_EQ(request.ToJson().contains("SpecificRevision"), c.pinned.has_value());
        EXPECT_EQ(request.ToJson()["GeneratePlayStreamEvent"], true);
    }
    // A missing argument drops its key from the JSON. The third parameter defaults to sending the
    // play stream flag as true, and passing an empty value there drops that key too.
    EXPECT_FALSE(manager.MakeRequest("consumeAllAura", std::nullopt).ToJson().contains("FunctionParameter"));
    EXPECT_FALSE(manager.MakeRequest("grantAccessory", Json::object(), std::nullopt)
                     .ToJson()
                     .contains("GeneratePlayStreamEvent"));
}

TEST_F(EditionTest, ChatTokenOnEveryEdition) {
    backend.answer = [](const testsupport::FakeBackend::Sent&) {
        return testsupport::FakeBackend::Ok({{"AuthToken", "chat-token"}});
    };
    struct Case {
        ProjectType project;
        PlatformType platform;
        const char* application;
    } cases[] = {{ProjectType::LiveServer_Live, PlatformType::MS, "live-chat"},
                 {ProjectType::DevServer_Dev, PlatformType::DEFAULT, "dev-chat"},
                 {ProjectType::LiveServer_Qa, PlatformType::DEFAULT, "live-chat"},
                 {ProjectType::DevServer_Dev, PlatformType::GALAXY, "dev-chat"}};
    for (const auto& c : cases) {
        Edition(c.project, c.platform);
        // An old key is planted so that the later comparison proves it was replaced in this case
        // and not left over from the one before.
        manager.ChatAuthKey = "old";
        manager.loginChainPhaseText.clear();
        // The fake's list of calls grows over the whole loop, so each case counts from its own
        // starting size.
        const size_t before = backend.sent().size();
        bool succeeded = false;
        manager.GetChatAuthToken([&] { succeeded = true; }, nullptr);
        EXPECT_EQ(manager.loginChainPhaseText, "Requesting Realtime Network Token");
        // The answer comes on a later frame, so success must not be reported inside the call
        // itself.
        EXPECT_FALSE(succeeded) << "the chat waits for its token";
        Advance(0.1);
        EXPECT_TRUE(succeeded);
        EXPECT_EQ(backend.sent().size() - before, 1u);
        EXPECT_EQ(manager.ChatAuthKey, "chat-token");
        EXPECT_EQ(backend.sent().back().request["ChatApplicationId"], c.application);
    }

    backend.answer = [](const testsupport::FakeBackend::Sent&) {
        return testsupport::FakeBackend::Fail(1123, "ServiceUnavailable", "down");
    };
    // On failure the caller gets the general reason "network" instead of the backend's own error
    // text, and the key already held stays usable.
    manager.ChatAuthKey = "kept";
    std::string reason;
    manager.GetChatAuthToken(nullptr, [&](const std::string& r) { reason = r; });
    Advance(0.1);
    EXPECT_EQ(reason, "network");
    EXPECT_EQ(manager.ChatAuthKey, "kept");
}

TEST_F(EditionTest, LogoutOnlyForgetsTheSignIn) {
    manager.isLoggedIn = true;
    manager.IsLoginComplet(true);
    manager.user = std::make_shared<UserModel>();
    // Only the logged-in flag falls. The login-complete mark and the user record survive, so code
    // that reads the user after a logout still finds one.
    manager.Logout();
    EXPECT_FALSE(manager.IsLoggedIn());
    EXPECT_TRUE(manager.IsLoginComplet());
    EXPECT_NE(manager.User(), nullptr);
}

TEST_F(EditionTest, TheRuneConversionIsTheOneRuneRequestTheTestingRevisionLeavesUnpinned) {
    Edition(ProjectType::LiveServer_Qa, PlatformType::DEFAULT);
    manager.testingCloudScriptRevision = 12;
    GearRequests::ConvertRune(manager, "rune_01", {}, {});
    // Rune requests do not leave within the call, so a few frames are run before the fake is asked
    // what it received.
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_EQ(backend.Function("convertRune").size(), 1u);
    EXPECT_FALSE(backend.Function("convertRune").back().request.contains("SpecificRevision"));
    GearRequests::UpgradeRune(manager, "rune_01", {}, {}, 0);
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_EQ(backend.Function("upgradeRune").size(), 1u);
    // The default of 0 turns a missing pin into a plain mismatch with 12 instead of an exception.
    EXPECT_EQ(backend.Function("upgradeRune").back().request.value("SpecificRevision", 0), 12) << "its neighbours are pinned";
}

TEST_F(EditionTest, TheSixLogCallsGoStraightOutAndAreNeverPinned) {
    Edition(ProjectType::LiveServer_Qa, PlatformType::DEFAULT);
    manager.testingCloudScriptRevision = 9;
    // The merge list is an array and travels as the whole function parameter, whereas the other
    // five log calls wrap their content in an object with named keys.
    const Json merges = Json::array({{{"Id", "weapon_01"}, {"BeforeCount", 5}, {"AfterCount", 1}}});
    manager.GatchAchievementLog("g");
    manager.AchievementRewardLog("a");
    manager.BatchMergeLog(merges);
    manager.UIPopupUpgradeLog({{"gold", "1"}}, {{"gold", "2"}});
    manager.GuideMissionRewardLog("m");
    manager.PurchaseGoldBundleLog("p");
    // The queue must not report a request in progress after six calls, which shows that they went
    // round it.
    EXPECT_FALSE(BackendRequestManager::isNetProcess());
    struct Case {
        const char* function;
        Json argument;
    } cases[] = {{"gatchAchievementLog", {{"errLog", "g"}}},
                 {"achievementRewardLog", {{"errLog", "a"}}},
                 {"leaveLogBatchMerge", merges},
                 {"uiPopupUpgradeLog", {{"prvChangeData", {{"gold", "1"}}}, {"aftChangeData", {{"gold", "2"}}}}},
                 {"guideMissionRewardLog", {{"logMessage", "m"}}},
                 {"purchaseGoldBundleLog", {{"logMessage", "p"}}}};
    // Checked with an assertion because the loop below indexes six entries.
    ASSERT_EQ(backend.sent().size(), 6u) << "sent in the same frame, without the queue";
    for (size_t i = 0; i < 6; ++i) {
        const Json& request = backend.sent()[i].request;
        EXPECT_EQ(request["FunctionName"], cases[i].function);
        EXPECT_EQ(request["FunctionParameter"], cases[i].argument) << cases[i].function;
        EXPECT_EQ(request["GeneratePlayStreamEvent"], true);
        EXPECT_FALSE(request.contains("SpecificRevision")) << cases[i].function;
    }
}

TEST_F(EditionTest, AnUnreadableTextLeavesTheDefaultAndIsReported) {
    SettingModel setting;
    // A value other than the default is set first, so the check after the failed read can tell a
    // reset object from one left as it was.
    setting.MaxStageInWorld = 99;
    // The parse error is expected here, so the log echo is switched off for this one call and back
    // on right after it.
    engine::Log::SetEcho(false);
    EXPECT_FALSE(ServerNetworkManager::JSON_DeserializeObject("{\"MaxStageInWorld\": [", setting));
    engine::Log::SetEcho(true);
    EXPECT_EQ(setting.MaxStageInWorld, SettingModel().MaxStageInWorld);
    EXPECT_TRUE(engine::Prefs::HasKey("CLIENT_ERR")) << "kept for the error report after the next login";
    EXPECT_TRUE(ServerNetworkManager::JSON_DeserializeObject("{\"MaxStageInWorld\": 30}", setting));
    EXPECT_EQ(setting.MaxStageInWorld, 30);
}

} // namespace
