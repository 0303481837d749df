// The battle-mode half of the backend client: the arena requests with the arena's local copies, the
// leaderboard reads and the ranking copies they fill, and the tower requests. It is a component beside
// ServerNetworkManager on the persistent managers, made on first use, and writes the client's copies
// (profile, inventory, arena, rankings, tower) where the rest of the game reads them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/backend/BackendClient.h"
#include "game/model/ArenaModel.h"
#include "game/model/ArenaRecords.h"
#include "game/model/LeaderboardRow.h"

namespace game {

class ServerNetworkManager;

class ServerNetworkManager_Arena : public engine::Behaviour {
public:
    /// The component beside the backend client, made when missing; null without a client.
    static ServerNetworkManager_Arena* Instance();
    /// The backend client it belongs to (on the same object).
    ServerNetworkManager& client() const;

    using LeaderboardEntry = LeaderboardRow;
    using LeaderboardCallback = std::function<void(const std::vector<LeaderboardEntry>&, int32_t version)>;
    using LeaderboardError = std::function<void(const BackendError&)>;
    /// The statistic of the player's server: the base name alone on the first server, else "_" and the id.
    std::string StatisticNameFor(std::string_view baseName) const;
    /// The top list from `start`; a version below 0 reads the current one.
    void ReadLeaderboard(const std::string& statisticName, int32_t start, int32_t maxCount, int32_t version,
                         bool showTags, LeaderboardCallback onSuccess, LeaderboardError onError);
    /// The rows around a player (the signed-in one when the id is empty).
    void ReadLeaderboardAroundPlayer(const std::string& statisticName, const std::string& playerId, int32_t maxCount,
                                     int32_t version, bool showTags, LeaderboardCallback onSuccess,
                                     LeaderboardError onError);
    /// The localized naming title of the first "namingTitle_" tag; empty without one.
    static std::string GetTitleNamingInTags(const std::vector<std::string>& tags);
    /// The texts of a backend tag list (objects with "TagValue"); entries of another shape are skipped.
    static std::vector<std::string> TagTexts(const Json& tags);

    void GetStageRankingAdvanced(std::function<void()> onSuccess, std::function<void()> onFailure);
    void GetStageMyRanking(std::function<void()> onSuccess, std::function<void()> onFailure);
    void GetArenaRanking(std::function<void()> onSuccess, std::function<void()> onFailure);
    void GetArenaMyRanking(std::function<void()> onSuccess, std::function<void()> onFailure);
    void GetTotalArenaRanking(std::function<void()> onSuccess, std::function<void()> onFailure);
    void GetTotalArenaMyRanking(std::function<void()> onSuccess, std::function<void()> onFailure);
    /// The current fallen-angel boss's score top 50 with the damage board merged in, and the own row.
    void GetFallenAngelRanking(std::function<void()> onSuccess, std::function<void()> onFailure);
    void GetFallenAngelMyRanking(std::function<void()> onSuccess, std::function<void()> onFailure);

    using ArenaFailure = std::function<void(int32_t code)>;
    IN_ArenaRefreshResult ArenaRefreshResult;
    /// The arena state of the whole client; unset until the first reward check of the run.
    std::shared_ptr<IN_GetArenaRewardResult> ResultArenaRewardInfo;
    ArenaModel& Arena();
    void RefreshArena_N(std::function<void(const IN_ArenaRefreshResult&)> onSuccess, ArenaFailure onFailure);
    void N_GetArenaReward(const IN_ArenaRefreshResult& arenaRefreshResult,
                          std::function<void(IN_GetArenaRewardResult&)> onSuccess, ArenaFailure onFailure);
    void RefreshArena_Old(std::function<void(int32_t dailyGems, int32_t weeklyGems)> onSuccess,
                          std::function<void()> onFailure);
    void BuyTicketBuyCount_N(std::function<void()> onSuccess, ArenaFailure onFailure);
    /// The device's ticket refill on the server clock; the seconds already run in the current interval.
    static int32_t RefleshArenaTicket(ArenaPlayingInfo& arenaPlayingInfo, const Arena_Data& arenaData);

    /// The opponent a choice gives: no id and rank -1 when nobody can be chosen.
    struct ArenaOpponent {
        std::string id;
        std::string name;
        std::string titleNaming;
        int32_t rank = -1;
    };
    using OpponentCallback = std::function<void(const ArenaOpponent&)>;
    void GetArenaOppponent_N(ArenaPlayingInfo* arenaPlayingInfo, const Arena_Data* arenaData, ARENATYPE arenaType,
                             OpponentCallback onSuccess, std::function<void()> onFailure, int32_t version = -1,
                             bool isDPS = false);
    /// The pick on one board slice around the player (myIdx: the player's index + 1, 0 when absent).
    void SettingOpponentUser_N(ArenaPlayingInfo* arenaPlayingInfo, const Arena_Data* arenaData, ARENATYPE arenaType,
                               int32_t myIdx, const std::vector<LeaderboardEntry>& Leaderboard,
                               OpponentCallback onSuccess);
    void GetUserSeaseonLeaderboardInfo(const std::string& userId, const std::string& statisticName,
                                       std::function<void(const LeaderboardEntry*, bool isError)> callback);
    void ReportArenaStart_N(const std::string& opponentId,
                            std::function<void(const std::string& userData, const std::string& inventoryData,
                                               int32_t bonusStat)> onSuccess,
                            ArenaFailure onFailure);
    void ReportArenaEnd_N(bool didWin, std::function<void(const N_ArenaEndResult&)> onSuccess, ArenaFailure onFailure);
    void ReportArenaEndPlayer(bool didWin, std::function<void(const N_ArenaEndResult&)> onSuccess, ArenaFailure onFailure);
    void ReportArenaEndEnemy(bool didWin, const std::string& userId, std::function<void(const N_ArenaEndResult&)> onSuccess,
                             ArenaFailure onFailure);
    void ReportArenaEndStep_N(bool didWin, const std::string& userId,
                              std::function<void(const N_ArenaEndResult&)> onSuccess, ArenaFailure onFailure);

    void RefreshTower(std::function<void(bool meetMinimumVersion)> onSuccess, std::function<void()> onFailure,
                      float delayTime);
    void RefreshTowerFloors(std::function<void()> onSuccess, std::function<void()> onFailure);
    void DeployTower(std::function<void()> onSuccess, std::function<void()> onFailure);
    void RetreatTower(std::function<void(int32_t gems, int32_t feathers, int32_t stones)> onSuccess,
                      std::function<void()> onFailure);
    void AdvanceTowerWithNoBattle(std::function<void()> onSuccess, std::function<void()> onFailure);
    void ReportTowerBattleStart(const std::string& opponentId,
                                std::function<void(bool canSkip, const std::string& opponentUserData,
                                                   const std::string& opponentInventoryData, int32_t opponentBonusStat)>
                                    onSuccess,
                                std::function<void(const std::string& reason)> onFailure);
    void ReportTowerBattleEnd(bool isWin, std::function<void()> onSuccess, std::function<void()> onFailure);


private:
    void MergedRanking(bool isStage, std::function<void()> onSuccess, std::function<void()> onFailure);
    std::string FallenAngelStatistic() const;
};

} // namespace game
