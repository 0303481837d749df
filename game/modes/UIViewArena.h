// The battle screen of the arena and tower scenes: both fighters' profiles, the damage gauge, the
// seconds left, the attack and skill buttons with their cooldowns, each side's skill powers, the
// speed-up button and the start, win and lose texts. It reads the duel's numbers and forwards the
// player's touches to it.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/ui/main/UIViewBase.h"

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

class InventoryModel;
class UserModel;

class UIViewArena : public UIViewBase {
public:
    static constexpr const char* kCanvas = "Arena Canvas";
    static inline const engine::Color kOn{1, 184.0f / 255.0f, 0, 1};
    static inline const engine::Color kOff{1, 1, 1, 1};

    engine::Ref<engine::ui::Text> myProfileText, opponentProfileText, battleStateText;
    engine::Ref<engine::ui::Button> autoAttackButton;
    engine::Ref<engine::ui::Image> autoAttackButtonBackground;
    engine::Ref<engine::ui::Text> autoAttackButtonText;
    std::array<engine::Ref<engine::ui::Button>, 3> skillButton;
    std::array<engine::Ref<engine::ui::Image>, 3> skillButtonImage;
    std::array<engine::Ref<engine::SceneObject>, 3> skillLockImage;
    std::array<engine::Ref<engine::ui::Text>, 3> skillCoolTime;
    engine::Ref<engine::ui::Image> _arenaSpeedRateButtonBackgound;
    engine::Ref<engine::ui::Text> _arenaSpeedRateButtonText;
    std::array<engine::Ref<engine::ui::Text>, 3> mySkillPowerText, enemySkillPowerText;
    engine::Ref<engine::ui::Slider> mySlider, opponentSlider;
    engine::Ref<engine::ui::Text> myDamageText, opponentDamageText, timeLeftText;
    unsigned layerOfBackground = ~0u;

    void Refresh();
    void RefreshBattleText(bool isEnd, bool didWin);
    void RefreshProfile();
    void RefreshAttackButton();
    void RefreshGauge();
    void RefreshTime();
    void RefreshSkillButtons();
    void RefreshSkillCooldown();
    void RefreshSkillPower();
    void RefreshArenaSpeedRateButtonStatus();

    void OnAttackButtonClicked();
    void OnSkillButtonClicked(int skillIndex);
    void OnAutoAttackButtonClicked() {}
    void OnMoveAreaTouch(engine::Vector2 screenPosition);
    void OnArenaSpeedRateButtonClicked();

    /// The gauge's share for the player: the damage share, held inside a band for the first frames of a
    /// fight (while more than 20 s are left) by the number of frames in which a tally changed.
    static float GaugeShare(float share, int leftTime, int attackCount);
    /// A skill power as the view shows it: "x 12,345" from 10000 on, else "x1.23".
    static std::string SkillPowerText(double value);
    /// The power of skill N (1 to 3) of a side; none when the skill is not learnt.
    static std::optional<double> SkillPower(const UserModel& user, const InventoryModel& inventory, int skill);

    void Start() override;
    /// The keys of the duel: Space attacks, 1 to 3 cast the skills.
    void Update() override;

private:
    engine::Routine HideStateText(int call);
    int stateTextCalls = 0;
};

/// The view and its layout on the canvas.
UIViewArena& BuildUIViewArena(engine::SceneObject& canvas);

} // namespace game
