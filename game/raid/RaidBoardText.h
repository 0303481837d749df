// The texts of the raid views: the room's score board and the boss gauge. Shared by the raid and the
// guild-raid view, whose boards differ in their score type and cap.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>

#include "game/chat/ChatManager.h"
#include "game/raid/RaidRoomLogs.h"
#include "game/shell/BigInteger.h"
#include "game/shell/OrderedMap.h"

namespace game::raidview {

/// The score board: the head min(board size, cap) + "/" + cap, then one line per member, the board
/// ranked high to low (ties keep the board's order) and cut to min(roster size, cap) lines. Line k is
/// k + ". ???: " + value for a member gone from the roster, else k + ". " + (the title's text + " " when
/// the roster holds a naming title for the member) + nickname + ": " + value.
template <class Score>
std::string ScoreBoardText(const OrderedMap<std::string, Score>& board, const ChatManager::RosterTable& players,
                           const ChatManager::RosterTable& titles, std::size_t cap,
                           const std::function<std::string(const Score&)>& number,
                           const std::function<std::string(const std::string& key)>& titleText) {
    std::string out = std::to_string(std::min(board.size(), cap)) + "/" + std::to_string(cap) + "\n";
    const auto ranked = raidroom::Ranked(board);
    const std::size_t shown = std::min({ranked.size(), players.size(), cap});
    for (std::size_t k = 0; k < shown; ++k) {
        const auto& [id, score] = ranked[k];
        std::string line = std::to_string(k + 1) + ". ";
        auto player = players.find(id);
        if (player == players.end()) {
            line += "???";
        } else {
            auto title = titles.find(id);
            if (title != titles.end() && !title->second.empty()) line += titleText(title->second) + " ";
            line += player->second;
        }
        if (k) out += "\n";
        out += line + ": " + number(score);
    }
    return out;
}

/// The boss gauge of the raid: what is left of the boss's health and the gauge's fill.
struct BossGauge {
    /// The health left, or "0" once the damage passed it.
    std::string text;
    /// min(1, e^(ln(left + 1) - ln(max + 1))) in single precision; 0 once the damage passed the health.
    float value = 0;
};
BossGauge RaidBossGauge(const BigInteger& maxHp, const BigInteger& heroDamage, const BigInteger& teamDamage,
                        const std::function<std::string(const BigInteger&)>& number);

} // namespace game::raidview
