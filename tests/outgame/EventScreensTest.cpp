// The live events as a player reaches them on the built-in server: the main screen's dice button opens
// the board, a roll moves the piece to the cell the server threw and pays it, the dice held and the
// laps' points are the server's, a stack milestone is claimed once, and everything is there again after
// the game starts anew; a lost progress fetch is asked again, and the board's rules on their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Animator.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/GameScenes.h"
#include "game/backend/BackendClient.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/live/EventDailyMissionController.h"
#include "game/live/GameEventController.h"
#include "game/live/GameEventKinds.h"
#include "game/model/InventoryModel.h"
#include "game/battle/MobIdentity.h"
#include "game/modes/IngameMainController.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameEvents.h"
#include "game/shell/Format.h"
#include "game/shell/OptionManager.h"
#include "game/shell/DeploymentSettings.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/event/EventStackRows.h"
#include "game/ui/event/ListItemEventDailyMission.h"
#include "game/ui/event/UIPopupSlotMachine.h"
#include "game/ui/event/UIPopupBingoEvent.h"
#include "game/ui/event/UIPopupDiceEvent.h"
#include "game/ui/event/UIPopupDungeonPass.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/popup/UIPopupAlert.h"
#include "game/ui/shop/ListItemEventItem.h"
#include "game/ui/shop/UIPopupShop.h"
#include "game/outgame/OutgameShop.h"
#include "game/model/WingInstanceModel.h"
#include "game/model/CostumeInstanceModel.h"
#include "game/model/ScrollInventoryModel.h"
#include "server/Accounts.h"
#include "services/LocalStoreService.h"
#include "services/LocalUrlService.h"
#include "services/ServiceRegistry.h"
#include "support/InlineServerBackend.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"
#include "support/UiTouch.h"

namespace {

using namespace game;
using nlohmann::json;

// Runs the live events from the player's side: real button taps drive the client, the client calls
// a server running in the same process, and the tests compare what the screen shows with what the
// server has stored. SetUp puts the backend in place before it loads the main scene, because
// loading the scene starts the sign-in. The server reads its time from serverNow, so a test
// changes the hour by changing that member. The helpers split into taps that open or roll, reads
// of the server's store, and handling of alerts. SignInAgain replaces the client's objects, so
// pointers taken before it have to be fetched again.
class EventScreensTest : public testsupport::TestWorld {
protected:
    // The order matters: credentials are dropped first so that the sign-in starts as a new
    // account, then the backend is installed, and the scene that signs in is loaded last. If the
    // wait below fails, googletest skips the test's body but still runs TearDown.
    void SetUp() override {
        BackendClient::ForgetAllCredentials();
        // Kept before a test can change the device's identity, so that TearDown has the first
        // values to put back.
        device = engine::Application::deviceUniqueIdentifier();
        model = engine::Application::deviceModel();
        OutgameController::unattendedSignIn = true;
        // The clock is a lambda that reads serverNow at each call, so a later "serverNow +=
        // hours(1)" is seen by the server without a restart. AdjustServer is called from here and
        // not from the constructor, so the virtual call reaches a derived fixture's override.
        backend = &services::ServiceRegistry::Use<testsupport::InlineServerBackend>([this] { return serverNow; }, false,
                                                                                    [this](server::ServerOptions& o) { AdjustServer(o); });
        backend->IssuePlatformTokens();
        // The main view's device clock is tied to the engine's running time, times 1000, so it
        // moves with the frames a test runs and not with the wall clock. The hook is static, which
        // is why TearDown empties it again.
        UIViewMain::SetDeviceClock([] { return engine::Time::realtimeSinceStartup() * 1000; });
        RegisterScenes();
        engine::SceneManager::LoadScene(MainSceneName());
        // The game needs many frames to load, sign in and start the battle. The Advance after it
        // gives the freshly started main screen one more second before a test touches it.
        ASSERT_TRUE(RunUntil(SignedIn, 10));
        Advance(1);
        live = ServerNetworkManager::Instance();
    }
    /// A fixture's own change to the server's options before it starts.
    virtual void AdjustServer(server::ServerOptions&) {}
    // Puts back what outlives one test: the device's identity, the main view's clock and the kept
    // credentials. Without it the next test in the same process would start as the second device
    // or with a clock of this one.
    void TearDown() override {
        engine::Application::SetDeviceUniqueIdentifier(device);
        engine::Application::SetDeviceModel(model);
        UIViewMain::SetDeviceClock({});
        BackendClient::ForgetAllCredentials();
    }
    // Steps the game until the condition holds, counting a second as 60 frames, so 3 seconds allow
    // 180 frames. The condition is tried before the first frame, and one that already holds costs
    // no time.
    bool RunUntil(const std::function<bool()>& condition, double seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (condition()) return true;
            Frame();
        }
        // Tried once more after the last frame, so that a condition met by exactly that frame
        // still counts.
        return condition();
    }
    // Signed in means more than a login: the outgame controller exists, the battle runs and the
    // event tables are read. The event controller is asked last, so it is reached only when the
    // conditions before it hold.
    static bool SignedIn() {
        IngameMainController* battle = IngameMainController::Instance();
        ServerNetworkManager* client = ServerNetworkManager::Instance();
        return OutgameController::Instance() && client && client->isLoggedIn && battle && battle->IsBattleRunning() &&
               GameEventController::Instance()->IsLoadJsonEnd();
    }
    // An active popup is not enough. While it is still opening or already closing it may ignore
    // taps or its close, so both have to be over before a test goes on.
    template <class Popup> static bool Shown(const engine::Ref<Popup>& popup) {
        return popup && popup->gameObject().activeSelf() && !popup->IsOpening() && !popup->IsClosing();
    }
    // Starts the game anew against the same backend object, so the server's store carries over
    // while the client signs in from nothing. References to events, popups or the registry taken
    // earlier belong to the old session.
    void SignInAgain() {
        live->Logout();
        BackendClient::ForgetAllCredentials();
        engine::SceneManager::LoadScene(MainSceneName());
        Frame();
        ASSERT_TRUE(RunUntil(SignedIn));
        Advance(1);
        // The client may be another object after the scene is loaded again, so the cached pointer
        // is renewed here for the tests and for the helpers that go through it.
        live = ServerNetworkManager::Instance();
    }
    // Reads the player's record straight from the server's store, past the client and its copies.
    // A key that was not written yet gives an empty object, so value("position", -1) then yields
    // -1 and a comparison with a real cell fails.
    json Stored(const std::string& key) {
        return backend->server().WithStore([&](server::Store& st) {
            return json::parse(server::ReadOnlyValue(st, live->user->PlayerId, key).value_or("{}"));
        });
    }
    /// The dice's progress kept on the server: the piece on the start, that many laps made.
    void KeepDiceLaps(int laps) {
        // This replaces the whole record, so a field not listed here, such as the count of rolls,
        // is gone from it. The device hears nothing of the change until the server next answers
        // it.
        backend->server().WithStore([&](server::Store& st) {
            // Midnight UTC of 20 December 2026 in seconds since 1970: 20,807 days times 86,400 is
            // 1,797,724,800. It lies a week before the morning at which serverNow starts.
            const auto start = std::chrono::duration_cast<std::chrono::seconds>(
                                   std::chrono::sys_days{std::chrono::year{2026} / 12 / 20}.time_since_epoch())
                                   .count();
            server::SetReadOnlyValue(st, live->user->PlayerId, "event_progress_DefaultDiceEvent",
                                     json{{"start", start}, {"position", 0}, {"laps", laps}}.dump(), 0);
            return 0;
        });
    }
    // Looks the event up at each call, so it still gives the current object after SignInAgain. The
    // cast is to a reference and throws std::bad_cast if the registry holds another type under
    // that id.
    Event_DiceEvent& Dice() {
        return dynamic_cast<Event_DiceEvent&>(*GameEventController::Instance()->GetEventMainInfo(Event_ID::DefaultDiceEvent));
    }
    /// The main screen's event button of that name, tapped once its event's shop shows it, opens its screen.
    template <class Popup> void OpenFrom(const std::string& name, const engine::Ref<Popup>& popup) {
        // The popup is passed as a reference to the static Ref and captured by reference below, so
        // the wait reads the Ref as it stands in each frame. The ASSERT macros need a function
        // that returns void, so the helper reports a failure and does not return one.
        engine::SceneObject* button = UIViewMain::Instance()->gameObject().FindChild(name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(RunUntil([button] { return button->activeSelf(); }, 3)) << name << ": its event's shop is open";
        Advance(0.3);
        testsupport::Tap(*button);
        ASSERT_TRUE(RunUntil([&popup] { return Shown(popup); }, 2)) << name;
    }
    void OpenDice() { OpenFrom("Dice Button", OutgameEvents::uiPopupDiceEvent); }
    /// The pass opened from its button with that many points held.
    void OpenPassWithPoints(int64_t points) {
        // The points are written into the device's inventory and nothing is sent. A test that goes
        // on to claim a level therefore moves serverNow forward first, so that the server can
        // accept that many points for the time passed.
        live->inventory->EventCosts[EVENT_COST::DungeonPassPoint] = points;
        UIViewMain::Instance()->Refresh();
        OpenFrom("Dungeon Pass Button", OutgameEvents::uiPopupDungeonPass);
    }
    /// The alerts shown, newest last.
    std::vector<UIPopupAlert*> Alerts() {
        // Goes through the ordinary popup canvas first and the one above the loading screen
        // second, so back() prefers an alert of the upper canvas. A canvas that does not exist is
        // skipped, and alerts that are not active are left out.
        std::vector<UIPopupAlert*> out;
        for (const char* canvas : {UIManager::kPopupCanvas, UIManager::kPopupCanvasOverLoading})
            if (engine::SceneObject* root = engine::SceneObject::Find(canvas))
                for (auto* alert : root->GetComponentsInChildren<UIPopupAlert>())
                    if (alert->gameObject().activeInHierarchy()) out.push_back(alert);
        return out;
    }
    /// The alerts confirmed, and the sync a roll asks for run to its end.
    void ConfirmAlerts() {
        // Closing is not accepting: a question closed here is not answered with yes, and a test
        // that wants the purchase calls OnAcceptButton itself. The three seconds let the sync
        // start before the loading screen is asked about, since a wait that began at once could
        // find it not yet shown.
        Advance(0.5); // an alert still opening ignores its close
        for (UIPopupAlert* alert : Alerts()) alert->Close();
        Advance(3);
        ASSERT_TRUE(RunUntil([] { return !OutgameController::Instance()->IsShowLoading(); }, 5));
    }
    /// The back key: the top popup closes.
    void Back() {
        // The key is held for exactly one frame and then released, so that one press closes one
        // popup. The half second after it is for the closing itself.
        engine::Input::InjectKey(engine::KeyCode::Escape, true);
        Frame();
        engine::Input::InjectKey(engine::KeyCode::Escape, false);
        Advance(0.5);
    }
    /// One roll from the screen's button, to the end of the piece's walk.
    void Roll() {
        // Callers confirm the alerts between two rolls. An alert left open from the roll before
        // would satisfy the last part of the wait below, and the helper could return before the
        // new prize is shown.
        UIPopupDiceEvent& popup = *OutgameEvents::uiPopupDiceEvent;
        testsupport::Tap(popup._rollButton->gameObject());
        ASSERT_TRUE(RunUntil([&] { return popup._isDiceRolling; }, 1)) << "the roll started";
        // Three things end a roll: the throw is over, the piece stands still and the prize's alert
        // is up. Each one alone could hold while the others are still to come.
        ASSERT_TRUE(RunUntil([&] { return !popup._isDiceRolling && !popup._player->IsMove() && !Alerts().empty(); }, 5));
    }

    // a morning of the dice's run: four dice charged since midnight
    std::chrono::system_clock::time_point serverNow =
        std::chrono::sys_days{std::chrono::year{2026} / 12 / 27} + std::chrono::hours(8) + std::chrono::minutes(30);
    // The address of the object the service registry returned. The fixture uses it but does not
    // delete it.
    testsupport::InlineServerBackend* backend = nullptr;
    // Set again after each sign-in. Code that captured "this" reads the new value, while a copy of
    // the pointer would keep the old one.
    ServerNetworkManager* live = nullptr;
    std::string device, model; // the device the test began on
};

// Follows one roll through each place it leaves a trace: the server's record, the die, the piece,
// the count of dice and the prize's alert. The throw is random here, so the expected values are
// worked out from the stored position and not written down.
TEST_F(EventScreensTest, TheDiceButtonOpensTheBoardAndARollWalksThePieceToTheCellTheServerThrew) {
    GameEventController* registry = GameEventController::Instance();
    // The expected 4 depends on serverNow being 08:30. A different starting time in the fixture
    // would change it, and the texts below with it.
    ASSERT_EQ(registry->GetPoint(EVENT_COST::Dice), 4);
    OpenDice();
    UIPopupDiceEvent& popup = *OutgameEvents::uiPopupDiceEvent;
    ASSERT_EQ(popup._listItemDiceSpaces.size(), 20u);
    EXPECT_EQ(popup._diceCntText->text, "x4");
    // the day's base is no die: the dice come from the charges, and the rule says so
    EXPECT_EQ(popup._infoText->text, std::string("Each day starts with 0 dice; 5 more come during the day."));
    EXPECT_EQ(popup._stackEventID, Event_ID::DefaultDiceEventStack) << "the board's own milestones";
    EXPECT_EQ(popup._stackRows.size(), 3u);

    // Taken before the roll, because the face is worked out from the cell left and the cell
    // reached.
    const int32_t from = Dice().PositionIdx;
    Roll();
    const json stored = Stored("event_progress_DefaultDiceEvent");
    const int32_t reached = Dice().PositionIdx;
    EXPECT_EQ(stored.value("position", -1), reached) << "the device stands where the server moved it";
    // Adding 20 keeps the difference positive when the piece passes the start: from 17 to 2 gives
    // (2 - 17 + 20) % 20 = 5. It gives the true face because a throw of at most 6 cannot go round
    // a ring of 20; on a shorter ring this would not hold.
    const int face = (reached - from + 20) % 20;
    EXPECT_GE(face, 1);
    EXPECT_LE(face, 6);
    EXPECT_EQ(popup._dice->_face->text, std::to_string(face)) << "the die shows the server's throw";
    const engine::Vector2 piece = popup._player->rect->anchoredPosition;
    const engine::Vector2 cell = popup._listItemDiceSpaces[static_cast<size_t>(reached)]->GetAnchoredPosition();
    // Compared exactly, without a tolerance, so the walk has to finish on the cell's own
    // coordinates and not one small step away from them.
    EXPECT_EQ(piece.x, cell.x);
    EXPECT_EQ(piece.y, cell.y);
    EXPECT_EQ(registry->GetPoint(EVENT_COST::Dice), 3);
    EXPECT_EQ(popup._diceCntText->text, "x3");
    // A cell's number is also the index of its prize in the event's item rows, so the row for the
    // expected text is found by the position reached.
    const EventItemsModel& won = Dice().EventItemsModels()[static_cast<size_t>(reached)];
    ASSERT_FALSE(Alerts().empty());
    EXPECT_EQ(Alerts().back()->contentText->text,
              UiText(won.mainText) + " x" + std::to_string(won.ItemDatas[0].Count) + " received!");
    ConfirmAlerts();

    // the day's other three dice, then none: the roll button is off
    for (int i = 0; i < 3; ++i) {
        // Each pass rolls and then confirms its alert, as Roll needs. With the roll above that
        // makes the four dice of this hour.
        Roll();
        ConfirmAlerts();
    }
    EXPECT_EQ(registry->GetPoint(EVENT_COST::Dice), 0);
    EXPECT_FALSE(popup._rollButton->interactable());
    // The server counts the rolls itself, so this shows that each tap became one accepted roll and
    // that no extra one was sent.
    EXPECT_EQ(Stored("event_progress_DefaultDiceEvent").value("rolls", 0), 4);
    const json stack = Stored("event_progress_DefaultDiceEvent");
    // Four throws move the piece between 4 and 24 cells on a ring of 20, so whether a lap was
    // completed depends on the throws. The device's points are compared with the server's count
    // for that reason, not with a fixed number.
    EXPECT_EQ(registry->GetPoint(EVENT_COST::StackCount), stack.value("laps", 0)) << "the laps the server counted";

    // Esc closes the board; the progress is the server's after the game starts anew
    Back();
    ASSERT_TRUE(RunUntil([] { return !OutgameEvents::uiPopupDiceEvent->gameObject().activeSelf(); }, 2));
    const int32_t position = Dice().PositionIdx;
    SignInAgain();
    // Dice() is asked again because the event object from before the new start is no longer the
    // current one.
    EXPECT_EQ(Dice().PositionIdx, position);
    // serverNow has not moved, so no new die can have been charged. A count above 0 would mean
    // that the dice already rolled were forgotten.
    EXPECT_EQ(GameEventController::Instance()->GetPoint(EVENT_COST::Dice), 0);
}

// The claim is tried on both sides of its limit, with one milestone already passed and the next
// one still ahead. The refusal to close needs the popup while the piece is moving, so this test
// starts its roll by hand instead of using Roll, which returns after the walk.
TEST_F(EventScreensTest, AStackMilestoneReachedIsClaimedOnceAndTheBoardRefusesToCloseWhileThePieceWalks) {
    // twelve laps made on the server
    KeepDiceLaps(12);
    OpenDice();
    UIPopupDiceEvent& popup = *OutgameEvents::uiPopupDiceEvent;
    // At this point the device may still hold its old points. The twelve laps were written to the
    // server alone and reach the device with the answer to this roll.
    testsupport::Tap(popup._rollButton->gameObject());
    ASSERT_TRUE(RunUntil([&] { return popup._isDiceRolling; }, 1));
    popup.Close();
    Frame();
    EXPECT_TRUE(popup.gameObject().activeSelf()) << "the roll runs to its end";
    ASSERT_TRUE(RunUntil([&] { return !popup._isDiceRolling && !popup._player->IsMove() && !Alerts().empty(); }, 5));
    ConfirmAlerts();
    // The piece starts on cell 0 and a throw moves it at most 6 of 20 cells, so this roll
    // completes no lap and the count stays exactly 12.
    EXPECT_EQ(GameEventController::Instance()->GetPoint(EVENT_COST::StackCount), 12) << "the server's points came with the roll";

    ListItemEventStackBase& first = *popup._stackRows[0];
    EXPECT_EQ(first.Status(), Reward_Status::Possible);
    // Read after the roll's prize has been paid and confirmed. The cell reached may itself pay
    // gems, and those must not be mixed with the milestone's 100.
    const int32_t gems = live->inventory->Gem();
    testsupport::Tap(first._rewardButton->gameObject());
    ASSERT_TRUE(RunUntil([&] { return first.Status() == Reward_Status::Received; }, 4));
    EXPECT_EQ(live->inventory->Gem(), gems + 100);
    ConfirmAlerts();
    // the second milestone (30) is not reached: refused on the device, nothing sent
    testsupport::Tap(popup._stackRows[1]->_rewardButton->gameObject());
    Advance(0.5);
    EXPECT_EQ(popup._stackRows[1]->Status(), Reward_Status::Impossible);
    // The first row has index 0 on the screen but is kept as 1 in the server's record. The list
    // holding just that one entry also shows that the tap on the second row left no trace.
    EXPECT_EQ(Stored("event_progress_DefaultDiceEventStack")["received"], json::array({1}));
    // The device adds the gems to its own inventory, so the server's balance is read as well. The
    // two have to agree at the same number.
    EXPECT_EQ(backend->server().WithStore([&](server::Store& st) { return server::CurrencyAmount(st, live->user->PlayerId, "GE"); }),
              gems + 100);
}

// Replaces a single answer with a connection error and then counts the requests. The counting
// shows that the retry comes, and also that it stops after the first good answer.
TEST_F(EventScreensTest, ALostProgressFetchIsAskedAgainAtTheTimersNextTick) {
    GameEventController* registry = GameEventController::Instance();
    // The number of answers still to be lost. The lambda holds it by reference and counts it down,
    // so the second request finds 0 and goes through.
    int lost = 1;
    backend->answerInstead = [&lost](const std::string& endpoint, const json& request) -> std::optional<services::BackendReply> {
        // Other requests, and this one after its one loss, get no replacement: an empty optional
        // leaves the answer to the server.
        if (endpoint != "/Client/ExecuteCloudScript" || request.value("FunctionName", "") != "getGameEventInfo" || lost == 0)
            return std::nullopt;
        --lost;
        services::BackendReply reply;
        reply.error = {0, "ConnectionError", "the server could not be reached"};
        return reply;
    };
    // Sign-in has already asked for the event info, so the count is taken as a base and the
    // requests below are measured from it.
    const size_t asked = backend->Sent("getGameEventInfo").size();
    registry->ResetEventCost(true, {});
    Advance(0.5);
    EXPECT_TRUE(registry->IsRetryPending()) << "the lost answer waits for the next tick";
    Advance(3);
    // The two are the lost request and the repeated one, since a request whose answer was replaced
    // still counts as sent. Half a second and then three have passed, which covers one tick of the
    // two-second timer.
    EXPECT_EQ(backend->Sent("getGameEventInfo").size(), asked + 2) << "asked again within the timer's two seconds";
    EXPECT_FALSE(registry->IsRetryPending());
    EXPECT_TRUE(registry->IsTimerRunning()) << "its answer started the timer again";
    Advance(5);
    // Five more seconds would contain at least two further ticks, so a retry flag that stayed set
    // would show here as a higher count.
    EXPECT_EQ(backend->Sent("getGameEventInfo").size(), asked + 2) << "nothing more is asked once answered";
}

// Leaving a single open cell takes the chance out of the server's draw: it has to be cell 7. That
// lets the test name the cell, the prize and the number of lines in advance.
TEST_F(EventScreensTest, TheBingoMarksTheCellTheServerDrewCountsItsLinesAndResetsAFullBoard) {
    // a board one cell short of full, kept on the server: the morning's roll completes all twelve lines
    std::vector<int> almost(25, 1);
    // Cell 7 is the third cell of the second row, 1 * 5 + 2. It lies on one row and one column and
    // on neither diagonal, so opening it breaks two of the twelve lines.
    almost[7] = 0;
    backend->server().WithStore([&](server::Store& st) {
        const auto start = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::sys_days{std::chrono::year{2026} / 12 / 20}.time_since_epoch())
                               .count();
        // The store is written while the game is already running, so the new start below is what
        // brings this board to the device.
        server::SetReadOnlyValue(st, live->user->PlayerId, "event_progress_BingoEvent",
                                 json{{"start", start}, {"board", almost}, {"boards", 1}}.dump(), 0);
        return 0;
    });
    SignInAgain();
    auto& bingo = dynamic_cast<Event_BingoEvent&>(*GameEventController::Instance()->GetEventMainInfo(Event_ID::BingoEvent));
    // Twelve lines are five rows, five columns and two diagonals. Less the row and the column
    // through cell 7, ten remain.
    ASSERT_EQ(bingo.GetBingoCount(), 10) << "the stored board: its second row and middle column open";
    OpenFrom("Bingo Button", OutgameEvents::uiPopupBingoEvent);
    UIPopupBingoEvent& popup = *OutgameEvents::uiPopupBingoEvent;
    EXPECT_EQ(popup._stackEventID, Event_ID::BingoEventStack);
    EXPECT_FALSE(popup._resetButton->gameObject().activeSelf());
    EXPECT_EQ(popup._bingoCntText->text, "x6") << "the base of 2 and four charges by 08:30";

    // The roll is started here and not through a helper because the popup has to be closed in the
    // middle of it. Closing right after the flag goes up makes sure that the piece is still under
    // way.
    testsupport::Tap(popup._rollButton->gameObject());
    ASSERT_TRUE(RunUntil([&] { return popup._isBingoRolling; }, 1));
    popup.Close();
    Frame();
    EXPECT_TRUE(popup.gameObject().activeSelf()) << "closing waits for the piece";
    ASSERT_TRUE(RunUntil([&] { return !popup._isBingoRolling && !Alerts().empty(); }, 5));
    EXPECT_EQ(bingo.BingoState[7], 1);
    EXPECT_EQ(bingo.GetBingoCount(), 12);
    const engine::Vector2 piece = popup._player->rect->anchoredPosition;
    const engine::Vector2 cell = popup._listItemBingoSpaces[7]->GetAnchoredPosition();
    EXPECT_EQ(piece.x, cell.x) << "the walk ends on the cell won";
    EXPECT_EQ(piece.y, cell.y);
    // As with the dice, the cell's number is the index of its prize.
    const EventItemsModel& won = bingo.EventItemsModels()[7];
    EXPECT_EQ(Alerts().back()->contentText->text,
              UiText(won.mainText) + " x" + std::to_string(won.ItemDatas[0].Count) + " received!");
    ConfirmAlerts();
    // The stored record says one board was reset before, which counts with its twelve lines. The
    // twelve of the board just filled bring it to 24.
    EXPECT_EQ(GameEventController::Instance()->GetPoint(EVENT_COST::StackCount), 24) << "a board reset before and this one";
    EXPECT_EQ(popup._stackCountText->text, Format(UiText("Bingo_Event_Round_Count_Stack"), 24));
    EXPECT_TRUE(popup._resetButton->gameObject().activeSelf());
    const engine::Color lined = popup._listItemBingoSpaces[0]->Shown();
    // One colour channel is enough to tell the line's colour from the others here. Cell 0 belongs
    // to a row, a column and a diagonal, each of them complete.
    EXPECT_EQ(lined.r, popup._listItemBingoSpaces[0]->_bingoColor.r) << "a cell of a line shows the line's colour";

    testsupport::Tap(popup._resetButton->gameObject());
    // The line count falls from 12 to 0 when the reset has reached the device. The reference to
    // the event stays valid, as no new sign-in happens in between.
    ASSERT_TRUE(RunUntil([&] { return bingo.GetBingoCount() == 0; }, 3));
    Advance(0.5);
    EXPECT_FALSE(popup._resetButton->gameObject().activeSelf());
    // The record began with one reset board, and this reset makes it two. The cells are cleared in
    // the same record, so the next roll starts from an empty board.
    EXPECT_EQ(Stored("event_progress_BingoEvent").value("boards", 0), 2);
    EXPECT_EQ(Stored("event_progress_BingoEvent")["board"], json(std::vector<int>(25, 0)));
}

// The dice on a ring of five cells, where a throw of five comes back to the cell it left.
class SmallDiceRingTest : public EventScreensTest {
protected:
    // Runs before the server starts, so the server reads the changed table from the beginning. The
    // packaged files are copied to a temporary folder and edited there, which leaves the data the
    // other tests use as it is.
    void AdjustServer(server::ServerOptions& options) override {
        const std::filesystem::path packaged = options.dataRoot;
        for (const char* folder : {"title", "server"})
            std::filesystem::copy(packaged / folder, root / folder, std::filesystem::copy_options::recursive);
        json events = json::parse(std::ifstream(root / "title" / "game_event.json"));
        // Drops each row from the sixth on. The number of rows in this table is the number of
        // cells on the board, so five rows make a ring of five.
        events["DefaultDiceEvent"].erase(events["DefaultDiceEvent"].begin() + 5, events["DefaultDiceEvent"].end());
        // The stream is a temporary object, so it is flushed and closed at the end of this
        // statement, before the server can open the file.
        std::ofstream(root / "title" / "game_event.json", std::ios::trunc) << events.dump();
        // The option is changed only after the copying, since the old value is where the files
        // come from.
        options.dataRoot = root.path();
        // throws of 5, 6, 1 and 3, in turn: the first two come round to the cell left and the one after it
        options.randomBelow = [n = 0](std::uint32_t bound) mutable {
            // A draw starts at 0 and a face at 1, so 4, 5, 0 and 2 become the faces 5, 6, 1 and 3.
            // The remainder keeps a draw below the bound when the caller asks for a smaller range;
            // with a bound of 6 it changes nothing.
            static constexpr std::uint32_t kDraws[] = {4, 5, 0, 2};
            return kDraws[n++ % 4] % bound;
        };
    }
    // A member of the fixture, so the folder exists before SetUp calls AdjustServer and stays for
    // as long as the test's body runs.
    testsupport::TempDir root;
};

// From cell 0 on a ring of five, a throw of 5 ends on cell 0 again and a throw of 6 on cell 1.
// Working the face out from the cells would give 0 and 1, so the die has to take its number from
// the server's answer.
TEST_F(SmallDiceRingTest, TheDieShowsTheFaceTheServerThrewEvenWhenThePieceComesRoundToItsCell) {
    OpenDice();
    UIPopupDiceEvent& popup = *OutgameEvents::uiPopupDiceEvent;
    ASSERT_EQ(popup._listItemDiceSpaces.size(), 5u);
    for (int roll = 0; roll < 4; ++roll) {
        SCOPED_TRACE(roll);
        // Counted anew in each pass, so that the comparison below means exactly one request for
        // each roll.
        const size_t replies = backend->Sent("purchargeEventItem").size();
        Roll();
        ASSERT_EQ(backend->Sent("purchargeEventItem").size(), replies + 1);
        const int thrown = Dice().DiceNumber;
        EXPECT_GE(thrown, 1);
        EXPECT_LE(thrown, 6);
        EXPECT_EQ(popup._dice->_face->text, std::to_string(thrown)) << "the server's face, not the cells moved";
        const json stored = Stored("event_progress_DefaultDiceEvent");
        EXPECT_EQ(stored.value("position", -1), Dice().PositionIdx);
        // Clears the prize's alert, so that the next Roll waits for its own and not for this one.
        ConfirmAlerts();
    }
}

// Looks at the pass in the middle of its levels and then at its top, to show that the text for the
// highest level is not used too early.
TEST_F(EventScreensTest, ThePassGoesOnPastItsSecondLevelAndNamesTheBuffOfEachMultiplier) {
    // Moved before the points are set, since the server allows points by the time that has passed.
    serverNow += std::chrono::hours(1);
    OpenPassWithPoints(350);
    UIPopupDungeonPass& popup = *OutgameEvents::uiPopupDungeonPass;
    EXPECT_EQ(popup.passLevelText->text, "3") << "350 points: past the second threshold of 300";
    // The level begins at 300, so 350 points are 50 into it. The span of 300 puts the next
    // threshold at 600.
    EXPECT_EQ(popup.passPointText->text, "50 / 300");
    // Far beyond the last threshold. The value is set while the popup is open, so the Refresh
    // after it is needed for the texts to follow.
    live->inventory->EventCosts[EVENT_COST::DungeonPassPoint] = 1'000'000;
    popup.Refresh();
    EXPECT_EQ(popup.passLevelText->text, std::to_string(popup.rows.size()));
    EXPECT_EQ(popup.passPointText->text, UiText("title_dungeon_pass_max_level")) << "the top only at the last level";
    // Two passes with two buffs each give four captions. The child's name is put together from the
    // pass and the buff, and the caption has to be the translated label of that same buff.
    for (const char* pass : {"Special", "Premium"})
        for (const auto& [buff, key] : {std::pair{"Attack", "buff_label_atk"}, std::pair{"Gold", "buff_label_gold"}}) {
            const std::string label = std::string(pass) + " " + buff + " Buff Label";
            engine::SceneObject* caption = popup.gameObject().FindChild(label);
            ASSERT_NE(caption, nullptr) << label;
            EXPECT_EQ(caption->GetComponent<engine::ui::Text>()->text, UiText(key)) << label;
            const std::string value = popup.gameObject().FindChild(std::string(pass) + " " + buff + " Buff Text")->GetComponent<engine::ui::Text>()->text;
            EXPECT_EQ(value, "x1") << label << ": the remote setting's default";
        }
}

// The three tracks are claimed one after another at the same level, so each step leaves exactly
// one reward open. The order is the normal track through the button for all, then the special and
// the premium track, each bought first and claimed by its own cell.
TEST_F(EventScreensTest, ThePassButtonOpensThePassWhoseLevelsAreClaimedAllAtOnceAndTheSpecialAndPremiumTracksAfterTheirPurchase) {
    // The products have to be known to the local store before the buy buttons are tapped, so they
    // are registered here, ahead of opening the popup.
    services::LocalStoreService& store = backend->IssueStoreReceipts();
    store.SetProduct(UIPopupDungeonPass::DungeonPassSpecialPID, 999);
    store.SetProduct(UIPopupDungeonPass::DungeonPassPremiumPID, 1999);
    // an hour of hunting since the account began: the server takes up to 3600 points
    serverNow += std::chrono::hours(1);
    OpenPassWithPoints(250);
    UIPopupDungeonPass& popup = *OutgameEvents::uiPopupDungeonPass;
    ASSERT_EQ(popup.rows.size(), 10u) << "ten levels of three tracks";
    EXPECT_EQ(popup.passLevelText->text, "2");
    EXPECT_EQ(popup.passPointText->text, "150 / 200") << "250 points: 150 past the first threshold of 100, of 200 to 300";
    // With 250 points one threshold is passed, 100, and the next, 300, is not. The three tracks of
    // this first level have the indexes 0, 2 and 4 in this list, and a track not yet bought does
    // not appear in it.
    EXPECT_EQ(popup.GetPurchasableItemIdx(), (std::vector<int32_t>{0}));
    // Within a row, sublist 0 is the normal track, 1 the special and 2 the premium one.
    EXPECT_TRUE(popup.rows[0]->subList[1]->isLock) << "the special track is not bought";

    const int32_t gems = live->inventory->Gem();
    testsupport::Tap(popup.getAllButton->gameObject());
    ASSERT_TRUE(RunUntil([&] { return popup.GetPurchasableItemIdx().empty(); }, 3));
    Advance(1);
    EXPECT_EQ(live->inventory->Gem(), gems + 50);
    EXPECT_EQ(Stored("event_progress_DungeonPass").value("normal", 0), 1);
    // With nothing left to claim the button for all is off, even though the special and premium
    // rewards of the level still exist behind their purchase.
    EXPECT_FALSE(popup.getAllButton->interactable());
    EXPECT_TRUE(popup.rows[0]->subList[0]->Received->activeSelf());
    EXPECT_FALSE(popup.rows[1]->subList[0]->Received->activeSelf());
    Back(); // the received rewards
    ASSERT_TRUE(Shown(OutgameEvents::uiPopupDungeonPass));

    // the special pass bought in the store opens its track at once
    testsupport::Tap(popup.specialBuyButton->gameObject());
    // The purchase goes through the store and the server before the device holds the pass, so it
    // is waited for and not read at once.
    ASSERT_TRUE(RunUntil([&] { return GameEventController::Instance()->HaveSpecialDungeonPass(); }, 5));
    Advance(1);
    EXPECT_TRUE(popup.specialPassText->activeSelf());
    EXPECT_EQ(popup.GetPurchasableItemIdx(), (std::vector<int32_t>{2}));
    for (UIPopupAlert* alert : Alerts()) alert->Close();
    Advance(1);
    testsupport::Tap(popup.rows[0]->subList[1]->gameObject());
    ASSERT_TRUE(RunUntil([&] { return popup.GetPurchasableItemIdx().empty(); }, 3));
    // The level claimed last is kept per track with an offset: 1 for the normal track, 100 + 1 for
    // the special and 200 + 1 for the premium one.
    EXPECT_EQ(Stored("event_progress_DungeonPass").value("special", 0), 101);

    // the premium pass likewise
    Advance(1);
    Back(); // the received rewards
    ASSERT_TRUE(Shown(OutgameEvents::uiPopupDungeonPass));
    testsupport::Tap(popup.premiumBuyButton->gameObject());
    ASSERT_TRUE(RunUntil([&] { return GameEventController::Instance()->HavePremiumDungeonPass(); }, 5));
    Advance(1);
    EXPECT_EQ(popup.GetPurchasableItemIdx(), (std::vector<int32_t>{4}));
    for (UIPopupAlert* alert : Alerts()) alert->Close();
    Advance(1);
    testsupport::Tap(popup.rows[0]->subList[2]->gameObject());
    ASSERT_TRUE(RunUntil([&] { return popup.GetPurchasableItemIdx().empty(); }, 3));
    EXPECT_EQ(Stored("event_progress_DungeonPass").value("premium", 0), 201);
    // The same value the server stored for the special track after its first level.
    const int32_t position = 101;
    SignInAgain();
    // Fetched after the new sign-in, so the three values are the ones the server sent back and not
    // those left on the device by the claims.
    auto& pass = dynamic_cast<Event_DungeonPassEvent&>(*GameEventController::Instance()->GetEventMainInfo(Event_ID::DungeonPass));
    EXPECT_EQ(pass.GetMainModelValue(Event_DungeonPassEvent::MainModelValueType::SpecialPass), position);
    EXPECT_EQ(pass.GetMainModelValue(Event_DungeonPassEvent::MainModelValueType::PremiumPass), 201);
    EXPECT_EQ(pass.GetMainModelValue(Event_DungeonPassEvent::MainModelValueType::NormalPass), 1);
}

// No frame runs between the kill and the comparisons. The hunt in the background therefore cannot
// add a kill of its own, and the points move by exactly one.
TEST_F(EventScreensTest, AKillWhileThePassIsOpenMovesItsPoints) {
    serverNow += std::chrono::hours(1);
    OpenPassWithPoints(250);
    UIPopupDungeonPass& popup = *OutgameEvents::uiPopupDungeonPass;
    ASSERT_EQ(popup.passPointText->text, "150 / 200");
    // Makes sure that the event is taking points at this moment. If it were not, the kill below
    // would leave the count at 250 for a reason that has nothing to do with the popup.
    ASSERT_TRUE(GameEventController::Instance()->IsGetEventCost(EVENT_COST::DungeonPassPoint));

    // a monster of the hunt falls, as the hero's hit reports it
    IngameMainController* battle = IngameMainController::Instance();
    BaseIdentity* monster = nullptr;
    // The loop does not stop at the first hit, so the last living monster of the list is taken.
    // Which one it is does not matter, as long as it is not already dying.
    for (const auto& mob : battle->MobIdentityList())
        if (mob && !mob->IsDying) monster = mob.get();
    ASSERT_NE(monster, nullptr);
    battle->OnMonsterKill(monster, 0);
    EXPECT_EQ(live->inventory->EventCosts[EVENT_COST::DungeonPassPoint], 251);
    // The popup is not refreshed by the test, so the text has to follow the kill by itself: 251
    // less the first threshold of 100 is 151.
    EXPECT_EQ(popup.passPointText->text, "151 / 200");
}

// Opens the pass once in English and once in Korean with the list scrolled down each time. The
// loop ends in Korean, and the shop's part after it relies on that.
TEST_F(EventScreensTest, ThePassOpensOnItsFirstLevelAndInKoreanThePassesAndTheShopsRefundLinksOpenThePolicyPage) {
    // Takes the place of the real link opener and keeps a list of what was opened, which the test
    // reads instead of starting a browser.
    auto& urls = services::ServiceRegistry::Use<services::LocalUrlService>();
    DeploymentSettings::Set("Refund", "https://help.example/ko/refund");
    OptionManager* options = OptionManager::Instance();
    // The language and the refund setting are shared by the whole game, so both are put back at
    // the end.
    const auto language = options->Language();
    engine::SceneObject* button = UIViewMain::Instance()->gameObject().FindChild("Dungeon Pass Button");
    ASSERT_NE(button, nullptr);
    UIViewMain::Instance()->Refresh();
    ASSERT_TRUE(RunUntil([button] { return button->activeSelf(); }, 3));
    Advance(0.3);
    for (const bool korean : {false, true}) {
        SCOPED_TRACE(korean ? "Korean" : "English");
        options->SetLanguage(korean ? OptionManager::LanguageModeType::ko : OptionManager::LanguageModeType::en);
        // the list left scrolled down by the last visit
        UIPopupDungeonPass& popup = *OutgameEvents::uiPopupDungeonPass;
        auto* list = popup.dungeonPassRewardListParentTransform->GetComponent<engine::ui::RectTransform>();
        // Set while the popup is closed. Opening it has to undo this, or the player would see the
        // levels where the list last stood.
        list->anchoredPosition = {0, 150};
        testsupport::Tap(*button);
        ASSERT_TRUE(RunUntil([&] { return popup.gameObject().activeSelf(); }, 2));
        Frame();
        Frame();
        // Measured after two frames, before the popup has finished opening, so the jump back must
        // not be a slow scroll. The tolerance of 1 leaves room for the list's own small movement.
        EXPECT_NEAR(list->anchoredPosition.y, 0, 1) << "back to the first level at once";
        ASSERT_TRUE(RunUntil([] { return Shown(OutgameEvents::uiPopupDungeonPass); }, 2));
        EXPECT_EQ(popup.refundObj->activeSelf(), korean);
        if (korean) {
            testsupport::Tap(*popup.refundObj);
            ASSERT_FALSE(urls.opened().empty());
            EXPECT_EQ(urls.opened().back().url, "https://help.example/ko/refund");
        }
        Back();
        ASSERT_TRUE(RunUntil([] { return !OutgameEvents::uiPopupDungeonPass->gameObject().activeSelf(); }, 2));
        // Long enough to get past the main screen's tap guard before the button is tapped again.
        Advance(0.6);
    }
    // One link for two visits: the English visit had no refund button to tap.
    EXPECT_EQ(urls.opened().size(), 1u);

    // the shop's refund notice in Korean, with its link to the same page
    engine::SceneObject* shopButton = UIViewMain::Instance()->gameObject().FindChild("Shop Button");
    ASSERT_NE(shopButton, nullptr);
    testsupport::Tap(*shopButton);
    ASSERT_TRUE(RunUntil([] { return Shown(OutgameShop::uiPopupShop); }, 2));
    engine::SceneObject* info = OutgameShop::uiPopupShop->gameObject().FindChild("Refund Policy/Refund Policy Info Button");
    ASSERT_NE(info, nullptr);
    ASSERT_TRUE(info->activeInHierarchy());
    testsupport::Tap(*info);
    ASSERT_EQ(urls.opened().size(), 2u);
    EXPECT_EQ(urls.opened().back().url, "https://help.example/ko/refund");
    Back();
    options->SetLanguage(language);
    DeploymentSettings::Set("Refund", "");
}

// Goes through the ticket's whole life. A spin without one is refused, a mission pays one, the
// spin spends it, and the new start shows that neither the mission nor the ticket comes back.
TEST_F(EventScreensTest, TheSlotButtonOpensTheMachineWhoseMissionPaysATicketThatASpinOfTheServersReelsSpends) {
    GameEventController* registry = GameEventController::Instance();
    EventDailyMissionController* missions = EventDailyMissionController::Instance();
    ASSERT_TRUE(missions->IsEventPeriod()) << "the running slot event binds its missions";
    ASSERT_TRUE(live->user->EventDailyMission);
    ASSERT_EQ(live->user->EventDailyMission->Progress.size(), 5u) << "today's rows made at sign-in";
    // Missions are numbered from 1 while the progress rows are counted from 0, so mission 1 is the
    // same as Progress[0] below.
    EXPECT_EQ(missions->GetPoint(1), 1) << "the log-in mission is done at once";

    OpenFrom("Slot Machine Button", OutgameEvents::uiPopupSlotMachine);
    UIPopupSlotMachine& popup = *OutgameEvents::uiPopupSlotMachine;
    ASSERT_EQ(popup._slotList.size(), 3u);
    EXPECT_EQ(popup._stackEventID, Event_ID::DefaultEventSlotStack);
    ASSERT_EQ(popup._stackMissionList.size(), 2u);
    ASSERT_TRUE(popup._dailyMissionList && popup._dailyMissionList->size() == 5u);
    EXPECT_FALSE(popup._notEventText->activeSelf());
    EXPECT_EQ(popup._ticketCountText->text, "0");

    // no ticket: refused on the device, nothing sent
    const size_t spins = backend->Sent("purchargeEventItem").size();
    testsupport::Tap(*popup._startButton);
    Advance(0.5);
    EXPECT_EQ(backend->Sent("purchargeEventItem").size(), spins);
    ASSERT_FALSE(Alerts().empty());
    EXPECT_EQ(Alerts().back()->contentText->text, NetErrorText("GAMEEVENT_NOTHAVECOST"));
    ConfirmAlerts();

    // the kill mission is not reached: its claim is off; the log-in mission's pays its ticket
    ListItemEventDailyMission& login = *(*popup._dailyMissionList)[0];
    ListItemEventDailyMission& kills = *(*popup._dailyMissionList)[1];
    EXPECT_EQ(login._missionProgress->text, "1 / 1");
    EXPECT_EQ(kills._missionProgress->text, "0 / 500");
    EXPECT_FALSE(kills._receiveButton->interactable());
    testsupport::Tap(login._receiveButton->gameObject());
    Advance(0.5);
    EXPECT_TRUE(live->user->EventDailyMission->Progress[0].IsReceive());
    EXPECT_EQ(registry->GetPoint(EVENT_COST::SlotTicket), 1);
    EXPECT_TRUE(login._receiveCheckUI->activeSelf());
    EXPECT_FALSE(login._receiveButton->gameObject().activeSelf());
    // Read from the scene's children and not from the popup's list, because the order on the
    // screen is what changes. Children without the row component are passed over.
    std::vector<int32_t> order;
    for (const auto& child : popup._dailyMissionContents->children())
        if (auto* row = child->GetComponent<ListItemEventDailyMission>()) order.push_back(row->Index());
    EXPECT_EQ(order, (std::vector<int32_t>{2, 3, 4, 5, 1})) << "a received mission goes last";

    // the spin: the server draws the reels, pays them and counts the ticket and the stack point
    const int32_t gems = live->inventory->Gem();
    testsupport::Tap(*popup._startButton);
    ASSERT_TRUE(RunUntil([&] { return popup._isSlotRunning; }, 3)) << "the reels started";
    EXPECT_TRUE(popup._animator->GetBool("IsPlaying"));
    EXPECT_TRUE(popup._audio->isPlaying());
    // Asked to close while the reels turn. The popup has to stay, so that the drawn symbols and
    // their prize can still be shown.
    popup.Close();
    Frame();
    EXPECT_TRUE(popup.gameObject().activeSelf()) << "the spin runs to its end";
    ASSERT_TRUE(RunUntil([&] { return !popup._isSlotRunning && !Alerts().empty(); }, 10));
    EXPECT_FALSE(popup._animator->GetBool("IsPlaying"));
    const auto& slot = dynamic_cast<const Event_SlotEvent&>(*registry->GetEventMainInfo(Event_ID::DefaultEventSlot));
    ASSERT_EQ(slot.DrawnSymbols().size(), 3u);
    // Each reel must rest at its base plus one icon height for each step of its symbol. With a
    // height of 100 and symbol 3 that is 300 above the base.
    for (size_t i = 0; i < 3; ++i) {
        const SlotMachineSlot& reel = *popup._slotList[i];
        EXPECT_FALSE(reel.IsRunning);
        EXPECT_EQ(reel.Contents()->anchoredPosition.y,
                  reel._baseContentsAnchoredPos.y + reel._baseSlotIconHeight * static_cast<float>(slot.DrawnSymbols()[i]))
            << "reel " << i << " stands on the symbol the server drew";
    }
    ASSERT_TRUE(slot.RewardItems());
    EXPECT_EQ(slot.RewardItems()->size(), 3u);
    EXPECT_EQ(registry->GetPoint(EVENT_COST::SlotTicket), 0) << "the server's count";
    EXPECT_EQ(popup._ticketCountText->text, "0");
    EXPECT_EQ(registry->GetPoint(EVENT_COST::StackCount), 1) << "a spin is a point of the slot's stack";
    EXPECT_EQ(Stored("event_progress_DefaultEventSlot").value("spins", 0), 1);
    // The symbols are random, so the expected gems are added up from what was drawn. Symbols that
    // pay something else add nothing, and with no gem symbol the balance must stay as it was.
    int32_t gemsWon = 0;
    for (int32_t symbol : slot.DrawnSymbols())
        if (slot.EventItemsModels()[static_cast<size_t>(symbol)].ItemDatas[0].ItemType == GameItemType::GEM)
            gemsWon += slot.EventItemsModels()[static_cast<size_t>(symbol)].ItemDatas[0].Count;
    EXPECT_EQ(live->inventory->Gem(), gems + gemsWon);
    EXPECT_EQ(backend->server().WithStore([&](server::Store& st) { return server::CurrencyAmount(st, live->user->PlayerId, "GE"); }),
              gems + gemsWon);
    ConfirmAlerts();

    // Esc closes the machine, the reels back at their base; the day's missions are there after a restart
    Back();
    ASSERT_TRUE(RunUntil([] { return !OutgameEvents::uiPopupSlotMachine->gameObject().activeSelf(); }, 2));
    // The base position is where the next opening starts from, so the offset of the last symbol
    // must not remain.
    EXPECT_EQ(popup._slotList[0]->Contents()->anchoredPosition.y, popup._slotList[0]->_baseContentsAnchoredPos.y);
    Advance(4);
    SignInAgain();
    ASSERT_TRUE(live->user->EventDailyMission);
    EXPECT_TRUE(live->user->EventDailyMission->Progress[0].IsReceive()) << "today's received mission is kept";
    EXPECT_EQ(GameEventController::Instance()->GetPoint(EVENT_COST::SlotTicket), 0);
}

// Here the wallet has no entry at all for tickets, which is different from an entry of 0. The
// claim must not mark the mission as received when its payment has nowhere to go.
TEST_F(EventScreensTest, ADailyMissionWhoseCurrencyCannotTakeItsRewardStaysUnclaimed) {
    OpenFrom("Slot Machine Button", OutgameEvents::uiPopupSlotMachine);
    UIPopupSlotMachine& popup = *OutgameEvents::uiPopupSlotMachine;
    ASSERT_TRUE(popup._dailyMissionList && !popup._dailyMissionList->empty());
    // the inventory holds no slot tickets at all: adding to them would add nothing
    live->inventory->EventCosts.erase(EVENT_COST::SlotTicket);
    ListItemEventDailyMission& login = *(*popup._dailyMissionList)[0];
    testsupport::Tap(login._receiveButton->gameObject());
    Advance(0.5);
    EXPECT_FALSE(live->user->EventDailyMission->Progress[0].IsReceive()) << "not marked received with nothing paid";
    // The flag stays down because the refused claim altered no mission.
    EXPECT_FALSE(EventDailyMissionController::Instance()->IsChange);
    ASSERT_FALSE(Alerts().empty());
    EXPECT_EQ(Alerts().back()->contentText->text, NetErrorText("GAMEEVENT_NOTHAVECOST"));
    EXPECT_TRUE(login._receiveButton->gameObject().activeSelf());
}

// Both offers go through the same steps, but each can be bought just once for its own reason: the
// costume because it is then owned, the scrolls because the day's allowance is used up. Each is
// asked for a second time past its disabled button to see the server refuse.
TEST_F(EventScreensTest, TheHuntsCostumeAndScrollAreTradedForTokensTheCostumeOnceAndTheScrollWithinTheDaysAllowance) {
    GameEventController* registry = GameEventController::Instance();
    registry->GetPoint(EVENT_COST::MonKillCount); // the running hunt's currency is held from now on
    registry->SetPoint(EVENT_COST::MonKillCount, 5000);
    serverNow += std::chrono::hours(2); // two hours of hunting: the server takes up to its cap of 5,000
    const std::string player = live->user->PlayerId;
    // The cast cuts off the hours, so this is the number of the day since 1970: 20,814 for 27
    // December 2026. The server's record has to carry the same day, or the 99 exchanges would
    // belong to another one.
    const auto today = std::chrono::duration_cast<std::chrono::days>(serverNow.time_since_epoch()).count();
    // a day with one exchange left of its hundred
    backend->server().WithStore([&](server::Store& st) {
        // One exchange is left, and the costume is traded before the scrolls. The scrolls can
        // still be had afterwards, so the costume must not use up that last exchange.
        server::SetReadOnlyValue(st, player, "event_kill_count_exchanges",
                                 json{{"event", "DefaultEventKillCount"}, {"day", today}, {"count", 99}}.dump(), 0);
        return 0;
    });
    // Binds the player and the item to the two places of the statement and gives the first column
    // as text. A statement without a result gives "none"; a COUNT gives "0" instead, since it
    // yields a row even when nothing matches.
    auto serverRows = [&](const char* sql, const std::string& item) {
        return backend->server().WithStore([&](server::Store& st) {
            auto q = st.Prepare(sql);
            q.Bind(1, player).Bind(2, item);
            return q.Step() ? q.Text(0) : std::string("none");
        });
    };
    auto serverItems = [&](const std::string& item) {
        return serverRows("SELECT COUNT(*) FROM items WHERE player_id = ? AND item_id = ?", item);
    };
    // Scrolls are kept as a list inside one record and not as item rows, so they need this reader
    // of their own.
    auto keptScrolls = [&](const std::string& id) {
        const json kept = backend->server().WithStore([&](server::Store& st) {
            return json::parse(server::ReadOnlyValue(st, player, "scroll_inventory").value_or("{}"));
        });
        for (const json& row : kept.value("OwnedScrollList", json::array()))
            if (row.value("Id", "") == id) return std::to_string(row.value("Count", 0));
        return std::string("none");
    };
    auto heldScrolls = [&](const std::string& id) -> int64_t {
        for (const auto& scroll : live->ScrollInventory()->OwnedScrollList)
            if (scroll.Id == id) return scroll.Count;
        return 0;
    };

    // the main screen's hunt button opens the shop on its exchange
    OpenFrom("Event Button", OutgameShop::uiPopupShop);
    UIPopupShop& shop = *OutgameShop::uiPopupShop;
    Advance(0.3);
    ASSERT_TRUE(shop._eventItemList) << "the EVENT tab shows";
    ASSERT_EQ(shop._eventItemList->size(), 4u) << "gems, feathers, the costume and the scrolls";

    // What differs between the two trades. The functions capture by reference and read the client
    // through the fixture at each call, so they are still right after the new sign-in at the end
    // of the test.
    struct Offer {
        const char* name;
        size_t row;
        int64_t price;
        const char* question;
        std::function<bool()> onDevice;
        std::function<std::string()> onServer;
        const char* kept;
    } offers[] = {
        {"the costume", 2, 1500, "Buy Royal Blade?",
         [&] {
             return std::any_of(live->ownedCostumeWeaponList.begin(), live->ownedCostumeWeaponList.end(),
                                [](const auto& c) { return c && c->ItemId == "costume_weapon_02"; });
         },
         [&] { return serverItems("costume_weapon_02"); }, "1"},
        {"the scrolls, the day's last exchange", 3, 600, "Buy weapon enchant scroll?", [&] { return heldScrolls("WeaponScroll_01") == 2; },
         [&] { return keptScrolls("WeaponScroll_01"); }, "2"},
    };
    // the item offers are the last two: the list is scrolled to its end
    auto* offersView = shop._eventItemListParentTransform->gameObject().parent()->GetComponent<engine::ui::ScrollRect>();
    ASSERT_NE(offersView, nullptr);
    offersView->SetVerticalNormalizedPosition(0);
    Advance(0.1);
    int64_t tokens = 5000;
    for (const Offer& offer : offers) {
        ListItemEventItem& row = *(*shop._eventItemList)[offer.row];
        ASSERT_TRUE(row._purchaseButton->interactable()) << offer.name;
        EXPECT_FALSE(offer.onDevice()) << offer.name;
        testsupport::Tap(row._purchaseButton->gameObject());
        Advance(0.5);
        ASSERT_FALSE(Alerts().empty()) << offer.name;
        EXPECT_EQ(Alerts().back()->contentText->text, offer.question) << offer.name;
        // Accepted through the alert itself. ConfirmAlerts would close the question without
        // buying.
        Alerts().back()->OnAcceptButton();
        tokens -= offer.price;
        // The device's count falls from 5,000 to 3,500 with the costume and to 2,900 with the
        // scrolls. The exact match shows that the price was taken once.
        ASSERT_TRUE(RunUntil([&] { return registry->GetPoint(EVENT_COST::MonKillCount) == tokens; }, 5)) << offer.name;
        ConfirmAlerts();
        ASSERT_TRUE(RunUntil([&] { return offer.onDevice(); }, 5)) << offer.name << ": held on the device";
        EXPECT_EQ(offer.onServer(), offer.kept) << offer.name << ": in the server's world";
        // The server keeps what was spent and not what is left, so it reads 1,500 and then 2,100.
        EXPECT_EQ(Stored("event_kill_count_tokens").value("spent", int64_t{0}), 5000 - tokens) << offer.name;
        EXPECT_FALSE(row._purchaseButton->interactable()) << offer.name << ": not offered again";

        // asked again all the same: the server refuses and nothing changes
        row.purchargEventItem();
        ASSERT_TRUE(RunUntil([&] { return !Alerts().empty(); }, 5)) << offer.name;
        EXPECT_NE(Alerts().back()->contentText->text, "") << offer.name;
        ConfirmAlerts();
        EXPECT_EQ(registry->GetPoint(EVENT_COST::MonKillCount), tokens) << offer.name;
        EXPECT_EQ(offer.onServer(), offer.kept) << offer.name;
        EXPECT_EQ(Stored("event_kill_count_tokens").value("spent", int64_t{0}), 5000 - tokens) << offer.name;
    }
    EXPECT_EQ(shop._exchangeCount->text, "Exchanges left today: 0 / 100") << "the scrolls took the day's last exchange";
    EXPECT_EQ(heldScrolls("WeaponScroll_01"), 2) << "the refused second exchange added none";

    // a new start of the game reads the same: the costume held, the day's exchanges spent
    Back();
    SignInAgain();
    auto& hunt = dynamic_cast<Event_MonsterKillCountEvent&>(*GameEventController::Instance()->GetEventMainInfo(Event_ID::DefaultEventKillCount));
    EXPECT_EQ(hunt.GetDayRewardCountAndMaxCount().first, 0);
    EXPECT_TRUE(offers[0].onDevice());
    EXPECT_TRUE(offers[1].onDevice());
    const auto& rows = hunt.EventItemsModels();
    ASSERT_EQ(rows.size(), 4u);
    // The first two rows, gems and feathers, are not part of this test. Row i belongs to offer i -
    // 2, and after the new start both must still be refused from what the server sent.
    for (size_t i = 2; i < rows.size(); ++i) EXPECT_FALSE(hunt.CheckPurchasable(rows[i])) << offers[i - 2].name;
}

// A new account a minute after midnight that hunts on full auto for five minutes: what its stage really
// kills is the server's to take, both the hunt's tokens at the exchange and the slot's kill mission.
class EarlyHuntTest : public EventScreensTest {
protected:
    // Set in the constructor, before SetUp starts the server and signs in, so the account itself
    // is made at 00:01. Later the server can credit no more time than has passed since then.
    EarlyHuntTest() { serverNow = std::chrono::sys_days{std::chrono::year{2026} / 12 / 27} + std::chrono::minutes(1); }
    /// Stage play on full auto, the server's clock moving with the game's.
    void Hunt(double seconds) {
        // Plays by itself, with automatic battle and automatic skills on, so that the kills come
        // from the stage and not from values a test has set.
        UIManager::Instance()->IsAutoOn = true;
        OptionManager::Instance()->SetIsAutoSkillOn(true);
        // Steps of a thirtieth of a second halve the number of frames: five minutes are about
        // 9,000 of them.
        constexpr double kStep = 1.0 / 30;
        for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
            Frame(kStep);
            // Each frame adds 33,333 microseconds, the fraction being cut off. Over 9,000 frames
            // the server's clock ends about 3 milliseconds short of the 300 seconds. If it stood
            // still, the server would have no time in which the kills could have happened.
            serverNow += std::chrono::microseconds(static_cast<int64_t>(kStep * 1e6));
        }
    }
};

// Nothing is written into the inventory or the server's store here. The tokens and the mission's
// progress come from the hunt alone, so the device and the server have to agree on them without
// help.
TEST_F(EarlyHuntTest, FiveMinutesOfStagePlayAreTakenWholeByTheExchangeAndTheKillMission) {
    GameEventController* registry = GameEventController::Instance();
    registry->GetPoint(EVENT_COST::MonKillCount); // the running hunt's currency is held from now on
    Hunt(300);
    const int64_t tokens = registry->GetPoint(EVENT_COST::MonKillCount);
    ASSERT_GE(tokens, 500) << "five minutes of the stage pay the gems' price";

    // the kill mission's ticket, then a spin that spends it on the server
    OpenFrom("Slot Machine Button", OutgameEvents::uiPopupSlotMachine);
    UIPopupSlotMachine& slot = *OutgameEvents::uiPopupSlotMachine;
    ListItemEventDailyMission& kills = *(*slot._dailyMissionList)[1];
    EXPECT_EQ(kills._missionProgress->text, "500 / 500");
    ASSERT_TRUE(kills._receiveButton->interactable());
    testsupport::Tap(kills._receiveButton->gameObject());
    Advance(0.5);
    ASSERT_GT(registry->GetPoint(EVENT_COST::SlotTicket), 0) << "the mission's tickets on the device";
    testsupport::Tap(*slot._startButton);
    // The server spends a ticket of its own count. The reels can start only if it accepted the
    // mission, and with it the 500 kills, from this short account life.
    EXPECT_TRUE(RunUntil([&] { return slot._isSlotRunning; }, 3)) << "the server counted the mission's kills";
    ASSERT_TRUE(RunUntil([&] { return !slot._isSlotRunning; }, 10));
    ConfirmAlerts();
    Back();

    // the gems of the hunt's exchange
    const int32_t gems = live->inventory->Gem();
    OpenFrom("Event Button", OutgameShop::uiPopupShop);
    UIPopupShop& shop = *OutgameShop::uiPopupShop;
    Advance(0.3);
    ASSERT_TRUE(shop._eventItemList);
    ListItemEventItem& row = *(*shop._eventItemList)[0];
    testsupport::Tap(row._purchaseButton->gameObject());
    Advance(0.5);
    ASSERT_FALSE(Alerts().empty());
    Alerts().back()->OnAcceptButton();
    // the hunt goes on meanwhile: the tokens are what the server left after the price, and more kills
    EXPECT_TRUE(RunUntil([&] { return Stored("event_kill_count_tokens").value("spent", int64_t{0}) == 500; }, 5))
        << "held " << tokens << ", now " << registry->GetPoint(EVENT_COST::MonKillCount);
    ConfirmAlerts();
    // The price of 500 is gone and a few seconds of kills have come in, so the count is lower than
    // before but has no exact value.
    EXPECT_LT(registry->GetPoint(EVENT_COST::MonKillCount), tokens);
    EXPECT_EQ(live->inventory->Gem(), gems + 100);
}

// Opens five screens twice each, ten rounds in all, to close each one once by key and once by its
// button. Each round starts from the main screen, so a screen that stays open also fails the round
// after it.
TEST_F(EventScreensTest, EachEventScreenClosesWithTheBackKeyAndWithItsCloseButton) {
    const struct {
        const char* button;
        // A function and not a pointer, so that the popup is looked up when it is needed and not
        // when the table is built.
        std::function<UIPopup*()> popup;
    } screens[] = {
        {"Event Button", [] { return static_cast<UIPopup*>(OutgameShop::uiPopupShop.get()); }},
        {"Slot Machine Button", [] { return static_cast<UIPopup*>(OutgameEvents::uiPopupSlotMachine.get()); }},
        {"Dice Button", [] { return static_cast<UIPopup*>(OutgameEvents::uiPopupDiceEvent.get()); }},
        {"Bingo Button", [] { return static_cast<UIPopup*>(OutgameEvents::uiPopupBingoEvent.get()); }},
        {"Dungeon Pass Button", [] { return static_cast<UIPopup*>(OutgameEvents::uiPopupDungeonPass.get()); }},
    };
    UIViewMain::Instance()->Refresh();
    for (const auto& screen : screens)
        for (const bool byKey : {true, false}) {
            SCOPED_TRACE(std::string(screen.button) + (byKey ? ", the back key" : ", the close button"));
            engine::SceneObject* button = UIViewMain::Instance()->gameObject().FindChild(screen.button);
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(RunUntil([button] { return button->activeInHierarchy(); }, 3));
            Advance(0.6); // past the main screen's tap guard
            testsupport::Tap(*button);
            // The same three conditions as Shown, written for the common base type because the
            // table mixes popups of different classes.
            auto shown = [&] {
                UIPopup* popup = screen.popup();
                return popup && popup->gameObject().activeSelf() && !popup->IsOpening() && !popup->IsClosing();
            };
            ASSERT_TRUE(RunUntil(shown, 2));
            if (byKey) {
                Back();
            } else {
                engine::SceneObject* close = screen.popup()->gameObject().FindChild("Close Button");
                ASSERT_NE(close, nullptr);
                testsupport::Tap(*close);
            }
            EXPECT_TRUE(RunUntil([&] { return !screen.popup()->gameObject().activeSelf(); }, 2));
        }
}

// The first device leaves a moved piece, a marked cell and fewer dice and tickets behind. The
// second has another identity and signs in from nothing, so what it shows can come only from the
// server.
TEST_F(EventScreensTest, ASecondDeviceOfThePlayersPlatformAccountSeesTheBoardsAndTicketsAsTheFirstLeftThem) {
    // the first device signs in with the platform's account, which a second device reaches too
    OptionManager::Instance()->SetLoginMode(OptionManager::LoginModeType::PLATFORM_DEFAULT);
    SignInAgain();
    ASSERT_EQ(live->AuthKey, "local_player") << "the platform account's id is the key";
    const std::string player = live->user->PlayerId;
    GameEventController* registry = GameEventController::Instance();
    OpenDice();
    Roll();
    ConfirmAlerts();
    Back();
    OpenFrom("Bingo Button", OutgameEvents::uiPopupBingoEvent);
    UIPopupBingoEvent& bingo = *OutgameEvents::uiPopupBingoEvent;
    testsupport::Tap(bingo._rollButton->gameObject());
    ASSERT_TRUE(RunUntil([&] { return bingo._isBingoRolling; }, 1));
    ASSERT_TRUE(RunUntil([&] { return !bingo._isBingoRolling && !Alerts().empty(); }, 5));
    ConfirmAlerts();
    Back();
    const int32_t position = Dice().PositionIdx;
    // Copied by value, since the event it comes from is replaced at the next sign-in.
    const std::vector<int32_t> board = dynamic_cast<Event_BingoEvent&>(*registry->GetEventMainInfo(Event_ID::BingoEvent)).BingoState;
    const int64_t dice = registry->GetPoint(EVENT_COST::Dice), tickets = registry->GetPoint(EVENT_COST::BingoTicket);
    // A new board with one roll has one marked cell. This makes sure that the comparison at the
    // end is not between two empty boards.
    ASSERT_EQ(std::count(board.begin(), board.end(), 1), 1);

    engine::Application::SetDeviceUniqueIdentifier("the player's second device");
    engine::Application::SetDeviceModel("the second device");
    // A minute, from 08:30 to 08:31, during which no new die or ticket is expected, so that the
    // counts can be compared for equality.
    serverNow += std::chrono::minutes(1);
    SignInAgain();
    ASSERT_EQ(live->user->PlayerId, player);
    registry = GameEventController::Instance();
    EXPECT_EQ(Dice().PositionIdx, position);
    EXPECT_EQ(dynamic_cast<Event_BingoEvent&>(*registry->GetEventMainInfo(Event_ID::BingoEvent)).BingoState, board);
    EXPECT_EQ(registry->GetPoint(EVENT_COST::Dice), dice) << "the day's rolls are the server's";
    EXPECT_EQ(registry->GetPoint(EVENT_COST::BingoTicket), tickets);
}

// The points of the stacks are one shared number made up of the dice's laps, the bingo's lines and
// the slot's spins. A board that wrote back its own older copy after a roll would wipe out what
// the others had added.
TEST_F(EventScreensTest, ABingoRollKeepsTheStackPointsTheOtherBoardsAddedMeanwhile) {
    OpenFrom("Bingo Button", OutgameEvents::uiPopupBingoEvent);
    UIPopupBingoEvent& popup = *OutgameEvents::uiPopupBingoEvent;
    EXPECT_EQ(GameEventController::Instance()->GetPoint(EVENT_COST::StackCount), 0);
    // while the board is open the dice make twelve laps on the server: the three stacks share the points
    KeepDiceLaps(12);
    testsupport::Tap(popup._rollButton->gameObject());
    ASSERT_TRUE(RunUntil([&] { return popup._isBingoRolling; }, 1));
    ASSERT_TRUE(RunUntil([&] { return !popup._isBingoRolling && !Alerts().empty(); }, 5));
    // One cell on an empty board completes no line, so the bingo adds nothing and the 12 are the
    // dice's laps alone.
    EXPECT_EQ(GameEventController::Instance()->GetPoint(EVENT_COST::StackCount), 12) << "the server's count, not the board's copy";
    EXPECT_EQ(popup._stackCountText->text, Format(UiText("Bingo_Event_Round_Count_Stack"), 12));
}

// Needs the engine's world for scene objects but neither the server nor a sign-in.
class SlotMachineRules : public testsupport::TestWorld {};

// The reel is moved step by step without a popup, so its stopping place can be compared with plain
// numbers. The same reel runs all the cases in turn, which also shows that one spin leaves nothing
// behind for the next.
TEST_F(SlotMachineRules, AReelStopsOnItsSymbolAfterItsTurnsAndAMilestoneFillsFromTheLastOne) {
    engine::SceneObject& root = engine::SceneObject::Create("Reel");
    root.AddComponent<engine::ui::RectTransform>();
    engine::SceneObject& strip = engine::SceneObject::Create("Contents", &root);
    auto& contents = strip.AddComponent<engine::ui::RectTransform>();
    // The reel measures its strip by the icons in it, so the six children have to exist before
    // Init is called.
    for (int i = 0; i < 6; ++i) engine::SceneObject::Create("Icon", &strip).AddComponent<engine::ui::RectTransform>();
    SlotMachineSlot& reel = root.AddComponent<SlotMachineSlot>();
    reel._contents = engine::Ref<engine::ui::RectTransform>(contents);
    struct Case {
        int32_t target;
        float stopsAt;
    } cases[] = {{0, 0}, {3, 300}, {2, 200}};
    reel.Init(100, 40, 0.5f, 2, 3);
    // Six icons of 100 make 600. Half of that less half an icon is 250, so at -250 the first icon
    // stands in the middle.
    ASSERT_EQ(reel._baseContentsAnchoredPos.y, -250) << "the strip of six centred on its first icon";
    // Counted from the base of -250, the stops for the targets 0, 3 and 2 are -250, 50 and -50.
    for (const Case& c : cases) {
        reel.TargetIndex(c.target);
        reel.IsRunning = true;
        int frames = 0;
        // The limit of 1,000 steps ends the loop if a reel should not stop, and the expectation
        // after it then reports the target.
        while (reel.IsRunning && frames < 1000) {
            reel.MoveSlot();
            ++frames;
        }
        EXPECT_FALSE(reel.IsRunning) << c.target;
        EXPECT_EQ(contents.anchoredPosition.y, reel._baseContentsAnchoredPos.y + c.stopsAt) << c.target;
        // Two turns of 300 at 40 for each step are 15 steps, so at least 16 have to pass before
        // the reel may stand still.
        EXPECT_GT(frames, 2 * 300 / 40) << "two full turns first";
        EXPECT_GT(reel._speed, 0) << "the next spin starts at the speed the reel had";
        // Brings the strip back to its base before the next target is set.
        reel.Refresh();
    }

    struct Fill {
        int64_t points, prev, target;
        float fill;
    } fills[] = {{15, 10, 20, 0.5f}, {20, 10, 20, 1}, {25, 10, 20, 1}, {5, 10, 20, 0}, {0, 0, 10, 0}, {4, 0, 10, 0.4f}};
    // The bar runs from the last milestone to this one: 15 points between 10 and 20 are (15 - 10)
    // / 10 = 0.5. Points beyond the target stay at 1, and points below the last milestone stay at
    // 0.
    for (const Fill& f : fills)
        EXPECT_FLOAT_EQ(ListItemEventStackMission::FillOf(f.points, f.prev, f.target), f.fill) << f.points << " of " << f.target;
}

// A threshold reached exactly still shows the level it completes, with a full bar: 10 points are
// level 1 with 10 of 10. One point past the last threshold, 31, leaves the level at 3 and gives a
// span of 0 with the bar full.
TEST(DungeonPassLevels, ThePointsShowTheLevelAndTheProgressToTheNext) {
    const std::vector<int64_t> thresholds{10, 20, 30};
    struct Case {
        int64_t points;
        int32_t level;
        int64_t shown, span;
        float bar;
    } cases[] = {{0, 1, 0, 10, 0}, {10, 1, 10, 10, 1}, {15, 2, 5, 10, 0.5f}, {30, 3, 10, 10, 1}, {31, 3, 0, 0, 1}};
    for (const Case& c : cases) {
        const auto p = UIPopupDungeonPass::LevelOf(c.points, thresholds);
        EXPECT_EQ(p.level, c.level) << c.points;
        EXPECT_EQ(p.shown, c.shown) << c.points;
        EXPECT_EQ(p.span, c.span) << c.points;
        EXPECT_FLOAT_EQ(p.bar, c.bar) << c.points;
    }
}

// The path is random, so the test looks at what holds for each path: its length, its end and the
// cells in between. The length is the number of open cells up to a limit of 12, which is eleven
// hops and the cell won.
TEST(BingoWalk, AWalkHopsOverAtMostElevenOtherOpenCellsAndEndsOnTheCellWon) {
    struct Case {
        int open;
        size_t hops;
    } cases[] = {{1, 1}, {2, 2}, {12, 12}, {20, 12}, {25, 12}};
    for (const Case& c : cases) {
        std::vector<int32_t> board(25, 1);
        // Opens cells from the end of the board downwards, so cell 24 is open in each case. With
        // 12 open these are the cells 13 to 24.
        for (int i = 0; i < c.open; ++i) board[static_cast<size_t>(24 - i)] = 0;
        const std::vector<int> path = UIPopupBingoEvent::GetRandomRollList(board, 24);
        ASSERT_EQ(path.size(), c.hops) << c.open << " open";
        EXPECT_EQ(path.back(), 24);
        // The last entry is left out because it is the cell won. Writing i + 1 on the left avoids
        // taking 1 from an unsigned size.
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            EXPECT_NE(path[i], 24);
            EXPECT_EQ(board[static_cast<size_t>(path[i])], 0) << "a hop lands only on an open cell";
        }
    }
}

// The path leaves out the cell the piece stands on and includes the one it reaches. A start or an
// end outside the ring, such as -1 or 20 on twenty cells, gives an empty path and no walk.
TEST(DiceBoardRules, TheWalkGoesRoundTheRingAndTheDieWearsThePatternsTexture) {
    struct Walk {
        int32_t from, to;
        std::vector<size_t> path;
    } walks[] = {
        {17, 2, {18, 19, 0, 1, 2}},
        {14, 0, {15, 16, 17, 18, 19, 0}},
        {3, 7, {4, 5, 6, 7}},
        {-1, 3, {}},
        {3, 20, {}},
    };
    for (const Walk& w : walks) EXPECT_EQ(UIPopupDiceEvent::RingPath(w.from, w.to, 20), w.path) << w.from << " to " << w.to;
    // Read by face: under the second pattern face 1 has texture 3, face 2 has texture 1 and face 6
    // has texture 4. The first and third patterns keep the face's own number.
    const int patternTwo[] = {3, 1, 2, 5, 6, 4};
    for (int face = 1; face <= 6; ++face) {
        EXPECT_EQ(DiceVisual::TextureNumber(face, 1), face);
        EXPECT_EQ(DiceVisual::TextureNumber(face, 2), patternTwo[face - 1]);
        EXPECT_EQ(DiceVisual::TextureNumber(face, 3), face);
    }
}

// Works on an event object alone, with no server and no table behind it, because the lines depend
// on the 25 cells and nothing else.
TEST(BingoLines, TheLinesOfABoardAndTheirCellsInTheOrderTheyAreMet) {
    Event_BingoEvent bingo;
    auto board = [](std::initializer_list<int> marked) {
        std::vector<int32_t> cells(25, 0);
        for (int c : marked) cells[static_cast<size_t>(c)] = 1;
        return cells;
    };
    // Marks the first row, the first column and the main diagonal. They share cell 0, so they are
    // 5 + 4 + 4 = 13 cells.
    bingo.BingoState = board({0, 1, 2, 3, 4, 5, 10, 15, 20, 6, 12, 18, 24});
    EXPECT_EQ(bingo.GetBingoCount(), 3);
    // Rows come first, then columns, then the diagonals, and a cell met again is not repeated:
    // cell 0 lies on three lines and appears once.
    EXPECT_EQ(bingo.GetBingoIndexes(), (std::vector<int>{0, 1, 2, 3, 4, 5, 10, 15, 20, 6, 12, 18, 24}));
    bingo.BingoState.assign(25, 1);
    EXPECT_EQ(bingo.GetBingoCount(), 12);
    // Twelve lines of five cells are 60 entries, which come down to the 25 cells of the board.
    EXPECT_EQ(bingo.GetBingoIndexes().size(), 25u);
    bingo.BingoState = board({4, 8, 12, 16});
    EXPECT_EQ(bingo.GetBingoCount(), 0) << "four of the anti-diagonal";
    // Cell 20 is the missing fifth of the anti-diagonal. Filling it with 2 must not complete the
    // line, so a cell is compared with 1 and not just with 0.
    bingo.BingoState[20] = 2;
    EXPECT_EQ(bingo.GetBingoCount(), 0) << "a cell counts for a line only when it holds 1";
}

} // namespace
