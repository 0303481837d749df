/*
 * Drives HotTimeManager with small JSON documents, a clock set by hand and an in-memory player
 * state. The fixture loads a scene that creates the manager and links it to that state, so a drop
 * writes straight into the fields the tests read. A typical run loads an event document, sets the
 * time, calls DropHotTimeItem and then compares balances, daily counters and the log. The document
 * has to be loaded and the clock set before a drop, because the open event, its drop row and its
 * caps are looked up at that moment. Rates of 100 make rolls certain, so expected amounts are
 * exact.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/model/HotTimeManager.h"
#include "game/shell/DateText.h"
#include "game/shell/Timer.h"
#include "support/TestWorld.h"

namespace game {
namespace {

using namespace std::chrono;

UtcTime At(year_month_day date, int h, int m, int s) {
    return UtcTime{sys_days{date}.time_since_epoch() + hours{h} + minutes{m} + seconds{s}};
}

// What the backend client would hold for the signed-in player.
struct LiveState {
    std::vector<HotTimeItemLimitContainer> limits;
    std::string lastDate;
    HotTimeItemContainer items;
    int64_t enhanceStone = 0;
    // Gems that were granted; gemChanges counts the grants, not the gems. A drop of 5 raises this
    // by 5 and gemChanges by 1.
    int32_t unsyncedGem = 0;
    int32_t gemChanges = 0;
    // While one of these is set, drops of that currency are skipped. They are copied into the
    // target on each request, so a test can switch them after SetUp.
    bool usingFeather = false, usingLA = false, usingRuneDust = false;
    bool hotTimeOpen = true;
    // Item code, amount really granted and player stage, in the order of the drops.
    std::vector<std::tuple<std::string, int32_t, int32_t>> logged;
};

// Builds one event object. The caps go out as dropItem1max to dropItem4max, in the order gem,
// feather, enhance stone, latent ability stone; rune powder has no cap of its own. These positions
// are fixed per currency and do not follow the item in the slot of the same number.
std::string Event(const std::string& id, const std::string& table, const std::string& from,
                  const std::string& to, int sh, int sm, int eh, int em, int gemCap = 100,
                  int featherCap = 100, int stoneCap = 100, int laCap = 100) {
    return R"({"id":1,"eventId":")" + id + R"(","useDropTable":")" + table + R"(","startDay":")" + from +
           R"(","endDay":")" + to + R"(","startHour":)" + std::to_string(sh) + R"(,"startMin":)" +
           std::to_string(sm) + R"(,"endHour":)" + std::to_string(eh) + R"(,"endMin":)" + std::to_string(em) +
           R"(,"bannerText":"hottime_banner","dropItem1max":)" + std::to_string(gemCap) +
           R"(,"dropItem2max":)" + std::to_string(featherCap) + R"(,"dropItem3max":)" +
           std::to_string(stoneCap) + R"(,"dropItem4max":)" + std::to_string(laCap) + "}";
}

// Returns bare members without braces, so several slots can be joined with commas inside one drop
// row. The number n picks the slot.
std::string Slot(int n, const std::string& item, int count, float rate) {
    const std::string k = std::to_string(n);
    return R"("dropItem)" + k + R"(":")" + item + R"(","itemCount)" + k + R"(":)" + std::to_string(count) +
           R"(,"itemRate)" + k + R"(":)" + std::to_string(rate);
}

class HotTimeManagerTest : public testsupport::TestWorld {
protected:
    void SetUp() override {
        // The source reads a field of this fixture, so TearDown has to reset the Timer before the
        // fixture goes away.
        Timer::SetRealtimeSource([this] { return realtime; });
        engine::SceneManager::Register("MainGame", [](engine::Scene&) {
            // The manager belongs to the MainGame scene. Loading another scene leaves the saved
            // pointer unusable, and it must be fetched again after coming back.
            engine::SceneObject::Create("HotTime").AddComponent<HotTimeManager>();
        });
        engine::SceneManager::Register("ArenaGame", [](engine::Scene&) {});
        engine::SceneManager::LoadScene("MainGame");
        manager = HotTimeManager::Instance();
        ASSERT_NE(manager, nullptr);
        // The links are, in order, the player's setting, the place drops are written to and the
        // log. They point into this fixture's state, so the tests see changes without asking the
        // manager.
        manager->SetLinks({[this] { return state.hotTimeOpen; },
                           [this] {
                               return HotTimeDropTarget{
                                   &state.limits,       &state.lastDate,    &state.items,
                                   &state.enhanceStone, &state.unsyncedGem, &state.gemChanges,
                                   state.usingFeather,  state.usingLA,      state.usingRuneDust};
                           },
                           [this](const std::string& item, int32_t count, int32_t stage) {
                               state.logged.emplace_back(item, count, stage);
                           }});
    }
    void TearDown() override { Timer::Reset(); }

    void Now(UtcTime t) {
        // Cleared before the clock is set, so that t belongs to realtime 0. A later realtime of 5
        // then means five seconds after t.
        realtime = 0;
        Timer::Setting(t);
    }
    // The tables text is appended behind the event array, so it must start with its own comma. The
    // function returns void because the ASSERT macros need that.
    void Load(const std::string& events, const std::string& tables = "") {
        auto status = manager->LoadJson(R"({"HotTimeEvent":[)" + events + "]" + tables + "}");
        ASSERT_TRUE(status.ok()) << status.error;
    }
    // One event, all day on 2026-03-10, one drop row from stage 1 with the given slots.
    void LoadAllDay(const std::string& slots, int gemCap = 100, int featherCap = 100, int stoneCap = 100,
                    int laCap = 100) {
        // The window ends at 23:59 and excludes both ends, so midnight itself and the last minute
        // of the day are closed even for this event.
        Load(Event("2023hottime1", "Drops", "2026-03-01", "2026-03-20", 0, 0, 23, 59, gemCap, featherCap,
                   stoneCap, laCap),
             R"(,"Drops":[{"stage":1,)" + slots + "}]");
    }

    double realtime = 0;
    LiveState state;
    HotTimeManager* manager = nullptr;
};

// An event is open strictly between its start and end: 12:00:00 and 14:00:00 are closed, 12:00:01
// and 13:59:59 are open. A window from 22:00 to 02:00 does not wrap past midnight, so neither
// 23:00 nor 01:00 is inside it.
TEST_F(HotTimeManagerTest, DailyWindowExcludesBothEnds) {
    Load(Event("2023hottime1", "", "2026-03-01", "2026-03-31", 12, 0, 14, 0) + "," +
         Event("2023hottime2", "", "2026-03-01", "2026-03-31", 22, 0, 2, 0));
    const struct {
        int h, m, s;
        bool first, second;
    } cases[] = {{12, 0, 0, false, false}, {12, 0, 1, true, false},  {13, 59, 59, true, false},
                 {14, 0, 0, false, false}, {23, 0, 0, false, false}, {1, 0, 0, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << ":" << c.m << ":" << c.s);
        Now(At(2026y / March / 10, c.h, c.m, c.s));
        EXPECT_EQ(manager->IsHotTimeEventOpen("2023hottime1"), c.first);
        EXPECT_EQ(manager->IsHotTimeEventOpen("2023hottime2"), c.second);
        EXPECT_EQ(manager->IsHotTimeEventOpen(), c.first || c.second);
    }
}

// Two different checks meet here. The event list goes by the day range, which includes its first
// second, while IsHotTimeEventOpen also needs the daily window, which excludes it. At 10:30:00 on
// the first day the event is therefore listed but not yet open.
TEST_F(HotTimeManagerTest, DayRangeRunsFromTheStartHourToTheLastSecondOfTheEndDay) {
    Load(Event("2023hottime1", "", "2026-03-05", "2026-03-10", 10, 30, 12, 0));
    const struct {
        UtcTime now;
        bool listed, open;
    } cases[] = {
        {At(2026y / March / 5, 10, 29, 59), false, false}, {At(2026y / March / 5, 10, 30, 0), true, false},
        {At(2026y / March / 5, 11, 0, 0), true, true},     {At(2026y / March / 10, 11, 0, 0), true, true},
        {At(2026y / March / 10, 13, 0, 0), true, false},   {At(2026y / March / 10, 23, 59, 59), true, false},
        {At(2026y / March / 11, 0, 0, 0), false, false},   {At(2026y / March / 11, 11, 0, 0), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(datetext::FormatDateTime(c.now));
        Now(c.now);
        EXPECT_EQ(manager->CurrentlyOpenEventList().size(), c.listed ? 1u : 0u);
        EXPECT_EQ(manager->IsHotTimeEventOpen(), c.open);
    }
}

// The clock stands still, so a change in the list can only come from the document just read; day
// limits kept from an earlier load would fail here.
TEST_F(HotTimeManagerTest, DaysOfADocumentReadAgainHoldFromTheNextLook) {
    Now(At(2026y / March / 10, 12, 0, 0));
    const struct {
        const char* what;
        std::string from, to;
        bool reads; // false: the document is refused and the days before it stay
        // The order of the rows matters. The range that holds today comes back before further
        // failing days, so that the false after it is due to its own row. The refused document
        // names days that would not list the event, so being listed shows that the earlier days
        // stayed.
        bool listed;
    } loads[] = {
        {"a range that holds today", "2026-03-01", "2026-03-20", true, true},
        {"a later first day", "2026-03-11", "2026-03-20", true, false},
        {"the range again", "2026-03-01", "2026-03-20", true, true},
        {"an earlier last day", "2026-03-01", "2026-03-09", true, false},
        {"a last day that is no date", "2026-03-01", "someday", true, false},
        {"the range again", "2026-03-01", "2026-03-20", true, true},
        {"a refused document", "2026-03-11", "2026-03-20", false, true},
        {"a first day that is no date", "March", "2026-03-20", true, false},
    };
    for (const auto& l : loads) {
        const std::string event = Event("2023hottime1", l.reads ? "" : "Missing", l.from, l.to, 0, 0, 23, 0);
        // A number where the drop rows should be makes LoadJson refuse the whole document.
        const std::string tables = l.reads ? "" : R"(,"Missing":5)";
        EXPECT_EQ(manager->LoadJson(R"({"HotTimeEvent":[)" + event + "]" + tables + "}").ok(), l.reads) << l.what;
        EXPECT_EQ(manager->CurrentlyOpenEventList().size(), l.listed ? 1u : 0u) << l.what;
    }
}

TEST_F(HotTimeManagerTest, TheSettingSwitchesEveryWindowOff) {
    Load(Event("2023hottime1", "", "2026-03-01", "2026-03-31", 0, 0, 23, 0));
    Now(At(2026y / March / 10, 12, 0, 0));
    EXPECT_TRUE(manager->IsHotTimeEventOpen());
    // The window is still running. The switch is read on each question, so it closes the event
    // without a new load.
    state.hotTimeOpen = false;
    EXPECT_FALSE(manager->IsHotTimeEventOpen());
    EXPECT_FALSE(manager->IsHotTimeEventOpen("2023hottime1"));
    EXPECT_EQ(manager->CurrentlyOpenEvent(), nullptr);
}

TEST_F(HotTimeManagerTest, AnEventMissingFromTheDocumentDoesNotHideTheNextOne) {
    Load(Event("2023hottime2", "", "2026-03-01", "2026-03-31", 0, 0, 23, 0) + "," +
         Event("2024other", "", "2026-03-01", "2026-03-31", 0, 0, 23, 0));
    // Both events cover this moment, yet only the first is listed: 2024other is read from the
    // document but never offered as open.
    Now(At(2026y / March / 10, 12, 0, 0));
    ASSERT_EQ(manager->CurrentlyOpenEventList().size(), 1u);
    EXPECT_EQ(manager->CurrentlyOpenEventList()[0]->EventData.EventId, "2023hottime2");
    EXPECT_TRUE(manager->IsHotTimeEventOpen());
    EXPECT_EQ(manager->HotTimeEventData().size(), 2u);
}

TEST_F(HotTimeManagerTest, ALaterEventOfTheSameIdReplacesTheEarlier) {
    Load(Event("2023hottime1", "", "2026-03-01", "2026-03-31", 1, 0, 2, 0) + "," +
         Event("2023hottime1", "", "2026-03-01", "2026-03-31", 5, 0, 6, 0));
    // The entry keeps one event per id, and the hour is 5 from the second, not 1 from the first.
    EXPECT_EQ(manager->HotTimeEventData()[0].second.EventData.StartHour, 5);
}

TEST_F(HotTimeManagerTest, CountDownAndBannerOfTheOpenEvent) {
    LoadAllDay(Slot(1, "GEM", 10, 100));
    Now(At(2026y / March / 10, 22, 29, 0));
    // The time left runs to the end of today's window, not to the last day of the event: 23:59:00
    // - 22:29:00 = 01:30:00.
    EXPECT_EQ(manager->CountDownText(), "01:30:00");
    using Values = std::array<int32_t, 8>;
    // The values are pairs of count and cap for gem, feather, enhance stone and latent ability
    // stone. They can be read before the first drop, when no limit record exists yet, and the
    // counts are then 0.
    EXPECT_EQ(manager->BannerValues(), (Values{0, 100, 0, 100, 0, 100, 0, 100}));
    manager->DropHotTimeItem(5);
    EXPECT_EQ(manager->BannerValues(), (Values{10, 100, 0, 100, 0, 100, 0, 100}));
    // One day past the last day of the event, the countdown falls to zeros and there are no banner
    // values at all, as opposed to a row of zeros.
    Now(At(2026y / March / 21, 12, 0, 0));
    EXPECT_EQ(manager->CountDownText(), "00:00:00");
    EXPECT_FALSE(manager->BannerValues());
}

TEST_F(HotTimeManagerTest, AGemDropIsCutToTheCapAndLoggedWithWhatWasGranted) {
    LoadAllDay(Slot(1, "GEM", 10, 100));
    Now(At(2026y / March / 10, 12, 0, 0));
    // The stored date has to be today; otherwise the drop would start a new day and clear the
    // count of 95 set below.
    state.lastDate = "2026-03-10";
    state.limits.push_back({{}, "2023hottime1", 95, 0, 0, 0, 0});

    // 95 + 10 would pass the cap of 100, so 5 are granted. Counter, balance and log all take those
    // 5 and not the 10 from the slot; the 7 is the stage passed on to the log.
    manager->DropHotTimeItem(7);
    EXPECT_EQ(state.limits[0].CurrentGemCount, 100);
    EXPECT_EQ(state.unsyncedGem, 5);
    EXPECT_EQ(state.gemChanges, 1);
    ASSERT_EQ(state.logged.size(), 1u);
    EXPECT_EQ(state.logged[0], std::make_tuple(std::string("GEM"), 5, 7));

    // At the cap a roll grants nothing and reports nothing.
    manager->DropHotTimeItem(7);
    EXPECT_EQ(state.unsyncedGem, 5);
    EXPECT_EQ(state.gemChanges, 1);
    EXPECT_EQ(state.logged.size(), 1u);
}

TEST_F(HotTimeManagerTest, EachCurrencyGoesToItsBalanceAndCounter) {
    LoadAllDay(Slot(1, "FEATHER", 3, 100) + "," + Slot(2, "ENHANCE_STONE", 4, 100) + "," +
               Slot(3, "LATENT_ABILITY_STONE", 5, 100) + "," + Slot(4, "RUNE_POWDER", 6, 100));
    Now(At(2026y / March / 10, 12, 0, 0));
    // One call rolls all four slots on their own, so two calls give eight log entries and twice
    // each amount, such as 2 * 3 = 6 feathers.
    manager->DropHotTimeItem(1);
    manager->DropHotTimeItem(1);
    EXPECT_EQ(state.items.HotTimeFeather, 6);
    EXPECT_EQ(state.enhanceStone, 8);
    EXPECT_EQ(state.items.HotTimeLatentAbilityStone, 10);
    EXPECT_EQ(state.items.HotTimeRuneDust, 12);
    // The first drop creates the event's limit record and the second reuses it.
    ASSERT_EQ(state.limits.size(), 1u);
    EXPECT_EQ(state.limits[0].CurrentFeatherCount, 6);
    EXPECT_EQ(state.limits[0].CurrentEnhanceStoneCount, 8);
    EXPECT_EQ(state.limits[0].CurrentLatentAbilityStoneCount, 10);
    EXPECT_EQ(state.limits[0].CurrentRuneDustCount, 0); // rune powder is not counted
    EXPECT_EQ(state.logged.size(), 8u);
    EXPECT_TRUE(state.items.IsItemStillRemains());
}

TEST_F(HotTimeManagerTest, SpendingInFlightSkipsThatCurrency) {
    LoadAllDay(Slot(1, "FEATHER", 3, 100) + "," + Slot(2, "LATENT_ABILITY_STONE", 5, 100) + "," +
               Slot(3, "RUNE_POWDER", 6, 100) + "," + Slot(4, "GEM", 1, 100));
    Now(At(2026y / March / 10, 12, 0, 0));
    // A flagged currency is skipped as a whole, with neither balance nor log touched. The gem slot
    // shows that the remaining slots are still rolled.
    state.usingFeather = state.usingLA = state.usingRuneDust = true;
    manager->DropHotTimeItem(1);
    EXPECT_FALSE(state.items.IsItemStillRemains());
    ASSERT_EQ(state.logged.size(), 1u);
    EXPECT_EQ(std::get<0>(state.logged[0]), "GEM");
}

TEST_F(HotTimeManagerTest, AllFourCapsReachedStopsRunePowderToo) {
    LoadAllDay(Slot(1, "RUNE_POWDER", 6, 100), 10, 20, 30, 40);
    Now(At(2026y / March / 10, 12, 0, 0));
    state.lastDate = "2026-03-10";
    // Each count stands at its own cap. Rune powder has none, so its drops stop only when all four
    // others are used up.
    state.limits.push_back({{}, "2023hottime1", 10, 20, 30, 40, 0});
    manager->DropHotTimeItem(1);
    EXPECT_EQ(state.items.HotTimeRuneDust, 0);
    // One stone short of the cap of 40 is enough to let rune powder drop again.
    state.limits[0].CurrentLatentAbilityStoneCount = 39;
    manager->DropHotTimeItem(1);
    EXPECT_EQ(state.items.HotTimeRuneDust, 6);
}

TEST_F(HotTimeManagerTest, TheRowOfTheGreatestStageNotAboveThePlayersIsRolled) {
    Load(Event("2023hottime1", "Drops", "2026-03-01", "2026-03-20", 0, 0, 23, 59),
         R"(,"Drops":[{"stage":1,)" + Slot(1, "RUNE_POWDER", 1, 100) + R"(},{"stage":100,)" +
             Slot(1, "RUNE_POWDER", 100, 100) + R"(},{"stage":50,)" + Slot(1, "RUNE_POWDER", 50, 100) +
             R"(},{"stage":50,)" + Slot(1, "RUNE_POWDER", 51, 100) + "}]");
    Now(At(2026y / March / 10, 12, 0, 0));
    // Stage 0 lies below the lowest row, so nothing drops. Rune powder is used because it has no
    // counter, and large amounts are not cut by a cap.
    const struct { int stage, dust; } cases[] = {{0, 0}, {1, 1}, {49, 1}, {75, 50}, {100, 100}, {500, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stage);
        // The balance adds up over drops, so it is cleared to show the amount of one roll.
        state.items.HotTimeRuneDust = 0;
        manager->DropHotTimeItem(c.stage);
        EXPECT_EQ(state.items.HotTimeRuneDust, c.dust);
    }
}

TEST_F(HotTimeManagerTest, NothingDropsOutsideTheMainGameOrWithoutADropTable) {
    LoadAllDay(Slot(1, "RUNE_POWDER", 6, 100));
    Now(At(2026y / March / 10, 12, 0, 0));
    engine::SceneManager::LoadScene("ArenaGame");
    // Built directly, as the arena scene creates no manager. It has an open event and a certain
    // drop, so the current scene is the only thing left that can stop it.
    HotTimeManager elsewhere;
    elsewhere.SetLinks({[] { return true; },
                        [this] {
                            return HotTimeDropTarget{&state.limits, &state.lastDate, &state.items};
                        },
                        {}});
    ASSERT_TRUE(elsewhere
                    .LoadJson(R"({"HotTimeEvent":[)" +
                              Event("2023hottime1", "Drops", "2026-03-01", "2026-03-20", 0, 0, 23, 59) +
                              R"(],"Drops":[{"stage":1,)" + Slot(1, "RUNE_POWDER", 6, 100) + "}]}")
                    .ok());
    elsewhere.DropHotTimeItem(1);
    EXPECT_EQ(state.items.HotTimeRuneDust, 0);

    engine::SceneManager::LoadScene("MainGame");
    manager = HotTimeManager::Instance();
    // The reloaded scene made a new manager with neither links nor events, so both have to be
    // supplied again before the drop.
    manager->SetLinks({[] { return true; },
                       [this] {
                           return HotTimeDropTarget{&state.limits, &state.lastDate, &state.items};
                       },
                       {}});
    Load(Event("2023hottime1", "", "2026-03-01", "2026-03-20", 0, 0, 23, 59));
    manager->DropHotTimeItem(1);
    EXPECT_EQ(state.items.HotTimeRuneDust, 0);
    // With no drop row to roll, not even an empty limit record is made.
    EXPECT_TRUE(state.limits.empty());
}

// A rate of 0 or below, or a count of 0, rules a slot out before a random number is drawn. An
// unknown item code is noticed only after the roll, so it uses up randomness but grants and logs
// nothing.
TEST_F(HotTimeManagerTest, NoRollForEmptySlotsAndUnknownCodesGrantNothing) {
    LoadAllDay(Slot(1, "GEM", 5, 0) + "," + Slot(2, "GEM", 0, 100) + "," + Slot(3, "", 5, 100) + "," +
               Slot(4, "GEM", 5, -3));
    Now(At(2026y / March / 10, 12, 0, 0));
    // A copy of the whole generator. Comparing two mt19937 objects compares their states, so a
    // single draw would make them differ.
    const std::mt19937 before = engine::Random::generator();
    manager->DropHotTimeItem(1);
    EXPECT_TRUE(engine::Random::generator() == before); // no slot was rolled
    EXPECT_EQ(state.unsyncedGem, 0);

    LoadAllDay(Slot(1, "SKY_STONE", 5, 100));
    manager->DropHotTimeItem(1);
    EXPECT_FALSE(engine::Random::generator() == before);
    EXPECT_TRUE(state.logged.empty());
}

TEST_F(HotTimeManagerTest, CapsStartAgainAfterTheUtcDayChanges) {
    LoadAllDay(Slot(1, "GEM", 60, 100));
    Now(At(2026y / March / 10, 23, 58, 50));
    // The first drop grants 60 and the second is cut to the remaining 40, which makes 100.
    manager->DropHotTimeItem(1);
    manager->DropHotTimeItem(1);
    EXPECT_EQ(state.unsyncedGem, 100);
    EXPECT_EQ(state.lastDate, "2026-03-10");

    realtime = 5; // 23:58:55, same day: still capped
    manager->DropHotTimeItem(1);
    EXPECT_EQ(state.unsyncedGem, 100);

    realtime = 80; // 00:00:10 of the next day
    // The drop itself notices the new day before it counts. The old record is removed, so 60 more
    // gems are granted in full and the total becomes 160, while the record holds just today's 60.
    manager->DropHotTimeItem(1);
    EXPECT_EQ(state.lastDate, "2026-03-11");
    ASSERT_EQ(state.limits.size(), 1u);
    EXPECT_EQ(state.limits[0].CurrentGemCount, 60);
    EXPECT_EQ(state.unsyncedGem, 160);
}

TEST_F(HotTimeManagerTest, StoredDatesInOlderFormsStillReadAndDamagedOnesKeepTheCounts) {
    LoadAllDay(Slot(1, "GEM", 10, 100));
    Now(At(2026y / March / 10, 12, 0, 0));
    // A date in the older month/day/year form is still understood as a past day, so the counts are
    // cleared and the date is written back in the year-month-day form.
    state.lastDate = "3/9/2026";
    state.limits.push_back({{}, "2023hottime1", 100, 0, 0, 0, 0});
    manager->ResetHotTimeDropLimitIfNeeded();
    EXPECT_TRUE(state.limits.empty());
    EXPECT_EQ(state.lastDate, "2026-03-10");

    // A date that cannot be read is replaced by today's, but the counts stay. The player remains
    // at the cap of 100, so damaged data does not hand out a second daily allowance.
    state.lastDate = "garbage";
    state.limits.push_back({{}, "2023hottime1", 100, 0, 0, 0, 0});
    manager->DropHotTimeItem(1);
    EXPECT_EQ(state.lastDate, "2026-03-10");
    EXPECT_EQ(state.limits[0].CurrentGemCount, 100);
    EXPECT_EQ(state.unsyncedGem, 0);

    // Unlike the check above, this clears the counts whatever the stored date says; today's date
    // is already in place here.
    manager->ResetHotTimeDropLimit();
    EXPECT_TRUE(state.limits.empty());
}

// Loading is all or nothing. A good document is read first, and after each refusal its drop row
// and table name must still be there, so no part of the bad one may be taken over before the whole
// has been read.
TEST_F(HotTimeManagerTest, ABadDocumentIsRefusedNamingItsMemberAndKeepsTheEvents) {
    Load(Event("2023hottime1", "Drops", "2026-03-01", "2026-03-20", 0, 0, 23, 59),
         R"(,"Drops":[{"stage":1,)" + Slot(1, "GEM", 5, 100) + "}]");
    const struct {
        const char* text;
        const char* mentions;
    } cases[] = {
        {"{not json", "hot_time_event"},
        {"[]", "hot_time_event"},
        {R"({"Other":[]})", "HotTimeEvent"},
        {R"({"HotTimeEvent":[{"eventId":"2023hottime1","startHour":"soon"}]})",
         "hot_time_event.HotTimeEvent[0].startHour"},
        {R"({"HotTimeEvent":[{"eventId":"2023hottime1","useDropTable":"T"}],"T":[{"stage":[]}]})",
         "hot_time_event.T[0].stage"},
        {R"({"HotTimeEvent":[{"eventId":"2023hottime1","useDropTable":"T"}],"T":{}})", "hot_time_event.T"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto status = manager->LoadJson(c.text);
        EXPECT_FALSE(status.ok());
        EXPECT_NE(status.error.find(c.mentions), std::string::npos) << status.error;
        EXPECT_EQ(manager->HotTimeDropTableList("2023hottime1").size(), 1u);
        EXPECT_EQ(manager->HotTimeEventData()[0].second.EventData.UseDropTable, "Drops");
    }
}

TEST_F(HotTimeManagerTest, AMissingDropTableLeavesTheEventWithoutDrops) {
    // A table that is named but absent is accepted, unlike one present with the wrong type, which
    // refuses the document. The event is open all the same and simply has nothing to drop.
    Load(Event("2023hottime1", "Absent", "2026-03-01", "2026-03-20", 0, 0, 23, 59));
    EXPECT_TRUE(manager->IsLoadJsonEnd());
    EXPECT_TRUE(manager->HotTimeDropTableList("2023hottime1").empty());
    EXPECT_TRUE(manager->HotTimeDropTableList("nothing").empty());
    Now(At(2026y / March / 10, 12, 0, 0));
    manager->DropHotTimeItem(10);
    EXPECT_TRUE(state.logged.empty());
}

TEST_F(HotTimeManagerTest, UnreadableDaysKeepTheEventClosed) {
    Load(Event("2023hottime1", "", "someday", "2026-03-20", 0, 0, 23, 59));
    Now(At(2026y / March / 10, 12, 0, 0));
    // The last day is valid and ahead of the clock, so the unreadable first day alone keeps the
    // event off the list.
    EXPECT_TRUE(manager->CurrentlyOpenEventList().empty());
}

TEST(HotTimeItemLimitContainer, SaveFormCarriesTheSixValuesUnderTheirKeys) {
    // Five different numbers are used so that two swapped fields would show in the text. The
    // comparison is exact, so key names and their order are part of the saved form.
    HotTimeItemLimitContainer limit{{}, "2023hottime2", 1, 2, 3, 4, 5};
    EXPECT_EQ(
        ToJson(limit.ToServerModel()),
        R"({"EventId":"2023hottime2","CurrentGemCount":1,"CurrentFeatherCount":2,"CurrentEnhanceStoneCount":3,)"
        R"("CurrentLatentAbilityStoneCount":4,"CurrentRuneDustCount":5})");
}

} // namespace
} // namespace game
