// The guide-mission widget of the main screen: the current mission's title, reward and gauge, a pulsing
// highlight once it is clear. A touch opens where the mission is done, or claims a clear one.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine::ui {
class Button;
class Image;
class Slider;
class Text;
} // namespace engine::ui

namespace game {

class UIViewGuideMission : public engine::Behaviour {
public:
    template <class T> using Ref = engine::Ref<T>;

    static UIViewGuideMission* Instance() { return instance_.get(); }

    Ref<engine::ui::Text> _missionTitleText, _missionGaugeText, _rewardAmount;
    Ref<engine::ui::Slider> _missionGauge;
    Ref<engine::ui::Image> _missionClearEffect;
    Ref<engine::ui::Button> _button;

    void RefreshUI();
    void RefreshMissionGauge();
    void OnGuideMissionButtonClicked();
    bool IsHighlightRunning() const { return highlight_.running(); }

    /// The highlight's next blue value and direction: 0.05 a step, held to 0.3..0.7, turning at either end.
    static float NextBlue(float blue, bool& rising);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine HighlightRoutine();
    engine::RoutineHandle highlight_;
    static inline engine::Ref<UIViewGuideMission> instance_;
};

} // namespace game
