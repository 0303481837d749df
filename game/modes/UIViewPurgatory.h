// Purgatory's battle screen: the floor, the monsters slain of the wave, the time gauge and its seconds,
// the skills and the exit question.
#pragma once

#include "game/modes/UIViewSideMode.h"

namespace game {

class UIViewPurgatory : public UIViewSideMode {
public:
    static constexpr const char* kCanvas = "Purgatory Canvas";
    engine::Ref<engine::ui::Text> floorText, missionText;
    engine::Ref<engine::ui::Image> timerGauge;

    void Refresh();
    /// "purgatory_floor_text" with the floor after the last cleared one.
    void RefreshText();
    void RefreshMisson(int killCount, int totalCount);
    void RefreshTimer(float value, const std::string& text);
    void RefreshSkillCooldown();
    void OnExitButtonClicked();
};

UIViewPurgatory& BuildUIViewPurgatory(engine::SceneObject& canvas);

} // namespace game
