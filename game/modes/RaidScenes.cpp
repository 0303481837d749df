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
    toast.canvasGroup->blocksRaycasts = false;
    toast.toastText = engine::Ref<engine::ui::Text>(layout::Label("Toast Text", &toastRoot.gameObject(), {860, 100}, {}, 40));
    toastRoot.gameObject().SetActive(false);
    return toast;
}

} // namespace

IngameRaidController& BuildRaidBattle() {
    SceneObject::Create("NumberRaidController").AddComponent<NumberRaidController>();
    // the touch intents of this scene's buttons and its alerts
    if (!UIManager::Instance()) SceneObject::Create("UI Manager").AddComponent<UIManager>();
    BuildModeGround(kGroundRadius, {0.18f, 0.2f, 0.28f, 1}, 22);

    auto& actors = SceneObject::Create("Actors");
    auto& bossObject = SceneObject::Create("Raid Boss", &actors);
    auto& boss = bossObject.AddComponent<RaidBossAnimation>();
    SetUpRaidBossVisuals(bossObject, boss);
    HeroIdentity& hero = BuildModeHero("Hero", actors, OnCircle(0, kRaidAllySlots + 1, kAllyRing));
    std::vector<engine::Ref<HeroIdentity>> allies;
    for (int i = 0; i < kRaidAllySlots; ++i) {
        HeroIdentity& ally = BuildModeHero(("Ally " + std::to_string(i + 1)).c_str(), actors, OnCircle(i + 1, kRaidAllySlots + 1, kAllyRing));
        ally.gameObject().SetActive(false);
        allies.emplace_back(ally);
    }
    auto& spawns = SceneObject::Create("Spawn Positions");
    std::vector<engine::Ref<SceneObject>> spawnPoints;
    for (int i = 0; i < kSpawnPoints; ++i) {
        auto& point = SceneObject::Create("Spawn " + std::to_string(i + 1), &spawns);
        point.transform().SetPosition(OnCircle(i, kSpawnPoints, kSpawnRing));
        spawnPoints.emplace_back(point);
    }

    UIViewFloatingHUD& hud = UIViewFloatingHUD::Create(BuildModeCanvas("Floating HUD Canvas", 5));
    SceneObject& viewCanvas = BuildModeCanvas(UIViewRaid::kCanvas, 10);
    UIViewRaid& view = BuildUIViewRaid(viewCanvas);
    SceneObject& popups = BuildModeCanvas(UIManager::kPopupCanvas, 50);
    UIPopupChat& chat = BuildUIPopupChat(popups);
    // the room's channel first, the raid-notice channel second, no guild tab
    chat.isForIngame = true;
    chat.isThirdTabUsed = false;
    view.chatArea = engine::Ref<SceneObject>(chat.gameObject());
    UIPopupToast& toast = BuildToast(popups);
    BuildModeCanvas(UIManager::kPopupCanvasOverLoading, 90);
    SceneObject& loading = BuildModeCanvas("Loading Canvas", 80);
    loading.GetComponent<engine::ui::Canvas>()->SetEnabled(false);
    UIViewFade& fade = BuildUIViewFade(BuildModeCanvas(UIViewFade::kCanvas, 100), false);
    fade.CoverBlack();

    // set up before it wakes: the controller takes its actors and screens when it comes up
    auto& controllerObject = SceneObject::Create("IngameRaidController");
    controllerObject.SetActive(false);
    auto& controller = controllerObject.AddComponent<IngameRaidController>();
    controller.heroIdentity = hero;
    controller.allyHeroList = std::move(allies);
    controller.spawnPositionList = std::move(spawnPoints);
    controller.raidBossAnimation = boss;
    controller.uiViewFloatingHUD = hud;
    controller.uiViewRaid = view;
    controller.uiViewFade = fade;
    controller.uiPopupChat = chat;
    controller.uiPopupToast = toast;
    controller.postEffectVolume = SceneObject::Create("Post Effect Volume").AddComponent<engine::PostEffectVolume>();
    controllerObject.SetActive(true);
    return controller;
}

void RegisterRaidScenes() {
    engine::SceneManager::Register(SceneChangeManager::RaidGame, [](engine::Scene&) { BuildRaidBattle(); });
}

} // namespace game
