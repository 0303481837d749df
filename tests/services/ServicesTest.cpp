/*
 * Checks the services layer: the main-thread callback queue, rewarded ads, analytics and page
 * opening. The service tests install a local implementation with ServiceRegistry::Use, keep the
 * returned reference to look inside it, and in places call it through the registry as other code
 * would. Posted callbacks take effect only when Frame() or Advance() pumps the queue, so a test
 * has to pump before it expects a result.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Application.h"
#include "services/LocalAnalyticsService.h"
#include "services/LocalRewardedAdService.h"
#include "services/LocalUrlService.h"
#include "services/MainThread.h"
#include "services/ServiceRegistry.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace {

using services::MainThread;
using services::ServiceRegistry;

class ServicesTest : public testsupport::TestWorld {};

// A program with no frames to run waits for the reply's post instead of spinning: the wait ends when
// another thread posts, and holds nothing back once the queue has been pumped.
TEST_F(ServicesTest, AWaitForAPostEndsWhenAnotherThreadPosts) {
    // Pumps whatever is already queued, so that the zero-length wait below finds nothing pending.
    Frame();
    EXPECT_FALSE(MainThread::WaitForPost(std::chrono::microseconds(0)));
    bool ran = false;
    // The callback runs in Frame() on the test's own thread, not on the poster, so the plain bool
    // needs no lock.
    std::thread poster([&] { MainThread::Post([&] { ran = true; }); });
    // Sixty seconds is a ceiling, not a delay: the wait returns once the post is there, even if it
    // arrived before the wait began.
    EXPECT_TRUE(MainThread::WaitForPost(std::chrono::seconds(60)));
    poster.join();
    EXPECT_TRUE(MainThread::WaitForPost(std::chrono::microseconds(0))) << "still pending until a pump";
    EXPECT_FALSE(ran);
    Frame();
    EXPECT_TRUE(ran);
    EXPECT_FALSE(MainThread::WaitForPost(std::chrono::microseconds(0)));
}

TEST_F(ServicesTest, PostedCallbacksRunInOrderOnLaterFramesAndTimedOnesWaitForTheClock) {
    std::vector<std::string> seen;
    // Posted before the others but expected last, since its place depends on the clock. The two
    // Advance calls add 0.4 and then 0.2 seconds, and only their sum passes 0.5.
    MainThread::PostAfter(0.5, [&] { seen.push_back("timed"); });
    MainThread::Post([&] {
        seen.push_back("first");
        // A post made during a pump belongs to the next frame. Otherwise a callback that posts
        // itself again could keep one pump running forever.
        MainThread::Post([&] { seen.push_back("posted while pumping"); });
    });
    MainThread::Post([&] { seen.push_back("second"); });
    EXPECT_TRUE(seen.empty());
    Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
    Frame();
    EXPECT_EQ(seen.back(), "posted while pumping");
    Advance(0.4);
    EXPECT_EQ(seen.size(), 3u);
    Advance(0.2);
    EXPECT_EQ(seen.back(), "timed");
}

TEST_F(ServicesTest, ACallbackOfAServiceSwappedOutBeforeItsFrameDoesNothing) {
    auto& ads = ServiceRegistry::Use<services::LocalRewardedAdService>();
    bool loaded = false;
    // The load is still waiting for a frame when its service is replaced. The reference in ads
    // must not be used after the next Use.
    ads.LoadRewardedAd("unit", [&](services::AdHandle) { loaded = true; }, {});
    ServiceRegistry::Use<services::LocalRewardedAdService>(); // the first stand-in is gone now
    Advance(1);
    EXPECT_FALSE(loaded);
}

TEST_F(ServicesTest, AnalyticsAppendsOneJsonLinePerEventToItsLogFile) {
    testsupport::TempDir dir;
    auto file = dir / "analytics.log";
    {
        // A line that is already there tells appending from truncating: it must still be the first
        // of three.
        std::ofstream earlier(file);
        earlier << "{\"event\":\"from an earlier run\"}\n";
    }
    auto& analytics = ServiceRegistry::Use<services::LocalAnalyticsService>(file);
    ServiceRegistry::Analytics().LogEvent("tutorial_event");
    // This is 2^53 + 1, which a double cannot hold. A detour through floating point would read
    // back as 9007199254740992.
    ServiceRegistry::Analytics().LogEvent("paid_ad_impression", "valuemicros", 9007199254740993);

    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "from an earlier run");
    EXPECT_EQ(lines[1]["event"], "tutorial_event");
    EXPECT_FALSE(lines[1].contains("parameters"));
    EXPECT_EQ(lines[2]["event"], "paid_ad_impression");
    EXPECT_EQ(lines[2]["parameters"]["valuemicros"].get<long long>(), 9007199254740993);
    EXPECT_GT(lines[2]["time"].get<long long>(), 0);
    EXPECT_EQ(analytics.eventNames(), (std::vector<std::string>{"tutorial_event", "paid_ad_impression"}));
}

TEST_F(ServicesTest, AnalyticsKeepsCountingWhenItsFileCannotBeWritten) {
    testsupport::TempDir dir;
    // The folder "missing" is never created, so the log file cannot be opened, yet the event must
    // still be counted in memory.
    auto& analytics = ServiceRegistry::Use<services::LocalAnalyticsService>(dir / "missing" / "analytics.log");
    analytics.LogEvent("firstplay_event");
    EXPECT_EQ(analytics.eventNames(), std::vector<std::string>{"firstplay_event"});
}

TEST_F(ServicesTest, PagesAreRecordedAndHandedToTheEngineOpener) {
    std::vector<std::string> handed;
    engine::Application::SetURLOpener([&](const std::string& url) { handed.push_back(url); });
    auto& urls = ServiceRegistry::Use<services::LocalUrlService>();
    urls.SetInstalledPackages({"com.android.vending"});
    ServiceRegistry::Urls().OpenURL("https://example.invalid/terms");
    // Only a package in the installed list is accepted. The refused call reaches neither the
    // opener nor opened(), so both hold two entries.
    EXPECT_TRUE(ServiceRegistry::Urls().OpenWithApp("market://dev?id=1", "com.android.vending"));
    EXPECT_FALSE(ServiceRegistry::Urls().OpenWithApp("market://dev?id=1", "com.other.store"));
    EXPECT_EQ(handed, (std::vector<std::string>{"https://example.invalid/terms", "market://dev?id=1"}));
    ASSERT_EQ(urls.opened().size(), 2u);
    EXPECT_EQ(urls.opened()[1].appPackage, "com.android.vending");
}

} // namespace
