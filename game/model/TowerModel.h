// The tower in the backend's replies: the player's occupied floor with what it collected, the battle
// log, the opponent of a challenge, and the floors with the players holding them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/model/ModelBase.h"

namespace game {

struct TowerBattleLogModel : ModelBase {
    std::string Name;
    bool Win = false;
    bool IsDefense = false;
    int32_t Floor = 0;
    int32_t TimeStamp = 0; // seconds
};
HALBERD_RECORD(TowerBattleLogModel, Name, Win, IsDefense, Floor, TimeStamp)

struct TowerBattleOpponentModel : ModelBase {
    std::string PlayerId;
    std::string NickName;
    std::string TitleNaming;
    int32_t Floor = 0;
};
HALBERD_RECORD(TowerBattleOpponentModel, PlayerId, NickName, TitleNaming, Floor)

struct TowerModel : ModelBase {
    bool IsDeployed = false;
    bool IsCompleted = false;
    int32_t Floor = 0;
    double DeployedTimestamp = 0; // seconds
    double SecondLeft = 0;
    float CollectedGems = 0;
    float RewardRate = 0;
    float CollectedFeathers = 0;
    float RewardFeatherRate = 0;
    float CollectedLatentAbilityStones = 0;
    float RewardLatentAbilityStoneRate = 0;
    std::vector<TowerBattleLogModel> BattleLog;
    TowerBattleOpponentModel TowerBattleOpponent;
};
HALBERD_RECORD(TowerModel, IsDeployed, IsCompleted, Floor, DeployedTimestamp, SecondLeft, CollectedGems,
               RewardRate, CollectedFeathers, RewardFeatherRate, CollectedLatentAbilityStones,
               RewardLatentAbilityStoneRate, BattleLog, TowerBattleOpponent)

struct TowerFloorUser : ModelBase {
    std::string DisplayName;
    /// The player's tags as the backend returns them.
    Json Tags;
};
HALBERD_RECORD(TowerFloorUser, DisplayName, Tags)

struct TowerFloorModel : ModelBase {
    int32_t Floor = 0;
    /// From the remote setting TowerSizes by floor; -1 until it is applied.
    int32_t MaxAllowedPlayersNumber = -1;
    std::map<std::string, TowerFloorUser> CurrentPlayers; // by player id
    bool IsOccupy = false;
    bool IsComplete = false;
};
HALBERD_RECORD(TowerFloorModel, Floor, MaxAllowedPlayersNumber, CurrentPlayers, IsOccupy, IsComplete)

} // namespace game
