/*
 * Sets up a stage of the main hunt and then turns the player's requests into hero actions once per
 * frame. InitBattle checks the player and costumes, StageDataRoutine fills in the stage's numbers
 * and loads its map if that changed, and StageStarted then dresses and places the actors. The
 * first set-up from a scene load also starts BattleRoutine, which loops from then on. The ReadyFor
 * methods mostly leave flags and targets on UIManager, and the routine picks them up when the hero
 * is free. The map index last loaded, kept in previousBackground, decides whether a stage change
 * has to wait for a scene.
 */
#include "game/modes/IngameMainController.h"

#include <nlohmann/json.hpp>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/PostEffectVolume.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/SceneObject.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/EchoIdentity.h"
#include "game/battle/HeroAnimation.h"
#include "game/battle/HeroIdentity.h"
#include "game/battle/MercenaryAnimation.h"
#include "game/battle/MercenaryIdentity.h"
#include "game/battle/MobIdentity.h"
#include "game/battle/NumberMainController.h"
#include "game/battle/PetAnimation.h"
#include "game/battle/SpawnPositions.h"
#include "game/model/BalanceInfoManager.h"
#include "game/modes/UIViewFloatingHUD.h"
#include "game/ui/main/UIViewMain.h"
#include "game/outgame/OutgameController.h"
#include "game/ui/view/UIViewFade.h"
#include "game/shell/CommonUtil.h"
#include "game/shell/Debug.h"
#include "game/shell/Numbers.h"
#include "game/shell/OptionManager.h"
#include "game/shell/SceneChangeManager.h"
#include "game/shell/SoundManager.h"
#include "game/shell/UIManager.h"

namespace game {

namespace {

constexpr const char* kHoldModeKey = "HoldMode";
// Seconds between two steps of keyboard or stick movement; KeyboardAndJoystick counts up to it in
// passed.
constexpr float kMoveStep = 0.15f;

// Compares the squared length, so a vector shorter than about 0.00001 counts as no input and no
// square root is needed.
bool IsZero(engine::Vector3 v) { return v.sqrMagnitude() < 1e-10f; }

// The player id is part of the key, so accounts sharing a device keep separate saved positions.
std::string StagePositionKey(const UserModel& user) { return user.PlayerId + "_StagePosition"; }

// An empty string stands both for no inventory and for no main echo; callers test for empty
// instead of null.
std::string MainEchoId(const InventoryModel* inventory) {
    return inventory && inventory->MainEcho() ? inventory->MainEcho()->Id : std::string();
}

// Null entries are skipped, and an empty list owns nothing, so InitBattle then clears the equipped
// id.
bool OwnsCostume(const std::vector<std::shared_ptr<CostumeInstanceModel>>& owned, const std::string& id) {
    for (const auto& costume : owned)
        if (costume && costume->ItemId == id) return true;
    return false;
}

} // namespace

// Stages count from 1, hence the minus one: with 20 stages per world, stage 20 gives 19 / 20 =
// world 0 and stage 21 gives 20 / 20 = world 1. Stage 0 also lands in world 0, because integer
// division truncates toward zero.
int IngameMainController::WorldOfStage(int stage) {
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    const int perWorld = setting ? setting->MaxStageInWorld : 20;
    // In 64 bits: a stored stage may be any 32-bit number.
    return perWorld > 0 ? static_cast<int>((int64_t{stage} - 1) / perWorld) : 0;
}

// Map 0 serves the first world alone; later worlds cycle through maps 1 to 5. With 20 stages per
// world, stage 21 (world 1) uses map 2, stage 81 (world 4) map 5 and stage 101 (world 5) map 1.
int IngameMainController::MapIndexOfStage(int stage) {
    const int world = WorldOfStage(stage);
    return world <= 0 ? 0 : world % 5 + 1;
}

void IngameMainController::Awake() {
    BaseMobController::Awake();
    if (auto* ui = UIManager::Instance()) ui->ResetInputValues();
    if (actors) actors->SetActive(false);
    // The first run stores the field's default; later runs let the stored value override it.
    if (!engine::Prefs::HasKey(kHoldModeKey))
        engine::Prefs::SetInt(kHoldModeKey, _holdMode ? 1 : 0);
    else
        _holdMode = engine::Prefs::GetInt(kHoldModeKey) != 0;
}

void IngameMainController::Start() {}

void IngameMainController::InitBattle(bool isFromSceneLoad) {
    UserModel* user = ServerNetworkManager::LiveUser();
    if (!user) {
        Debug::LogError("The stage battle needs a signed-in player");
        return;
    }
    // A stored stage of 0 or below is played as stage 1, since stages count from 1.
    currentStageIndex = std::max(user->SelectedStage, 1);
    // Coming from a scene load, the cooldown counts as already served; a stage change within the
    // scene leaves the elapsed time as it is.
    if (isFromSceneLoad) bossCooldownPassed = bossCooldown;
    // Costumes the player no longer owns come off before the hero is dressed.
    if (auto* live = ServerNetworkManager::Instance(); live && live->inventory) {
        InventoryModel& inventory = *live->inventory;
        if (!OwnsCostume(live->OwnedCostumeBodyList(), inventory.EquipCostumeBodyIdx)) inventory.EquipCostumeBodyIdx.clear();
        if (!OwnsCostume(live->OwnedCostumeWeaponList(), inventory.EquipCostumeWeaponIdx))
            inventory.EquipCostumeWeaponIdx.clear();
    }
    // The map load may take many frames, so everything that touches the actors waits in this
    // callback.
    LoadStageData([this, isFromSceneLoad](bool didLoadNewWorld) { StageStarted(isFromSceneLoad, didLoadNewWorld); });
}

void IngameMainController::LoadStageData(std::function<void(bool)> onComplete) {
    StartCoroutine(StageDataRoutine(std::move(onComplete)));
}

// The callback is taken by value so that it lives in the coroutine's frame across the waits. The
// numbers are written before the first wait, the spawn points after the last one.
engine::Routine IngameMainController::StageDataRoutine(std::function<void(bool)> onComplete) {
    // Copied once, so the numbers and the map belong to the same stage even if currentStageIndex
    // changes during the load.
    const int stage = currentStageIndex;
    NumberMainController* numbers = NumberMainController::Instance();
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    const UserModel* user = ServerNetworkManager::LiveUser();
    const StageInfoModel* row = balance ? balance->StageInfoList.Nth(stage) : nullptr;
    if (numbers && row) {
        numbers->MonsterHPByEnemy = row->FinalHP();
        // A boss has ten times the health of the stage's monsters: 500 becomes 5000.
        numbers->BossHPByEnemy = numbers->MonsterHPByEnemy * BigInteger(10);
        // The table holds its chances as text. This one is doubled, so "0.01" becomes 0.02, while
        // the scroll chance below is taken as written; text that doesn't parse counts as 0.
        numbers->FarmingChanceByEnemy = 2 * ParseFloat(row->FarmChance).value_or(0.0f);
        numbers->EnchantScrollFarmingChanceByEnemy = ParseFloat(row->ScrollChance).value_or(0.0f);
        // Goes from stage row to reward tier to gold row. A missing row or unreadable tier falls
        // back to tier 0, and a tier without a gold row pays 0.
        auto goldOfStage = [balance](const StageInfoModel* stageRow) {
            const int tier = stageRow ? ParseInt32(stageRow->RewardTier).value_or(0) : 0;
            const GoldInfoModel* gold = balance->RewardGoldInfoList.Nth(tier);
            return gold ? gold->FinalValue() : BigInteger(0);
        };
        numbers->GoldIncomeByEnemy = goldOfStage(row);
        // Uses the player's StageProgress rather than the stage being fought, so the two incomes
        // differ when an earlier stage is selected.
        numbers->GoldIncomeByBestEnemy = goldOfStage(user ? balance->StageInfoList.Nth(user->StageProgress) : nullptr);
        // Comes after all six assignments, so the refresh works from one stage's complete set of
        // numbers.
        numbers->Refresh();
    } else {
        Debug::LogError("No stage row for stage " + std::to_string(stage) + "; its numbers stay as they were");
    }

    const int map = MapIndexOfStage(stage);
    // Stages that share a map need no load, and the spawn points already read stay valid. The
    // field starts at -1, which no stage maps to, so the first set-up gets past this test.
    if (map == previousBackground) {
        if (onComplete) onComplete(false);
        co_return;
    }
    std::shared_ptr<engine::AsyncOperation> load;
    if (auto* scenes = SceneChangeManager::Instance())
        load = scenes->LoadMap(map);
    else
        load = engine::SceneManager::LoadSceneAsync(SceneChangeManager::MapName(map), engine::LoadSceneMode::Additive);
    // Recorded before the wait, so another set-up for the same map during the load doesn't load it
    // a second time.
    previousBackground = map;
    while (load && !load->isDone) co_await engine::NextFrame();

    // Emptied first, so a map without spawn points ends up with an empty list and the error below,
    // not with the previous map's points. The first root that has a SpawnPositions wins.
    spawnPositionList.clear();
    if (const engine::Scene* scene = engine::SceneManager::GetSceneByName(SceneChangeManager::MapName(map))) {
        for (engine::SceneObject* root : scene->GetRootGameObjects()) {
            if (const auto* spawns = root->GetComponentInChildren<SpawnPositions>(true)) {
                spawnPositionList = spawns->SpawnPositionList;
                break;
            }
        }
    }
    if (spawnPositionList.empty()) Debug::LogError("Map " + SceneChangeManager::MapName(map) + " has no spawn points");
    // True reports that a map load was made, even when no spawn points were found.
    if (onComplete) onComplete(true);
}

// Runs when the stage data is ready, for scene loads and for stage changes alike. The inventory is
// read here, after the load, so the hero wears what is equipped now rather than what was equipped
// when the load began.
void IngameMainController::StageStarted(bool isFromSceneLoad, bool didLoadNewWorld) {
    if (isFromSceneLoad)
        if (auto* outgame = OutgameController::Instance())
            if (UIViewFade* fade = outgame->uiViewFade.get()) fade->FadeIn(false, 0.75f);
    // Undoes the hiding done in Awake; the actors are active before they are reset below.
    if (actors) actors->SetActive(true);
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    if (HeroIdentity* hero = heroIdentity.get(); hero && inventory) {
        hero->Reset(true, didLoadNewWorld, inventory->SelectedClass ? inventory->SelectedClass->Id : "",
                    inventory->SelectedWeapon ? inventory->SelectedWeapon->Id : "", inventory->EquipCostumeBodyIdx,
                    inventory->EquipCostumeWeaponIdx, inventory->AuraId, inventory->MainOrbId, inventory->WingIndex);
    }
    if (EchoIdentity* echo = _echoIdentity.get(); echo && inventory) {
        const std::string echoId = MainEchoId(inventory);
        echo->Init(heroIdentity.get(), echoId.empty() ? std::nullopt : std::optional<std::string>(echoId),
                   inventory->AuraId);
    }
    for (const auto& mob : mobIdentityList) {
        if (!mob) continue;
        mob->ResetNormal(0);
        // The bars are added on a scene load alone; adding them at each stage change would pile up
        // duplicates for the same monsters.
        if (isFromSceneLoad && uiViewFloatingHUD) {
            uiViewFloatingHUD->AddEnemyHPBar(mob.get(), 0);
            uiViewFloatingHUD->AddEnemyBossHPBar(mob.get());
            uiViewFloatingHUD->AddEnemyBossTime();
        }
    }
    // A stage change within the scene ends here: pet, mercenary and echo are not reset, and the
    // battle routine is already running from the first set-up.
    if (!isFromSceneLoad) return;
    ResetPets(didLoadNewWorld);
    ResetMercenary(didLoadNewWorld);
    ResetEcho(didLoadNewWorld, MainEchoId(inventory));
    // The check keeps a single loop alive; a second one would handle the input and advance the
    // timers twice per frame.
    if (!battleRoutine_.running()) battleRoutine_ = StartCoroutine(BattleRoutine());
}

// Applies changed equipment without the full Reset that StageStarted does. Of the echo, just the
// aura is brought up to date.
void IngameMainController::RefreshHeroVisual(bool forceChange) {
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    HeroIdentity* hero = heroIdentity.get();
    if (!hero || !inventory) return;
    hero->Refresh(inventory->SelectedClass ? inventory->SelectedClass->Id : "",
                  inventory->SelectedWeapon ? inventory->SelectedWeapon->Id : "", inventory->EquipCostumeBodyIdx,
                  inventory->EquipCostumeWeaponIdx, inventory->AuraId, inventory->MainOrbId, inventory->WingIndex,
                  forceChange);
    if (EchoIdentity* echo = _echoIdentity.get()) echo->UpdateAura(inventory->AuraId);
}

// Works on the first follower alone; with no main pet it gets an empty id but is still reset.
void IngameMainController::ResetPets(bool resetPosition) {
    PetAnimation* pet = petAnimations.empty() ? nullptr : petAnimations.front().get();
    if (!pet) return;
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    pet->RefreshVisual(inventory && inventory->MainPet() ? inventory->MainPet()->Id : std::string());
    pet->Reset(resetPosition);
}

void IngameMainController::ResetEcho(bool needsReposition, const std::string& prevMainEchoId) {
    EchoIdentity* echo = _echoIdentity.get();
    if (!echo) return;
    const std::string echoId = MainEchoId(ServerNetworkManager::LiveInventory());
    // Without a main echo the visual is cleared, and there is nothing to reposition.
    if (echoId.empty()) {
        echo->UpdateVisual("", "");
        return;
    }
    echo->UpdateVisual(echoId, prevMainEchoId);
    echo->Reset(needsReposition);
}

void IngameMainController::ResetMercenary(bool resetPosition) {
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    MercenaryAnimation* animation = mercenaryAnimation.get();
    // The nullptr branch makes this expression a temporary; binding it to a const reference keeps
    // it alive to the end of the method.
    const auto& hired = inventory ? inventory->SelectedMercenary() : nullptr;
    if (hired) {
        if (MercenaryIdentity* mercenary = mercenaryIdentity.get()) mercenary->Init();
        if (animation) {
            animation->RefreshVisual(hired->Id);
            animation->RefreshVisualAura(inventory->AuraId);
        }
    } else if (animation) {
        // With nobody hired, empty ids clear the figure and its aura, and the reset below still
        // runs.
        animation->RefreshVisual("");
        animation->RefreshVisualAura("");
    }
    if (animation) animation->Reset(resetPosition);
}

void IngameMainController::HeroPositionSave() {
    const UserModel* user = ServerNetworkManager::LiveUser();
    const HeroIdentity* hero = heroIdentity.get();
    // The position is stored in hold mode alone; HeroPositionSaveDel removes it whatever the mode.
    if (!_holdMode || !user || !hero) return;
    const engine::Vector3 p = hero->transform().position();
    // The stored number is world mod 5 plus 1: at 20 stages per world, stage 45 (world 2) is
    // written as 3. The first world is written as 1, although MapIndexOfStage gives 0 for it.
    nlohmann::json record = {{"currentStage", WorldOfStage(currentStageIndex) % 5 + 1}, {"x", p.x}, {"y", p.y}, {"z", p.z}};
    engine::Prefs::SetString(StagePositionKey(*user), record.dump());
}

void IngameMainController::HeroPositionSaveDel() {
    const UserModel* user = ServerNetworkManager::LiveUser();
    if (user && engine::Prefs::HasKey(StagePositionKey(*user))) engine::Prefs::DeleteKey(StagePositionKey(*user));
}

// Raises a flag that BattleRoutine clears once the hero is free, so a tap during an attack is
// held, not lost. SelectedSkillIndex is left alone, so a skill already waiting survives a later
// plain tap.
void IngameMainController::ReadyForAttack() {
    if (auto* ui = UIManager::Instance()) ui->IsTouchedForAttackRecently = true;
}

void IngameMainController::ReadyForSkill(int skillIndex) {
    const UserModel* user = ServerNetworkManager::LiveUser();
    UIManager* ui = UIManager::Instance();
    // skillIndex counts from 1, so skill 3 reads entry 2. The test for values below 1 must precede
    // the cast, which would turn a negative number into a huge one.
    if (!user || !ui || skillIndex < 1 || static_cast<size_t>(skillIndex) > user->SkillInfo.size()) return;
    const auto& skill = user->SkillInfo[static_cast<size_t>(skillIndex - 1)];
    if (!skill || skill->Level <= 0) return;
    ui->IsTouchedForAttackRecently = true;
    ui->SelectedSkillIndex = skillIndex;
}

// Unlike the other requests, this one acts at once instead of waiting for BattleRoutine, even
// while the hero is attacking. Its flag is up just for the duration of the two calls.
void IngameMainController::ReadyForMercenarySkill() {
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    MercenaryIdentity* mercenary = mercenaryIdentity.get();
    HeroIdentity* hero = heroIdentity.get();
    UIManager* ui = UIManager::Instance();
    if (!inventory || !inventory->SelectedMercenary() || !mercenary || !hero || !ui) return;
    ui->IsTouchedForMercenarySkillRecently = true;
    // Without a target the skill goes off around the hero.
    BaseIdentity* target = hero->TargetIdentity() ? hero->TargetIdentity() : hero;
    mercenary->PlayMercenaryAttackAnimation(target, hero->SpeedToUse());
    mercenary->MercenaryAttack(nullptr, hero->SpeedToUse());
    ui->IsTouchedForMercenarySkillRecently = false;
}

void IngameMainController::ReadyForMove(engine::Vector3 targetPosition) {
    if (auto* ui = UIManager::Instance()) {
        ui->IsTouchedForMoveRecently = true;
        ui->MoveDestination = targetPosition;
    }
}

// Stopping is expressed as a move to where the hero stands now, so it takes the same path as
// ReadyForMove and also waits for a running attack to end.
void IngameMainController::StopMove() {
    UIManager* ui = UIManager::Instance();
    const HeroIdentity* hero = heroIdentity.get();
    if (!ui || !hero) return;
    ui->IsTouchedForMoveRecently = true;
    ui->MoveDestination = hero->transform().position();
}

// skillIdx counts from 0 here, unlike in ReadyForSkill.
void IngameMainController::OnMercenarySkillHit(int skillIdx) {
    const UserModel* user = ServerNetworkManager::LiveUser();
    InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    const NumberMainController* numbers = NumberMainController::Instance();
    if (!user || !inventory || !numbers || skillIdx < 0 || static_cast<size_t>(skillIdx) >= user->MercenarySkillInfo.size())
        return;
    const auto& skill = user->MercenarySkillInfo[static_cast<size_t>(skillIdx)];
    if (!skill) return;
    // An income of 100 and an effect power of 3 add 300 gold.
    inventory->Gold = inventory->Gold + numbers->FinalGoldIncome * skill->GetEffectPower();
    // The screen is refreshed by BattleRoutine, so several hits before its next pass cause one
    // refresh and one coin sound.
    needToRefreshByMercenarySkill = true;
}

engine::Routine IngameMainController::BattleRoutine() {
    for (;;) {
        KeyboardAndJoystick();
        if (engine::PostEffectVolume* volume = postEffectVolume.get())
            if (OptionManager* options = OptionManager::Instance()) volume->SetEnabled(options->IsPostEffectOn());
        // Looked up again on each pass, since either object may be gone after the wait for the
        // next frame.
        HeroIdentity* hero = heroIdentity.get();
        UIManager* ui = UIManager::Instance();
        if (hero && ui) {
            // The requests are tried in the order attack, move, auto. Each test asks IsAttacking
            // anew, so an attack that has just begun holds back the move, whose flag stays up for
            // a later frame.
            if (ui->IsTouchedForAttackRecently && !hero->IsAttacking()) {
                hero->MoveStop();
                hero->AttackMob(ui->SelectedSkillIndex);
                ui->IsTouchedForAttackRecently = false;
                // Back to 0, so the skill is used for one attack and the next plain tap doesn't
                // repeat it.
                ui->SelectedSkillIndex = 0;
            }
            if (ui->IsTouchedForMoveRecently && !hero->IsAttacking()) {
                hero->MoveToDestination(ui->MoveDestination);
                ui->IsTouchedForMoveRecently = false;
            }
            // Auto play steps in when the hero neither attacks nor runs, so it doesn't cut off a
            // move the player asked for.
            if (ui->IsAutoOn && !hero->IsAttacking() && !hero->IsRunning()) hero->AttackMobAfterMoveToMob();
        }
        BossTiming();
        BerserkStartAndTiming();
        if (uiViewFloatingHUD) uiViewFloatingHUD->Refresh();
        UIViewMain* view = UIViewMain::Instance();
        if (view) {
            view->RefreshBerserk();
            view->RefreshBoss();
            view->RefreshSkillCooldown();
        }
        // Berserk and mercenary gold share one refresh, and both flags are cleared even when there
        // is no main view to update.
        if (needToRefreshByBerserk || needToRefreshByMercenarySkill) {
            if (view) {
                view->RefreshTopbar();
                view->RefreshMenuGroup();
            }
            if (auto* sound = SoundManager::Instance()) sound->PlaySound("Coin");
            needToRefreshByBerserk = needToRefreshByMercenarySkill = false;
        }
        co_await engine::NextFrame();
    }
}

void IngameMainController::KeyboardAndJoystick() {
    HeroIdentity* hero = heroIdentity.get();
    if (!hero) return;
    if (hero->IsAttacking()) {
        // Filling the timer lets the first step after the attack go out without a delay.
        passed = kMoveStep;
        return;
    }
    using engine::Input;
    using engine::KeyCode;
    // The key state first: most frames hold no movement key, and then nothing else need be asked.
    const bool keyHeld = Input::GetKey(KeyCode::D) || Input::GetKey(KeyCode::A) || Input::GetKey(KeyCode::W) ||
                         Input::GetKey(KeyCode::S);
    const OutgameController* outgame = keyHeld ? OutgameController::Instance() : nullptr;
    if (keyHeld && outgame && !outgame->IsNotUseMultiPopupView() && !CommonUtil::IsInputForcers()) {
        // Held keys add up and opposite ones cancel. D with W gives (1, 0, 1), normalized to about
        // (0.71, 0, 0.71), so a diagonal is no longer than a straight step.
        engine::Vector3 d{};
        if (Input::GetKey(KeyCode::D)) d = d + engine::Vector3::right();
        if (Input::GetKey(KeyCode::A)) d = d - engine::Vector3::right();
        if (Input::GetKey(KeyCode::W)) d = d + engine::Vector3::forward();
        if (Input::GetKey(KeyCode::S)) d = d - engine::Vector3::forward();
        inputDirection = d.normalized();
    }
    // Steps are spaced out: with frames of 0.04 s the timer reaches 0.16 and lets every fourth
    // frame step. inputDirection is kept in between, so a key tapped briefly still counts at the
    // next step.
    if (passed >= kMoveStep) {
        UIManager* ui = UIManager::Instance();
        if (IsZero(inputDirection)) {
            // With no input, the camera gets back the rotation setting that a step switches off
            // below.
            if (follower && ui) follower->FollowRotation = ui->IsCameraFollowRotation;
        } else {
            engine::Vector3 world = inputDirection;
            if (const engine::Camera* camera = engine::Camera::main()) {
                // The hero walks on the ground: only the camera's heading turns the step, so its pitch
                // neither shortens the step nor bends a diagonal.
                const engine::Vector3 f = camera->transform().forward(), r = camera->transform().right();
                const engine::Vector3 forward = engine::Vector3{f.x, 0, f.z}.normalized();
                const engine::Vector3 right = engine::Vector3{r.x, 0, r.z}.normalized();
                // Turns the input from camera to world axes: with the camera heading along +x, W
                // (0, 0, 1) becomes (1, 0, 0). Without a main camera the input is used as world
                // axes directly.
                world = (right * inputDirection.x + forward * inputDirection.z).normalized();
            }
            hero->MoveWithDirection(world);
            if (follower) follower->FollowRotation = false;
            // Used up by this step; a key still held sets it again on the next frame.
            inputDirection = engine::Vector3::zero();
        }
        passed = 0;
    }
    passed += engine::Time::deltaTime();
}

} // namespace game
