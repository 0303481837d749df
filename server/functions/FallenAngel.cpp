// The fallen-angel arena on the server, per boss (Michael, Uriel): the day's free entries, then entries
// paid with the boss's key ("KA", "KU"), the one run a player may have open, the run's score recomputed
// from its damage and the score rank looked up in the boss's rank table, and the boss's currency paid
// into the read-only record "important_item_inventory". A run's end is refused before the run's time can
// have passed. The best score and rank of each boss are kept; a boss with a rank can be swept.
#include <algorithm>
#include <string>

#include "game/model/FallenAngelConfigModel.h"
#include "game/model/FallenAngelScore.h"
#include "game/outgame/NetWorkErrorCode.h"
#include "server/Accounts.h"
#include "server/functions/BattleModeState.h"
#include "server/functions/Catalog.h"
#include "server/functions/Functions.h"
#include "server/functions/Leaderboard.h"
#include "server/functions/PowerEstimate.h"
#include "server/JsonText.h"

namespace server {

namespace {

using nlohmann::json;
using game::FallenAngelContentType;
using game::NetWorkErrorCode;

constexpr const char* kImportantItems = "important_item_inventory";

json Refused(NetWorkErrorCode code) { return {{"error", static_cast<int>(code)}}; }

struct Arena {
    FallenAngelContentType boss;
    game::FallenAngelDataModel data;
    game::FallenAngelConfigModel config;

    const char* Mode() const { return boss == FallenAngelContentType::Uriel ? "fallen_angel_uriel" : "fallen_angel_michael"; }
    const char* Key() const { return boss == FallenAngelContentType::Uriel ? "KU" : "KA"; }
    const char* Currency() const { return boss == FallenAngelContentType::Uriel ? "SkyEmber" : "SkyStone"; }
    const char* Board() const {
        return boss == FallenAngelContentType::Uriel ? "arena_of_fallen_angel_uriel_score" : "arena_of_fallen_angel_score";
    }
    const std::vector<game::FallenAngelRankModel>& Ranks() const { return data.Ranks(boss); }
    std::int64_t RewardOfRank(std::int64_t rank) const {
        for (const auto& row : Ranks())
            if (row.Rank == rank) return std::max(row.RewardItemCount, 0);
        return 0;
    }
};

// The boss the request names ("Mechael" or "Uriel", or its number) with the mode's table; none for a
// request without an object, a boss or a readable table.
std::optional<Arena> ArenaOf(FunctionCall& f) {
    if (!f.args.is_object()) return std::nullopt;
    auto type = f.args.find("FallenAngelType");
    if (type == f.args.end() || !type->is_string()) return std::nullopt;
    const std::string& name = type->get_ref<const std::string&>();
    Arena arena{};
    if (name == "Mechael" || name == "0") arena.boss = FallenAngelContentType::Mechael;
    else if (name == "Uriel" || name == "1") arena.boss = FallenAngelContentType::Uriel;
    else return std::nullopt;
    auto doc = f.call.title.title.find("arena_of_fallen_angel_data");
    if (doc == f.call.title.title.end() || !FromJson(arena.data, doc->second) || arena.data.Config.empty())
        return std::nullopt;
    arena.config = arena.data.Config.front();
    return arena;
}

std::int64_t FreeLeft(const Arena& arena, const BattleModeState& state) {
    return std::max<std::int64_t>(arena.config.FreeKeyCount - state.entries, 0);
}

json ImportantItems(Call& c) {
    json record = ParseBoundedJson(ReadOnlyValue(c.store, c.playerId, kImportantItems).value_or("{}"));
    return record.is_object() ? record : json::object();
}

std::int64_t CurrencyAmount(Call& c, const Arena& arena) {
    const json record = ImportantItems(c);
    auto it = record.find(arena.Currency());
    return it != record.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

void PayCurrency(Call& c, const Arena& arena, std::int64_t amount) {
    if (amount <= 0) return;
    json record = ImportantItems(c);
    const std::int64_t held = record.contains(arena.Currency()) && record[arena.Currency()].is_number_integer()
                                  ? record[arena.Currency()].get<std::int64_t>()
                                  : 0;
    record[arena.Currency()] = std::min<std::int64_t>(held + amount, INT32_MAX);
    SetReadOnlyValue(c.store, c.playerId, kImportantItems, record.dump(), c.nowSeconds());
}

} // namespace

// {"QA", "FallenAngelType", "resetDate"} -> {"error": 0, "scoreRank", "leftEnterCount", "rewardCount",
// "currentCurrency", "keyOfAngel"}. The day is the server's own; "resetDate" is not trusted.
json RefreshArenaOfFallenAngel(FunctionCall& f) {
    auto arena = ArenaOf(f);
    if (!arena) return Refused(NetWorkErrorCode::ARGS_SETTING_ERROR);
    const BattleModeState state = LoadBattleMode(f.call, arena->Mode());
    return {{"error", 0},
            {"scoreRank", state.cleared},
            {"leftEnterCount", FreeLeft(*arena, state)},
            {"rewardCount", arena->RewardOfRank(state.cleared)},
            {"currentCurrency", CurrencyAmount(f.call, *arena)},
            {"keyOfAngel", Balance(f.call.store, f.call.playerId, arena->Key())}};
}

// {"QA", "FallenAngelType"}: opens a run with a free entry, else with the entry's keys.
json StartArenaOfFallenAngel(FunctionCall& f) {
    Call& c = f.call;
    auto arena = ArenaOf(f);
    if (!arena) return Refused(NetWorkErrorCode::ARGS_SETTING_ERROR);
    BattleModeState state = LoadBattleMode(c, arena->Mode());
    if (state.IsOpen()) return Refused(NetWorkErrorCode::NOT_OPEN_CONTENT);
    std::int64_t keys = 0;
    if (FreeLeft(*arena, state) == 0) {
        keys = std::max(arena->config.EnterKeyCost, 1);
        if (Balance(c.store, c.playerId, arena->Key()) < keys) return Refused(NetWorkErrorCode::ARENA_OF_FALLEN_ANGEL_NONE_LEFTCOUNT);
        ChangeBalance(c.store, c.playerId, arena->Key(), -keys);
    }
    state.entries += 1;
    state.openSince = c.nowSeconds();
    state.openCost = keys;
    SaveBattleMode(c, arena->Mode(), state);
    return {{"error", 0}};
}

// {"QA", "FallenAngelType", "score", "scoreRank", "damage", "didQuit"} -> {"error": 0, "rewardCount"}.
// "damage" is the run's total damage as decimal digits; the score and the rank are taken from it here.
json EndArenaOfFallenAngel(FunctionCall& f) {
    Call& c = f.call;
    auto arena = ArenaOf(f);
    if (!arena) return Refused(NetWorkErrorCode::ARGS_SETTING_ERROR);
    BattleModeState state = LoadBattleMode(c, arena->Mode());
    if (!state.IsOpen()) return Refused(NetWorkErrorCode::NOT_OPEN_CONTENT);
    const std::int64_t elapsed = c.nowSeconds() - state.openSince;
    state.Close();
    SaveBattleMode(c, arena->Mode(), state);
    if (f.args.value("didQuit", false)) return {{"error", 0}, {"rewardCount", 0}};

    auto text = f.args.find("damage");
    const auto damage = text != f.args.end() && text->is_string() ? game::BigInteger::Parse(text->get<std::string>())
                                                                  : std::nullopt;
    const auto score = IntegerArg(f.args, "score", INT32_MIN, INT32_MAX);
    if (!damage || *damage < 0 || !score) return Refused(NetWorkErrorCode::ARGS_SETTING_ERROR);
    // A run lasts its whole time: an earlier end, or a score its damage does not give, is not paid.
    const std::int32_t recomputed = game::FallenAngelScore(*damage);
    if (elapsed < arena->config.LimitTime || *score != recomputed) return Refused(NetWorkErrorCode::ARGS_SETTING_ERROR);
    // nor more damage than the player's power deals in the run's time
    if (*damage > RunDamageBound(c, c.playerId, std::min<std::int64_t>(elapsed, arena->config.LimitTime)))
        return Refused(NetWorkErrorCode::ARGS_SETTING_ERROR);
    const std::int32_t rank = game::FallenAngelRank(recomputed, arena->Ranks());
    const std::int64_t reward = arena->RewardOfRank(rank);
    PayCurrency(c, *arena, reward);
    state.best = std::max<std::int64_t>(state.best, recomputed);
    state.cleared = std::max<std::int64_t>(state.cleared, rank);
    SaveBattleMode(c, arena->Mode(), state);
    // the boss's board holds the best score the server took, never one the device names
    const StatisticName board{arena->Board(), ServerIdOf(c)};
    const std::int64_t kept = StatisticValue(c, board, 0, c.playerId).value_or(0);
    if (recomputed > kept) SetStatistic(c, board, 0, c.playerId, recomputed);
    return {{"error", 0}, {"rewardCount", reward}};
}

// {"QA", "FallenAngelType", "clearCount"} -> {"error": 0, "leftEnterCount", "rewardCount"}: runs paid at
// the boss's best rank without fighting, free entries first, then keys.
json SweepArenaOfFallenAngel(FunctionCall& f) {
    Call& c = f.call;
    auto arena = ArenaOf(f);
    if (!arena) return Refused(NetWorkErrorCode::ARGS_SETTING_ERROR);
    BattleModeState state = LoadBattleMode(c, arena->Mode());
    if (state.IsOpen() || state.cleared <= 0) return Refused(NetWorkErrorCode::NOT_OPEN_CONTENT);
    const auto runs = IntegerArg(f.args, "clearCount", 1, 1000);
    if (!runs) return Refused(NetWorkErrorCode::ARGS_SETTING_ERROR);
    const std::int64_t free = std::min(FreeLeft(*arena, state), *runs);
    const std::int64_t keys = (*runs - free) * std::max(arena->config.EnterKeyCost, 1);
    if (keys > 0) {
        if (Balance(c.store, c.playerId, arena->Key()) < keys) return Refused(NetWorkErrorCode::ARENA_OF_FALLEN_ANGEL_NONE_LEFTCOUNT);
        ChangeBalance(c.store, c.playerId, arena->Key(), -keys);
    }
    state.entries += *runs;
    SaveBattleMode(c, arena->Mode(), state);
    const std::int64_t reward = arena->RewardOfRank(state.cleared) * *runs;
    PayCurrency(c, *arena, reward);
    return {{"error", 0}, {"leftEnterCount", FreeLeft(*arena, state)}, {"rewardCount", reward}};
}

} // namespace server
