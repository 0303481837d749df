/*
 * Runs one timed battle in which the hero has to kill a set of monsters before the clock runs out.
 * Start sets up the scene and starts BattleRoutine, which counts down, launches the staggered
 * spawning and then steps the battle frame by frame. Time and kills meet in BattleFrame, which
 * alone ends the fight by clearing _isPlay, the flag that the battle loop and the spawning both
 * watch. FinishGame then announces the result, and FinishRoutine stores it for the next scene and
 * loads the main game.
 */
#include "game/modes/IngamePurgatoryController.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/HeroIdentity.h"
#include "game/battle/MobAnimation.h"
#include "game/battle/MobIdentity.h"
#include "game/battle/NumberPurgatoryController.h"
#include "game/model/BalanceInfoManager.h"
#include "game/modes/UIViewFloatingHUD.h"
#include "game/modes/UIViewPurgatory.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/Numbers.h"
#include "game/shell/SceneChangeManager.h"
#include "game/ui/UiText.h"
#include "game/ui/popup/UIPopupToast.h"
#include "game/ui/view/UIViewFade.h"

namespace game {

namespace {
// Used both as the length of the fade and as the wait before the scene change, so the screen is
// dark when loading starts.
constexpr float kFade = 0.75f;
// how long the run's result reads before the scene fades out
constexpr float kResultShown = 1.5f;
}

// Works on plain numbers without touching the scene. The kill test comes after the time test and
// can still set the win once the clock has reached 0; a negative kill count is taken as 0.
void IngamePurgatoryController::BattleFrame(float deltaTime, int killedThisFrame) {
    if (!_isPlay) return;
    _remainTime = std::max(_remainTime - deltaTime, 0.0f);
    if (_remainTime <= 0) _isPlay = false;
    _killMobCount += std::max(killedThisFrame, 0);
    if (_killMobCount >= _targetKillCount) {
        _isWin = true;
        _isPlay = false;
    }
}

// The remaining share of the time: 30 of 120 seconds give 0.25. Without a time limit it is 0,
// which avoids dividing by zero.
float IngamePurgatoryController::TimerGauge() const {
    return _totalTime > 0 ? std::clamp(_remainTime / _totalTime, 0.0f, 1.0f) : 0.0f;
}

// Rounded down, so 59.9 seconds show as 59 and the last second shows as 0.
std::string IngamePurgatoryController::TimerText() const {
    return std::to_string(static_cast<int>(std::floor(_remainTime)));
}

void IngamePurgatoryController::RecordResult(InterSceneManager& data) const { data.DidPurgatoryWin = _isWin; }

void IngamePurgatoryController::CheckMobHp() {
    if (UIViewFloatingHUD* hud = _uiViewFloatingHUD.get()) hud->Refresh();
}

void IngamePurgatoryController::Start() {
    // a controller without its scene's actors only keeps the battle's numbers
    if (!_actors) return;
    InitPurgatory();
}

// Collects the actors and the numbers of the run. The hero and the monsters are looked up only
// while they are not yet known, so a second call keeps them and resets the clock.
void IngamePurgatoryController::RefreshData() {
    if (engine::SceneObject* actors = _actors.get()) {
        if (!_heroIdentity)
            if (auto* hero = actors->GetComponentInChildren<HeroIdentity>()) _heroIdentity = engine::Ref<HeroIdentity>(*hero);
        // The search includes inactive monsters, because they are switched on one by one later in
        // SpawnRoutine.
        if (_mobIdentities.empty())
            for (MobIdentity* mob : actors->GetComponentsInChildren<MobIdentity>(true)) _mobIdentities.emplace_back(*mob);
    }
    _isPlay = false;
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    // The number of cleared floors is used directly as the row position, so with At counting from
    // 0 it points at the floor after the last cleared one.
    _currentStage = live ? live->PurgatoryUserInfo.clearedFloor : 0;
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    const PurgatoryConfigModel* config = balance ? balance->PurgatoryConfig.At(0) : nullptr;
    // A missing or unreadable limit becomes 0 seconds.
    _totalTime = _remainTime = config ? static_cast<float>(ParseDouble(config->LimitTime).value_or(0)) : 0.0f;
    // The pause between two spawns in SpawnRoutine.
    _respawnTime = 2;
    // Each monster found has to be killed once for the win.
    _targetKillCount = static_cast<int>(_mobIdentities.size());
}

// RefreshData has to come first, as the lines below use its stage number, hero and monster list.
void IngamePurgatoryController::InitPurgatory() {
    if (UIViewFade* fade = _uiViewFade.get()) fade->FadeIn(false, kFade);
    RefreshData();
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (auto* numbers = NumberPurgatoryController::Instance(); numbers && live) {
        numbers->Setting(live->user, live->inventory);
        numbers->Refresh();
        const BalanceInfoManager* balance = BalanceInfoManager::Instance();
        if (const PurgatoryStageInfoModel* row = balance ? balance->PurgatoryStageInfo.At(_currentStage) : nullptr)
            numbers->FinalPurgatoryBossHP = row->FinalBossHp();
    }
    HeroIdentity* hero = _heroIdentity.get();
    for (size_t i = 0; i < _mobIdentities.size(); ++i) {
        MobIdentity* mob = _mobIdentities[i].get();
        if (!mob) continue;
        mob->FindPurgatoryTarget(hero);
        // Monsters beyond the list of start points stay where the scene put them.
        if (i < _mobStartPoints.size()) mob->transform().SetPosition(_mobStartPoints[i]);
        mob->ResetPurgatory(0);
        if (UIViewFloatingHUD* hud = _uiViewFloatingHUD.get()) hud->AddEnemyHPBar(mob, mob->transform().localScale().y);
    }
    if (hero) {
        hero->transform().SetPosition(_heroStartPoint);
        hero->transform().SetRotation(_heroStartRotation);
        if (const InventoryModel* inventory = live ? live->Inventory() : nullptr)
            hero->Reset(true, false, inventory->SelectedClass ? inventory->SelectedClass->Id : "",
                        inventory->SelectedWeapon ? inventory->SelectedWeapon->Id : "", inventory->EquipCostumeBodyIdx,
                        inventory->EquipCostumeWeaponIdx, inventory->AuraId, inventory->MainOrbId,
                        inventory->WingIndex, false, false, false, false, true);
        if (UIViewFloatingHUD* hud = _uiViewFloatingHUD.get()) {
            hud->AddNameBar(hero);
            if (const UserModel* user = ServerNetworkManager::LiveUser()) hud->ResetNameBar(hero, user->NickName);
        }
    }
    CheckMobHp();
    if (UIViewPurgatory* view = _uiViewPurgatory.get()) {
        // The skill buttons hold a reference to the hero, so a press after the hero is gone does
        // nothing.
        view->BindSkills([h = engine::Ref<HeroIdentity>(hero)](int skill) {
            if (HeroIdentity* live = h.get()) live->AttackPurgatoryBoss(skill);
        });
        view->Refresh();
        view->RefreshTimer(TimerGauge(), TimerText());
        view->RefreshMisson(_killMobCount, _targetKillCount);
    }
    StartCoroutine(BattleRoutine());
}

// Counts monsters whose HP ran out since the last call. IsDying marks those already counted, so a
// death counts once, and monsters not yet spawned are passed over because they are inactive.
int IngamePurgatoryController::CountNewDeaths() {
    int died = 0;
    for (const auto& ref : _mobIdentities) {
        MobIdentity* mob = ref.get();
        if (!mob || !mob->gameObject().activeSelf() || mob->IsDying || mob->HP > SoftNumber(0)) continue;
        mob->IsDying = true;
        if (MobAnimation* animation = mob->GetMobAnimation()) {
            animation->PlayDieAnimation();
            animation->RemoveVisual(3);
        }
        ++died;
    }
    return died;
}

void IngamePurgatoryController::CheckTimeAndKills() {
    // the time first, then the kills: the last kill wins even in the frame the time runs out
    BattleFrame(engine::Time::deltaTime(), CountNewDeaths());
    // The view is updated on the deciding frame too, so the final time and kill count are seen.
    if (UIViewPurgatory* view = _uiViewPurgatory.get()) {
        view->RefreshTimer(TimerGauge(), TimerText());
        view->RefreshMisson(_killMobCount, _targetKillCount);
    }
}

// The countdown takes three seconds, during which _isPlay is false and the clock does not run.
engine::Routine IngamePurgatoryController::BattleRoutine() {
    for (int i = 3; i >= 1; --i) {
        if (UIPopupToast* toast = _uiPopupToast.get()) toast->ShowToast(UiText("arena_start") + "... " + std::to_string(i), false);
        co_await engine::WaitForSeconds(1);
    }
    // FinishGame may have been called during the countdown, and the battle must not start after
    // it.
    if (finishing) co_return;
    // Must be set before SpawnRoutine starts, as that routine stops when it finds the flag
    // cleared.
    _isPlay = true;
    _isWin = false;
    StartCoroutine(SpawnRoutine());
    while (_isPlay) {
        CheckTimeAndKills();
        if (!_isPlay) break;
        CheckMobHp();
        HeroIdentity* hero = _heroIdentity.get();
        if (hero) {
            const BaseIdentity* target = hero->TargetIdentity();
            // A dead or missing target is replaced before the hero is told to move and attack.
            if (!target || target->HP <= SoftNumber(0)) hero->FindPurgatroyTarget();
            hero->AttackPurgatoryBossAfterMoveToPurgatoryBoss();
        }
        if (UIViewPurgatory* view = _uiViewPurgatory.get()) view->RefreshSkillCooldown();
        co_await engine::NextFrame();
    }
    for (const auto& ref : _mobIdentities)
        if (MobIdentity* mob = ref.get()) {
            mob->StopAttackByDemageDotCoroutine();
            // Dying monsters keep their animation routines, so their death can play to the end
            // while the others stop.
            if (!mob->IsDying)
                if (MobAnimation* animation = mob->GetMobAnimation()) animation->StopAllCoroutines();
        }
    if (HeroIdentity* hero = _heroIdentity.get()) hero->StopAttackByDemageDotCoroutine();
    co_await engine::WaitForSeconds(2);
    FinishGame(_isWin);
}

engine::Routine IngamePurgatoryController::SpawnRoutine() {
    for (const auto& ref : _mobIdentities) {
        // Checked before each spawn, so no monster appears after the battle is decided. The first
        // comes at once and the next ones at 2 and 4 seconds.
        if (!_isPlay) co_return;
        if (MobIdentity* mob = ref.get()) {
            mob->gameObject().SetActive(true);
            mob->ResetPurgatoryMobAnimation();
        }
        co_await engine::WaitForSeconds(_respawnTime);
    }
}

void IngamePurgatoryController::FinishGame(bool isWin) {
    // The guard lets a run finish once, so a second call can't change the result or load the scene
    // twice.
    if (finishing) return;
    finishing = true;
    _isPlay = false;
    _isWin = isWin;
    // the player learns how the run ended before the lobby comes back
    if (UIPopupToast* toast = _uiPopupToast.get())
        toast->ShowToast(UiText(isWin ? "purgatory_result_win" : "purgatory_result_lose"), true);
    StartCoroutine(FinishRoutine(isWin));
}

engine::Routine IngamePurgatoryController::FinishRoutine(bool isWin) {
    // The scene change follows 1.5 + 0.75 = 2.25 seconds after the result toast.
    co_await engine::WaitForSeconds(kResultShown);
    if (UIViewFade* fade = _uiViewFade.get()) fade->FadeOut(false, kFade);
    co_await engine::WaitForSeconds(kFade);
    // The result is stored before loading begins, so it is in place when the next scene looks for
    // it.
    if (InterSceneManager* scenes = InterSceneManager::Instance()) scenes->DidPurgatoryWin = isWin;
    if (SceneChangeManager* scenes = SceneChangeManager::Instance()) scenes->LoadMainGame();
}

} // namespace game
