// The raid and guild-raid flows of the out-of-battle controller: the raid lobby's refresh with the
// trophies' idle rewards, creating and joining rooms, the way into the battle scene, and the report
// after the return. A raid's reward is the server's: the device applies and shows what the server
// granted, and a refused end grants nothing. A component beside OutgameController, made on first use.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "game/backend/RaidRequests.h"
#include "game/shell/BigInteger.h"

namespace game {

class OutgameController;
class InventoryModel;
class UserModel;

class OutgameControllerRaid : public engine::Behaviour {
public:
    static OutgameControllerRaid* Instance();
    static OutgameControllerRaid& Of(OutgameController& controller);
    OutgameController& controller() const;
    /// Puts the raid and guild-raid reports into the battle-mode dispatch.
    static void Install();

    /// Opens the raid lobby screen; empty while the scene has none.
    std::function<void()> openRaidScreen;
    /// Opens the guild screen on a tab; empty while the scene has none.
    std::function<void(int32_t tab)> openGuildScreen;
    /// Whether the guild screen is shown; empty while the scene has none.
    std::function<bool()> isGuildScreenShown;

    // --- the raid
    void EnterRaid(bool isAfterRaidEnd);
    void LeaveRaid();
    void CreateRaid(int32_t floor);
    void JoinRaid(const std::string& raidId);
    void RaidEnd(bool didDodge, bool didWin, int32_t floor, int32_t myRaidRank, int32_t totalPlayerCount,
                 int32_t skillUseCount, std::function<void()> onSuccess, std::function<void()> onFailure);
    /// Applies and shows what the server granted for the raid; nothing for a lost, dodged or refused one.
    void CompleteRaidEnd(const std::vector<RaidGrantedReward>& granted);

    // --- the guild raid
    /// The guild reloaded for the raid tab, past the guild family's cooldown.
    void GetGuildDataForRaid(std::function<void()> onSuccess, std::function<void()> onFailure = {});
    void EnterGuildRaid(bool isAfterRaidEnd, std::function<void()> onSuccess = {});
    void LeaveGuildRaid();
    void CreateGuildRaid(int32_t floor);
    void JoinGuildRaid(const std::string& raidId);
    void GuildRaidEnd(bool didRaidDodge, int32_t score, const std::vector<std::string>& participantList,
                      const std::vector<int32_t>& participantScoreList, int32_t season, int32_t skillUseCount,
                      std::function<void()> onSuccess, std::function<void()> onFailure);

    /// The four reward weights the refresh sends: the equipped trophies' gold, hearts, gems, tickets.
    struct TrophyWeights {
        BigInteger gold = 0, heart = 0;
        int32_t gem = 0, ticket = 0;
    };
    static TrophyWeights Weights(const InventoryModel& inventory, const BigInteger& trophyGoldIncome);
    /// The trophies' idle rewards for the passed days and hours: gold and hearts added to the records,
    /// gems and raid tickets only listed (the server pays those with the raid refresh); the reward rows.
    static std::vector<std::pair<std::string, BigInteger>> GrantIdleTrophyRewards(InventoryModel& inventory,
                                                                                  const BigInteger& trophyGoldIncome,
                                                                                  int32_t passedDays, int32_t passedHours);
    /// Applies one granted reward to the records (gems already in the server's balance).
    static void ApplyGranted(InventoryModel& inventory, const RaidGrantedReward& reward);

private:
    void OpenRaidLobby(bool isAfterRaidEnd);
    void OpenGuildRaidLobby();
    /// Connects the chat, waits for it, then goes on; "message_raid_not_ready" when it does not come.
    engine::Routine ConnectChatThen(std::function<void()> onConnected);
    /// The raid and guild-raid lobbies' waits for the chat, each opening its lobby once connected.
    engine::Routine EnterRaidRetryCoroutine(bool isAfterRaidEnd);
    engine::Routine EnterGuildRaidRetryCoroutine(bool isAfterRaidEnd);
    void ShowGuildRaidLobby(bool isAfterRaidEnd);
    engine::Routine OpenGuildRaidAfter(float duration);
    engine::Routine StartAfter(bool guild);
    void LeaveRoomNotStarted(bool guild);
    std::function<void()> EnterRoomStep(bool guild);
    std::function<void(const std::string&)> GuildRoomRefused(int32_t unknownCode);
    void ShowRewards(std::vector<std::pair<std::string, BigInteger>> rows, std::function<void()> onClose);
};

} // namespace game
