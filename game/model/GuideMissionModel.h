// The guide-mission chain "balance_guide_mission": each mission's kind, target values, title and reward.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/GameItemType.h"
#include "game/model/GuideMissionType.h"
#include "game/model/ModelBase.h"

namespace game {

// One mission of the chain; the document holds them as a list in GuideMissionModelData.
struct GuideMissionModel : ModelBase {
    int32_t Index = 0;
    // Read from the key GuideMissionMainType, which starts with a capital unlike the member.
    GuideMissionType guideMissionMainType = GuideMissionType::None;
    // Stays a text, while the main kind is parsed into an enum.
    std::string GuideMissionSubType;
    int32_t Value0 = 0;
    int32_t Value1 = 0;
    std::string MissionTitleText;
    GameItemType rewardItem = GameItemType::None;
    int32_t RewardCount = 0;
};
// The two enum fields are parsed separately because their keys differ from the member names in
// case.
HALBERD_RECORD_WITH(GuideMissionModel,
                    HALBERD_FIELDS(Index, GuideMissionSubType, Value0, Value1, MissionTitleText, RewardCount),
                    record::Parsed("GuideMissionMainType", &R::guideMissionMainType),
                    record::Parsed("RewardItem", &R::rewardItem))

struct GuideMissionModelData : ModelBase {
    // The member name is also the document key, so renaming it changes what is read.
    std::vector<GuideMissionModel> GuideMissionTable;
};
HALBERD_RECORD(GuideMissionModelData, GuideMissionTable)

} // namespace game
