// The sweep dialog of the battle modes: the player picks how many runs to claim without fighting; the
// caller names each successive run's price (entries or gems), the dialog checks that the player can pay
// and hands the count to the caller's action.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Button;
class Image;
class Slider;
class Text;
} // namespace engine::ui

namespace game {

class UIPopupBattleSweep : public UIPopup {
public:
    template <class T> using Ref = engine::Ref<T>;

    Ref<engine::ui::Text> titleText, contentText;
    Ref<engine::ui::Text> sweepGemStartValueText, sweepGemMaxValueText;
    Ref<engine::ui::Text> sweepCountText, sweepValueText;
    Ref<engine::ui::Slider> sweepValueSlider;
    Ref<engine::ui::Button> sweepButton;
    Ref<engine::ui::Image> ticketImg;
    /// The price icons by ticket image number: 0 gems, 1 Michael's key, 2 Uriel's key.
    std::vector<engine::Color> ticketImgList;
    /// The price of the 1st, 2nd, ... run offered; its length is the number of runs offered.
    std::vector<int32_t> dailyTicketList;
    std::function<void(int32_t)> actionCallback;

    /// The only proper opening: the mode's text key, the prices, the action and the price icon.
    void OpenWithValues(const std::string& descTextKey, std::vector<int32_t> ticketList,
                        std::function<void(int32_t)> action, int32_t ticketImgNum);
    void Open() override;
    void OnsweepSlider(float value);
    void OnsweepButtonClicked();

    /// What the player pays with, taken at the opening.
    int64_t Currency() const { return _currency; }
    /// The sum of the first `count` prices.
    int64_t PriceOf(int32_t count) const;

private:
    int64_t _currency = 0;
};

} // namespace game
