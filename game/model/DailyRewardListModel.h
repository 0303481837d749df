// The daily-reward table of the daily-reward reply and the free growth-support rewards by stage
// ("growth_support_free_reward_table").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/ModelBase.h"
#include "game/shell/Enum.h"

namespace game {

// The kinds run from 0 without gaps, so MAXCNT equals the number of real kinds. A new kind goes
// before it and into the name list below as well.
enum class DailyRewardType { Daily = 0, NewUser = 1, Special = 2, NewbiePackage = 3, MAXCNT = 4 };
HALBERD_ENUM_NAMES(DailyRewardType, Daily, NewUser, Special, NewbiePackage, MAXCNT)

struct DailyRewardModel : ModelBase {
    std::string ItemId;
    std::string ItemCode;
    int32_t ItemCount = 0;
};
HALBERD_RECORD(DailyRewardModel, ItemId, ItemCode, ItemCount)

struct DailyRewardListModel : ModelBase {
    // Starts empty; rows stay in the order they are added, and nothing here merges duplicates.
    std::vector<DailyRewardModel> DailyRewardList;
};
HALBERD_RECORD(DailyRewardListModel, DailyRewardList)

struct FreeGrowthRewardModel : ModelBase {
    // The default 0 is also what a row without a stage keeps. Several rows may share a stage,
    // since the list below is a plain vector with no key.
    int32_t RequireStage = 0;
    std::string ItemCode;
    int32_t ItemCount = 0;
};
HALBERD_RECORD(FreeGrowthRewardModel, RequireStage, ItemCode, ItemCount)

struct FreeGrowthRewardListModel : ModelBase {
    std::vector<FreeGrowthRewardModel> GrowthSupportFreeRewardList;
};
HALBERD_RECORD(FreeGrowthRewardListModel, GrowthSupportFreeRewardList)

} // namespace game
