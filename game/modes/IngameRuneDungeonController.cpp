/*
 * Runs one timed rune dungeon floor, releasing monsters at random from a fixed pool until enough
 * have died or the time is up. Awake loads the limits, Start prepares hero, numbers and view, and
 * BattleRoutine then checks time, releases, hero behaviour and display once per frame. Releases
 * and deaths meet in shared state: a list of the pool indices now alive, and two running totals
 * that decide when releasing stops and whether the floor is won. FinishGame ends the loop and
 * records the outcome, while a confirmed quit takes its own way out through QuitRoutine.
 */
#include "game/modes/IngameRuneDungeonController.h"

#include <algorithm>
#include <chrono>

#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/HeroIdentity.h"
#include "game/battle/MobAnimation.h"
#include "game/battle/MobIdentity.h"
#include "game/battle/NumberRuneDungeonController.h"
#include "game/model/BalanceInfoManager.h"
#include "game/modes/UIViewFloatingHUD.h"
#include "game/modes/UIViewRuneDungeon.h"
#include "game/modes/UIViewSideMode.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/SceneChangeManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/popup/UIPopupToast.h"
#include "game/ui/view/UIViewFade.h"

namespace game {

namespace {
// In seconds, both for the fade itself and for the wait before the scene changes, so the screen
// has time to go dark before the load.
constexpr float kFade = 0.75f;
}

// Nothing new appears in the last 3 seconds: with a TotalTimer of 60, releases stop once
// PassedTime reaches 57. The total released is held to MobTotalCount and the number alive at once
// to MobRespwanCount.
bool IngameRuneDungeonController::MayRelease(bool heroAttacking) const {
    return isPlaying && !heroAttacking && PassedTime < static_cast<float>(TotalTimer - 3) &&
           spawnedRuneDungeonMobCount < MobTotalCount &&
           static_cast<int32_t>(spawnedRuneDungeonMobList.size()) < MobRespwanCount;
}

// Refuses an index that is still alive, since each index stands for one reusable monster object.
// The list shrinks again with each death, but the released total only grows, so a reused monster
// counts as a further one.
bool IngameRuneDungeonController::Release(int32_t drawnIndex) {
    if (std::find(spawnedRuneDungeonMobList.begin(), spawnedRuneDungeonMobList.end(), drawnIndex) !=
        spawnedRuneDungeonMobList.end())
        return false;
    spawnedRuneDungeonMobList.push_back(drawnIndex);
    ++spawnedRuneDungeonMobCount;
    return true;
}

// Does the counting alone, with no animation, display or finish. OnMonsterKill makes the same two
// updates itself, so a change to the counting belongs in both.
void IngameRuneDungeonController::CountDeath(int32_t index) {
    ++deadRuneDungeonMobCount;
    std::erase(spawnedRuneDungeonMobList, index);
}

void IngameRuneDungeonController::Awake() {
    BaseMobController::Awake();
    if (UIManager* ui = UIManager::Instance()) ui->ResetInputValues();
    // Without live settings the model keeps the values it already has. The limits are copied once,
    // so a settings change during the run does not move the goal.
    if (const SettingModel* setting = ServerNetworkManager::LiveSetting()) {
        runeDungeonModel.TotalTimer = setting->RuneDungeonTotalTimer;
        runeDungeonModel.MobTotalCount = setting->RuneDungeonMobTotalCount;
        runeDungeonModel.MobRespwanCount = setting->RuneDungeonMobRespwanCount;
    }
    TotalTimer = runeDungeonModel.TotalTimer;
    MobTotalCount = runeDungeonModel.MobTotalCount;
    MobRespwanCount = runeDungeonModel.MobRespwanCount;
}

void IngameRuneDungeonController::Start() {
    // a controller without its scene's hero only keeps the floor's counts
    if (!heroIdentity) return;
    InitRuneDungeon();
}

void IngameRuneDungeonController::InitRuneDungeon() {
    if (UIViewFade* fade = uiViewFade.get()) fade->FadeIn(false, kFade);
    HeroIdentity* hero = heroIdentity.get();
    if (UIViewFloatingHUD* hud = uiViewFloatingHUD.get()) {
        hud->AddNameBar(hero);
        if (const UserModel* user = ServerNetworkManager::LiveUser()) hud->ResetNameBar(hero, user->NickName);
    }
    if (const InterSceneManager* scenes = InterSceneManager::Instance()) currentFloor = scenes->PlayedRuneDungeonFloor;
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (auto* numbers = NumberRuneDungeonController::Instance(); numbers && live) {
        numbers->Setting(live->user, live->inventory);
        numbers->Refresh();
        const BalanceInfoManager* balance = BalanceInfoManager::Instance();
        // Floors and stages count from 1 and the lists from 0: floor 3 reads row 2, and a
        // TargetStage of 40 found there reads stage row 39.
        const RuneFloorInfoModel* floor = RuneDungeonModel::FloorInfoList().At(currentFloor - 1);
        const StageInfoModel* stage = balance && floor ? balance->StageInfoList.At(floor->TargetStage - 1) : nullptr;
        // a floor without its rows keeps the monsters' hit points of the last reset
        if (stage) numbers->RuneMobHP = stage->FinalHP();
        numbers->RefreshRune();
    }
    if (const InventoryModel* inventory = live ? live->Inventory() : nullptr)
        hero->Reset(true, false, inventory->SelectedClass ? inventory->SelectedClass->Id : "",
                    inventory->SelectedWeapon ? inventory->SelectedWeapon->Id : "", inventory->EquipCostumeBodyIdx,
                    inventory->EquipCostumeWeaponIdx, inventory->AuraId, inventory->MainOrbId, inventory->WingIndex,
                    false, false, false, true);
    if (UIViewRuneDungeon* view = uiViewRuneDungeon.get()) {
        // The view keeps this callback, so it holds the hero through a Ref and does nothing when
        // the hero is gone.
        view->BindSkills([h = engine::Ref<HeroIdentity>(*hero)](int skill) {
            if (HeroIdentity* live = h.get()) live->AttackMob(skill);
        });
        view->Init();
        view->Refresh();
    }
    spawnPositionList.clear();
    if (engine::SceneObject* holder = spawnPositionHolder.get())
        for (const auto& child : holder->children()) spawnPositionList.emplace_back(*child);
    if (engine::SceneObject* group = actors.get()) group->SetActive(true);
    // Guards the battle alone: if the preparation ran again, everything above would be refreshed,
    // but no second BattleRoutine would start.
    if (!isPlayingBefore) {
        isPlayingBefore = true;
        StartCoroutine(BattleRoutine());
    }
}

engine::Routine IngameRuneDungeonController::BattleRoutine() {
    for (int i = 3; i >= 1; --i) {
        if (UIPopupToast* toast = uiPopupToast.get()) toast->ShowToast(UiText("arena_start") + "... " + std::to_string(i), false);
        co_await engine::WaitForSeconds(1);
    }
    // A quit confirmed during the countdown ends the routine here, so neither the clock nor the
    // monsters start.
    if (isQuiting) co_return;
    isPlaying = true;
    // Taken after the countdown, so those 3 seconds do not count towards the floor's time.
    _startTime = Timer::NowUTC();
    while (isPlaying) {
        // Comes first so that a run ending on time releases nothing more: MayRelease refuses as
        // soon as isPlaying is false.
        CheckTime();
        RespawnMob();
        CheckAutoBehavior();
        CheckValueChanges();
        if (UIViewFloatingHUD* hud = uiViewFloatingHUD.get()) hud->Refresh();
        if (UIViewRuneDungeon* view = uiViewRuneDungeon.get()) view->RefreshSkillCooldown();
        co_await engine::NextFrame();
    }
    // Stops damage over time on both sides before any of the exits below, so it is done after a
    // quit as well.
    for (const auto& ref : mobIdentityList)
        if (MobIdentity* mob = ref.get()) mob->StopAttackByDemageDotCoroutine();
    if (HeroIdentity* hero = heroIdentity.get()) hero->StopAttackByDemageDotCoroutine();
    if (isQuiting) co_return;
    co_await engine::WaitForSeconds(1);
    // Tested again because the player may quit during the one-second pause. QuitRoutine then does
    // the fade and the load, and this routine must not do them a second time.
    if (isQuiting) co_return;
    if (UIViewFade* fade = uiViewFade.get()) fade->FadeOut(false, kFade);
    co_await engine::WaitForSeconds(kFade);
    if (SceneChangeManager* scenes = SceneChangeManager::Instance()) scenes->LoadMainGame();
}

void IngameRuneDungeonController::CheckTime() {
    if (!isPlaying) return;
    if (PassedTime > static_cast<float>(TotalTimer)) return FinishGame();
    // the server clock, not frame time: immune to the time scale and to dropped frames
    PassedTime = std::chrono::duration<float>(Timer::NowUTC() - _startTime).count();
}

// Releases at most one monster per frame. A draw that hits a living monster is simply dropped, and
// the next frame draws again.
void IngameRuneDungeonController::RespawnMob() {
    const HeroIdentity* hero = heroIdentity.get();
    if (!MayRelease(hero && hero->IsAttacking()) || mobIdentityList.empty()) return;
    const int32_t index = engine::Random::Range(0, static_cast<int32_t>(mobIdentityList.size()));
    MobIdentity* mob = mobIdentityList[static_cast<size_t>(index)].get();
    // The null test stands before Release, because Release already counts the monster; a missing
    // object would otherwise use up one of the floor's releases.
    if (!mob || !Release(index)) return;
    mob->gameObject().SetActive(true);
    mob->ResetNormalRuneDungeon(1);
    if (UIViewFloatingHUD* hud = uiViewFloatingHUD.get()) hud->AddEnemyHPBar(mob, 0);
}

void IngameRuneDungeonController::CheckAutoBehavior() {
    HeroIdentity* hero = heroIdentity.get();
    if (!hero || IsClearFloor()) return;
    // A new order is given only to an idle hero, so an attack or a run under way is not restarted
    // every frame.
    if (!hero->IsAttacking() && !hero->IsRunning()) hero->AttackMobAfterMoveToMob();
}

void IngameRuneDungeonController::CheckValueChanges() {
    if (LeftTime() != previousLeftTime)
        if (UIViewRuneDungeon* view = uiViewRuneDungeon.get()) view->RefreshTime();
    previousLeftTime = LeftTime();
}

void IngameRuneDungeonController::OnMonsterKill(BaseIdentity* target, float) {
    // A monster may be reported dead more than once, for example by two hits in the same frame.
    // Marking it as dying at the first report makes it count once.
    if (!target || target->IsDying) return;
    target->IsDying = true;
    int32_t index = -1;
    for (size_t i = 0; i < mobIdentityList.size(); ++i)
        if (mobIdentityList[i].get() == target) index = static_cast<int32_t>(i);
    ++deadRuneDungeonMobCount;
    // A target outside the pool still counts as a kill but has no index to free and no animation
    // here. For a pool monster, removing the index lets RespawnMob release it again.
    if (index >= 0) {
        std::erase(spawnedRuneDungeonMobList, index);
        if (MobAnimation* animation = mobIdentityList[static_cast<size_t>(index)]->GetMobAnimation()) {
            animation->PlayDieAnimation();
            animation->RemoveVisual(3);
        }
    }
    if (UIViewRuneDungeon* view = uiViewRuneDungeon.get()) view->RefreshMission();
    // Deaths rise by one at a time, so equality holds at exactly one kill and the finish is
    // started once.
    if (deadRuneDungeonMobCount == MobTotalCount) StartCoroutine(FinishAfterLastKill());
}

// The battle loop keeps running during this second, so the clock may end the run first. FinishGame
// then does nothing on the second call, and the win stands because all the deaths were already
// counted.
engine::Routine IngameRuneDungeonController::FinishAfterLastKill() {
    co_await engine::WaitForSeconds(1);
    FinishGame();
}

void IngameRuneDungeonController::FinishGame() {
    if (!isPlaying) return;
    isPlaying = false;
    if (InterSceneManager* scenes = InterSceneManager::Instance()) {
        scenes->DidRuneDungeonBattle = true;
        // The win depends on the count, not on what ended the run: 29 of 30 dead when the time is
        // up records a battle but no win.
        if (deadRuneDungeonMobCount == MobTotalCount) scenes->DidRuneDungeonWin = true;
    }
}

void IngameRuneDungeonController::TryQuitIngame() {
    engine::Ref<IngameRuneDungeonController> self(this);
    UIViewSideMode::AskQuit([self] {
        IngameRuneDungeonController* c = self.get();
        if (!c || c->isQuiting) return;
        // Set before the routine starts, so BattleRoutine sees it at its next check and a second
        // confirmation does not start another QuitRoutine.
        c->isQuiting = true;
        c->StartCoroutine(c->QuitRoutine());
    });
}

// Goes straight to the main scene and, unlike FinishGame, writes no battle or win flag itself.
engine::Routine IngameRuneDungeonController::QuitRoutine() {
    if (UIViewFade* fade = uiViewFade.get()) fade->FadeOut(false, kFade);
    co_await engine::WaitForSeconds(kFade);
    if (SceneChangeManager* scenes = SceneChangeManager::Instance()) scenes->LoadMainGame();
}

} // namespace game
