// The main screen's live-event buttons and the guide pointer, on the main scene the game builds, signed in
// to the real server on its fixed clock (2026-12-27 01:00 UTC) with the packaged event set: the kill-count,
// slot-machine (with its stack until 2027-01-01), dice and dungeon-pass events running, the bingo in February.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/Prefs.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/GameScenes.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/MercenaryIdentity.h"
#include "game/battle/NumberMainController.h"
#include "game/live/EventDailyMissionController.h"
#include "game/live/GameEventController.h"
#include "game/live/GameEventKinds.h"
#include "game/model/InventoryModel.h"
#include "game/model/UserModel.h"
#include "game/modes/IngameMainController.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/Timer.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/popup/UIPopupAlert.h"
#include "support/InlineServerBackend.h"
#include "support/TestWorld.h"
#include "support/UiTouch.h"

namespace {

using namespace game;
using namespace std::chrono;
using engine::SceneObject;

// Checks the main view's event buttons, red dots, guide pointer and review question against a
// running main scene. The fixture loads the scene and waits out the sign-in, after which the tests
// share its pointers to the view, the inventory and the event registry. A test moves the game
// clock with Timer::Setting or writes currencies into the inventory, calls Refresh, and reads the
// widgets back. Two clocks are in play: Timer decides which events are open, while clockMs feeds
// the view's device clock and moves only when a test moves it.
UtcTime At(year_month_day date, int h = 0, int m = 0) {
    return UtcTime{sys_days{date}.time_since_epoch() + hours{h} + minutes{m}};
}

// The pointers below are taken from the loaded scene and are not owned here. A failed ASSERT in
// SetUp makes gtest skip the test body, so the tests use them without checking again.
class MainScreenEventsTest : public testsupport::TestWorld {
protected:
    // The clock, the sprites, the server and the scene table are put in place before LoadScene,
    // because the sign-in and the first refreshes run while the two seconds pass.
    void SetUp() override {
        MercenaryIdentity::ResetShared();
        // The lambda holds this fixture's address and reads clockMs at each call, so a later
        // change to the member is seen at once. TearDown has to remove it before the fixture is
        // gone.
        UIViewMain::SetDeviceClock([this] { return clockMs; });
        // These names have to stay equal to the icon names in the first test's button table, which
        // compares them with spriteName().
        for (const char* icon : {"kill", "slot", "dice", "bingo"})
            engine::ui::Sprites::Register(std::string("Currency/event_symbol_") + icon);
        testsupport::UseTestServer();
        RegisterScenes();
        engine::SceneManager::LoadScene(MainSceneName());
        Advance(2); // the sign-in, the event progress, the first start's fade from black
        view = UIViewMain::Instance();
        inventory = ServerNetworkManager::LiveInventory();
        registry = GameEventController::Instance();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(inventory, nullptr);
        ASSERT_TRUE(IngameMainController::Instance()->IsBattleRunning());
        // The tests dereference what GetEventMainInfo returns, so the event set must have finished
        // loading before they start.
        ASSERT_TRUE(registry->IsLoadJsonEnd());
    }
    // Both hooks are static and would outlive the test: the clock would read a destroyed fixture,
    // and a stubbed sync would answer for the next test.
    void TearDown() override {
        UIViewMain::SetDeviceClock({});
        OutgameController::playerDataSync = {};
    }

    // Returns null when no object has this path, which the pointer test uses to show that the
    // pointer is gone.
    static SceneObject* Widget(const std::string& path) { return SceneObject::Find("Main Canvas/Main View/" + path); }
    // An empty reference counts as hidden. Since activeSelf is the object's own flag, an inactive
    // parent does not change the answer.
    static bool Shown(const engine::Ref<SceneObject>& o) { return o && o->activeSelf(); }
    // The clock moves before the tap, so ms is the gap the click guards see. The default of 1000
    // is well past them. A missing widget ends this helper alone: the calling test runs on with
    // the failure recorded.
    void TapAfter(const std::string& path, double ms = 1000) {
        clockMs += ms;
        SceneObject* o = Widget(path);
        ASSERT_NE(o, nullptr) << path;
        testsupport::Tap(*o);
    }
    /// Two refreshes with a frame between: the second finds the shown buttons and re-reads the open events.
    void RefreshTwice() {
        view->Refresh();
        Frame();
        view->Refresh();
        Frame();
        // No frame follows the last call, so the caller reads the widgets just as this refresh
        // left them.
        view->Refresh();
    }
    // Writes the record without refreshing the screen; the dots follow at the next Refresh.
    void Hold(EVENT_COST cost, int64_t amount) { inventory->EventCosts[cost] = amount; }
    void ClearHeld() {
        for (int kind = 1; kind <= 6; ++kind) inventory->EventCosts[static_cast<EVENT_COST>(kind)] = 0;
    }
    /// The log-in mission of today, finished or received.
    void LoginMission(bool received) {
        UserModel* user = ServerNetworkManager::LiveUser();
        // A fresh model replaces the old one, so repeated calls do not pile up rows.
        user->EventDailyMission = std::make_unique<EventDailyMissionUserModel>();
        EventDailyMissionProgressModel row;
        row.Idx(1);
        row.Type(EventDailyMissionType::GAME_ACCESS);
        row.Value(1);
        // The received flag is the one difference between the two mission cases: unset, the slot
        // machine's dot lights; set, it stays dark.
        row.IsReceive(received);
        user->EventDailyMission->Progress.push_back(row);
    }
    // The pointer must exist when this is called, because the reference is followed without a
    // check.
    float PointerCoordinate(bool vertical) const {
        auto* rect = view->_guideMissionTargetPointer->GetComponent<engine::ui::RectTransform>();
        return vertical ? rect->anchoredPosition.y : rect->anchoredPosition.x;
    }
    /// The pointer's positions as they change over the next `count` steps.
    std::vector<float> PointerSteps(bool vertical, int count) {
        std::vector<float> seen;
        float last = PointerCoordinate(vertical);
        // The cap of 600 frames ends the wait for a pointer that stands still. The list then comes
        // back short and the caller's comparison fails instead of hanging.
        for (int frame = 0; frame < 600 && static_cast<int>(seen.size()) < count; ++frame) {
            Frame();
            if (const float now = PointerCoordinate(vertical); now != last) seen.push_back(last = now);
        }
        return seen;
    }

    // Starts far from zero so that a click stamp still at 0 lies long in the past and the first
    // tap gets through.
    double clockMs = 1'000'000;
    UIViewMain* view = nullptr;
    InventoryModel* inventory = nullptr;
    GameEventController* registry = nullptr;
};

TEST_F(MainScreenEventsTest, EachEventButtonShowsExactlyWhileItsShopIsOpenWithTheEventsIconAndTitle) {
    struct Button {
        const char* name;
        // A pointer to member lets one loop check four different buttons of the view.
        UIViewMain::EventButton UIViewMain::*field;
        const char* icon;
        const char* title;
    };
    const Button buttons[] = {
        {"kill count", &UIViewMain::eventButton, "Currency/event_symbol_kill", "event_kill_main"},
        {"slot machine", &UIViewMain::slotMachineButton, "Currency/event_symbol_slot", "event_slot_main"},
        {"dice", &UIViewMain::diceButton, "Currency/event_symbol_dice", "event_dice_main"},
        {"bingo", &UIViewMain::bingoButton, "Currency/event_symbol_bingo", "event_bingo_main"},
    };
    // Each row is a moment and the buttons expected then. The midnight rows stand next to a
    // closing time, so an end that is off by a day shows up here.
    const struct {
        UtcTime now;
        bool kill, slot, dice, bingo, pass;
    } days[] = {
        {At(2026y / December / 27, 1), true, true, true, true, true},
        {At(2027y / January / 10, 12), true, true, false, true, true}, // the dice's shop closed at midnight
        {At(2027y / February / 2, 12), false, false, false, true, false},
        {At(2027y / February / 15), false, false, false, false, false}, // the bingo's shop closed at midnight
    };
    for (const auto& day : days) {
        // Sets the game clock alone. The device clock stays where it was, and no taps are made in
        // this test.
        Timer::Setting(day.now);
        RefreshTwice();
        const bool expected[] = {day.kill, day.slot, day.dice, day.bingo};
        for (size_t i = 0; i < std::size(buttons); ++i) {
            SCOPED_TRACE(std::string(buttons[i].name) + " at " + std::to_string(&day - days));
            const UIViewMain::EventButton& button = view->*buttons[i].field;
            // Fatal on purpose: the icon and title checks below make sense only when the button's
            // state is as expected.
            ASSERT_EQ(Shown(button.button), expected[i]);
            // A hidden button's icon and title are not checked, as nothing here says what they
            // should hold.
            if (!expected[i]) continue;
            EXPECT_EQ(button.icon->spriteName(), buttons[i].icon);
            EXPECT_EQ(button.text->text, UiText(buttons[i].title));
            // Without this line an empty label would match an empty table text and pass the
            // comparison above.
            EXPECT_FALSE(button.text->text.empty());
        }
        EXPECT_EQ(Shown(view->dungeonPassButton), day.pass);
    }
}

TEST_F(MainScreenEventsTest, TheRedDotsFollowWhatTheEventsCurrenciesAndDailyMissionsAllow) {
    // The cast is to a reference, so an event of another type throws std::bad_cast here instead of
    // giving a null to follow.
    ASSERT_EQ(dynamic_cast<Event_MonsterKillCountEvent&>(*registry->GetEventMainInfo(Event_ID::DefaultEventKillCount))
                  .GetDayRewardCountAndMaxCount(),
              std::make_pair(100, 100))
        << "the server's progress arrived with the sign-in";
    // Brings the open events' buttons up first, so that a single Refresh per case is enough in the
    // loop below.
    RefreshTwice();
    struct Held {
        EVENT_COST cost;
        int64_t amount;
    };
    // One currency can light two dots: 500 kill tokens light the event button and the shop, and 10
    // stack points light the slot machine and the dice. The rows with 500 and 499 tokens pin the
    // price from both sides.
    const struct {
        const char* name;
        std::vector<Held> held;
        int mission; // 0 none, 1 finished, 2 received
        bool kill, shop, slot, dice, pass;
    } cases[] = {
        {"nothing held", {}, 0, false, false, false, false, false},
        {"kill tokens for the first offer", {{EVENT_COST::MonKillCount, 500}}, 0, true, true, false, false, false},
        {"one token too few", {{EVENT_COST::MonKillCount, 499}}, 0, false, false, false, false, false},
        {"a slot ticket", {{EVENT_COST::SlotTicket, 1}}, 0, false, false, true, false, false},
        {"stack points for a milestone", {{EVENT_COST::StackCount, 10}}, 0, false, false, true, true, false},
        {"pass points for the first level", {{EVENT_COST::DungeonPassPoint, 100}}, 0, false, false, false, false, true},
        {"a finished daily mission", {}, 1, false, false, true, false, false},
        {"a received daily mission", {}, 2, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Currencies and mission are both put back before each case, so a dot lit by one row
        // cannot carry over into the next.
        ClearHeld();
        for (const Held& h : c.held) Hold(h.cost, h.amount);
        if (c.mission) LoginMission(c.mission == 2);
        else ServerNetworkManager::LiveUser()->EventDailyMission.reset();
        view->Refresh();
        EXPECT_EQ(Shown(view->eventButton.reddot), c.kill);
        EXPECT_EQ(Shown(view->_shopReddot), c.shop);
        EXPECT_EQ(Shown(view->slotMachineButton.reddot), c.slot);
        EXPECT_EQ(Shown(view->diceButton.reddot), c.dice);
        EXPECT_EQ(Shown(view->dungeonPassButtonReddot), c.pass);
    }

    // two hours into the day the dice has charged its first ticket
    ClearHeld();
    ServerNetworkManager::LiveUser()->EventDailyMission.reset();
    Timer::Setting(At(2026y / December / 27, 2));
    Frame();
    // ClearHeld set the dice to 0 just above, so this 1 was added by the game in the frame after
    // the clock moved.
    EXPECT_EQ(inventory->EventCosts[EVENT_COST::Dice], 1);
    view->Refresh();
    EXPECT_TRUE(Shown(view->diceButton.reddot));

    // once the stack's shop has closed its points light nothing: they went with its end
    Timer::Setting(At(2027y / January / 5, 0, 30));
    // The same 10 points lit both dots in the table above. They are written after the clock has
    // passed the shop's end, yet GetPoint reports 0.
    Hold(EVENT_COST::StackCount, 10);
    RefreshTwice();
    EXPECT_EQ(registry->GetEventMainInfo(Event_ID::DefaultEventSlotStack)->IsEventShopOpen(Timer::NowUTC()), false);
    EXPECT_EQ(registry->GetPoint(EVENT_COST::StackCount), 0);
    EXPECT_FALSE(Shown(view->slotMachineButton.reddot));
    EXPECT_FALSE(Shown(view->diceButton.reddot));

    // a shop that closes hides its button and leaves its dots as they were
    Hold(EVENT_COST::MonKillCount, 600);
    view->Refresh();
    ASSERT_TRUE(Shown(view->eventButton.reddot));
    Timer::Setting(At(2027y / January / 23));
    // Taking the tokens away together with the closing shows that the dot is no longer worked out:
    // with the shop open, 0 tokens would have put it out.
    Hold(EVENT_COST::MonKillCount, 0);
    view->Refresh();
    EXPECT_FALSE(Shown(view->eventButton.button));
    EXPECT_TRUE(Shown(view->eventButton.reddot));
    EXPECT_TRUE(Shown(view->_shopReddot));
}

TEST_F(MainScreenEventsTest, TheDungeonPassButtonHidesWhileTheMoreMenuIsOpen) {
    // 100 points reach the first pass level, so the button's dot is lit as well.
    Hold(EVENT_COST::DungeonPassPoint, 100);
    RefreshTwice();
    ASSERT_TRUE(Shown(view->dungeonPassButton));
    EXPECT_TRUE(Shown(view->dungeonPassButtonReddot));
    TapAfter("More Button");
    EXPECT_FALSE(Shown(view->dungeonPassButton));
    // A refresh is a second way for the button to come back, so it is tried while the menu is
    // still open.
    view->Refresh();
    EXPECT_FALSE(Shown(view->dungeonPassButton)) << "its shop is open, but the more menu covers it";
    TapAfter("Close More Button");
    // Closing the menu is enough to bring the button back; no Refresh is called in between.
    EXPECT_TRUE(Shown(view->dungeonPassButton));
}

TEST_F(MainScreenEventsTest, TheGuidePointerBobsOnItsTargetUntilRemovedAndTheCallbackWaitsAFrame) {
    // The guide button takes a pointer only at index 0, as the end of this test shows with index
    // 1.
    ASSERT_EQ(ServerNetworkManager::LiveUser()->CurrentGuideMissionIndex, 0) << "a new player is on the first mission";
    // the chain's start placed the first mission's pointer: it goes, and is placed again here
    ASSERT_TRUE(view->_guideMissionTargetPointer);
    view->DestoryGuideMissionTargetPointer();
    Frame();
    // the first mission: on the guide button, turned a quarter, moving sideways
    view->SetGuideMissionTargetPointer(BuffType::NONE, MobType::None, 180, 170);
    ASSERT_TRUE(view->_guideMissionTargetPointer);
    EXPECT_EQ(view->_guideMissionTargetPointer->parent(), Widget("Guide Mission Button"));
    // A small tolerance, because the angle is read back from the stored rotation.
    EXPECT_NEAR(view->_guideMissionTargetPointer->transform().localEulerAngles().z, 90, 0.01);
    EXPECT_FLOAT_EQ(PointerCoordinate(false), 170);
    EXPECT_EQ(PointerSteps(false, 2), (std::vector<float>{172, 174}));

    // a second placement changes nothing
    SceneObject* first = view->_guideMissionTargetPointer.get();
    view->SetGuideMissionTargetPointer(BuffType::ATK, MobType::None, -55, -65);
    // The call asked for another target and other positions, and all of it is ignored while a
    // pointer exists. A pointer has to be destroyed before it can be placed elsewhere.
    EXPECT_EQ(view->_guideMissionTargetPointer.get(), first);

    int called = 0;
    view->DestoryGuideMissionTargetPointer([&called] { ++called; });
    // The view's reference is empty and the movement stopped as soon as the call returns; the
    // callback alone waits for the next frame.
    EXPECT_FALSE(view->_guideMissionTargetPointer);
    EXPECT_FALSE(view->IsGuidePointerMoving());
    EXPECT_EQ(called, 0);
    Frame();
    EXPECT_EQ(called, 1) << "one frame after the routine stopped";
    EXPECT_EQ(Widget("Guide Mission Button/Guide Mission Target Pointer"), nullptr);

    // a buff mission: on the buff's pane, upright, from -65 down a step, then up until past -55 and back
    view->SetGuideMissionTargetPointer(BuffType::ATK, MobType::None, -55, -65);
    ASSERT_TRUE(view->_guideMissionTargetPointer);
    EXPECT_EQ(view->_guideMissionTargetPointer->parent(), Widget("Atk Buff Pane"));
    EXPECT_TRUE(view->IsGuidePointerMoving());
    EXPECT_FLOAT_EQ(PointerCoordinate(true), -65);
    // Steps are 2 units. The turn comes after the limit has been passed: -67 lies below the start
    // of -65 and -53 lies above the limit of -55, so ten steps show both turns.
    EXPECT_EQ(PointerSteps(true, 10), (std::vector<float>{-67, -65, -63, -61, -59, -57, -55, -53, -55, -57}));
    view->DestoryGuideMissionTargetPointer();
    Frame();

    // a boss mission: on the boss button, upside down; other monster kinds get no pointer
    view->SetGuideMissionTargetPointer(BuffType::NONE, MobType::NORMAL, 85, 75);
    EXPECT_FALSE(view->_guideMissionTargetPointer);
    view->SetGuideMissionTargetPointer(BuffType::NONE, MobType::BOSS, 85, 75);
    ASSERT_TRUE(view->_guideMissionTargetPointer);
    EXPECT_EQ(view->_guideMissionTargetPointer->parent(), Widget("Boss Button"));
    // A half turn can be read back as 180 or -180, hence the absolute value.
    EXPECT_NEAR(std::abs(view->_guideMissionTargetPointer->transform().localEulerAngles().z), 180, 0.01);
    EXPECT_EQ(PointerSteps(true, 2), (std::vector<float>{77, 79}));

    // past the first mission the guide button gets no pointer
    view->DestoryGuideMissionTargetPointer();
    ServerNetworkManager::LiveUser()->CurrentGuideMissionIndex = 1;
    view->SetGuideMissionTargetPointer(BuffType::NONE, MobType::None, 180, 170);
    EXPECT_FALSE(view->_guideMissionTargetPointer);
}

TEST_F(MainScreenEventsTest, TheFirstClearOfStageTwentyOneAsksForAReviewUntilThePlayerAnswers) {
    // Answers each sync with success at once, so a stage clear goes on without a call to the
    // server.
    OutgameController::playerDataSync = [](bool, const std::string&, std::function<void()> onSuccess,
                                           std::function<void(const std::string&)>, float) { onSuccess(); };
    IngameMainController* stage = IngameMainController::Instance();
    UserModel* user = ServerNetworkManager::LiveUser();
    // Puts the player back on stage `from` and wins its boss fight. Resetting the progress as well
    // makes the same stage count as a first clear again, which lets the test clear stage 20 three
    // times.
    auto clearStage = [&](int from) {
        user->StageProgress = from;
        user->SelectedStage = from;
        stage->currentStageIndex = from;
        stage->InitBattle(false);
        Advance(1);
        // Set after InitBattle and its second of play, so the fight that the tap starts meets a
        // boss with 1 hit point.
        NumberMainController::Instance()->FinalBossHP = BigInteger(1);
        // A full cooldown makes the boss button usable at once.
        stage->bossCooldownPassed = stage->bossCooldown;
        TapAfter("Boss Button");
        // Waits at most 15 seconds of game time. The ASSERT below leaves this lambda alone, so a
        // stage that was not won is reported and the test goes on.
        for (int i = 0; i < 60 * 15 && stage->currentStageIndex == from; ++i) Frame();
        ASSERT_EQ(stage->currentStageIndex, from + 1);
        // Gives the popup that a clear may raise time to appear before the caller looks for it.
        Advance(0.5);
    };
    auto alert = [] { return engine::FindObjectOfType<UIPopupAlert>(); };
    // On manual the hero waits for the player, and the boss would not be beaten.
    TapAfter("Auto Attack Button");

    clearStage(19);
    EXPECT_EQ(alert(), nullptr) << "stage 20 asks nothing";
    clearStage(20);
    UIPopupAlert* enjoying = alert();
    ASSERT_NE(enjoying, nullptr);
    EXPECT_EQ(enjoying->contentText->text, UiText("message_check_enjoying"));
    // Saying yes to the first question brings up the second one, about the review.
    enjoying->OnAcceptButton();
    Advance(0.5);
    UIPopupAlert* review = alert();
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->contentText->text, UiText("message_review_market"));
    // Declining the review stores nothing, so the next clear starts again from the first question.
    review->OnCancelButton();
    Advance(0.5);
    EXPECT_FALSE(engine::Prefs::HasKey(OutgameController::kReviewedMarketKey)) << "cancel: asked again next time";

    clearStage(20);
    ASSERT_NE(alert(), nullptr);
    alert()->OnCancelButton();
    Advance(0.5);
    // Saying no to the first question is stored, and the last clear below relies on that value to
    // stay quiet.
    EXPECT_EQ(engine::Prefs::GetInt(OutgameController::kNotEnjoyingKey), 1);
    clearStage(20);
    EXPECT_EQ(alert(), nullptr) << "a player who said no is never asked again";
}

} // namespace
