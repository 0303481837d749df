// The fallen-angel run's screen: the damage dealt, its score rank, the seconds left, the skills and the
// exit question.
#pragma once

#include <string>

#include "game/modes/UIViewSideMode.h"

namespace game {

class UIViewArenaOfFallenAngel : public UIViewSideMode {
public:
    static constexpr const char* kCanvas = "Arena Of Fallen Angel Canvas";
    engine::Ref<engine::ui::Text> damageText, rankText;

    /// Empty damage and rank texts, then the skills.
    void Refresh();
    void RefreshText(const std::string& dmgText, const std::string& dmgRank);
    void RefreshTimerText(const std::string& text);
    void RefreshSkillCooldown();
    void OnExitButtonClicked();
};

UIViewArenaOfFallenAngel& BuildUIViewArenaOfFallenAngel(engine::SceneObject& canvas);

} // namespace game
