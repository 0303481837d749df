/*
 * Opens the outgame controller's small popups, mostly through its Show calls, and checks what the
 * player would see: texts, rows, the popup stack and the action a button runs. The fixture
 * supplies the controller, the clock and the captured log. Time moves only when a test calls Frame
 * or Advance, so a check placed before such a call sees the state right after opening, and one
 * placed after it sees the settled state. The popups are reused between openings, which is why
 * several tests open the same one again.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/SceneObject.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/InventoryModel.h"
#include "game/outgame/OutgameController.h"
#include "game/ui/popup/UIPopupCurrency.h"
#include "game/ui/shop/ListItemCurrency.h"
#include "game/ui/popup/UIPopupAdsReward.h"
#include "game/ui/popup/UIPopupGenericInfo.h"
#include "support/PopupWorld.h"
#include "support/UiTouch.h"

namespace {

class SmallDialogsTest : public testsupport::PopupWorld {};

TEST_F(SmallDialogsTest, GenericInfoShowsItsTextAndScrollsBackToTheTop) {
    game::UIPopupGenericInfo* info = controller->uiPopupGenericInfo.get();
    ASSERT_NE(info, nullptr);
    engine::ui::RectTransform* content = info->listParent.get();
    ASSERT_NE(content, nullptr);
    // The ScrollRect sits on the parent of the content it moves, so it is reached from the list
    // rather than from the popup.
    auto* scroll = content->gameObject().parent()->GetComponent<engine::ui::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    content->anchoredPosition = {0, 400}; // scrolled down by an earlier use

    controller->ShowGenericInfo("A long explanation");
    EXPECT_EQ(info->titleText->text, "title_alert");
    EXPECT_EQ(info->contentText->text, "A long explanation");
    // Must be checked before the next frame: opening switches the scroll to Unrestricted, and one
    // frame later it is Elastic again with the content back at y 0 instead of 400.
    EXPECT_EQ(scroll->movementType, engine::ui::ScrollRect::MovementType::Unrestricted);
    Frame();
    EXPECT_EQ(scroll->movementType, engine::ui::ScrollRect::MovementType::Elastic);
    EXPECT_NEAR(content->anchoredPosition.y, 0.0f, 0.01f);
    EXPECT_EQ(controller->TopPopup(), info);
}

TEST_F(SmallDialogsTest, TheCurrencyTableShowsEighteenLinesHoweverOftenItOpens) {
    auto& backend = engine::SceneObject::Create("Backend").AddComponent<game::ServerNetworkManager>();
    backend.inventory = std::make_shared<game::InventoryModel>();
    // Four digits, so that the row's value also shows the thousands separator: 1234 must read
    // "1,234".
    backend.inventory->Feather = 1234;
    game::UIPopupCurrency* popup = controller->uiPopupCurrency.get();
    ASSERT_NE(popup, nullptr);
    // Looks the rows up at the moment of the call, so calling it after the last opening counts
    // whatever all three openings left in the list.
    auto rows = [popup] {
        return popup->listParentTransform->gameObject().GetComponentsInChildren<game::ListItemCurrency>();
    };
    controller->ShowCurrencyPopup();
    Advance(0.2);
    controller->ShowCurrencyPopup(); // again while open
    Frame();
    popup->Close();
    Advance(0.2);
    controller->ShowCurrencyPopup();
    Advance(0.2);
    // Row names count from 01 while the vector counts from 0, so index 5 is the row ending in 06
    // and index 17 the last of the 18.
    const auto lines = rows();
    ASSERT_EQ(lines.size(), 18u) << "not 36";
    EXPECT_EQ(lines[0]->nameText->text, "Currency_01");
    EXPECT_EQ(lines[17]->nameText->text, "Currency_18");
    EXPECT_EQ(lines[5]->acquisitionText->text, "Acquisition_method_06");
    EXPECT_EQ(lines[5]->locationText->text, "Usage_location_06");
    EXPECT_EQ(lines[5]->valueText->text, "1,234") << "feathers, row 6";
    EXPECT_TRUE(lines[5]->valueText->gameObject().activeSelf());
    EXPECT_EQ(controller->TopPopup(), popup);
}

TEST_F(SmallDialogsTest, PopupsThatNeedValuesOnlyWarnWhenOpenedWithout) {
    // Calling Open directly skips the Show calls that hand over the values. Both popups must then
    // stay off the stack, leaving its count at 0, and each logs its own warning.
    controller->uiPopupGenericInfo->Open();
    controller->uiPopupAdsReward->Open();
    EXPECT_EQ(controller->OpenedPopupStackCount(), 0);
    EXPECT_TRUE(Logged("UIPopupGenericInfo shouldn't be open without parameters"));
    EXPECT_TRUE(Logged("UIPopupAdsReward shouldn't be open without parameters"));
}

TEST_F(SmallDialogsTest, TheAdOfferRunsItsActionOnceOnAcceptAndNoneOnCancel) {
    int watched = 0;
    controller->ShowPopupAdsRewardQuest("title_alert", "message_buff_offer", "btn_ads_watch", [&] { ++watched; });
    game::UIPopupAdsReward* offer = controller->uiPopupAdsReward.get();
    EXPECT_EQ(offer->_titleText->text, "title_alert");
    EXPECT_EQ(offer->_acceptButtonText->text, "btn_ads_watch");
    EXPECT_EQ(offer->_cancelButtonText->text, "button_common_cancel");
    // Lets the opening finish before the tap.
    Advance(0.2);
    testsupport::Tap(offer->_acceptButtonText->gameObject());
    testsupport::Tap(offer->_acceptButtonText->gameObject()); // closing: no second video
    EXPECT_EQ(watched, 1);
    Advance(0.2);
    EXPECT_FALSE(offer->gameObject().activeSelf());

    // The same popup is offered again with a fresh action. The count staying at 1 shows that
    // cancel runs neither this action nor the one from the first offer.
    controller->ShowPopupAdsRewardQuest("title_alert", "message_buff_offer", "btn_ads_watch", [&] { ++watched; });
    Advance(0.2);
    testsupport::Tap(offer->_cancelButtonText->gameObject());
    Advance(0.2);
    EXPECT_EQ(watched, 1);
    EXPECT_FALSE(offer->gameObject().activeSelf());
}

} // namespace
