// The guild raid ("GuildRaidGame"): the members of a guild-raid room each fight the guild boss for 10
// seconds on their own device, and each hit of the hero scores points by the size of its damage. The
// view starts the battle one frame after the scene comes up, so the room's preparation lasts a frame
// or two. The others are mirrored from the room's score and position channels; there is no win or loss,
// only the room's summed score, which the host reports with every participant's after the return.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/modes/BaseRaidController.h"
#include "game/modes/ModeControllerOf.h"
#include "game/raid/RaidRoomMirror.h"

namespace game {

class RaidBossAnimation;
class UIViewGuildRaid;

class IngameGuildRaidController : public ModeControllerOf<IngameGuildRaidController, BaseRaidController> {
public:
    static constexpr float GuildRaidTotalTime = 10;

    /// The player's score in this run (the hero books its hits here).
    int32_t HeroScore = 0;
    /// The sum of the other members' reported scores.
    int32_t TeamScore = 0;
    float PassedTime = 0;
    /// The board, the positions and the send timers of the room.
    RaidRoomMirror<int32_t> room;

    /// The scene's boss figures; only the third is shown.
    std::vector<engine::Ref<RaidBossAnimation>> raidBossAnimationList;
    engine::Ref<UIViewGuildRaid> uiViewGuildRaid;

    /// Member id -> score, in the order of entry (which breaks ties).
    const OrderedMap<std::string, int32_t>& ScoreBoard() const { return room.ScoreBoard; }
    const OrderedMap<std::string, engine::Vector3>& Positions() const { return room.Positions; }
    /// The room's total, HeroScore + TeamScore, held within the 32-bit range.
    int32_t RoomScore() const;
    /// Whole seconds left, truncated toward zero.
    int32_t LeftTime() const { return static_cast<int32_t>(GuildRaidTotalTime - PassedTime); }
    /// The most members the room shows and counts: the player's guild's member cap.
    static std::size_t MemberCap();

    /// Starts the battle once; the host's start also reaches the backend.
    void StartRaid();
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
    void BattleStep();
    void RefreshAllyBeforeRaidStart();
    void CheckTime();
    void CheckRaidScores();
    void CheckValueChanges();
    void LeaveIngame(bool byHost);
    /// The room's total and every participant's score, the player first, for the report after the return.
    void WriteResult();
    RaidBossAnimation* ShownBoss() const;

    int32_t previousHeroScore = -1;
    int32_t previousTeamScore = -1;
    int32_t previousLeftTime = -1;
};

} // namespace game
