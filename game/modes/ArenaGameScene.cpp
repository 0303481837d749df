/*
 * Builds the duel scene entirely in code: actors, ground, camera, canvases and the controller that
 * runs the fight. The BuildMode helpers each create one kind of scene object and return it, except
 * the ground helper, which returns nothing; BuildArenaBattle calls them in order and hands the
 * results to an IngameArenaController. The controller's object stays inactive until its references
 * are filled. RegisterArenaScenes ties this one builder to both scene names, so a change to the
 * builder shows in both.
 */
#include "game/modes/ArenaGameScene.h"

#include "engine/Camera.h"
#include "engine/NavAgent.h"
#include "engine/PostEffectVolume.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/WorldShape.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/GroundLayer.h"
#include "game/battle/HeroAnimation.h"
#include "game/battle/HeroIdentity.h"
#include "game/battle/MobAnimation.h"
#include "game/battle/MobIdentity.h"
#include "game/battle/BattleContent.h"
#include "game/battle/NumberArenaHeroController.h"
#include "game/battle/NumberArenaOtherController.h"
#include "game/modes/IngameArenaController.h"
#include "game/modes/UIViewArena.h"
#include "game/shell/SceneChangeManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/modes/ModeScreens.h"
#include "game/ui/modes/UIPopupArenaContinueInfo.h"
#include "game/ui/view/UIViewFade.h"

namespace game {

namespace {

using engine::SceneObject;

// Also sizes the floor collider, which comes out as a 28 by 28 square.
constexpr float kGroundRadius = 14;
// The gap between the two heroes, split evenly around the origin: they start at x = -4 and x = 4.
constexpr float kStartDistance = 8;

} // namespace

// The identity and its animation point at each other, and the animation shares the object's one
// NavAgent. These links are made before SetUpHeroVisuals receives the animation, so keep that call
// last.
HeroIdentity& BuildModeHero(const char* name, SceneObject& parent, engine::Vector3 at) {
    auto& object = SceneObject::Create(name, &parent);
    object.AddComponent<engine::NavAgent>().speed = 8;
    object.transform().SetPosition(at);
    auto& hero = object.AddComponent<HeroIdentity>();
    auto& animation = object.AddComponent<HeroAnimation>();
    hero.heroAnimation = animation;
    animation.heroIdentity = hero;
    animation.navMeshAgent = object.GetComponent<engine::NavAgent>();
    SetUpHeroVisuals(object, animation);
    return hero;
}

// Unlike a hero, the monster's identity also holds the NavAgent, the same one its animation uses,
// so both drive a single agent. The hero passed in becomes the monster's reference to its
// opponent.
MobIdentity& BuildModeMob(const std::string& name, SceneObject& parent, HeroIdentity& hero, float speed, engine::Vector3 at) {
    auto& object = SceneObject::Create(name, &parent);
    object.AddComponent<engine::NavAgent>().speed = speed;
    object.transform().SetPosition(at);
    auto& mob = object.AddComponent<MobIdentity>();
    auto& animation = object.AddComponent<MobAnimation>();
    mob.heroIdentity = hero;
    mob.mobAnimation = animation;
    mob.navMeshAgent = object.GetComponent<engine::NavAgent>();
    animation.mobIdentity = mob;
    animation.navMeshAgent = mob.navMeshAgent;
    SetUpMobVisuals(object, animation);
    return mob;
}

// The visible ground is a disc, while the collider is a thin square box that encloses it. The rig
// sits as high as it is far back, which with the 45 degree tilt aims the camera at the origin: a
// cameraDistance of 16 puts it at (0, 16, -16), about 22.6 units away in a straight line.
void BuildModeGround(float radius, engine::Color colour, float cameraDistance) {
    auto& ground = SceneObject::Create("Ground");
    auto& shape = ground.AddComponent<engine::WorldShape>();
    shape.kind = engine::WorldShape::Kind::Disc;
    shape.colour = colour;
    shape.size = radius;
    shape.SetGround(true);
    auto& floor = ground.AddComponent<engine::BoxCollider>();
    floor.size = {2 * radius, 0.02f, 2 * radius};
    floor.layer = kGroundLayer;
    auto& rig = SceneObject::Create("CameraRig");
    rig.transform().SetRotation(engine::Quaternion::Euler(45, 0, 0));
    rig.transform().SetPosition({0, cameraDistance, -cameraDistance});
    SceneObject::Create("Main Camera", &rig).AddComponent<engine::Camera>().fieldOfView = 50;
}

SceneObject& BuildModeCanvas(const char* name, int sortOrder) {
    auto& rect = engine::ui::CreateUiObject(name);
    rect.gameObject().AddComponent<engine::ui::Canvas>().sortOrder = sortOrder;
    rect.gameObject().AddComponent<engine::ui::CanvasScaler>();
    return rect.gameObject();
}

IngameArenaController& BuildArenaBattle() {
    SceneObject::Create("NumberArenaHeroController").AddComponent<NumberArenaHeroController>();
    SceneObject::Create("NumberArenaOtherController").AddComponent<NumberArenaOtherController>();
    // the touch intents of this scene's buttons
    if (!UIManager::Instance()) SceneObject::Create("UI Manager").AddComponent<UIManager>();

    BuildModeGround(kGroundRadius, {0.3f, 0.25f, 0.2f, 1}, 16);

    auto& actors = SceneObject::Create("Actors");
    HeroIdentity& hero = BuildModeHero("Hero", actors, {-kStartDistance / 2, 0, 0});
    HeroIdentity& opponent = BuildModeHero("Opponent", actors, {kStartDistance / 2, 0, 0});

    // The sort orders decide what covers what: the fade at 100 lies over the view at 10, which
    // lies over the series banner at 3. The fade is black from the start, so the rest of the setup
    // happens behind it.
    SceneObject& fadeCanvas = BuildModeCanvas(UIViewFade::kCanvas, 100);
    UIViewFade& fade = BuildUIViewFade(fadeCanvas, false);
    fade.CoverBlack();
    SceneObject& viewCanvas = BuildModeCanvas(UIViewArena::kCanvas, 10);
    UIViewArena& view = BuildUIViewArena(viewCanvas);
    // a series' banner under the view's buttons
    UIPopupArenaContinueInfo& seriesBanner = BuildArenaSceneContinueInfo(BuildModeCanvas("Arena Continue Info Canvas", 3));

    // set up before it wakes: the controller takes its actors and views when it comes up
    auto& controllerObject = SceneObject::Create("IngameArenaController");
    // Adding the component to an active object would wake the controller while its references are
    // still empty.
    controllerObject.SetActive(false);
    auto& controller = controllerObject.AddComponent<IngameArenaController>();
    controller.heroIdentity = hero;
    controller.opponentIdentity = opponent;
    controller.uiViewArena = view;
    controller.uiViewFade = fade;
    controller.uiPopupArenaContinueInfo = engine::Ref<UIPopupArenaContinueInfo>(seriesBanner);
    controller.postEffectVolume = SceneObject::Create("Post Effect Volume").AddComponent<engine::PostEffectVolume>();
    // This wakes the controller, so every reference it takes on waking has to be assigned above.
    controllerObject.SetActive(true);
    return controller;
}

// The scene argument and the returned controller are both ignored; the objects are created in the
// scene being loaded.
void RegisterArenaScenes() {
    engine::SceneManager::Register(SceneChangeManager::ArenaGame, [](engine::Scene&) { BuildArenaBattle(); });
    engine::SceneManager::Register(SceneChangeManager::TowerGame, [](engine::Scene&) { BuildArenaBattle(); });
}

} // namespace game
