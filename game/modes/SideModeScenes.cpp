/*
 * Builds three battle scenes on one shared stage. BuildStage puts up ground, hero and screen
 * layers and returns pointers to them; each scene's builder then adds its own stat engine, view,
 * actors and controller and passes the references over. The controller is added to an inactive
 * object and activated as the last step, so that it does not come up before its references are
 * set. The scenes differ in what the controller receives: the rune dungeon's gets a list of hidden
 * monsters, purgatory's only start points, the arena's its bosses and soldiers.
 */
#include "game/modes/SideModeScenes.h"

#include <cmath>
#include <string>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/NavAgent.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/WorldShape.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/battle/BattleContent.h"
#include "game/modes/ArenaGameScene.h"
#include "game/battle/FallenAngelAnimation.h"
#include "game/battle/GroundLayer.h"
#include "game/battle/HeroAnimation.h"
#include "game/battle/HeroIdentity.h"
#include "game/battle/MichaelIdentity.h"
#include "game/battle/MobAnimation.h"
#include "game/battle/MobIdentity.h"
#include "game/battle/NumberArenaOfFallenAngelController.h"
#include "game/battle/NumberPurgatoryController.h"
#include "game/battle/NumberRuneDungeonController.h"
#include "game/battle/SoldierOfUrielIdentity.h"
#include "game/battle/UrielAnimation.h"
#include "game/modes/IngameArenaOfFallenAngelController.h"
#include "game/modes/IngamePurgatoryController.h"
#include "game/modes/IngameRuneDungeonController.h"
#include "game/modes/UIViewArenaOfFallenAngel.h"
#include "game/modes/UIViewFloatingHUD.h"
#include "game/modes/UIViewPurgatory.h"
#include "game/modes/UIViewRuneDungeon.h"
#include "game/shell/SceneChangeManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/popup/UIPopupToast.h"
#include "game/ui/view/UIViewFade.h"

namespace game {

namespace {

using engine::SceneObject;
using engine::Vector3;

// ---- content: a round ground of radius 16; the hero starts south of the middle, the monsters and
// bosses stand north of it
constexpr float kGroundRadius = 16;
constexpr Vector3 kHeroStart{0, 0, -6};

using layout::RefTo;

SceneObject& UiLayer(const char* name, int sortOrder) { return BuildModeCanvas(name, sortOrder); }

// What every one of the three scenes has around its actors.
struct Stage {
    // These pointers own nothing; they carry the scene's objects from BuildStage to the scene's
    // builder and are not meant to be kept after it.
    SceneObject* actors = nullptr;
    HeroIdentity* hero = nullptr;
    UIViewFloatingHUD* hud = nullptr;
    UIPopupToast* toast = nullptr;
    UIViewFade* fade = nullptr;
    SceneObject* viewCanvas = nullptr;
};

// Keeps a UIManager that is already there and creates one only when none is found, so scenes do
// not end up with two. Everything else is made anew on every call.
Stage BuildStage(const char* viewCanvas) {
    Stage stage;
    // the touch intents of this scene's buttons and its alerts
    if (!UIManager::Instance()) SceneObject::Create("UI Manager").AddComponent<UIManager>();
    BuildModeGround(kGroundRadius, {0.22f, 0.2f, 0.26f, 1}, 20);

    stage.actors = &SceneObject::Create("Actors");
    HeroIdentity& hero = BuildModeHero("Hero", *stage.actors, kHeroStart);
    stage.hero = &hero;

    stage.hud = &UIViewFloatingHUD::Create(UiLayer("Floating HUD Canvas", 5));
    stage.viewCanvas = &UiLayer(viewCanvas, 10);
    // The layers stack by sort order: HUD 5, view 10, popups 50, alerts over loading 90, fade 100.
    // A new layer must stay below 100 or the fade will not cover it.
    SceneObject& popups = UiLayer(UIManager::kPopupCanvas, 50);
    auto& toastRoot = layout::Box("Toast Popup", &popups, {900, 110}, {0, 200});
    layout::Fill(toastRoot, {0, 0, 0, 0.8f}).raycastTarget = false;
    auto& toast = toastRoot.gameObject().AddComponent<UIPopupToast>();
    toast.addBackground = false;
    toast.canvasGroup = RefTo(toastRoot.gameObject().AddComponent<engine::ui::CanvasGroup>());
    toast.canvasGroup->blocksRaycasts = false;
    toast.toastText = RefTo(layout::Label("Toast Text", &toastRoot.gameObject(), {860, 100}, {}, 40));
    toastRoot.gameObject().SetActive(false);
    stage.toast = &toast;
    UiLayer(UIManager::kPopupCanvasOverLoading, 90);
    stage.fade = &BuildUIViewFade(UiLayer(UIViewFade::kCanvas, 100), false);
    // The stage starts under full black, which hides the scene until the fade is lifted.
    stage.fade->CoverBlack();
    return stage;
}

MobIdentity& Mob(const std::string& name, SceneObject& actors, HeroIdentity& hero, Vector3 at) {
    return BuildModeMob(name, actors, hero, 6, at);
}

// A point of a circle of radius r around the middle, the i-th of n, starting north.
Vector3 OnCircle(int i, int n, float r) {
    // i = 0 lies north (+z) and the count turns towards +x: with n = 8 and r = 11, i = 0 gives (0,
    // 0, 11) and i = 2, a quarter turn, gives (11, 0, 0).
    const float a = 2 * 3.14159265f * static_cast<float>(i) / static_cast<float>(n);
    return {r * std::sin(a), 0, r * std::cos(a)};
}

} // namespace

IngameRuneDungeonController& BuildRuneDungeonBattle() {
    SceneObject::Create("NumberRuneDungeonController").AddComponent<NumberRuneDungeonController>();
    Stage stage = BuildStage(UIViewRuneDungeon::kCanvas);
    UIViewRuneDungeon& view = BuildUIViewRuneDungeon(*stage.viewCanvas);
    auto& spawns = SceneObject::Create("Spawn Positions");
    // Eight points 45 degrees apart, 11 from the middle and so inside the ground's radius of 16.
    // The holder must have nothing but spawn points as children, since its children become the
    // spawn positions.
    for (int i = 0; i < 8; ++i) SceneObject::Create("Spawn " + std::to_string(i + 1), &spawns).transform().SetPosition(OnCircle(i, 8, 11));

    // set up before it wakes: the controller reads the remote settings when it comes up
    auto& controllerObject = SceneObject::Create("IngameRuneDungeonController");
    controllerObject.SetActive(false);
    auto& controller = controllerObject.AddComponent<IngameRuneDungeonController>();
    controller.actors = *stage.actors;
    controller.heroIdentity = *stage.hero;
    controller.uiViewFloatingHUD = *stage.hud;
    controller.uiViewRuneDungeon = view;
    controller.uiViewFade = *stage.fade;
    controller.uiPopupToast = *stage.toast;
    controller.spawnPositionHolder = spawns;
    // The floor reuses these actors: by its default rules 25 monsters must die with at most 10
    // alive at once, and 12 actors serve because a dead one may be drawn again. With fewer than 10
    // actors that limit could not be reached. The position in mobIdentityList is the index by
    // which the controller releases and counts them.
    for (int i = 0; i < kRuneDungeonMonsterCount; ++i) {
        MobIdentity& mob = Mob("RuneMob_" + std::to_string(i + 1), *stage.actors, *stage.hero, OnCircle(i, kRuneDungeonMonsterCount, 11));
        mob.gameObject().SetActive(false);
        controller.mobIdentityList.emplace_back(mob);
    }
    controllerObject.SetActive(true);
    return controller;
}

IngamePurgatoryController& BuildPurgatoryBattle() {
    SceneObject::Create("NumberPurgatoryController").AddComponent<NumberPurgatoryController>();
    Stage stage = BuildStage(UIViewPurgatory::kCanvas);
    UIViewPurgatory& view = BuildUIViewPurgatory(*stage.viewCanvas);
    auto& controllerObject = SceneObject::Create("IngamePurgatoryController");
    controllerObject.SetActive(false);
    auto& controller = controllerObject.AddComponent<IngamePurgatoryController>();
    controller._actors = *stage.actors;
    controller._uiViewFloatingHUD = *stage.hud;
    controller._uiViewPurgatory = view;
    controller._uiPopupToast = *stage.toast;
    controller._uiViewFade = *stage.fade;
    controller._heroStartPoint = kHeroStart;
    for (int i = 0; i < kPurgatoryMonsterCount; ++i) {
        // x runs -6, 0, 6 for the three monsters, a row centred on the hero's line and 14 units
        // north of its start at z = -6. The row is centred only for a count of 3.
        const Vector3 at{-6.0f + 6.0f * static_cast<float>(i), 0, 8};
        Mob("Purgatory Mob " + std::to_string(i + 1), *stage.actors, *stage.hero, at);
        // The controller gets the start points, not the monsters themselves, and point i belongs
        // to the i-th monster created; keeping both in one loop keeps them in step.
        controller._mobStartPoints.push_back(at);
    }
    controllerObject.SetActive(true);
    return controller;
}

IngameArenaOfFallenAngelController& BuildArenaOfFallenAngelBattle() {
    SceneObject::Create("NumberArenaOfFallenAngelController").AddComponent<NumberArenaOfFallenAngelController>();
    Stage stage = BuildStage(UIViewArenaOfFallenAngel::kCanvas);
    UIViewArenaOfFallenAngel& view = BuildUIViewArenaOfFallenAngel(*stage.viewCanvas);

    // Michael stands 12 units north of the hero's start, the soldiers' row behind him at z = 9 and
    // Uriel behind them at z = 13. All of them begin hidden.
    auto& michaelObject = SceneObject::Create("Michael", stage.actors);
    michaelObject.transform().SetPosition({0, 0, 6});
    auto& michael = michaelObject.AddComponent<MichaelIdentity>();
    michael._heroIdentity = *stage.hero;
    auto& michaelAnimation = michaelObject.AddComponent<FallenAngelAnimation>();
    michaelAnimation.animator = RefTo(michaelObject.AddComponent<engine::Animator>());
    michael._animation = michaelAnimation;
    michaelObject.SetActive(false);

    auto& urielObject = SceneObject::Create("Uriel", stage.actors);
    urielObject.transform().SetPosition({0, 0, 13});
    auto& uriel = urielObject.AddComponent<UrielAnimation>();
    uriel._animator = RefTo(urielObject.AddComponent<engine::Animator>());
    urielObject.SetActive(false);

    auto& controllerObject = SceneObject::Create("IngameArenaOfFallenAngelController");
    controllerObject.SetActive(false);
    auto& controller = controllerObject.AddComponent<IngameArenaOfFallenAngelController>();
    for (int i = 0; i < kSoldierOfUrielCount; ++i) {
        auto& object = SceneObject::Create("Soldier Of Uriel " + std::to_string(i + 1), stage.actors);
        // Six soldiers stand 3 apart from x = -7.5 to 7.5 (i = 5: -7.5 + 15). The offset is half
        // of the row's 15 units, so another count needs another offset to stay centred.
        object.transform().SetPosition({-7.5f + 3.0f * static_cast<float>(i), 0, 9});
        object.AddComponent<engine::NavAgent>().speed = 4;
        auto& soldier = object.AddComponent<SoldierOfUrielIdentity>();
        soldier._animator = RefTo(object.AddComponent<engine::Animator>());
        soldier._heroIdentity = *stage.hero;
        object.SetActive(false);
        controller._soldierOfUriel.emplace_back(soldier);
    }
    controller._uiViewFloatingHUD = *stage.hud;
    controller._uiViewArenaOfFallenAngel = view;
    controller._uiPopupToast = *stage.toast;
    controller._uiViewFade = *stage.fade;
    controller._heroIdentity = *stage.hero;
    controller._heroStartPoint = kHeroStart;
    controller._michaelTransform = michael;
    controller._urielTransform = uriel;
    controllerObject.SetActive(true);
    return controller;
}

// Registers only the builders: nothing is created until one of the scenes loads. The returned
// controller reference is dropped there, since the object lives on in the scene.
void RegisterSideModeScenes() {
    engine::SceneManager::Register(SceneChangeManager::RuneDungeonGame, [](engine::Scene&) { BuildRuneDungeonBattle(); });
    engine::SceneManager::Register(SceneChangeManager::PurgatoryGame, [](engine::Scene&) { BuildPurgatoryBattle(); });
    engine::SceneManager::Register(SceneChangeManager::ArenaOfFallenAngelGame,
                                   [](engine::Scene&) { BuildArenaOfFallenAngelBattle(); });
}

} // namespace game
