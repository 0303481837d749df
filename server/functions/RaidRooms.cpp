/*
 * Carries a raid room through its life in the store: opened, joined, started, reported on, then
 * settled or closed. Nothing is held in memory between calls, so a RaidRoom passed around is a
 * snapshot, and the settling paths reload the row before they trust its settled flag. Reports and
 * the lookup of a player's current room both lead to the same due check, which marks the room
 * settled and then hands its members to the caller's settlement function. Rewards are noted down
 * for later telling, and the channel check at the end reads the same room and member rows.
 */
#include "server/functions/RaidRooms.h"

#include <array>
#include <string_view>

#include "server/functions/Social.h"
#include "server/JsonText.h"

namespace server {

namespace {

using nlohmann::json;

constexpr std::int64_t kDaySeconds = 86400;

// Reads nine columns in exactly the order of kRoomColumns, starting at column first. A change to
// either needs the same change in the other.
RaidRoom RoomOf(Statement& st, int first) {
    RaidRoom r;
    r.host = st.Text(first);
    r.index = st.Int(first + 1);
    r.type = st.Int(first + 2);
    r.group = st.Text(first + 3);
    r.floor = st.Int(first + 4);
    r.season = st.Int(first + 5);
    r.openedAt = st.Int(first + 6);
    r.startedAt = st.Int(first + 7);
    r.settled = st.Int(first + 8) != 0;
    return r;
}

// The r. prefix means a query using this list must alias raid_rooms as r.
constexpr const char* kRoomColumns = "r.host_id, r.raid_index, r.type, r.group_id, r.floor, r.season, r.opened_at, "
                                     "r.started_at, r.settled";

// The defaults stand for a player without a row: day -1 matches no real day, and lastIndex 0 makes
// the first room's index 1.
struct Entries {
    std::int64_t day = -1;
    std::int64_t entries = 0;
    std::int64_t lastIndex = 0;
};

Entries LoadEntries(Store& store, const std::string& playerId, std::int64_t type, std::int64_t today) {
    Entries e;
    auto st = store.Prepare("SELECT day, entries, last_index FROM raid_players WHERE player_id = ? AND type = ?");
    st.Bind(1, playerId).Bind(2, type);
    if (st.Step()) e = {st.Int(0), st.Int(1), st.Int(2)};
    // Only the count starts again on a new day. lastIndex runs on, because host and index together
    // identify a room and a reused index would point at an old one. Nothing is written until
    // SaveEntries.
    if (e.day != today) e.day = today, e.entries = 0;
    return e;
}

void SaveEntries(Store& store, const std::string& playerId, std::int64_t type, const Entries& e) {
    store
        .Prepare("INSERT INTO raid_players (player_id, type, day, entries, last_index) VALUES (?1, ?2, ?3, ?4, ?5) "
                 "ON CONFLICT (player_id, type) DO UPDATE SET day = ?3, entries = ?4, last_index = ?5")
        .Bind(1, playerId)
        .Bind(2, type)
        .Bind(3, e.day)
        .Bind(4, e.entries)
        .Bind(5, e.lastIndex)
        .Run();
}

// The row stays in the table, so LoadRaidRoom still finds a settled room.
void MarkSettled(Store& store, const RaidRoom& room) {
    store.Prepare("UPDATE raid_rooms SET settled = 1 WHERE host_id = ? AND raid_index = ?")
        .Bind(1, room.host)
        .Bind(2, room.index)
        .Run();
}

// With startedAt 1000, a missing report holds the room until 1299, and at 1300 it is due
// regardless. Members without atStart never hold it back.
bool Due(const Call& c, const RaidRoom& room, const std::vector<RaidMember>& members) {
    if (room.settled || !room.Started()) return false;
    if (c.nowSeconds() - room.startedAt >= kRaidReportWindow) return true;
    for (const RaidMember& m : members)
        if (m.atStart && m.state == RaidMemberState::InRoom) return false;
    return true;
}

void Settle(Call& c, const RaidRoom& room, const RaidSettlement& settle) {
    const std::vector<RaidMember> members = RaidMembers(c.store, room);
    if (!Due(c, room, members)) return;
    // Marked before the callback runs, so a settlement that reloads this room finds it settled and
    // cannot start it again.
    MarkSettled(c.store, room);
    settle(c, room, members);
}

} // namespace

Call CallFor(const Call& c, const std::string& playerId) {
    Call other = c;
    other.playerId = playerId;
    return other;
}

// Goes below zero once the free entries are used up: 7 entries today give 5 - 7 = -2.
std::int64_t RaidEntriesLeft(Call& c, const std::string& playerId, std::int64_t type) {
    return kRaidDailyEntries - LoadEntries(c.store, playerId, type, c.nowSeconds() / kDaySeconds).entries;
}

std::optional<RaidRoom> LoadRaidRoom(Store& store, const std::string& host, std::int64_t index) {
    auto st = store.Prepare(std::string("SELECT ") + kRoomColumns +
                            " FROM raid_rooms r WHERE r.host_id = ? AND r.raid_index = ?");
    st.Bind(1, host).Bind(2, index);
    if (!st.Step()) return std::nullopt;
    return RoomOf(st, 0);
}

// Includes members who left before the start, in joining order; callers filter by state or atStart
// themselves.
std::vector<RaidMember> RaidMembers(Store& store, const RaidRoom& room) {
    std::vector<RaidMember> out;
    auto st = store.Prepare("SELECT player_id, state, at_start, left_at_start, score, wants_reward FROM raid_members "
                            "WHERE host_id = ? AND raid_index = ? ORDER BY joined_order");
    st.Bind(1, room.host).Bind(2, room.index);
    while (st.Step())
        out.push_back({st.Text(0), static_cast<RaidMemberState>(st.Int(1)), st.Int(2) != 0, st.Int(3), st.Text(4),
                       st.Int(5) != 0});
    return out;
}

// Members who have already reported still count; only those who left before the start are
// excluded.
std::int64_t RaidRoomHeadcount(Store& store, const RaidRoom& room) {
    auto st = store.Prepare("SELECT COUNT(*) FROM raid_members WHERE host_id = ? AND raid_index = ? AND state != ?");
    st.Bind(1, room.host).Bind(2, room.index).Bind(3, static_cast<std::int64_t>(RaidMemberState::LeftBeforeStart));
    return st.Step() ? st.Int(0) : 0;
}

std::optional<RaidRoom> CurrentRaidRoom(Call& c, std::int64_t type, const RaidSettlement& settle) {
    std::vector<RaidRoom> rooms;
    {
        // The inner scope finishes this statement before the loop below updates the tables it
        // reads.
        auto st = c.store.Prepare(std::string("SELECT ") + kRoomColumns +
                                  " FROM raid_members m JOIN raid_rooms r ON r.host_id = m.host_id AND "
                                  "r.raid_index = m.raid_index WHERE m.player_id = ? AND r.type = ? AND r.settled = 0 "
                                  "AND m.state != ? ORDER BY r.opened_at");
        st.Bind(1, c.playerId).Bind(2, type).Bind(3, static_cast<std::int64_t>(RaidMemberState::LeftBeforeStart));
        while (st.Step()) rooms.push_back(RoomOf(st, 0));
    }
    std::optional<RaidRoom> current;
    for (RaidRoom& room : rooms) {
        // A room opened at 1000 and never started closes at 4600. It is marked settled without
        // calling settle, as there was no battle to decide.
        if (!room.Started() && c.nowSeconds() - room.openedAt >= kRaidRoomLapse) {
            MarkSettled(c.store, room);
            continue;
        }
        Settle(c, room, settle);
        // The local copy is stale after Settle, so the row is read again to see whether the room
        // is still open.
        if (auto again = LoadRaidRoom(c.store, room.host, room.index); again && !again->settled) {
            // a reported member waits for the others: it is free to play another room
            auto st = c.store.Prepare("SELECT state FROM raid_members WHERE host_id = ? AND raid_index = ? AND player_id = ?");
            st.Bind(1, room.host).Bind(2, room.index).Bind(3, c.playerId);
            // Rooms come oldest first, so a later match replaces an earlier one and the most
            // recently opened room is returned.
            if (st.Step() && static_cast<RaidMemberState>(st.Int(0)) == RaidMemberState::InRoom) current = *again;
        }
    }
    return current;
}

// Uses up an index but no daily entry; entries are taken in StartRaidRoom. The started_at of -1 is
// what Started() reads as not yet started.
std::int64_t OpenRaidRoom(Call& c, std::int64_t type, const std::string& group, std::int64_t season) {
    Entries e = LoadEntries(c.store, c.playerId, type, c.nowSeconds() / kDaySeconds);
    e.lastIndex += 1;
    SaveEntries(c.store, c.playerId, type, e);
    c.store
        .Prepare("INSERT INTO raid_rooms (host_id, raid_index, type, group_id, floor, season, opened_at, started_at, "
                 "settled) VALUES (?, ?, ?, ?, 1, ?, ?, -1, 0)")
        .Bind(1, c.playerId)
        .Bind(2, e.lastIndex)
        .Bind(3, type)
        .Bind(4, group)
        .Bind(5, season)
        .Bind(6, c.nowSeconds())
        .Run();
    // AddRaidMember uses only the host and index, so the other fields can keep their defaults.
    RaidRoom room;
    room.host = c.playerId;
    room.index = e.lastIndex;
    AddRaidMember(c, room);
    return e.lastIndex;
}

// joined_order is the number of member rows so far, so the host gets 0 and the next player 1. A
// returning player keeps the old row and order, and only the state goes back to InRoom.
void AddRaidMember(Call& c, const RaidRoom& room) {
    c.store
        .Prepare("INSERT INTO raid_members (host_id, raid_index, player_id, joined_order, state, at_start, left_at_start, "
                 "score, wants_reward) VALUES (?1, ?2, ?3, (SELECT COUNT(*) FROM raid_members WHERE host_id = ?1 AND "
                 "raid_index = ?2), 0, 0, 0, '0', 0) ON CONFLICT (host_id, raid_index, player_id) DO UPDATE SET state = 0")
        .Bind(1, room.host)
        .Bind(2, room.index)
        .Bind(3, c.playerId)
        .Run();
}

void StartRaidRoom(Call& c, const RaidRoom& room, std::int64_t floor) {
    const std::int64_t today = c.nowSeconds() / kDaySeconds;
    for (const RaidMember& m : RaidMembers(c.store, room)) {
        // Players who left are not charged and keep at_start 0, so Due will not wait for them.
        if (m.state != RaidMemberState::InRoom) continue;
        Entries e = LoadEntries(c.store, m.playerId, room.type, today);
        // Taken before the increment: a player with 5 entries today gets 0 here and is saved with
        // 6. The start itself does not refuse such a player.
        const std::int64_t left = kRaidDailyEntries - e.entries;
        e.entries += 1;
        SaveEntries(c.store, m.playerId, room.type, e);
        c.store
            .Prepare("UPDATE raid_members SET at_start = 1, left_at_start = ? WHERE host_id = ? AND raid_index = ? AND "
                     "player_id = ?")
            .Bind(1, left)
            .Bind(2, room.host)
            .Bind(3, room.index)
            .Bind(4, m.playerId)
            .Run();
    }
    c.store.Prepare("UPDATE raid_rooms SET started_at = ?, floor = ? WHERE host_id = ? AND raid_index = ?")
        .Bind(1, c.nowSeconds())
        .Bind(2, floor)
        .Bind(3, room.host)
        .Bind(4, room.index)
        .Run();
}

void ReportRaidMember(Call& c, const RaidRoom& room, const std::string& score, bool wantsReward,
                      const RaidSettlement& settle) {
    // Judged from the caller's snapshot, so the room passed in must be freshly loaded.
    if (!room.Started()) {
        // leaving the room before its battle: no entry taken, nothing to report; the host's leave closes it
        c.store.Prepare("UPDATE raid_members SET state = ? WHERE host_id = ? AND raid_index = ? AND player_id = ?")
            .Bind(1, static_cast<std::int64_t>(RaidMemberState::LeftBeforeStart))
            .Bind(2, room.host)
            .Bind(3, room.index)
            .Bind(4, c.playerId)
            .Run();
        // Closes the room without a settlement, for the remaining members too.
        if (room.host == c.playerId) MarkSettled(c.store, room);
        return;
    }
    c.store
        .Prepare("UPDATE raid_members SET state = ?, score = ?, wants_reward = ? WHERE host_id = ? AND raid_index = ? "
                 "AND player_id = ?")
        .Bind(1, static_cast<std::int64_t>(RaidMemberState::Reported))
        .Bind(2, score)
        .Bind(3, std::int64_t{wantsReward ? 1 : 0})
        .Bind(4, room.host)
        .Bind(5, room.index)
        .Bind(6, c.playerId)
        .Run();
    // Must follow the update above, since Due reads the member rows and has to see this report.
    SettleRaidRoomWhenDue(c, room, settle);
}

void SettleRaidRoomWhenDue(Call& c, const RaidRoom& room, const RaidSettlement& settle) {
    if (auto fresh = LoadRaidRoom(c.store, room.host, room.index)) Settle(c, *fresh, settle);
}

// Only writes the reward down with told 0 for TakeRaidRewards to pick up; no balance changes here.
void RecordRaidReward(Call& c, const std::string& playerId, const RaidRoom& room, const json& reward) {
    c.store
        .Prepare("INSERT INTO raid_rewards (player_id, type, host_id, raid_index, reward, told) VALUES (?, ?, ?, ?, ?, 0)")
        .Bind(1, playerId)
        .Bind(2, room.type)
        .Bind(3, room.host)
        .Bind(4, room.index)
        .Bind(5, reward.dump())
        .Run();
}

json TakeRaidRewards(Call& c, std::int64_t type) {
    json out = json::array();
    auto st = c.store.Prepare("SELECT reward FROM raid_rewards WHERE player_id = ? AND type = ? AND told = 0 ORDER BY id");
    st.Bind(1, c.playerId).Bind(2, type);
    while (st.Step()) {
        // An entry that does not parse to an object is left out of the answer, yet the update
        // below marks it told as well, so it is not tried again.
        json reward = ParseBoundedJson(st.Text(0));
        if (reward.is_object()) out.push_back(std::move(reward));
    }
    c.store.Prepare("UPDATE raid_rewards SET told = 1 WHERE player_id = ? AND type = ?").Bind(1, c.playerId).Bind(2, type).Run();
    return out;
}

// Restricts only names with the raid prefixes below; for every other channel it returns true.
bool MayFollowRaidChannel(Store& store, const std::string& playerId, const std::string& channel, std::int64_t now) {
    constexpr std::string_view kGuildList = "system_raid_list_1_";
    if (channel.rfind(kGuildList, 0) == 0) {
        auto group = GuildGroupOf(store, playerId);
        // A player without a guild group is refused, as is one whose group differs from the rest
        // of the name.
        return group && channel.substr(kGuildList.size()) == *group;
    }
    constexpr std::array<std::string_view, 4> kRoomChannels{"ingame_raid_", "system_raid_info_", "system_raid_score_",
                                                             "system_raid_position_"};
    for (std::string_view prefix : kRoomChannels) {
        if (channel.rfind(prefix, 0) != 0) continue;
        // type "_" host "_" index
        const std::string suffix = channel.substr(prefix.size());
        // Splitting at the first and last underscore lets the host id contain underscores:
        // "0_ab_cd_7" gives type 0, host ab_cd and index 7. With a single underscore both
        // positions are equal and the name is refused.
        const size_t first = suffix.find('_'), last = suffix.rfind('_');
        if (first == std::string::npos || last <= first) return false;
        const std::string host = suffix.substr(first + 1, last - first - 1);
        std::int64_t index = 0;
        try {
            size_t used = 0;
            index = std::stoll(suffix.substr(last + 1), &used);
            // stoll stops at the first character that is not a digit, so "7x" would pass as 7;
            // comparing the used length refuses it.
            if (used != suffix.size() - last - 1) return false;
        } catch (const std::exception&) {
            return false;
        }
        auto room = LoadRaidRoom(store, host, index);
        if (!room || std::to_string(room->type) != suffix.substr(0, first)) return false;
        // A settled room stays open to its members for a while: started at 1000, it can be
        // followed until 4599. An unsettled room has no such limit here.
        if (room->settled && now - (room->Started() ? room->startedAt : room->openedAt) >= kRaidRoomLapse) return false;
        auto st = store.Prepare("SELECT state FROM raid_members WHERE host_id = ? AND raid_index = ? AND player_id = ?");
        st.Bind(1, host).Bind(2, index).Bind(3, playerId);
        // Members who have reported may still follow; a player with no member row may not.
        return st.Step() && static_cast<RaidMemberState>(st.Int(0)) != RaidMemberState::LeftBeforeStart;
    }
    return true;
}

} // namespace server
