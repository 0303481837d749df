// The slot machine's screen: the reels turning to the symbols the backend drew for a spin of one ticket,
// the tickets held, the milestones of the stack beside it and the event daily missions that pay the
// tickets. The rewards won are listed in an alert once every reel has stopped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/model/EventMainModel.h"
#include "game/model/Event_ID.h"
#include "game/ui/popup/UIPopup.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Image;
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

class EventMainInterface;
class ListItemEventDailyMission;
class ListItemEventStackMission;

/// One icon on a reel's strip: the symbol (an item row of the slot event) and its place on the strip.
class ListItemEventSlotIcon : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> _icon;
    EventItemsModel _eventItemsModel;
    int32_t _index = 0;

    void UpdateEntity(const EventItemsModel& row, int32_t index);
    int32_t Index() const { return _index; }
};

/// One reel: its strip of icons runs down, speeding toward its target speed, and once it has turned
/// its full turns it stops on the symbol it was given.
class SlotMachineSlot : public engine::Behaviour {
public:
    bool IsRunning = false;
    engine::Ref<engine::ui::RectTransform> _contents;
    engine::Ref<engine::ui::Image> _backgroundImage;
    float _speed = 0;
    float _targetRotateSpeed = 0;
    float _rotateSpeedChangeRate = 0;
    int32_t _targetRotateCount = 0;
    int32_t _rotateCount = 0;
    int32_t _iconCountPerCycle = 0;
    float _baseSlotIconHeight = 0;
    engine::Vector2 _baseContentsAnchoredPos{};
    int32_t _targetIndex = 0;

    engine::ui::RectTransform* Contents() const { return _contents.get(); }
    void TargetIndex(int32_t index) { _targetIndex = index; }
    void Init(float iconHeight, float targetRotateSpeed, float rotateSpeedChangeRate, int32_t targetRotateCount,
              int32_t iconCountPerCycle);
    /// The strip back at its base.
    void Refresh();
    /// One frame of a turning reel.
    void MoveSlot();

protected:
    void Update() override;
};

class UIPopupSlotMachine : public UIPopup {
public:
    using UIPopup::Refresh;
    using IconTemplate = std::function<ListItemEventSlotIcon&(engine::SceneObject& strip)>;
    using StackTemplate = std::function<ListItemEventStackMission&(engine::SceneObject& list)>;
    using MissionTemplate = std::function<ListItemEventDailyMission&(engine::SceneObject& list)>;

    UIPopupSlotMachine();

    // the design
    engine::Ref<engine::ui::Text> _eventDurationText, _Headline;
    engine::Ref<engine::SceneObject> _dailyMissionContents;
    MissionTemplate _dailyMissionTemplate;
    engine::Ref<engine::SceneObject> _notEventText;
    engine::Ref<engine::SceneObject> _stackMissionContents;
    StackTemplate _stackMissionTemplate;
    std::vector<engine::Ref<SlotMachineSlot>> _slotList;
    std::vector<std::shared_ptr<const engine::AudioClip>> _slotSoundList;
    IconTemplate _slotIconTemplate;
    float _slotIconHeight = 0;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::AudioSource> _audio;
    engine::Ref<engine::ui::Image> _buttonIcon, _ticketCountIcon;
    engine::Ref<engine::ui::Text> _ticketCountText;
    engine::Ref<engine::SceneObject> _startButton;
    float _targetRotateSpeed = 40;
    float _rotateSpeedChangeRate = 0.1f;
    int32_t _targetRotateCount = 2;

    EVENT_TYPE _slotEventType;
    EVENT_TYPE _stackEventType;
    Event_ID _slotEventID = Event_ID::None, _stackEventID = Event_ID::None;
    EventMainInterface* _slotEventMainModel = nullptr;
    EventMainInterface* _stackEventMainModel = nullptr;
    bool _isInit = false;
    bool _isSlotRunning = false;
    std::vector<engine::Ref<ListItemEventStackMission>> _stackMissionList;
    /// The mission rows in the order they were made; none until the first set-up in a mission period.
    std::optional<std::vector<engine::Ref<ListItemEventDailyMission>>> _dailyMissionList;

    void OpenWithValue();
    void Refresh() override;
    void Close() override;
    void CloseWithOutShowRightTopContent() { Close(); }
    void OnClickedSlotStartButton();
    void RefreshSlotMachine();
    void RefreshStackMission();
    void RefreshDailyMission();
    void RefreshStackUIPos();
    void RefreshMissionUIPos();
    void RefreshUIPos();
    /// Unclaimed missions first, each group by mission index.
    void SortEventDailyMission();

protected:
    void Update() override;

private:
    void Init();
    void InitSlotMachine();
    void InitStackMission();
    void InitDailyMission();
    void StopAllSlotAfter();
    engine::Routine SlotRoutine(std::vector<int32_t> indexes);
    std::shared_ptr<const engine::AudioClip> Sound(const std::string& name) const;
    void ShowTimeOver();
    // the spin asked and not yet answered; the reels still being started one after another
    bool spinAsked_ = false;
    bool startingReels_ = false;
};

} // namespace game
