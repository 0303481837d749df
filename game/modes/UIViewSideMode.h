// What the rune dungeon's, purgatory's and the fallen-angel arena's battle views share: the three skill
// buttons with their locks and cool times (bound by the scene to the hero's attack of its mode), the
// timer text and the exit button, laid out on the view's canvas.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/Ref.h"
#include "engine/SceneObject.h"
#include "game/ui/main/UIViewBase.h"

namespace engine::ui {
class Button;
class Image;
class Text;
} // namespace engine::ui

namespace game {

class HeroIdentity;

class UIViewSideMode : public UIViewBase {
public:
    std::array<engine::Ref<engine::ui::Button>, 3> skillButton;
    std::array<engine::Ref<engine::ui::Image>, 3> skillButtonImage;
    std::array<engine::Ref<engine::SceneObject>, 3> skillLockImage;
    std::array<engine::Ref<engine::ui::Text>, 3> skillCoolTime;
    engine::Ref<engine::ui::Text> timerText;
    engine::Ref<engine::ui::Button> exitButton;

    /// A skill is usable once learnt (entry N - 1 of the user's skills holds skill N).
    void RefreshSkillButtons();
    /// The cool-time fill and seconds of the hero's three skills.
    void RefreshSkillCooldown(const HeroIdentity* hero);
    /// The skill buttons call onSkill with 1 to 3.
    void BindSkills(std::function<void(int skillIndex)> onSkill);
    /// The two-button quit question; confirming runs onConfirm.
    static void AskQuit(std::function<void()> onConfirm);
    /// The skill buttons, the timer text and the exit button on the canvas; exit calls onExit.
    void BuildShared(engine::SceneObject& canvas, std::function<void()> onExit);

private:
    std::function<void(int)> onSkill_;
};

} // namespace game
