// The guild raid's battle screen: the room number, the seconds left, the room's total score, the score
// board of the room's members against the guild's cap, the skills and the room's chat. It starts
// the battle by itself one frame after its first refresh, so every member starts as its scene comes up.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Math.h"
#include "engine/Routine.h"
#include "game/modes/UIViewSideMode.h"

namespace engine::ui {
class Image;
class Text;
} // namespace engine::ui

namespace game {

class UIViewGuildRaid : public UIViewSideMode {
public:
    static constexpr const char* kCanvas = "Guild Raid Canvas";

    engine::Ref<engine::ui::Text> battleStateText, scoreText, scoreboardText, roomNumberText;
    /// The host's start button: never shown in the guild raid.
    engine::Ref<engine::SceneObject> raidButtonTransform;
    /// The room's chat, shown and hidden by the chat button.
    engine::Ref<engine::SceneObject> chatArea;
    engine::Ref<engine::ui::Button> autoAttackButton;
    engine::Ref<engine::ui::Image> autoAttackButtonBackground;
    engine::Ref<engine::ui::Text> autoAttackButtonText;
    unsigned layerOfBackground = ~0u;
    bool isInited = false;

    /// The room number the first time, then every part of the screen.
    void Refresh();
    /// Before the start: the battle starts one frame later. The back and start buttons stay hidden.
    void RefreshBattleUI(bool isStarted);
    /// The room's total: the own score and the others'.
    void RefreshGauge();
    void RefreshTime();
    /// The board against the guild's cap: "n/cap", then the best members, "???" for one gone from the room.
    void RefreshScoreBoard();
    void RefreshSkillCooldown();
    /// Not a switch here: the heroes always attack on their own.
    void RefreshAttackButton();

    void OnStartRaidButtonClicked();
    void OnBackButtonClicked();
    void OnChatButtonClicked();
    void OnMoveAreaTouch(engine::Vector2 screenPosition);
    void OnAttackButtonClicked();
    void OnSkillButtonClicked(int skillIndex);
    void OnAutoAttackButtonClicked() {}

protected:
    /// The PC keys of the guild raid: chat, attack and the three skills.
    void Update() override;

private:
    engine::Routine StartRaidNextFrame();
    bool startQueued_ = false;
};

UIViewGuildRaid& BuildUIViewGuildRaid(engine::SceneObject& canvas);

} // namespace game
