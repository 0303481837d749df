// The reward flows on a real main scene signed in on the built-in server: a calendar claimed by taps and
// refused the second time, the supply box with the device's clock moved forward, a free-gem advert that
// fails, and the playtime screen's claim.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/GameScenes.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/NumberMainController.h"
#include "game/model/ServerInventoryModel.h"
#include "game/modes/IngameMainController.h"
#include "game/outgame/ConstantBattleData.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameRewards.h"
#include "game/shell/LanguageManager.h"
#include "game/ui/popup/UIPopupAdsReward.h"
#include "game/ui/popup/UIPopupToast.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/reward/UIPopupAttendanceEvent.h"
#include "game/ui/reward/UIPopupGrowthSupport2.h"
#include "game/ui/reward/UIPopupGrowthSupportPurchase.h"
#include "game/shell/Format.h"
#include "game/ui/reward/UIPopupNewDailyReward.h"
#include "game/ui/reward/UIPopupPlaytimeReward.h"
#include "game/ui/reward/UIPopupReceivedReward.h"
#include "game/ui/reward/UIPopupRestReward.h"
#include "server/Accounts.h"
#include "services/LocalRewardedAdService.h"
#include "support/InlineServerBackend.h"
#include "support/TestWorld.h"
#include "support/UiTouch.h"

namespace {

using namespace game;

// Runs each flow against the real scene and an in-process server, so a test can compare the
// device's copy with the rows in the server's store. The scene pointers are valid for one sign-in
// only, and SignInAgain reads them anew.
class RewardFlowsTest : public testsupport::TestWorld {
protected:
    // The server, the store price, the tap clock and the advert service are all set before the
    // scene loads, because loading it starts the sign-in and the battle that the wait below looks
    // for.
    void SetUp() override {
        backend = &testsupport::UseTestServer();
        // The price is in hundredths: 999 is what the purchase screen later shows as $9.99.
        backend->IssueStoreReceipts().SetProduct("bundle_package_growth_1", 999);
        // the main screen's tap guards read this clock: each tap of TapOn comes a second after the last
        UIViewMain::SetDeviceClock([this] { return 1798333200e3 + tapMs; });
        ads = &services::ServiceRegistry::Use<services::LocalRewardedAdService>();
        RegisterScenes();
        engine::SceneManager::LoadScene(MainSceneName());
        ASSERT_TRUE(RunUntil([] {
            IngameMainController* battle = IngameMainController::Instance();
            return OutgameController::Instance() && battle && battle->IsBattleRunning();
        }));
        Advance(1);
        live = ServerNetworkManager::Instance();
        rewards = OutgameRewards::Instance();
        ASSERT_TRUE(live && live->isLoggedIn && rewards);
        // Kept as a copy for the raw store queries. SignInAgain does not renew it, so the tests
        // rely on the second sign-in reaching the same account.
        playerId = live->user->PlayerId;
    }
    // Both clocks are static hooks that outlive a test. The tap clock's lambda captures this
    // fixture, so leaving it set would let a later call read a destroyed object.
    void TearDown() override {
        OutgameRewards::deviceSeconds = {};
        UIViewMain::SetDeviceClock({});
    }

    // Tests the condition before each frame, at 60 frames to the second, so the default 5 seconds
    // are at most 300 frames and a condition that already holds runs none. A timeout returns false
    // without failing the test; callers that depend on the result must assert it.
    bool RunUntil(const std::function<bool()>& condition, double seconds = 5) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (condition()) return true;
            Frame();
        }
        // Catches a condition that the very last frame made true.
        return condition();
    }
    // The game started again on this device: its preferences and local cache stay, the sign-in is fresh.
    void SignInAgain() {
        live->Logout();
        BackendClient::ForgetAllCredentials();
        engine::SceneManager::LoadScene(MainSceneName());
        // RunUntil tests before it runs a frame, so this one gives the load a chance to begin
        // before the first test.
        Frame();
        ASSERT_TRUE(RunUntil([] {
            IngameMainController* battle = IngameMainController::Instance();
            ServerNetworkManager* signedIn = ServerNetworkManager::Instance();
            return signedIn && signedIn->isLoggedIn && battle && battle->IsBattleRunning();
        }));
        Advance(1);
        // The reload can replace these objects, so the pointers are read again. For the same
        // reason tests must look up popups, rows and buttons afresh after this call and not use
        // those they held before it.
        live = ServerNetworkManager::Instance();
        rewards = OutgameRewards::Instance();
        ASSERT_TRUE(live && rewards);
    }
    // The growth-support screen with the stage progress at `stage`, once the sync it asks for is done.
    UIPopupGrowthSupport2* OpenGrowthSupportAtStage(int32_t stage) {
        live->user->StageProgress = stage;
        // the server's clock stands still here: an account and a last sync an hour back leave time for the
        // stages
        backend->server().WithStore([&](server::Store& st) {
            st.Prepare("UPDATE players SET created_at = created_at - 3600 WHERE player_id = ?").Bind(1, playerId).Run();
            st.Prepare("UPDATE stage_statistics SET updated_at = updated_at - 3600 WHERE player_id = ?").Bind(1, playerId).Run();
            return 0;
        });
        // The cooldown is 2 seconds, as the milestone test works it out from TimeSyncPlayerData,
        // so 3 are enough.
        Advance(3); // past the sign-in sync's cooldown
        rewards->ShowGrowthSupportPopup();
        UIPopupGrowthSupport2* screen = nullptr;
        // The popup shows only once the sync has answered, so it is looked up again on each frame,
        // and one that exists but is inactive counts as not open. On a timeout the result is null,
        // which callers must check.
        RunUntil([&] {
            auto* object = engine::SceneObject::Find("Growth Support Popup");
            screen = object && object->activeSelf() ? object->GetComponent<UIPopupGrowthSupport2>() : nullptr;
            return screen != nullptr;
        });
        return screen;
    }
    // Moves the tap clock before tapping, so the guard sees a full second since the last tap.
    // Calling testsupport::Tap directly does not move that clock. A missing widget ends only this
    // helper, not the test that called it.
    void TapOn(const std::string& path) {
        engine::SceneObject* widget = engine::SceneObject::Find(path);
        ASSERT_NE(widget, nullptr) << path;
        tapMs += 1000; // past the main screen's tap guard
        testsupport::Tap(*widget);
        Frame();
    }
    template <class T> static bool Shown(const engine::Ref<T>& popup) { return popup && popup->gameObject().activeSelf(); }
    template <class F> auto WithStore(F f) { return backend->server().WithStore(f); }
    // Gives an empty string when there is no toast or it has no text, so a comparison fails
    // cleanly instead of reading through null.
    std::string ToastText() const {
        UIPopupToast* toast = OutgameController::Instance()->uiPopupToast.get();
        return toast && toast->toastText ? toast->toastText->text.get() : "";
    }

    testsupport::InlineServerBackend* backend = nullptr;
    services::LocalRewardedAdService* ads = nullptr;
    // Points into the current scene, like rewards below; neither is owned here.
    ServerNetworkManager* live = nullptr;
    OutgameRewards* rewards = nullptr;
    std::string playerId;
    // Milliseconds added to the fixed start time of the tap clock. Only TapOn raises it, so that
    // clock stands still between taps however many frames run.
    double tapMs = 0;
};

// Finds a row by its place among the living rows, not among all children. Destroyed rows and
// children that are not rewards are skipped without being counted: if child 0 is destroyed, index
// 0 gives the next row. Past the end the result is null.
engine::SceneObject* Day(UIPopupNewDailyReward& calendar, size_t index) {
    size_t seen = 0;
    for (const auto& child : calendar.dailyRewardListParentTransform->gameObject().children()) {
        if (child->IsDestroyed() || !child->GetComponent<ListItemDailyReward>()) continue;
        if (seen++ == index) return child.get();
    }
    return nullptr;
}

// Follows one claim all the way: tap, received-reward popup, local gold, the sync that settles the
// grant, and the stored inventory. It then repeats the claim and signs in again, and neither may
// change the gold.
TEST_F(RewardFlowsTest, ADailyDayTappedIsPaidSyncedAndNotPaidTwice) {
    auto& calendar = rewards->dailyRewardPopups[0];
    // The calendar's button sits in the menu that this tap opens, so the two taps must come in
    // this order.
    TapOn("Main Canvas/Main View/More Button");
    TapOn("Main Canvas/Main View/More Menu Group/Daily Reward Button");
    ASSERT_TRUE(RunUntil([&] { return Shown(calendar); }));
    Advance(0.5);
    engine::SceneObject* first = Day(*calendar, 0);
    engine::SceneObject* second = Day(*calendar, 1);
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->FindChild("Get Button")->GetComponent<engine::ui::Button>()->interactable());
    EXPECT_FALSE(second->FindChild("Get Button")->GetComponent<engine::ui::Button>()->interactable()) << "a day at a time";

    // The starting gold is not fixed by the test, so each later check is relative to this value,
    // which must be read before the tap.
    const BigInteger goldBefore = live->inventory->Gold;
    testsupport::Tap(*first->FindChild("Get Button"));
    ASSERT_TRUE(RunUntil([&] { return Shown(rewards->uiPopupReceivedReward); }));
    const auto rows = rewards->uiPopupReceivedReward->Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->itemCountText->text, LanguageManager::Instance()->NumberToString(BigInteger(10000)));
    EXPECT_EQ(live->inventory->Gold, goldBefore + BigInteger(10000)) << "day 1 of the sample calendar: gold";
    EXPECT_EQ(live->inventory->DailyRewardTicket[0], 0);
    // The count still reads 0 after day 1 is claimed, so it is not the number of days claimed.
    EXPECT_EQ(live->DailyRewardCount()[0], 0);
    RunUntil([&] { return !Shown(calendar); });
    EXPECT_FALSE(Shown(calendar)) << "the calendar closes after its claim";

    // the gold is the device's: the claim's sync carried it, and the server let it through
    ASSERT_TRUE(RunUntil([&] {
        return WithStore([&](server::Store& st) {
            auto q = st.Prepare("SELECT COUNT(*) FROM pending_grants WHERE player_id = ? AND settled_at IS NOT NULL");
            q.Bind(1, playerId);
            return q.Step() && q.Int(0) == 1;
        });
    }));
    // Read only after the grant is settled. Before that the stored inventory could still hold the
    // gold from before the claim.
    const auto kept = WithStore([&](server::Store& st) { return server::ReadOnlyValue(st, playerId, "inventory_data"); });
    ServerInventoryModel record;
    ASSERT_TRUE(kept && FromJson(record, *kept));
    // The stored record keeps gold as text, hence the comparison of strings.
    EXPECT_EQ(record.Gold, live->inventory->Gold.ToString());

    // the same day again: refused on the server, the alert of the claim
    rewards->RequestDailyReward(0);
    // Waits for the answer to the second request. Without it, unchanged gold could just mean that
    // the refusal had not arrived yet.
    RunUntil([&] { return !OutgameController::Instance()->IsShowLoading(); });
    EXPECT_EQ(live->inventory->Gold, goldBefore + BigInteger(10000));
    EXPECT_EQ(live->inventory->DailyRewardTicket[0], 0);

    SignInAgain();
    EXPECT_EQ(live->inventory->Gold, goldBefore + BigInteger(10000)) << "kept across a restart";
    EXPECT_EQ(live->inventory->DailyRewardTicket[0], 0) << "still claimed today";
}

// Puts three times at odds: the server's last collection, the device's record and the device's
// clock. The payment must follow the first one alone.
TEST_F(RewardFlowsTest, TheSupplyBoxPaysTheServersMinutesWhenTheDeviceClockRunsAhead) {
    // This must be the same instant the test server takes as now, since the server measures the 30
    // minutes from the row below to its own clock. It is also the start of the tap clock in SetUp.
    const auto serverNow = std::chrono::sys_days{std::chrono::year{2026} / 12 / 27} + std::chrono::hours(1);
    const int64_t serverSeconds = std::chrono::duration_cast<std::chrono::seconds>(serverNow.time_since_epoch()).count();
    // the last collection 30 minutes ago by the server; the device's clock a week ahead of its record
    WithStore([&](server::Store& st) {
        st.Prepare("INSERT OR REPLACE INTO supply_box_state (player_id, collected_at, minutes_given) VALUES (?, ?, 0)")
            .Bind(1, playerId)
            .Bind(2, serverSeconds - 30 * 60)
            .Run();
        return 0;
    });
    // The device's record is one hour behind the server and its clock seven days ahead, so by its
    // own count 169 hours have passed. Uncapped, that would be 16900 gold at 100 an hour, far from
    // the 50 expected.
    live->user->TimeStamp = static_cast<double>(serverSeconds - 3600);
    // Captured by value, because the hook stays set after this test body ends, until TearDown
    // clears it.
    OutgameRewards::deviceSeconds = [serverSeconds] { return serverSeconds + 7 * 86400; };
    NumberMainController* numbers = NumberMainController::Instance();
    ASSERT_TRUE(numbers);
    // Sets the rate so the sum is easy to follow: 100 * 30 / 60 = 50.
    numbers->FinalSupplyBoxIncome = BigInteger(100); // per hour
    const BigInteger goldBefore = live->inventory->Gold;
    rewards->CheckSupplyBox();
    ASSERT_TRUE(RunUntil([&] { return Shown(rewards->uiPopupRestReward); }));
    EXPECT_EQ(rewards->receiveGold, BigInteger(50)) << "30 minutes at 100 an hour, not the device's week";
    EXPECT_EQ(live->inventory->Gold, goldBefore + BigInteger(50));
    // The field holds minutes here: 30 for half an hour.
    EXPECT_EQ(rewards->uiPopupRestReward->restHours, 30);
    // The grant has to be on the server's books as well, or the sync would bring gold the server
    // knows nothing about. The amount is stored as text, and the origin picks out the box's row.
    ASSERT_TRUE(RunUntil([&] {
        return WithStore([&](server::Store& st) {
            auto q = st.Prepare("SELECT amount FROM pending_grants WHERE player_id = ? AND origin = 'supply box'");
            q.Bind(1, playerId);
            return q.Step() && q.Text(0) == "50";
        });
    })) << "the box's gold is written down for the sync";

    // asked again at once: the server has nothing more
    rewards->uiPopupRestReward->OnOkButtonClicked();
    Advance(0.5);
    // The device's clock is still a week ahead, so a second payment here would mean the device's
    // time was used.
    rewards->CheckSupplyBox();
    Advance(1);
    // The earlier 50 must be cleared from receiveGold too, not just left out of the inventory.
    EXPECT_TRUE(rewards->receiveGold.IsZero());
    EXPECT_EQ(live->inventory->Gold, goldBefore + BigInteger(50));
}

TEST_F(RewardFlowsTest, AFailedFreeGemAdvertPaysNothing) {
    // The outcome has to be chosen before the offer is accepted, since accepting is what asks for
    // the advert.
    ads->SetOutcome(services::LocalRewardedAdService::Outcome::FailToShow);
    const int32_t gems = live->TotalGem();
    rewards->ShowFreeGemPopup();
    auto& offer = OutgameController::Instance()->uiPopupAdsReward;
    ASSERT_TRUE(RunUntil([&] { return Shown(offer); }));
    // The full daily allowance is open, so the failure below comes from the advert and not from a
    // used-up limit.
    EXPECT_EQ(live->FreeGemDailyLeftLimit(), 5);
    Advance(0.5);
    offer->OnAcceptButton();
    Advance(1);
    EXPECT_EQ(ToastText(), "No ads are available right now. Please try again later.");
    // The failure path must lift the loading cover as well, or the player could not go on.
    EXPECT_FALSE(OutgameController::Instance()->IsShowLoading());
    EXPECT_EQ(live->TotalGem(), gems);
    const int64_t claimed = WithStore([&](server::Store& st) {
        auto q = st.Prepare("SELECT COUNT(*) FROM free_gem_state WHERE player_id = ?");
        q.Bind(1, playerId);
        // A query that gives no row returns -1, so a failed read cannot pass for zero claims.
        return q.Step() ? q.Int(0) : -1;
    });
    EXPECT_EQ(claimed, 0) << "no claim reached the server";
}

TEST_F(RewardFlowsTest, ThePlaytimeScreenClaimsTheReachedRewards) {
    // ten minutes played today by the server's count
    WithStore([&](server::Store& st) {
        st.Prepare("INSERT OR REPLACE INTO playtime_state (player_id, day, playtime, position, reported_at) VALUES (?, '2026-12-27', 600, 0, 0)")
            .Bind(1, playerId)
            .Run();
        return 0;
    });
    // The device's copies get the same 600 seconds as the server's row, so the screen's button and
    // the server's answer start from the same playtime.
    live->dailyPlaytimeInfo->PlaytimeSecond = 600;
    live->BasePlayTimeSeceond = 600;
    rewards->lastPlaytimeUpdateMinute = 0;
    TapOn("Main Canvas/Main View/Playtime Reward Button");
    auto& screen = rewards->uIPopupPlaytimeReward;
    ASSERT_TRUE(RunUntil([&] { return Shown(screen); }));
    Advance(0.5);
    // At least 600, because frames have run since and may have added time.
    EXPECT_GE(live->DailyPlaytime()->PlaytimeSecond, 600);
    ASSERT_EQ(screen->_playtimeRewardList.size(), 4u);
    EXPECT_TRUE(screen->_receiveButton->interactable());
    const int32_t gems = live->TotalGem();
    testsupport::Tap(screen->_receiveButton->gameObject());
    // Position moves from 0 to 1 with the first claim, so the claimed reward is row 0 and the next
    // one row 1.
    ASSERT_TRUE(RunUntil([&] { return live->DailyPlaytime()->Position == 1; }));
    EXPECT_EQ(live->TotalGem(), gems + 20);
    Advance(0.5);
    // 600 seconds are 10 minutes, enough for the first reward but short of the next one's 1800
    // seconds.
    EXPECT_FALSE(screen->_receiveButton->interactable()) << "the next reward needs 30 minutes";
    EXPECT_TRUE(screen->_playtimeRewardList[0]->_blockPanel->activeSelf());

    SignInAgain();
    EXPECT_EQ(live->TotalGem(), gems + 20) << "kept across a restart";
    EXPECT_EQ(live->DailyPlaytime()->Position, 1) << "the reward is not offered again";
}

// Stage 25 lies between two milestones, so one screen shows reached and unreached rows. The test
// claims from the free column, tries the column of an unbought package, and last opens the screen
// during the sync's cooldown.
TEST_F(RewardFlowsTest, AReachedGrowthMilestoneIsClaimedOnceFromItsRow) {
    UIPopupGrowthSupport2* screen = OpenGrowthSupportAtStage(25);
    ASSERT_NE(screen, nullptr);
    Advance(0.5);
    // Collects the rows afresh on each call and skips destroyed ones, because a claim may rebuild
    // the list. Row pointers should not be kept across a claim.
    auto rows = [&] {
        std::vector<ListItemGrowthSupportReward2*> out;
        for (const auto& child : screen->growthSupportRewardListParentTransform->gameObject().children())
            if (!child->IsDestroyed())
                if (auto* row = child->GetComponent<ListItemGrowthSupportReward2>()) out.push_back(row);
        return out;
    };
    // Row i stands for stage (i + 1) * 10, so rows 1 and 2 below are stages 20 and 30, on either
    // side of 25.
    ASSERT_EQ(rows().size(), 8u) << "tab 1: stages 10 to 80";
    ASSERT_GE(screen->_tabButtons.size(), 2u);
    EXPECT_TRUE(screen->_tabButtons[0]->gameObject().activeSelf());
    EXPECT_FALSE(screen->_tabButtons[1]->gameObject().activeSelf()) << "the catalog sells no third and fourth package";
    // Index 0 is the column that needs no purchase; index 1, used further down, is the one package
    // 1 unlocks.
    EXPECT_TRUE(rows()[1]->gainButtonList[0]->interactable()) << "stage 20 reached";
    EXPECT_FALSE(rows()[2]->gainButtonList[0]->interactable()) << "stage 30 not yet";
    const int32_t gems = live->TotalGem();
    testsupport::Tap(rows()[0]->gainButtonList[0]->gameObject());
    ASSERT_TRUE(RunUntil([&] { return live->TotalGem() == gems + 100; }));
    Advance(0.5);
    EXPECT_TRUE(rows()[0]->gainedTextList[0]->activeSelf()) << "claimed: its mark instead of its button";
    EXPECT_FALSE(rows()[0]->gainButtonList[0]->gameObject().activeSelf());
    // an unbought package's column tells which package is needed (the claim's alert lies over the row now)
    rows()[0]->OnGrowRewardButtonClick(1);
    Advance(0.5);
    EXPECT_EQ(ToastText(), "Growth support package 1 is needed.");
    // the cooldown: a second opening right after the sync only tells the seconds left, at once, over
    // the toast on screen
    screen->Close();
    Advance(3); // the toasts before have gone
    // An ordinary toast is put up first, so that the cooldown's message has to replace it and
    // cannot simply find the screen free.
    OutgameController::Instance()->ShowToast("an earlier word", false);
    ASSERT_EQ(ToastText(), "an earlier word");
    // Stands in for a sync that has just finished, without running one.
    OutgameController::Instance()->TimeSyncPlayerData = OutgameController::NetworkSeconds();
    // Worked out the way the screen does it: the last sync plus 2, less now. That gives 2, or 1 if
    // the second turns between the two reads, so the expected text is not fixed to either.
    const int32_t left = OutgameController::Instance()->TimeSyncPlayerData + 2 - OutgameController::NetworkSeconds();
    ASSERT_GT(left, 0);
    rewards->ShowGrowthSupportPopup(); // the more menu's GROWTH button
    // No frame runs between the request and this check, so the message has to appear within the
    // call itself.
    EXPECT_EQ(ToastText(), Format(UiText("network_cooldown"), left)) << "an important toast takes the screen";
    Advance(0.2);
    EXPECT_FALSE(screen->gameObject().activeSelf());
}

TEST_F(RewardFlowsTest, AnAttendanceDayFromTheMoreMenuIsPaidOnceAndStaysPaidAfterARestart) {
    // Asks for the current popup on each call, so it also works after the restart, when buttons
    // collected earlier may be gone. Without a popup the list is empty, and the size checks fail.
    auto getButtons = [] {
        std::vector<engine::ui::Button*> out;
        UIPopupAttendanceEvent* popup = UIPopupAttendanceEvent::Instance();
        if (!popup) return out;
        for (ListItemEventReward* row : popup->eventRewardListParentTransform->gameObject().GetComponentsInChildren<ListItemEventReward>())
            out.push_back(row->getButton.get());
        return out;
    };
    auto open = [&] {
        TapOn("Main Canvas/Main View/More Button");
        TapOn("Main Canvas/Main View/More Menu Group/Attendance Event Button");
        UIPopupAttendanceEvent* popup = UIPopupAttendanceEvent::Instance();
        ASSERT_TRUE(RunUntil([&] { return popup && popup->gameObject().activeSelf(); }));
        Advance(0.5);
    };
    open();
    UIPopupAttendanceEvent* popup = UIPopupAttendanceEvent::Instance();
    EXPECT_EQ(popup->_textHeadline->text, UiText("attendance_event_winter"));
    auto buttons = getButtons();
    ASSERT_EQ(buttons.size(), 7u);
    // All seven days are open at once here, unlike the daily calendar, where only the next day can
    // be claimed.
    for (auto* button : buttons) EXPECT_TRUE(button->interactable()) << "nothing claimed today";
    // every day names what it pays, the feather and rune-dust days too
    const auto rows = popup->eventRewardListParentTransform->gameObject().GetComponentsInChildren<ListItemEventReward>();
    ASSERT_EQ(rows.size(), 7u);
    const std::string names[] = {"100 " + UiText("button_tab_gem"), "10 " + UiText("item_feather"),
                                 "200 " + UiText("button_tab_gem"), "20 " + UiText("item_feather"),
                                 "300 " + UiText("button_tab_gem"), "50 " + UiText("item_rune_dust"),
                                 "500 " + UiText("button_tab_gem")};
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i]->rewardName->text, names[i]) << "day " << i + 1;

    const int32_t gems = live->TotalGem();
    testsupport::Tap(buttons[0]->gameObject());
    // Sent with no frame in between and without TapOn, so no clock is moved on. The count of sent
    // requests below proves that the second tap was dropped, which the gem total alone would not
    // show if the server refused a repeat.
    testsupport::Tap(buttons[0]->gameObject()); // within 500 ms: dropped
    ASSERT_TRUE(RunUntil([&] { return !popup->gameObject().activeSelf(); }));
    EXPECT_EQ(backend->Sent("requestAttendanceEventReward").size(), 1u);
    EXPECT_EQ(live->TotalGem(), gems + 100);

    SignInAgain();
    EXPECT_EQ(live->TotalGem(), gems + 100) << "kept across a restart";
    open();
    buttons = getButtons();
    ASSERT_EQ(buttons.size(), 7u);
    // One claim closes all seven rows for the day, not just the row that was tapped.
    for (auto* button : buttons) EXPECT_FALSE(button->interactable()) << "claimed today";
}

TEST_F(RewardFlowsTest, AnAttendanceRowShowsItsRewardByItsCode) {
    // gemIcon and itemIcon tell which of the row's two images must be visible, and icon is the
    // sprite expected on that image. An empty icon means the sprite is not checked.
    struct Case {
        const char* itemId;
        const char* itemCode;
        bool gemIcon, itemIcon;
        std::string icon, name;
    };
    const Case cases[] = {
        {"gem", "GE", true, false, "Currency/bundle_gem_01", "300 " + UiText("button_tab_gem")},
        {"relic_07", "relic", false, true, "Thumbnails/Relic_07",
         TableText(LanguageDataType::ENTITY, "relic_name_07")},
        {"feather", "FE", true, false, "Currency/feather", "300 " + UiText("item_feather")},
        {"rune_dust", "RD", true, false, "Currency/rune_dust", "300 " + UiText("item_rune_dust")},
        {"mystery", "ZZ", true, true, "", "designed"}, // a code of no known kind keeps the designed row
    };
    // The paths are registered as sprites before any row is filled, so the names can be compared
    // below.
    for (const char* path : {"Currency/bundle_gem_01", "Thumbnails/Relic_07", "Currency/feather", "Currency/rune_dust"})
        engine::ui::Sprites::Register(path);
    for (const Case& c : cases) {
        // Each case gets its own row. An unknown code leaves the row as designed, so a reused row
        // would still show the icon and name of the case before it.
        engine::SceneObject* object = engine::Resources::Instantiate(UIPopupAttendanceEvent::kRowTemplate);
        ASSERT_NE(object, nullptr);
        ListItemEventReward& row = *object->GetComponent<ListItemEventReward>();
        // A marker text: it must survive the unknown code and be overwritten by the known ones.
        row.rewardName->SetText("designed");
        // The last argument says whether the row can be claimed; false is why the button must be
        // off in each case.
        row.UpdateEntity(2, c.itemId, c.itemCode, 300, false);
        EXPECT_EQ(row.rewardGemIcon->gameObject().activeSelf(), c.gemIcon) << c.itemCode;
        EXPECT_EQ(row.rewardIcon->gameObject().activeSelf(), c.itemIcon) << c.itemCode;
        if (!c.icon.empty()) {
            EXPECT_EQ((c.gemIcon ? row.rewardGemIcon : row.rewardIcon)->spriteName(), c.icon) << c.itemCode;
        }
        EXPECT_EQ(row.rewardName->text, c.name) << c.itemCode;
        EXPECT_EQ(row.rewardCount->text, "x 300") << c.itemCode;
        EXPECT_FALSE(row.getButton->interactable()) << c.itemCode;
        engine::Destroy(*object);
    }
    // Two day numbers are compared: the same day is already claimed, and a day later the claim is
    // open again.
    EXPECT_FALSE(UIPopupAttendanceEvent::IsClaimableToday(19000, 19000));
    EXPECT_TRUE(UIPopupAttendanceEvent::IsClaimableToday(19000, 19001));
}

TEST_F(RewardFlowsTest, TheReceivedRewardsNameARunesRankOnItsLineAndOpenFromEveryListForm) {
    UIPopupReceivedReward& popup = *rewards->uiPopupReceivedReward;
    // Reads name and count together for each row, since a rune puts its count in the name and
    // leaves the count field empty.
    auto lines = [&popup] {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& row : popup.Rows()) out.emplace_back(row->itemNameText->text, row->itemCountText->text);
        return out;
    };
    // a rune: its rank's name, its type's name and the count on one line
    popup.OpenWithValues("rune_gold_03", "5");
    Advance(0.5);
    ASSERT_EQ(lines().size(), 1u);
    // The rank does not follow the number in the id: rune_gold_03 is expected to show the name of
    // rank 07.
    const std::string rank = TableText(LanguageDataType::ENTITY, "rank_name_07");
    // Searching backwards from position 0 can only match at the start, so this tests that the line
    // begins with the rank and a space.
    EXPECT_EQ(lines()[0].first.rfind(rank + " ", 0), 0u) << lines()[0].first;
    EXPECT_EQ(lines()[0].first.substr(lines()[0].first.size() - 3), " x5") << lines()[0].first;
    EXPECT_EQ(lines()[0].second, "");
    popup.OpenWithValues("rune_gold_03", "0");
    Advance(0.5);
    ASSERT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0].first.find(" x"), std::string::npos) << "no count for 0";
    popup.Close();
    Advance(0.5);

    // by kind and count, and from a list whose emptiness opens nothing
    popup.OpenWithValues(std::vector<GameItemType>{GameItemType::GEM, GameItemType::GOLD}, std::vector<int64_t>{30, 0});
    Advance(0.5);
    ASSERT_EQ(lines().size(), 1u) << "a count of 0 gets no row";
    EXPECT_EQ(lines()[0].second, "30");
    popup.Close();
    Advance(0.5);
    popup.OpenWithValues(RewardListModel{});
    Advance(0.5);
    // An empty list must leave the popup closed, so the screen never shows a reward window with
    // nothing in it.
    EXPECT_FALSE(popup.gameObject().activeSelf());
}

// Buys package 1 from the track's own button and then claims from the unlocked column. The track
// must stay open underneath while the summary closes.
TEST_F(RewardFlowsTest, AGrowthPackageBoughtFromItsSummaryOpensItsTrack) {
    UIPopupGrowthSupport2* screen = OpenGrowthSupportAtStage(25);
    ASSERT_NE(screen, nullptr);
    Advance(0.5);
    TapOn("Popup Canvas/Growth Support Popup/Buy Button 1");
    auto& summary = rewards->uiPopupGrowthSupportPurchase;
    ASSERT_TRUE(RunUntil([&] { return Shown(summary); }));
    Advance(0.5);
    EXPECT_EQ(summary->packageId, "bundle_package_growth_1");
    EXPECT_EQ(summary->packageInfoText->text, Format(UiText("growth_support_info_gemReward"), 10, 300, "10~80", 300));
    EXPECT_EQ(summary->purchaseButtonText->text, "$9.99");

    TapOn("Popup Canvas/Growth Support Purchase Popup/Purchase Button");
    // Allows 10 seconds instead of 5. The purchase counts as done only when the package is in the
    // player's list, not when the button reacts.
    ASSERT_TRUE(RunUntil([&] {
        const auto& bought = live->PurchasedGrowthPackageList();
        return std::find(bought.begin(), bought.end(), "bundle_package_growth_1") != bought.end();
    }, 10));
    RunUntil([] { return !OutgameController::Instance()->IsShowLoading(); });
    Advance(0.5);
    EXPECT_FALSE(Shown(summary)) << "the purchase screen closes once the package is granted";
    EXPECT_TRUE(screen->gameObject().activeInHierarchy()) << "the track stays, refreshed";
    // the bought track's reached milestone pays its gems now
    const int32_t gems = live->TotalGem();
    // Package 1, stage 10, which stage 25 has passed. This column pays 300 gems, where the free
    // one pays 100 for the same stage.
    rewards->RequestGrowthSupportPackageReward(1, 10);
    ASSERT_TRUE(RunUntil([&] { return live->TotalGem() == gems + 300; }));

    // a page whose band the last milestone cuts: the range ends there
    EXPECT_EQ(UIPopupGrowthSupportPurchase::StageRangeText(0, 8, 160), "10~80");
    // With 8 rows to a page and 10 stages to a row, page 1 runs from 90 to 160; the last
    // milestone, 120, cuts it short. On page 0 the limit of 160 lies beyond the band, so it stays
    // 10~80.
    EXPECT_EQ(UIPopupGrowthSupportPurchase::StageRangeText(1, 8, 120), "90~120");
}

// The popup's return value and the series flag must agree: with nothing to show it returns false
// and the series goes on, and with rewards it opens and stops the series.
TEST_F(RewardFlowsTest, TheArenaFormOpensOnlyWithARewardAndThenEndsARunningSeries) {
    UIPopupReceivedReward& popup = *rewards->uiPopupReceivedReward;
    ConstantBattleData& series = ConstantBattleData::Instance();
    series.IsConstantBattle = true;
    // Clears any rewards already collected, so that the first call really has an empty set.
    popup.ItemsReset();
    EXPECT_FALSE(popup.OpenWithValues()) << "no star, daily or top-rank reward";
    EXPECT_FALSE(popup.gameObject().activeSelf());
    EXPECT_TRUE(series.IsConstantBattle) << "nothing shown: the series goes on";

    EventRewardItem star, day;
    star.rewardtype = GameItemType::GEM;
    star.reward_count = 50;
    day.rewardtype = GameItemType::GOLD;
    day.reward_count = 2000;
    popup.AddArenaStarItem(star);
    popup.AddArenaDayItem(day);
    EXPECT_TRUE(popup.IsReceivedInfo());
    EXPECT_TRUE(popup.OpenWithValues());
    Advance(0.5);
    EXPECT_TRUE(popup.gameObject().activeSelf());
    EXPECT_FALSE(series.IsConstantBattle) << "a shown reward ends the series";
    const auto rows = popup.Rows();
    // The star reward comes first and the day reward second, and each keeps its own row.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->itemCountText->text, "50");
    EXPECT_EQ(rows[1]->itemCountText->text, LanguageManager::Instance()->NumberToString(BigInteger(2000)));
    // The series data is one shared instance that outlives this test, so it is left switched off
    // for whatever runs next.
    series.IsConstantBattle = false;
}

TEST_F(RewardFlowsTest, TheNewbieCalendarSellsItsPackageAndUnlocksItsDaysOnceBought) {
    backend->IssueStoreReceipts().SetProduct(UIPopupNewbiePackageDailyReward::NEWBIE_PACKAGE_NAME, 499);
    SignInAgain(); // the catalog read with the store's price
    // Slot 3 must hold the newbie calendar; the cast gives null if another kind sits there.
    auto* calendar = dynamic_cast<UIPopupNewbiePackageDailyReward*>(rewards->dailyRewardPopups[3].get());
    ASSERT_NE(calendar, nullptr);
    rewards->ShowDailyRewardPopup(3);
    ASSERT_TRUE(RunUntil([&] { return calendar->gameObject().activeSelf(); }));
    Advance(0.5);
    ASSERT_TRUE(calendar->_purchaseButton->gameObject().activeSelf()) << "not bought yet";
    EXPECT_EQ(calendar->_buyButtonText->text, UiText("bundle_package_basic_newbie_buybuttontext") + "\n$4.99");
    EXPECT_EQ(calendar->_vipText->text, UiText("vip_point") + " +5");
    EXPECT_FALSE(calendar->refundObj->activeSelf()) << "the refund link is for the Korean text only";
    engine::SceneObject* first = Day(*calendar, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->FindChild("Get Button")->GetComponent<engine::ui::Button>()->interactable())
        << "every day is locked before the package is bought";
    ASSERT_EQ(calendar->dayTexts.size(), 7u);
    EXPECT_EQ(calendar->dayTexts[0]->color, calendar->normalColor);

    TapOn("Popup Canvas/Newbie Package Daily Reward Popup/Purchase Button");
    // Checked right after the tap, before the purchase is answered, so the button must switch
    // itself off at once and not wait for the result.
    EXPECT_FALSE(calendar->_purchaseButton->interactable()) << "one tap, one purchase";
    ASSERT_TRUE(RunUntil([&] {
        const auto& bought = live->PurchasedLimitedPackageList();
        return std::find(bought.begin(), bought.end(), "bundle_package_newbie") != bought.end();
    }, 10));
    // The list can name the package before the screen has finished with it, so the loading cover
    // must be gone before the buttons are read.
    RunUntil([] { return !OutgameController::Instance()->IsShowLoading(); });
    Advance(0.5);
    EXPECT_FALSE(calendar->_purchaseButton->gameObject().activeSelf()) << "bought: the offer goes";
    // Looked up again because the purchase may have rebuilt the rows, and the earlier pointer
    // could belong to a destroyed one.
    first = Day(*calendar, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->FindChild("Get Button")->GetComponent<engine::ui::Button>()->interactable()) << "day 1 opens";
}

} // namespace
