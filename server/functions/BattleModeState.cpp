/*
 * Loads and saves one battle_mode_state row per player and mode, and holds the argument and random
 * helpers beside them. LoadBattleMode applies the day change and the lapse only to the struct it
 * returns, so nothing is stored until a caller passes that struct to SaveBattleMode. The save
 * replaces the whole row, so it should be given a loaded state with changes, not a fresh one.
 */
#include "server/functions/BattleModeState.h"

#include <stdexcept>
#include <string>

#include <sodium.h>

namespace server {

namespace {
constexpr std::int64_t kDaySeconds = 86400;
}

BattleModeState LoadBattleMode(Call& c, std::string_view mode) {
    BattleModeState state;
    auto st = c.store.Prepare("SELECT day, entries, unlocked, cleared, best, open_since, open_floor, open_count, open_cost "
                              "FROM battle_mode_state WHERE player_id = ? AND mode = ?");
    st.Bind(1, c.playerId).Bind(2, mode);
    if (st.Step())
        state = {st.Int(0), st.Int(1), st.Int(2), st.Int(3), st.Int(4), st.Int(5), st.Int(6), st.Int(7), st.Int(8)};
    // Integer division numbers the days: second 86399 is still day 0 and 86400 is day 1.
    const std::int64_t today = c.nowSeconds() / kDaySeconds;
    // A player without a row has day -1 and comes through here too. Only the entries restart;
    // floors, best result and an open battle carry over midnight.
    if (state.day != today) state.day = today, state.entries = 0;
    // The comparison is strict: a battle 3600 seconds old is still open, one of 3601 is closed.
    if (state.IsOpen() && c.nowSeconds() - state.openSince > kOpenBattleLapse) state.Close();
    return state;
}

void SaveBattleMode(Call& c, std::string_view mode, const BattleModeState& s) {
    c.store
        .Prepare("INSERT INTO battle_mode_state (player_id, mode, day, entries, unlocked, cleared, best, open_since, "
                 "open_floor, open_count, open_cost) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                 "ON CONFLICT (player_id, mode) DO UPDATE SET day = excluded.day, entries = excluded.entries, "
                 "unlocked = excluded.unlocked, cleared = excluded.cleared, best = excluded.best, "
                 "open_since = excluded.open_since, open_floor = excluded.open_floor, "
                 "open_count = excluded.open_count, open_cost = excluded.open_cost")
        .Bind(1, c.playerId)
        .Bind(2, mode)
        .Bind(3, s.day)
        .Bind(4, s.entries)
        .Bind(5, s.unlocked)
        .Bind(6, s.cleared)
        .Bind(7, s.best)
        .Bind(8, s.openSince)
        .Bind(9, s.openFloor)
        .Bind(10, s.openCount)
        .Bind(11, s.openCost)
        .Run();
}

const nlohmann::json& ObjectArgs(FunctionCall& f) {
    // Static because a reference to it is returned and must outlive the call.
    static const nlohmann::json kNone = nlohmann::json::object();
    if (!f.args.is_null() && !f.args.is_object()) throw ScriptError("InvalidParams", "the argument must be an object");
    return f.args.is_object() ? f.args : kNone;
}

std::uint32_t DrawBelow(const Call& c, std::uint32_t bound) {
    if (c.options.randomBelow) return c.options.randomBelow(bound);
    if (sodium_init() < 0) throw std::runtime_error("the random source is unavailable");
    return randombytes_uniform(bound);
}

std::optional<std::int64_t> IntegerArg(const nlohmann::json& args, const char* key, std::int64_t min, std::int64_t max) {
    auto it = args.is_object() ? args.find(key) : args.end();
    // A number written as 3.0 is held as floating point and gives none.
    if (it == args.end() || !it->is_number_integer()) return std::nullopt;
    const std::int64_t n = it->get<std::int64_t>();
    if (n < min || n > max) return std::nullopt;
    return n;
}

} // namespace server
