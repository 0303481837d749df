#include "game/GameScenes.h"

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/EventSystem.h"
#include "game/backend/BackendSignIn.h"
#include "game/backend/RewardRequests.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/BattleContent.h"
#include "game/chat/ChatManager.h"
#include "game/live/SummonController.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/BuffManager.h"
#include "game/model/HotTimeManager.h"
#include "game/outgame/OutgameRaid.h"
#include "game/raid/RaidManager.h"
#include "game/shell/AnalyticsController.h"
#include "game/shell/ClientExceptionHandler.h"
#include "game/shell/CommunityLoungeManager.h"
#include "game/shell/ConsentScenes.h"
#include "game/shell/Debug.h"
#include "game/shell/InputKeyboard.h"
#include "game/shell/InterstitialRewardedManager.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/MainController.h"
#include "game/shell/MoreManager.h"
#include "game/shell/OptionManager.h"
#include "game/shell/PerformanceManager.h"
#include "game/shell/PushManager.h"
#include "game/shell/SceneChangeManager.h"
#include "game/shell/SocialPlatformManager.h"
#include "game/shell/SoundManager.h"
#include "game/modes/ArenaGameScene.h"
#include "game/modes/IngameMainController.h"
#include "game/modes/GuildRaidScenes.h"
#include "game/modes/RaidScenes.h"
#include "game/modes/SideModeScenes.h"
#include "game/modes/StageBattleScene.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerAccount.h"
#include "game/ui/view/UIViewFade.h"
#include "game/shell/UIManager.h"
#include "game/ui/GameDataErrorScreen.h"
#include "game/ui/MainGameUi.h"

namespace game {

namespace {

int stageMonsterCount = kStageMonsterCount;

// The persistent managers of the shell; they come up once and stay for the run.
engine::SceneObject& BuildManagers() {
    auto& managers = engine::SceneObject::Create(ManagerLoader::ManagersName);
    managers.AddComponent<SceneChangeManager>();
    managers.AddComponent<InterSceneManager>();
    // sound first: the options apply the stored volumes through it when they wake
    SoundManager::CreateOn(managers);
    managers.AddComponent<PerformanceManager>();
    managers.AddComponent<OptionManager>();
    managers.AddComponent<LanguageManager>(); // reads the text tables from data/
    // the platform services' managers
    managers.AddComponent<AnalyticsController>();
    managers.AddComponent<SocialPlatformManager>();
    managers.AddComponent<PushManager>();
    managers.AddComponent<InterstitialRewardedManager>();
    managers.AddComponent<VideoAdsManager>();
    managers.AddComponent<CommunityLoungeManager>();
    managers.AddComponent<InputMappingBehaviour>();
    managers.AddComponent<MoreManager>();
    // the live records outlast the battle scenes
    managers.AddComponent<ServerNetworkManager>();
    managers.AddComponent<ChatManager>();
    // the raid room outlasts the change into its battle scene and back
    managers.AddComponent<RaidManager>();
    OutgameControllerRaid::Install();
    engine::DontDestroyOnLoad(managers);
    // pointer events for every scene's canvases (the consent scenes may have made it already)
    engine::ui::EventSystem::Ensure();
    return managers;
}

// The controller's device check and server move are the backend client's, found when they run: the
// client lives on the persistent managers, which outlast this scene.
void ConnectBackendSeams(OutgameController& controller) {
    controller.refreshLastDevice = [](bool isForLogin, OutgameController::LastDeviceAnswer onSuccess,
                                      OutgameController::LastDeviceFailure onFailure) {
        ServerNetworkManager* client = ServerNetworkManager::Instance();
        if (!client) return onFailure(false);
        client->RefreshLastDevice(isForLogin, std::move(onSuccess), std::move(onFailure));
    };
    controller.joinVirtualServer = [](const std::string& serverId, std::function<void(const std::string&)> onSuccess,
                                      std::function<void()> onFailure) {
        ServerNetworkManager* client = ServerNetworkManager::Instance();
        if (!client) return onFailure();
        client->JoinVirtualServer(serverId, std::move(onSuccess), std::move(onFailure));
    };
    // the sign-in asks the controller of the scene that runs it whether a deletion waits
    if (ServerNetworkManager* client = ServerNetworkManager::Instance())
        client->joinToCheckDeletePlayerAccount = [](std::function<void()> proceed,
                                                    ServerNetworkManager::FailureCallback onFailure,
                                                    const std::string& playerId) {
            OutgameControllerAccount* c = OutgameControllerAccount::Instance();
            if (!c) return proceed();
            c->JoinToCheckDeletePlayerAccount(std::move(proceed), std::move(onFailure), playerId);
        };
}

// Hot time reads the remote switch and the signed-in player's state through the backend client, and
// reports each drop there.
void LinkHotTime(HotTimeManager& hotTime) {
    hotTime.SetLinks({
        .IsHotTimeOpen =
            [] {
                const SettingModel* setting = ServerNetworkManager::LiveSetting();
                return setting && setting->IsHotTimeOpen;
            },
        .Target =
            [] {
                ServerNetworkManager* live = ServerNetworkManager::Instance();
                InventoryModel* inventory = live ? live->Inventory() : nullptr;
                if (!inventory) return HotTimeDropTarget{};
                if (!inventory->HotTimeItemContainer) inventory->HotTimeItemContainer = std::make_unique<HotTimeItemContainer>();
                UserModel* user = live->User();
                return HotTimeDropTarget{&inventory->HotTimeItemLimitContainerList,
                                         &inventory->LastHotTimeDate,
                                         inventory->HotTimeItemContainer.get(),
                                         &inventory->EnhanceStone,
                                         &live->UnsyncedGem,
                                         user ? &user->UnsyncedGemChangeCount : nullptr,
                                         live->IsUsingFeather(),
                                         live->IsUsingLAStone(),
                                         live->IsUsingRuneDust()};
            },
        .LogDrop =
            [](const std::string& item, int32_t count, int32_t stage) {
                if (ServerNetworkManager* live = ServerNetworkManager::Instance())
                    rewards::LogHotTimeEventDrops(*live, item, count, stage);
            },
    });
}

template <class T> void KeepForTheRun(const char* name) {
    if (T::Instance()) return;
    auto& object = engine::SceneObject::Create(name);
    object.AddComponent<T>();
    engine::DontDestroyOnLoad(object);
}

void BuildMainGame(engine::Scene&) {
    auto& loader = engine::SceneObject::Create("ManagerLoader");
    loader.AddComponent<ManagerLoader>();
    if (SoundManager* sound = SoundManager::Instance()) SoundManager::CreateMusic("Sound/BGM_Main", sound->mixer);
    ClientExceptionHandler::Instance()->AddExceptionHandler();
    // the main scene's own components; the backend client links them to the player at login
    // filled at the sign-in, they outlast the battle-mode scenes, which read them too, and come back with
    // this scene as they were
    KeepForTheRun<HotTimeManager>("HotTimeManager");
    if (HotTimeManager* hotTime = HotTimeManager::Instance()) LinkHotTime(*hotTime);
    KeepForTheRun<BalanceInfoManager>("BalanceInfoManager");
    KeepForTheRun<BuffManager>("BuffManager");
    KeepForTheRun<SummonController>("SummonController");
    BuildMainGameUi();
    BuildStageBattle(stageMonsterCount);
    // the out-of-battle controller signs the player in when the scene starts, then starts the battle
    // under the black cover, with the sign-in's screens above it, as the back key expects
    if (OutgameController* controller = OutgameController::Instance()) {
        controller->runSignInChain = true;
        ConnectBackendSeams(*controller);
        if (UIViewFade* fade = controller->uiViewFade.get()) fade->CoverBlack();
    }
    engine::SceneObject::Create("GameDataErrorScreen").AddComponent<GameDataErrorScreen>();
}

} // namespace

void RegisterScenes() {
    engine::Resources::RegisterTemplate("Managers", BuildManagers);
    RegisterConsentScenes();
    engine::SceneManager::Register("MainGame", BuildMainGame);
    RegisterBattleContent();
    RegisterArenaScenes();
    RegisterSideModeScenes();
    RegisterRaidScenes();
    RegisterGuildRaidScenes();
}

const std::string& FirstSceneName() { return MainController::FirstSceneName; }

const std::string& MainSceneName() { return SceneChangeManager::MainGame; }

void SetStageMonsterCount(int count) { stageMonsterCount = count > 0 ? count : kStageMonsterCount; }

void HuntOnAuto() { BackendSignIn::huntOnAuto = true; }

void SignInUnattended() { OutgameController::unattendedSignIn = true; }

BattleSummary SummariseBattle() {
    BattleSummary summary;
    const IngameMainController* battle = IngameMainController::Instance();
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    if (!battle || !inventory || !battle->IsBattleRunning()) return summary;
    summary.running = true;
    summary.stage = battle->currentStageIndex;
    summary.kills = battle->tally.kills;
    summary.damage = battle->tally.damage;
    summary.gold = inventory->Gold - BackendSignIn::startingGold;
    return summary;
}

std::optional<std::string> GameDataFailure() { return GameDataErrorScreen::FailureText(); }

} // namespace game
