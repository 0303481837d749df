// The rune dungeon, purgatory and the fallen-angel arena from their main-screen openers through their
// battle scenes on the manual clock and back to the main scene, where the report after login complete
// reaches the real server: a win, a loss, a sweep and a refused start of each.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManagerSideModes.h"
#include "game/battle/BattleContent.h"
#include "game/battle/MobIdentity.h"
#include "game/battle/NumberRuneDungeonController.h"
#include "game/model/FallenAngelScore.h"
#include "game/modes/IngameArenaOfFallenAngelController.h"
#include "game/modes/IngamePurgatoryController.h"
#include "game/modes/IngameRuneDungeonController.h"
#include "game/modes/SideModeScenes.h"
#include "game/modes/UIViewArenaOfFallenAngel.h"
#include "game/modes/UIViewPurgatory.h"
#include "game/outgame/NetWorkErrorCode.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerSideModes.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/SceneChangeManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/MainGameUi.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/popup/UIPopupToast.h"
#include "game/ui/UiText.h"
#include "game/ui/popup/UIPopupAlert.h"
#include "game/ui/sidemodes/UIPopupArenaOfFallenAngel.h"
#include "game/ui/sidemodes/UIPopupPurgatory.h"
#include "game/ui/sidemodes/UIPopupRuneDungeon.h"
#include "server/functions/Catalog.h"
#include "support/ServerWorld.h"

namespace {

using namespace game;

class SideModeFlowTest : public testsupport::ServerWorld {
protected:
    SideModeFlowTest() {
        engine::SceneObject& managers = client.gameObject();
        managers.AddComponent<SceneChangeManager>();
        scenes = &managers.AddComponent<InterSceneManager>();
        engine::DontDestroyOnLoad(managers);
        engine::DontDestroyOnLoad(balance.gameObject());
        RegisterBattleContent();
        RegisterSideModeScenes();
        // the main scene's screens with the three lobbies; its stage battle is not needed here
        engine::SceneManager::Register(SceneChangeManager::MainGame, [](engine::Scene&) { BuildMainGameUi(); });
        engine::SceneManager::LoadScene(SceneChangeManager::MainGame, engine::LoadSceneMode::Single);
        Frame();
        EXPECT_EQ(SignIn("side-modes-flow"), std::nullopt);
        client.User()->NickName = "Tester";
        client.User()->StageProgress = 100;
    }

    OutgameControllerSideModes& Flows() { return *OutgameControllerSideModes::Instance(); }
    bool Loading() { return OutgameController::Instance()->IsShowLoading(); }
    template <class Done> bool RunUntil(Done done, double seconds = 30) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Frame();
        return done();
    }
    template <class Popup> Popup* Lobby(engine::Ref<Popup> OutgameControllerSideModes::*popup) {
        OutgameControllerSideModes* flows = OutgameControllerSideModes::Instance();
        return flows ? (flows->*popup).get() : nullptr;
    }
    template <class Popup> bool LobbyOpen(engine::Ref<Popup> OutgameControllerSideModes::*popup) {
        Popup* p = Lobby(popup);
        return p && p->gameObject().activeSelf() && !Loading();
    }
    /// Waits for the scene, lets `during` act each frame, then back to the main scene and its login
    /// complete, which reports the mode's end.
    template <class During>
    bool PlayAndReturn(const std::string& sceneName, During during, double seconds = 90, bool report = true) {
        if (!RunUntil([&] { return SceneChangeManager::SceneName() == sceneName; }, 10)) return false;
        Frame();
        if (!RunUntil([&] {
                during();
                return SceneChangeManager::SceneName() == SceneChangeManager::MainGame;
            },
                      seconds))
            return false;
        Frame();
        if (report) OutgameController::Instance()->OnLogInComplete(true);
        return true;
    }
    /// Confirms the alert on top of the popup canvas once it has opened; false without one.
    bool ConfirmAlert() {
        engine::SceneObject* canvas = engine::SceneObject::Find(UIManager::kPopupCanvas);
        if (!canvas) return false;
        for (auto it = canvas->children().rbegin(); it != canvas->children().rend(); ++it)
            if (!(*it)->IsDestroyed() && (*it)->activeSelf())
                if (auto* alert = (*it)->GetComponent<UIPopupAlert>()) {
                    if (alert->IsOpening()) return false;
                    alert->OnAcceptButton();
                    return true;
                }
        return false;
    }
    std::int64_t Backend(const char* code) {
        const std::string playerId = client.User()->PlayerId;
        return backend.server().WithStore([&](server::Store& st) { return server::Balance(st, playerId, code); });
    }
    static engine::SceneObject* FindNamed(engine::SceneObject& root, std::string_view name) {
        if (root.name() == name) return &root;
        for (const auto& child : root.children())
            if (engine::SceneObject* found = FindNamed(*child, name)) return found;
        return nullptr;
    }
    /// Shows the main screen's more menu (as its own button does) and presses its button of that name.
    void PressMenuButton(std::string_view name) {
        UIViewMain* view = UIViewMain::Instance();
        ASSERT_TRUE(view);
        engine::SceneObject* group = FindNamed(view->gameObject(), "More Menu Group");
        ASSERT_TRUE(group);
        group->SetActive(true);
        engine::SceneObject* button = FindNamed(view->gameObject(), name);
        ASSERT_TRUE(button) << name;
        Press(engine::Ref<engine::ui::Button>(*button->GetComponent<engine::ui::Button>()));
    }
    static void Press(const engine::Ref<engine::ui::Button>& button) {
        ASSERT_TRUE(button.get());
        ASSERT_TRUE(button->IsInteractable()) << button->gameObject().name();
        button->Press();
    }

    InterSceneManager* scenes = nullptr;
};

TEST_F(SideModeFlowTest, RuneDungeonFloorIsWonFromItsLobbySweptLostByAQuitAndRefusedWhileABattleIsOpen) {
    SettingModel& setting = *client.Setting();
    setting.RuneDungeonMobTotalCount = 4;
    setting.RuneDungeonMobRespwanCount = 2;
    setting.RuneDungeonTotalTimer = 40;
    SeedGems(2000); // the third and fourth entries of the day are paid
    PressMenuButton("Rune Dungeon Button");
    ASSERT_TRUE(RunUntil([&] { return LobbyOpen(&OutgameControllerSideModes::uiPopupRuneDungeon); }));
    UIPopupRuneDungeon& lobby = *Lobby(&OutgameControllerSideModes::uiPopupRuneDungeon);
    EXPECT_EQ(lobby.selectedFloor, 1);
    EXPECT_FALSE(lobby.sweepButton->IsInteractable()) << "floor 1 is not cleared yet";
    const int32_t dust = client.Inventory()->RuneDust;

    Press(lobby.battleButton);
    int32_t mostAlive = 0, dead = 0;
    bool won = false;
    ASSERT_TRUE(PlayAndReturn(SceneChangeManager::RuneDungeonGame, [&] {
        auto* floor = IngameRuneDungeonController::Instance();
        if (!floor) return;
        // weak monsters, so the hero's own attacks clear the floor
        if (auto* numbers = NumberRuneDungeonController::Instance()) numbers->FinalRuneMobHP = 1;
        mostAlive = std::max(mostAlive, static_cast<int32_t>(floor->spawnedRuneDungeonMobList.size()));
        dead = floor->deadRuneDungeonMobCount;
        won = scenes->DidRuneDungeonWin;
    }));
    EXPECT_EQ(dead, 4);
    EXPECT_TRUE(won);
    EXPECT_LE(mostAlive, 2) << "the alive cap";
    EXPECT_FALSE(scenes->DidRuneDungeonBattle) << "the report clears the flags before it is sent";
    EXPECT_EQ(scenes->PlayedRuneDungeonFloor, -1);
    ASSERT_TRUE(RunUntil([&] { return LobbyOpen(&OutgameControllerSideModes::uiPopupRuneDungeon); }));
    EXPECT_EQ(client.HightestRuneFloorCleareded(), 1);
    EXPECT_EQ(client.Inventory()->RuneDust, dust + 10);
    EXPECT_EQ(Backend("RD"), dust + 10);
    EXPECT_FALSE(client.OwnedRuneList().empty());

    // the cleared floor is swept: one more run's dust, the lobby refreshed
    UIPopupRuneDungeon& again = *Lobby(&OutgameControllerSideModes::uiPopupRuneDungeon);
    Press(again.sweepButton);
    ASSERT_TRUE(RunUntil([&] { return client.Inventory()->RuneDust == dust + 20 && !Loading(); }));
    EXPECT_EQ(client.RuneDungeon().DailyLimitLeft, 3);

    // a quit: the run counts as lost, nothing is paid
    Press(Lobby(&OutgameControllerSideModes::uiPopupRuneDungeon)->battleButton);
    bool asked = false, confirmed = false;
    float passed = 0;
    ASSERT_TRUE(PlayAndReturn(SceneChangeManager::RuneDungeonGame, [&] {
        auto* floor = IngameRuneDungeonController::Instance();
        if (!floor || confirmed || !floor->IsPlaying()) return;
        if (!asked) floor->TryQuitIngame();
        asked = true;
        confirmed = ConfirmAlert();
        passed = floor->PassedTime;
    }));
    EXPECT_TRUE(confirmed);
    EXPECT_LT(passed, 5.0f) << "left long before the floor's time";
    ASSERT_TRUE(RunUntil([&] { return LobbyOpen(&OutgameControllerSideModes::uiPopupRuneDungeon); }));
    EXPECT_EQ(client.Inventory()->RuneDust, dust + 20);
    EXPECT_EQ(client.RuneDungeon().DailyLimitLeft, 2);

    // a battle still open on the server: the start is refused and the scene stays
    bool opened = false;
    ServerNetworkManager_SideModes::Instance()->StartRuneDungeon([&] { opened = true; }, {});
    ASSERT_TRUE(RunUntil([&] { return opened; }));
    Press(Lobby(&OutgameControllerSideModes::uiPopupRuneDungeon)->battleButton);
    ASSERT_TRUE(RunUntil([&] { return !Loading(); }, 5));
    Advance(2);
    EXPECT_EQ(SceneChangeManager::SceneName(), SceneChangeManager::MainGame);
    EXPECT_FALSE(scenes->DidRuneDungeonBattle);
    EXPECT_TRUE(ConfirmAlert()) << "the refusal's alert";
}

TEST_F(SideModeFlowTest, PurgatoryFloorIsWonThenLostByAnExitThenSweptAndARefusedStartStaysInTheMainScene) {
    PressMenuButton("Purgatory Button");
    ASSERT_TRUE(RunUntil([&] { return LobbyOpen(&OutgameControllerSideModes::uIPopupPurgatory); }));
    UIPopupPurgatory& lobby = *Lobby(&OutgameControllerSideModes::uIPopupPurgatory);
    EXPECT_EQ(client.PurgatoryUserInfo.leftEnterCount, 4);
    EXPECT_FALSE(lobby.CanSweep()) << "no floor cleared yet";
    const std::int64_t gems = Backend("GE");

    Press(lobby.battleButton);
    int shown = 0;
    bool played = false;
    std::string result; // the toast once the run is over
    auto readResult = [&](IngamePurgatoryController* battle) {
        if (!battle) return;
        if (battle->IsPlay()) played = true;
        else if (played && battle->_uiPopupToast && battle->_uiPopupToast->toastText)
            result = battle->_uiPopupToast->toastText->text;
    };
    ASSERT_TRUE(PlayAndReturn(SceneChangeManager::PurgatoryGame, [&] {
        auto* battle = IngamePurgatoryController::Instance();
        readResult(battle);
        if (!battle || !battle->IsPlay()) return;
        // weak monsters: the hero kills them as they appear
        int active = 0;
        for (const auto& ref : battle->MobIdentities())
            if (MobIdentity* mob = ref.get(); mob && mob->gameObject().activeSelf()) {
                ++active;
                if (mob->HP > SoftNumber(1)) mob->HP = SoftNumber(1);
            }
        shown = std::max(shown, active);
    }));
    EXPECT_EQ(shown, kPurgatoryMonsterCount);
    EXPECT_EQ(result, game::UiText("purgatory_result_win")) << "the win is told before the lobby returns";
    ASSERT_TRUE(RunUntil([&] { return LobbyOpen(&OutgameControllerSideModes::uIPopupPurgatory); }));
    EXPECT_EQ(client.PurgatoryUserInfo.clearedFloor, 1);
    EXPECT_EQ(Backend("GE"), gems + 50 + 300) << "the floor's reward and its first clear";

    // an exit confirmed in the scene: a loss, the floor stays
    Press(Lobby(&OutgameControllerSideModes::uIPopupPurgatory)->battleButton);
    bool asked = false, confirmed = false;
    float remain = 0;
    played = false;
    result.clear();
    ASSERT_TRUE(PlayAndReturn(SceneChangeManager::PurgatoryGame, [&] {
        auto* battle = IngamePurgatoryController::Instance();
        readResult(battle);
        if (!battle || confirmed || !battle->IsPlay()) return;
        if (!asked) battle->_uiViewPurgatory->OnExitButtonClicked();
        asked = true;
        confirmed = ConfirmAlert();
        remain = battle->_remainTime;
    }));
    EXPECT_TRUE(confirmed);
    EXPECT_GT(remain, 55.0f) << "left long before the time ran out";
    EXPECT_EQ(result, game::UiText("purgatory_result_lose")) << "the loss is told too";
    ASSERT_TRUE(RunUntil([&] { return LobbyOpen(&OutgameControllerSideModes::uIPopupPurgatory); }));
    EXPECT_EQ(client.PurgatoryUserInfo.clearedFloor, 1);
    EXPECT_EQ(client.PurgatoryUserInfo.leftEnterCount, 2);

    // a sweep of floor 1 with a paid entry (100 gems with two entries left) pays floor 1's 50 gems
    const std::int64_t before = Backend("GE");
    Press(Lobby(&OutgameControllerSideModes::uIPopupPurgatory)->sweepButton);
    ASSERT_TRUE(RunUntil([&] { return client.PurgatoryUserInfo.leftEnterCount == 1 && !Loading(); }));
    EXPECT_EQ(Backend("GE"), before - 100 + 50);

    // a battle already open on the server refuses the start: no scene change
    bool opened = false;
    ServerNetworkManager_SideModes::Instance()->StartPurgatory([&] { opened = true; }, {}, 1, false);
    ASSERT_TRUE(RunUntil([&] { return opened; }));
    Flows().PurgatoryStart();
    ASSERT_TRUE(RunUntil([&] { return !Loading(); }, 5));
    Advance(2);
    EXPECT_EQ(SceneChangeManager::SceneName(), SceneChangeManager::MainGame);
    EXPECT_FALSE(scenes->DidPurgatoryBattle);
}

TEST_F(SideModeFlowTest, FallenAngelRunsArePaidByTheirDamageQuitsScoreZeroSweepsPayTheRankAndNoEntryRefuses) {
    // a short run on the device; the server's clock is moved past the mode's time before each report
    ASSERT_FALSE(client.fallenAngelConfigList.empty());
    client.fallenAngelConfigList.front().LimitTime = 4;
    PressMenuButton("Arena Of Fallen Angel Button");
    ASSERT_TRUE(RunUntil([&] { return LobbyOpen(&OutgameControllerSideModes::uiPopupArenaOfFallenAngel); }));
    UIPopupArenaOfFallenAngel& lobby = *Lobby(&OutgameControllerSideModes::uiPopupArenaOfFallenAngel);
    EXPECT_EQ(lobby.EntriesLeft(), 2);
    EXPECT_FALSE(lobby.sweepButton->IsInteractable()) << "no rank yet";

    Press(lobby.startButton);
    BigInteger damage = 0;
    std::string timer;
    bool moved = false;
    ASSERT_TRUE(PlayAndReturn(SceneChangeManager::ArenaOfFallenAngelGame, [&] {
        if (auto* run = IngameArenaOfFallenAngelController::Instance()) {
            damage = run->TotalDamage;
            timer = run->TimerText();
            if (!moved && !run->IsPlaying() && run->RemainTime() <= 0) {
                serverNow += std::chrono::seconds(61);
                moved = true;
            }
        }
    }));
    EXPECT_EQ(timer, "0");
    ASSERT_GT(damage, BigInteger(0)) << "the hero struck Michael";
    const int32_t rank = FallenAngelRank(FallenAngelScore(damage), client.fallenAngelRankInfoMichael);
    ASSERT_TRUE(RunUntil([&] { return LobbyOpen(&OutgameControllerSideModes::uiPopupArenaOfFallenAngel) && client.michaelScoreRank > 0; }));
    EXPECT_EQ(client.michaelScoreRank, rank);
    const std::int64_t stones = client.Inventory()->SkyStone;
    EXPECT_GT(stones, 0) << "the rank's reward";

    // a quit: nothing paid, the best rank kept
    Press(Lobby(&OutgameControllerSideModes::uiPopupArenaOfFallenAngel)->startButton);
    bool asked = false, confirmed = false;
    ASSERT_TRUE(PlayAndReturn(SceneChangeManager::ArenaOfFallenAngelGame, [&] {
        auto* run = IngameArenaOfFallenAngelController::Instance();
        if (!run || confirmed || !run->IsPlaying()) return;
        if (!asked) run->_uiViewArenaOfFallenAngel->OnExitButtonClicked();
        asked = true;
        confirmed = ConfirmAlert();
    }, 90, false));
    EXPECT_TRUE(confirmed);
    EXPECT_TRUE(scenes->DidQuitArenaOfFallenAngelBattle);
    EXPECT_EQ(scenes->ArenaOfFallenAngelScore, 0);
    EXPECT_EQ(scenes->ArenaOfFallenAngelScoreRank, 0);
    EXPECT_EQ(scenes->ArenaOfFallenAngelDamage, "0");
    OutgameController::Instance()->OnLogInComplete(true);
    ASSERT_TRUE(RunUntil([&] { return LobbyOpen(&OutgameControllerSideModes::uiPopupArenaOfFallenAngel); }));
    EXPECT_EQ(client.Inventory()->SkyStone, stones);
    EXPECT_EQ(client.michaelLeftEnterCount, 0);

    // the sweep pays a key's run at the best rank
    backend.server().WithStore([&](server::Store& st) { return server::ChangeBalance(st, client.User()->PlayerId, "KA", 1); });
    Flows().InitArenaOfFallenAngel(std::nullopt);
    ASSERT_TRUE(RunUntil([&] { return client.Inventory()->KeyOfAngel == 1 && !Loading(); }));
    Press(Lobby(&OutgameControllerSideModes::uiPopupArenaOfFallenAngel)->sweepButton);
    ASSERT_TRUE(RunUntil([&] { return client.Inventory()->KeyOfAngel == 0 && client.Inventory()->SkyStone > stones && !Loading(); }));

    // no free entry and no key: refused, the scene stays
    Flows().ArenaOfFallenAngelStart();
    ASSERT_TRUE(RunUntil([&] { return !Loading(); }, 5));
    Advance(2);
    EXPECT_EQ(SceneChangeManager::SceneName(), SceneChangeManager::MainGame);
    EXPECT_FALSE(scenes->DidArenaOfFallenAngelBattle);
    // its alert: the failed request's number under the one text of a refused request
    std::vector<std::string> shown;
    for (auto* alert : engine::FindObjectsOfType<UIPopupAlert>()) shown.push_back(alert->contentText->text);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind(NetErrorText("ARGS_SETTING_ERROR") + " (", 0), 0u) << shown[0];
    EXPECT_EQ(shown[0].back(), ')') << shown[0];
}

TEST(SideModeRewards, RewardListsAreBuiltAsTheServerGrantedThem) {
    const auto runes = OutgameControllerSideModes::RuneRewardList({"rune_a", "rune_a"}, 0);
    ASSERT_EQ(runes.size(), 2u) << "a rune returned twice is two rows, and no dust row for 0";
    EXPECT_EQ(runes[1].ItemId, "rune_a");
    EXPECT_EQ(runes[1].Count, BigInteger(1));
    EXPECT_TRUE(OutgameControllerSideModes::RuneRewardList({}, -1).empty());
    const auto dust = OutgameControllerSideModes::RuneRewardList({"rune_b"}, 30);
    ASSERT_EQ(dust.size(), 2u);
    EXPECT_EQ(dust[1].ItemId, "rune_dust");
    EXPECT_EQ(dust[1].Count, BigInteger(30));
    const std::pair<int, const char*> bosses[] = {{0, "celestial_gem"}, {1, "sky_ember"}, {5, "celestial_gem"}};
    for (const auto& [type, id] : bosses) EXPECT_EQ(OutgameControllerSideModes::FallenAngelReward(type, 0).ItemId, id) << type;
    const auto floor = OutgameControllerSideModes::PurgatoryRewardList({"gold", "gem"}, {BigInteger(1500), BigInteger(3)});
    ASSERT_EQ(floor.size(), 2u);
    EXPECT_EQ(floor[0].Count, BigInteger(1500));
}

} // namespace
