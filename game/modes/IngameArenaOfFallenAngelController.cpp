/*
 * Drives a timed run whose tally, TotalDamage, is turned into a score and a rank when it ends.
 * InitArenaOfFallenAngel picks the targets by the server's fallenAngelType, then BattleRoutine
 * counts down, plays until CheckTime clears _isPlaying and closes through EndBattle and
 * FinishGame. A quit enters at FinishGame directly, and the finishing flag lets just one of the
 * two endings through. RankText and RecordResult use the same score and rank functions, so the
 * running text and the stored result agree.
 */
#include "game/modes/IngameArenaOfFallenAngelController.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/HeroAnimation.h"
#include "game/battle/HeroIdentity.h"
#include "game/battle/MichaelIdentity.h"
#include "game/shell/LanguageManager.h"
#include "game/battle/NumberArenaOfFallenAngelController.h"
#include "game/battle/SoldierOfUrielIdentity.h"
#include "game/battle/UrielAnimation.h"
#include "game/model/FallenAngelScore.h"
#include "game/modes/UIViewArenaOfFallenAngel.h"
#include "game/modes/UIViewFloatingHUD.h"
#include "game/shell/Format.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/SceneChangeManager.h"
#include "game/ui/UiText.h"
#include "game/ui/popup/UIPopupToast.h"
#include "game/ui/view/UIViewFade.h"

namespace game {

namespace {
constexpr float kFade = 0.75f;
}

// Clamped so that a long last frame cannot leave a negative time: 0.01 s left minus a frame of
// 0.016 s gives 0 and stops the run. Before the battle starts the call has no effect, so the
// countdown costs no time.
void IngameArenaOfFallenAngelController::CheckTime(float deltaTime) {
    if (!_isPlaying) return;
    _remainTime = std::max(_remainTime - deltaTime, 0.0f);
    if (_remainTime <= 0) _isPlaying = false;
}

// Rounds down, so 59.98 shows as 59 and the whole last second shows as 0.
std::string IngameArenaOfFallenAngelController::TimerText() const {
    return std::to_string(static_cast<int>(std::floor(_remainTime)));
}

std::string IngameArenaOfFallenAngelController::RankText(const std::vector<FallenAngelRankModel>& table) const {
    return std::to_string(FallenAngelRank(FallenAngelScore(TotalDamage), table));
}

void IngameArenaOfFallenAngelController::RecordResult(bool didQuit, const std::vector<FallenAngelRankModel>& table,
                                                      InterSceneManager& data) const {
    data.DidQuitArenaOfFallenAngelBattle = didQuit;
    // Damage already dealt is thrown away on a quit, whatever TotalDamage holds.
    if (didQuit) {
        data.ArenaOfFallenAngelScore = 0;
        data.ArenaOfFallenAngelScoreRank = 0;
        data.ArenaOfFallenAngelDamage = "0";
        return;
    }
    const int32_t score = FallenAngelScore(TotalDamage);
    data.ArenaOfFallenAngelScore = score;
    data.ArenaOfFallenAngelScoreRank = FallenAngelRank(score, table);
    data.ArenaOfFallenAngelDamage = TotalDamage.ToString();
}

// Returns a reference, so the case without a server manager needs an empty table that outlives the
// call; hence the static. Type 1 selects Uriel's table and every other value Michael's, the same
// split InitArenaOfFallenAngel uses for the targets. The two must stay in step, or a run would be
// ranked against the wrong boss.
const std::vector<FallenAngelRankModel>& IngameArenaOfFallenAngelController::RankTable() {
    static const std::vector<FallenAngelRankModel> none;
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) return none;
    return live->fallenAngelType == 1 ? live->fallenAngelRankInfoUriel : live->fallenAngelRankInfoMichael;
}

void IngameArenaOfFallenAngelController::Start() {
    // a controller without its scene's hero only keeps the run's numbers
    if (!_heroIdentity) return;
    InitArenaOfFallenAngel();
}

void IngameArenaOfFallenAngelController::InitArenaOfFallenAngel() {
    if (UIViewFade* fade = _uiViewFade.get()) fade->FadeIn(false, kFade);
    _isPlaying = false;
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    // Mixing a list with a temporary in the conditional yields a copy, which the reference keeps
    // alive to the end of the function.
    const auto& config = live ? live->fallenAngelConfigList : std::vector<FallenAngelConfigModel>{};
    // Without a configuration the limit is 0: the countdown still runs, then the first CheckTime
    // ends the battle.
    _totalTime = _remainTime = config.empty() ? 0.0f : static_cast<float>(config.front().LimitTime);
    if (auto* numbers = NumberArenaOfFallenAngelController::Instance(); numbers && live) {
        numbers->Setting(live->user, live->inventory);
        numbers->Refresh();
    }
    MobList.clear();
    const bool uriel = live && live->fallenAngelType == 1;
    if (!uriel) {
        if (MichaelIdentity* michael = _michaelTransform.get()) {
            michael->gameObject().SetActive(true);
            michael->Setting();
            MobList.emplace_back(*michael);
        }
    } else {
        // The figure of Uriel only idles and does not enter MobList; the soldiers are the targets.
        if (UrielAnimation* figure = _urielTransform.get()) {
            figure->gameObject().SetActive(true);
            figure->PlayIdleAnimation();
        }
        for (const auto& ref : _soldierOfUriel)
            if (SoldierOfUrielIdentity* soldier = ref.get()) {
                soldier->gameObject().SetActive(true);
                soldier->Setting();
                MobList.emplace_back(*soldier);
            }
    }
    // Used without a null test below, because Start does not get here without a hero.
    HeroIdentity* hero = _heroIdentity.get();
    hero->transform().SetPosition(_heroStartPoint);
    hero->transform().SetRotation(_heroStartRotation);
    if (const InventoryModel* inventory = live ? live->Inventory() : nullptr)
        hero->Reset(true, false, inventory->SelectedClass ? inventory->SelectedClass->Id : "",
                    inventory->SelectedWeapon ? inventory->SelectedWeapon->Id : "", inventory->EquipCostumeBodyIdx,
                    inventory->EquipCostumeWeaponIdx, inventory->AuraId, inventory->MainOrbId, inventory->WingIndex,
                    false, false, false, false, false, true);
    if (UIViewFloatingHUD* hud = _uiViewFloatingHUD.get()) hud->Refresh();
    if (UIViewArenaOfFallenAngel* view = _uiViewArenaOfFallenAngel.get()) {
        // The view keeps this callback, so it holds a Ref and checks it at each press instead of
        // relying on the hero still being there.
        view->BindSkills([hero = engine::Ref<HeroIdentity>(*hero)](int skill) {
            if (HeroIdentity* h = hero.get()) h->AttackArenaOfFallenAngelBoss(skill);
        });
        view->Refresh();
        view->RefreshTimerText(TimerText());
    }
    StartCoroutine(BattleRoutine());
}

engine::Routine IngameArenaOfFallenAngelController::BattleRoutine() {
    for (int i = 3; i >= 1; --i) {
        if (UIPopupToast* toast = _uiPopupToast.get()) toast->ShowToast(UiText("arena_start") + Format("... {0}", i), false);
        co_await engine::WaitForSeconds(1);
    }
    // A quit confirmed during the countdown has set finishing, so StartBattle returns at once, the
    // loop is skipped and the FinishGame(false) below does nothing. The quit's zero result stands.
    StartBattle();
    while (_isPlaying) {
        // When this call ends the run, the rest of the pass still executes, so the timer shows 0
        // and the damage text takes in the last hits.
        CheckTime(engine::Time::deltaTime());
        if (UIViewArenaOfFallenAngel* view = _uiViewArenaOfFallenAngel.get()) view->RefreshTimerText(TimerText());
        if (HeroIdentity* hero = _heroIdentity.get()) hero->ArenaOfFallenAngelAttack();
        RefreshDamageText();
        if (UIViewArenaOfFallenAngel* view = _uiViewArenaOfFallenAngel.get()) view->RefreshSkillCooldown();
        co_await engine::NextFrame();
    }
    EndBattle();
    FinishGame(false);
}

void IngameArenaOfFallenAngelController::StartBattle() {
    if (finishing) return;
    _isPlaying = true;
    if (MichaelIdentity* michael = _michaelTransform.get(); michael && michael->gameObject().activeSelf()) michael->StartBattle();
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    // Setting prepared the soldiers before the countdown; Respawn brings them into play now that
    // the run counts.
    if (live && live->fallenAngelType == 1)
        for (const auto& ref : _soldierOfUriel)
            if (SoldierOfUrielIdentity* soldier = ref.get()) soldier->Respawn();
}

// Runs before the fade, while the result is read after it. The targets, the hero's damage over
// time and its movement are therefore stopped here; damage landing later could still change the
// total that gets recorded.
void IngameArenaOfFallenAngelController::EndBattle() {
    if (MichaelIdentity* michael = _michaelTransform.get(); michael && michael->gameObject().activeSelf()) michael->EndBattle();
    for (const auto& ref : _soldierOfUriel)
        if (SoldierOfUrielIdentity* soldier = ref.get(); soldier && soldier->gameObject().activeSelf()) soldier->EndBattle();
    if (HeroIdentity* hero = _heroIdentity.get()) {
        hero->StopAttackByDemageDotCoroutine();
        hero->MoveStop();
        // back to idle where it stands, so the result shows no frozen swing
        if (HeroAnimation* animation = hero->GetHeroAnimation()) animation->Reset(hero->transform().position());
    }
}

void IngameArenaOfFallenAngelController::RefreshDamageText() {
    UIViewArenaOfFallenAngel* view = _uiViewArenaOfFallenAngel.get();
    if (!view) return;
    // the running text and the result take the rank by the one shared rule
    std::string damage = "0";
    // A total of exactly 1 still shows as 0, while the rank beside it is worked out from the real
    // total.
    if (TotalDamage > BigInteger(1)) {
        const LanguageManager* language = LanguageManager::Instance();
        damage = language ? language->NumberToString(TotalDamage) : TotalDamage.ToString();
    }
    view->RefreshText(damage, RankText(RankTable()));
}

// The first caller decides the outcome: a quit after the time has run out cannot zero the result,
// and the time running out during a quit's fade cannot replace the zero.
void IngameArenaOfFallenAngelController::FinishGame(bool didQuit) {
    if (finishing) return;
    finishing = true;
    StartCoroutine(FinishRoutine(didQuit));
}

// The wait equals the fade's length, so the screen is covered before the scene changes. The result
// has to be stored before LoadMainGame, as the tally belongs to this scene's controller.
engine::Routine IngameArenaOfFallenAngelController::FinishRoutine(bool didQuit) {
    if (UIViewFade* fade = _uiViewFade.get()) fade->FadeOut(false, kFade);
    co_await engine::WaitForSeconds(kFade);
    if (InterSceneManager* scenes = InterSceneManager::Instance()) RecordResult(didQuit, RankTable(), *scenes);
    if (SceneChangeManager* scenes = SceneChangeManager::Instance()) scenes->LoadMainGame();
}

} // namespace game
