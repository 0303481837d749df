/*
 * Turns the text fields of room log lines into scores and positions; text that does not parse
 * gives an empty optional, on which NewestPerSender goes on to that member's next older line.
 */
#include "game/raid/RaidRoomLogs.h"

#include <cmath>

#include "game/shell/Numbers.h"

namespace game::raidroom {

std::optional<BigInteger> ParseRaidScore(std::string_view text) { return BigInteger::Parse(text, NumberStyle::Permissive); }

std::optional<int32_t> ParseGuildRaidScore(std::string_view text) { return ParseInt32(text, NumberStyle::Permissive); }

std::optional<engine::Vector3> ParsePosition(std::string_view text) {
    // Text with just one of the two brackets keeps it, and the number parse of that part then
    // decides.
    if (text.size() >= 2 && text.front() == '(' && text.back() == ')') text = text.substr(1, text.size() - 2);
    const std::vector<std::string> parts = chattext::Split(text, ',');
    if (parts.size() != 3) return std::nullopt;
    float v[3];
    for (int i = 0; i < 3; ++i) {
        const std::optional<float> f = ParseFloat(parts[static_cast<std::size_t>(i)], NumberStyle::Permissive);
        // a position the actors could not walk to is no position
        if (!f || !std::isfinite(*f)) return std::nullopt;
        v[i] = *f;
    }
    return engine::Vector3{v[0], v[1], v[2]};
}

} // namespace game::raidroom
