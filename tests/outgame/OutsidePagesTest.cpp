// The pages outside the game (store page, review, lounge, invite), the more-games counter and the
// more-games screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/Application.h"
#include "engine/Prefs.h"
#include "engine/SceneObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerAccount.h"
#include "game/outgame/PageOpenController.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/DeploymentSettings.h"
#include "game/shell/MoreManager.h"
#include "game/ui/account/UIPopupMoreGame.h"
#include "support/PopupWorld.h"

namespace {

using namespace game;
using engine::RuntimePlatform;

// Drives the pages that lead out of the game and judges them by the list of addresses
// engine::Application has opened. The constructor fills the deployment settings before a test body
// runs; a test then sets what the choice depends on, calls the page and compares the list. That
// list grows until Application::ResetForTests, so a test making several exact comparisons has to
// reset in between or expect the sum. The more-games screen is fed by hand instead, from a
// MoreManager entry list and small files in a temporary folder.
class OutsidePagesTest : public testsupport::PopupWorld {
protected:
    OutsidePagesTest() {
        // Each key gets a different address, so the address opened tells which setting was read.
        // No lounge address is set, which a later test relies on.
        DeploymentSettings::Set("marketiOS", "https://apps.example.com/ios");
        DeploymentSettings::Set("marketAndroid", "https://play.example.com/android");
        DeploymentSettings::Set("marketGalaxyStore", "https://galaxy.example.com/android");
        DeploymentSettings::Set("marketMsStore", "ms-windows-store://pdp/?productid=X");
        DeploymentSettings::Set("discordURL", "https://invite.example.com/game");
        DeploymentSettings::Set("MoreGameDeveloperPage", "https://play.example.com/developer");
    }
    // Every call creates another scene object with its own controller, so a test calls this once
    // and keeps the reference.
    PageOpenController& Pages() {
        return engine::SceneObject::Create("Page Opener").AddComponent<PageOpenController>();
    }
    static std::vector<std::string> Opened() { return engine::Application::openedURLs(); }
};

TEST_F(OutsidePagesTest, TheStorePageAndTheReviewFollowThePlatformAndTheEdition) {
    struct Case {
        RuntimePlatform platform;
        PlatformType edition;
        std::vector<std::string> opened;
    };
    // Two rows expect an empty list, the Windows one even though marketMsStore is configured
    // above.
    const Case cases[] = {
        {RuntimePlatform::IPhonePlayer, PlatformType::DEFAULT, {"https://apps.example.com/ios"}},
        {RuntimePlatform::Android, PlatformType::DEFAULT, {"https://play.example.com/android"}},
        {RuntimePlatform::Android, PlatformType::GPG, {"https://play.example.com/android"}},
        {RuntimePlatform::Android, PlatformType::GALAXY, {"https://galaxy.example.com/android"}},
        {RuntimePlatform::WindowsPlayer, PlatformType::MS, {}},
        {RuntimePlatform::LinuxPlayer, PlatformType::DEFAULT, {}},
    };
    PageOpenController& pages = Pages();
    for (const Case& c : cases) {
        engine::Application::ResetForTests();
        engine::Application::SetPlatform(c.platform);
        ApplicationEx::EditorControllerData().PlatformType = c.edition;
        pages.OpenMarketPage();
        EXPECT_EQ(Opened(), c.opened) << static_cast<int>(c.platform) << " " << static_cast<int>(c.edition);
        // Empties the list so that the review is compared alone. The platform is set again after
        // the reset; the edition, held by ApplicationEx, is set once per case and must still apply
        // here.
        engine::Application::ResetForTests();
        engine::Application::SetPlatform(c.platform);
        pages.OpenReview();
        EXPECT_EQ(Opened(), c.opened) << "review " << static_cast<int>(c.platform);
    }
}

TEST_F(OutsidePagesTest, OnlyConfiguredWebAddressesOpen) {
    // Replaces the valid address from the constructor, so the store page meets a setting that is
    // present but no web address, while the lounge below meets one that is absent.
    DeploymentSettings::Set("marketAndroid", "file:///etc/passwd");
    PageOpenController& pages = Pages();
    engine::Application::SetPlatform(RuntimePlatform::Android);
    pages.OpenMarketPage();
    pages.OpenCafe(); // no lounge address configured
    EXPECT_TRUE(Opened().empty());
    pages.OpenFanPage();
    EXPECT_EQ(Opened(), std::vector<std::string>{"https://invite.example.com/game"});
    EXPECT_FALSE(PageOpenController::OpenPage("javascript:alert(1)"));
    EXPECT_FALSE(PageOpenController::OpenPage(""));
    EXPECT_TRUE(PageOpenController::OpenPage("http://example.com/"));
}

TEST_F(OutsidePagesTest, TheMoreGamesCounterConsultsTheCrossPromotionFromItsTwentiethCall) {
    auto& account = controller->gameObject().AddComponent<OutgameControllerAccount>();
    account.OpenMoreGame();
    // The default of -1 tells a counter that was never written from one created at 0.
    EXPECT_EQ(engine::Prefs::GetInt("app_open_count", -1), 0) << "created at 0";
    // The first call left 0 and these add one each, so 21 calls give 20. The 22nd is the first to
    // open a page, and it still counts, giving 21.
    for (int i = 0; i < 20; ++i) account.OpenMoreGame();
    EXPECT_EQ(engine::Prefs::GetInt("app_open_count"), 20);
    EXPECT_TRUE(Opened().empty()) << "the first 21 calls only count";
    // without a cross-promotion list the maker's page opens instead of the screen
    account.OpenMoreGame();
    EXPECT_EQ(Opened(), std::vector<std::string>{"https://play.example.com/developer"});
    EXPECT_EQ(engine::Prefs::GetInt("app_open_count"), 21);
}

TEST_F(OutsidePagesTest, TheMoreGamesScreenShowsTheListsGamesAndKeepsImagesItCannotRead) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's files.
    const fs::path folder = fs::path(::testing::TempDir()) / ("more-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path icon = folder / "icon.png", broken = folder / "broken.png", empty = folder / "empty.png";
    // Only the eight signature bytes of a PNG and some text: the screen is expected to accept the
    // file without any real image data behind them.
    std::ofstream(icon, std::ios::binary) << std::string("\x89PNG\r\n\x1a\n", 8) << "rest";
    std::ofstream(broken, std::ios::binary) << "not a picture";
    std::ofstream(empty, std::ios::binary) << "";

    auto& more = engine::SceneObject::Create("More").AddComponent<MoreManager>();
    more.m_bDownloadDone = true;
    more.m_IconinfoVector.clear();
    // Only entry 0 carries the flag 1 and a readable icon, so the loop over the rows can recognise
    // it by its package name, wherever it is placed.
    for (int i = 0; i < 12; ++i)
        more.m_IconinfoVector.push_back({i == 0 ? 1 : 0, (i == 0 ? icon : broken).string(), "com.example.game" + std::to_string(i)});
    more.g_etcInfo[1].strfile = icon.string(); // the got-it mark
    more.g_etcInfo[0].strfile = empty.string(); // the background

    UIPopupMoreGame& popup = BuildUIPopupMoreGame(*popupCanvas);
    // A named sprite set before opening shows afterwards whether the unreadable background
    // replaced it.
    popup.backgroundImage->sprite = engine::ui::Sprite{"default background"};
    popup.Open();
    Advance(0.3);
    const engine::ui::GridLayoutGroup& grid = *popup.gridLayoutGroup.get();
    // Worked out: 1500 - 6 * 220 = 180, shared by five gaps, is 36 across; 620 - 520 - 40 = 60
    // down.
    EXPECT_FLOAT_EQ(grid.spacing.x, (1500 - 6 * 220) / 5.0f);
    EXPECT_FLOAT_EQ(grid.spacing.y, 620 - 2 * 260 - 40);
    int installed = 0;
    std::vector<std::string> packages;
    for (const auto& ref : popup.moreGameList) {
        const ListItemMoreGame& row = *ref.get();
        packages.push_back(row.packageInfo);
        if (row.packageInfo == "com.example.game0") {
            ++installed;
            EXPECT_FLOAT_EQ(row.iconImage->color.a, UIPopupMoreGame::kInstalledAlpha);
            EXPECT_TRUE(row.gotItImage->enabled());
            ASSERT_TRUE(row.iconImage->sprite);
            EXPECT_EQ(row.iconImage->sprite->name, icon.string());
        } else {
            EXPECT_FLOAT_EQ(row.iconImage->color.a, 1.0f);
            EXPECT_FALSE(row.gotItImage->enabled());
            EXPECT_FALSE(row.iconImage->sprite) << "a file that is no picture leaves the image as it was";
        }
    }
    // Also catches a list without the installed game, which the checks inside the loop would pass
    // over.
    EXPECT_EQ(installed, 1);
    // std::unique only finds equal neighbours, hence the sort; it returns the end when nothing is
    // repeated.
    std::sort(packages.begin(), packages.end());
    EXPECT_EQ(std::unique(packages.begin(), packages.end()), packages.end()) << "each game once";
    EXPECT_EQ(popup.backgroundImage->sprite->name, "default background") << "an empty file is no picture";

    popup.moreGameList[0]->OnItemClick();
    ASSERT_EQ(Opened().size(), 1u);
    // The first row may be any of the games, so only the start of the address is compared; rfind
    // with position 0 matches nowhere but at the beginning.
    EXPECT_EQ(Opened()[0].rfind("market://details?id=com.example.game", 0), 0u);
    popup.OnStartButtonClicked();
    Advance(0.3);
    EXPECT_FALSE(popup.gameObject().activeSelf());
    fs::remove_all(folder);
}

} // namespace
