/*
 * Runs a duel as one coroutine that polls shared state once a frame. Start prepares both heroes
 * through InitBattle, which launches BattleRoutine; each pass of its loop advances the clock, uses
 * up the input flags held by UIManager, lets idle heroes act and compares the damage tallies with
 * the previous frame's. isPlaying ties it together: FinishGame clears it, from the clock or from
 * CheckColdGame, and the routine then leaves its loop, fades out and loads the main scene. The
 * time scale is global, so both the finish and an early teardown put it back to 1.
 */
#include "game/modes/IngameArenaController.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/PostEffectVolume.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/HeroIdentity.h"
#include "game/battle/NumberArenaHeroController.h"
#include "game/battle/NumberArenaOtherController.h"
#include "game/modes/ModeInput.h"
#include "game/modes/UIViewArena.h"
#include "game/outgame/ConstantBattleData.h"
#include "game/shell/CommonUtil.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/OptionManager.h"
#include "game/shell/SceneChangeManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/modes/UIPopupArenaContinueInfo.h"
#include "game/ui/view/UIViewFade.h"

namespace game {

namespace {

constexpr float kSpeedDelay = 2.2f;

// Leaves the hero untouched when there is no inventory to read. A missing class or weapon is
// passed on as an empty id, while the other equipment is still applied.
void ResetHero(HeroIdentity* hero, bool isMine, const InventoryModel* inventory) {
    if (!hero || !inventory) return;
    hero->Reset(isMine, false, inventory->SelectedClass ? inventory->SelectedClass->Id : "",
                inventory->SelectedWeapon ? inventory->SelectedWeapon->Id : "", inventory->EquipCostumeBodyIdx,
                inventory->EquipCostumeWeaponIdx, inventory->AuraId, inventory->MainOrbId, inventory->WingIndex, true);
}

// The speed setting the player keeps between fights: on once it has been stored non-zero.
bool SpeedPreferenceOn() { return engine::Prefs::HasKey("arenaSpeedRate") && engine::Prefs::GetInt("arenaSpeedRate") != 0; }

} // namespace

// Works on logarithms, so tallies too large for a double still give a usable ratio. The 2 added to
// the total is the one added to each side: 99 against 899 gives 100 / 1000 = 0.1, and 0 against 0
// gives 0.5 instead of a division by zero.
float IngameArenaController::DamageShare(const BigInteger& hero, const BigInteger& enemy) {
    const double h = BigInteger::Log(hero + BigInteger(1));
    const double all = BigInteger::Log(hero + enemy + BigInteger(2));
    return static_cast<float>(std::exp(h - all));
}

void IngameArenaController::Awake() {
    ModeControllerOf::Awake();
    if (UIManager* ui = UIManager::Instance()) ui->ResetInputValues();
}

void IngameArenaController::Start() {
    // a controller without its scene's heroes only keeps the tallies
    if (!heroIdentity || !opponentIdentity) return;
    InitBattle();
    if (UIViewArena* view = uiViewArena.get()) view->Refresh();
    // a series fights in speed mode; the player's own choice comes back when it ends
    if (ConstantBattleData::Instance().IsConstantBattle) ConstantBattleData::SetArenaSpeedRate(true);
    if (UIPopupArenaContinueInfo* banner = uiPopupArenaContinueInfo.get()) banner->ShowContinueInfo();
    // the speed-up the player left on comes back 2.2 s after the scene starts
    if (SpeedPreferenceOn()) {
        // The routine holds a Ref and looks the controller up again after the wait, because the
        // scene may be gone by then. The finished test keeps a late call from speeding up time
        // again after FinishGame has set it back to 1.
        engine::Ref<IngameArenaController> self(this);
        StartCoroutine([](engine::Ref<IngameArenaController> self) -> engine::Routine {
            co_await engine::WaitForSeconds(kSpeedDelay);
            if (IngameArenaController* c = self.get(); c && !c->finished) c->SetArenaSpeedRate(true);
        }(self));
    } else {
        // Called for its side effect too: it unlocks the speed button that InitBattle locked. With
        // the stored preference on, the button stays locked until the delayed call above.
        SetArenaSpeedRate(false);
    }
}

void IngameArenaController::InitBattle() {
    if (UIViewFade* fade = uiViewFade.get()) fade->FadeIn(false, 0.75f);
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    InterSceneManager* scenes = InterSceneManager::Instance();
    if (auto* numbers = NumberArenaHeroController::Instance(); numbers && live) {
        numbers->Setting(live->user, live->inventory);
        numbers->Refresh();
    }
    // The own side is built from the server manager's records, the opponent from the copies in
    // InterSceneManager. If either source is absent, that side's numbers are left as they are.
    if (auto* numbers = NumberArenaOtherController::Instance(); numbers && scenes) {
        numbers->Setting(scenes->OpponentUserData, scenes->OpponentInventoryData);
        numbers->Refresh();
    }
    ResetHero(heroIdentity.get(), true, live ? live->inventory.get() : nullptr);
    ResetHero(opponentIdentity.get(), false, scenes ? scenes->OpponentInventoryData.get() : nullptr);
    // Targets are linked after both resets, and in both directions, since each hero looks for the
    // other when it acts by itself.
    if (HeroIdentity* hero = heroIdentity.get()) hero->SetTargetIdentity(opponentIdentity.get());
    if (HeroIdentity* opponent = opponentIdentity.get()) opponent->SetTargetIdentity(heroIdentity.get());
    _isSpeedButtonClickable = false;
    StartCoroutine(BattleRoutine());
}

// One length for three waits of BattleRoutine: before the fight, after its end and during the
// fade. A series therefore spends 3.75 s around a fight, a single fight 3 s.
float IngameArenaController::StepWait() const { return ConstantBattleData::Instance().IsConstantBattle ? 1.25f : 1.0f; }

engine::Routine IngameArenaController::BattleRoutine() {
    const float t = StepWait();
    co_await engine::WaitForSeconds(t);
    isPlaying = true;
    // The player's tap is handled before the automatic behaviour, so it gets the first chance at
    // an idle hero. A finish inside the loop does not cut the pass short: the remaining checks
    // still run once before isPlaying is tested again.
    while (isPlaying) {
        CheckTime();
        CheckAttack();
        if (PassedTime < MoveEndTime) CheckMove();
        CheckAutoBehavior();
        CheckEnemyAttack();
        CheckValueChanges();
        if (UIViewArena* view = uiViewArena.get()) view->RefreshSkillCooldown();
        co_await engine::NextFrame();
    }
    // the result stands: no damage over time lands on either side after it
    for (const auto* side : {&heroIdentity, &opponentIdentity})
        if (HeroIdentity* identity = side->get()) identity->StopAttackByDemageDotCoroutine();
    co_await engine::WaitForSeconds(t);
    if (UIViewFade* fade = uiViewFade.get()) fade->FadeOut(false, t);
    co_await engine::WaitForSeconds(t);
    if (SceneChangeManager* scenes = SceneChangeManager::Instance()) scenes->LoadMainGame();
}

// The limit is tested before the frame's time is added, so the fight ends one pass after the clock
// goes beyond 22 s: a frame that brings it to 22.01 is still played in full.
void IngameArenaController::CheckTime() {
    if (!isPlaying) return;
    if (PassedTime > ArenaBattleTotalTime) return FinishGame();
    PassedTime += engine::Time::deltaTime();
}

// The flag is cleared only once the attack is issued, so a tap made during a swing waits for that
// swing to end. The skill index goes back to 0 with it, or the next plain tap would repeat the
// skill.
void IngameArenaController::CheckAttack() {
    UIManager* ui = UIManager::Instance();
    HeroIdentity* hero = heroIdentity.get();
    if (!ui || !hero || !ui->IsTouchedForAttackRecently || hero->IsAttacking()) return;
    hero->MoveStop();
    hero->AttackHero(ui->SelectedSkillIndex);
    ui->IsTouchedForAttackRecently = false;
    ui->SelectedSkillIndex = 0;
}

// As with attacks, a move asked for during a swing stays pending until the hero is free.
void IngameArenaController::CheckMove() {
    UIManager* ui = UIManager::Instance();
    HeroIdentity* hero = heroIdentity.get();
    if (!ui || !hero || !ui->IsTouchedForMoveRecently || hero->IsAttacking()) return;
    hero->MoveToDestination(ui->MoveDestination);
    ui->IsTouchedForMoveRecently = false;
}

// Fills idle time only: a hero that is attacking or running is left to finish.
void IngameArenaController::CheckAutoBehavior() {
    HeroIdentity* hero = heroIdentity.get();
    if (hero && !hero->IsAttacking() && !hero->IsRunning()) hero->AttackHeroAfterMoveToHero();
}

void IngameArenaController::CheckEnemyAttack() {
    HeroIdentity* opponent = opponentIdentity.get();
    if (opponent && !opponent->IsAttacking() && !opponent->IsRunning()) opponent->AttackHeroAfterMoveToHero();
}

// The previous values start at -1, so the first pass always sees a change: it draws the gauge and
// the time, and AttackCount becomes 1 before any hit. If both tallies move in one frame, that
// counts once.
void IngameArenaController::CheckValueChanges() {
    const bool heroChanged = HeroDamage != previousHeroDamage;
    const bool enemyChanged = EnemyDamage != previousEnemyDamage;
    if (heroChanged || enemyChanged) {
        AttackCount += 1;
        CheckColdGame(heroChanged, enemyChanged);
        if (UIViewArena* view = uiViewArena.get()) view->RefreshGauge();
    }
    previousHeroDamage = HeroDamage;
    previousEnemyDamage = EnemyDamage;
    if (LeftTime() != previousLeftTime)
        if (UIViewArena* view = uiViewArena.get()) view->RefreshTime();
    previousLeftTime = LeftTime();
}

// The losing side dies only in a frame in which the other side's tally rose, so the death
// coincides with a hit. With 50 against 950 the share is 51 / 1002, about 0.05, and the own hero
// falls once EnemyDamage changes. While either side has dealt nothing, the fight goes on.
void IngameArenaController::CheckColdGame(bool isHeroChanged, bool isEnemyChanged) {
    if (!isPlaying || PassedTime < ColdGameStartTime) return;
    if (HeroDamage == BigInteger(0) || EnemyDamage == BigInteger(0)) return;
    const float p = DamageShare(HeroDamage, EnemyDamage);
    engine::Ref<HeroIdentity>* dying = nullptr;
    if (p < 0.1f && isEnemyChanged) dying = &heroIdentity;
    else if (p > 0.9f && isHeroChanged) dying = &opponentIdentity;
    if (!dying) return;
    if (HeroIdentity* hero = dying->get()) hero->Die();
    FinishGame();
}

// The guard makes the finish happen once, although the clock and CheckColdGame can both ask for it
// in the same pass. Equal damage is a win for the player, 500 against 500 for example, but 0
// against 0 is a loss.
void IngameArenaController::FinishGame() {
    if (!isPlaying) return;
    isPlaying = false;
    finished = true;
    const bool didWin = HeroDamage != BigInteger(0) && HeroDamage >= EnemyDamage;
    if (InterSceneManager* scenes = InterSceneManager::Instance()) {
        if (scenes->DidArenaBattle) scenes->DidArenaWin = didWin;
        else if (scenes->DidTowerBattle) scenes->DidTowerWin = didWin;
    }
    if (UIViewArena* view = uiViewArena.get()) view->RefreshBattleText(true, didWin);
    // every fight ends at the normal pace before the main scene returns
    _isSpeedButtonClickable = true;
    engine::Time::SetTimeScale(1);
}

void IngameArenaController::ReadyForAttack() { modeinput::ReadyForAttack(); }
void IngameArenaController::ReadyForSkill(int skillIndex) { modeinput::ReadyForSkill(skillIndex); }
void IngameArenaController::ReadyForMove(engine::Vector3 targetPosition) { modeinput::ReadyForMove(targetPosition); }
void IngameArenaController::StopMove() { modeinput::StopMove(heroIdentity.get()); }

// Changes the pace without storing it as the player's preference, and unlocks the speed button
// whichever way it is called.
void IngameArenaController::SetArenaSpeedRate(bool isUp) {
    _isSpeedButtonClickable = true;
    engine::Time::SetTimeScale(isUp ? BattleSkipTimeRate : 1);
}

void IngameArenaController::Update() { MovementInput(); }

void IngameArenaController::OnDestroy() {
    // a scene left in the middle of a sped-up fight does not speed up the next one
    if (!finished) engine::Time::SetTimeScale(1);
    ModeControllerOf::OnDestroy();
}

// Runs from Update, not from the battle loop, and so needs its own cutoff. It is the same limit
// the loop applies to CheckMove: both stop at 17 s, five seconds before the end.
void IngameArenaController::MovementInput() {
    if (PassedTime >= MoveEndTime) return;
    if (HeroIdentity* hero = heroIdentity.get()) modeinput::MovementStep(*hero, inputDirection, passed, postEffectVolume.get());
}

} // namespace game
