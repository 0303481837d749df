/*
 * Sells raid tickets in slider steps at one gem per ticket. Open sets the lowest step, slider
 * moves update the amount and the button, and the purchase reads the amount back from the gem
 * label, which is therefore state and not just display.
 */
#include "game/ui/raid/UIPopupRaidTicketPurchase.h"

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/OutgameShop.h"
#include "game/shell/Numbers.h"
#include "game/ui/UiText.h"

namespace game {

namespace {

bool GemsCover(int32_t amount) {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    return live && live->TotalGem() >= amount;
}

} // namespace

int32_t UIPopupRaidTicketPurchase::AmountOf(float sliderValue) {
    return static_cast<int32_t>(TruncateToInt64(static_cast<double>(sliderValue) * kTicketsPerStep));
}

void UIPopupRaidTicketPurchase::Open() {
    UIPopup::Open();
    SetLabel(ticketStartValueText, "100");
    SetLabel(ticketMaxValueText, "10,000");
    SetLabel(gemValueText, "100");
    if (engine::ui::Slider* slider = ticketSilder.get()) {
        slider->SetWholeNumbers(true);
        slider->SetMinValue(1);
        slider->SetMaxValue(kMostSteps);
        // Set without notifying, so OnRaidTicketSlider does not run; the label above and the
        // button below must match step 1 by hand.
        slider->SetValueWithoutNotify(1);
    }
    if (purchaseButton) purchaseButton->SetInteractable(GemsCover(kTicketsPerStep));
}

void UIPopupRaidTicketPurchase::OnRaidTicketSlider(float value) {
    const int32_t amount = AmountOf(value);
    if (purchaseButton) purchaseButton->SetInteractable(GemsCover(amount));
    // Plain digits without a thousands separator, because OnPurchaseButtonClicked parses this
    // text.
    SetLabel(gemValueText, std::to_string(amount));
}

void UIPopupRaidTicketPurchase::OnPurchaseButtonClicked() {
    const auto amount = ParseInt32(gemValueText ? gemValueText->text : std::string());
    // A missing or unreadable label buys nothing.
    if (amount) OutgameShop::PurchaseRaidTicket(*amount);
}

} // namespace game
