// The attendance event: its title and its rewards, one row each; a row's get button claims that day's
// reward, and either every row may be claimed today or none (the backend decides which day is next).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Ref.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

class ListItemEventReward : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> rewardGemIcon, rewardIcon;
    engine::Ref<engine::ui::Text> rewardName, rewardCount;
    engine::Ref<engine::ui::Button> getButton;
    int32_t index = 0;

    void UpdateEntity(int32_t rewardIndex, const std::string& itemId, const std::string& itemCode, int32_t count,
                      bool available);
    void OnGetButtonClicked();
};

class UIPopupAttendanceEvent : public UIPopup {
public:
    static constexpr const char* kRowTemplate = "UI/ListItemEventReward";

    engine::Ref<engine::ui::Text> _textHeadline;
    engine::Ref<engine::ui::RectTransform> eventRewardListParentTransform;
    std::function<void()> onClose;
    int64_t lastRequestRewardClickTimeStampMilliseconds = 0;

    static UIPopupAttendanceEvent* Instance();
    /// The event's values are needed: this only warns.
    void Open() override;
    void OpenWithValues(std::function<void()> close);
    void Refresh() override;
    /// A claim at most every 500 ms; a granted one thanks the player and closes the popup.
    void RequestEventReward(int32_t rewardIndex);
    void Close() override;
    /// Whether today's reward is still to claim: the last claim's day before today's, both UTC day numbers.
    static bool IsClaimableToday(double lastAttendanceDay, int64_t todayUtcDay);
};

/// The popup on the canvas, with its row template registered.
UIPopupAttendanceEvent& BuildUIPopupAttendanceEvent(engine::SceneObject& canvas);

} // namespace game
