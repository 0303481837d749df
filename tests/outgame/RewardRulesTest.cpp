// The reward screens' and flows' own rules: the calendar's day states, countdown and highlight, the
// growth-support ids, the VIP exchange, the supply box's minutes and gold, the playtime claim's indexes.
#include <gtest/gtest.h>

#include <limits>

#include "engine/SceneObject.h"
#include "game/outgame/OutgameRewards.h"
#include "game/shell/LanguageManager.h"
#include "game/ui/reward/UIPopupNewDailyReward.h"
#include "game/ui/reward/UIPopupPlaytimeReward.h"
#include "game/ui/reward/UIPopupRestReward.h"
#include "support/TestWorld.h"

namespace {

using namespace game;

// Pins the arithmetic behind the reward screens by calling static functions with plain numbers; no
// popup is opened. The fixture puts a LanguageManager into the scene and runs one frame before
// each test body. Most cases sit on both sides of a limit, so a changed comparison or rounding
// fails on a single value.
class RewardRules : public testsupport::TestWorld {
protected:
    RewardRules() {
        engine::SceneObject::Create("Language").AddComponent<LanguageManager>();
        Frame();
    }
};

TEST_F(RewardRules, TheCountdownShowsHoursThenMinutesThenSoon) {
    // Rounding goes down: 3599 s is 59 whole minutes, and 7199 s, one second short of two hours,
    // still reads 1 h.
    const std::pair<int32_t, const char*> cases[] = {
        {59, "Ready soon"}, {60, "1 min left"}, {3599, "59 min left"}, {3600, "1 h left"}, {7199, "1 h left"},
        {3600 + 30, "1 h left"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(UIPopupNewDailyReward::TimeFormatConverter(seconds), text) << seconds;
}

TEST_F(RewardRules, TheDaysOfACalendar) {
    using State = UIPopupNewDailyReward::DayState;
    auto states = [](int32_t claimed, int32_t tickets, bool allLocked) {
        std::vector<std::pair<bool, bool>> out;
        for (int i = 1; i <= 5; ++i) {
            // The claimed counter is the zero-based index of the last claimed day while i counts
            // from 1, so 1 means two days and -1 none.
            const State s = UIPopupNewDailyReward::StateOfDay(i, claimed, tickets, allLocked);
            out.emplace_back(s.received, s.locked);
        }
        return out;
    };
    using V = std::vector<std::pair<bool, bool>>;
    // two days claimed (counter 1), a ticket: days 1 and 2 received, day 3 open, the rest locked
    EXPECT_EQ(states(1, 1, false), (V{{true, false}, {true, false}, {false, false}, {false, true}, {false, true}}));
    EXPECT_EQ(states(1, 0, false), (V{{true, false}, {true, false}, {false, true}, {false, true}, {false, true}}))
        << "without a ticket the next day waits";
    EXPECT_EQ(states(-1, 1, false)[0], std::make_pair(false, false)) << "nothing claimed: the first day open";
    // The lock beats the three tickets, and day 1 stays received while locked: the two flags are
    // independent.
    EXPECT_EQ(states(0, 3, true), (V{{true, true}, {false, true}, {false, true}, {false, true}, {false, true}}))
        << "the newbie calendar before its package: every day locked";
}

TEST_F(RewardRules, WhichDaysAreHighlighted) {
    EXPECT_EQ(ListItemDailyReward::HighlightThreshold(DailyRewardType::NewUser, "gem", 30), 39);
    EXPECT_EQ(ListItemDailyReward::HighlightThreshold(DailyRewardType::Daily, "gem", 30), 30);
    EXPECT_EQ(ListItemDailyReward::HighlightThreshold(DailyRewardType::Special, "Costume_Body_02", 30), 0);
    // For this type the item id decides; a gem gets the largest int32_t, which no day number can
    // exceed.
    EXPECT_EQ(ListItemDailyReward::HighlightThreshold(DailyRewardType::Special, "gem", 30),
              std::numeric_limits<int32_t>::max());
}

TEST_F(RewardRules, GrowthSupportIdsAndTheVipExchange) {
    EXPECT_EQ(OutgameRewards::GrowthSupportRewardId(0, 9), "growth_support_00_09");
    EXPECT_EQ(OutgameRewards::GrowthSupportRewardId(3, 12), "growth_support_03_12");
    // Two digits are a minimum width, so 110 is not cut.
    EXPECT_EQ(OutgameRewards::GrowthSupportRewardId(2, 110), "growth_support_02_110");
    const struct {
        int32_t points, require, exchanges;
    } vip[] = {{25, 10, 2}, {95, 30, 3}, {9, 10, 0}, {500, 0, 0}};
    // Whole division: 95 / 30 gives 3 and leaves 5 points. A requirement of 0 must give 0 instead
    // of dividing by it.
    for (const auto& c : vip) EXPECT_EQ(OutgameRewards::VipExchangeCount(c.points, c.require), c.exchanges) << c.points;
}

TEST_F(RewardRules, TheSupplyBoxPaysTheFewerMinutesAtTheHoursIncome) {
    const int64_t now = 1'800'000'000;
    const struct {
        int32_t server;
        int64_t stamp;
        int32_t paid;
    } minutes[] = {
        {600, now - 30 * 60, 30},  // the record saved 30 minutes ago
        {20, now - 3 * 3600, 20},  // the server's fewer minutes win
        {600, -1, 0},              // no record time: nothing
        {600, now + 3600, 0},      // a record from the device's future
    };
    // The lower of the server's minutes and the minutes since the stamp is paid. Taken as a real
    // time, -1 would be an enormous gap and pay the full 600.
    for (const auto& c : minutes) EXPECT_EQ(OutgameRewards::SupplyBoxMinutes(c.server, c.stamp, now), c.paid) << c.stamp;
    // The income is per hour: 100 * 90 / 60 = 150, and the flag triples it to 450.
    EXPECT_EQ(OutgameRewards::SupplyBoxGold(BigInteger(100), 90, false), BigInteger(150));
    EXPECT_EQ(OutgameRewards::SupplyBoxGold(BigInteger(100), 90, true), BigInteger(450));
    // 720 minutes fill half the slider, so 1440 fill it, and 2000 is held at 1.
    EXPECT_EQ(UIPopupRestReward::SliderValue(2000), 1.0f);
    EXPECT_EQ(UIPopupRestReward::SliderValue(720), 0.5f);
}

TEST_F(RewardRules, APlaytimeClaimTakesTheReachedRewardsFromTheNext) {
    PlaytimeRewardListModel table;
    for (int32_t minutes : {10, 30, 60}) table.PlaytimeRewardList.push_back({{}, minutes, "gem", 5});
    DailyPlaytimeInfo day;
    // Position is the index of the next reward to take, so index 0 is left out although its 10
    // minutes are reached. At 3599 s the 60-minute reward is still one second away.
    day.Position = 1;
    day.PlaytimeSecond = 59 * 60 + 59;
    EXPECT_EQ(UIPopupPlaytimeReward::ReachedIndexes(day, table), std::vector<int32_t>{1});
    day.PlaytimeSecond = 3600;
    EXPECT_EQ(UIPopupPlaytimeReward::ReachedIndexes(day, table), (std::vector<int32_t>{1, 2}));
    day.Position = 3;
    EXPECT_TRUE(UIPopupPlaytimeReward::ReachedIndexes(day, table).empty()) << "every reward taken";
}

} // namespace
