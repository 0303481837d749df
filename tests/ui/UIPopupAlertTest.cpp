/*
 * Shows alerts through the UI manager, finds them under their canvas and answers them by button or
 * back key, counting which callback ran. An alert ignores input while it opens or closes, so the
 * tests advance 0.2 seconds between showing, answering and checking that it is gone. The last
 * tests turn to the manager itself: finding canvases by name, choosing currency icons and clearing
 * the touch flags.
 */
#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "game/shell/UIManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/WidgetDump.h"
#include "game/ui/popup/UIPopupAlert.h"
#include "support/PopupWorld.h"

namespace {

using game::UIManager;
using game::UIPopupAlert;

class UIPopupAlertTest : public testsupport::PopupWorld {
protected:
    // Gives null both when there is no alert and when there are several, so a test that asserts
    // non-null also proves that exactly one was shown.
    UIPopupAlert* OnlyAlert(const std::string& canvas = UIManager::kPopupCanvas) {
        auto alerts = AlertsUnder(canvas);
        return alerts.size() == 1 ? alerts[0]->GetComponent<UIPopupAlert>() : nullptr;
    }
    // Counters rather than flags, so that a callback running twice is seen as 2 instead of passing
    // as true.
    int accepted = 0, cancelled = 0;
    // The action captures the fixture, so it may be called at any time up to the end of the test
    // but not after it.
    UIManager::Action Accept() {
        return [this] { ++accepted; };
    }
    UIManager::Action Cancel() {
        return [this] { ++cancelled; };
    }
};

TEST_F(UIPopupAlertTest, WithoutACancelActionTheOneButtonFormIsUsedEvenForYesNo) {
    // The empty third argument is the missing cancel action, and the final true asks for yes/no
    // labels. The missing action decides the form, while the yes/no choice still decides the label
    // of the one button left.
    ui->ShowAlert("text", Accept(), {}, false, true);
    UIPopupAlert* alert = OnlyAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_NE(alert->gameObject().name().find("Alert 1 Popup"), std::string::npos);
    // The one-button form has no cancel label at all, so code that handles both forms must check
    // this reference before using it.
    EXPECT_FALSE(alert->cancelButtonText);
    EXPECT_EQ(alert->acceptButtonText->text, "button_common_yes");
    EXPECT_EQ(alert->contentText->text, "text");
}

// One yes/no choice with the two labels it must produce.
struct LabelCase {
    bool showYesNo;
    const char* accept;
    const char* cancel;
};

TEST_F(UIPopupAlertTest, ButtonLabelsFollowTheYesNoChoice) {
    for (LabelCase c : {LabelCase{true, "button_common_yes", "button_common_no"},
                        LabelCase{false, "button_common_ok", "button_common_cancel"}}) {
        ui->ShowAlert("question", Accept(), Cancel(), false, c.showYesNo);
        auto alerts = AlertsUnder(UIManager::kPopupCanvas);
        ASSERT_FALSE(alerts.empty());
        // The alert of the first round is still open in the second, so the newest one is taken
        // from the back of the list; OnlyAlert would give null here.
        auto* alert = alerts.back()->GetComponent<UIPopupAlert>();
        EXPECT_NE(alert->gameObject().name().find("Alert 2 Popup"), std::string::npos);
        EXPECT_EQ(alert->acceptButtonText->text, c.accept);
        EXPECT_EQ(alert->cancelButtonText->text, c.cancel);
    }
}

TEST_F(UIPopupAlertTest, BackKeyRunsCancelOnTwoButtonsAndAcceptOnOne) {
    ui->ShowAlert("two", Accept(), Cancel());
    // The back key is ignored during the opening, so without this wait neither callback would run.
    Advance(0.2);
    PressBack();
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(accepted, 0);
    // Gives the first alert time to close before the next is shown, so that the second back key
    // can reach only the one-button alert.
    Advance(0.2);

    ui->ShowAlert("one", Accept());
    Advance(0.2);
    PressBack();
    EXPECT_EQ(accepted, 1);
    // Still 1 from the first alert: the one-button form counted as an accept and added no cancel.
    EXPECT_EQ(cancelled, 1);
}

TEST_F(UIPopupAlertTest, ButtonsAndBackKeyAreIgnoredWhileAnimatingSoNothingRunsTwice) {
    ui->ShowAlert("text", Accept(), Cancel());
    UIPopupAlert* alert = OnlyAlert();
    ASSERT_NE(alert, nullptr);
    alert->OnAcceptButton(); // opening
    PressBack();             // still opening
    // Neither counter ever goes down, so a sum of 0 proves that both callbacks stayed unused.
    EXPECT_EQ(accepted + cancelled, 0);
    Advance(0.2);
    // The opening is over, so this press counts and starts the closing. The press and the Close
    // after it arrive during that closing and must add nothing: accepted stays 1 and cancelled 0.
    alert->OnAcceptButton();
    alert->OnAcceptButton(); // closing
    alert->Close();          // closing
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(cancelled, 0);
}

TEST_F(UIPopupAlertTest, AClosedAlertDestroysItself) {
    ui->ShowAlert("text", Accept());
    // A Ref turns false once its object is destroyed, which is what the test checks after the
    // closing. A plain pointer would be left dangling and could not be asked.
    engine::Ref<UIPopupAlert> alert(OnlyAlert());
    ASSERT_TRUE(alert);
    Advance(0.2);
    alert->OnAcceptButton();
    Advance(0.2);
    EXPECT_FALSE(alert);
    EXPECT_TRUE(AlertsUnder(UIManager::kPopupCanvas).empty());
}

TEST_F(UIPopupAlertTest, OverFadeAlertsGoToTheCanvasOverLoading) {
    // The fourth argument sends the alert to the other canvas. Checking that the usual canvas is
    // empty rules out that it was shown on both.
    ui->ShowAlert("text", Accept(), {}, true);
    EXPECT_NE(OnlyAlert(UIManager::kPopupCanvasOverLoading), nullptr);
    EXPECT_TRUE(AlertsUnder(UIManager::kPopupCanvas).empty());
}

TEST_F(UIPopupAlertTest, WithoutThePopupCanvasNothingShowsAndNoCallbackRuns) {
    // The canvas is removed and a frame run before the alert is requested. The call must then
    // return without a crash and without treating the missing alert as an answer.
    engine::Destroy(*popupCanvas);
    Frame();
    ui->ShowAlert("text", Accept(), Cancel());
    Advance(0.5);
    EXPECT_EQ(accepted + cancelled, 0);
}

TEST_F(UIPopupAlertTest, LocalizedAlertAppendsTheErrorCode) {
    // The last argument is the error code, added to the end of the looked-up text. The labels and
    // texts expected in these tests are the keys themselves, so "message_etc" stands for the
    // message.
    ui->ShowAlertLocalized("message_etc", Accept(), {}, false, false, 1003);
    UIPopupAlert* alert = OnlyAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->contentText->text, "message_etcCODE: 1003");
}

TEST_F(UIPopupAlertTest, TheWidgetDumpShowsTheOpenAlertOnTheShownCanvasesOnly) {
    ui->ShowAlert("Quit now?", Accept(), Cancel(), false, true);
    Advance(0.2);
    std::string dump = engine::ui::DumpVisibleCanvases();
    EXPECT_NE(dump.find("Alert 2 Popup"), std::string::npos) << dump;
    // The dump puts texts in quotes, so the search includes them and matches the shown text
    // itself. Each check prints the whole dump when it fails.
    EXPECT_NE(dump.find("\"Quit now?\""), std::string::npos) << dump;
    EXPECT_EQ(dump.find("Loading Canvas"), std::string::npos) << dump;
    EXPECT_EQ(dump.find("Toast Popup"), std::string::npos) << dump; // inactive until a toast shows
}

TEST_F(UIPopupAlertTest, OpenWithoutValuesOnlyWarns) {
    // Builds the popup directly instead of through ShowAlert, so no values have been handed over
    // when Open is called. It must log the warning and stay inactive.
    auto& alert = MakePopup<UIPopupAlert>("Alert 1 Popup");
    alert.Open();
    EXPECT_FALSE(alert.gameObject().activeSelf());
    EXPECT_TRUE(Logged("UIPopupAlert shouldn't be open without parameters"));
}

TEST_F(UIPopupAlertTest, MissingCanvasWarnsTwiceAndIsLookedUpAgainLater) {
    // Clears what the setup logged, so that the exact count of 2 covers this one ShowCanvas call.
    logLines.clear();
    ui->ShowCanvas("Nowhere Canvas");
    EXPECT_EQ(std::count(logLines.begin(), logLines.end(), "The canvas with name of Nowhere Canvasisn't exist."), 2);
    EXPECT_FALSE(ui->IsShowCanvas("Nowhere Canvas"));

    // Created only after the failed lookup. Finding it now shows that the manager does not
    // remember a name as missing.
    auto& late = engine::SceneObject::Create("Nowhere Canvas");
    late.AddComponent<engine::ui::Canvas>();
    // Hiding first gives a known starting state, so the true after ShowCanvas is a change made by
    // that call.
    ui->HideCanvas("Nowhere Canvas");
    EXPECT_FALSE(ui->IsShowCanvas("Nowhere Canvas"));
    ui->ShowCanvas("Nowhere Canvas");
    EXPECT_TRUE(ui->IsShowCanvas("Nowhere Canvas"));
}

TEST_F(UIPopupAlertTest, CurrencyIconsAndTypesWithout) {
    // A type without an icon falls back to an empty sprite, so a missing icon fails the name
    // comparison instead of reading an empty optional.
    auto name = [&](game::GameItemType type) { return ui->GetSprite(type).value_or(engine::ui::Sprite{}).name; };
    EXPECT_EQ(name(game::GameItemType::GOLD), "icon_gold");
    EXPECT_EQ(name(game::GameItemType::RUNEDUST), "icon_rune_powder");
    EXPECT_EQ(name(game::GameItemType::ENCHANT_SCROLL_MERCENARY), "scrollMercenary");
    // Types with no currency icon give an empty optional, so callers have to check before using
    // the result.
    EXPECT_FALSE(ui->GetSprite(game::GameItemType::BUNDLE));
    EXPECT_FALSE(ui->GetSprite(game::GameItemType::WEAPON));
    EXPECT_FALSE(ui->GetSprite(""));
}

TEST_F(UIPopupAlertTest, ResetInputValuesClearsTheTouchIntents) {
    // Each value is first moved away from its cleared state, otherwise a reset that did nothing
    // would pass as well.
    ui->IsTouchedForAttackRecently = true;
    ui->SelectedSkillIndex = 2;
    ui->IsTouchedForMoveRecently = true;
    ui->NeedUIForBoss = true;
    ui->IsTouchedForMercenarySkillRecently = true;
    ui->ResetInputValues();
    EXPECT_FALSE(ui->IsTouchedForAttackRecently);
    EXPECT_EQ(ui->SelectedSkillIndex, 0);
    EXPECT_FALSE(ui->IsTouchedForMoveRecently);
    EXPECT_FALSE(ui->NeedUIForBoss);
    EXPECT_TRUE(ui->IsTouchedForMercenarySkillRecently); // not one of the four
}

} // namespace
