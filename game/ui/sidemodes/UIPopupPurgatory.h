// Purgatory's lobby: the floor to fight next with its reward and first-clear reward, the reward of a
// sweep of the highest cleared floor, the day's entries, and the battle and sweep buttons with the gem
// price of the extra entries. The free entries are swept several at a time through the batch panel;
// an extra entry is swept alone.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Ref.h"
#include "game/model/GameItemType.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Button;
class Image;
class Slider;
class Text;
} // namespace engine::ui

namespace game {

/// The batch-sweep panel inside the lobby: a slider of 1 to the free entries left.
class UIPopupPurgatoryBatchSweep : public engine::Behaviour {
public:
    template <class T> using Ref = engine::Ref<T>;
    int32_t _sweepCount = 0;
    Ref<engine::ui::Slider> slider;
    Ref<engine::ui::Text> endValueText, buttonText;
    Ref<engine::ui::Button> button;

    void OpenUI();
    void CloseUI();
    void Init();
    void OnChangedValue(float value);
    void OnClickBatchSweepButton();
};

/// One reward slot: its icon and amount.
struct PurgatoryRewardSlot {
    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::ui::Text> amount;
};

class UIPopupPurgatory : public UIPopup {
public:
    template <class T> using Ref = engine::Ref<T>;
    Ref<engine::ui::Text> floorText, infoText;
    Ref<engine::ui::Button> battleButton, sweepButton;
    Ref<engine::ui::Text> battleButtonText, sweepButtonText, battlePriceText, sweepPriceText;
    Ref<engine::ui::Image> battleGemImage, sweepGemImage;
    Ref<engine::SceneObject> battlePrice, sweepPrice;
    Ref<engine::SceneObject> sweepRewardBox;
    PurgatoryRewardSlot sweepReward, battleReward, firstClearReward;
    Ref<engine::ui::Text> firstClearCaption;
    Ref<engine::ui::Image> rewardBackground;
    Ref<engine::SceneObject> checkMark;
    Ref<UIPopupPurgatoryBatchSweep> batchSweep;
    /// The six reward icons: gem, feather, gold, heart, enhance stone, echo stone.
    std::vector<engine::Color> rewardIcons;

    void Open() override;
    void Close() override;
    void Refresh() override { RefreshPopupText(); }
    void RefreshPopupText();
    void RefreshButtonInteractable(bool isExEnter, bool isMaxFloor, bool isFirstFloor);
    void SetTextSize(bool isExEnter, bool isMaxFloor, bool isFirstFloor);
    /// Writes the item's icon and amount into the slot; an unknown type leaves it unchanged.
    void SetRewardUI(const PurgatoryRewardSlot& slot, GameItemType type, const std::string& amount);
    void OnBattleClick();
    void OnSweepClick();
    void OnInfoButtonClicked();

    /// The gem price of the next extra entry: the price list by the entries left, its last entry at 0.
    static int32_t ExEnterPrice(int32_t leftEnterCount, const std::vector<int32_t>& costs);

private:
    double lastBattleClick = 0;
};

} // namespace game
