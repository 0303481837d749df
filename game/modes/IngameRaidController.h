// The co-op raid ("RaidGame"). The scene first shows the room: the members' heroes gather around the
// boss, the host may change the floor and start, anyone may still leave. Once started, every member's
// hero fights the floor's boss on its own device for 30 seconds, and the damage of all members counts
// together against the boss's health; the others are mirrored from the room's score and position
// channels. The device shows its own win or loss and rank; the reward is the server's, decided from the
// scores the room's members report after the return.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/modes/BaseRaidController.h"
#include "game/modes/ModeControllerOf.h"
#include "game/raid/RaidRoomMirror.h"
#include "game/shell/BigInteger.h"

namespace game {

class RaidBossAnimation;
class UIViewRaid;

class IngameRaidController : public ModeControllerOf<IngameRaidController, BaseRaidController> {
public:
    static constexpr float RaidTotalTime = 30;
    /// The most members a raid room shows and counts.
    static constexpr std::size_t kRoomCap = 12;

    /// The player's damage in this run (the hero books its hits here).
    BigInteger HeroDamage = 0;
    /// The sum of the other members' reported damage.
    BigInteger TeamDamage = 0;
    float PassedTime = 0;
    /// The board, the positions and the send timers of the room.
    RaidRoomMirror<BigInteger> room;

    engine::Ref<RaidBossAnimation> raidBossAnimation;
    engine::Ref<UIViewRaid> uiViewRaid;

    /// Member id -> damage, in the order of entry (which breaks ties).
    const OrderedMap<std::string, BigInteger>& ScoreBoard() const { return room.ScoreBoard; }
    const OrderedMap<std::string, engine::Vector3>& Positions() const { return room.Positions; }
    /// Whole seconds left, truncated toward zero.
    int32_t LeftTime() const { return static_cast<int32_t>(RaidTotalTime - PassedTime); }
    /// The boss's health on the room's floor.
    BigInteger BossMaxHp() const;

    /// Starts the battle once; the host's start also reaches the backend.
    void StartRaid();
    void ToPreviousFloor();
    void ToNextFloor();
    /// Before the battle only: asks whether to leave.
    void TryQuitIngame();
    /// Ends the run at once when it is running.
    void FinishGame();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void InitScene();
    engine::Routine PrepareRoutine();
    engine::Routine BattleRoutine();
    engine::Routine DeviceCheckRoutine();
    engine::Routine QuitAfter(float seconds);
    void BattleStep();
    void RefreshAllyBeforeRaidStart();
    void CheckFloor();
    void CheckTime();
    void CheckPositionSync();
    void CheckRaidPositions();
    void CheckDamageSync();
    void CheckRaidScores();
    void CheckValueChanges();
    void LeaveIngame(bool byHost);
    void WriteResult();

    int32_t previousFloor = -1;
    BigInteger previousHeroDamage = -1;
    BigInteger previousTeamDamage = -1;
    int32_t previousLeftTime = -1;
    bool deviceCheckWaiting = false;
};

} // namespace game
