// The raid ticket purchase: a slider of 1 to 100 steps of 100 tickets, one gem each; the button is
// enabled while the gems cover the amount. The server takes the gems and grants the tickets.
#pragma once

#include <cstdint>

#include "engine/Ref.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Button;
class Slider;
class Text;
} // namespace engine::ui

namespace game {

class UIPopupRaidTicketPurchase : public UIPopup {
public:
    template <class T> using Ref = engine::Ref<T>;

    Ref<engine::ui::Text> ticketStartValueText, ticketMaxValueText;
    /// The amount: also the value that is sent.
    Ref<engine::ui::Text> gemValueText;
    Ref<engine::ui::Slider> ticketSilder;
    Ref<engine::ui::Button> purchaseButton;

    static constexpr int32_t kTicketsPerStep = 100;
    static constexpr int32_t kMostSteps = 100;

    /// Tickets (and gems) for a slider value: v x 100, truncated.
    static int32_t AmountOf(float sliderValue);

    void Open() override;
    void OnRaidTicketSlider(float value);
    void OnPurchaseButtonClicked();
};

} // namespace game
