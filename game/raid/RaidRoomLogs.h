// Reading a raid room's score and position logs: the newest line of each member, taken only from the
// member it names, and the values those lines carry. Shared by the raid and the guild raid, whose
// scores differ only in their number type.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "game/chat/ChatText.h"
#include "game/shell/BigInteger.h"
#include "game/shell/OrderedMap.h"

namespace game::raidroom {

/// A raid's score: the run's damage as a big integer (any number style).
std::optional<BigInteger> ParseRaidScore(std::string_view text);
/// A guild raid's score: a 32-bit integer (any number style).
std::optional<int32_t> ParseGuildRaidScore(std::string_view text);
/// A position "(x, y, z)": one leading "(" and one trailing ")" dropped when both are there, three
/// numbers split at ","; none unless there are three finite numbers.
std::optional<engine::Vector3> ParsePosition(std::string_view text);

/// Walks the log from its newest line back and keeps, per sender, the first line that counts: a line
/// of at least two "@"-fields whose field 1 is the id of the member who published it (publishers holds
/// that id line for line) and whose field 2 parses. The own id's lines are passed over (the own values
/// come from the own battle). Entries are in the order met, newest first.
template <class Value, class Parse>
OrderedMap<std::string, Value> NewestPerSender(std::string_view log, const std::vector<std::string>& publishers,
                                               const std::string& ownId, Parse parse) {
    OrderedMap<std::string, Value> out;
    if (log.empty()) return out;
    const std::vector<std::string> lines = chattext::Split(log, '\n');
    const std::size_t n = std::min(lines.size(), publishers.size());
    for (std::size_t i = n; i-- > 0;) {
        const std::vector<std::string> fields = chattext::Split(lines[i], '@');
        if (fields.size() < 2) continue;
        const std::string& sender = fields[0];
        if (sender != publishers[i] || sender == ownId || out.contains(sender)) continue;
        std::optional<Value> value = parse(fields[1]);
        if (!value) continue;
        out.insert(sender, std::move(*value));
    }
    return out;
}

/// The board's entries sorted by value from high to low; equal values keep the board's order.
template <class Value> std::vector<std::pair<std::string, Value>> Ranked(const OrderedMap<std::string, Value>& board) {
    std::vector<std::pair<std::string, Value>> ranked(board.begin(), board.end());
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return b.second < a.second; });
    return ranked;
}

/// The 1-based place of the id on the ranked board; 0 when it is not on it.
template <class Value> int32_t RankOf(const OrderedMap<std::string, Value>& board, const std::string& id) {
    const auto ranked = Ranked(board);
    for (std::size_t i = 0; i < ranked.size(); ++i)
        if (ranked[i].first == id) return static_cast<int32_t>(i + 1);
    return 0;
}

} // namespace game::raidroom
