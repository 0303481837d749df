// The summary shown before a growth package is bought: its VIP points, the gems of each milestone, the
// stage range its page covers and the package's own gems, and the store's price on the buy button.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Ref.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Text;
}

namespace game {

class UIPopupGrowthSupportPurchase : public UIPopup {
public:
    engine::Ref<engine::ui::Text> packageInfoText, purchaseButtonText;
    std::string packageId;

    /// The package's values are needed: this only warns.
    void Open() override;
    void OpenWithValues(int32_t page, const std::string& id, int32_t vipReward, int32_t gemReward,
                        int32_t gemStageReward, const std::string& price);
    /// Buys the package in the store; the purchase grants it.
    void OnPurchaseButton();
    /// "from~to": the milestones of a page of levelSection milestones, cut at the last one shown.
    static std::string StageRangeText(int32_t page, int32_t levelSection, int32_t maxLevel);
};

UIPopupGrowthSupportPurchase& BuildUIPopupGrowthSupportPurchase(engine::SceneObject& canvas);

} // namespace game
