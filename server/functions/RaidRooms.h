// The co-op rooms of the raid (type 0) and the guild raid (type 1) as the server keeps them: the host
// and the index the host's open gave the room, its members, its start and the scores each member
// reported at its end; the day's entries of each player. The server decides who is in a room: only its
// members may follow (and so publish on) the room's chat channels. A room settles once every member
// present at its start has reported, or when the report window has passed; the settlement decides the
// room's outcome from the reported scores, never from a device's verdict.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/Call.h"

namespace server {

inline constexpr std::int64_t kRaidDailyEntries = 5;
/// After the start, the members have this long to report before the room settles without them.
inline constexpr std::int64_t kRaidReportWindow = 300;
/// A room never started closes after this long.
inline constexpr std::int64_t kRaidRoomLapse = 3600;

struct RaidRoom {
    std::string host;
    std::int64_t index = 0;
    std::int64_t type = 0;
    std::string group;  // the guild's group id of a guild-raid room
    std::int64_t floor = 1;
    std::int64_t season = 0;
    std::int64_t openedAt = 0;
    std::int64_t startedAt = -1;
    bool settled = false;

    bool Started() const { return startedAt >= 0; }
};

enum class RaidMemberState : std::int64_t { InRoom = 0, Reported = 1, LeftBeforeStart = 2 };

struct RaidMember {
    std::string playerId;
    RaidMemberState state = RaidMemberState::InRoom;
    bool atStart = false;       // present when the room started
    std::int64_t leftAtStart = 0; // the player's entries left before the start took one
    std::string score = "0";    // as reported and accepted, a whole number in text
    bool wantsReward = false;
};

/// The day's entries left of the type (may be below 0: entries past the free ones).
std::int64_t RaidEntriesLeft(Call& c, const std::string& playerId, std::int64_t type);

std::optional<RaidRoom> LoadRaidRoom(Store& store, const std::string& host, std::int64_t index);
std::vector<RaidMember> RaidMembers(Store& store, const RaidRoom& room);
/// Members present in the room now (not left before the start, not lapsed).
std::int64_t RaidRoomHeadcount(Store& store, const RaidRoom& room);

/// The unsettled room of the type the player is in, after settling or closing the player's rooms
/// whose time has passed (`settle` is the type's settlement).
using RaidSettlement = std::function<void(Call&, const RaidRoom&, const std::vector<RaidMember>&)>;
std::optional<RaidRoom> CurrentRaidRoom(Call& c, std::int64_t type, const RaidSettlement& settle);

/// Opens a room with the player as host and first member; returns its index.
std::int64_t OpenRaidRoom(Call& c, std::int64_t type, const std::string& group, std::int64_t season);
void AddRaidMember(Call& c, const RaidRoom& room);
/// Starts the room: every member present takes one of the day's entries.
void StartRaidRoom(Call& c, const RaidRoom& room, std::int64_t floor);
/// A member's report at its end: before the start it only leaves the room. After it, the score (already
/// checked) is kept, and the room settles when it was the last report.
void ReportRaidMember(Call& c, const RaidRoom& room, const std::string& score, bool wantsReward,
                      const RaidSettlement& settle);
/// Settles the room when every member present at the start has reported, or the window has passed.
void SettleRaidRoomWhenDue(Call& c, const RaidRoom& room, const RaidSettlement& settle);

/// What a settlement granted a player, kept until the device was told.
void RecordRaidReward(Call& c, const std::string& playerId, const RaidRoom& room, const nlohmann::json& reward);
/// The player's granted rewards not yet told, marked told; each {"itemId", "count", "usedTicket"}.
nlohmann::json TakeRaidRewards(Call& c, std::int64_t type);

/// The raid-room channels only for the room's members, a guild's raid list only for its members.
bool MayFollowRaidChannel(Store& store, const std::string& playerId, const std::string& channel, std::int64_t now);

/// The same call for another player (the settlement pays every member of the room).
Call CallFor(const Call& c, const std::string& playerId);

} // namespace server
