// The rune dungeon, purgatory and fallen-angel arena requests of the backend client, mirrored into its
// copies (dungeon floors and entries, purgatory floors, the fallen-angel state) and the player's
// currencies. A component beside ServerNetworkManager on the persistent managers, made on first use.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "game/model/RecordJson.h"
#include "game/shell/BigInteger.h"
#include "game/shell/Timer.h"

namespace game {

class ServerNetworkManager;

class ServerNetworkManager_SideModes : public engine::Behaviour {
public:
    /// The component beside the backend client, made when missing; null without a client.
    static ServerNetworkManager_SideModes* Instance();
    ServerNetworkManager& client() const;

    using Action = std::function<void()>;
    using ReasonFailure = std::function<void(const std::string& reason)>;
    using CodeFailure = std::function<void(int32_t code)>;

    // --- rune dungeon (a true "error" fails with "reasonOfError", else "unknown")
    using RuneReward = std::function<void(const std::vector<std::string>& runeIds, int32_t runeDust)>;
    void RefreshRuneDungeon(std::function<void(bool meetMinimumVersion)> onSuccess, Action onFailure);
    void StartRuneDungeon(Action onSuccess, ReasonFailure onFailure);
    void EndRuneDungeon(bool didWin, int32_t floor, RuneReward onSuccess, ReasonFailure onFailure);
    void SweepRuneDungeon(int32_t floor, int32_t loopNumber, RuneReward onSuccess, ReasonFailure onFailure);
    void UnlockRuneDungeonFloor(int32_t floor, Action onSuccess, ReasonFailure onFailure);
    /// The end and sweep replies on the local copies: gems paid, runes and dust granted. The dust handed
    /// back is -1 when the reply names none.
    void ApplyRuneReward(const Json& reply, const RuneReward& onSuccess);

    // --- purgatory (an integer "error" other than 0 fails with that code)
    using PurgatoryReward = std::function<void(const std::vector<std::string>* ids, const std::vector<BigInteger>* amounts)>;
    void RefreshPurgatory(std::function<void(bool meetMinimumVersion)> onSuccess, Action onFailed);
    void StartPurgatory(Action onSuccess, CodeFailure onFailure, int32_t count, bool isSweep);
    void EndPurgatory(bool isWin, PurgatoryReward onSuccess, CodeFailure onFailure);
    void SweepPurgatory(int32_t sweepCount, PurgatoryReward onSuccess, CodeFailure onFailure);
    /// The reward item id of a reward type given by its name or its number in text; "None" for anything
    /// else.
    static std::string ConvertRewardModelId(const std::string& type);
    /// Credits a reward to the player's copy; false when its type is refused (nothing credited).
    bool SetCurrencyValue(const std::string& type, const std::string& amount);
    /// A won end's or a sweep's reply: the floor reward (and the first-clear one) credited, the paid
    /// entry's gems taken, the rewards handed back; a refused reward type fails with -10106 and keeps
    /// what was credited before it.
    void SetPurgatoryResultData(const Json& reply, bool withFirstClear, const PurgatoryReward& onSuccess,
                                const CodeFailure& onFailure);
    /// "beforeAmount": the player's gold, hearts and enhance stones as the device holds them now.
    Json BeforeSyncInventoryData() const;

    // --- fallen-angel arena (an integer "error" other than 0 fails with that code)
    void RefreshArenaOfFallenAngel(Action onSuccess, Action onFailure, Action onGetRankSuccess, Action onGetRankFailure);
    void StartArenaOfFallenAngel(Action onSuccess, CodeFailure onFailure);
    void EndArenaOfFallenAngel(std::function<void(int32_t rewardCount)> onSuccess, CodeFailure onFailure, int32_t score,
                               int32_t scoreRank, const std::string& damage, bool quit);
    void SweepArenaOfFallenAngel(std::function<void(int32_t rewardCount)> onSuccess, CodeFailure onFailure,
                                 int32_t clearCount);
    /// The selected boss's name as the backend spells it ("Mechael", "Uriel"), else its number.
    static std::string FallenAngelTypeName(int32_t type);
    /// The day of a time as month/day/year with two-digit month and day ("03/07/2024").
    static std::string ResetDate(UtcTime now);
};

} // namespace game
