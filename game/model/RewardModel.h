// One line of the received-reward popup: an item id and its count.
#pragma once

#include <string>
#include <vector>

#include "game/model/ModelBase.h"
#include "game/shell/BigInteger.h"

namespace game {

struct RewardModel : ModelBase {
    RewardModel() = default;
    RewardModel(std::string itemId, BigInteger count) : ItemId(std::move(itemId)), Count(std::move(count)) {}
    std::string ItemId;
    BigInteger Count;
};

struct RewardListModel : ModelBase {
    std::vector<RewardModel> ItemList;
};

} // namespace game
