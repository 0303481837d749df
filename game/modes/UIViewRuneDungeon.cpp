/*
 * Writes the rune dungeon's floor, time and kill count from its controller into the labels and
 * forwards the back button to it. The floor is written once, by Init or by the first Refresh that
 * finds a controller, while the other parts are rewritten at each Refresh.
 */
#include "game/modes/UIViewRuneDungeon.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/modes/IngameRuneDungeonController.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"

namespace game {

void UIViewRuneDungeon::Init() { RefreshFloor(); }

void UIViewRuneDungeon::RefreshFloor() {
    const auto* dungeon = IngameRuneDungeonController::Instance();
    if (!dungeon) return;
    // Set only after the controller was found, so Refresh keeps trying until the floor could be
    // read. A later change of floor needs a direct call of this method.
    isInited = true;
    SetLabel(floorText, UiText("title_rune_dungeon") + " " + std::to_string(dungeon->CurrentFloor()) + "F");
}

void UIViewRuneDungeon::Refresh() {
    if (!isInited) RefreshFloor();
    RefreshTime();
    RefreshMission();
    RefreshSkillButtons();
    RefreshSkillCooldown();
}

void UIViewRuneDungeon::RefreshTime() {
    if (const auto* dungeon = IngameRuneDungeonController::Instance()) SetLabel(timerText, std::to_string(dungeon->LeftTime()));
}

void UIViewRuneDungeon::RefreshMission() {
    const auto* dungeon = IngameRuneDungeonController::Instance();
    if (!dungeon) return;
    // With 3 of 20 slain the line ends in " : 3/20".
    SetLabel(missionText, UiText("rune_dungeon_mission_desc") + " : " + std::to_string(dungeon->deadRuneDungeonMobCount) +
                              "/" + std::to_string(dungeon->MobTotalCount));
}

void UIViewRuneDungeon::RefreshSkillCooldown() {
    const auto* dungeon = IngameRuneDungeonController::Instance();
    // Null makes the shared part return without touching the cooldowns.
    UIViewSideMode::RefreshSkillCooldown(dungeon ? dungeon->GetHeroIdentity() : nullptr);
}

void UIViewRuneDungeon::OnBackButtonClicked() {
    if (auto* dungeon = IngameRuneDungeonController::Instance()) dungeon->TryQuitIngame();
}

UIViewRuneDungeon& BuildUIViewRuneDungeon(engine::SceneObject& canvas) {
    auto& view = canvas.AddComponent<UIViewRuneDungeon>();
    // Makes the skill buttons too, but they have no effect until BindSkills is called on the view.
    view.BuildShared(canvas, [&view] { view.OnBackButtonClicked(); });
    view.floorText = engine::Ref<engine::ui::Text>(layout::Label("Floor Text", &canvas, {600, 60}, {0, 430}, 38));
    view.missionText = engine::Ref<engine::ui::Text>(layout::Label("Mission Text", &canvas, {700, 60}, {0, 370}, 34));
    return view;
}

} // namespace game
