// What the server keeps of a player's battle mode: the entries of the UTC day, the floors unlocked and
// cleared, the best result, and the one battle (or sweep) the player may have open in it. A battle
// opens at its start and closes at its end; one never reported lapses after kOpenBattleLapse, so a lost
// report cannot lock the mode for good.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/Call.h"
#include "server/Server.h"
#include "server/functions/Functions.h"

namespace server {

inline constexpr std::int64_t kOpenBattleLapse = 3600;

// The soonest a won battle may end after its start, from each mode's own fixed timings (the margin is
// what they leave out: scene loads, the fades and waits before the main scene comes back).
// Rune dungeon: the 3 s countdown, the 1 s before a released monster revives, the 1 s after the last
// death before the run finishes.
inline constexpr std::int64_t kFastestRuneDungeonWinSeconds = 5;
// Purgatory: the 3 s countdown and the 2 s pause after the last kill.
inline constexpr std::int64_t kFastestPurgatoryWinSeconds = 5;
// Arena and tower duels: the 1 s start wait, then a fight that no early finish ends before 9 s of its
// time, the first 1.2 s at normal speed and the rest at most four times faster (about 4 s in all).
inline constexpr std::int64_t kFastestDuelWinSeconds = 3;

struct BattleModeState {
    std::int64_t day = -1;
    std::int64_t entries = 0;  // entries used on `day`
    std::int64_t unlocked = 0;
    std::int64_t cleared = 0;
    std::int64_t best = 0;
    std::int64_t openSince = -1; // the open battle's start, -1 when none is open
    std::int64_t openFloor = 0;
    std::int64_t openCount = 0;  // 0 for a battle, else the runs of an open sweep
    std::int64_t openCost = 0;   // gems (or keys) the open entry cost

    bool IsOpen() const { return openSince >= 0; }
    void Close() { openSince = -1, openFloor = 0, openCount = 0, openCost = 0; }
};

/// The mode's state with today's entries: a new UTC day starts at 0 entries; an open battle older than
/// kOpenBattleLapse is closed.
BattleModeState LoadBattleMode(Call& c, std::string_view mode);
void SaveBattleMode(Call& c, std::string_view mode, const BattleModeState& state);

/// The function's argument object (none reads as an empty one); any other argument is the script
/// error "InvalidParams".
const nlohmann::json& ObjectArgs(FunctionCall& f);

/// A uniform draw below bound (> 0) from the server's random source.
std::uint32_t DrawBelow(const Call& c, std::uint32_t bound);

/// An integer argument within [min, max]; none when missing, not an integer or out of range.
std::optional<std::int64_t> IntegerArg(const nlohmann::json& args, const char* key, std::int64_t min, std::int64_t max);

} // namespace server
