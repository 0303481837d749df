// The live-event registry on its own: configuration reads (good and malformed), the event and shop
// windows, the open event of a kind, the event currencies with their deletion times, and when each
// kind's shop rows can be bought, claimed or played.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/backend/ServerNetworkManager.h"
#include "game/live/EventDailyMissionController.h"
#include "game/live/GameEventController.h"
#include "game/live/GameEventKinds.h"
#include "game/model/InventoryModel.h"
#include "game/model/ServerInventoryModel.h"
#include "game/model/UserModel.h"
#include "game/shell/DateText.h"
#include "game/shell/Timer.h"
#include "support/TestWorld.h"

namespace game {
namespace {

using namespace std::chrono;

// Adds the time of day to midnight UTC of the date, with no time zone involved. With the defaults
// it gives midnight itself, which is what the window edges in these tests need.
UtcTime At(year_month_day date, int h = 0, int m = 0, int s = 0) {
    return UtcTime{sys_days{date}.time_since_epoch() + hours{h} + minutes{m} + seconds{s}};
}

// Writes one row for the EventMain array. The texts go in unescaped, so they must hold no quotes
// or backslashes, while value0 to value2 are written as bare numbers. Their meaning depends on the
// event kind; for the bingo event below, 5, 10 and 3600 are the base tickets, the day's cap on
// charges and the seconds per charge.
std::string Main(const std::string& id, const std::string& type, const std::string& start, const std::string& end,
                 const std::string& shopStart, const std::string& shopEnd, int v0 = 0, int v1 = 0, int v2 = 0) {
    return R"({"idx":1,"eventID":")" + id + R"(","eventType":")" + type + R"(","startTime":")" + start +
           R"(","endTime":")" + end + R"(","shopStartTime":")" + shopStart + R"(","shopEndTime":")" + shopEnd +
           R"(","simbolImage":"sym_)" + id + R"(","mainTextKey":"main_)" + id + R"(","value0":)" + std::to_string(v0) +
           R"(,"value1":)" + std::to_string(v1) + R"(,"value2":)" + std::to_string(v2) + "}";
}

// Writes one item row. The cost is a currency name such as "MonKillCount" and the price is how
// much of it the row needs. The reward count is fixed at 10, since no test here looks at it.
std::string Row(int idx, const std::string& cost, int price, const std::string& reward = "GEM", int id = 0) {
    return R"({"idx":)" + std::to_string(idx) + R"(,"eventCost":")" + cost + R"(","eventCostValue":)" +
           std::to_string(price) + R"(,"itemType0":")" + reward + R"(","itemId0":)" + std::to_string(id) +
           R"(,"itemCount0":10})";
}

// Runs the real registry against an inventory, a user and a set of owned items that live in the
// fixture. The tests change these directly and then ask the registry, which reaches them through
// the closures given in SetUp.
class GameEventControllerTest : public testsupport::TestWorld {
protected:
    // The time source is set before the clock, and the clock before the registry is first asked
    // for, so the registry starts at noon on 27 December 2026.
    void SetUp() override {
        Timer::SetRealtimeSource([this] { return realtime; });
        Now(At(2026y / December / 27, 12));
        registry = GameEventController::Instance();
        // The links are closures over the fixture and not copies, so a test may change the
        // inventory or the owned items at any moment and the next call sees it.
        registry->SetLinks({[this] { return &inventory; },
                            [this](const std::string& id) { return owned.count(id) > 0; }});
        // Gives the currencies 0 to 6 an entry of 0 and an empty deletion stamp. A missing entry
        // is a case of its own, since AddPoint creates none; tests that want it erase the entry.
        for (int kind = 0; kind <= 6; ++kind) {
            inventory.EventCosts[static_cast<EVENT_COST>(kind)] = 0;
            inventory.EventCostDelTime.Set(static_cast<EVENT_COST>(kind), "");
        }
        EventDailyMissionController::Instance()->SetUserSource([this] { return &user; });
    }
    // The controllers are singletons and hold closures that capture this fixture, so they are
    // taken down before its members go. The user source is cleared while its controller still
    // exists, because calling Instance() after the destroy could bring up a new one.
    void TearDown() override {
        EventDailyMissionController::Instance()->SetUserSource({});
        GameEventController::DestoryInstance();
        EventDailyMissionController::DestoryInstance();
        Timer::Reset();
    }
    // Sets the clock to t and puts the realtime source back to 0. Nothing else writes realtime, so
    // the clock stands still at t until the next call, however many frames run.
    void Now(UtcTime t) {
        realtime = 0;
        Timer::Setting(t);
    }
    // For documents that must be accepted. Tests of refused ones call LoadJson themselves and look
    // at the status.
    void Load(const std::string& document) {
        auto status = registry->LoadJson(document);
        ASSERT_TRUE(status.ok()) << status.error;
    }
    // The cast to a reference throws std::bad_cast if the id belongs to another kind of event, so
    // a wrong pairing fails right here. The result is a reference into the registry.
    template <class T> T& Event(Event_ID id) { return dynamic_cast<T&>(*registry->GetEventMainInfo(id)); }

    // Read by the Timer through the closure set in SetUp, in place of the real clock.
    double realtime = 0;
    InventoryModel inventory;
    UserModel user;
    // Ids as the registry asks for them, for example "Costume_Weapon_07".
    std::set<std::string> owned;
    GameEventController* registry = nullptr;
};

// The event runs from the 1st to the 20th and the shop from the 5th to the 25th, so the two
// windows overlap without matching and each query can be told from the others.
TEST_F(GameEventControllerTest, WindowsIncludeTheirStartAndExcludeTheirEnd) {
    Load(R"({"EventMain":[)" +
         Main("DefaultEventKillCount", "MonsterKillCountEvent", "2026-12-01 00:00:00", "2026-12-20 00:00:00",
              "2026-12-05 00:00:00", "2026-12-25 00:00:00") +
         R"(],"DefaultEventKillCount":[)" + Row(1, "MonKillCount", 10) + "]}");
    ASSERT_TRUE(registry->IsLoadJsonEnd());
    // The columns stand for: start time reached, event window open, shop window open, and free
    // time. Started stays true once reached. Free time begins with the event and ends five days
    // after the later of the two ends: the 25th plus five gives the 30th, which is already
    // outside.
    const struct {
        UtcTime now;
        bool started, running, shop, free;
    } cases[] = {
        {At(2026y / November / 30, 23, 59, 59), false, false, false, false},
        {At(2026y / December / 1), true, true, false, true},
        {At(2026y / December / 5), true, true, true, true},
        {At(2026y / December / 20), true, false, true, true},
        {At(2026y / December / 25), true, false, false, true},
        {At(2026y / December / 29, 23, 59, 59), true, false, false, true},
        {At(2026y / December / 30), true, false, false, false}, // five days after the later end
    };
    for (const auto& c : cases) {
        // Names the moment in a failure message, as the checks below are the same for each row.
        SCOPED_TRACE(datetext::FormatDateTime(c.now));
        Now(c.now);
        EXPECT_EQ(registry->IsAfterEventStarted(Event_ID::DefaultEventKillCount), c.started);
        EXPECT_EQ(registry->IsGetEventCost(Event_ID::DefaultEventKillCount), c.running);
        EXPECT_EQ(registry->IsGetEventCost(EVENT_COST::MonKillCount), c.running);
        EXPECT_EQ(registry->IsEventShopOpen(Event_ID::DefaultEventKillCount), c.shop);
        EXPECT_EQ(registry->IsEventShopOpen(EVENT_TYPE::MonsterKillCountEvent), c.shop);
        // The period is the union of both windows: on the 20th the event is over, but the open
        // shop still makes it true.
        EXPECT_EQ(registry->IsPeriodEvent(Event_ID::DefaultEventKillCount), c.running || c.shop);
        EXPECT_EQ(registry->GetEventMainInfo(Event_ID::DefaultEventKillCount)->IsFreeTime(c.now), c.free);
    }
    // an event no row configured is never open
    EXPECT_FALSE(registry->IsEventShopOpen(Event_ID::BingoEvent));
    EXPECT_FALSE(registry->IsPeriodEvent(Event_ID::None));
}

TEST_F(GameEventControllerTest, TheOpenEventOfAKindIsTheOneWhoseShopClosesLastAndTheLaterRegisteredOnATie) {
    // Each event needs its own item rows under its id, as a main row without them configures
    // nothing.
    const std::string stacks =
        R"(,"DefaultEventSlotStack":[)" + Row(1, "StackCount", 5) + R"(],"DefaultDiceEventStack":[)" +
        Row(1, "StackCount", 5) + R"(],"BingoEventStack":[)" + Row(1, "StackCount", 5) + "]}";
    // The first and third shops close on 10 January and the second on the 5th. The third event
    // itself ends on the 5th, so its win shows that the shop's end decides and not the event's.
    // Dates without a time are read as midnight.
    Load(R"({"EventMain":[)" +
         Main("DefaultEventSlotStack", "StackEvent", "2026-12-01", "2027-01-10", "2026-12-01", "2027-01-10") + "," +
         Main("DefaultDiceEventStack", "StackEvent", "2026-12-01", "2027-01-05", "2026-12-01", "2027-01-05") + "," +
         Main("BingoEventStack", "StackEvent", "2026-12-01", "2027-01-05", "2026-12-01", "2027-01-10") + "]" + stacks);
    auto open = registry->GetLastOpenEventMainInfo(EVENT_TYPE::StackEvent);
    EXPECT_EQ(open.second, Event_ID::BingoEventStack) << "equal shop ends: the one registered later";
    EXPECT_EQ(open.first, registry->GetEventMainInfo(Event_ID::BingoEventStack));
    EXPECT_EQ(registry->GetEventMainInfos(EVENT_TYPE::StackEvent).size(), 3u);

    // The end is excluded, so at midnight on the 10th the last two shops close together. The pair
    // then holds a null pointer and None, and callers have to check for that.
    Now(At(2027y / January / 10));
    open = registry->GetLastOpenEventMainInfo(EVENT_TYPE::StackEvent);
    EXPECT_EQ(open.first, nullptr);
    EXPECT_EQ(open.second, Event_ID::None);
    EXPECT_FALSE(registry->IsEventShopOpen(EVENT_TYPE::StackEvent));
}

// Loads a good document first, then feeds in broken ones, and after each refusal checks that the
// good one is still in force.
TEST_F(GameEventControllerTest, AMalformedDocumentIsRefusedByNameAndTheRunningEventsStayAsTheyWere) {
    Load(R"({"EventMain":[)" +
         Main("DefaultEventKillCount", "MonsterKillCountEvent", "2026-12-01", "2027-01-10", "2026-12-01", "2027-01-10") +
         R"(],"DefaultEventKillCount":[)" + Row(1, "MonKillCount", 10) + "]}");
    // Each document pairs with the path its error must contain. The paths grow more exact with the
    // depth of the fault: the document, a table, then a row by its index from 0, as in
    // "game_event.EventMain[0]".
    const struct {
        const char* document;
        const char* names;
    } bad[] = {
        {"{not json", "game_event"},
        {"[1, 2]", "game_event"},
        {R"({"EventMain": 5})", "game_event.EventMain"},
        {R"({"EventMain":[{"eventID":"DefaultEventKillCount","startTime":"next week"}],"DefaultEventKillCount":[]})",
         "game_event.EventMain[0]"},
        {R"({"EventMain":[{"eventID":"DefaultEventKillCount"}],"DefaultEventKillCount":{"idx":1}})",
         "game_event.DefaultEventKillCount"},
        {R"({"EventMain":[{"eventID":"DefaultEventKillCount"}],"DefaultEventKillCount":[{"eventCostValue":[1]}]})",
         "game_event.DefaultEventKillCount[0]"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.document);
        // Called directly and not through Load, which would fail the test on a refusal.
        const RecordStatus status = registry->LoadJson(c.document);
        ASSERT_FALSE(status.ok());
        EXPECT_NE(status.error.find(c.names), std::string::npos) << status.error;
        // The open shop and its single item row can only come from the first document. The broken
        // ones name the same event, so a half-applied load would show up here.
        EXPECT_TRUE(registry->IsEventShopOpen(Event_ID::DefaultEventKillCount));
        EXPECT_EQ(registry->GetEventMainInfo(Event_ID::DefaultEventKillCount)->EventItemsModels().size(), 1u);
    }
    // a main row without its item rows, or naming no event, configures nothing
    Load(R"({"EventMain":[)" +
         Main("BingoEvent", "BingoEvent", "2026-12-01", "2027-01-10", "2026-12-01", "2027-01-10") + "," +
         Main("SpringFestival", "BingoEvent", "2026-12-01", "2027-01-10", "2026-12-01", "2027-01-10") + "]}");
    // This load succeeds. The info object for the event exists even so, and a null MainModel is
    // what marks it as not configured; code that uses the model must test for that.
    EXPECT_EQ(registry->GetEventMainInfo(Event_ID::BingoEvent)->MainModel(), nullptr);
    EXPECT_FALSE(registry->IsEventShopOpen(EVENT_TYPE::BingoEvent));
}

TEST_F(GameEventControllerTest, ACurrencyLastsUntilItsEventIsOverAndIsDroppedAtTheFirstLookAfter) {
    Load(R"({"EventMain":[)" +
         Main("DefaultEventKillCount", "MonsterKillCountEvent", "2026-12-01", "2026-12-20", "2026-12-01", "2026-12-25") +
         R"(],"DefaultEventKillCount":[)" + Row(1, "MonKillCount", 10) + "]}");
    // The stamp is still the empty one from SetUp, so the first GetPoint has to write it.
    inventory.EventCosts[EVENT_COST::MonKillCount] = 40;
    EXPECT_EQ(registry->GetPoint(EVENT_COST::MonKillCount), 40);
    // The event ends on the 20th and the shop on the 25th. The later date is used, so tokens can
    // still be spent while the shop alone is open.
    EXPECT_EQ(inventory.EventCostDelTime[EVENT_COST::MonKillCount], "2026-12-25 00:00:00") << "the later end is stamped";

    // Unlike the windows, which exclude their end, the deletion time is inclusive: the 40 tokens
    // last through that second and are gone in the next.
    Now(At(2026y / December / 25));
    EXPECT_EQ(registry->GetPoint(EVENT_COST::MonKillCount), 40) << "valid at its deletion time itself";
    Now(At(2026y / December / 25, 0, 0, 1));
    EXPECT_EQ(registry->GetPoint(EVENT_COST::MonKillCount), 0);
    // The drop is written back to the inventory and is not just hidden in the answer.
    EXPECT_EQ(inventory.EventCosts[EVENT_COST::MonKillCount], 0);

    // no event uses the currency: nothing is held, and nothing is created
    inventory.EventCosts.erase(EVENT_COST::Dice);
    EXPECT_EQ(registry->GetPoint(EVENT_COST::Dice), 0);
    // AddPoint and SetPoint are both tried, as either could create the entry as a side effect.
    registry->AddPoint(EVENT_COST::Dice, 3);
    EXPECT_FALSE(inventory.EventCosts.contains(EVENT_COST::Dice)) << "AddPoint needs an entry";
    registry->SetPoint(EVENT_COST::Dice, 3);
    EXPECT_FALSE(inventory.EventCosts.contains(EVENT_COST::Dice));

    // a valid currency without an entry gets one of 0
    Now(At(2026y / December / 10));
    // At 10 December the event runs again, so the missing entry is now created, where the same
    // lookup for Dice above created nothing.
    inventory.EventCosts.erase(EVENT_COST::MonKillCount);
    EXPECT_EQ(registry->GetPoint(EVENT_COST::MonKillCount), 0);
    EXPECT_TRUE(inventory.EventCosts.contains(EVENT_COST::MonKillCount));
}

// The registry may keep a stamp it has already parsed, so each way of replacing stamps must make
// it read again. Four ways are tried on the same currency, each starting from the same state.
TEST_F(GameEventControllerTest, AStampWrittenByAnyWriterIsReadAtTheNextLook) {
    Load(R"({"EventMain":[)" +
         Main("DefaultEventKillCount", "MonsterKillCountEvent", "2026-12-01", "2026-12-20", "2026-12-01", "2026-12-25") +
         R"(],"DefaultEventKillCount":[)" + Row(1, "MonKillCount", 10) + "]}");
    // Each writer puts a stamp already past in place of the one read before: the next look drops the
    // currency and stamps the event's end again.
    Now(At(2026y / December / 10));
    // Eight days before the clock but in the stored text form, so it counts as expired as soon as
    // it is read.
    const std::string past = "2026-12-02 00:00:00";
    struct Write {
        const char* what;
        std::function<void()> write;
    };
    // The writers capture by reference and run later, in the loop below, on the live inventory.
    const std::vector<Write> writes = {
        {"the stamps of the live inventory", [&] { inventory.EventCostDelTime.Set(EVENT_COST::MonKillCount, past); }},
        {"the server's inventory record applied",
         [&] {
             // A server row carries the currency by name, with its count and deletion date
             // together, so applying it replaces the amount and the stamp in one go.
             ServerInventoryModel record;
             EventCostDB row;
             row.itemType = "MonKillCount";
             row.itemCount = 40;
             row.costDelDate = past;
             record.EventCosts.push_back(row);
             ServerNetworkManager::ApplyInventoryDataFromServer(std::string(), inventory, record);
         }},
        {"another inventory moved in",
         [&] {
             InventoryModel fresh;
             fresh.EventCosts[EVENT_COST::MonKillCount] = 40;
             fresh.EventCostDelTime.Set(EVENT_COST::MonKillCount, past);
             // The object keeps its address while its contents are replaced, so the pointer handed
             // to the registry stays the same and cannot reveal the change.
             inventory = std::move(fresh);
         }},
        {"stamps copied from another inventory",
         [&] {
             InventoryModel other;
             other.EventCostDelTime.Set(EVENT_COST::MonKillCount, past);
             // Copies the stamps alone. The 40 tokens stay in the inventory, so the stamp by
             // itself has to cause the drop.
             inventory.EventCostDelTime = other.EventCostDelTime;
         }},
    };
    for (const Write& w : writes) {
        inventory.EventCosts[EVENT_COST::MonKillCount] = 40;
        // Takes the stamp back to empty, so the next look writes the event's end and the one after
        // that finds it already read.
        inventory.EventCostDelTime.Set(EVENT_COST::MonKillCount, "");
        EXPECT_EQ(registry->GetPoint(EVENT_COST::MonKillCount), 40) << w.what;
        EXPECT_EQ(registry->GetPoint(EVENT_COST::MonKillCount), 40) << w.what << ": read from the kept stamp";
        // The past stamp lands after two good reads. A registry that trusted its earlier reading
        // would still answer 40 here.
        w.write();
        EXPECT_EQ(registry->GetPoint(EVENT_COST::MonKillCount), 0) << w.what;
        // The event is still running, so the dropped currency gets a fresh stamp and can be earned
        // again.
        EXPECT_EQ(inventory.EventCostDelTime[EVENT_COST::MonKillCount], "2026-12-25 00:00:00") << w.what;
    }
}

// Sets up four kinds of event side by side, each paid in its own currency, and walks through what
// makes a row available or refuses it. The steps build on one another: amounts, owned items and
// backend values stay until they are changed.
TEST_F(GameEventControllerTest, EachKindSaysWhenItsRowsCanBeBoughtClaimedOrPlayed) {
    Load(R"({"EventMain":[)" +
         Main("DefaultEventKillCount", "MonsterKillCountEvent", "2026-12-01", "2027-01-10", "2026-12-01", "2027-01-10", 5, 1000) + "," +
         Main("DefaultEventSlot", "SlotEvent", "2026-12-01", "2027-01-10", "2026-12-01", "2027-01-10") + "," +
         Main("DefaultEventSlotStack", "StackEvent", "2026-12-01", "2027-01-10", "2026-12-01", "2027-01-10") + "," +
         Main("DungeonPass", "DungeonPassEvent", "2026-12-01", "2027-01-10", "2026-12-01", "2027-01-10") + "]" +
         R"(,"DefaultEventKillCount":[)" + Row(1, "MonKillCount", 100) + "," +
         Row(2, "MonKillCount", 100, "COSTUME_WEAPON", 7) + "," + Row(3, "MonKillCount", 100, "WING", 3) + "," +
         Row(4, "MonKillCount", 100, "ENCHANT_SCROLL_WEAPON", 1) + "]" +
         R"(,"DefaultEventSlot":[)" + Row(1, "SlotTicket", 1) + "]" +
         R"(,"DefaultEventSlotStack":[)" + Row(1, "StackCount", 10) + "," + Row(2, "StackCount", 10, "None") + "]" +
         R"(,"DungeonPass":[)" + Row(5, "DungeonPassPoint", 100) + "," + Row(6, "DungeonPassPoint", 100) + "," +
         Row(101, "DungeonPassPoint", 100) + "," + Row(7, "DungeonPassPoint", 100, "COSTUME_BODY", 3) + "]}");
    // These references, and the row lists below, point into the registry. The test loads no
    // further document, so they stay good to the end.
    auto& kill = Event<Event_MonsterKillCountEvent>(Event_ID::DefaultEventKillCount);
    auto& slot = Event<Event_SlotEvent>(Event_ID::DefaultEventSlot);
    auto& stack = Event<Event_StackEvent>(Event_ID::DefaultEventSlotStack);
    auto& pass = Event<Event_DungeonPassEvent>(Event_ID::DungeonPass);
    const auto& killRows = kill.EventItemsModels();
    const auto& passRows = pass.EventItemsModels();
    EXPECT_EQ(kill.Event_CostTypes(), std::vector<EVENT_COST>{EVENT_COST::MonKillCount});

    // the kill-count exchange: tokens, the day's allowance for currencies and scrolls, an owned costume; never a wing
    inventory.EventCosts[EVENT_COST::MonKillCount] = 100;
    // The first value is the number of exchanges left today. The 100 tokens held cover the price
    // of each row, so a refusal here is not about tokens.
    kill.SettingEventProcess(Json::array({0, 20461}));
    EXPECT_FALSE(kill.CheckPurchasable(killRows[0])) << "no exchange left today";
    EXPECT_TRUE(kill.CheckPurchasable(killRows[1])) << "a costume does not count against the day";
    EXPECT_FALSE(kill.CheckPurchasable(killRows[2])) << "a wing is never sold here";
    EXPECT_FALSE(kill.CheckPurchasable(killRows[3])) << "a scroll does";
    // The same values as text must work too: "2" is read as 2 exchanges left.
    kill.SettingEventProcess(Json::array({"2", "20461"}));
    EXPECT_TRUE(kill.CheckPurchasable(killRows[0]));
    EXPECT_TRUE(kill.CheckPurchasable(killRows[3]));
    EXPECT_FALSE(kill.CheckPurchasable(killRows[2])) << "not even with exchanges left";
    // The id is built from the reward kind and its number, padded to two digits: COSTUME_WEAPON
    // with 7 becomes Costume_Weapon_07. An owned costume cannot be bought twice.
    owned.insert("Costume_Weapon_07");
    EXPECT_FALSE(kill.CheckPurchasable(killRows[1]));
    // One token short of the price of 100, with exchanges still left, so the tokens alone refuse
    // the row.
    inventory.EventCosts[EVENT_COST::MonKillCount] = 99;
    EXPECT_FALSE(kill.CheckPurchasable(killRows[0]));
    // held tokens above the cap fall back to it within a frame while the event runs
    inventory.EventCosts[EVENT_COST::MonKillCount] = 1001;
    // The cap is the 1000 given as value1 of this event's main row. It is applied by the frame
    // update, so the amount can stand above it until then.
    Frame();
    EXPECT_EQ(inventory.EventCosts[EVENT_COST::MonKillCount], 1000);

    // the slot machine: any ticket
    EXPECT_FALSE(slot.CheckPurchasable(slot.EventItemsModels()[0]));
    // One ticket meets the price of 1; the check just before, with none held, had to fail.
    inventory.EventCosts[EVENT_COST::SlotTicket] = 1;
    EXPECT_TRUE(slot.CheckPurchasable(slot.EventItemsModels()[0]));
    EXPECT_EQ(EventDailyMissionController::Instance()->EventID(), Event_ID::DefaultEventSlot)
        << "the running slot event binds the daily missions";

    // the stack: threshold reached, a real reward, not received
    inventory.EventCosts[EVENT_COST::StackCount] = 10;
    // Holding exactly the threshold is enough: 10 of 10.
    EXPECT_TRUE(stack.CheckPurchasable(stack.EventItemsModels()[0]));
    EXPECT_FALSE(stack.CheckPurchasable(stack.EventItemsModels()[1])) << "no reward";
    // The backend's first value is a list of the row numbers already received. It names rows by
    // idx, so 1 stands for the row at position 0.
    stack.SettingEventProcess(Json::array({Json::array({1})}));
    EXPECT_FALSE(stack.CheckPurchasable(stack.EventItemsModels()[0]));
    // The status tells three states apart: 1 below the threshold, 2 reached but not received, 3
    // received. The other two are checked further down.
    EXPECT_EQ(stack.CheckRewardStatus(stack.EventItemsModels()[0]), 3);
    // The empty list takes back the received mark, so the 9 tokens alone decide the status.
    inventory.EventCosts[EVENT_COST::StackCount] = 9;
    stack.SettingEventProcess(Json::array({Json::array()}));
    EXPECT_EQ(stack.CheckRewardStatus(stack.EventItemsModels()[0]), 1);

    // the dungeon pass: nothing before the backend's values; then claimed levels, the special track, costumes
    inventory.EventCosts[EVENT_COST::DungeonPassPoint] = 100;
    // Row 6 passes after the next line with the same 100 points, so what holds it back here is the
    // lack of backend values.
    EXPECT_FALSE(pass.CheckPurchasable(passRows[1]));
    // The second value is the level claimed so far on the normal track: row 5 is taken and row 6
    // is free. The third says whether the special pass is held, and row 101 belongs to that track.
    pass.SettingEventProcess(Json::array({0, 5, 0, 0, 0, 0}));
    EXPECT_FALSE(pass.CheckPurchasable(passRows[0])) << "level 5 is claimed";
    EXPECT_TRUE(pass.CheckPurchasable(passRows[1]));
    EXPECT_FALSE(pass.CheckPurchasable(passRows[2])) << "no special pass";
    EXPECT_FALSE(registry->HaveSpecialDungeonPass());
    // Just the third value changes, and with it row 101 opens.
    pass.SettingEventProcess(Json::array({0, 5, 1, 0, 0, 0}));
    EXPECT_TRUE(pass.CheckPurchasable(passRows[2]));
    EXPECT_TRUE(registry->HaveSpecialDungeonPass());
    EXPECT_TRUE(pass.CheckPurchasable(passRows[3]));
    // The costume rule holds here as well. COSTUME_BODY with 3 gives Costume_Body_03.
    owned.insert("Costume_Body_03");
    EXPECT_FALSE(pass.CheckPurchasable(passRows[3]));
    // The unreadable level becomes 0; the 5 from the earlier intake is not kept.
    pass.SettingEventProcess(Json::array({0, "not a number", 1}));
    EXPECT_EQ(pass.GetMainModelValue(Event_DungeonPassEvent::MainModelValueType::NormalPass), 0);

    // after both windows nothing can be claimed, whatever is held
    Now(At(2027y / January / 10));
    // Amounts that would be enough are put back, so the closed windows are what refuses the rows.
    inventory.EventCosts[EVENT_COST::StackCount] = 10;
    inventory.EventCosts[EVENT_COST::MonKillCount] = 100;
    EXPECT_FALSE(stack.CheckPurchasable(stack.EventItemsModels()[0]));
    // A status of 2 does not mean that the row can be claimed now; CheckPurchasable has to be
    // asked for that.
    EXPECT_EQ(stack.CheckRewardStatus(stack.EventItemsModels()[0]), 2) << "the status ignores the windows";
    EXPECT_FALSE(kill.CheckPurchasable(killRows[0]));
    EXPECT_FALSE(pass.CheckPurchasable(passRows[1]));
}

// Tickets held are the base plus one for each full charge since midnight, up to the cap, less the
// rolls. The bingo event has base 5, cap 10 and 3600 seconds a charge; the dice event starts only
// in February.
TEST_F(GameEventControllerTest, DailyTicketsAreTheBasePlusTheDaysChargesLessTheRollsTheBackendCounted) {
    Load(R"({"EventMain":[)" +
         Main("BingoEvent", "BingoEvent", "2026-12-01", "2027-01-10", "2026-12-01", "2027-01-10", 5, 10, 3600) + "," +
         Main("DefaultDiceEvent", "DiceEvent", "2027-02-01", "2027-02-10", "2027-02-01", "2027-02-10", 3, 5, 3600) + "]" +
         R"(,"BingoEvent":[)" + Row(1, "BingoTicket", 1) + R"(],"DefaultDiceEvent":[)" + Row(1, "Dice", 1) + "]}");
    auto& bingo = Event<Event_BingoEvent>(Event_ID::BingoEvent);
    // The backend marks its report with the day as a count of days since the epoch. Comparing it
    // with the clock's day tells whether the rolls still apply.
    const int32_t today = static_cast<int32_t>(floor<days>(At(2026y / December / 27)).time_since_epoch().count());

    Now(At(2026y / December / 27, 2, 30));
    // The intake holds 25 zeros, 2 rolls and the day they were made on.
    bingo.SettingEventProcess(Json::array({Json(std::vector<int>(25, 0)), 2, today}));
    Frame();
    // At 02:30 two full hours have charged two tickets, with 1800 seconds to go for the next. The
    // amount is 5 + 2 - 2 = 5.
    EXPECT_EQ(bingo.GetChargedStatus(), std::make_pair(2, 1800));
    EXPECT_EQ(inventory.EventCosts[EVENT_COST::BingoTicket], 5);
    EXPECT_TRUE(bingo.CheckPurchasable(bingo.EventItemsModels()[0]));
    Now(At(2026y / December / 27, 10));
    Frame();
    // Ten hours give ten charges, which is the cap, so no time to a next one is left. The amount
    // is 5 + 10 - 2 = 13.
    EXPECT_EQ(bingo.GetChargedStatus(), std::make_pair(10, 0)) << "the day's cap";
    EXPECT_EQ(inventory.EventCosts[EVENT_COST::BingoTicket], 13);

    // a new day the backend has not reported: its base and its charges, the rolls forgotten
    Now(At(2026y / December / 28, 0, 30));
    Frame();
    // At 00:30 no hour is full yet and the 2 rolls belong to the day before: 5 + 0 - 0 = 5.
    EXPECT_EQ(inventory.EventCosts[EVENT_COST::BingoTicket], 5);
    EXPECT_EQ(bingo.RollCnt(), 0);

    // outside its window at intake a new day leaves no tickets and nothing charges
    auto& dice = Event<Event_DiceEvent>(Event_ID::DefaultDiceEvent);
    // A leftover amount that the intake has to clear, so the 0 below is not just the starting
    // value.
    inventory.EventCosts[EVENT_COST::Dice] = 4;
    // Position 3 and one roll, dated the 27th while the clock is at the 28th. The position is kept
    // although the tickets go to 0.
    dice.SettingEventProcess(Json::array({3, 1, today}));
    EXPECT_FALSE(dice.IsUpdating());
    EXPECT_EQ(inventory.EventCosts[EVENT_COST::Dice], 0);
    EXPECT_EQ(dice.PositionIdx, 3);
    // a malformed intake reads as zeros, not as a crash
    dice.SettingEventProcess(Json::object({{"board", 1}}));
    // The 3 from the last good intake must not survive: an object where a list is due sets the
    // position to 0.
    EXPECT_EQ(dice.PositionIdx, 0);
}

// Follows a set of missions through one event: reset, progress, a reward received, and then the
// end of the event, after which nothing counts.
TEST_F(GameEventControllerTest, TheDailyMissionsCountOnlyWhileTheirEventRunsAndResetWithTheDay) {
    Load(R"({"EventMain":[)" + Main("DefaultEventSlot", "SlotEvent", "2026-12-01", "2027-01-10", "2026-12-01", "2027-01-10") +
         R"(],"DefaultEventSlot":[)" + Row(1, "SlotTicket", 1) + "]}");
    // The controller finds its event through the registry, so the slot event is loaded before the
    // missions.
    EventDailyMissionController* missions = EventDailyMissionController::Instance();
    // Mission 1 is met by logging in, while missions 2 and 3 both count kills but with different
    // goals, 2 and 5. That shows whether one kill reaches both.
    ASSERT_TRUE(missions->LoadJson(R"({"DefaultEventSlot":[
        {"Index":1,"TitleConditionMainTypeName":"GAME_ACCESS","Value":1,"RewardItemName":"SlotTicket","RewardCount":1},
        {"Index":2,"TitleConditionMainTypeName":"MONSTER_KILL","Value":2,"RewardItemName":"SlotTicket","RewardCount":1},
        {"Index":3,"TitleConditionMainTypeName":"MONSTER_KILL","Value":5,"RewardItemName":"SlotTicket","RewardCount":1}]})").ok());
    EXPECT_FALSE(missions->LoadJson(R"({"DefaultEventSlot":[{"Value":[1]}]})").ok());
    ASSERT_EQ(missions->EventDailyMissionModels.size(), 3u) << "a refused table keeps the one before";
    // The progress rows are built in the order of the missions, so Progress[0] belongs to mission
    // 1.
    user.EventDailyMission = std::make_unique<EventDailyMissionUserModel>();
    for (const auto& m : missions->EventDailyMissionModels) {
        EventDailyMissionProgressModel row;
        row.Idx(m.Index);
        row.Type(m.MissionType);
        user.EventDailyMission->Progress.push_back(row);
    }
    // The controller learns in its frame update whether its event is running, so IsEventPeriod is
    // asked after a frame.
    Frame();
    ASSERT_TRUE(missions->IsEventPeriod());
    EXPECT_FALSE(missions->HasFinishedUnreceivedMission());
    missions->ResetMissionProgressData();
    // GetPoint takes the mission's Index, which starts at 1, and not a position in the list.
    EXPECT_EQ(missions->GetPoint(1), 1) << "a daily reset gives the log-in mission at once";
    EXPECT_TRUE(missions->HasFinishedUnreceivedMission());
    // Mission 1 was the only finished one, so marking its reward as received leaves nothing to
    // collect.
    user.EventDailyMission->Progress[0].IsReceive(true);
    EXPECT_FALSE(missions->HasFinishedUnreceivedMission());
    // Two kills finish mission 2 at 2 of 2 and leave mission 3 at 2 of 5, so there is a reward to
    // collect again.
    missions->AddPoint(EventDailyMissionType::MONSTER_KILL, 2);
    EXPECT_EQ(missions->GetPoint(2), 2);
    EXPECT_EQ(missions->GetPoint(3), 2) << "one kill counts for both kill missions";
    EXPECT_TRUE(missions->HasFinishedUnreceivedMission());

    // The end of the window is excluded, so at this moment the event is over. The frame lets the
    // controller notice.
    Now(At(2027y / January / 10));
    Frame();
    EXPECT_FALSE(missions->IsEventPeriod());
    missions->AddPoint(EventDailyMissionType::MONSTER_KILL, 1);
    EXPECT_EQ(missions->GetPoint(2), 2) << "nothing counts after the event";
    // Mission 2 is still finished and not received, but with the event over it no longer counts as
    // waiting.
    EXPECT_FALSE(missions->HasFinishedUnreceivedMission());
    // The same call that gave the log-in mission during the event now frees the progress object.
    // The pointer is null afterwards, so its rows must not be touched.
    missions->ResetMissionProgressData();
    EXPECT_EQ(user.EventDailyMission, nullptr) << "outside the event the progress goes";
}

} // namespace
} // namespace game
