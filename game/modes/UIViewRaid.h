// The raid's battle screen: the room number, the seconds left, the boss's remaining health with its
// gauge, the floor with the host's floor buttons, the host's start button, the room's score board, the
// attack and skill buttons with their cooldowns and the chat area. It reads the raid controller, the
// room and the roster and forwards the player's touches to the controller.
#pragma once

#include "engine/Math.h"
#include "engine/Ref.h"
#include "game/modes/UIViewSideMode.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Image;
class Slider;
class Text;
} // namespace engine::ui

namespace game {

class UIViewRaid : public UIViewSideMode {
public:
    static constexpr const char* kCanvas = "Raid Canvas";
    static inline const engine::Color kAutoOn{1, 184.0f / 255.0f, 0, 1};

    // the shared part's timerText is the seconds left, its exitButton the back button
    engine::Ref<engine::ui::Text> battleStateText;
    engine::Ref<engine::ui::Slider> bossSlider;
    engine::Ref<engine::ui::Text> damageText;
    /// The host's start button.
    engine::Ref<engine::SceneObject> raidButtonTransform;
    engine::Ref<engine::ui::Text> scoreboardText;
    engine::Ref<engine::ui::Text> roomNumberText;
    engine::Ref<engine::ui::Text> floorText;
    /// The previous and next floor buttons.
    engine::Ref<engine::SceneObject> floorButtonsTransform;
    /// The room's chat, shown and hidden by the chat button.
    engine::Ref<engine::SceneObject> chatArea;
    /// Takes the room's chat panel (its lower left corner its pivot) as the chat area and places it
    /// between the score board and the start button, where the host's start stays in view.
    void HoldChat(engine::SceneObject& chat);
    engine::Ref<engine::ui::Button> autoAttackButton;
    engine::Ref<engine::ui::Image> autoAttackButtonBackground;
    engine::Ref<engine::ui::Text> autoAttackButtonText;
    unsigned layerOfBackground = ~0u;
    bool isInited = false;

    /// The room number once, then every part of the screen.
    void Refresh();
    /// Before the start the back button and, for the host, the start and floor buttons; after it none.
    void RefreshBattleUI(bool isStarted);
    /// The run's outcome in the middle of the view, from the result until the fade.
    void ShowResult(bool didWin);
    void RefreshGauge();
    void RefreshTime();
    void RefreshFloor();
    void RefreshScoreBoard();
    void RefreshSkillCooldown();
    /// The raid heroes always attack on their own: the auto button is lit and not pressable.
    void RefreshAttackButton();

    void OnStartRaidButtonClicked();
    void OnPreviousFloorButtonClicked();
    void OnNextFloorButtonClicked();
    void OnBackButtonClicked();
    void OnChatButtonClicked();
    void OnMoveAreaTouch(engine::Vector2 screenPosition);
    void OnAttackButtonClicked();
    void OnSkillButtonClicked(int skillIndex);
    void OnAutoAttackButtonClicked() {}

protected:
    /// The PC keys of the raid: chat, attack and the three skills.
    void Update() override;
};

/// The view and its layout on the canvas.
UIViewRaid& BuildUIViewRaid(engine::SceneObject& canvas);

} // namespace game
