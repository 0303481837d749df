/*
 * Checks what the game logs, how build settings are read, and how a crash report survives until
 * the next run. A log hook collects each line with its type, so the tests see what passed the
 * filter for the environment. Debug::LogStack keeps a separate short trail, which
 * ClientExceptionHandler puts into its report. The handler stores that report in Prefs under
 * CLIENT_ERR, and SendSaveLog later hands it over and deletes it.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/ClientExceptionHandler.h"
#include "game/shell/Debug.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

using namespace game;

namespace {

class DebugTest : public testsupport::TestWorld {
protected:
    void SetUp() override {
        // The hook captures this, so TearDown has to remove it before the fixture is destroyed.
        hook = engine::Log::AddHook([this](const std::string& text, const std::string&, engine::LogType type) {
            lines.emplace_back(type, text);
        });
    }
    void TearDown() override { engine::Log::RemoveHook(hook); }
    int hook = 0;
    std::vector<std::pair<engine::LogType, std::string>> lines;
};

TEST_F(DebugTest, InformationLinesShowOnlyOffTheLiveEnvironment) {
    struct Case {
        ProjectType env;
        size_t expected;
    };
    // Warnings and errors show everywhere. The live environment drops only the information line,
    // which leaves two lines instead of three.
    for (Case c : {Case{ProjectType::LiveServer_Live, 2u}, Case{ProjectType::LiveServer_Qa, 3u},
                   Case{ProjectType::DevServer_Dev, 3u}}) {
        lines.clear();
        ApplicationEx::EditorControllerData().ProjectType = c.env;
        Debug::Log("info");
        Debug::LogWarning("warn");
        Debug::LogError("err");
        EXPECT_EQ(lines.size(), c.expected) << EnumName(c.env);
    }
    // --verbose shows them on the live environment too
    lines.clear();
    ApplicationEx::EditorControllerData().ProjectType = ProjectType::LiveServer_Live;
    Debug::SetVerbose(true);
    Debug::Log("info");
    // The switch is static, so it is turned off again here, and the next line proves that the
    // filter is back.
    Debug::SetVerbose(false);
    Debug::Log("hidden");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].second, "info");
}

TEST_F(DebugTest, ThePackagedBuildSettingsNameTheLiveEditionSoARunLogsNoInformationLines) {
    // Drops whatever project type was set before, so that the settings are loaded afresh. The
    // second reset does the same for the tests that follow.
    ApplicationEx::ResetForTests();
    EXPECT_EQ(ApplicationEx::EditorControllerData().ProjectType, ProjectType::LiveServer_Live);
    EXPECT_FALSE(Debug::IsView());
    ApplicationEx::ResetForTests();
}

TEST_F(DebugTest, FormatLinesFollowTheSameRulesAsPlainOnes) {
    ApplicationEx::EditorControllerData().ProjectType = ProjectType::LiveServer_Live;
    // Must leave no trace: the expected list below starts with the warning.
    Debug::LogFormat("hidden {0}", 1);
    Debug::LogWarningFormat("gold {0:N0} at {1}", 1234567, "stage");
    // Only {0:F2} is a format here, giving 1.23. The e is plain text and 15 follows it.
    Debug::LogErrorFormat("{0:F2}e{1}", 1.234, 15);
    ApplicationEx::EditorControllerData().ProjectType = ProjectType::DevServer_Dev;
    Debug::LogFormat("shown {0:00}", 7);
    const std::vector<std::pair<engine::LogType, std::string>> expected = {
        {engine::LogType::Warning, "gold 1,234,567 at stage"},
        {engine::LogType::Error, "1.23e15"},
        {engine::LogType::Log, "shown 07"},
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(DebugTest, TrailKeepsTheLastFifteenCutToSixtyFourCharacters) {
    // Twenty entries go in and fifteen stay, so 0 to 4 are dropped and 5 is now the oldest. Each
    // is over a hundred characters long before the cut.
    for (int i = 0; i < 20; ++i) Debug::LogStack(std::to_string(i) + std::string(100, 'x'));
    ASSERT_EQ(Debug::debugStacks().size(), 15u);
    EXPECT_EQ(Debug::debugStacks().front().substr(0, 2), "5x");
    EXPECT_EQ(Debug::debugStacks().back().size(), 64u);
}

TEST_F(DebugTest, TrailCutsByCharactersNotBytes) {
    std::string korean;
    for (int i = 0; i < 70; ++i) korean += "\xEA\xB0\x80"; // one syllable, three bytes
    Debug::LogStack(korean);
    // 70 syllables take 210 bytes, and the 64 kept take 192. A cut at 64 bytes would split the
    // 22nd syllable and leave broken UTF-8.
    EXPECT_EQ(Debug::debugStacks().back().size(), 64u * 3);
}

TEST(EditorDataTest, ReadsBuildSettingsAndFallsBackOnBadFields) {
    EditorData ok = EditorData::FromJson(R"({"PlatformType":3,"ProjectType":1,"version":"2.3.4","verCode":1234})");
    EXPECT_EQ(ok.PlatformType, PlatformType::MS);
    EXPECT_EQ(ok.ProjectType, ProjectType::DevServer_QA);
    EXPECT_EQ(ok.version, "2.3.4");
    EXPECT_EQ(ok.verCode, 1234);

    engine::Log::SetEcho(false);
    // Four kinds of bad input: no JSON at all, a number outside the enum, a text where a number
    // belongs, and an array at the top. Each leaves the defaults in place and an error that names
    // the settings resource.
    for (const char* bad : {"not json", R"({"ProjectType":9})", R"({"verCode":"x"})", "[1,2]"}) {
        std::string error;
        EditorData d = EditorData::FromJson(bad, &error);
        EXPECT_EQ(d.ProjectType, ProjectType::LiveServer_Live) << bad;
        EXPECT_EQ(d.SelectID(), 1);
        EXPECT_NE(error.find("Setting/connectInfo"), std::string::npos) << bad;
    }
    engine::Log::SetEcho(true);
}

TEST(EditorDataTest, SelectIdClampsToTheAccountList) {
    EditorData d;
    // Written directly to the field, past the setter, to show that the getter accepts the last
    // entry. Numbering starts at 1, so with four accounts the setter turns 0 into 1 and 10 into 4.
    d._selectID = 4;
    EXPECT_EQ(d.SelectID(), 4);
    EXPECT_EQ(d.ID_List->size(), 4u);
    d.SetSelectID(0);
    EXPECT_EQ(d._selectID, 1);
    d.SetSelectID(2);
    EXPECT_EQ(d._selectID, 2);
    d.SetSelectID(10);
    EXPECT_EQ(d._selectID, 4);
}

class ClientErrorTest : public DebugTest {};

// Keeps the throw out of the noexcept lambda below, where a compiler can warn that it always
// terminates.
[[noreturn]] void ThrowEscaping(const char* what) { throw std::runtime_error(what); }

TEST_F(ClientErrorTest, FirstExceptionOfARunIsStoredOnce) {
    engine::Log::SetEcho(false);
    auto* handler = ClientExceptionHandler::Instance();
    handler->AddExceptionHandler();
    handler->AddExceptionHandler(); // again at the next main-scene start: harmless
    Debug::LogStack("OpenUI [UIPopupOption]");
    // Only lines of type Exception make a report, so after this error the key must still be
    // absent.
    Debug::LogError("an error is no exception");
    EXPECT_FALSE(engine::Prefs::HasKey("CLIENT_ERR"));
    engine::Log::Write(engine::LogType::Exception, "first", "stack1");
    // The first exception wins, since later ones are often only its consequences. The stored
    // report must still say "first" and "stack1".
    engine::Log::Write(engine::LogType::Exception, "second", "stack2");
    engine::Log::SetEcho(true);

    std::string stored = engine::Prefs::GetString("CLIENT_ERR");
    auto json = nlohmann::json::parse(stored);
    EXPECT_EQ(json["errMsg"], "first");
    EXPECT_EQ(json["stack"], "stack1");
    EXPECT_EQ(json["logs"], nlohmann::json::array({"OpenUI [UIPopupOption]"}));
    std::vector<std::string> keys;
    // The plain json type sorts its keys, which would hide the written order. ordered_json keeps
    // them as they stand in the text.
    const auto ordered = nlohmann::ordered_json::parse(stored);
    for (auto& [k, v] : ordered.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"device", "logs", "errMsg", "stack"}));
    // the device id itself never leaves the device
    EXPECT_EQ(json["device"].get<std::string>().find(engine::Application::deviceUniqueIdentifier()), std::string::npos);
}

TEST_F(ClientErrorTest, StoredReportIsSentOnceAndDeleted) {
    auto* handler = ClientExceptionHandler::Instance();
    int sent = 0;
    // With nothing stored the callback is not called at all.
    handler->SendSaveLog([&](const auto&) { ++sent; });
    EXPECT_EQ(sent, 0);
    handler->SendLog("boom", "at frame");
    handler->SendSaveLog([&](const BackendRequestManager::ClientErrMessage& m) {
        ++sent;
        EXPECT_EQ(m.errMsg, "boom");
    });
    // The call before has already deleted the report, so this one finds nothing and the count
    // stays at 1.
    handler->SendSaveLog([&](const auto&) { ++sent; });
    EXPECT_EQ(sent, 1);
    EXPECT_FALSE(engine::Prefs::HasKey("CLIENT_ERR"));
}

TEST_F(ClientErrorTest, TheDeletionOfASentReportIsSaved) {
    testsupport::TempDir dir;
    // A store on disk is needed here, because the test reopens it to see what a later run would
    // find.
    engine::Prefs::OpenFile(dir / "prefs.db");
    auto* handler = ClientExceptionHandler::Instance();
    handler->SendLog("boom", "at frame");
    handler->SendSaveLog([](const auto&) {});
    EXPECT_FALSE(engine::Prefs::Dirty());
    // Read back from the file, as the next run would.
    engine::Prefs::OpenFile(dir / "prefs.db");
    EXPECT_FALSE(engine::Prefs::HasKey("CLIENT_ERR"));
    // Leaves the file before dir goes out of scope and removes its folder.
    engine::Prefs::OpenInMemory();
}

TEST_F(ClientErrorTest, ATerminatingErrorLeavesAReportForTheNextRun) {
    // The child is a fork, so it writes the store this test reads back.
    GTEST_FLAG_SET(death_test_style, "fast");
    testsupport::TempDir dir;
    const auto file = dir / "prefs.db";
    // The block runs in the child process. The parent's own store and handler stay untouched, and
    // only the file carries the report across.
    EXPECT_DEATH(
        {
            engine::Log::SetEcho(false);
            engine::Prefs::OpenFile(file);
            ClientExceptionHandler::Instance()->AddExceptionHandler();
            // an exception that nothing catches ends the process through std::terminate
            []() noexcept { ThrowEscaping("escaped the frame loop"); }();
        },
        "");
    engine::Prefs::OpenFile(file);
    // Stops the test here if no report was written, since parsing an empty text below would throw.
    ASSERT_TRUE(engine::Prefs::HasKey("CLIENT_ERR"));
    const auto report = nlohmann::json::parse(engine::Prefs::GetString("CLIENT_ERR"));
    EXPECT_EQ(report["errMsg"], "escaped the frame loop");
    engine::Prefs::OpenInMemory();
}

TEST_F(ClientErrorTest, ADamagedStoredReportIsDropped) {
    // A report that cannot be parsed is deleted without being sent. If it stayed, each later start
    // would stumble over it again.
    engine::Prefs::SetString("CLIENT_ERR", "{not a report");
    int sent = 0;
    engine::Log::SetEcho(false);
    ClientExceptionHandler::Instance()->SendSaveLog([&](const auto&) { ++sent; });
    engine::Log::SetEcho(true);
    EXPECT_EQ(sent, 0);
    EXPECT_FALSE(engine::Prefs::HasKey("CLIENT_ERR"));
}

} // namespace
