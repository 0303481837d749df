// The arena and the tower from their openers to the report after the fight, on the real server with its
// sample rivals, through the battle scene on the manual clock and back to the main scene.
#include <gtest/gtest.h>

#include <optional>

#include "engine/Scene.h"
#include "game/backend/ServerNetworkManagerArena.h"
#include "game/live/TitleNamingController.h"
#include "game/battle/BattleContent.h"
#include "game/modes/ArenaGameScene.h"
#include "game/modes/IngameArenaController.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerModes.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/SceneChangeManager.h"
#include "game/shell/UIManager.h"
#include "support/ServerWorld.h"

namespace {

using namespace game;

class ArenaTowerFlowTest : public testsupport::ServerWorld {
protected:
    ArenaTowerFlowTest() : ServerWorld(true) {
        engine::SceneObject& managers = client.gameObject();
        managers.AddComponent<SceneChangeManager>();
        scenes = &managers.AddComponent<InterSceneManager>();
        managers.AddComponent<UIManager>();
        engine::DontDestroyOnLoad(managers);
        engine::DontDestroyOnLoad(balance.gameObject());
        RegisterBattleContent();
        RegisterArenaScenes();
        // the main scene as far as the modes need it: the out-of-battle controller
        engine::SceneManager::Register(SceneChangeManager::MainGame, [](engine::Scene&) {
            engine::SceneObject::Create("Outgame Controller").AddComponent<OutgameController>();
        });
        engine::SceneManager::LoadScene(SceneChangeManager::MainGame, engine::LoadSceneMode::Single);
        Frame();
        EXPECT_EQ(SignIn("modes-device"), std::nullopt);
        client.User()->NickName = "Tester";
    }

    OutgameControllerModes& Modes() { return *OutgameControllerModes::Instance(); }

    template <class Done> bool RunUntil(Done done, double seconds = 30) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Frame();
        return done();
    }

    /// Plays the fight of the loaded battle scene to its end and returns to the main scene, as the
    /// sign-in of the main scene then completes.
    struct Fight {
        BigInteger hero, enemy;
        float endedAt = 0;
    };
    std::optional<Fight> PlayFightAndReturn(const std::string& sceneName) {
        if (!RunUntil([&] { return SceneChangeManager::SceneName() == sceneName && IngameArenaController::Instance(); }, 10))
            return std::nullopt;
        serverNow += std::chrono::minutes(1); // the fight's time on the server's clock, which the test holds
        Fight fight;
        const bool ended = RunUntil([&] {
            IngameArenaController* duel = IngameArenaController::Instance();
            if (!duel) return true;
            fight = {duel->HeroDamage, duel->EnemyDamage, duel->PassedTime};
            return false;
        });
        if (!ended || !RunUntil([] { return SceneChangeManager::SceneName() == SceneChangeManager::MainGame; })) return std::nullopt;
        Frame();
        OutgameController::Instance()->OnLogInComplete(true);
        return fight;
    }

    std::int64_t Statistic(const char* name, const std::string& player) {
        return backend.server().WithStore([&](server::Store& st) {
            auto q = st.Prepare("SELECT value FROM statistics WHERE name = ? AND player_id = ?");
            q.Bind(1, name).Bind(2, player);
            return q.Step() ? q.Int(0) : std::int64_t{-1};
        });
    }

    InterSceneManager* scenes = nullptr;
};

TEST_F(ArenaTowerFlowTest, AnArenaFightAgainstASeededRivalIsStartedFoughtReportedAndMovesTheStars) {
    const std::string me = client.User()->PlayerId;
    Modes().N_RefreshArena();
    ASSERT_TRUE(RunUntil([&] { return Modes().arenaLobby.opened == 1; }));
    ServerNetworkManager_Arena& arena = *ServerNetworkManager_Arena::Instance();
    ASSERT_TRUE(arena.ResultArenaRewardInfo);
    EXPECT_EQ(Modes().arenaLobby.StarLeaderboard.size(), 20u) << "the sample rivals stand on the season board";
    // the player stands on the season board with points to win or lose
    const int season = arena.ResultArenaRewardInfo->arenaPlayingInfo.ArenaSeason;
    backend.server().WithStore([&](server::Store& st) {
        st.Prepare("INSERT INTO statistics (name, server_id, version, player_id, value, updated_at) VALUES ('star', '', ?, ?, 100, 0)")
            .Bind(1, season).Bind(2, me).Run();
        return 0;
    });

    // every rival holds 6 bonus stats on the server
    backend.server().WithStore([&](server::Store& st) {
        std::vector<std::string> rivals;
        auto q = st.Prepare("SELECT player_id FROM players WHERE player_id <> ?");
        q.Bind(1, me);
        while (q.Step()) rivals.push_back(q.Text(0));
        for (const auto& id : rivals) server::SetCurrencyAmount(st, id, "BS", 6);
        return 0;
    });

    std::optional<bool> started;
    Modes().ArenaStart_N([&](bool ok) { started = ok; });
    ASSERT_TRUE(RunUntil([&] { return started.has_value(); }));
    ASSERT_TRUE(*started);
    EXPECT_TRUE(scenes->DidArenaBattle);
    EXPECT_EQ(scenes->OpponentName.rfind("Rival ", 0), 0u) << scenes->OpponentName;
    ASSERT_TRUE(scenes->OpponentUserData && scenes->OpponentInventoryData);
    // the opponent fights with them: its attack relics are raised by the server's bonus
    EXPECT_EQ(scenes->OpponentInventoryData->BonusStat, 6);
    int32_t attackRelic = -1;
    for (const auto& relic : scenes->OpponentInventoryData->ExtendedRelicList())
        if (relic->Id == "relic_02") attackRelic = relic->Level;
    EXPECT_GE(attackRelic, 6);
    const std::string rival = arena.Arena().OpponentId;

    const auto fight = PlayFightAndReturn(SceneChangeManager::ArenaGame);
    ASSERT_TRUE(fight);
    const bool won = fight->hero != BigInteger(0) && fight->hero >= fight->enemy;
    if (fight->endedAt <= IngameArenaController::ArenaBattleTotalTime) {
        // an early end: one side's share had fallen past its threshold after nine seconds
        const float p = IngameArenaController::DamageShare(fight->hero, fight->enemy);
        EXPECT_GE(fight->endedAt, IngameArenaController::ColdGameStartTime);
        EXPECT_TRUE(p < 0.1f || p > 0.9f) << p;
    }
    EXPECT_FALSE(scenes->DidArenaBattle) << "the report clears the flags";

    ASSERT_TRUE(RunUntil([&] { return Modes().arenaLobby.opened == 1 && Modes().arenaLobby.endResult; }));
    EXPECT_EQ(Modes().arenaLobby.endResult->win, won);
    EXPECT_EQ(Statistic("star", me), won ? 130 : 85);
    const auto defended = backend.server().WithStore([&](server::Store& st) {
        auto q = st.Prepare("SELECT defender_won FROM arena_defences WHERE defender_id = ? AND attacker_id = ?");
        q.Bind(1, rival).Bind(2, me);
        return q.Step() ? q.Int(0) : std::int64_t{-1};
    });
    EXPECT_EQ(defended, won ? 0 : 1);
    EXPECT_EQ(arena.ResultArenaRewardInfo->arenaPlayingInfo.ArenaTicketCount, 4);
}

TEST_F(ArenaTowerFlowTest, TheAllSeasonsBoardGivesItsRankingTitleThePlayersOwnPlace) {
    // a title that follows the player's place on the board of all seasons
    ASSERT_TRUE(TitleNamingController::Instance()->LoadDataTable(R"({
        "TitleNaming": [{"Index": 1, "GroupIndex": 0, "TitleConditionMainTypeName": "ARENA_TOTAL_RANKING",
                         "TitleConditionValue": 0, "ValueCondition": "NONE", "Value": 1, "TitleConditionText": "t",
                         "TitleText": "t", "RewardItemName": "GEM", "RewardCount": 1}],
        "ConditionInfo": [{"ConditionName": "ARENA_TOTAL_RANKING", "ValueCondition": "NONE"}],
        "Group": [{"GroupIndex": 0, "NameKey": "g", "Icon": "g"}]})"));
    const std::string me = client.User()->PlayerId;
    backend.server().WithStore([&](server::Store& st) {
        st.Prepare("INSERT INTO statistics (name, server_id, version, player_id, value, updated_at) "
                   "VALUES ('arena_all_season', '', 0, ?, 1, 0)")
            .Bind(1, me)
            .Run();
        return 0;
    });
    // the ranking screen's tab of all seasons reads the top, then the player's own row
    bool done = false;
    Modes().RefreshRanking(2, [&] { done = true; }, [&] { done = true; });
    ASSERT_TRUE(RunUntil([&] { return done; }));
    const int32_t place = client.TotalArenaRank().MyRankingModel.position;
    ASSERT_GT(place, 0) << "the player stands on the board";
    TitleNamingProgress* progress = TitleNamingController::Instance()->GetProgress(1);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->value, place) << "the one-based place, once";
}

TEST_F(ArenaTowerFlowTest, ATowerChallengeOnAFullFloorIsFoughtReportedAndTheRetreatPaysTheHours) {
    ServerNetworkManager_Arena& requests = *ServerNetworkManager_Arena::Instance();
    Modes().DeployTower();
    ASSERT_TRUE(RunUntil([&] { return requests.client().MyTowerData().IsDeployed && !OutgameController::Instance()->IsShowLoading(); }));
    EXPECT_EQ(requests.client().MyTowerData().Floor, 1);

    // floor 2 holds as many sample rivals as it has places: the challenge fights one of them
    scenes->DidArenaWin = true; // an arena mark the tower start must leave as it is
    Modes().GetTowerOpponentAndTryBattle();
    ASSERT_TRUE(RunUntil([&] { return scenes->DidTowerBattle; }));
    EXPECT_EQ(scenes->OpponentRank, -1);
    EXPECT_FALSE(scenes->DidArenaBattle);
    EXPECT_TRUE(scenes->DidArenaWin);
    const auto fight = PlayFightAndReturn(SceneChangeManager::TowerGame);
    ASSERT_TRUE(fight);
    const bool won = fight->hero != BigInteger(0) && fight->hero >= fight->enemy;
    ASSERT_TRUE(RunUntil([&] { return Modes().towerLobbyOpened == 1; }));
    EXPECT_EQ(requests.client().MyTowerData().Floor, won ? 2 : 1);
    ASSERT_FALSE(requests.client().MyTowerData().BattleLog.empty());
    EXPECT_EQ(requests.client().MyTowerData().BattleLog.back().Win, won);

    serverNow += std::chrono::hours(2);
    const int32_t gems = client.Inventory()->Gem();
    Modes().RetreatTower();
    ASSERT_TRUE(RunUntil([&] { return !requests.client().MyTowerData().IsDeployed; }));
    // two hours on the floor held: 2 gems an hour on floor 1, 4 on floor 2
    EXPECT_EQ(client.Inventory()->Gem() - gems, won ? 8 : 4);
}

TEST_F(ArenaTowerFlowTest, AChallengeOnAnEmptyFloorTheSettingsGiveNoPlacesClimbsWithoutABattle) {
    ServerNetworkManager_Arena& requests = *ServerNetworkManager_Arena::Instance();
    Modes().DeployTower();
    ASSERT_TRUE(RunUntil([&] { return requests.client().MyTowerData().IsDeployed && !OutgameController::Instance()->IsShowLoading(); }));
    // nobody on floor 2, whose size the device's settings read as 0
    backend.server().WithStore([](server::Store& st) {
        st.Prepare("DELETE FROM tower_state WHERE floor = 2").Run();
        return 0;
    });
    std::vector<int32_t>& sizes = client.Setting()->TowerSizes;
    if (sizes.size() < 2) sizes.resize(2, 1);
    sizes[1] = 0;

    Modes().GetTowerOpponentAndTryBattle();
    ASSERT_TRUE(RunUntil([&] { return requests.client().MyTowerData().Floor == 2; }, 5));
    EXPECT_EQ(SceneChangeManager::SceneName(), SceneChangeManager::MainGame) << "no battle against nobody";
}

} // namespace
