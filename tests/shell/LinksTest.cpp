/*
 * Checks which web page and brand key a player gets for a language, and how the community lounge
 * opens on a phone and on a PC. The fixtures fill the deployment settings first; the tests then
 * choose a device language, a stored language, a locale code or a platform and read what the local
 * services recorded. Nothing leaves the process, since opened pages and shown banners are only
 * noted by those services.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Application.h"
#include "engine/Prefs.h"
#include "engine/SceneObject.h"
#include "game/shell/AgreeManager.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/CommonUtil.h"
#include "game/shell/CommunityLoungeManager.h"
#include "game/shell/DeploymentSettings.h"
#include "game/shell/SupportTools.h"
#include "game/shell/UrlList.h"
#include "services/LocalCommunityService.h"
#include "services/LocalUrlService.h"
#include "services/ServiceRegistry.h"
#include "support/TestWorld.h"

namespace {

using game::DeploymentSettings;
using game::UrlList;
using Type = game::UrlList::ProbabilityType;

class LinksTest : public testsupport::TestWorld {
protected:
    // Korean pages use the plain key and the others the key ending in EN. Some settings are left
    // out on purpose of the tests below, which check what a missing page does.
    LinksTest() {
        DeploymentSettings::Set("TermsOfService", "https://help.example/ko/terms");
        DeploymentSettings::Set("TermsOfServiceEN", "https://help.example/en/terms");
        DeploymentSettings::Set("HotTimeRewardProbabilityEN", "https://help.example/en/hottime");
        DeploymentSettings::Set("BrandKeyKo", "brand-ko");
        DeploymentSettings::Set("BrandKeyJa", "brand-ja");
        DeploymentSettings::Set("BrandKeyDefault", "brand-default");
    }
    // The language code is static and would stay set for the tests that follow, so it is cleared
    // here.
    ~LinksTest() override { game::SupportTools::SetLanguageCodeForTests(std::nullopt); }
    services::LocalUrlService& urls = services::ServiceRegistry::Use<services::LocalUrlService>();
};

TEST_F(LinksTest, AFrenchDeviceWithNoStoredLanguageGetsEnglishPagesAndTheDefaultBrand) {
    engine::Application::SetSystemLanguage(engine::SystemLanguage::French);
    // The language itself stays French. Only the choice of page has two sides, Korean or not, and
    // only some languages have a brand key of their own.
    EXPECT_EQ(UrlList::GetLang(), game::OptionManager::LanguageModeType::fr);
    EXPECT_FALSE(UrlList::IsKorean());
    EXPECT_EQ(UrlList::GetLinkByEnum(Type::TermsOfService), "https://help.example/en/terms");
    EXPECT_EQ(UrlList::GetLinkByEnum(Type::HotTimeRewardProbability), "https://help.example/en/hottime");
    EXPECT_EQ(UrlList::GetBrandKey(), "brand-default");
}

TEST_F(LinksTest, AStoredKoreanLanguageOnAnEnglishDeviceGetsKoreanPages) {
    engine::Application::SetSystemLanguage(engine::SystemLanguage::English);
    // The stored language wins over the language of the device. It is read anew at each call, so
    // storing ja below changes the brand key at once.
    engine::Prefs::SetString("option_language_type_v2", "ko");
    EXPECT_TRUE(UrlList::IsKorean());
    EXPECT_EQ(UrlList::GetLinkByEnum(Type::TermsOfService), "https://help.example/ko/terms");
    EXPECT_EQ(UrlList::GetBrandKey(), "brand-ko");
    engine::Prefs::SetString("option_language_type_v2", "ja");
    EXPECT_EQ(UrlList::GetBrandKey(), "brand-ja");
}

TEST_F(LinksTest, PlainChineseCountsAsEnglishAndUnknownTypesHaveNoPage) {
    engine::Application::SetSystemLanguage(engine::SystemLanguage::Chinese);
    EXPECT_EQ(UrlList::GetLang(), game::OptionManager::LanguageModeType::en);
    // A type that is not in the table gives no value, while a known type without a setting gives
    // an empty text, so a caller has to handle both.
    EXPECT_EQ(UrlList::GetLinkByEnum(static_cast<Type>(16)), std::nullopt);
    EXPECT_EQ(UrlList::GetLinkByEnum(Type::Refund), ""); // in the table, but not supplied
}

TEST_F(LinksTest, PolicyPagesFollowTheDeviceLocaleAndAMissingPageOpensNothing) {
    DeploymentSettings::Set("ServicePolicyPage", "https://help.example/ko/service");
    DeploymentSettings::Set("ServicePolicyPageEN", "https://help.example/en/service");
    // These pages follow the locale code of the device, not the stored game language used by the
    // tests above.
    game::SupportTools::SetLanguageCodeForTests("ko_KR");
    game::AgreeManager::clickServicePolicy();
    game::SupportTools::SetLanguageCodeForTests("en_US");
    game::AgreeManager::clickServicePolicy();
    game::AgreeManager::clickPersonalPolicy(); // not supplied
    // Three clicks but two pages: the policy without a setting must not open an empty address.
    ASSERT_EQ(urls.opened().size(), 2u);
    EXPECT_EQ(urls.opened()[0].url, "https://help.example/ko/service");
    EXPECT_EQ(urls.opened()[1].url, "https://help.example/en/service");
}

class LoungeTest : public LinksTest {
protected:
    // Runs after the LinksTest constructor, so these settings are added to the ones made there.
    LoungeTest() {
        DeploymentSettings::Set("CommunityLoungeId", "lounge-1");
        DeploymentSettings::Set("CommunityClientId", "ABCDEFGHIJ0123456789");
        DeploymentSettings::Set("CommunityClientSecret", "s3cr3tk3y0");
        DeploymentSettings::Set("CommunityLoungeWebAddress", "https://lounge.example/1");
    }
    game::CommunityLoungeManager& Lounge() {
        // The platform or edition must be set before this call, because the frame that follows
        // lets the manager start, and starting decides whether the SDK is used.
        auto& lounge = engine::SceneObject::Create("Lounge").AddComponent<game::CommunityLoungeManager>();
        Frame();
        return lounge;
    }
    services::LocalCommunityService& community = services::ServiceRegistry::Use<services::LocalCommunityService>();
};

TEST_F(LoungeTest, OnAPhoneTheSdkShowsTheLoungeAndTheFirstOpenOfARunHappensOnce) {
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    auto& lounge = Lounge();
    EXPECT_TRUE(community.initialized());
    EXPECT_EQ(community.loungeId(), "lounge-1");
    EXPECT_TRUE(community.secretGiven());
    EXPECT_FALSE(community.postFromScreenshot());
    lounge.DayFirstOpenHomeMenu();
    // The second call in the same run adds no banner, so the count stays at 1. HomeMenu, called by
    // the player's own choice, shows one each time it is called here.
    lounge.DayFirstOpenHomeMenu();
    EXPECT_EQ(community.bannersShown(), 1);
    lounge.HomeMenu();
    EXPECT_EQ(community.bannersShown(), 2);
    EXPECT_TRUE(urls.opened().empty());

    // Sending this code ends the session: the SDK is no longer initialized afterwards and was
    // terminated once, not twice.
    EXPECT_TRUE(community.SendMenuCode("event"));
    EXPECT_FALSE(community.initialized());
    EXPECT_EQ(community.terminations(), 1);
}

TEST_F(LoungeTest, OnAPcTheLoungeOpensAsAWebPageAndNeverOnItsOwn) {
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    auto& lounge = Lounge();
    lounge.DayFirstOpenHomeMenu();
    // The flag is still set, so on a PC the automatic opening is skipped without being used up.
    EXPECT_TRUE(lounge.isFirstHomeMenuView);
    EXPECT_TRUE(urls.opened().empty());
    lounge.HomeMenu();
    ASSERT_EQ(urls.opened().size(), 1u);
    EXPECT_EQ(urls.opened()[0].url, "https://lounge.example/1");
    EXPECT_EQ(community.bannersShown(), 0);
}

TEST_F(LoungeTest, ThePcStoreEditionDoesNotStartTheSdk) {
    // The edition is set before the manager starts, since the check is that starting leaves the
    // SDK alone.
    game::ApplicationEx::EditorControllerData().PlatformType = game::PlatformType::MS;
    Lounge();
    EXPECT_FALSE(community.initialized());
}

} // namespace
