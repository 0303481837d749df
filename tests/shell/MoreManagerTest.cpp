/*
 * Runs the catalogue manager against a loopback web server, a temporary data folder and a local
 * URL service, so that downloads, cached files and store openings can be checked on one machine. A
 * test publishes two JSON files and their images, creates the component with Start() and pumps
 * frames in Settle() until the requests end. Publishing comes first because the component begins
 * to fetch by itself. The checks then read the manager's public fields, the files on disk and the
 * server's request counts.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "game/shell/DeploymentSettings.h"
#include "game/shell/MoreManager.h"
#include "services/LocalUrlService.h"
#include "services/ServiceRegistry.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace {

using game::MoreManager;
using json = nlohmann::json;

// The explicit length 8 takes exactly the PNG signature bytes. The tail is plain text, so these
// files pass as images by their signature and not by being decodable.
const std::string kPng = std::string("\x89PNG\r\n\x1a\n", 8) + "image bytes";

class MoreManagerTest : public testsupport::TestWorld {
protected:
    // Runs after the members below are built, so the folder and the server address already exist
    // when they are handed to the settings.
    MoreManagerTest() {
        engine::Application::SetPersistentDataPath(data.path());
        game::DeploymentSettings::Set("ContentHost", server.base());
        game::DeploymentSettings::Set("OwnStoreId", "com.tervalo.halberd");
        urls.SetInstalledPackages({"com.tervalo.game3", "org.other.app"});
    }

    /// A category file with the six images and `count` apps game0..; every file is served.
    json Category(int count) {
        json file = {{"DENY_APPID", "empty"}, {"RATE", "10"}};
        // The background has a row and a column address. A plain Start() fetches the row one,
        // which the corrupt image test relies on.
        for (const char* key : {"BG_IMG_URL_ROW", "BG_IMG_URL_COL", "GOTIT_IMG_URL", "ICONBACK_IMG_URL",
                                "MORE_IMG_URL", "START_IMG_URL", "X_IMG_URL"}) {
            std::string path = std::string("/img/") + key;
            file[key] = server.base() + path;
            // The catalogue address carries no extension but the served path does, so a download
            // succeeds only when the manager appends the image format to the address.
            server.Serve(path + ".png", kPng);
        }
        file["PACKAGE"] = json::array();
        for (int i = 0; i < count; ++i) file["PACKAGE"].push_back(App("com.tervalo.game" + std::to_string(i)));
        return file;
    }
    // Also serves the icon, so calling it has an effect beyond the returned entry. Country lists
    // are separated by '|'; the words "all" and "empty" stand in place of a list.
    json App(const std::string& id, const std::string& allow = "all", const std::string& deny = "empty") {
        std::string icon = "/icon/" + id;
        server.Serve(icon + ".png", kPng);
        return {{"AOS_PACKAGE", id},
                {"IMG_URL", server.base() + icon},
                {"AOS_ALLOW_CONTRY_CODE", allow},
                {"AOS_DENY_CONTRY_CODE", deny}};
    }
    void Publish(const json& category) {
        // The manager needs two steps to find its apps: APPS turns the app id into the category
        // "rpg", and CATEGORYS turns "rpg" into the address of the category file.
        server.Serve("/moregame/main.json",
                     json{{"APPS", {{"com.tervalo.halberd", "rpg"}}},
                          {"CATEGORYS", {{"rpg", server.base() + "/moregame/rpg.json"}}}}
                         .dump());
        server.Serve("/moregame/rpg.json", category.dump());
    }
    MoreManager& Start(const std::string& country = "") {
        auto& more = engine::SceneObject::Create("More").AddComponent<MoreManager>();
        if (!country.empty()) {
            // The component's own Init has to go first, so that the connect_cdn call with the
            // country is the later one and decides the result.
            Frame(); // Init with no country
            more.connect_cdn(MoreManager::TERV_OS::_aos, MoreManager::TERV_IMGTYPE::_png,
                             MoreManager::TERV_SCREEN::_row, "com.tervalo.halberd", country, {}, false);
        }
        return more;
    }
    /// Frames with real time between them until the downloads have settled (a minute at most: only a
    /// hang takes that long, a loaded machine may take seconds).
    void Settle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int i = 0; std::chrono::steady_clock::now() < deadline; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Frame();
            // Seven frames run at the least (i = 0 to 6), because nothing is pending before the
            // first request goes out and that would look like the end. A timeout does not fail
            // here; the caller's expectations do.
            if (i > 5 && engine::Http::Pending() == 0) return;
        }
    }
    std::vector<std::filesystem::path> CachedFiles() {
        std::vector<std::filesystem::path> out;
        std::error_code ec;
        // With the error code, a folder that cannot be opened gives an empty list instead of an
        // exception.
        for (auto& e : std::filesystem::recursive_directory_iterator(data.path(), ec))
            if (e.is_regular_file()) out.push_back(e.path());
        return out;
    }

    // Declared before the server, so it is built first and removed last.
    testsupport::TempDir data;
    testsupport::LoopbackHttpServer server;
    services::LocalUrlService& urls = services::ServiceRegistry::Use<services::LocalUrlService>();
};

TEST_F(MoreManagerTest, AGoodCatalogueBecomesReadyWithTwelveIconsAndTheInstalledAppMarked) {
    Publish(Category(15));
    auto& more = Start();
    Settle();
    ASSERT_TRUE(more.m_bDownloadDone);
    EXPECT_EQ(more.m_IconinfoVector.size(), 15u);
    EXPECT_EQ(more.m_nViewRate, 10);
    std::array<MoreManager::IconInfo, 12> first, second;
    MoreManager::MoreEtcImgInfo images;
    ASSERT_TRUE(more.getIconlist(first, images));
    ASSERT_TRUE(more.getIconlist(second, images));
    std::set<std::string> ids;
    bool sameOrder = true;
    for (size_t i = 0; i < 12; ++i) {
        ids.insert(first[i].strPackage);
        sameOrder = sameOrder && first[i].strPackage == second[i].strPackage;
        // Twelve of fifteen apps are drawn, so game3 may be missing from the list; then 0 is
        // expected for all twelve entries.
        EXPECT_EQ(first[i].nExist, first[i].strPackage == "com.tervalo.game3" ? 1 : 0) << first[i].strPackage;
        EXPECT_TRUE(std::filesystem::exists(first[i].strImgfile));
    }
    EXPECT_EQ(ids.size(), 12u);
    // Twelve of fifteen can be ordered in 15!/3! ways, about 2.2e11, so with even draws two equal
    // lists by chance are practically ruled out.
    EXPECT_FALSE(sameOrder);
    EXPECT_TRUE(std::filesystem::exists(images.strBackgroundfile));
    EXPECT_TRUE(std::filesystem::exists(images.strXbtnfile));
    // every cached file lies directly in the one cache folder
    for (auto& file : CachedFiles()) EXPECT_EQ(file.parent_path(), MoreManager::CacheFolder());
}

TEST_F(MoreManagerTest, ALaterRunCountsTheCachedFilesWithoutDownloadingAgain) {
    Publish(Category(12));
    Start();
    Settle();
    int before = server.RequestCount("/icon/com.tervalo.game0.png");
    // Pins the first download to one request. Without it, two runs that fetched nothing would
    // compare equal below and pass.
    ASSERT_EQ(before, 1);
    auto& again = Start("kr");
    Settle();
    EXPECT_TRUE(again.m_bDownloadDone);
    EXPECT_EQ(server.RequestCount("/icon/com.tervalo.game0.png"), before);
}

// Eleven is one below the limit; the tests with Category(12) show the other side of it.
TEST_F(MoreManagerTest, FewerThanTwelveAppsNeverGetReady) {
    Publish(Category(11));
    auto& more = Start();
    Settle();
    EXPECT_FALSE(more.m_bDownloadDone);
    EXPECT_FALSE(more.isMoreViewOk());
    std::array<MoreManager::IconInfo, 12> icons;
    MoreManager::MoreEtcImgInfo images;
    EXPECT_FALSE(more.getIconlist(icons, images));
}

// The four bodies fail at different depths: no JSON at all, no keys, an array instead of an
// object, and a category name without an address. In each case the category file must not be
// requested.
TEST_F(MoreManagerTest, ABrokenCatalogueIsLoggedAndNeverReady) {
    engine::Log::SetEcho(false);
    for (const char* body : {"{not json", "{}", "[1,2]", "{\"APPS\":{\"com.tervalo.halberd\":\"none\"}}"}) {
        SCOPED_TRACE(body);
        server.Serve("/moregame/main.json", body);
        auto& more = Start();
        Settle();
        EXPECT_FALSE(more.m_bDownloadDone);
        EXPECT_EQ(server.RequestCount("/moregame/rpg.json"), 0);
    }
    // This time main.json is good, so the run gets as far as the category file and fails there, on
    // its unreadable rate and absent entries.
    Publish(json{{"RATE", "not a number"}});
    auto& more = Start();
    Settle();
    EXPECT_FALSE(more.m_bDownloadDone);
    engine::Log::SetEcho(true);
}

// Four apps are too few to become ready, so the test reads the icon vector directly. For "kr", the
// "kr|jp" list matches and a deny list of "us" does not; for "us" both apps drop out. With no
// country, just the app allowed for "all" remains. The running app, com.tervalo.halberd, is left
// out in all three cases.
TEST_F(MoreManagerTest, CountryListsAndTheAppsOwnEntryDecideWhatIsListed) {
    json category = Category(0);
    category["PACKAGE"] = json::array({App("com.tervalo.kronly", "kr|jp"), App("com.tervalo.notus", "empty", "us"),
                                       App("com.tervalo.halberd"), App("com.tervalo.any")});
    Publish(category);
    struct Case {
        const char* country;
        std::set<std::string> listed;
    };
    for (const Case& c : {Case{"kr", {"com.tervalo.kronly", "com.tervalo.notus", "com.tervalo.any"}},
                          Case{"us", {"com.tervalo.any"}},
                          Case{"", {"com.tervalo.any"}}}) {
        SCOPED_TRACE(c.country);
        auto& more = Start(c.country);
        Settle();
        std::set<std::string> listed;
        for (auto& icon : more.m_IconinfoVector) listed.insert(icon.strPackage);
        EXPECT_EQ(listed, c.listed);
    }
}

TEST_F(MoreManagerTest, ThisAppDeniedShowsNothing) {
    json category = Category(13);
    // The own id stands second, so the whole '|' list has to be searched. Thirteen apps would
    // otherwise be enough to get ready.
    category["DENY_APPID"] = "com.other|com.tervalo.halberd";
    Publish(category);
    auto& more = Start();
    Settle();
    EXPECT_TRUE(more.m_IconinfoVector.empty());
    EXPECT_FALSE(more.m_bDownloadDone);
}

TEST_F(MoreManagerTest, HostileNamesStayInsideTheCacheFolderAndBadStoreIdsAreRefused) {
    engine::Log::SetEcho(false);
    json category = Category(12);
    json hostile = App("com.tervalo.evil");
    hostile["IMG_URL"] = server.base() + "/icon/../../../../outside";
    server.Serve("/icon/../../../../outside.png", kPng);
    category["PACKAGE"].push_back(hostile);
    category["PACKAGE"].push_back(App("com.tervalo.x/../../y"));
    category["PACKAGE"].push_back(App("com.tervalo.z;rm -rf"));
    // The appended ".png" lands behind the '#', where a URL holds its fragment, so the path itself
    // would stay unchanged.
    category["X_IMG_URL"] = "file:///etc/passwd#";
    Publish(category);
    auto& more = Start();
    Settle();
    for (auto& icon : more.m_IconinfoVector) EXPECT_TRUE(MoreManager::IsValidStoreId(icon.strPackage));
    // Fifteen entries were published. The two malformed ids are dropped, while com.tervalo.evil
    // stays: its id is valid and just its image address is odd, which leaves 12 + 1.
    EXPECT_EQ(more.m_IconinfoVector.size(), 13u);
    for (auto& file : CachedFiles()) EXPECT_EQ(file.parent_path(), MoreManager::CacheFolder());
    EXPECT_FALSE(more.m_bDownloadDone); // the close button image cannot be fetched from a local file
    EXPECT_FALSE(std::filesystem::exists(data.path().parent_path() / "outside.png"));

    MoreManager::openMoregameUrl("com.tervalo.ok_1");
    MoreManager::openMoregameUrl("com.tervalo.bad&x=1");
    ASSERT_EQ(urls.opened().size(), 1u);
    EXPECT_EQ(urls.opened()[0].url, "market://details?id=com.tervalo.ok_1");
    engine::Log::SetEcho(true);
}

TEST_F(MoreManagerTest, ACorruptCachedImageIsDeletedAndTheRunNeverGetsReady) {
    Publish(Category(12));
    auto background = MoreManager::CacheFileOf(server.base() + "/img/BG_IMG_URL_ROW.png");
    std::filesystem::create_directories(background.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // manager starts. The server holds a good image for the same address, yet the file is still
    // absent afterwards: the run fetches no replacement.
    std::ofstream(background) << "this is not an image";
    auto& more = Start();
    Settle();
    EXPECT_FALSE(more.m_bDownloadDone);
    EXPECT_FALSE(std::filesystem::exists(background));
}

// The first ask depends on the rate, later ones on finished downloads: with rate 0 the answers are
// false, then true. Setting m_bFirstIconCall again makes the next ask a first one, and a push
// start turns that into a no even at rate 100.
TEST_F(MoreManagerTest, TheFirstAskOfARunFollowsTheShowChanceAndLaterAsksTheDownloads) {
    Publish(Category(12));
    auto& more = Start();
    Settle();
    ASSERT_TRUE(more.m_bDownloadDone);
    more.m_nViewRate = 0;
    EXPECT_FALSE(more.isMoreViewOk());
    EXPECT_TRUE(more.isMoreViewOk());
    more.m_bFirstIconCall = true;
    more.m_nViewRate = 100;
    EXPECT_TRUE(more.isMoreViewOk());
    more.m_bFirstIconCall = true;
    more.m_bPushStart = true;
    EXPECT_FALSE(more.isMoreViewOk());

    int shown = 0;
    more.m_bPushStart = false;
    more.m_nViewRate = 10;
    for (int i = 0; i < 2000; ++i) {
        // Without this reset, each ask after the first would be answered by the finished downloads
        // and the count would come near 2000.
        more.m_bFirstIconCall = true;
        shown += more.isMoreViewOk();
    }
    // At 10 percent, 2000 asks give 200 on average with a deviation of sqrt(2000 * 0.1 * 0.9),
    // about 13.4, so 60 leaves some 4.5 deviations of room.
    EXPECT_NEAR(shown, 200, 60);
}

TEST_F(MoreManagerTest, NoContentHostMeansNoDownloadAndNoPopup) {
    game::DeploymentSettings::Set("ContentHost", "");
    // The catalogue is there to be fetched, so the zero requests below come from the setting and
    // not from a missing file.
    Publish(Category(12));
    auto& more = Start();
    Settle();
    EXPECT_EQ(server.RequestCount("/moregame/main.json"), 0);
    EXPECT_FALSE(more.isMoreViewOk());
}

TEST_F(MoreManagerTest, PlatformStartRequestsNeedSevenValidFields) {
    auto& more = Start();
    Settle();
    more.NativeMoreSet("AOS_PACKAGE|webp|kr|com.tervalo.other|x|1|1");
    EXPECT_EQ(more.m_strImgFormat, ".webp");
    EXPECT_EQ(more.m_strInfo, "com.tervalo.other");
    EXPECT_EQ(more.m_cScreen, MoreManager::TERV_SCREEN::_col);
    EXPECT_TRUE(more.m_bPushStart);
    // In order: six fields instead of seven, an unknown store, an unknown image type, an empty
    // fourth field and an empty fifth. An accepted request would overwrite m_strInfo, so the old
    // value proves the refusal.
    for (const char* bad : {"AOS_PACKAGE|webp|kr|com.a|x|1", "WIN|png|kr|com.a|x|0|0", "AOS_PACKAGE|gif|kr|com.a|x|0|0",
                            "AOS_PACKAGE|png|kr||x|0|0", "AOS_PACKAGE|png|kr|com.a||0|0"}) {
        more.NativeMoreSet(bad);
        EXPECT_EQ(more.m_strInfo, "com.tervalo.other") << bad;
    }
}

TEST_F(MoreManagerTest, TheDeveloperPageOpensInTheStoreAppWhenInstalled) {
    game::DeploymentSettings::Set("MoreGameDeveloperPage", "market://dev?id=tervalo");
    MoreManager::openMoregameDeveloperPage();
    // Replaces the fixture's package list with the Android store app alone, so the second opening
    // names that package and the first does not.
    urls.SetInstalledPackages({"com.android.vending"});
    MoreManager::openMoregameDeveloperPage();
    ASSERT_EQ(urls.opened().size(), 2u);
    EXPECT_EQ(urls.opened()[0].appPackage, "");
    EXPECT_EQ(urls.opened()[1].appPackage, "com.android.vending");
}

} // namespace
