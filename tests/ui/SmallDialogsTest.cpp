#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/outgame/OutgameController.h"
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
    auto* scroll = content->gameObject().parent()->GetComponent<engine::ui::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    content->anchoredPosition = {0, 400}; // scrolled down by an earlier use

    controller->ShowGenericInfo("A long explanation");
    EXPECT_EQ(info->titleText->text, "title_alert");
    EXPECT_EQ(info->contentText->text, "A long explanation");
    EXPECT_EQ(scroll->movementType, engine::ui::ScrollRect::MovementType::Unrestricted);
    Frame();
    EXPECT_EQ(scroll->movementType, engine::ui::ScrollRect::MovementType::Elastic);
    EXPECT_NEAR(content->anchoredPosition.y, 0.0f, 0.01f);
    EXPECT_EQ(controller->TopPopup(), info);
}

TEST_F(SmallDialogsTest, PopupsThatNeedValuesOnlyWarnWhenOpenedWithout) {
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
    Advance(0.2);
    testsupport::Tap(offer->_acceptButtonText->gameObject());
    testsupport::Tap(offer->_acceptButtonText->gameObject()); // closing: no second video
    EXPECT_EQ(watched, 1);
    Advance(0.2);
    EXPECT_FALSE(offer->gameObject().activeSelf());

    controller->ShowPopupAdsRewardQuest("title_alert", "message_buff_offer", "btn_ads_watch", [&] { ++watched; });
    Advance(0.2);
    testsupport::Tap(offer->_cancelButtonText->gameObject());
    Advance(0.2);
    EXPECT_EQ(watched, 1);
    EXPECT_FALSE(offer->gameObject().activeSelf());
}

} // namespace
