// The rune dungeon ("RuneDungeonGame"): a timed floor of rune monsters released a few at a time. It is
// a monster controller like the stage hunt; the monsters add the hero's damage here. After a 3-second
// countdown the floor runs on the server clock for its time; it is cleared when all its monsters died.
// Then the win flag goes into the inter-scene data and the main scene comes back. A confirmed quit
// leaves at once, the run lost.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/model/RuneBalanceInfoModel.h"
#include "game/modes/BaseMobController.h"
#include "game/shell/BigInteger.h"
#include "game/shell/Timer.h"

namespace game {

class UIPopupToast;
class UIViewFade;
class UIViewFloatingHUD;
class UIViewRuneDungeon;

class IngameRuneDungeonController : public BaseMobController {
public:
    /// The running monster controller when it is the rune dungeon, else null.
    static IngameRuneDungeonController* Instance() {
        BaseMobController* running = RunningInstance();
        return running && running->hunt() == Hunt::RuneDungeon ? static_cast<IngameRuneDungeonController*>(running)
                                                               : nullptr;
    }
    IngameRuneDungeonController() : BaseMobController(Hunt::RuneDungeon) {}

    // scene references (set by the scene's builder)
    engine::Ref<engine::SceneObject> actors;
    engine::Ref<UIViewFloatingHUD> uiViewFloatingHUD;
    engine::Ref<UIViewRuneDungeon> uiViewRuneDungeon;
    engine::Ref<UIViewFade> uiViewFade;
    engine::Ref<UIPopupToast> uiPopupToast;
    /// The holder of the spawn points, whose children become the spawn positions.
    engine::Ref<engine::SceneObject> spawnPositionHolder;

    /// Damage dealt in the dungeon.
    BigInteger HeroDamage = 0;
    int32_t currentFloor = 1;
    RuneDungeonModel runeDungeonModel;

    // The floor's rules (remote settings) and counts.
    int32_t TotalTimer = 30;
    int32_t MobTotalCount = 25;
    int32_t MobRespwanCount = 10;
    float PassedTime = 0;
    std::vector<int32_t> spawnedRuneDungeonMobList; // released and alive, by their index in mobIdentityList
    int32_t spawnedRuneDungeonMobCount = 0;
    int32_t deadRuneDungeonMobCount = 0;
    bool isPlayingBefore = false;
    bool isQuiting = false;
    int32_t previousLeftTime = -1;

    /// TotalTimer - PassedTime, truncated.
    int32_t LeftTime() const { return static_cast<int32_t>(static_cast<float>(TotalTimer) - PassedTime); }
    bool IsClearFloor() const { return MobTotalCount == deadRuneDungeonMobCount; }
    /// Whether a monster may be released this frame: not in the floor's last 3 s nor while the hero
    /// attacks, while fewer than MobTotalCount were released and fewer than MobRespwanCount are alive.
    bool MayRelease(bool heroAttacking) const;
    /// Releases the drawn monster unless it is already out (that frame's draw is then wasted); true when
    /// it was released.
    bool Release(int32_t drawnIndex);
    /// A released monster died: it counts, and its actor may be drawn again.
    void CountDeath(int32_t index);

    int32_t CurrentFloor() const { return currentFloor; }
    void SetPlaying(bool value) { isPlaying = value; }

    /// A monster died: counted once; the floor finishes 1 s after its last monster.
    void OnMonsterKill(BaseIdentity* target, float delayAfterKill) override;
    /// Ends the floor (only while it plays): the battle recorded, won when every monster died.
    void FinishGame();
    /// The quit question; confirming leaves for the main scene unless a quit already runs.
    void TryQuitIngame();

    void Awake() override;
    void Start() override;

private:
    void InitRuneDungeon();
    engine::Routine BattleRoutine();
    engine::Routine QuitRoutine();
    engine::Routine FinishAfterLastKill();
    /// The floor's time on the server clock.
    void CheckTime();
    void RespawnMob();
    void CheckAutoBehavior();
    void CheckValueChanges();
    UtcTime _startTime{};
};

} // namespace game
