// The main scene's endless stage hunt: the stage set-up (numbers, map, actors), the per-frame battle
// routine that turns the player's intents into hero actions, the boss challenge, berserk, the kill
// rewards and drops, and the small services other parts ask of the stage battle.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/model/GameItemType.h"
#include "game/model/SpawnInfoModel.h"
#include "game/modes/BaseMobController.h"
#include "game/modes/TargetTrackerLateFollow.h"
#include "game/shell/BigInteger.h"

namespace engine {
class PostEffectVolume;
}

namespace game {

class EchoIdentity;
class MercenaryAnimation;
class MercenaryIdentity;
class PetAnimation;
struct StageInfoModel;
class UIPopupToast;
class UserModel;
class UIViewFloatingHUD;

/// What the stage battle dealt since it started: the headless run and the benchmarks read it.
struct StageTally {
    int64_t kills = 0;
    BigInteger damage;
};

class IngameMainController : public BaseMobController {
public:
    /// The running monster controller when it is the stage hunt, else null.
    static IngameMainController* Instance() {
        BaseMobController* running = RunningInstance();
        return running && running->hunt() == Hunt::Stage ? static_cast<IngameMainController*>(running) : nullptr;
    }
    IngameMainController() : BaseMobController(Hunt::Stage) {}

    int currentStageIndex = 0;
    bool shouldWaitNextAttack = false;
    bool isBerserk = false;
    float berserkPassed = 0;
    BigInteger goldByThisBerserk;
    /// Parent of hero, companions and monsters; hidden until the first set-up completes.
    engine::Ref<engine::SceneObject> actors;
    /// Five rows of monster model names; row (world mod 5) serves a stage.
    std::vector<SpawnInfoModel> spawnMobList;
    /// The pet followers; the first one shows the main pet.
    std::vector<engine::Ref<PetAnimation>> petAnimations;
    engine::Ref<MercenaryAnimation> mercenaryAnimation;
    engine::Ref<MercenaryIdentity> mercenaryIdentity;
    engine::Ref<UIViewFloatingHUD> uiViewFloatingHUD;
    engine::Ref<TargetTrackerLateFollow> follower;
    engine::Ref<UIPopupToast> uiPopupToast;
    /// The berserk's chromatic fade and the post-effect option act on it.
    engine::Ref<engine::PostEffectVolume> postEffectVolume;
    engine::Vector3 inputDirection{};
    bool needToRefreshByBerserk = false;
    bool needToRefreshByMercenarySkill = false;
    /// The echo clone of the hero.
    engine::Ref<EchoIdentity> _echoIdentity;
    int previousBackground = -1;
    float passed = 0;
    float knockbackDistanceMin = 1, knockbackDistanceMax = 5;
    float knockbackHeightMin = 1, knockbackHeightMax = 3;
    float knockbackDuration = 0.5f;
    StageTally tally;

    bool IsBerserk() const { return isBerserk; }
    float BerserkPassed() const { return berserkPassed; }
    const BigInteger& GoldByThisBerserk() const { return goldByThisBerserk; }
    const std::vector<SpawnInfoModel>& SpawnMobList() const { return spawnMobList; }
    bool HoldMode() const { return _holdMode; }
    void SetHoldMode(bool value) { _holdMode = value; }
    float HoldModeDistance() const { return _holdModeDistance; }
    MercenaryIdentity* GetMercenaryIdentity() const { return mercenaryIdentity.get(); }
    engine::Vector3 InputDirection() const { return inputDirection; }
    /// The battle routine runs (started by the first scene-load set-up).
    bool IsBattleRunning() const { return battleRoutine_.running(); }

    // Set-up.
    void InitBattle(bool isFromSceneLoad);
    /// The stage-data load alone; onComplete(didLoadNewWorld) when it ends.
    void LoadStageData(std::function<void(bool)> onComplete);
    void RefreshHeroVisual(bool forceChange);
    void ResetPets(bool resetPosition);
    /// Shows the main echo (changed from the previous one; empty: none) and restarts it.
    void ResetEcho(bool needsReposition, const std::string& prevMainEchoId);
    void ResetMercenary(bool resetPosition);
    void HeroPositionSave();
    void HeroPositionSaveDel();
    /// World of a stage, from 0, by the live settings' stages per world (20 without settings; world 0
    /// when the setting is not positive).
    static int WorldOfStage(int stage);
    /// Map index of a stage: 0 for world 0, else (world mod 5) + 1.
    static int MapIndexOfStage(int stage);

    // Intents of the main screen.
    void ReadyForAttack();
    void ReadyForSkill(int skillIndex);
    void ReadyForMercenarySkill();
    void ReadyForMove(engine::Vector3 targetPosition);
    void StopMove();

    // Asked by actors and effects.
    void OnMercenarySkillHit(int skillIdx);
    void ShakeCamera(const ShakeData& shakeData) {
        if (follower) follower->ShakeCamera(shakeData);
    }
    void ShakeCamera(int shakeCount, float magnitude, float cycleTime, float startDelayTime, ShakeAxis axis) {
        if (follower) follower->ShakeCamera(shakeCount, magnitude, cycleTime, startDelayTime, axis);
    }
    void OnMonsterHit(bool isDoubleAttack);

    // Boss challenge.
    void StartBossMode();
    void OnAttackDuringBossMode() { shouldWaitNextAttack = false; }
    void EndBossMode();
    void OnBossKillAndNextStage(const BigInteger& receivedGold);
    void ShowToast(const std::string& text, bool isImportant);

    // Kill rewards and drops.
    void OnMonsterKill(BaseIdentity* target, float delayAfterKill) override;
    BigInteger ReceiveBounty(BaseIdentity* target);
    void DropItem();
    void DropEnchantScroll();
    void DropEnhanceStone();
    /// One more copy of a weapon, class or mercenary (a new record when none is owned).
    static void MakeAndAddItemToInventory(GameItemType type, const std::string& targetId);
    static void MakeAndAddPetToInventory(const std::string& targetId);
    void AddEnchantScroll(const std::string& targetNameId, int addCount, bool updateNewScrollFromServer);
    engine::Routine KnockbackRoutine(engine::Ref<BaseIdentity> target);

    // Berserk.
    void ReceiveBerserkBounty(bool isDoubleAttack);
    /// Fades the chromatic aberration from where it stands to 1 (on) or 0 over duration seconds.
    engine::Routine BerserkPostProcess(bool isOn, float duration);

    void Awake() override;
    void Start() override;

    bool _holdMode = false;
    float _holdModeDistance = 5;

private:
    engine::Routine StageDataRoutine(std::function<void(bool)> onComplete);
    engine::Routine BattleRoutine();
    void StageStarted(bool isFromSceneLoad, bool didLoadNewWorld);
    void KeyboardAndJoystick();
    void BossTiming();
    void BerserkStartAndTiming();

    void StartBerserkPostProcess(bool isOn, float duration);
    /// The echo-stone count of a kill and its reward.
    void CountEchoStoneKill(UserModel& user);
    /// The stage table's row of the current stage; null (logged) when the table has none.
    const StageInfoModel* CurrentStageRow() const;

    engine::RoutineHandle battleRoutine_;
    engine::RoutineHandle berserkPostProcess_;
};

} // namespace game
