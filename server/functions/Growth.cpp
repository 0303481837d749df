#include "server/functions/Growth.h"

#include <algorithm>
#include <vector>

#include "game/live/SummonController.h"

namespace server {

namespace {

template <class Row> std::int64_t Copies(const std::vector<Row>& rows) {
    std::int64_t copies = 0;
    for (const Row& row : rows) copies += std::max(row.count, 0);
    return copies;
}

// The cheapest way to pull n copies: blocks of eleven where they are cheaper than eleven single pulls,
// and for the rest single pulls or one more block, whichever costs less.
std::int64_t PullCost(game::SummonType type, std::int64_t pulls, const game::SettingModel& setting) {
    if (pulls <= 0) return 0;
    const std::int64_t one = game::SummonController::SummonPrice(type, 1, setting).value_or(0);
    const std::int64_t block = game::SummonController::SummonPrice(type, 11, setting).value_or(0);
    return pulls / 11 * std::min(block, 11 * one) + std::min(pulls % 11 * one, block);
}

template <class Row>
std::int64_t KindCost(game::SummonType type, const std::vector<Row> game::ServerInventoryModel::*list,
                      const game::ServerInventoryModel* kept, const game::ServerInventoryModel& sent,
                      const game::SettingModel& setting, std::int64_t* hunted = nullptr) {
    std::int64_t added = Copies(sent.*list) - (kept ? Copies(kept->*list) : 0);
    if (hunted && added > 0) {
        const std::int64_t free = std::min(added, *hunted);
        added -= free;
        *hunted -= free;
    }
    return PullCost(type, added, setting);
}

} // namespace

std::int64_t SummonedCopiesCost(const game::ServerInventoryModel* kept, const game::ServerInventoryModel& sent,
                                const game::SettingModel& setting, std::int64_t huntedCopies) {
    using game::ServerInventoryModel;
    using game::SummonType;
    std::int64_t* hunted = &huntedCopies;
    return KindCost(SummonType::WEAPON, &ServerInventoryModel::OwnedWeaponList, kept, sent, setting, hunted) +
           KindCost(SummonType::CLASS, &ServerInventoryModel::OwnedClassList, kept, sent, setting, hunted) +
           KindCost(SummonType::MERCENARY, &ServerInventoryModel::OwnedMercenaryList, kept, sent, setting, hunted) +
           KindCost(SummonType::ECHO, &ServerInventoryModel::OwnedEchoList, kept, sent, setting) +
           KindCost(SummonType::RELIC, &ServerInventoryModel::OwnedRelicList, kept, sent, setting) +
           KindCost(SummonType::LEGEMDARY_RELIC, &ServerInventoryModel::OwnedLegendaryRelicList, kept, sent, setting) +
           KindCost(SummonType::PET, &ServerInventoryModel::OwnedPetList, kept, sent, setting, hunted);
}

} // namespace server
