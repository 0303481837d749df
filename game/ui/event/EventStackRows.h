// The milestone rows of the stack events beside the dice and bingo boards: the target, the reward, and
// the claim button painted by the milestone's state; a claim goes to the backend.
#pragma once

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
class Text;
} // namespace engine::ui

namespace game {

enum class Reward_Status { None = 0, Impossible = 1, Possible = 2, Received = 3 };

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

class ListItemBingoEventStack final : public ListItemEventStackBase {
protected:
    const char* TargetTextKey() const override { return "Bingo_Event_Round_Count"; }
};

} // namespace game
