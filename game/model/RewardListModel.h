// The generic reward list: item ids with exact counts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/model/GameItemType.h"
#include "game/model/ModelBase.h"

namespace game {

struct RewardModel : ModelBase {
    std::optional<std::string> ItemId; // unset for kinds without a reward id
    BigInteger Count;

    /// The reward id of a currency kind: "gold", "gem", "heart", "echo_stone"; none for other kinds.
    static std::optional<std::string> RewardIdOf(GameItemType type);
    /// A reward of an event's reward item (its `rewardtype` and `reward_count`).
    template <class Item> static RewardModel FromEventRewardItem(const Item& item) {
        RewardModel reward;
        reward.ItemId = RewardIdOf(item.rewardtype);
        reward.Count = BigInteger(item.reward_count);
        return reward;
    }
};
HALBERD_RECORD(RewardModel, ItemId, Count)

struct RewardListModel : ModelBase {
    std::vector<RewardModel> ItemList;
};
HALBERD_RECORD(RewardListModel, ItemList)

} // namespace game
