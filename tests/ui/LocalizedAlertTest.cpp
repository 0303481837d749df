/*
 * Checks which text reaches the player when alerts, network errors and the cooldown toast look up
 * their words in the language tables. The fixture adds the language manager to the popup world,
 * and each test raises one message and reads the label it ended up in. Lookups that find nothing
 * must still show something: the key itself or the general network error.
 */
#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/popup/UIPopupAlert.h"
#include "game/ui/popup/UIPopupToast.h"
#include "support/PopupWorld.h"

namespace {

using game::UIManager;
using game::UIPopupAlert;

// The popup frame with the game's language tables (English).
class LocalizedAlertTest : public testsupport::PopupWorld {
protected:
    void SetUp() override {
        engine::SceneObject::Create("Managers").AddComponent<game::LanguageManager>();
        ASSERT_NE(game::LanguageManager::Instance(), nullptr);
    }
    // Takes the last alert under the popup canvas, or null when there is none.
    UIPopupAlert* LastAlert() {
        auto alerts = AlertsUnder(UIManager::kPopupCanvas);
        return alerts.empty() ? nullptr : alerts.back()->GetComponent<UIPopupAlert>();
    }
};

TEST_F(LocalizedAlertTest, AKeyOnlyInTheNetErrorTableShowsThatTextWithItsCode) {
    // The last argument is the code, which is appended straight after the sentence.
    ui->ShowAlertLocalized("ARGS_SETTING_ERROR", {}, {}, false, false, 1003);
    UIPopupAlert* alert = LastAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->contentText->text, "A request setting is invalid.CODE: 1003");
}

TEST_F(LocalizedAlertTest, AKeyInNeitherTableShowsTheKey) {
    ui->ShowAlertLocalized("message_no_such_text");
    ASSERT_NE(LastAlert(), nullptr);
    EXPECT_EQ(LastAlert()->contentText->text, "message_no_such_text");
}

TEST_F(LocalizedAlertTest, ButtonLabelsComeFromTheUiTable) {
    ui->ShowAlert("question", [] {}, [] {}, false, true);
    UIPopupAlert* alert = LastAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->acceptButtonText->text, game::LanguageManager::Instance()->GetTextData(
                                                  game::LanguageDataType::UI, "button_common_yes"));
    // This check and the next are needed because an empty text or the bare key on both sides would
    // satisfy the comparison above.
    EXPECT_FALSE(alert->acceptButtonText->text.empty());
    EXPECT_NE(alert->acceptButtonText->text, "button_common_yes");
}

struct NetErrorCase {
    int code;
    const char* text;
};

TEST_F(LocalizedAlertTest, NetErrorTextsFallBackToNetErrorWithTheCode) {
    // A code with a text of its own shows it without the number; the others get the general
    // sentence with the code in brackets.
    const NetErrorCase cases[] = {
        {0, "A network error has occurred.(0)"},
        {-10011, "Not enough currency."},
        {-10206, "A network error has occurred.(-10206)"}, // a code without a name
        {-10202, "A network error has occurred.(-10202)"}, // a name without a text
        {-10008, "This content is coming soon."},
        {-10201, "The arena season has not been reset yet. Please try again later."},
    };
    for (const auto& c : cases) EXPECT_EQ(game::OutgameController::NetErrorMessage(c.code), c.text) << c.code;
}

TEST_F(LocalizedAlertTest, TheCooldownToastShowsTheSecondsLeft) {
    engine->manualClock()->Advance(10);
    Frame();
    game::OutgameController::StampNetworkSuccess(controller->TimeGuildFunction);
    Advance(1.0);
    // Asking is also what raises the toast: nothing else in this test writes the text checked
    // next. One second after the stamp the cooldown still holds, with one more second to wait.
    EXPECT_TRUE(controller->IsNetworkCooldown(controller->TimeGuildFunction));
    EXPECT_EQ(controller->uiPopupToast->toastText->text, "Please try again in 1 seconds.");
}

} // namespace
