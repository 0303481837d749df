// Hot time in the main scene on the real server: the sample event's daily window opens the drops of the
// stage hunt, each drop is granted, counted against the day's cap and reported to the server, and the
// day's counts start again at the next UTC day.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/Scene.h"
#include "game/GameScenes.h"
#include "game/backend/BackendClient.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/HotTimeManager.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/Timer.h"
#include "support/InlineServerBackend.h"
#include "support/TestWorld.h"

namespace {

using namespace game;
using Clock = std::chrono::system_clock;

// The sample event "2023hottime1" runs from December to January, 12:00 to 14:00 UTC, with a cap of 300
// gems, 200 feathers, 100 enhance stones and 50 latent-ability stones a day.
constexpr int32_t kGemCap = 300;

class HotTimeFlowTest : public testsupport::TestWorld {
protected:
    void SetUp() override {
        BackendClient::ForgetAllCredentials();
        OutgameController::unattendedSignIn = true;
        backend = &services::ServiceRegistry::Use<testsupport::InlineServerBackend>([this] { return now; });
        backend->IssuePlatformTokens();
        RegisterScenes();
        engine::SceneManager::LoadScene(MainSceneName());
        Advance(2);
        ASSERT_NE(Live(), nullptr);
        ASSERT_TRUE(Live()->IsLoginComplet());
        ASSERT_NE(HotTime(), nullptr);
    }

    static ServerNetworkManager* Live() { return ServerNetworkManager::Instance(); }
    static HotTimeManager* HotTime() { return HotTimeManager::Instance(); }
    // The server's and the device's clocks at a time of the test's day.
    void ClockAt(Clock::time_point at) {
        now = at;
        Timer::Setting(std::chrono::time_point_cast<std::chrono::microseconds>(at));
    }
    // Monster kills on stage 1, as the stage hunt reports each one, then frames until every report left.
    void Kills(int count) {
        for (int i = 0; i < count; ++i) {
            HotTime()->DropHotTimeItem(1);
            if (i % 10 == 9) Frame();
        }
        size_t sent = backend->Sent("logHotTimeEventDrops").size();
        for (int still = 0, frame = 0; still < 30 && frame < 60 * 60; ++frame) {
            Frame();
            const size_t now = backend->Sent("logHotTimeEventDrops").size();
            still = now == sent ? still + 1 : 0;
            sent = now;
        }
    }
    const HotTimeItemLimitContainer* Today() const {
        for (const auto& limit : Live()->Inventory()->HotTimeItemLimitContainerList)
            if (limit.EventId == "2023hottime1") return &limit;
        return nullptr;
    }
    int64_t ReportedDrops() {
        return backend->server().WithStore([&](server::Store& st) {
            auto q = st.Prepare("SELECT COUNT(*) FROM report_log WHERE function = 'logHotTimeEventDrops' AND player_id = ?");
            q.Bind(1, Live()->User()->PlayerId);
            return q.Step() ? q.Int(0) : int64_t{-1};
        });
    }

    const Clock::time_point day = Clock::time_point(std::chrono::sys_days{std::chrono::year{2026} / 12 / 27});
    Clock::time_point now = day + std::chrono::hours(1);
    testsupport::InlineServerBackend* backend = nullptr;
};

TEST_F(HotTimeFlowTest, OutsideTheDailyWindowAKillDropsAndReportsNothing) {
    // the kills take some seconds of the game's clock: the times stand a minute or more off the window
    for (auto at : {day + std::chrono::hours(1), day + std::chrono::hours(11) + std::chrono::minutes(58),
                    day + std::chrono::hours(14) + std::chrono::minutes(1)}) {
        ClockAt(at);
        EXPECT_FALSE(HotTime()->IsHotTimeEventOpen());
        const int32_t gems = Live()->UnsyncedGem;
        Kills(2000);
        EXPECT_EQ(Live()->UnsyncedGem, gems);
        EXPECT_EQ(Today(), nullptr);
    }
    EXPECT_TRUE(backend->Sent("logHotTimeEventDrops").empty());
}

TEST_F(HotTimeFlowTest, InsideTheWindowKillsDropWhatTheyReportUpToTheCapAndTheNextDayStartsAgain) {
    ClockAt(day + std::chrono::hours(12) + std::chrono::minutes(30));
    ASSERT_TRUE(HotTime()->IsHotTimeEventOpen());
    const int32_t gems = Live()->UnsyncedGem;
    const int64_t stones = Live()->Inventory()->EnhanceStone;
    Kills(2000);
    const HotTimeItemLimitContainer* today = Today();
    ASSERT_NE(today, nullptr);
    // the grants are what the day's counts say, and every drop was reported
    EXPECT_GT(today->CurrentGemCount, 0);
    EXPECT_EQ(Live()->UnsyncedGem - gems, today->CurrentGemCount);
    EXPECT_EQ(Live()->Inventory()->EnhanceStone - stones, today->CurrentEnhanceStoneCount);
    EXPECT_EQ(Live()->Inventory()->HotTimeItemContainer->HotTimeFeather, today->CurrentFeatherCount);
    const size_t reports = backend->Sent("logHotTimeEventDrops").size();
    EXPECT_GT(reports, static_cast<size_t>(today->CurrentGemCount));
    EXPECT_EQ(ReportedDrops(), static_cast<int64_t>(reports)) << "the server keeps each report";

    // one gem short of the cap: the next gem drop grants one, the later ones none
    Live()->Inventory()->HotTimeItemLimitContainerList.front().CurrentGemCount = kGemCap - 1;
    const int32_t before = Live()->UnsyncedGem;
    Kills(3000);
    EXPECT_EQ(Today()->CurrentGemCount, kGemCap);
    EXPECT_EQ(Live()->UnsyncedGem - before, 1);

    // the next UTC day the counts start again (the daily reset comes first, then the kills)
    ClockAt(day + std::chrono::days(1) + std::chrono::hours(12) + std::chrono::minutes(30));
    Advance(1);
    Kills(2000);
    ASSERT_NE(Today(), nullptr);
    EXPECT_LT(Today()->CurrentGemCount, kGemCap);
    EXPECT_GT(Today()->CurrentGemCount, 0);
}

} // namespace
