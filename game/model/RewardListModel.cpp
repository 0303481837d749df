/*
 * Maps four currency kinds to the reward ids a RewardModel carries.
 */
#include "game/model/RewardListModel.h"

namespace game {

std::optional<std::string> RewardModel::RewardIdOf(GameItemType type) {
    switch (type) {
    case GameItemType::GOLD:
        return "gold";
    case GameItemType::GEM:
        return "gem";
    case GameItemType::HEART:
        return "heart";
    case GameItemType::ECHO_STONE:
        return "echo_stone";
    default:
        // FromEventRewardItem then leaves ItemId unset but still fills Count.
        return std::nullopt;
    }
}

} // namespace game
