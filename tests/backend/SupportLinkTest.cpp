// The customer-support entry: the link the backend signs for the signed-in player opens at the portal's
// finder page; without a session, an address or a signed answer the player gets the failure alert.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Application.h"
#include "engine/Prefs.h"
#include "game/backend/BackendClient.h"
#include "game/shell/DeploymentSettings.h"
#include "game/shell/Sha256.h"
#include "game/shell/SupportLinkSender.h"
#include "game/ui/UiText.h"
#include "game/shell/UrlList.h"
#include "game/ui/popup/UIPopupAlert.h"
#include "server/functions/SupportToken.h"
#include "services/LocalUrlService.h"
#include "services/ServiceRegistry.h"
#include "support/FakeBackend.h"
#include "support/InlineServerBackend.h"
#include "support/SignedInWorld.h"
#include "paths/BuildPaths.h"

namespace {

using game::SupportLinkSender;
using game::UrlList;
using nlohmann::json;
using testsupport::FakeBackend;

// A distinctive text, so that searching for it in the link gives no chance match.
constexpr const char* kDeviceId = "device-under-test-0042";

// Sets up a portal address and known device facts but no session. A test adds its own backend and,
// where it needs one, a login or a bare session ticket.
class SupportLinkTest : public testsupport::SignedInWorld {
protected:
    SupportLinkTest() {
        // The address ends in a slash, and the expected links show a single slash before the page
        // path, so joining the two must not double it.
        game::DeploymentSettings::Set(SupportLinkSender::kPortalAddressSetting, "https://support.example/");
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        engine::Application::SetDeviceUniqueIdentifier(kDeviceId);
        engine::Application::SetDeviceModel("Galaxy S24");
        engine::Application::SetOperatingSystem("Android OS 14 / API-34");
        engine::Application::SetSystemLanguage(engine::SystemLanguage::Korean);
        // The chosen language differs from the Korean system language, so a mix-up of the two
        // fields shows in the checks.
        engine::Prefs::SetString("option_language_type_v2", "ja");
    }
    // Credentials are static and would otherwise sign the next test in.
    ~SupportLinkTest() override { game::BackendClient::ForgetAllCredentials(); }

    void Open() {
        UrlList::OpenCustomerCenter([this] { ++thenRan; });
        Advance(0.5); // the answer, and the alert done opening
    }
    // Demands exactly one alert that holds both the word CODE and the failure number, so a second
    // alert or a different message does not pass.
    bool FailureAlertShown() const {
        const auto texts = AlertTexts();
        return texts.size() == 1 && texts[0].find("CODE") != std::string::npos &&
               texts[0].find(std::to_string(SupportLinkSender::kFailureCode)) != std::string::npos;
    }
    // An alert may sit on either popup canvas, so both are searched. The frames afterwards let it
    // close and run the caller's continuation.
    void ConfirmAlert() {
        for (const char* canvas : {game::UIManager::kPopupCanvas, game::UIManager::kPopupCanvasOverLoading})
            for (auto* alert : AlertsUnder(canvas)) alert->GetComponent<game::UIPopupAlert>()->OnAcceptButton();
        Advance(0.5);
    }

    services::LocalUrlService& urls = services::ServiceRegistry::Use<services::LocalUrlService>();
    // A count instead of a flag, so a continuation that runs twice is noticed.
    int thenRan = 0;
};

TEST_F(SupportLinkTest, TheSignedLinkOpensAtThePortalsFinderPageForTheSessionsPlayer) {
    auto& backend = services::ServiceRegistry::Use<testsupport::InlineServerBackend>();
    std::string playerId;
    // A real login against the in-process server, because the signed link has to carry the player
    // id that the server knows.
    game::BackendClient::Login("/Client/LoginWithCustomID", {{"CustomId", "support-e2e"}, {"CreateAccount", true}},
                               [&](const game::Json& data) { playerId = data.value("PlayerId", ""); }, {});
    // Waits at most ten frames for the login answer; the assertion after it stops the test if none
    // came.
    for (int i = 0; i < 10 && playerId.empty(); ++i) Frame();
    ASSERT_FALSE(playerId.empty());

    Open();
    ASSERT_EQ(urls.opened().size(), 1u);
    const std::string url = urls.opened()[0].url;
    const std::string prefix = "https://support.example/portals/finder?jwt=";
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // the prefix.
    ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
    const std::string secret = backend.server().options().supportPortal.secretKey;
    // The check uses the system clock in seconds since the epoch, since the token's expiry is
    // compared with this value.
    const auto now = std::chrono::duration_cast<std::chrono::seconds>(
        std::chrono::system_clock::now().time_since_epoch()).count();
    auto claims = server::VerifySupportToken(secret, url.substr(prefix.size()), now);
    ASSERT_TRUE(claims) << "the token does not check out";
    EXPECT_EQ((*claims)["userId"], playerId);
    EXPECT_EQ((*claims)["applicationLanguage"], "ja");
    // Built from the platform and the edition, separated by a comma and a space.
    EXPECT_EQ((*claims)["Server"], "Android, DEFAULT");
    // The portal receives the SHA-256 hash of the device id in hex, not the id itself.
    EXPECT_EQ((*claims)["deviceId"], game::Sha256Hex(kDeviceId));
    EXPECT_EQ((*claims)["deviceModel"], "Galaxy S24");
    EXPECT_EQ((*claims)["systemLanguage"], "Korean");
    EXPECT_EQ((*claims)["operatingSystem"], "Android OS 14 / API-34");
    EXPECT_EQ(thenRan, 1);
    EXPECT_TRUE(AlertTexts().empty());
    // the device id and the portal's key show nowhere on the device: not in the link, not in a log line
    EXPECT_EQ(url.find(kDeviceId), std::string::npos);
    // A log line may contain neither the signing key nor the token, as the token alone would be
    // enough to rebuild the link.
    for (const auto& line : logLines) {
        EXPECT_EQ(line.find(secret), std::string::npos) << line;
        EXPECT_EQ(line.find(url.substr(prefix.size())), std::string::npos) << line;
    }
}

TEST_F(SupportLinkTest, WithoutASessionTheFailureAlertShowsAndNothingIsSigned) {
    auto& backend = services::ServiceRegistry::Use<FakeBackend>();
    Open();
    // The missing session is noticed on the device, so no request goes out at all.
    EXPECT_TRUE(backend.sent().empty());
    EXPECT_TRUE(urls.opened().empty());
    EXPECT_TRUE(FailureAlertShown());
    // The continuation waits for the player to confirm the alert and runs exactly once after that.
    EXPECT_EQ(thenRan, 0);
    ConfirmAlert();
    EXPECT_EQ(thenRan, 1);
}

TEST_F(SupportLinkTest, WithoutAPortalAddressNothingIsAskedAndThePlayerIsToldPlainly) {
    game::DeploymentSettings::Set(SupportLinkSender::kPortalAddressSetting, "");
    auto& backend = services::ServiceRegistry::Use<FakeBackend>();
    // A ticket is present here, so the missing address is the one thing left that can stop the
    // request.
    game::BackendClient::SignedInPlayer()->SessionTicket = "ticket";
    Open();
    EXPECT_TRUE(backend.sent().empty());
    EXPECT_TRUE(urls.opened().empty());
    const auto texts = AlertTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], game::UiText(SupportLinkSender::kNoPortalMessage));
    EXPECT_EQ(texts[0].find("CODE"), std::string::npos) << "no error code for a help desk that is not set up";
    EXPECT_EQ(thenRan, 0);
    ConfirmAlert();
    EXPECT_EQ(thenRan, 1) << "the caller goes on once the player has read it";
}

TEST_F(SupportLinkTest, ARefusedOrMalformedAnswerShowsTheFailureAlertAndOpensNothing) {
    // The answer must have an error key that is false and a token that is a text of three
    // dot-separated parts. A token alone, "abc" with one part, the number 5, or a text with an
    // ampersand that would start another query parameter all count as failures. The last entry is
    // a call that succeeded while the script behind it reported an error.
    const std::pair<const char*, services::BackendReply> answers[] = {
        {"refused", FakeBackend::Script({{"error", true}, {"reasonOfError", "support_portal_unavailable"}})},
        {"banned", FakeBackend::Fail(1002, "AccountBanned", "The account has been banned")},
        {"no result", FakeBackend::Script(nullptr)},
        {"no token", FakeBackend::Script({{"error", false}})},
        {"no error key", FakeBackend::Script({{"token", "a.b.c"}})},
        {"token that ends the query", FakeBackend::Script({{"error", false}, {"token", "a.b.c&next=https://evil"}})},
        {"token of one part", FakeBackend::Script({{"error", false}, {"token", "abc"}})},
        {"token not a text", FakeBackend::Script({{"error", false}, {"token", 5}})},
        {"script error", FakeBackend::Ok({{"FunctionName", SupportLinkSender::kFunctionName},
                                          {"FunctionResult", nullptr},
                                          {"Error", {{"Error", "InvalidParams"}, {"Message", "m"}}}})},
    };
    for (const auto& [what, answer] : answers) {
        SCOPED_TRACE(what);
        // A new fake for each answer keeps the call count below at one per case.
        auto& backend = services::ServiceRegistry::Use<FakeBackend>();
        // The lambda takes its own copy of the answer under the same name, because a structured
        // binding cannot be captured directly in C++17.
        backend.answer = [answer = answer](const FakeBackend::Sent&) { return answer; };
        // Each case reads its own url service instead of the fixture's, since the one registered
        // last is the one that receives the link.
        auto& pages = services::ServiceRegistry::Use<services::LocalUrlService>();
        game::BackendClient::SignedInPlayer()->SessionTicket = "ticket";
        thenRan = 0;
        Open();
        // Exactly one call: a bad answer is not followed by a second attempt.
        ASSERT_EQ(backend.Function(SupportLinkSender::kFunctionName).size(), 1u);
        EXPECT_TRUE(pages.opened().empty());
        EXPECT_TRUE(FailureAlertShown());
        ConfirmAlert();
        EXPECT_EQ(thenRan, 1);
        // The alert has to be gone before the next round, because the failure check accepts
        // exactly one.
        EXPECT_TRUE(AlertTexts().empty());
    }
}

TEST_F(SupportLinkTest, TheDeviceSendsItsFactsAndTheLanguageButNoIdentityNorItsRawId) {
    auto& backend = services::ServiceRegistry::Use<FakeBackend>();
    backend.answer = [](const FakeBackend::Sent&) { return FakeBackend::Script({{"error", false}, {"token", "h.p.s"}}); };
    game::BackendClient::SignedInPlayer()->SessionTicket = "ticket";
    // Both are changed after the fixture's setup, so the server text must be built when the link
    // is asked for: "WindowsPlayer, MS".
    engine::Application::SetPlatform(engine::RuntimePlatform::WindowsPlayer);
    game::ApplicationEx::EditorControllerData().PlatformType = game::PlatformType::MS;
    Open();
    const auto calls = backend.Function(SupportLinkSender::kFunctionName);
    ASSERT_EQ(calls.size(), 1u);
    const json& argument = calls[0].request["FunctionParameter"];
    // The whole object is compared, so an extra field such as a player id would fail the test as
    // surely as a missing one.
    EXPECT_EQ(argument, (json{{"appLanguage", "ja"},
                              {"deviceId", game::Sha256Hex(kDeviceId)},
                              {"deviceModel", "Galaxy S24"},
                              {"systemLanguage", "Korean"},
                              {"operatingSystem", "Android OS 14 / API-34"},
                              {"server", "WindowsPlayer, MS"}}));
    ASSERT_EQ(urls.opened().size(), 1u);
    // The token is put into the link unchanged, after the same page path as in the other tests.
    EXPECT_EQ(urls.opened()[0].url, "https://support.example/portals/finder?jwt=h.p.s");
    EXPECT_EQ(urls.opened()[0].appPackage, "");
}

// Through the server: the link names the player of the session it was asked in, for the next player on
// the device as for the first, lasts no longer than the portal's lifetime, and a world without the
// portal's key signs nothing (the player gets the failure alert).
TEST_F(SupportLinkTest, TheServerSignsEachLinkForItsSessionsPlayerForTheLinksLifetimeAndNothingWithoutThePortalsKey) {
    struct Case {
        const char* what;
        const char* customId;
        // When set, the case replaces the server with a new one whose portal key is cleared before
        // use.
        bool newWorldWithoutKey;
    };
    const Case cases[] = {
        {"a player", "support-first", false},
        {"the next player on the device", "support-second", false},
        {"a world without the portal's key", "support-third", true},
    };
    // A pointer instead of a reference, because the last case points it at another server. The
    // first two share one server, so the second player meets whatever the first left there.
    auto* backend = &services::ServiceRegistry::Use<testsupport::InlineServerBackend>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.newWorldWithoutKey)
            backend = &services::ServiceRegistry::Use<testsupport::InlineServerBackend>(
                server::Clock{}, false, [](server::ServerOptions& o) { o.supportPortal.secretKey.clear(); });
        // Drops the previous player's session, so the login below really changes the player on the
        // device.
        game::BackendClient::ForgetAllCredentials();
        std::string playerId;
        game::BackendClient::Login("/Client/LoginWithCustomID", {{"CustomId", c.customId}, {"CreateAccount", true}},
                                   [&](const game::Json& data) { playerId = data.value("PlayerId", ""); }, {});
        for (int i = 0; i < 10 && playerId.empty(); ++i) Frame();
        ASSERT_FALSE(playerId.empty());
        auto& pages = services::ServiceRegistry::Use<services::LocalUrlService>();
        thenRan = 0;
        Open();
        if (c.newWorldWithoutKey) {
            EXPECT_TRUE(pages.opened().empty());
            EXPECT_TRUE(FailureAlertShown());
            // No link exists in this case, so the alert is confirmed and the token checks below
            // are skipped.
            ConfirmAlert();
            continue;
        }
        ASSERT_EQ(pages.opened().size(), 1u);
        const std::string url = pages.opened()[0].url;
        // Skips the four characters of "jwt=" and takes the rest of the link as the token.
        const std::string token = url.substr(url.find("jwt=") + 4);
        const server::SupportPortalSettings& portal = backend->server().options().supportPortal;
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::system_clock::now().time_since_epoch()).count();
        const auto claims = server::VerifySupportToken(portal.secretKey, token, now);
        ASSERT_TRUE(claims) << "the token does not check out";
        EXPECT_EQ((*claims)["userId"], playerId);
        const std::int64_t expires = (*claims)["exp"].get<std::int64_t>();
        // The clock is read after the signing, so the time left can only be shorter. With a
        // lifetime of 300 and a token signed at 1000, the expiry is at most 1300, and a reading at
        // 1001 leaves 299.
        EXPECT_LE(expires - now, portal.linkLifetime.count()) << "the link outlives the portal's lifetime";
        EXPECT_EQ(thenRan, 1);
    }
}

// The portal's keys are the server's: the packaged data the game reads holds none.
TEST(SupportLinkData, ThePackagedDataHoldsNoPortalKey) {
    // Counts the files read, so that an empty data directory cannot pass as a directory without
    // keys.
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(buildpaths::DataDir())) {
        if (!entry.is_regular_file()) continue;
        ++files;
        // Read as raw bytes, so packed files are searched in the same way as text files and
        // without newline conversion.
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        // The search is for the setting names, not for a key's value, and it is case-sensitive.
        for (const char* name : {"SecretKey", "AccessKey", "supportPortal"})
            EXPECT_EQ(text.str().find(name), std::string::npos) << entry.path() << " names " << name;
    }
    EXPECT_GT(files, 10);
}

} // namespace
