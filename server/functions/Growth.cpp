#include "server/functions/Growth.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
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

// The item number an id ends in ("weapon_07" is 7); none without two digits there.
std::optional<int> Number(const std::string& id) {
    if (id.size() < 2) return std::nullopt;
    const char a = id[id.size() - 2], b = id[id.size() - 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return std::nullopt;
    return (a - '0') * 10 + (b - '0');
}

// Copies the sent rows hold beyond the kept ones that no merge explains. A merge turns five copies of a
// number into one of the next number, so what a number gained is explained by a fifth of what the number
// below gave up (its own loss and what it received from below). A gain of a higher number from nothing,
// or from fewer copies than five each, stays unexplained and is paid as summoned.
template <class Row> std::int64_t UnexplainedMergeCopies(const std::vector<Row>* kept, const std::vector<Row>& sent) {
    std::map<int, std::int64_t> before, after;
    std::int64_t unnumbered = 0;
    auto add = [&](const std::vector<Row>& rows, std::map<int, std::int64_t>& into, std::int64_t sign) {
        for (const Row& row : rows) {
            const std::int64_t copies = std::max(row.count, 0);
            if (auto n = Number(row.id)) into[*n] += copies;
            else unnumbered += sign * copies;
        }
    };
    if (kept) add(*kept, before, -1);
    add(sent, after, 1);
    std::int64_t unexplained = std::max<std::int64_t>(unnumbered, 0);
    std::int64_t carried = 0;
    for (int n = 0; n <= 99; ++n) {
        const std::int64_t had = (before.contains(n) ? before[n] : 0) + carried;
        const std::int64_t has = after.contains(n) ? after[n] : 0;
        if (has > had) {
            unexplained += has - had;
            carried = 0;
        } else {
            carried = (had - has) / 5;
        }
    }
    return unexplained;
}

// The copies of one kind the sent record holds beyond the kept one (that no merge explains, for the
// kinds that merge).
template <class Row>
std::int64_t Added(const std::vector<Row> game::ServerInventoryModel::*list, const game::ServerInventoryModel* kept,
                   const game::ServerInventoryModel& sent, bool merges) {
    return merges ? UnexplainedMergeCopies(kept ? &(kept->*list) : nullptr, sent.*list)
                  : Copies(sent.*list) - (kept ? Copies(kept->*list) : 0);
}

template <class Row>
std::int64_t KindCost(game::SummonType type, const std::vector<Row> game::ServerInventoryModel::*list,
                      const game::ServerInventoryModel* kept, const game::ServerInventoryModel& sent,
                      const game::SettingModel& setting, std::int64_t* hunted = nullptr, bool merges = false) {
    std::int64_t added = Added(list, kept, sent, merges);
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
    return KindCost(SummonType::WEAPON, &ServerInventoryModel::OwnedWeaponList, kept, sent, setting, hunted, true) +
           KindCost(SummonType::CLASS, &ServerInventoryModel::OwnedClassList, kept, sent, setting, hunted, true) +
           KindCost(SummonType::MERCENARY, &ServerInventoryModel::OwnedMercenaryList, kept, sent, setting, hunted, true) +
           KindCost(SummonType::ECHO, &ServerInventoryModel::OwnedEchoList, kept, sent, setting, nullptr, true) +
           KindCost(SummonType::RELIC, &ServerInventoryModel::OwnedRelicList, kept, sent, setting) +
           KindCost(SummonType::LEGEMDARY_RELIC, &ServerInventoryModel::OwnedLegendaryRelicList, kept, sent, setting) +
           KindCost(SummonType::PET, &ServerInventoryModel::OwnedPetList, kept, sent, setting, hunted);
}

std::int64_t SummonableCopiesAdded(const game::ServerInventoryModel* kept, const game::ServerInventoryModel& sent) {
    using game::ServerInventoryModel;
    std::int64_t added = 0;
    for (std::int64_t kind : {Added(&ServerInventoryModel::OwnedWeaponList, kept, sent, true),
                              Added(&ServerInventoryModel::OwnedClassList, kept, sent, true),
                              Added(&ServerInventoryModel::OwnedMercenaryList, kept, sent, true),
                              Added(&ServerInventoryModel::OwnedEchoList, kept, sent, true),
                              Added(&ServerInventoryModel::OwnedRelicList, kept, sent, false),
                              Added(&ServerInventoryModel::OwnedLegendaryRelicList, kept, sent, false),
                              Added(&ServerInventoryModel::OwnedPetList, kept, sent, false)})
        added += std::max<std::int64_t>(kind, 0);
    return added;
}

std::int64_t CheapestPullPrice(const game::SettingModel& setting) {
    using game::SummonType;
    std::int64_t cheapest = 0;
    for (SummonType type : {SummonType::WEAPON, SummonType::CLASS, SummonType::MERCENARY, SummonType::ECHO,
                            SummonType::RELIC, SummonType::LEGEMDARY_RELIC, SummonType::PET}) {
        // a block of eleven priced at p pays a pull at p / 11, rounded down
        const std::int64_t one = game::SummonController::SummonPrice(type, 1, setting).value_or(0);
        const std::int64_t block = game::SummonController::SummonPrice(type, 11, setting).value_or(0) / 11;
        for (std::int64_t price : {one, block})
            if (price > 0 && (cheapest == 0 || price < cheapest)) cheapest = price;
    }
    return cheapest;
}

std::int64_t LastStage(const game::SettingModel& setting) {
    return std::max<std::int64_t>(std::int64_t{setting.MaxStageInWorld} * setting.LastWorldIndex, 1);
}

} // namespace server
