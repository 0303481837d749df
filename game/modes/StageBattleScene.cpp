/*
 * Puts the main hunt together in code: stat engine, effects, camera and HUD first, then hero,
 * companions and monsters, wired to each other before the controller wakes. Creation order follows
 * the references: the hero has to exist before anything that follows or targets it, and the
 * controller before the mercenary can be given it. The controller's object stays inactive until
 * its lists and links are filled. Separately, SpawnRowsOf derives from the balance tables which
 * monsters each of five regions may use.
 */
#include "game/modes/StageBattleScene.h"

#include <string>

#include "engine/Camera.h"
#include "engine/NavAgent.h"
#include "engine/ParticleSystem.h"
#include "engine/PostEffectVolume.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/WorldShape.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/ActorsController.h"
#include "game/battle/BattleContent.h"
#include "game/battle/EchoAnimation.h"
#include "game/battle/EchoIdentity.h"
#include "game/battle/EffectController.h"
#include "game/battle/HeroAnimation.h"
#include "game/battle/HeroIdentity.h"
#include "game/battle/MercenaryAnimation.h"
#include "game/battle/MercenaryIdentity.h"
#include "game/battle/MobAnimation.h"
#include "game/battle/MobIdentity.h"
#include "game/battle/NumberMainController.h"
#include "game/battle/PetAnimation.h"
#include "game/model/BalanceInfoManager.h"
#include "game/modes/ArenaGameScene.h"
#include "game/modes/IngameMainController.h"
#include "game/modes/TargetTrackerLateFollow.h"
#include "game/modes/UIViewFloatingHUD.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/DespawnIn.h"
#include "game/ui/view/FpsCounter.h"

namespace game {

namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector3;

// One burst effect; seconds is both how long its particles run and how long the object lives.
struct EffectSpec {
    const char* path;
    Color colour;
    float size;
    float seconds;
};
// The order counts: BuildEffects takes row 0 as the hit effect and rows 1 to 3 as the gold list,
// so a new row must go at the end or the indices there must follow.
constexpr EffectSpec kEffects[] = {
    {"Effects/HitSpark", {1, 0.9f, 0.5f, 1}, 0.6f, 0.3f},
    {"Effects/GoldBurst", {1, 0.8f, 0.1f, 1}, 0.8f, 0.6f},
    {"Effects/SkyStoneBurst", {0.4f, 0.8f, 1, 1}, 0.8f, 0.6f},
    {"Effects/SkyEmberBurst", {1, 0.4f, 0.2f, 1}, 0.8f, 0.6f},
};

void RegisterEffects() {
    for (const EffectSpec& spec : kEffects) {
        // Templates are kept by path and may already be there when the battle is built a second
        // time; the first registration then stays.
        if (engine::Resources::HasTemplate(spec.path)) continue;
        // The row is captured by value, so the template carries its own copy and each call makes a
        // fresh object from it.
        engine::Resources::RegisterTemplate(spec.path, [spec]() -> SceneObject& {
            auto& effect = SceneObject::Create(spec.path);
            auto& particles = effect.AddComponent<engine::ParticleSystem>();
            particles.duration = spec.seconds;
            particles.playOnAwake = true;
            auto& shape = effect.AddComponent<engine::WorldShape>();
            shape.kind = engine::WorldShape::Kind::Mark;
            shape.colour = spec.colour;
            shape.size = spec.size;
            effect.AddComponent<DespawnIn>().time = spec.seconds;
            return effect;
        });
    }
}

EffectController& BuildEffects() {
    RegisterEffects();
    auto& effects = SceneObject::Create("EffectController").AddComponent<EffectController>();
    effects.hitEffects = {{kEffects[0].path}};
    effects.goldEffects = {{kEffects[1].path}, {kEffects[2].path}, {kEffects[3].path}};
    return effects;
}

UIViewFloatingHUD& BuildFloatingHud() {
    auto& canvas = engine::ui::CreateUiObject("Floating HUD Canvas");
    // under every canvas of the main scene: the numbers of the fight never cover a menu, a popup or its dim
    canvas.gameObject().AddComponent<engine::ui::Canvas>().sortOrder = -10;
    return UIViewFloatingHUD::Create(canvas.gameObject());
}

TargetTrackerLateFollow& BuildCameraRig() {
    auto& up = SceneObject::Create("CameraUp");
    auto& rig = SceneObject::Create("CameraRig");
    rig.transform().SetRotation(engine::Quaternion::Euler(45, 0, 0));
    // Height and distance are both 16, so the 45 degree tilt points the rig straight at the
    // origin, where the hero is created. SetDeviation takes the same offset; changing only one of
    // the two leaves the starting view out of step with the follow.
    rig.transform().SetPosition({0, 16, -16});
    auto& camera = SceneObject::Create("Main Camera", &rig);
    camera.AddComponent<engine::Camera>().fieldOfView = 50;
    auto& follow = rig.AddComponent<TargetTrackerLateFollow>();
    follow.UpVectorTransform = up;
    follow.cameraTransform = camera;
    follow.SetDeviation({0, 16, -16});
    return follow;
}

SceneObject& Actor(const char* name, SceneObject& parent, float speed) {
    auto& actor = SceneObject::Create(name, &parent);
    actor.AddComponent<engine::NavAgent>().speed = speed;
    return actor;
}

} // namespace

// One pass collects all monster ids and sorts them into five region rows; a monster may land in
// several rows or none. With A marked "1" in Region1 only and B marked nowhere, region_1 holds A,
// while the other four, having no monster of their own, hold A and B.
std::vector<SpawnInfoModel> SpawnRowsOf(const BalanceInfoManager& balance) {
    std::vector<SpawnInfoModel> rows(5);
    std::vector<std::string> every;
    for (size_t i = 0; i < balance.MonsterInfoList.size(); ++i) {
        const MonsterInfoModel* monster = balance.MonsterInfoList.At(static_cast<long long>(i));
        if (!monster) continue;
        every.push_back(monster->Id);
        const std::array<const std::string*, 5> regions{&monster->Region1, &monster->Region2, &monster->Region3,
                                                        &monster->Region4, &monster->Region5};
        // Only the exact text "1" counts as a mark; any other text leaves the monster out of that
        // region.
        for (size_t r = 0; r < regions.size(); ++r)
            if (*regions[r] == "1") rows[r].MobList.push_back(monster->Id);
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        rows[r].Id = "region_" + std::to_string(r + 1);
        // A region without monsters falls back to all of them, so a row stays empty only when the
        // table yields no monster at all.
        if (rows[r].MobList.empty()) rows[r].MobList = every;
    }
    return rows;
}

IngameMainController& BuildStageBattle(int monsterCount) {
    SceneObject::Create("NumberMainController").AddComponent<NumberMainController>();
    BuildEffects();
    TargetTrackerLateFollow& follower = BuildCameraRig();
    UIViewFloatingHUD& hud = BuildFloatingHud();

    auto& actors = SceneObject::Create("Actors");
    actors.AddComponent<ActorsController>();

    HeroIdentity& hero = BuildModeHero("Hero", actors, {});
    SceneObject& heroObject = hero.gameObject();
    follower.TargetToFollow = heroObject;

    auto& mercenaryObject = Actor("Mercenary", actors, 9);
    auto& mercenary = mercenaryObject.AddComponent<MercenaryIdentity>();
    auto& mercenaryAnimation = mercenaryObject.AddComponent<MercenaryAnimation>();
    mercenary._mercenaryAnimation = mercenaryAnimation;
    mercenaryAnimation.targetHero = hero;
    mercenaryAnimation.navMeshAgent = mercenaryObject.GetComponent<engine::NavAgent>();
    SetUpMercenaryVisuals(mercenaryObject, mercenaryAnimation);
    // The link runs both ways: the mercenary's animation targets the hero, and the hero reaches
    // the mercenary through these two references.
    hero.mercenaryIdentity = mercenary;
    hero.mercenaryAnimation = mercenaryAnimation;

    // The echo walks a little faster than the hero so that it catches up; it stops well within its reach.
    auto& echoObject = Actor("Echo", actors, 9);
    auto& echo = echoObject.AddComponent<EchoIdentity>();
    auto& echoAnimation = echoObject.AddComponent<EchoAnimation>();
    echoObject.AddComponent<EchoVisual>();
    // One agent serves both identity and animation, so the stopping distance set here holds for
    // either.
    auto* echoAgent = echoObject.GetComponent<engine::NavAgent>();
    echoAgent->stoppingDistance = 2;
    echo._navMeshAgent = echoAgent;
    echoAnimation._navMeshAgent = echoAgent;
    echoAnimation._targetHero = heroObject;
    SetUpEchoVisuals(echoObject, echoAnimation);

    auto& petObject = Actor("Pet", actors, 8);
    auto& pet = petObject.AddComponent<PetAnimation>();
    pet.navMeshAgent = petObject.GetComponent<engine::NavAgent>();
    pet.navMeshAgent->stoppingDistance = 1.5f;
    pet.targetHero = heroObject;

    // Set up before it wakes: the controller hides the actors and takes its hold mode when it comes up.
    auto& controllerObject = SceneObject::Create("IngameMainController");
    controllerObject.SetActive(false);
    auto& controller = controllerObject.AddComponent<IngameMainController>();
    controller.actors = actors;
    controller.heroIdentity = hero;
    controller.mercenaryIdentity = mercenary;
    controller.mercenaryAnimation = mercenaryAnimation;
    controller._echoIdentity = echo;
    controller.petAnimations = {pet};
    controller.uiViewFloatingHUD = hud;
    // The counter goes on the HUD's canvas, the parent of the HUD object; without a parent no
    // counter is built.
    if (SceneObject* canvas = hud.gameObject().parent()) BuildFpsCounter(*canvas);
    controller.follower = follower;
    // The hunt's toasts go to the main screen's toast; berserk fades the scene's chromatic aberration.
    if (OutgameController* outgame = OutgameController::Instance()) controller.uiPopupToast = outgame->uiPopupToast;
    auto& postEffects = SceneObject::Create("Post Effect Volume").AddComponent<engine::PostEffectVolume>();
    postEffects.profile.chromaticAberration = engine::ChromaticAberration{};
    controller.postEffectVolume = postEffects;
    // All monsters are made up front and named from Mob_1; a count of 0 or less leaves the list
    // empty.
    for (int i = 0; i < monsterCount; ++i) {
        controller.mobIdentityList.emplace_back(BuildModeMob("Mob_" + std::to_string(i + 1), actors, hero, 7));
    }
    // This link has to wait until here because the mercenary is created before the controller, yet
    // it is still set before the controller wakes.
    mercenary._mobController = controller;
    controllerObject.SetActive(true);
    return controller;
}

} // namespace game
