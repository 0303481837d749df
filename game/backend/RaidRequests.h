// The raid and guild-raid requests of the backend client. Each sends one cloud function, writes the
// client's raid copies from the reply and calls exactly one of its callbacks; a reason callback gets
// the backend's "reasonOfError", else "unknown". The server decides a raid's outcome and its reward:
// the end and leave and the refresh hand on what it granted, for the device to apply and show.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/shell/BigInteger.h"

namespace game {

class ServerNetworkManager;

/// One reward the server granted for a won raid: gems (already in the balance), hearts or a trophy
/// (grants the next sync carries), and the raid tickets the entry cost.
struct RaidGrantedReward {
    std::string itemId;
    std::string count;
    int32_t usedTicket = 0;
};

/// What the server answered a raid's end or leave.
struct RaidEndResult {
    /// The room has settled (every member reported, or its time passed).
    bool settled = false;
    bool isWin = false;
    std::vector<RaidGrantedReward> rewards;
};

struct RaidRequests {
    using Done = std::function<void()>;
    using ReasonCallback = std::function<void(const std::string&)>;
    using RefreshDone = std::function<void(bool meetMinimumVersion, int32_t passedDays, int32_t passedHours,
                                           int32_t currentTimestampDay, int32_t currentTimestampHour,
                                           const std::vector<RaidGrantedReward>& granted)>;
    using EndDone = std::function<void(const RaidEndResult&)>;

    static void RefreshRaid(ServerNetworkManager& backend, const BigInteger& goldRewardWeight,
                            const BigInteger& heartRewardWeight, int32_t gemRewardWeight, int32_t raidTicketRewardWeight,
                            RefreshDone onSuccess, Done onFailure);
    static void OpenRaid(ServerNetworkManager& backend, std::function<void(int32_t raidIndex)> onSuccess,
                         ReasonCallback onFailure);
    /// The room's floor goes with the start: the server checks the reported damage against its boss.
    static void StartRaid(ServerNetworkManager& backend, int32_t floor, Done onSuccess, ReasonCallback onFailure);
    /// score: the player's damage in the battle.
    static void EndRaid(ServerNetworkManager& backend, bool willGetReward, int32_t skillUseCount, const BigInteger& score,
                        EndDone onSuccess, ReasonCallback onFailure);
    static void JoinRaid(ServerNetworkManager& backend, const std::string& hostPlayerId, int32_t hostRaidIndex,
                         Done onSuccess, ReasonCallback onFailure);
    static void LeaveRaid(ServerNetworkManager& backend, bool willGetReward, int32_t skillUseCount, const BigInteger& score,
                          EndDone onSuccess, ReasonCallback onFailure);

    /// Raid tickets for gems, one gem each: the server takes the gems from the balance and adds the
    /// tickets to its record; onSuccess(the tickets it granted) for the device to add the same.
    static void PurchaseRaidTicket(ServerNetworkManager& backend, int32_t amount, std::function<void(int32_t)> onSuccess,
                                   ReasonCallback onFailure);

    /// onSuccess(meetMinimumVersion, receivedGems, receivedGuildStones (always 0), receivedGuildExp,
    /// receivedGuildToken); the amounts are already added to the records.
    static void RefreshRaidGuildRaid(ServerNetworkManager& backend,
                                     std::function<void(bool, int32_t, int32_t, int32_t, int32_t)> onSuccess,
                                     Done onFailure);
    static void OpenGuildRaid(ServerNetworkManager& backend, std::function<void(int32_t raidIndex)> onSuccess,
                              ReasonCallback onFailure);
    static void StartGuildRaid(ServerNetworkManager& backend, Done onSuccess, ReasonCallback onFailure);
    static void EndGuildRaid(ServerNetworkManager& backend, bool willGetReward, int32_t score,
                             const std::vector<std::string>& participantList,
                             const std::vector<int32_t>& participantScoreList, int32_t season, int32_t skillUseCount,
                             Done onSuccess, ReasonCallback onFailure);
    static void JoinGuildRaid(ServerNetworkManager& backend, const std::string& hostPlayerId, int32_t hostGuildRaidIndex,
                              Done onSuccess, ReasonCallback onFailure);
    static void LeaveGuildRaid(ServerNetworkManager& backend, bool willGetReward, int32_t season, int32_t personalScore,
                               int32_t skillUseCount, Done onSuccess, ReasonCallback onFailure);
};

} // namespace game
