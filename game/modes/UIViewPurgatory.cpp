/*
 * Puts purgatory's battle state on screen and sends a confirmed exit back to the battle
 * controller. The builder lets BuildShared make the skills, timer and exit, then adds two labels
 * and the gauge. Refresh rewrites the floor and the skills; the wave count and the time arrive as
 * arguments of their own calls.
 */
#include "game/modes/UIViewPurgatory.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/modes/IngamePurgatoryController.h"
#include "game/shell/Format.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"

namespace game {

void UIViewPurgatory::Refresh() {
    RefreshText();
    RefreshSkillButtons();
    RefreshSkillCooldown();
}

void UIViewPurgatory::RefreshText() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    // Counts as 0 without a server manager, so the label then shows floor 1; with 4 floors cleared
    // it shows 5.
    const int cleared = live ? live->PurgatoryUserInfo.clearedFloor : 0;
    SetLabel(floorText, Format(UiText("purgatory_floor_text"), cleared + 1));
}

void UIViewPurgatory::RefreshMisson(int killCount, int totalCount) {
    SetLabel(missionText, Format(UiText("purgatory_battle_MonsterWave"), killCount, totalCount));
}

void UIViewPurgatory::RefreshTimer(float value, const std::string& text) {
    if (engine::ui::Image* gauge = timerGauge.get()) gauge->SetFillAmount(value);
    SetLabel(timerText, text);
}

void UIViewPurgatory::RefreshSkillCooldown() {
    const auto* battle = IngamePurgatoryController::Instance();
    // Without a battle the shared part gets null and leaves the cooldowns as they are.
    UIViewSideMode::RefreshSkillCooldown(battle ? battle->GetHeroIdentity() : nullptr);
}

void UIViewPurgatory::OnExitButtonClicked() {
    // The controller is looked up when the player confirms, not when the question opens, as the
    // battle may have gone in between.
    AskQuit([] {
        if (auto* battle = IngamePurgatoryController::Instance()) battle->FinishGame(false);
    });
}

UIViewPurgatory& BuildUIViewPurgatory(engine::SceneObject& canvas) {
    auto& view = canvas.AddComponent<UIViewPurgatory>();
    view.BuildShared(canvas, [&view] { view.OnExitButtonClicked(); });
    view.floorText = engine::Ref<engine::ui::Text>(layout::Label("Floor Text", &canvas, {600, 60}, {0, 430}, 38));
    view.missionText = engine::Ref<engine::ui::Text>(layout::Label("Mission Text", &canvas, {600, 60}, {0, 370}, 34));
    auto& gauge = layout::Fill(layout::Box("Timer Gauge", &canvas, {600, 24}, {0, 460}), {0.9f, 0.3f, 0.2f, 1});
    gauge.raycastTarget = false;
    view.timerGauge = engine::Ref<engine::ui::Image>(gauge);
    return view;
}

} // namespace game
