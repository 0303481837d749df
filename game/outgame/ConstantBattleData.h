// The continuous arena series: battle after battle until the player or a rule stops it, with its game,
// win, defeat and point counters. Started by the arena screens, advanced by the arena flow.
#pragma once

#include <cstdint>

namespace game {

class ConstantBattleData {
public:
    static ConstantBattleData& Instance() {
        static ConstantBattleData data;
        return data;
    }

    bool IsConstantBattle = false;
    bool IsEndArena = false;
    int32_t ArenaBattleCount = 0;
    int32_t WinCount = 0;
    int32_t DefeatCount = 0;
    int32_t AddPoint = 0;
    int32_t HightContinueWinCount = 0;
    int32_t continue_Win_Point = 0;
    bool LastIsArenaSpeedRate = false;

    /// A new series: counters zeroed, running, with the speed setting it began with.
    void InitData();
    /// The series is marked ended, its result due; the player's own speed choice comes back.
    void SetRefreshEndArena();
    /// The arena's speed mode, in the UI manager and in the preference "arenaSpeedRate" (1 on, 0 off).
    static void SetArenaSpeedRate(bool isSpeedMode);
};

} // namespace game
