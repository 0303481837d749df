// Rows of the rune table "balance_rune": rune kinds, ranks with their level caps and prices, and the
// rune-dungeon floors with their dust and grade drops.
#pragma once

#include <cstdint>
#include <string>

#include "game/model/BalanceTable.h"
#include "game/model/ModelBase.h"
#include "game/shell/Enum.h"

namespace game {

enum class RuneType { GOLD = 0, ATTACK = 1, CRITICAL = 2, SUPER = 3, ULTIMATE = 4, HYPER = 5 };
HALBERD_ENUM_NAMES(RuneType, GOLD, ATTACK, CRITICAL, SUPER, ULTIMATE, HYPER)

struct RuneBalanceInfoModel : ModelBase {
    std::string Id;
    int32_t Rank = 0;
    RuneType Type = RuneType::GOLD;
    int32_t Power = 0;       // the rune's stat value
    int32_t SummonPower = 0; // its weight in rune summons
};
HALBERD_RECORD(RuneBalanceInfoModel, Id, Rank, Type, Power, SummonPower)

struct RuneRankInfoModel : ModelBase {
    int32_t Rank = 0;
    int32_t MaxLevel = 0;
    int32_t UpgradePrice = 0;
    float RankUp = 0;
    int32_t RankUpPrice = 0;

    /// Key of the rank's entity text: "rank_name_" and Rank × 3 − 2 in two digits (rank 3: "rank_name_07").
    std::string RankTextKey() const;
    /// The rank's name in the player's language; empty without a language manager.
    std::string RankText() const;
};
HALBERD_RECORD(RuneRankInfoModel, Rank, MaxLevel, UpgradePrice, RankUp, RankUpPrice)

/// One rune-dungeon floor: the stage it demands, the dust that unlocks it, the dust a run drops and the
/// drop weights of grades D to A.
struct RuneFloorInfoModel : ModelBase {
    int32_t Floor = 0;
    int32_t TargetStage = 0;
    int32_t RequiredDust = 0;
    int32_t DropDust = 0;
    int32_t DropD = 0;
    int32_t DropC = 0;
    int32_t DropB = 0;
    int32_t DropA = 0;
};
HALBERD_RECORD(RuneFloorInfoModel, Floor, TargetStage, RequiredDust, DropDust, DropD, DropC, DropB, DropA)

/// The rune dungeon's day state; the battle overwrites the last three from the remote settings.
struct RuneDungeonModel : ModelBase {
    int32_t DailyLimitMaxCount = 5;
    int32_t DailyLimitLeft = 0;
    int32_t TotalTimer = 30; // seconds
    int32_t MobTotalCount = 25;
    int32_t MobRespwanCount = 10;

    /// The dungeon's floors: the balance holder's RuneFloorInfo; empty without a holder.
    static const BalanceTable<RuneFloorInfoModel>& FloorInfoList();
};
HALBERD_RECORD(RuneDungeonModel, DailyLimitMaxCount, DailyLimitLeft, TotalTimer, MobTotalCount,
               MobRespwanCount)

} // namespace game
