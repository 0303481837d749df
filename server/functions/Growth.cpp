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

// The added copies of one kind: all of them, those of item numbers up to a bound (the ones the hunt can
// have dropped), and those each item number gained.
struct AddedCopies {
    std::int64_t all = 0;
    std::int64_t upTo = 0;
    std::map<int, std::int64_t> byNumber;
    std::int64_t huntedMerged = 0; ///< hunted copies of the highest hunted number merged into the next one
};

// The copies of each item number the rows hold (`unnumbered` collects the rest, by `sign`).
template <class Row>
void CopiesByNumber(const std::vector<Row>& rows, std::map<int, std::int64_t>& into, std::int64_t& unnumbered,
                    std::int64_t sign) {
    for (const Row& row : rows) {
        const std::int64_t copies = std::max(row.count, 0);
        if (auto n = Number(row.id)) into[*n] += copies;
        else unnumbered += sign * copies;
    }
}

// Copies the sent rows hold beyond the kept ones that no merge explains. A merge turns five copies of a
// number into one of the next number, so what a number gained is explained by a fifth of what the number
// below gave up (its own loss and what it received from below). A gain of a higher number from nothing,
// or from fewer copies than five each, stays unexplained and is paid as summoned. The hunt may have
// dropped copies of the numbers up to `upTo` since the kept record and the device merged them before
// this sync: up to `huntRoom` of them (what the gains up to `upTo` leave of it) complete the merges of
// the highest hunted number that the next number's gain needs.
template <class Row>
AddedCopies UnexplainedMergeCopies(const std::vector<Row>* kept, const std::vector<Row>& sent, int upTo,
                                   std::int64_t huntRoom) {
    std::map<int, std::int64_t> before, after;
    std::int64_t unnumbered = 0;
    if (kept) CopiesByNumber(*kept, before, unnumbered, -1);
    CopiesByNumber(sent, after, unnumbered, 1);
    AddedCopies added{std::max<std::int64_t>(unnumbered, 0), 0, {}};
    auto count = [](const std::map<int, std::int64_t>& m, int n) { return m.contains(n) ? m.at(n) : 0; };
    std::int64_t carried = 0;
    for (int n = 0; n <= 99; ++n) {
        const std::int64_t had = count(before, n) + carried;
        const std::int64_t has = count(after, n);
        if (has > had) {
            added.all += has - had;
            if (n <= upTo) added.upTo += has - had;
            added.byNumber[n] = has - had;
        }
        std::int64_t surplus = std::max<std::int64_t>(had - has, 0);
        if (n == upTo) {
            const std::int64_t wanted = count(after, n + 1) - count(before, n + 1) - surplus / 5;
            const std::int64_t room = std::max<std::int64_t>(huntRoom - added.upTo, 0);
            const std::int64_t merges = std::min(std::max<std::int64_t>(wanted, 0), (surplus % 5 + room) / 5);
            if (merges > 0) {
                added.huntedMerged = merges * 5 - surplus % 5;
                surplus += added.huntedMerged;
            }
        }
        carried = surplus / 5;
    }
    return added;
}

// The same of a kind that does not merge: the copies beyond the kept ones, of the numbers up to `upTo`
// those that number gained.
template <class Row> AddedCopies AddedCopiesOf(const std::vector<Row>* kept, const std::vector<Row>& sent, int upTo) {
    std::map<int, std::int64_t> before, after;
    std::int64_t unnumbered = 0;
    if (kept) CopiesByNumber(*kept, before, unnumbered, -1);
    CopiesByNumber(sent, after, unnumbered, 1);
    AddedCopies added{Copies(sent) - (kept ? Copies(*kept) : 0), 0, {}};
    for (const auto& [n, has] : after) {
        const std::int64_t gained = has - (before.contains(n) ? before[n] : 0);
        if (gained <= 0) continue;
        added.byNumber[n] = gained;
        if (n <= upTo) added.upTo += gained;
    }
    added.upTo = std::clamp<std::int64_t>(added.upTo, 0, std::max<std::int64_t>(added.all, 0));
    return added;
}

// The copies of one kind the sent record holds beyond the kept one (that no merge explains, for the
// kinds that merge).
template <class Row>
AddedCopies Added(const std::vector<Row> game::ServerInventoryModel::*list, const game::ServerInventoryModel* kept,
                  const game::ServerInventoryModel& sent, bool merges, int upTo = -1, std::int64_t huntRoom = 0) {
    return merges ? UnexplainedMergeCopies(kept ? &(kept->*list) : nullptr, sent.*list, upTo, huntRoom)
                  : AddedCopiesOf(kept ? &(kept->*list) : nullptr, sent.*list, upTo);
}

// What the hunt may still have dropped: copies, and the highest item number among them.
struct Hunt {
    std::int64_t copies = 0;
    int highestNumber = -1;
    std::int64_t used = 0;
};

template <class Row>
SummonedKind KindSummons(game::SummonType type, const std::vector<Row> game::ServerInventoryModel::*list,
                         const game::ServerInventoryModel* kept, const game::ServerInventoryModel& sent,
                         Hunt* hunt = nullptr, bool merges = false, int numberShift = 0) {
    const int upTo = hunt ? hunt->highestNumber - numberShift : -1;
    AddedCopies added = Added(list, kept, sent, merges, upTo, hunt ? hunt->copies - hunt->used : 0);
    SummonedKind kind{type, std::max<std::int64_t>(added.all, 0), 0, upTo, std::move(added.byNumber)};
    if (hunt && added.huntedMerged > 0) {
        kind.hunted = kind.huntedMerged = added.huntedMerged;
        hunt->used += added.huntedMerged;
    }
    if (hunt && added.upTo > 0) {
        const std::int64_t kept = std::min({added.upTo, kind.pulls, hunt->copies - hunt->used});
        kind.pulls -= kept;
        kind.hunted += kept;
        hunt->used += kept;
    }
    return kind;
}

} // namespace

std::vector<SummonedKind> SummonedCopies(const game::ServerInventoryModel* kept, const game::ServerInventoryModel& sent,
                                         std::int64_t huntedCopies, int highestHuntedNumber) {
    using game::ServerInventoryModel;
    using game::SummonType;
    Hunt hunt{std::max<std::int64_t>(huntedCopies, 0), highestHuntedNumber, 0};
    // the hunt drops pets of the stage's item number less three
    constexpr int kPetShift = 3;
    return {KindSummons(SummonType::WEAPON, &ServerInventoryModel::OwnedWeaponList, kept, sent, &hunt, true),
            KindSummons(SummonType::CLASS, &ServerInventoryModel::OwnedClassList, kept, sent, &hunt, true),
            KindSummons(SummonType::MERCENARY, &ServerInventoryModel::OwnedMercenaryList, kept, sent, &hunt, true),
            KindSummons(SummonType::ECHO, &ServerInventoryModel::OwnedEchoList, kept, sent, nullptr, true),
            KindSummons(SummonType::RELIC, &ServerInventoryModel::OwnedRelicList, kept, sent),
            KindSummons(SummonType::LEGEMDARY_RELIC, &ServerInventoryModel::OwnedLegendaryRelicList, kept, sent),
            KindSummons(SummonType::PET, &ServerInventoryModel::OwnedPetList, kept, sent, &hunt, false, kPetShift)};
}

std::int64_t SummonedCopiesCost(const std::vector<SummonedKind>& kinds, const game::SettingModel& setting) {
    std::int64_t cost = 0;
    for (const SummonedKind& kind : kinds) cost += PullCost(kind.type, kind.pulls, setting);
    return cost;
}

std::int64_t SummonedCopiesCost(const game::ServerInventoryModel* kept, const game::ServerInventoryModel& sent,
                                const game::SettingModel& setting, std::int64_t huntedCopies, int highestHuntedNumber) {
    return SummonedCopiesCost(SummonedCopies(kept, sent, huntedCopies, highestHuntedNumber), setting);
}

std::int64_t SummonableCopiesAdded(const game::ServerInventoryModel* kept, const game::ServerInventoryModel& sent) {
    using game::ServerInventoryModel;
    std::int64_t added = 0;
    for (const AddedCopies& kind : {Added(&ServerInventoryModel::OwnedWeaponList, kept, sent, true),
                                    Added(&ServerInventoryModel::OwnedClassList, kept, sent, true),
                                    Added(&ServerInventoryModel::OwnedMercenaryList, kept, sent, true),
                                    Added(&ServerInventoryModel::OwnedEchoList, kept, sent, true),
                                    Added(&ServerInventoryModel::OwnedRelicList, kept, sent, false),
                                    Added(&ServerInventoryModel::OwnedLegendaryRelicList, kept, sent, false),
                                    Added(&ServerInventoryModel::OwnedPetList, kept, sent, false)})
        added += std::max<std::int64_t>(kind.all, 0);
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
