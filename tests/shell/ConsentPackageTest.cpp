/*
 * Checks the policy consent flow and the device identifier. A loopback server plays the content
 * host: AgreeManager downloads the policy file from it, moves its status and writes to Prefs, and
 * the tests compare both. Downloading and agreeing are separate steps, cdnConnect and CdnDataSave,
 * and the tests run them in either order. The identifier test needs no server and opens its own
 * in-memory Prefs.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>

#include "engine/Http.h"
#include "engine/Prefs.h"
#include "game/shell/AgreeManager.h"
#include "game/shell/DeploymentSettings.h"
#include "game/shell/SupportTools.h"
#include "support/LoopbackHttpServer.h"
#include "support/TestWorld.h"

namespace {

using engine::Prefs;
using game::AgreeManager;

class PolicyCheckTest : public testsupport::TestWorld {
protected:
    // The server member already exists when this body runs, so its base address can be handed out
    // here.
    PolicyCheckTest() { game::DeploymentSettings::Set("ContentHost", server.base()); }
    // The language override is static and would otherwise carry over into later tests.
    ~PolicyCheckTest() override { game::SupportTools::SetLanguageCodeForTests(std::nullopt); }
    void Check(AgreeManager& agree) {
        agree.cdnConnect();
        // a minute at most for the downloads: only a hang takes that long, a loaded machine may take seconds
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Runs at least two frames even if nothing is pending, then goes on until the downloads
        // are finished or the deadline passes. The short sleep gives the transfer time between
        // frames.
        for (int i = 0; (i < 2 || engine::Http::Pending() > 0) && std::chrono::steady_clock::now() < deadline; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Frame();
        }
    }
    testsupport::LoopbackHttpServer server;
};

TEST_F(PolicyCheckTest, ADownloadedPolicyFileRecordsNoAgreement) {
    game::SupportTools::SetLanguageCodeForTests("ko_KR");
    // The stored version equals the served one, so this is not a new policy. The agreement is
    // still due because receiving the file writes no save time.
    Prefs::SetInt("KVR_POLICY_VER", 3);
    server.Serve("/policy_ver_check/policy.json", "{\"version\":3,\"chkday\":14}");
    AgreeManager* agree = AgreeManager::Instance();
    Check(*agree);
    EXPECT_EQ(agree->status(), AgreeManager::AGR_STATUS_RECV);
    EXPECT_EQ(Prefs::GetInt("KVR_CDN_CHKDAY"), 14);
    EXPECT_FALSE(Prefs::HasKey("QN_AGREE_SAVETIME"));
    EXPECT_TRUE(agree->IsAgreeSceneView());
}

TEST_F(PolicyCheckTest, ANewPolicyVersionForgetsTheVersionAgreedAndDefaultsApply) {
    Prefs::SetInt("KVR_POLICY_VER", 2);
    server.Serve("/policy_ver_check/policy.json", "{}");
    AgreeManager* agree = AgreeManager::Instance();
    Check(*agree);
    // The empty object gives version 0, which differs from the stored 2, so the stored version
    // becomes 0. The fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(Prefs::GetInt("KVR_POLICY_VER", -1), 0);
    EXPECT_EQ(agree->jsonPolicyVer(), 0);
    EXPECT_EQ(agree->jsonCdnChkDay(), 7);
}

TEST_F(PolicyCheckTest, AFailedOrMalformedDownloadChangesNothing) {
    server.Serve("/policy_ver_check/policy.json", "[not an object");
    AgreeManager* agree = AgreeManager::Instance();
    Check(*agree);
    EXPECT_EQ(agree->status(), AgreeManager::AGR_STATUS_INIT);
    // This time the body is valid but the status is 500. The status code alone must be enough to
    // ignore it.
    server.Serve("/policy_ver_check/policy.json", "{\"version\":1}", 500);
    Check(*agree);
    EXPECT_EQ(agree->status(), AgreeManager::AGR_STATUS_INIT);
    EXPECT_FALSE(Prefs::HasKey("KVR_POLICY_VER"));
}

TEST_F(PolicyCheckTest, AnAgreementAfterThePolicyFileStoresItsVersion) {
    server.Serve("/policy_ver_check/policy.json", "{\"version\":5,\"chkday\":30}");
    AgreeManager* agree = AgreeManager::Instance();
    Check(*agree);
    bool agreed = false;
    agree->LoadAgreeScene([&] { agreed = true; }, {}, false, "Halberd");
    // Agreeing stores the version that the file brought, 5. The callback is checked only after
    // time has advanced.
    agree->CdnDataSave();
    Advance(0.1);
    EXPECT_TRUE(agreed);
    EXPECT_EQ(Prefs::GetInt("KVR_POLICY_VER"), 5);
    EXPECT_EQ(Prefs::GetInt("KVR_CDN_CHKDAY"), 30);
}

TEST_F(PolicyCheckTest, AnAgreementBeforeAnyPolicyFileMovesTheStatusToSaved) {
    AgreeManager* agree = AgreeManager::Instance();
    agree->CdnDataSave();
    Advance(0.1);
    EXPECT_EQ(agree->status(), AgreeManager::AGR_STATUS_SAVE);
    server.Serve("/policy_ver_check/policy.json", "{\"version\":5}");
    Check(*agree);
    EXPECT_EQ(agree->status(), AgreeManager::AGR_STATUS_SAVE); // the status only moves forward
}

TEST(DeviceIdentifier, HasTheTimeBasedLayoutAndIsKept) {
    engine::Prefs::OpenInMemory();
    std::string id = game::SupportTools::UUID_LONG();
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-1[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")))
        << id;
    // The last group starts at character 24. The low bit of its first byte is the multicast bit,
    // which marks a node that is not a real network card address.
    int node0 = std::stoi(id.substr(24, 2), nullptr, 16);
    EXPECT_EQ(node0 & 1, 1);
    EXPECT_EQ(game::SupportTools::UUID_LONG(), id);
    EXPECT_EQ(Prefs::GetString("KVR_UUID"), id);
    EXPECT_EQ(game::SupportTools::UUID_SHORT(), id.substr(24));
    // The low 32 bits of the timestamp come first, 89ABCDEF, then the middle 16, 4567, and then
    // the top 12, 123, behind the version digit 1.
    EXPECT_EQ(game::SupportTools::MakeTimeBasedUuid(0x0123456789ABCDEFull).substr(0, 18), "89ABCDEF-4567-1123");
    engine::Prefs::Close();
}

} // namespace
