#include "server/functions/SyncAllowances.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/shell/Numbers.h"
#include "server/Accounts.h"
#include "server/functions/TitleRules.h"

namespace server {

namespace {

// The farming bonuses (the costumes' farming buffs) multiply a stage's drop chance: the bound takes the
// two costumes' at 1.2 each, above what the title's rows give (none).
constexpr double kFarmingBonusBound = 2.4;
// The most kills the hunt makes in an hour: the stage's twelve monsters, each down 3.5 s between two
// falls, make 12,343 (the kill-count event's bound).
constexpr double kKillsPerHour = 15000;

// Each stage row's drop: its id, the item number and the chance a kill drops one.
struct StageDrop {
    std::int64_t stage = 0;
    int number = 0;
    double chance = 0;
};

std::vector<StageDrop> ReadStageDrops(const TitleData& title) {
    std::vector<StageDrop> drops;
    const nlohmann::json& main = TitleDocument(title, "balance_main_growth");
    auto rows = main.is_object() ? main.find("StageInfo") : main.end();
    if (!main.is_object() || rows == main.end() || !rows->is_array()) return drops;
    auto text = [](const nlohmann::json& row, const char* key) {
        auto it = row.find(key);
        return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    for (const nlohmann::json& row : *rows) {
        if (!row.is_object()) continue;
        const auto id = game::ParseInt64(text(row, "Id"));
        const auto number = game::ParseInt32(text(row, "FarmItemIndex"));
        const auto chance = game::ParseFloat(text(row, "FarmChance"));
        if (!id || !number || !chance || !(*chance >= 0)) continue;
        drops.push_back({*id, *number, static_cast<double>(*chance)});
    }
    return drops;
}

std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return a <= 0 ? 0 : (a + b - 1) / b; }

} // namespace

std::int64_t TimedAllowance::Room(std::int64_t now) const {
    if (perHour <= 0 || now <= at) return 0;
    const std::int64_t seconds = now - at;
    // past a full allowance the time adds nothing; counted so that no product overflows
    if (seconds >= CeilDiv(cap * 3600, perHour)) return cap;
    return std::clamp<std::int64_t>(seconds * perHour / 3600, 0, cap);
}

std::int64_t TimedAllowance::StampAfter(std::int64_t used, std::int64_t now) const {
    if (perHour <= 0 || used <= 0) return at;
    const std::int64_t from = std::max(at, now - CeilDiv(cap * 3600, perHour));
    return from + CeilDiv(used * 3600, perHour);
}

std::optional<std::int64_t> ReadAllowanceStamp(Call& c, std::string_view key) {
    const auto text = ReadOnlyValue(c.store, c.playerId, key);
    return text ? game::ParseInt64(*text) : std::nullopt;
}

void WriteAllowanceStamp(Call& c, std::string_view key, std::int64_t at) {
    SetReadOnlyValue(c.store, c.playerId, key, std::to_string(at), c.nowSeconds());
}

HuntRates HuntRatesUpTo(const TitleData& title, std::int64_t rankedStage) {
    const std::vector<StageDrop>& drops = Derived(title, &ReadStageDrops);
    double chance = 0;
    HuntRates rates;
    // the device hunts on its best stage or any below it (a stage row is one ahead of the stage index)
    for (const StageDrop& drop : drops) {
        if (drop.stage > rankedStage + 1) continue;
        chance = std::max(chance, std::min(1.0, drop.chance * 2 * kFarmingBonusBound));
        if (drop.chance > 0) rates.highestNumber = std::max(rates.highestNumber, drop.number);
    }
    // the chances are read as floats: 0.01 comes a hair below itself
    rates.copiesPerHour = std::llround(kKillsPerHour * chance);
    return rates;
}

} // namespace server
