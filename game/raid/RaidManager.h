// The one co-op room the player is in, for the raid (type 0) and the guild raid (type 1): it opens a
// room or joins another player's through the backend, announces it on the type's list channel and
// holds the room's four channels (chat, info, score, position) over which the members mirror each
// other. It carries the room's floor, starts the room's battle on the backend and ends or leaves the
// room there after the battle. A component of the persistent managers, so the battle scenes and the
// report after the return find the same room.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/backend/RaidRequests.h"
#include "game/shell/BigInteger.h"

namespace game {

class RaidManager : public engine::Behaviour {
public:
    using Done = std::function<void()>;
    using Reason = std::function<void(const std::string&)>;
    using EndDone = std::function<void(const RaidEndResult&)>;

    static constexpr int32_t kRaidRoomCap = 12;

    /// The player's damage in the last raid run, which its end reports (the battle scene writes it).
    BigInteger RunDamage = 0;
    /// The wait after joining in which the room's roster fills from the members' welcomes.
    static constexpr float kPlayerCountCheckSeconds = 2.5f;

    /// The scene's manager, found on first use and kept; null without one.
    static RaidManager* Instance();

    int32_t RaidType() const { return raidType; }
    const std::string& CurrentHostPlayerId() const { return currentHostPlayerId; }
    int32_t CurrentRaidIndex() const { return currentRaidIndex; }
    int32_t CurrentRoomNumber() const { return currentRoomNumber; }
    int32_t CurrentFloor() const { return currentFloor; }
    int32_t CurrentRaidFloorCache() const { return currentRaidFloorCache; }
    int32_t CurrentGuildRaidFloorCache() const { return currentGuildRaidFloorCache; }
    bool IsHost() const;

    /// The room's channel of a kind ("ingame_raid_", "system_raid_info_", ...): the kind + the room suffix.
    std::string RoomChannel(const char* prefix) const;
    /// The list channel of the type: the server's for the raid, the guild's for the guild raid.
    std::string ListChannel(int32_t type) const;

    void EnterRaidPrepareRoom(int32_t type);
    void LeaveRaidPrepareRoom(int32_t type);
    void OpenRaid(int32_t floor, Done onSuccess, Reason onFailure);
    /// Joins the announced room whose number is roomId.
    void JoinRaid(const std::string& roomId, Done onSuccess, Reason onFailure);
    /// The host reports the start; the other members start from its first score message.
    void StartRaid();
    void ChangeRaidFloor(int32_t floor);
    /// A floor another member announced: taken only from the room's host, and never by the host.
    void OnChangeRaidFloor(int32_t floor, const std::string& sender);
    void SyncScore(const BigInteger& score);
    void SyncPosition(engine::Vector3 position);

    /// The raid's end (host) and leave (member); score is the player's damage, which the server checks.
    void EndRaid(bool didDodge, bool didWin, int32_t skillUseCount, const BigInteger& score, EndDone onSuccess,
                 Reason onFailure);
    void LeaveRaid(bool didDodge, bool didWin, int32_t skillUseCount, const BigInteger& score, EndDone onSuccess,
                   Reason onFailure);
    /// The guild raid's end (host) and leave (member).
    void EndGuildRaid(bool didDodge, int32_t score, const std::vector<std::string>& participantList,
                      const std::vector<int32_t>& participantScoreList, int32_t season, int32_t skillUseCount,
                      Done onSuccess, Reason onFailure);
    void LeaveGuildRaid(bool didDodge, int32_t season, int32_t personalScore, int32_t skillUseCount, Done onSuccess,
                        Reason onFailure);

    /// Unsubscribes the room's four channels (after an end or leave).
    void LeaveRoomChannels();

    /// The position as the position channel carries it: "(x, y, z)" with two decimals each.
    static std::string PositionText(engine::Vector3 position);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    /// A room as the list channel announces it: room number "@" host "@" raid index "@" floor.
    struct RaidRoomAnnouncement {
        std::string host;
        int32_t index = 0;
        int32_t floor = 1;
    };
    /// Announcements of one number a join tries, newest first.
    static constexpr size_t kJoinCandidates = 3;
    void TryJoin(const std::string& roomId, std::vector<RaidRoomAnnouncement> found, size_t next, Done onSuccess,
                 Reason onFailure);
    void OnOpenRaid(const std::string& hostPlayerId, int32_t raidIndex, int32_t floor);
    void OnJoinRaid(const std::string& roomId, const std::string& hostPlayerId, int32_t raidIndex, int32_t floor,
                    Done onSuccess, Reason onFailure);
    void OnStartRaid();
    void OnEndRaid();
    void SubscribeRoom();
    void SetFloorCache();
    engine::Routine CheckPlayersCount(Done onSuccess, Reason onFailure);
    std::string OwnPlayerId() const;

    static inline engine::Ref<RaidManager> instance;
    int32_t raidType = 0;
    std::string currentHostPlayerId;
    int32_t currentRaidIndex = 0;
    int32_t currentRoomNumber = 0;
    int32_t currentFloor = 1;
    int32_t currentRaidFloorCache = 1;
    int32_t currentGuildRaidFloorCache = 1;
};

} // namespace game
