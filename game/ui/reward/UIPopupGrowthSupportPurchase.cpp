/*
 * Shows the summary of one growth package and passes its purchase to the shop. The builder creates
 * the popup hidden, OpenWithValues fills it and stores the package id, and the purchase button
 * sends that stored id on. OpenWithValues therefore has to run before a purchase can name the
 * right package.
 */
#include "game/ui/reward/UIPopupGrowthSupportPurchase.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/OutgameShop.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"

namespace game {

// ---- layout --------------------------------------------------------------------------------------------
// 1000 x 620: title, the package's summary, the price on the buy button and a close button beside it
UIPopupGrowthSupportPurchase& BuildUIPopupGrowthSupportPurchase(engine::SceneObject& canvas) {
    using namespace layout;
    auto& popup = PopupRoot<UIPopupGrowthSupportPurchase>(canvas, "Growth Support Purchase Popup", {1000, 620});
    engine::SceneObject* o = &popup.gameObject();
    Label("Title Text", o, {900, 80}, {0, 240}, 44).SetText("GROWTH PACKAGE");
    popup.packageInfoText = engine::Ref<engine::ui::Text>(Label("Package Info Text", o, {900, 300}, {0, 40}, 32));
    engine::ui::Text* label = nullptr;
    // LabelledButton hands the button's text back through label, which starts null, so this call
    // has to come before the reference to it is taken below.
    LabelledButton("Purchase Button", o, {180, -220}, label).onClick.AddListener(popup, [&popup] { popup.OnPurchaseButton(); });
    popup.purchaseButtonText = engine::Ref<engine::ui::Text>(*label);
    TextButton("Close Button", o, {-180, -220}, UiText("button_common_cancel")).onClick.AddListener(popup, [&popup] { popup.Close(); });
    o->SetActive(false);
    return popup;
}

// ---- behaviour -----------------------------------------------------------------------------------------

std::string UIPopupGrowthSupportPurchase::StageRangeText(int32_t page, int32_t levelSection, int32_t maxLevel) {
    // Follows the same bands as the milestone tabs, with pages counted from 0. For page 1,
    // levelSection 10 and maxLevel 150, from is 110 and to is the smaller of 200 and 150, giving
    // "110~150".
    const int32_t from = 10 * levelSection * page + 10;
    const int32_t to = std::min(levelSection * (10 * page + 10), maxLevel);
    return Format("{0}~{1}", from, to);
}

// Overrides the plain open without calling the base class, so the popup is not opened with stale
// or empty values.
void UIPopupGrowthSupportPurchase::Open() {
    Debug::LogWarning("UIPopupGrowthSupportPurchase shouldn't be open without parameters");
}

void UIPopupGrowthSupportPurchase::OpenWithValues(int32_t page, const std::string& id, int32_t vipReward,
                                                  int32_t gemReward, int32_t gemStageReward, const std::string& price) {
    UIPopup::Open();
    // Kept for OnPurchaseButton, which gets no arguments of its own.
    packageId = id;
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    const SettingModel* setting = live ? live->Setting() : nullptr;
    const std::string range = StageRangeText(page, setting ? setting->GrowthSupportStageSection : 0,
                                             setting ? setting->MaxGrowthSupportStage : 0);
    // A package without gems of its own (gemReward 0) uses the shorter text. The arguments are
    // positional, so both texts must number VIP points as 0, gems per milestone as 1 and the stage
    // range as 2; only the longer one has a 3.
    SetLabel(packageInfoText, gemReward != 0
                                  ? Format(UiText("growth_support_info_gemReward"), vipReward, gemStageReward, range, gemReward)
                                  : Format(UiText("growth_support_info"), vipReward, gemStageReward, range));
    SetLabel(purchaseButtonText, price);
}

void UIPopupGrowthSupportPurchase::OnPurchaseButton() { OutgameShop::PurchaseGrowthPackage(packageId); }

} // namespace game
