#include "game/modes/GuildRaidScenes.h"

#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "game/battle/BattleContent.h"
#include "game/battle/HeroIdentity.h"
#include "game/battle/NumberRaidController.h"
#include "game/battle/RaidBossAnimation.h"
#include "game/modes/IngameGuildRaidController.h"
#include "game/modes/RaidScenes.h"
#include "game/modes/UIViewGuildRaid.h"
#include "game/shell/SceneChangeManager.h"
#include "game/ui/chat/UIPopupChat.h"

namespace game {

namespace {

using engine::SceneObject;
using engine::Vector3;

// ---- content: the raid's ground with the three boss figures side by side at its middle (the third,
// the guild boss, at the origin the heroes face); the heroes on a ring around them
constexpr float kBossSpacing = 6;

} // namespace

IngameGuildRaidController& BuildGuildRaidBattle() {
    RaidStage stage = BuildRaidStage(kGuildRaidAllySlots, UIViewGuildRaid::kCanvas, {0.24f, 0.18f, 0.22f, 1});
    std::vector<engine::Ref<RaidBossAnimation>> bosses;
    for (int i = 0; i < kGuildRaidBossFigures; ++i) {
        auto& object = SceneObject::Create("Guild Raid Boss " + std::to_string(i + 1), stage.actors);
        object.transform().SetPosition({kBossSpacing * static_cast<float>(i - (kGuildRaidBossFigures - 1)), 0, 0});
        auto& boss = object.AddComponent<RaidBossAnimation>();
        SetUpRaidBossVisuals(object, boss);
        bosses.emplace_back(boss);
    }
    UIViewGuildRaid& view = BuildUIViewGuildRaid(*stage.viewCanvas);
    view.chatArea = engine::Ref<SceneObject>(stage.chat->gameObject());

    // set up before it wakes: the controller takes its actors and screens when it comes up
    auto& controllerObject = SceneObject::Create("IngameGuildRaidController");
    controllerObject.SetActive(false);
    auto& controller = controllerObject.AddComponent<IngameGuildRaidController>();
    stage.Hand(controller);
    controller.raidBossAnimationList = std::move(bosses);
    controller.uiViewGuildRaid = view;
    controllerObject.SetActive(true);
    return controller;
}

void RegisterGuildRaidScenes() {
    engine::SceneManager::Register(SceneChangeManager::GuildRaidGame, [](engine::Scene&) { BuildGuildRaidBattle(); });
}

} // namespace game
