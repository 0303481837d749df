// Growth support: a tab per band of milestones (10 stages each), each milestone a row with the free
// track and the two bought growth packages of the tab. The backend grants every claim; the screen only
// shows what is claimed, reachable or locked.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Button;
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

class ListItemGrowthSupportReward2 : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> requireLevelText;
    std::array<engine::Ref<engine::ui::Text>, 3> gemAmountTextList;
    std::array<engine::Ref<engine::ui::Button>, 3> gainButtonList;
    std::array<engine::Ref<engine::SceneObject>, 3> gainedTextList;
    int32_t requireStage = 0;
    bool isOwnedGrowthSupport1 = false;
    bool isOwnedGrowthSupport2 = false;
    double lastClickTimeStampMilliseconds = 0;
    int32_t _page = 0;

    /// One track's look: locked (a button that cannot be pressed), claimable, or claimed (its mark).
    struct Track {
        bool available = true;
        bool locked = true;
    };
    void UpdateEntity(int32_t page, int32_t stage, Track free, bool owned1, Track paid1, bool owned2, Track paid2);
    void OnGrowthRewardFreeGainButtonClicked();
    void OnGrowRewardButtonClick(int32_t packageNumber);

private:
    /// True drops the tap: within 500 ms of the row's last accepted one.
    bool Debounced();
};

class UIPopupGrowthSupport2 : public UIPopup {
public:
    engine::Ref<engine::ui::RectTransform> growthSupportRewardListParentTransform;
    std::vector<engine::Ref<engine::ui::Button>> _tabButtons;
    std::array<engine::Ref<engine::SceneObject>, 2> growthSupportPackageBuyButton;
    std::array<engine::Ref<engine::ui::Text>, 2> GrowthSupportPackageTitles;
    int32_t __selectIndex = -1;

    void Open() override;
    void OnTab(int32_t tabIdx);
    /// The header's buy buttons pass 1 and 2: the summary of that package of the selected tab.
    void OnBuyButtonClicked(int32_t growthSupportPackageNumber);
    void Refresh() override;
    void Close() override;
    /// The milestone stages of a tab: 10 L t + 10 in steps of 10, within the band and the last milestone.
    static std::vector<int32_t> Milestones(int32_t tab, int32_t levelSection, int32_t maxLevel);
    /// Whether the catalog sells both packages of the tab (its tier).
    static bool OnSale(int32_t tab);
    /// The id of a track's reward at a stage ("growth_support_" + package in two digits + "_" + stage).
    static std::string RewardId(int32_t packageNumber, int32_t stage);

private:
    void SelectTab(int32_t tabIdx);
};

} // namespace game
