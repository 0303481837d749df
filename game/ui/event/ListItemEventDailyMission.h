// A row of the event daily missions in the slot-machine screen: what the mission asks, the progress
// toward its target, and the claim of its reward in the event's currency once a day.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/model/EventCost.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

struct EventDailyMissionModel;
struct EventMainModel;
class UIPopup;

class ListItemEventDailyMission : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> _missionInfo;
    engine::Ref<engine::ui::Text> _missionProgress;
    engine::Ref<engine::ui::RectTransform> _fill;
    engine::Ref<engine::ui::Button> _receiveButton;
    engine::Ref<engine::ui::Text> _receiveButtonText;
    engine::Ref<engine::SceneObject> _receiveCheckUI;
    engine::Ref<engine::ui::Image> _rewardIcon;
    int32_t _targetMissionCount = 0;
    engine::Ref<UIPopup> _uiPopup;
    EVENT_COST _eventCost = EVENT_COST::None;
    int32_t _rewardCount = 0;
    int32_t _index = 0;

    int32_t Index() const { return _index; }
    void UpdateEntity(UIPopup& popup, const EventDailyMissionModel& mission, const EventMainModel& eventMain);
    void Refresh();
    void RefreshRecieveRewardUI(bool claimed);
    /// The claim: the reward added to the event's currency and the mission marked received, sent with
    /// the next player-data sync; refused while the event is over, once received, or when the currency
    /// could not take the reward.
    void OnReceiveButtonClicked();
    /// Whether the mission's reward was received today.
    bool IsReceived() const;
};

} // namespace game
