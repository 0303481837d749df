/*
 * Supplies the steps that a raid controller strings together: dress the own hero and the allies,
 * count down, move everyone in fixed steps, then send the final score or leave early. Room data
 * comes from ChatManager, while positions and scores go out through RaidManager. Ally slots and
 * allyHeroIdList run in parallel, so BuildAllyHeroes has to run before PlaceAllies or StepAllies
 * can match a member to an actor. Managers and scene references are looked up at each use, and a
 * missing one usually just skips that step.
 */
#include "game/modes/BaseRaidController.h"

#include "engine/PostEffectVolume.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/HeroIdentity.h"
#include "game/chat/ChatManager.h"
#include "game/modes/ModeInput.h"
#include "game/modes/UIViewFloatingHUD.h"
#include "game/raid/RaidManager.h"
#include "game/shell/InGameUtil.h"
#include "game/ui/UiText.h"
#include "game/ui/popup/UIPopupToast.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/SceneChangeManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/popup/UIPopupAlert.h"
#include "game/ui/view/UIViewFade.h"

namespace game {

namespace {

// an ally this far from its member's reported place walks there
constexpr float kAllyFollowDistanceSq = 9;

// The tolerance is on the squared length, so anything within 0.00001 units of the origin counts as
// zero.
bool IsZero(engine::Vector3 v) { return v.sqrMagnitude() <= 1e-10f; }

// Looks up without inserting; a member with no entry yields an empty string.
template <class Table> std::string Entry(const Table& table, const std::string& id) {
    auto it = table.find(id);
    return it == table.end() ? std::string() : it->second;
}

} // namespace

// Empty when no user is loaded.
std::string BaseRaidController::OwnPlayerId() {
    const UserModel* user = ServerNetworkManager::LiveUser();
    return user ? user->PlayerId : std::string();
}

void BaseRaidController::ReadyForAttack() { modeinput::ReadyForAttack(); }
void BaseRaidController::ReadyForSkill(int skillIndex) { modeinput::ReadyForSkill(skillIndex); }
void BaseRaidController::ReadyForMove(engine::Vector3 targetPosition) { modeinput::ReadyForMove(targetPosition); }
void BaseRaidController::StopMove() { modeinput::StopMove(heroIdentity.get()); }

// Ally bars are added without a name here; BuildAllyHeroes fills in or blanks their text.
void BaseRaidController::AddNameBars() {
    UIViewFloatingHUD* hud = uiViewFloatingHUD.get();
    if (!hud) return;
    if (HeroIdentity* hero = heroIdentity.get()) {
        hud->AddNameBar(hero);
        if (const UserModel* user = ServerNetworkManager::LiveUser()) hud->ResetNameBar(hero, user->NickName);
    }
    for (const auto& ally : allyHeroList)
        if (HeroIdentity* a = ally.get()) hud->AddNameBar(a);
}

// Does nothing until both the hero and the inventory exist. The last two Reset arguments are
// opposites, so exactly one of the raid and guild-raid flags is set.
void BaseRaidController::ResetOwnHero(bool forGuildRaid) {
    HeroIdentity* hero = heroIdentity.get();
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    if (!hero || !inventory) return;
    hero->SettingBaseRaidController(this);
    hero->Reset(true, true, inventory->SelectedClass ? inventory->SelectedClass->Id : "",
                inventory->SelectedWeapon ? inventory->SelectedWeapon->Id : "", inventory->EquipCostumeBodyIdx,
                inventory->EquipCostumeWeaponIdx, inventory->AuraId, inventory->MainOrbId, inventory->WingIndex, false,
                !forGuildRaid, forGuildRaid);
}

// The cap counts roster entries walked, including the own one, whereas slot advances only for
// other members. With a cap of 4 and the player among the first four entries, at most three allies
// appear.
void BaseRaidController::BuildAllyHeroes(std::size_t cap) {
    allyHeroIdList.clear();
    ChatManager* chat = ChatManager::Instance();
    UIViewFloatingHUD* hud = uiViewFloatingHUD.get();
    const std::string own = OwnPlayerId();
    std::size_t slot = 0, walked = 0;
    if (chat) {
        for (const auto& [id, nickname] : chat->PlayersInPrivateRoom()) {
            if (walked++ >= cap) break;
            if (id == own || slot >= allyHeroList.size()) continue;
            HeroIdentity* ally = allyHeroList[slot++].get();
            // Recorded before the null check so that index i in the id list still means slot i
            // when a slot has no actor.
            allyHeroIdList.push_back(id);
            if (!ally) continue;
            ally->gameObject().SetActive(true);
            ally->SettingBaseRaidController(this);
            const auto& wings = chat->WingIndicesInPrivateRoom();
            const auto wing = wings.find(id);
            // A member without a wing entry gets -1, the index that selects no wing.
            ally->Reset(false, false, Entry(chat->ClassesInPrivateRoom(), id), Entry(chat->WeaponsInPrivateRoom(), id),
                        Entry(chat->CostumeBInPrivateRoom(), id), Entry(chat->CostumeWInPrivateRoom(), id),
                        Entry(chat->AuraInPrivateRoom(), id), Entry(chat->OrbInPrivateRoom(), id),
                        wing == wings.end() ? -1 : wing->second, false, true);
            if (hud) hud->ResetNameBar(ally, nickname);
        }
    }
    // Continues from the first unused slot; without a ChatManager that is slot 0, so every ally is
    // hidden.
    for (; slot < allyHeroList.size(); ++slot) {
        HeroIdentity* ally = allyHeroList[slot].get();
        if (!ally) continue;
        ally->gameObject().SetActive(false);
        if (hud) hud->ResetNameBar(ally, "");
    }
}

// A position at the origin is treated as not reported yet, and that ally stays where it is.
void BaseRaidController::PlaceAllies(const OrderedMap<std::string, engine::Vector3>& positions, bool immediately) {
    for (std::size_t i = 0; i < allyHeroIdList.size() && i < allyHeroList.size(); ++i) {
        HeroIdentity* ally = allyHeroList[i].get();
        auto at = positions.find(allyHeroIdList[i]);
        if (!ally || at == positions.end() || IsZero(at->second)) continue;
        if (immediately) ally->MoveImmediately(at->second);
        else ally->MoveToDestination(at->second);
    }
}

void BaseRaidController::StepAllies(const OrderedMap<std::string, engine::Vector3>& positions,
                                    const std::function<bool(const std::string& id)>& scores) {
    for (std::size_t i = 0; i < allyHeroIdList.size() && i < allyHeroList.size(); ++i) {
        HeroIdentity* ally = allyHeroList[i].get();
        if (!ally) continue;
        const std::string& id = allyHeroIdList[i];
        auto at = positions.find(id);
        // Compares squared distances, 9 being 3 units squared; an ally exactly 3 units away does
        // not walk. The score is asked only when no walk is needed, so catching up takes priority
        // over attacking.
        if (at != positions.end() && (at->second - ally->transform().position()).sqrMagnitude() > kAllyFollowDistanceSq)
            ally->MoveToDestination(at->second);
        else if (scores(id))
            ally->FakeAttack();
    }
}

void BaseRaidController::CheckMove() {
    UIManager* ui = UIManager::Instance();
    HeroIdentity* hero = heroIdentity.get();
    // While the hero attacks, the touch flag is left set, so the move is carried out once the
    // attack ends instead of being lost.
    if (!ui || !hero || !ui->IsTouchedForMoveRecently || hero->IsAttacking()) return;
    hero->MoveToDestination(ui->MoveDestination);
    ui->IsTouchedForMoveRecently = false;
}

void BaseRaidController::CheckAutoBehavior() {
    HeroIdentity* hero = heroIdentity.get();
    if (hero && !hero->IsAttacking() && !hero->IsRunning()) hero->AttackRaidBossAfterMoveToRaidBoss();
}

void BaseRaidController::MovementInput() {
    if (HeroIdentity* hero = heroIdentity.get()) modeinput::MovementStep(*hero, inputDirection, passed, postEffectVolume.get());
}

int BaseRaidController::FixedStepsDue() {
    fixedAccumulated += engine::Time::deltaTime();
    int steps = 0;
    // The remainder carries over to the next call, which keeps the step rate independent of the
    // frame rate: a 0.05 s frame gives 2 steps and leaves about 0.01 s. Each call adds the frame's
    // time again, so call it at most once a frame.
    while (fixedAccumulated >= kFixedStep) {
        fixedAccumulated -= kFixedStep;
        ++steps;
    }
    return steps;
}

void BaseRaidController::BackKeyBeforeBattle(const std::function<void()>& ask) {
    UIManager* ui = UIManager::Instance();
    if (ui && (ui->IsShowCanvas("Loading Canvas") || ui->IsShowCanvas(UIViewFade::kCanvas))) return;
    // One press closes the first active alert found and stops there; ask runs only when none is
    // open.
    for (UIPopupAlert* alert : engine::FindObjectsOfType<UIPopupAlert>())
        if (alert && alert->gameObject().activeInHierarchy()) {
            alert->Close();
            return;
        }
    ask();
}

// The quitting flag is set before the fade, so other code can see it during the wait. The callback
// is taken by value because it has to outlive the suspension. The dodge flags are written before
// the main scene is requested.
engine::Routine BaseRaidController::LeaveRoutine(bool byHost, std::function<void()> beforeFlags) {
    isQuiting = true;
    if (UIViewFade* fade = uiViewFade.get()) fade->FadeOut(false, kFade);
    co_await engine::WaitForSeconds(kFade);
    if (beforeFlags) beforeFlags();
    if (InterSceneManager* scenes = InterSceneManager::Instance()) {
        scenes->DidRaidDodge = true;
        scenes->DidRaidDodgeBecauseOfHost = byHost;
    }
    if (SceneChangeManager* scenes = SceneChangeManager::Instance()) scenes->LoadMainGame();
}

bool BaseRaidController::HostGone() {
    const ChatManager* chat = ChatManager::Instance();
    const RaidManager* raid = RaidManager::Instance();
    // An empty roster does not count as the host having left, so a list that has not been filled
    // yet gives false.
    return chat && raid && !chat->PlayersInPrivateRoom().empty() &&
           !chat->PlayersInPrivateRoom().contains(raid->CurrentHostPlayerId());
}

std::optional<engine::Vector3> BaseRaidController::OwnPosition() const {
    const HeroIdentity* hero = heroIdentity.get();
    if (!hero) return std::nullopt;
    return hero->transform().position();
}

void BaseRaidController::SendPosition(engine::Vector3 position) {
    if (RaidManager* raid = RaidManager::Instance()) raid->SyncPosition(position);
}

void BaseRaidController::SendScore(const BigInteger& score) {
    if (RaidManager* raid = RaidManager::Instance()) raid->SyncScore(score);
}

engine::Routine BaseRaidController::Countdown() {
    for (int i = 3; i >= 1; --i) {
        if (UIPopupToast* toast = uiPopupToast.get()) toast->ShowToast(UiText("arena_start") + "... " + std::to_string(i), false);
        co_await engine::WaitForSeconds(1);
    }
    // The returned count is dropped on purpose: whole steps accumulated so far are discarded and
    // only a fraction below one step remains.
    FixedStepsDue(); // the run's physics steps count from here
}

// The score is held by value across the frames waited, so what goes out is the figure passed at
// the call. A null hero ends the wait at once, and the score is still sent.
engine::Routine BaseRaidController::FinishLastAttack(BigInteger finalScore) {
    // the hero finishes its last attack before the final score goes out
    while (HeroIdentity* hero = heroIdentity.get()) {
        if (!hero->IsAttacking()) break;
        co_await engine::NextFrame();
    }
    InGameUtil::CharactersStopAttackByDemageDotCoroutine();
    SendScore(finalScore);
}

} // namespace game
