// The fallen-angel arena table "arena_of_fallen_angel_data": the configuration row (keys and battle
// time) and the score ranks of each of the two bosses with their rewards.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/ModelBase.h"
#include "game/shell/Enum.h"

namespace game {

enum class FallenAngelContentType { Mechael = 0, Uriel = 1 };
HALBERD_ENUM_NAMES(FallenAngelContentType, Mechael, Uriel)

struct FallenAngelConfigModel : ModelBase {
    int32_t FreeKeyCount = 0; // keys given free per day
    int32_t LimitTime = 0;    // seconds of a battle
    int32_t EnterKeyCost = 0; // keys an entry costs
    int32_t MaxKeyCount = 0;  // most keys held
};
HALBERD_RECORD_WITH(FallenAngelConfigModel, HALBERD_FIELD(FreeKeyCount).Key("freeKeyCount"),
                    HALBERD_FIELD(LimitTime).Key("limitTime"),
                    HALBERD_FIELD(EnterKeyCost).Key("enterKeyCost"),
                    HALBERD_FIELD(MaxKeyCount).Key("maxKeyCount"))

/// A score rank of one boss: the damage range and its reward.
struct FallenAngelRankModel : ModelBase {
    int32_t Rank = 0;
    int32_t MinDamage = 0;
    int32_t MaxDamage = 0;
    std::string RewardItemID;
    int32_t RewardItemCount = 0;
};
HALBERD_RECORD_WITH(FallenAngelRankModel, HALBERD_FIELD(Rank).Key("rank"),
                    HALBERD_FIELD(MinDamage).Key("minDamage"), HALBERD_FIELD(MaxDamage).Key("maxDamage"),
                    HALBERD_FIELD(RewardItemID).Key("rewardItemID"),
                    HALBERD_FIELD(RewardItemCount).Key("rewardItemCount"))

/// The whole document: "Config" (the first row is read), "RankInfo" (first boss), "RankInfoUriel".
struct FallenAngelDataModel : ModelBase {
    std::vector<FallenAngelConfigModel> Config;
    std::vector<FallenAngelRankModel> RankInfo;
    std::vector<FallenAngelRankModel> RankInfoUriel;

    /// The rank list of a boss.
    const std::vector<FallenAngelRankModel>& Ranks(FallenAngelContentType boss) const {
        return boss == FallenAngelContentType::Uriel ? RankInfoUriel : RankInfo;
    }
};
HALBERD_RECORD(FallenAngelDataModel, Config, RankInfo, RankInfoUriel)

} // namespace game
