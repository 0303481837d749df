// The achievements: one row per row of the achievement table with the player's progress and gem reward,
// claimed one at a time or all in turn. Claims are the controller's, paid on the device; a visit that
// claimed something asks for a player-data sync when it closes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/ui/popup/UIPopup.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Slider;
class Text;
} // namespace engine::ui

namespace game {

class ListItemAchievement : public engine::Behaviour {
public:
    template <class T> using Ref = engine::Ref<T>;

    Ref<engine::ui::Text> achievementNameText, achievementValueText, rewardGemText;
    Ref<engine::ui::Slider> achievementValueSlider;
    Ref<engine::ui::Button> getButton;
    Ref<engine::ui::Image> getButtonImage;
    /// Sprite 0 for a claimable state, sprite 1 otherwise.
    std::vector<std::string> getButtonSpriteList;
    bool isAvailableGetReward = true;
    std::string achievementId;

    bool IsAvailableGetReward() const { return isAvailableGetReward; }
    const std::string& GetAchievementId() const { return achievementId; }

    void UpdateEntity(const std::string& id, int64_t currentValue, int64_t goalValue, int64_t previousGoal,
                      int32_t rewardGemCount, bool isMax);
    void OnRequestRewardButtonClicked();
};

class UIPopupAchievement : public UIPopup {
public:
    template <class T> using Ref = engine::Ref<T>;

    UIPopupAchievement() {
        onOffTime = 0.1f;
        addBackground = true;
    }

    /// Row i shows the i-th row of the achievement table.
    std::vector<Ref<ListItemAchievement>> listItemAchievementList;
    /// The grid that holds the rows; its inner margins and spacing give the cell size.
    Ref<engine::ui::RectTransform> achievementListParentTransform;
    struct GridShape {
        float left = 0, right = 0, top = 0, bottom = 0, horizontalSpacing = 0, verticalSpacing = 0;
    } grid;
    Ref<engine::ui::Button> getAllAchiveRewardBtn;
    Ref<engine::ui::Image> getAllAchiveRewardBtnImg;
    std::vector<std::string> getButtonSpriteList;
    bool isChanged = false;
    bool _isRequestRewardMultiCorLogic = false;

    void Open() override;
    void Refresh() override;
    void Close() override;
    void RequestReward(const std::string& achievementId);
    bool IsAvailableGetAllReward() const;
    void GetAllAchiveReward();
    void RequestReward_Multi(const std::vector<std::string>& ids);

    /// The goal the current level started from: 0 before the first level.
    static int64_t PreviousGoal(int32_t level, int32_t goal, int32_t basicGoal, bool isIncreaseGoal, int32_t maxIncreaseGoal);

private:
    /// Places the rows on the grid: 4 columns and 3 rows fill the list area.
    void LayOutGrid();
    engine::Routine RequestRewardMultiRoutine(std::vector<std::string> ids);
    engine::RoutineHandle multiRoutine_;
};

} // namespace game
