/*
 * Adds damage, rank and timer texts to the shared side mode view and links its cooldowns and exit
 * button to the current run.
 */
#include "game/modes/UIViewArenaOfFallenAngel.h"

#include "engine/ui/Text.h"
#include "game/modes/IngameArenaOfFallenAngelController.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"

namespace game {

void UIViewArenaOfFallenAngel::Refresh() {
    // Blanks damage and rank left from before; the timer text is not touched here.
    RefreshText("", "");
    RefreshSkillButtons();
    RefreshSkillCooldown();
}

void UIViewArenaOfFallenAngel::RefreshText(const std::string& dmgText, const std::string& dmgRank) {
    SetLabel(damageText, dmgText);
    SetLabel(rankText, dmgRank);
}

void UIViewArenaOfFallenAngel::RefreshTimerText(const std::string& text) { SetLabel(timerText, text); }

void UIViewArenaOfFallenAngel::RefreshSkillCooldown() {
    const auto* run = IngameArenaOfFallenAngelController::Instance();
    // Without a run the shared view receives a null hero.
    UIViewSideMode::RefreshSkillCooldown(run ? run->GetHeroIdentity() : nullptr);
}

void UIViewArenaOfFallenAngel::OnExitButtonClicked() {
    AskQuit([] {
        // The run is looked up only when this callback executes, because it may have ended while
        // the question was open.
        if (auto* run = IngameArenaOfFallenAngelController::Instance()) run->FinishGame(true);
    });
}

UIViewArenaOfFallenAngel& BuildUIViewArenaOfFallenAngel(engine::SceneObject& canvas) {
    auto& view = canvas.AddComponent<UIViewArenaOfFallenAngel>();
    // The handler refers to the view, which belongs to the canvas.
    view.BuildShared(canvas, [&view] { view.OnExitButtonClicked(); });
    view.damageText = engine::Ref<engine::ui::Text>(layout::Label("Damage Text", &canvas, {700, 60}, {0, 420}, 40));
    view.rankText = engine::Ref<engine::ui::Text>(layout::Label("Rank Text", &canvas, {300, 60}, {0, 350}, 40));
    return view;
}

} // namespace game
