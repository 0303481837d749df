// The battle-mode operations of the out-of-battle controller: the report of the mode just left after
// login complete, the arena flow with its continuous series, the rankings, and the tower flow. A
// component beside OutgameController on its object, made on first use; the controller's overlay,
// alerts, sync and cooldown stamps are the ones it uses.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/model/ArenaRecords.h"
#include "game/model/LeaderboardRow.h"
#include "game/model/TowerModel.h"
#include "game/shell/Timer.h"

namespace game {

class InventoryModel;
class OutgameController;
class UIPopupArena;
class UIPopupArenaContinueInfo;
class UIPopupArenaContinueResultInfo;
class UIPopupArenaResult;
class UIPopupTower;
class UIPopupTowerPlayer;
class UserModel;

class OutgameControllerModes : public engine::Behaviour {
public:
    // the battle-mode screens, set by the main scene's builder
    static inline engine::Ref<UIPopupArena> uiPopupArena;
    static inline engine::Ref<UIPopupArenaResult> uiPopupArenaResult;
    static inline engine::Ref<UIPopupArenaContinueInfo> uiPopupArenaContinueInfo;
    static inline engine::Ref<UIPopupArenaContinueResultInfo> uiPopupArenaContinueResultInfo;
    static inline engine::Ref<UIPopupTower> uiPopupTower;
    static inline engine::Ref<UIPopupTowerPlayer> uiPopupTowerPlayer;

    /// The component beside the main scene's controller, made when missing; null in other scenes.
    static OutgameControllerModes* Instance();
    static OutgameControllerModes& Of(OutgameController& controller);
    OutgameController& controller() const;

    /// After login complete: the first battle mode whose inter-scene flag is set reports its end, once.
    void ReportBattleModeEnd();
    /// The report of a mode whose battle and requests live elsewhere; the dispatch clears nothing for it.
    using ModeEndReport = std::function<void(OutgameControllerModes&)>;
    static inline ModeEndReport raidEndReport, guildRaidEndReport, runeDungeonEndReport, purgatoryEndReport,
        arenaOfFallenAngelEndReport;
    /// The opponent's saved user and inventory records (JSON texts) as live records; false when either
    /// does not read.
    static bool DecodeOpponentRecords(const std::string& userText, const std::string& inventoryText,
                                      std::shared_ptr<UserModel>& user, std::shared_ptr<InventoryModel>& inventory);
    /// Restarts the stage battle at a stage reached before.
    void SelectStage(int32_t stageNumber, std::function<void()> onSuccess = {});

    /// The arena lobby's boards and the result of the game just played, kept for the arena screen.
    struct ArenaLobby {
        std::vector<LeaderboardRow> StarLeaderboard;
        std::vector<LeaderboardRow> ArenaDayLeaderboard;
        std::optional<LeaderboardRow> MyStarLeaderboardInfo;
        std::optional<LeaderboardRow> MyArenaDayLeaderboardInfo;
        std::optional<N_ArenaEndResult> endResult;
        /// The rewards the last reward check granted, in the order the reward list shows them.
        std::vector<EventRewardItem> rewards;
        /// Times the arena screen opened.
        int32_t opened = 0;
    };
    ArenaLobby arenaLobby;
    /// When the arena leaderboards were last loaded; the smallest date at first.
    UtcTime arenaBattleRefreshTime = UtcTime::min();

    /// True, after the play-window alert, while the arena is closed (the day's first and last minutes).
    bool IsArenaOffestTime();
    void ShowArenaPopup() { N_RefreshArena(); }
    void InitForArena() { N_RefreshArena(); }
    void ShowArenaResultPopup(const N_ArenaEndResult& endResult);
    void N_RefreshArena(std::function<void()> onSuccess = {});
    void ArenaStart_N(std::function<void(bool)> callback = {});
    void ArenaEnd_N(bool didWin);
    /// Counts a series game; false when no series runs.
    bool UpdateContinueArenaResult(const N_ArenaEndResult& endResult);
    void OpenContinueArena(bool isOpen);
    void ContinueArena();
    void BuyArenaTicketBuyCount(std::function<void(bool)> callback);
    void StopContinueArena();

    // rankings
    void RefreshRanking(int32_t tabId, std::function<void()> onSuccess, std::function<void()> onFailure);
    void CheckRanking();
    using LeaderboardRows = std::function<void(const std::vector<LeaderboardRow>*, bool isError)>;
    using LeaderboardRowOne = std::function<void(const LeaderboardRow*, bool isError)>;
    void GetLeaderboard(const std::string& statisticName, LeaderboardRows callback);
    void GetLeaderboardMyInfo(const std::string& statisticName, LeaderboardRowOne callback);

    // tower
    /// Minutes since the Unix epoch of the last tower-lobby close ("last_close_tower_popup_timestamp").
    double LastCloseTowerPopupTimeStampMinute();
    void LastCloseTowerPopupTimeStampMinute(double minutes);
    void ShowTowerPopup();
    /// The players of a floor above the first, when it holds any.
    void ShowTowerPlayerPopup(int32_t floor);
    void RefreshTower();
    void RefreshTowerBackground();
    void RefreshTowerFloors(std::function<void()> onSuccess);
    void DeployTower();
    void RetreatTower();
    void GetTowerOpponentAndTryBattle();
    void AdvanceTowerWithNoBattle();
    void TowerBattleStart(const std::optional<TowerBattleOpponentModel>& opponent);
    void OnTowerBattleStartFailure(const std::string& reason);
    void TowerBattleEnd(bool didWin);
    /// Times the tower screen opened.
    int32_t towerLobbyOpened = 0;

private:
    void ShowLoading();
    void HideLoading();
    void MessageBoxNetError(int32_t errorCode);
    void RefreshMainScreen();
    /// The tower screen's state and, with `floors`, its floor rows, when it is open.
    static void RefreshTowerScreen(bool floors);
    /// A tower call's end that only takes the loading cover down, while the controller lives.
    static std::function<void()> TowerLoadingDone(engine::Ref<OutgameControllerModes> self);
    /// A refused tower call: the loading cover goes and the numbered alert shows.
    static std::function<void()> TowerRefused(engine::Ref<OutgameControllerModes> self, int32_t code);
    /// Opens the series result popup when it exists.
    static void ShowContinueResult();
    engine::Routine InitArenaUI_Enumerator(IN_GetArenaRewardResult rewards);
    /// The forced sync before the arena, then the fade and the scene.
    void SyncThenEnterArena();
    engine::Routine ArenaStartAfter();
    engine::Routine CompleteArenaEnd(std::optional<N_ArenaEndResult> endResult);
    engine::Routine ContinueArenaEnumerator();
    engine::Routine CheckEndArena();
    engine::Routine QuitAfterFiveSeconds();
    engine::Routine TowerBattleStartAfter();
    engine::Routine CompleteTowerEnd();
    engine::RoutineHandle _checkEndArenaCoroutine;
    double lastCloseTowerPopupTimeStampMinute = -1;
    std::optional<TowerBattleOpponentModel> towerOpponent;
};

} // namespace game
