/*
 * Builds the raid battle in code: BuildRaidStage puts up everything around the boss,
 * BuildRaidBattle adds boss, view and controller, and Hand passes the stage's pieces on to the
 * controller. The stage is a bundle of pointers and references to objects of the scene, needed
 * only during the building. The controller stays inactive until its references are set, so the
 * order in BuildRaidBattle matters. Registration ties the build to the scene's name, so that
 * loading that scene runs it.
 */
#include "game/modes/RaidScenes.h"

#include <cmath>
#include <string>

#include "engine/PostEffectVolume.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleContent.h"
#include "game/battle/HeroIdentity.h"
#include "game/battle/NumberRaidController.h"
#include "game/battle/RaidBossAnimation.h"
#include "game/modes/ArenaGameScene.h"
#include "game/modes/IngameRaidController.h"
#include "game/modes/UIViewFloatingHUD.h"
#include "game/modes/UIViewRaid.h"
#include "game/shell/SceneChangeManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/chat/UIPopupChat.h"
#include "game/ui/popup/UIPopupToast.h"
#include "game/ui/view/UIViewFade.h"

namespace game {

namespace {

using engine::SceneObject;
using engine::Vector3;

// ---- content: a round ground of radius 18 with the boss in the middle; the heroes stand on a ring
// around it, the spawn points on a wider one
constexpr float kGroundRadius = 18;
constexpr float kAllyRing = 9, kSpawnRing = 11;
constexpr int kSpawnPoints = 12;

// Point i of n, counted from the south (-z) and turning towards +x. With n = 12 and r = 9, i = 0
// gives (0, 0, -9) and i = 3, a quarter turn, gives (9, 0, 0).
Vector3 OnCircle(int i, int n, float r) {
    const float a = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(n);
    return {r * std::sin(a), 0, -r * std::cos(a)};
}

UIPopupToast& BuildToast(SceneObject& popups) {
    auto& toastRoot = layout::Box("Toast Popup", &popups, {900, 110}, {0, 200});
    layout::Fill(toastRoot, {0, 0, 0, 0.8f}).raycastTarget = false;
    auto& toast = toastRoot.gameObject().AddComponent<UIPopupToast>();
    toast.addBackground = false;
    toast.canvasGroup = engine::Ref<engine::ui::CanvasGroup>(toastRoot.gameObject().AddComponent<engine::ui::CanvasGroup>());
    // The toast only informs, so neither its fill nor its group catches touches meant for the
    // buttons beneath.
    toast.canvasGroup->blocksRaycasts = false;
    toast.toastText = engine::Ref<engine::ui::Text>(layout::Label("Toast Text", &toastRoot.gameObject(), {860, 100}, {}, 40));
    toastRoot.gameObject().SetActive(false);
    return toast;
}

} // namespace

RaidStage BuildRaidStage(int allySlots, const char* viewCanvas, engine::Color ground) {
    RaidStage stage;
    SceneObject::Create("NumberRaidController").AddComponent<NumberRaidController>();
    // the touch intents of this scene's buttons and its alerts
    if (!UIManager::Instance()) SceneObject::Create("UI Manager").AddComponent<UIManager>();
    BuildModeGround(kGroundRadius, ground, 22);

    stage.actors = &SceneObject::Create("Actors");
    // The hero takes place 0 and the allies places 1 to allySlots, hence n = allySlots + 1. With
    // 11 slots that is one place every 30 degrees.
    stage.hero = &BuildModeHero("Hero", *stage.actors, OnCircle(0, allySlots + 1, kAllyRing));
    for (int i = 0; i < allySlots; ++i) {
        HeroIdentity& ally = BuildModeHero(("Ally " + std::to_string(i + 1)).c_str(), *stage.actors, OnCircle(i + 1, allySlots + 1, kAllyRing));
        ally.gameObject().SetActive(false);
        stage.allies.emplace_back(ally);
    }
    auto& spawns = SceneObject::Create("Spawn Positions");
    for (int i = 0; i < kSpawnPoints; ++i) {
        auto& point = SceneObject::Create("Spawn " + std::to_string(i + 1), &spawns);
        // With 11 ally slots these 12 points share the heroes' angles, so each lies 2 units behind
        // a hero's place; another slot count breaks that match.
        point.transform().SetPosition(OnCircle(i, kSpawnPoints, kSpawnRing));
        stage.spawns.emplace_back(point);
    }

    // Higher sort orders lie in front: HUD 5, view 10, popups 50, loading 80, alerts over loading
    // 90, fade 100. The fade has to stay the highest to cover the rest.
    stage.hud = &UIViewFloatingHUD::Create(BuildModeCanvas("Floating HUD Canvas", 5));
    stage.viewCanvas = &BuildModeCanvas(viewCanvas, 10);
    SceneObject& popups = BuildModeCanvas(UIManager::kPopupCanvas, 50);
    stage.chat = &BuildUIPopupChat(popups);
    // the room's channel first, the raid-notice channel second, no guild tab
    stage.chat->isForIngame = true;
    stage.chat->isThirdTabUsed = false;
    stage.toast = &BuildToast(popups);
    BuildModeCanvas(UIManager::kPopupCanvasOverLoading, 90);
    SceneObject& loading = BuildModeCanvas("Loading Canvas", 80);
    // Only the canvas component is switched off; the object itself stays active.
    loading.GetComponent<engine::ui::Canvas>()->SetEnabled(false);
    stage.fade = &BuildUIViewFade(BuildModeCanvas(UIViewFade::kCanvas, 100), false);
    stage.fade->CoverBlack();
    stage.effects = &SceneObject::Create("Post Effect Volume").AddComponent<engine::PostEffectVolume>();
    return stage;
}

void RaidStage::Hand(BaseRaidController& controller) {
    controller.heroIdentity = *hero;
    // The two lists are moved out, so a stage can be handed to one controller only; the plain
    // pointers stay usable afterwards.
    controller.allyHeroList = std::move(allies);
    controller.spawnPositionList = std::move(spawns);
    controller.uiViewFloatingHUD = *hud;
    controller.uiViewFade = *fade;
    controller.uiPopupChat = *chat;
    controller.uiPopupToast = *toast;
    controller.postEffectVolume = *effects;
}

IngameRaidController& BuildRaidBattle() {
    RaidStage stage = BuildRaidStage(kRaidAllySlots, UIViewRaid::kCanvas, {0.18f, 0.2f, 0.28f, 1});
    // No position is set: the boss stays at the origin, the centre of both rings.
    auto& bossObject = SceneObject::Create("Raid Boss", stage.actors);
    auto& boss = bossObject.AddComponent<RaidBossAnimation>();
    SetUpRaidBossVisuals(bossObject, boss);
    UIViewRaid& view = BuildUIViewRaid(*stage.viewCanvas);
    view.HoldChat(stage.chat->gameObject());

    // set up before it wakes: the controller takes its actors and screens when it comes up
    auto& controllerObject = SceneObject::Create("IngameRaidController");
    controllerObject.SetActive(false);
    auto& controller = controllerObject.AddComponent<IngameRaidController>();
    stage.Hand(controller);
    controller.raidBossAnimation = boss;
    controller.uiViewRaid = view;
    controllerObject.SetActive(true);
    return controller;
}

void RegisterRaidScenes() {
    engine::SceneManager::Register(SceneChangeManager::RaidGame, [](engine::Scene&) { BuildRaidBattle(); });
}

} // namespace game
