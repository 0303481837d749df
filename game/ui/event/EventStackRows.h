// The milestone rows of the stack events beside the dice and bingo boards: the target, the reward, and
// the claim button painted by the milestone's state; a claim goes to the backend.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/model/EventMainModel.h"
#include "game/model/Event_ID.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

enum class Reward_Status { None = 0, Impossible = 1, Possible = 2, Received = 3 };

/// The claim of a milestone row: sent when the stack event says it can be claimed, else the alert
/// "GAMEEVENT_NOTHAVECOST" and nothing sent. On success `claimed` runs, then, except for a costume (the
/// shop's own grant shows it), the reward's alert and, when `refreshMenu`, the main screen's refresh.
void ClaimStackMilestone(Event_ID eventID, const EventItemsModel& row, std::function<void()> claimed, bool refreshMenu);

/// The stack event to show beside a board: the board's own companion while its shop is open, else the
/// open stack event whose shop closes last.
Event_ID BindStackEvent(Event_ID companion);

class ListItemEventStackBase : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> _targetStackImg;
    engine::Ref<engine::SceneObject> _targetStackCompleteImg;
    engine::Ref<engine::ui::Text> _targetText;
    engine::Ref<engine::ui::Image> _rewardIcon;
    engine::Ref<engine::ui::Text> _rewardCountText;
    engine::Ref<engine::SceneObject> _receiveCover;
    engine::Ref<engine::SceneObject> _checkImg;
    engine::Ref<engine::ui::Button> _rewardButton;
    Event_ID _eventID = Event_ID::None;
    EventItemsModel _eventItemsModel;

    void UpdateEntity(Event_ID eventId, const EventItemsModel& row);
    void RefreshRewardButton();
    void SetRewardButtonUIs(float r, float g, float b, float a, bool interactable, bool claimed, bool reached);
    /// The claim: sent when the milestone can be claimed, else "GAMEEVENT_NOTHAVECOST".
    void OnClickedStackRewardButton();
    Reward_Status Status() const;

protected:
    /// The UI text key of the target ("Dice_Event_Round_Count", "Bingo_Event_Round_Count").
    virtual const char* TargetTextKey() const = 0;
};

class ListItemDiceEventStack final : public ListItemEventStackBase {
protected:
    const char* TargetTextKey() const override { return "Dice_Event_Round_Count"; }
};

/// A milestone of the slot machine's stack: the target, the reward (or the no-reward mark for a target
/// of 0 or less) and a fill from the previous milestone's target to this one's; repainted only when its
/// state changes, and never again once received.
class ListItemEventStackMission : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> _noRewardIcon;
    engine::Ref<engine::ui::RectTransform> _rewardRect;
    engine::Ref<engine::ui::Button> _rewardButton;
    engine::Ref<engine::ui::Image> _rewardIcon;
    engine::Ref<engine::SceneObject> _rewardCheckIcon;
    engine::Ref<engine::SceneObject> _fillBackgroung;
    engine::Ref<engine::ui::RectTransform> _fill;
    engine::Ref<engine::SceneObject> _targetStackImg;
    engine::Ref<engine::SceneObject> _targetStackCompleteImg;
    engine::Ref<engine::ui::Text> _targetStackCount;
    Event_ID _evnetID = Event_ID::None;
    Reward_Status _lastRewardStatus = Reward_Status::None;
    EventItemsModel _eventItemsModel;
    int64_t _prevTargetCnt = 0;

    void UpdateEntity(Event_ID eventID, const EventItemsModel& row, int64_t prevTargetCnt);
    void RefreshFillUI();
    void RefreshRewardButton();
    void RefreshTargetStackUI(bool reached);
    void OnClickedStackRewardButton();
    /// The share of the way from the previous target to this one that `points` has come.
    static float FillOf(int64_t points, int64_t prevTarget, int64_t target);
};

class ListItemBingoEventStack final : public ListItemEventStackBase {
protected:
    const char* TargetTextKey() const override { return "Bingo_Event_Round_Count"; }
};

} // namespace game
