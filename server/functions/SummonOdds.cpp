#include "server/functions/SummonOdds.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include <nlohmann/json.hpp>

#include "game/live/SummonController.h"
#include "game/shell/Enum.h"
#include "game/shell/Numbers.h"
#include "server/Accounts.h"
#include "server/functions/TitleRules.h"

namespace server {

namespace {

using nlohmann::json;
using game::SummonType;

// A kind's summon table: its rows' item numbers and weights in table order, the rows the pool may hold
// (the kind's total count) and, for the kinds with a summon level, the level's cap and the column of
// the level rows naming the first row of the pool.
struct KindTable {
    SummonType type = SummonType::NONE;
    std::vector<std::pair<int, double>> rows;
    std::int64_t total = 0;
    bool levelled = false;
    bool echo = false;
    std::int64_t cap = 1;
    bool merges = false;
};

struct OddsTables {
    std::vector<KindTable> kinds;
    std::vector<std::int64_t> levelExperience; // by level row
    std::vector<std::int64_t> firstRow, firstEchoRow;
};

std::string Text(const json& row, const char* key) {
    auto it = row.find(key);
    return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
}

const json& Member(const json& document, const char* key) {
    static const json none = json::array();
    if (!document.is_object()) return none;
    auto it = document.find(key);
    return it != document.end() && it->is_array() ? *it : none;
}

OddsTables ReadOddsTables(const TitleData& title) {
    const json& inventory = TitleDocument(title, "balance_inventory_growth");
    const game::SettingModel& s = TitleSettings(title);
    OddsTables t;
    for (const json& row : Member(inventory, "SummonInfo")) {
        t.levelExperience.push_back(row.is_object() ? game::ParseInt64(Text(row, "SummonExp")).value_or(0) : 0);
        t.firstRow.push_back(row.is_object() ? game::ParseInt64(Text(row, "SummonMinIndex")).value_or(0) : 0);
        t.firstEchoRow.push_back(row.is_object() ? game::ParseInt64(Text(row, "EchoMinIndex")).value_or(0) : 0);
    }
    auto kind = [&](SummonType type, const char* table, std::int64_t total, bool levelled, bool echo,
                    std::int64_t cap, bool merges) {
        KindTable k{type, {}, total, levelled, echo, std::max<std::int64_t>(cap, 1), merges};
        for (const json& row : Member(inventory, table)) {
            if (!row.is_object()) continue;
            const auto number = game::SummonController::ItemNumber(Text(row, "Id"));
            const auto weight = game::ParseFloat(Text(row, "SummonPower"));
            // the device draws a row without a readable weight never
            const double w = weight && std::isfinite(*weight) && *weight > 0 ? *weight : 0.0;
            k.rows.emplace_back(number.value_or(-1), w);
        }
        t.kinds.push_back(std::move(k));
    };
    kind(SummonType::WEAPON, "WeaponInfo", s.TotalWeaponCount, true, false, s.MaxSummonLevel, true);
    kind(SummonType::CLASS, "ClassInfo", s.TotalClassCount, true, false, s.MaxSummonLevel, true);
    kind(SummonType::MERCENARY, "MercenaryInfo", s.TotalMercenaryCount, true, false, s.MaxMercenarySummonLevel, true);
    kind(SummonType::ECHO, "EchoInfo", s.TotalEchoCount, true, true, s.MaxEchoSummonLevel, true);
    kind(SummonType::PET, "PetInfo", s.TotalPetCount, false, false, 1, false);
    // every relic row is in the pool; the legendary relics' pool leaves out the rows the player maxed,
    // which the server does not follow pull by pull: they are not checked here
    kind(SummonType::RELIC, "RelicInfo", std::numeric_limits<std::int32_t>::max(), false, false, 1, false);
    return t;
}

// The highest summon level `pulls` pulls can reach: each level's experience is a pull, and the level row
// after a level names the experience the next one needs.
std::int64_t LevelReached(const OddsTables& t, const KindTable& k, std::int64_t pulls) {
    if (!k.levelled) return 1;
    std::int64_t level = 1;
    while (level < k.cap && level < static_cast<std::int64_t>(t.levelExperience.size())) {
        const std::int64_t need = t.levelExperience[static_cast<size_t>(level)];
        if (need < 0 || pulls < need) break;
        pulls -= need;
        ++level;
    }
    return level;
}

// The chance a pull at `level` draws item number `n` or above, as the device builds its pool.
double TailChance(const OddsTables& t, const KindTable& k, std::int64_t level, int n) {
    const auto end = static_cast<std::int64_t>(std::min<std::int64_t>(k.total, static_cast<std::int64_t>(k.rows.size())));
    if (end <= 0) return 0;
    std::int64_t first = 0;
    if (k.levelled) {
        const std::vector<std::int64_t>& column = k.echo ? t.firstEchoRow : t.firstRow;
        if (level >= 1 && level <= static_cast<std::int64_t>(column.size()))
            first = std::clamp<std::int64_t>(column[static_cast<size_t>(level - 1)], 0, std::max<std::int64_t>(k.total - 1, 0));
    }
    first = std::min(first, end - 1);
    double all = 0, above = 0;
    for (std::int64_t i = first; i < end; ++i) {
        const auto& [number, weight] = k.rows[static_cast<size_t>(i)];
        all += weight;
        if (number >= n) above += weight;
    }
    return all > 0 ? above / all : 0;
}

// The fewest gems a pull of the kind costs (a block of eleven a pull at a time).
std::int64_t PullPrice(SummonType type, const game::SettingModel& s) {
    const std::int64_t one = game::SummonController::SummonPrice(type, 1, s).value_or(0);
    const std::int64_t block = game::SummonController::SummonPrice(type, 11, s).value_or(0) / 11;
    if (one <= 0) return std::max<std::int64_t>(block, 0);
    return block > 0 ? std::min(one, block) : one;
}

// The summons the server counted before it kept this account (all kinds), the pulls it starts from.
std::int64_t CountedSummons(Call& c) {
    auto st = c.store.Prepare("SELECT count FROM progress_counts WHERE player_id = ? AND counter = 'summons'");
    st.Bind(1, c.playerId);
    return st.Step() ? std::max<std::int64_t>(st.Int(0), 0) : 0;
}

// One kind's account: the pulls its level counts from, the pulls checked, and for each item number
// the expected copies of that number and above, their variance and the copies seen.
struct Tail {
    double expected = 0, variance = 0;
    std::int64_t seen = 0;
    double Bound() const { return expected + kSummonOutcomeDeviations * std::sqrt(variance) + kSummonOutcomeSlack; }
};

double Number(const json& j) { return j.is_number() ? j.get<double>() : 0.0; }

std::string KindName(SummonType type) { return game::EnumName(type); }

} // namespace

SummonOutcomeCheck CheckSummonOutcomes(Call& c, const std::vector<SummonedKind>& kinds, std::int64_t spent) {
    const OddsTables& t = Derived(c.title, &ReadOddsTables);
    const game::SettingModel& s = TitleSettings(c.title);
    SummonOutcomeCheck check;
    json account;
    bool read = false, changed = false;
    for (const SummonedKind& added : kinds) {
        const auto table = std::find_if(t.kinds.begin(), t.kinds.end(), [&](const KindTable& k) { return k.type == added.type; });
        if (table == t.kinds.end() || table->rows.empty() || added.byNumber.empty()) continue;
        if (!read) {
            const auto text = ReadOnlyValue(c.store, c.playerId, kSummonOutcomesKey);
            account = text ? json::parse(*text, nullptr, false) : json::object();
            if (!account.is_object()) account = json::object();
            read = true;
        }
        // the copies the pulls drew: the hunt's ones taken off the highest numbers it drops
        std::map<int, std::int64_t> drawn = added.byNumber;
        std::int64_t hunted = added.hunted - added.huntedMerged;
        for (auto it = drawn.rbegin(); it != drawn.rend() && hunted > 0; ++it) {
            if (it->first > added.huntedUpTo) continue;
            const std::int64_t off = std::min(hunted, it->second);
            it->second -= off;
            hunted -= off;
        }
        const std::int64_t price = PullPrice(added.type, s);
        const std::int64_t pulls = added.pulls + (price > 0 ? std::max<std::int64_t>(spent, 0) / price : 0);
        json& mine = account[KindName(added.type)];
        if (!mine.is_object()) mine = {{"levelPulls", CountedSummons(c)}, {"pulls", 0}, {"tails", json::object()}};
        const std::int64_t levelPulls = static_cast<std::int64_t>(Number(mine["levelPulls"])) + pulls;
        const std::int64_t allPulls = static_cast<std::int64_t>(Number(mine["pulls"])) + pulls;
        const std::int64_t level = LevelReached(t, *table, levelPulls);
        // every item number of the table, lowest first
        std::vector<int> numbers;
        for (const auto& [number, weight] : table->rows)
            if (number >= 0) numbers.push_back(number);
        std::sort(numbers.begin(), numbers.end());
        numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        std::map<int, Tail> tails;
        for (int n : numbers) {
            Tail tail;
            if (const json& kept = mine["tails"][std::to_string(n)]; kept.is_array() && kept.size() == 3)
                tail = {Number(kept[0]), Number(kept[1]), static_cast<std::int64_t>(Number(kept[2]))};
            const double p = TailChance(t, *table, level, n);
            tail.expected += static_cast<double>(pulls) * p;
            tail.variance += static_cast<double>(pulls) * p * (1 - p);
            for (const auto& [number, copies] : drawn)
                if (number >= n) tail.seen += copies;
            tails[n] = tail;
        }
        for (int n : numbers) {
            double bound = tails[n].Bound();
            // copies merged up from the numbers below in the same sync: a fifth of each one below
            if (table->merges) {
                double share = 1;
                for (auto below = tails.find(n); below != tails.begin();) {
                    --below;
                    share /= 5;
                    bound += share * below->second.Bound();
                }
            }
            if (static_cast<double>(tails[n].seen) > bound) {
                check.problem = KindName(added.type) + " copies of number " + std::to_string(n) + " and above: " +
                                std::to_string(tails[n].seen) + " in " + std::to_string(allPulls) +
                                " pulls at summon level " + std::to_string(level) + ", at most " +
                                std::to_string(static_cast<std::int64_t>(bound));
                return check;
            }
        }
        mine["levelPulls"] = levelPulls;
        mine["pulls"] = allPulls;
        for (const auto& [n, tail] : tails) mine["tails"][std::to_string(n)] = {tail.expected, tail.variance, tail.seen};
        changed = true;
    }
    if (changed) check.record = account.dump();
    return check;
}

} // namespace server
