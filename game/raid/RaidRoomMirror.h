// The other members of a raid room as one device sees them: the score board and the positions read
// back from the room's channels, the sum of the others' scores, and the timers of the own score and
// position sends. Both raid scenes hold one, with their own score type (a big integer for the raid's
// damage, a 32-bit integer for the guild raid's points).
#pragma once

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Math.h"
#include "game/chat/ChatManager.h"
#include "game/raid/RaidRoomLogs.h"
#include "game/shell/BigInteger.h"
#include "game/shell/OrderedMap.h"

namespace game {

template <class Score> class RaidRoomMirror {
public:
    /// Seconds of fixed steps between two score sends and two position checks.
    static constexpr float kSyncPeriod = 2.5f;

    /// Member id -> score; the order of entry breaks ties on the ranked board.
    OrderedMap<std::string, Score> ScoreBoard;
    /// Member id -> the last reported position (the own id never).
    OrderedMap<std::string, engine::Vector3> Positions;
    /// The sum of the other members' reported scores.
    Score Team{};

    std::string previousScoreString, previousPositionString;
    float damageSyncPassed = 0, positionSyncPassed = 0;
    engine::Vector3 previousPosition{};

    /// a + b; the guild raid's 32-bit points held within their range, so that forged lines cannot
    /// overflow the room's sum.
    static Score Sum(const Score& a, const Score& b) {
        if constexpr (std::is_integral_v<Score>) {
            const auto wide = static_cast<long long>(a) + static_cast<long long>(b);
            return static_cast<Score>(std::clamp<long long>(wide, std::numeric_limits<Score>::min(), std::numeric_limits<Score>::max()));
        } else {
            return a + b;
        }
    }

    static std::optional<Score> ParseScore(std::string_view text) {
        if constexpr (std::is_same_v<Score, BigInteger>) return raidroom::ParseRaidScore(text);
        else return raidroom::ParseGuildRaidScore(text);
    }

    /// Before the start: the first min(roster size, cap) roster members get a board entry of 0 when they
    /// have none, and entries of members gone from the roster go. True when the board changed.
    bool FollowRoster(const ChatManager::RosterTable& roster, std::size_t cap) {
        bool changed = false;
        std::size_t taken = 0;
        for (const auto& [id, nickname] : roster) {
            if (taken++ >= cap) break;
            if (ScoreBoard.insert(id, Score{})) changed = true;
        }
        std::vector<std::string> gone;
        for (const auto& [id, score] : ScoreBoard)
            if (!roster.contains(id)) gone.push_back(id);
        for (const auto& id : gone) ScoreBoard.erase(id);
        return changed || !gone.empty();
    }

    /// Reads the score log when it differs from the one read last: the board becomes the newest score
    /// of each other member, then the own score, then 0 for every roster member not on it; Team is the
    /// others' sum. True when it read.
    bool ReadScores(const ChatManager& chat, const std::string& ownId, const Score& own) {
        if (chat.ChatLogScore == previousScoreString) return false;
        ScoreBoard = raidroom::NewestPerSender<Score>(chat.ChatLogScore, chat.ChatLogScorePublishers, ownId,
                                                       [](std::string_view t) { return ParseScore(t); });
        Team = Score{};
        for (const auto& [id, score] : ScoreBoard) Team = Sum(Team, score);
        ScoreBoard[ownId] = own;
        for (const auto& [id, nickname] : chat.PlayersInPrivateRoom()) ScoreBoard.insert(id, Score{});
        previousScoreString = chat.ChatLogScore;
        return true;
    }

    /// Reads the position log when it differs from the one read last. True when it read.
    bool ReadPositions(const ChatManager& chat, const std::string& ownId) {
        if (chat.ChatLogPosition == previousPositionString) return false;
        Positions = raidroom::NewestPerSender<engine::Vector3>(chat.ChatLogPosition, chat.ChatLogPositionPublishers, ownId,
                                                               raidroom::ParsePosition);
        previousPositionString = chat.ChatLogPosition;
        return true;
    }

    /// Adds a fixed step to the score timer; true when the own score is due to be sent (not 0, and the
    /// timer reached the period, which then starts again).
    bool ScoreDue(float step, const Score& own) {
        damageSyncPassed += step;
        if (own == Score{} || damageSyncPassed < kSyncPeriod) return false;
        damageSyncPassed = 0;
        return true;
    }

    /// Adds a fixed step to the position timer; once it reaches the period it starts again and the
    /// position is due when the hero moved since the last check.
    bool PositionDue(float step, engine::Vector3 position) {
        positionSyncPassed += step;
        if (positionSyncPassed < kSyncPeriod) return false;
        const bool moved = (position - previousPosition).sqrMagnitude() >= 1e-10f;
        previousPosition = position;
        positionSyncPassed = 0;
        return moved;
    }

    /// The 1-based place of the id on the board ranked by score, high to low (ties keep board order).
    int32_t RankOf(const std::string& id) const { return raidroom::RankOf(ScoreBoard, id); }
};

} // namespace game
