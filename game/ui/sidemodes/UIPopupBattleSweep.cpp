/*
 * Lets the player choose a number of sweep runs and hands that number to the caller's action.
 * OpenWithValues must come first: it stores the price list and action, takes a snapshot of what
 * the player can spend and sets the slider to one run. Slider moves then reprice the choice
 * through PriceOf, and the button checks the price once more before calling the action.
 */
#include "game/ui/sidemodes/UIPopupBattleSweep.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/InventoryModel.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/Numbers.h"
#include "game/ui/UiText.h"

namespace game {

namespace {

// Rounds a slider position down to whole runs, so 3.7 gives 3. NaN and infinity give 0, which the
// slider handler treats as nothing chosen.
int32_t Runs(float value) { return std::isfinite(value) ? TruncateToInt32(std::floor(value)) : 0; }

} // namespace

// With prices 100, 150 and 200, a count of 2 costs 250 and a count of 9 is cut to the list and
// costs 450. Negative counts cost 0. The sum is 64-bit, so large prices do not overflow it.
int64_t UIPopupBattleSweep::PriceOf(int32_t count) const {
    int64_t price = 0;
    const auto n = static_cast<size_t>(std::clamp<int64_t>(count, 0, static_cast<int64_t>(dailyTicketList.size())));
    for (size_t i = 0; i < n; ++i) price += dailyTicketList[i];
    return price;
}

// Still shows the dialog, but with the prices, action and labels left as they were.
void UIPopupBattleSweep::Open() {
    UIPopup::Open();
    Debug::LogWarning("UIPopupBattleSweep shouldn't be open without parameters");
}

void UIPopupBattleSweep::OpenWithValues(const std::string& descTextKey, std::vector<int32_t> ticketList,
                                        std::function<void(int32_t)> action, int32_t ticketImgNum) {
    UIPopup::Open();
    // a caller always offers one run at least
    if (ticketList.empty()) ticketList.push_back(0);
    dailyTicketList = std::move(ticketList);
    actionCallback = std::move(action);
    const std::string mode = UiText(descTextKey);
    SetLabel(titleText, mode + " " + UiText("title_sweep_battle"));
    SetLabel(contentText, Format(UiText("desc_sweep_battle"), mode));
    const auto runs = static_cast<int32_t>(dailyTicketList.size());
    if (engine::ui::Slider* slider = sweepValueSlider.get()) {
        slider->SetWholeNumbers(true);
        slider->SetMinValue(1);
        slider->SetMaxValue(static_cast<float>(runs));
        // The slider is set silently, so OnsweepSlider does not run and the labels and button
        // below are set by hand for one run.
        slider->SetValueWithoutNotify(1);
    }
    SetLabel(sweepGemStartValueText, "1");
    SetLabel(sweepGemMaxValueText, std::to_string(runs));
    SetLabel(sweepCountText, "1");
    SetLabel(sweepValueText, std::to_string(dailyTicketList.front()));
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    const InventoryModel* inventory = live ? live->Inventory() : nullptr;
    if (live) {
        if (ticketImgNum == 0) _currency = live->TotalGem();
        else if (ticketImgNum == 1 && inventory) _currency = int64_t{inventory->KeyOfAngel} + live->michaelLeftEnterCount;
        else if (ticketImgNum == 2 && inventory) _currency = int64_t{inventory->KeyOfUriel} + live->urielLeftEnterCount;
    }
    if (engine::ui::Button* button = sweepButton.get()) button->SetInteractable(_currency >= dailyTicketList.front());
    if (engine::ui::Image* icon = ticketImg.get())
        if (ticketImgNum >= 0 && ticketImgNum < static_cast<int32_t>(ticketImgList.size())) icon->color = ticketImgList[ticketImgNum];
}

void UIPopupBattleSweep::OnsweepSlider(float value) {
    const int32_t runs = Runs(value);
    const int64_t price = PriceOf(runs);
    // Zero runs would cost nothing and pass the price test, so they are excluded separately.
    if (engine::ui::Button* button = sweepButton.get()) button->SetInteractable(runs != 0 && _currency >= price);
    SetLabel(sweepValueText, std::to_string(price));
    SetLabel(sweepCountText, std::to_string(runs));
}

void UIPopupBattleSweep::OnsweepButtonClicked() {
    const engine::ui::Slider* slider = sweepValueSlider.get();
    const int32_t runs = std::max(slider ? Runs(slider->value()) : 1, 1);
    const int64_t price = PriceOf(runs);
    // the action may open another screen: this one closes first
    auto action = actionCallback;
    Close();
    // The price is compared with the currency taken at opening, not a fresh balance. The local
    // copy of the action also stays intact if the action reopens this dialog and replaces
    // actionCallback.
    if (_currency >= price && action) action(runs);
}

} // namespace game
