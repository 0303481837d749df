/*
 * Builds the skill buttons, timer and exit that the battle views have in common and keeps the
 * skills' look in step with the user and the hero. RefreshSkillButtons decides from the learnt
 * levels what is locked, RefreshSkillCooldown shows how far each skill has recovered. BuildShared
 * must run before either has something to update. Presses go through one stored callback, set by
 * BindSkills.
 */
#include "game/modes/UIViewSideMode.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/HeroIdentity.h"
#include "game/shell/UIManager.h"
#include "game/ui/PopupLayout.h"

namespace game {

using engine::Color;
using engine::SceneObject;
using engine::Vector2;
namespace ui = engine::ui;
using namespace layout;

namespace {
// ---- layout: the skills at the lower right, the timer at the top, the exit at the upper left
constexpr Vector2 kSkills[3] = {{560, -440}, {760, -440}, {760, -260}};
constexpr Vector2 kSkillSize{150, 150};
constexpr float kSkillNameHeight = 40;
constexpr Vector2 kTimer{0, 500}, kExit{-840, 480};
} // namespace

void UIViewSideMode::BuildShared(SceneObject& canvas, std::function<void()> onExit) {
    SceneObject* o = &canvas;
    timerText = engine::Ref<ui::Text>(Label("Timer Text", o, {300, 70}, kTimer, 52));
    for (size_t i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i + 1);
        ui::Button& button = TextButton("Skill" + n + " Button", o, kSkills[i], "SKILL " + n, kSkillSize);
        // Copied into the callback by value, so each button keeps its own number from 1 to 3 after
        // the loop ends.
        const int index = static_cast<int>(i) + 1;
        // The callback is read at the press, so BindSkills may come before or after this and may
        // replace an earlier one. Until then a press does nothing.
        button.onClick.AddListener(*this, [this, index] {
            if (onSkill_) onSkill_(index);
        });
        skillButton[i] = engine::Ref<ui::Button>(button);
        // the skill's name in a strip under its icon, which would hide it
        if (auto* name = button.gameObject().GetComponentInChildren<ui::Text>())
            if (auto* rect = name->gameObject().GetComponent<ui::RectTransform>()) {
                // The button is 150 high. The name gets a 40 high strip centred at (40 - 150) / 2
                // = -55, from -75 to -35; the icon below is 110 high and centred at 20, from -35
                // to 75. They meet without overlapping.
                rect->sizeDelta = {kSkillSize.x, kSkillNameHeight};
                rect->anchoredPosition = {0, (kSkillNameHeight - kSkillSize.y) / 2};
            }
        const Vector2 iconSize{kSkillSize.x, kSkillSize.y - kSkillNameHeight};
        ui::Image& fill = Fill(Box("Skill" + n + " Button Image", &button.gameObject(), iconSize, {0, kSkillNameHeight / 2}),
                               Color::white());
        // The icon and the lock let touches through to the button beneath them.
        fill.raycastTarget = false;
        skillButtonImage[i] = engine::Ref<ui::Image>(fill);
        ui::RectTransform& lock = Box("Skill" + n + " Lock Image", &button.gameObject(), kSkillSize);
        Fill(lock, Color{0, 0, 0, 0.6f}).raycastTarget = false;
        skillLockImage[i] = engine::Ref<SceneObject>(lock.gameObject());
        skillCoolTime[i] = engine::Ref<ui::Text>(Label("Skill" + n + " Cool Time", &button.gameObject(), kSkillSize, {}, 34));
    }
    ui::Button& exit = TextButton("Exit Button", o, kExit, "EXIT", {180, 80});
    exit.onClick.AddListener(*this, std::move(onExit));
    exitButton = engine::Ref<ui::Button>(exit);
}

void UIViewSideMode::BindSkills(std::function<void(int)> onSkill) { onSkill_ = std::move(onSkill); }

void UIViewSideMode::RefreshSkillButtons() {
    const UserModel* user = ServerNetworkManager::LiveUser();
    // Without a user the buttons keep their last state.
    if (!user) return;
    for (size_t i = 0; i < 3; ++i) {
        // A missing or null entry counts as level 0. With levels 2 and 0 and no third entry, skill
        // 1 is usable and skills 2 and 3 are locked.
        const int level = i < user->SkillInfo.size() && user->SkillInfo[i] ? user->SkillInfo[i]->Level : 0;
        if (ui::Button* button = skillButton[i].get()) button->SetInteractable(level > 0);
        if (ui::Image* image = skillButtonImage[i].get()) image->gameObject().SetActive(level > 0);
        if (SceneObject* lock = skillLockImage[i].get()) lock->SetActive(level <= 0);
    }
}

void UIViewSideMode::RefreshSkillCooldown(const HeroIdentity* hero) {
    if (!hero) return;
    const float fills[] = {hero->skill1Cooldown(), hero->skill2Cooldown(), hero->skill3Cooldown()};
    const float left[] = {hero->skill1CurrentCoolTime(), hero->skill2CurrentCoolTime(), hero->skill3CurrentCoolTime()};
    for (size_t i = 0; i < 3; ++i) {
        ui::Image* image = skillButtonImage[i].get();
        if (image) image->SetFillAmount(fills[i]);
        // The text is updated even without an icon; the helper then gets null for the icon's
        // object.
        UpdateSkillCoolTimeText(image ? &image->gameObject() : nullptr, skillCoolTime[i].get(), left[i]);
    }
}

void UIViewSideMode::AskQuit(std::function<void()> onConfirm) {
    UIManager* ui = UIManager::Instance();
    // Without a UI manager no question appears and onConfirm isn't run. Declining runs an empty
    // callback, so the battle goes on.
    if (!ui) return;
    ui->ShowAlertLocalized("message_ingame_quit_check", std::move(onConfirm), [] {});
}

} // namespace game
