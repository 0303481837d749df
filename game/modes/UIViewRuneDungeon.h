// The rune dungeon's battle screen: the floor, the seconds left, the monsters slain of the floor's
// total, the skills and the back question.
#pragma once

#include "game/modes/UIViewSideMode.h"

namespace game {

class UIViewRuneDungeon : public UIViewSideMode {
public:
    static constexpr const char* kCanvas = "Rune Dungeon Canvas";
    engine::Ref<engine::ui::Text> floorText, missionText;
    bool isInited = false;

    void Init();
    /// "title_rune_dungeon" + " " + the floor + "F".
    void RefreshFloor();
    /// The floor once, then the time, the mission and the skills.
    void Refresh();
    void RefreshTime();
    void RefreshMission();
    void RefreshSkillCooldown();
    void OnBackButtonClicked();
};

UIViewRuneDungeon& BuildUIViewRuneDungeon(engine::SceneObject& canvas);

} // namespace game
