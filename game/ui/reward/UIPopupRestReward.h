// The supply box: the gold of the time away (already added), the minutes of it against the day's
// limit, the OK button and the advert that triples the box.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/Ref.h"
#include "game/shell/BigInteger.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace game {

class UIPopupRestReward : public UIPopup {
public:
    engine::Ref<engine::ui::Text> goldRewardInfoText, totalRestTimeInfoText, maxRestTimeInfoText;
    engine::Ref<engine::ui::Image> rewardSlider;
    engine::Ref<engine::SceneObject> longOkButton, doubleRewardButton;
    int32_t restHours = 0; // minutes, as the box counts them
    BigInteger rewadGold;
    bool isOwnedBasicPackage = false;
    std::function<void()> onDoubleReward;

    void OpenWithValues(int32_t restMinutes, const BigInteger& gold, bool ownedBasicPackage, std::function<void()> onDouble);
    /// The box needs its values: this only warns.
    void Open() override;
    void Refresh() override;
    void OnOkButtonClicked();
    void OnDoubleRewardButtonClicked();
    /// The slider's fill: the minutes against a day, within [0, 1].
    static float SliderValue(int32_t restMinutes);
};

} // namespace game
