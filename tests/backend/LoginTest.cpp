#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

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
    Timer::Reset();
    ASSERT_EQ(SignIn(), std::nullopt);
    EXPECT_TRUE(client.IsLoginComplet());
    EXPECT_TRUE(client.IsLoggedIn());
    EXPECT_TRUE(client.IsSettingJsonComplete());
    EXPECT_TRUE(client.isDefaultSettingsAppplied);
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
    client.isDefaultSettingsAppplied = false;
    BackendClient::ForgetAllCredentials();
    ASSERT_EQ(SignIn("same-device"), std::nullopt);
    EXPECT_EQ(client.User()->PlayerId, id);
    EXPECT_TRUE(client.isDefaultSettingsAppplied) << "read back from the player's data";

    client.Logout();
    BackendClient::ForgetAllCredentials();
    ASSERT_EQ(SignIn("another-device"), std::nullopt);
    EXPECT_NE(client.User()->PlayerId, id);
}

TEST_F(ServerLoginTest, TheClientJudgesTheServersRepliesAsItsRequestsDo) {
    ASSERT_EQ(SignIn(), std::nullopt);
    std::optional<ExecuteCloudScriptResult> developer;
    std::vector<BackendError> errors;
    auto onError = [&](const BackendError& e) { errors.push_back(e); };
    EXPECT_FALSE(BackendClient::ExecuteCloudScript(client.MakeRequest("checkDeveloper", std::nullopt, true, false),
                                                   [&](const ExecuteCloudScriptResult& r) { developer = r; }, onError));
    EXPECT_FALSE(BackendClient::ExecuteCloudScript(client.MakeRequest("noSuchFunction", Json::object()), nullptr,
                                                   onError));
    auto stranger = client.MakeRequest("checkDeveloper", std::nullopt);
    stranger.AuthenticationContext = std::make_shared<BackendAuthenticationContext>();
    stranger.AuthenticationContext->SessionTicket = std::string(64, 'a');
    EXPECT_FALSE(BackendClient::ExecuteCloudScript(std::move(stranger), nullptr, onError));
    Advance(0.5);

    ASSERT_TRUE(developer.has_value());
    EXPECT_EQ(FeatureReply::BooleanError(developer->FunctionResult), std::nullopt);
    EXPECT_EQ(developer->FunctionResult.value("isDeveloper", true), false);
    EXPECT_TRUE(FeatureReply::ApplyServerTime(developer->FunctionResult)) << "object results carry the server time";
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].code, 1205) << "a script error arrives as the backend error its name gives";
    EXPECT_EQ(errors[1].code, 1074);
    EXPECT_FALSE(BackendRequestManager::isNetProcess());
}

// --- against a backend the test answers -------------------------------------------------------------

class LoginTest : public testsupport::TestWorld {
protected:
    LoginTest()
        : backend(services::ServiceRegistry::Use<FakeBackend>()),
          client(engine::SceneObject::Create("Managers").AddComponent<ServerNetworkManager>()),
          balance(engine::SceneObject::Create("BalanceInfoManager").AddComponent<BalanceInfoManager>()) {
        client.AuthKey = "key";
        backend.answer = [this](const FakeBackend::Sent& s) { return Answer(s); };
    }
    ~LoginTest() override { BackendClient::ForgetAllCredentials(); }

    services::BackendReply Answer(const FakeBackend::Sent& s) {
        if (s.endpoint.starts_with("/Client/LoginWith")) {
            if (loginError) return *loginError;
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
        return FakeBackend::Fail(1073, "UnknownEndpoint", s.endpoint);
    }
    std::optional<std::string> SignIn() {
        return testsupport::ServerWorld::RunLogin(client, [this] { Frame(); });
    }

    FakeBackend& backend;
    ServerNetworkManager& client;
    BalanceInfoManager& balance;
    TitleDocuments documents = testsupport::SampleTitleData();
    std::optional<services::BackendReply> loginError;
    bool timeFails = false;
};

TEST_F(LoginTest, ARefusedSignInGivesItsReason) {
    struct Case {
        int code;
        const char* reason;
    } cases[] = {{1322, "delete"}, {1002, "banned"}, {1001, "notFound"}, {1123, "Login Error : 1123"}};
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

    auto& plain = engine::SceneObject::Create("Plain").AddComponent<BalanceInfoManager>();
    SettingModel defaults;
    plain.Setting = &defaults;
    ASSERT_TRUE(plain.LoadTitleData(testsupport::SampleTitleData()));
    const size_t sourceRows = plain.StageInfoList.size();
    EXPECT_EQ(balance.StageInfoList.size(), (sourceRows - 1) * 10) << "the stages are interpolated";
    ASSERT_GT(balance.StageInfoList.size(), 5u);
    EXPECT_EQ(balance.StageInfoList.At(4)->RegionId, "1");
    EXPECT_EQ(balance.StageInfoList.At(5)->RegionId, "2") << "five stages per world";
}

TEST_F(LoginTest, TheServerTimeFailingLeavesTheDeviceClock) {
    timeFails = true;
    Timer::Reset();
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

TEST_F(LoginTest, AnOlderApplicationThanTheMinimumIsStopped) {
    Json setting = Json::parse(documents.at("setting_json"));
    setting["MinAndroidVersion"] = "1.2.10";
    documents["setting_json"] = setting.dump();
    engine::Application::SetVersion("1.2.9");
    EXPECT_EQ(SignIn(), "below_min_version");
    EXPECT_FALSE(client.IsLoginComplet());
    engine::Application::SetVersion("1.2.10");
    client.Logout();
    EXPECT_EQ(SignIn(), std::nullopt);
}

// --- the login's read of the tables -------------------------------------------------------------------

class LoginTitleDataTest : public testsupport::TestWorld {};

TEST_F(LoginTitleDataTest, QaKeysAndFeatureSwitches) {
    TitleDocuments plain = testsupport::SampleTitleData();
    TitleDocuments qa;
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
    const auto folder = std::filesystem::temp_directory_path() / ("halberd-title-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "nested.json");
    { std::ofstream(folder / "setting_json.json") << "{\"a\":1}"; }
    { std::ofstream(folder / "notes.txt") << "x"; }
    std::error_code ec;
    std::filesystem::create_symlink("/dev/zero", folder / "zero.json", ec);
    {
        std::ofstream big(folder / "big.json", std::ios::binary);
        big.seekp(static_cast<std::streamoff>(TitleFolder::kMaxDocumentBytes));
        big.put('x');
    }
    engine::Log::SetEcho(false);
    const TitleDocuments documents = TitleFolder::Read(folder);
    const TitleDocuments none = TitleFolder::Read(folder / "missing");
    engine::Log::SetEcho(true);
    EXPECT_EQ(documents.size(), 1u);
    EXPECT_EQ(documents.count("setting_json"), 1u);
    EXPECT_TRUE(none.empty());
    std::filesystem::remove_all(folder);
}

} // namespace
