/*
 * Turns a guide-mission row into an object that tests the player's live records and leads to the
 * place where the mission is done. The factory picks the class from the main type; the object then
 * needs its row and a SetMission call before CheckMission or OpenUIPopup, since SetMission parses
 * the sub type and finds the main view. CheckMission compares the count kept on the user record
 * with the row's Value0, and some kinds also accept levels, running buffs, items or stage
 * progress. Those kinds write or report a count themselves, while the rest wait for the stored one
 * to grow.
 */
#include "game/live/GuideMissionKinds.h"

#include "game/backend/ServerNetworkManager.h"
#include "game/live/GuideMissionController.h"
#include "game/model/InventoryModel.h"
#include "game/model/UserModel.h"
#include "game/outgame/OutgameControllerModes.h"
#include "game/outgame/OutgameGearScreens.h"
#include "game/outgame/OutgameGrowthScreens.h"
#include "game/outgame/OutgameSummon.h"
#include "game/shell/JsonHelpers.h"
#include "game/shell/Numbers.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {

/// An id's number: its second "_"-separated part ("weapon_17" is 17); none without one.
std::optional<int64_t> IdNumber(const std::string& id) {
    // With a third part the number ends at the second underscore: in "a_17_b" first is 1 and
    // second is 4, so two characters from position 2 are parsed, giving 17.
    const size_t first = id.find('_');
    if (first == std::string::npos) return std::nullopt;
    const size_t second = id.find('_', first + 1);
    return ParseInt64(id.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1));
}

// Level 1 is where an item starts, so it adds nothing: levels 1, 4 and 6 give 0 + 3 + 5 = 8. The
// sum runs in 64 bits and is clamped, so a large inventory cannot overflow the int32 result, and
// null entries are skipped.
template <class List> int32_t LevelsAboveOne(const List& list) {
    int64_t sum = 0;
    for (const auto& item : list)
        if (item) sum += int64_t{item->Level} - 1;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, 0, std::numeric_limits<int32_t>::max()));
}

// The corner content is hidden before the popup opens. Without a main view the popup still opens.
// The parameter is a plain function pointer, so lambdas passed here cannot capture.
void HideRightTopAnd(void (*open)()) {
    if (UIViewMain* view = UIViewMain::Instance()) view->HideRightTopContent();
    open();
}

} // namespace

// ---- the base -----------------------------------------------------------------------------------------

void GuideMissionBase::SetMission() {
    // An object that was given no row gets a default one, because the derived kinds dereference
    // the model without a check.
    if (!_guideMissionModel) _guideMissionModel = std::make_shared<GuideMissionModel>();
    // The view may not exist yet; the reference then stays empty, and each user of it has to test
    // it first.
    if (!uiViewMain)
        if (UIViewMain* view = UIViewMain::Instance()) uiViewMain = engine::Ref<UIViewMain>(*view);
}

// Static, and silent without a controller, so a check can run while the controller is absent.
void GuideMissionBase::RefreshUI() {
    if (GuideMissionController::HasInstance()) GuideMissionController::Instance()->RefreshUI();
}

// The count lives on the user record, not in the mission object, so replacing the object loses no
// progress. Without a live user it reads as 0.
int32_t GuideMissionBase::Progress() {
    const UserModel* user = ServerNetworkManager::LiveUser();
    return user ? user->CurrentGuideMissionProgress : 0;
}

// The result is never null: an unlisted type gets the base class, whose check and popup do
// nothing. The object still has no row when it is returned.
std::unique_ptr<IGuideMission> MakeGuideMission(GuideMissionType type) {
    switch (type) {
    case GuideMissionType::UPGRADE: return std::make_unique<GuideMissionUpgrade>();
    case GuideMissionType::BUFF: return std::make_unique<GuideMissionBuff>();
    case GuideMissionType::SUMMON: return std::make_unique<GuideMissionSummon>();
    case GuideMissionType::ACHIEVE: return std::make_unique<GuideMissionAchieve>();
    case GuideMissionType::EQUIPED: return std::make_unique<GuideMissionEquiped>();
    case GuideMissionType::KILL: return std::make_unique<GuideMissionKill>();
    case GuideMissionType::CONTENT: return std::make_unique<GuideMissionContent>();
    default: return std::make_unique<GuideMissionBase>();
    }
}

// ---- upgrade ------------------------------------------------------------------------------------------

void GuideMissionUpgrade::SetMission() {
    // The base call has to come first, since the next line reads the model it guarantees.
    GuideMissionBase::SetMission();
    upgradeType = EnumHelper::Parse(_guideMissionModel->GuideMissionSubType, UpgradeType::ATTACK_POWER);
    switch (upgradeType) {
    case UpgradeType::SKILL_01:
    case UpgradeType::SKILL_02:
    case UpgradeType::SKILL_03: openPage = Page::Skills; break;
    case UpgradeType::WEAPON: openPage = Page::Weapons; break;
    case UpgradeType::CLASS: openPage = Page::Classes; break;
    case UpgradeType::ATTACK_POWER:
    case UpgradeType::CRITICAL_POWER:
    case UpgradeType::CRITICAL_ATTACK_CHANCE:
    case UpgradeType::SUPER_POWER:
    case UpgradeType::SUPER_ATTACK_CHANCE:
    case UpgradeType::ULTIMATE_POWER:
    case UpgradeType::ULTIMATE_ATTACK_CHANCE:
    case UpgradeType::HYPER_POWER:
    case UpgradeType::HYPER_ATTACK_CHANCE: openPage = Page::Stats; break;
    default: break; // the action stays as it was
    }
}

// Reads and returns a level; despite the name it stores nothing. Missing records count as 0, which
// keeps a mission with a positive Value0 open until the data is there.
int32_t GuideMissionUpgrade::SetCurrentLevel(UpgradeType type) {
    const UserModel* user = ServerNetworkManager::LiveUser();
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    if (!user) return 0;
    const UpgradeModel& u = user->Upgrade;
    // The skill list may be shorter than three or hold null slots; both count as level 0.
    auto skill = [&](size_t i) { return i < user->SkillInfo.size() && user->SkillInfo[i] ? user->SkillInfo[i]->Level : 0; };
    switch (type) {
    case UpgradeType::ATTACK_POWER: return u.BaseAttackLevel;
    case UpgradeType::CRITICAL_POWER: return u.CriticalAttackLevel;
    case UpgradeType::CRITICAL_ATTACK_CHANCE: return u.CriticalChanceLevel;
    case UpgradeType::SUPER_POWER: return u.SuperAttackLevel;
    case UpgradeType::SUPER_ATTACK_CHANCE: return u.SuperChanceLevel;
    case UpgradeType::ULTIMATE_POWER: return u.UltimateAttackLevel;
    case UpgradeType::ULTIMATE_ATTACK_CHANCE: return u.UltimateChanceLevel;
    case UpgradeType::HYPER_POWER: return u.HyperAttackLevel;
    case UpgradeType::HYPER_ATTACK_CHANCE: return u.HyperChanceLevel;
    case UpgradeType::SKILL_01: return skill(0);
    case UpgradeType::SKILL_02: return skill(1);
    case UpgradeType::SKILL_03: return skill(2);
    // Weapons and classes are judged by the levels gained across the whole list, not by the best
    // single item.
    case UpgradeType::WEAPON: return inventory ? LevelsAboveOne(inventory->WeaponList) : 0;
    case UpgradeType::CLASS: return inventory ? LevelsAboveOne(inventory->ClassList) : 0;
    default: return 0;
    }
}

// The clear flag is assigned anew on each check, so unlike in the other kinds it can fall back to
// false. With Value0 at 30, level 29 is open and level 30 is clear. The level is reported whether
// or not the mission is clear, which lets the chain show partial progress.
void GuideMissionUpgrade::CheckMission() {
    const int32_t level = SetCurrentLevel(upgradeType);
    isMissionClear = level >= _guideMissionModel->Value0;
    GuideMissionController::Report(GuideMissionType::UPGRADE, upgradeType, level);
}

void GuideMissionUpgrade::OpenUIPopup() {
    switch (openPage) {
    case Page::Stats: HideRightTopAnd([] { OutgameGrowthScreens::ShowUpgradePopup(0); }); break;
    case Page::Skills: HideRightTopAnd([] { OutgameGrowthScreens::ShowUpgradePopup(2); }); break;
    case Page::Weapons: OutgameGearScreens::ShowEquipmentPopup(0); break;
    case Page::Classes: OutgameGearScreens::ShowEquipmentPopup(1); break;
    case Page::None: break;
    }
}

// ---- buff ---------------------------------------------------------------------------------------------

void GuideMissionBuff::SetMission() {
    GuideMissionBase::SetMission();
    buffType = EnumHelper::Parse(_guideMissionModel->GuideMissionSubType, BuffType::ATK);
}

// A stored count equal to Value0 clears at once. Otherwise the mission clears when the wanted buff
// is running or the player owns a basic package, whichever buff the row names.
void GuideMissionBuff::CheckMission() {
    if (Progress() == _guideMissionModel->Value0) {
        isMissionClear = true;
    } else {
        const BuffManager* buffs = BuffManager::Instance();
        // Stays 0 without a buff manager or for a buff kind not tested below, so only a purchased
        // package can then clear the mission.
        int32_t left = 0;
        if (buffs) {
            if (buffType == BuffType::ATK) left = buffs->AttackBuffTimeLeftSecond();
            if (buffType == BuffType::GOLD) left = buffs->GoldBuffTimeLeftSecond();
            if (buffType == BuffType::SPEED) left = buffs->SpeedBuffTimeLeftSecond();
        }
        const ServerNetworkManager* backend = ServerNetworkManager::Instance();
        if (left > 0 || (backend && !backend->PurchasedBasicPackageList().empty())) {
            isMissionClear = true;
            // The target is written straight to the user record, so the next check passes on the
            // count alone, even after the buff has run out.
            if (UserModel* user = ServerNetworkManager::LiveUser()) user->CurrentGuideMissionProgress = _guideMissionModel->Value0;
        }
    }
    // The flag is not lowered in this class, so once clear, each further check removes the pointer
    // and redraws the widget again.
    if (!isMissionClear) return;
    if (uiViewMain) uiViewMain->DestoryGuideMissionTargetPointer();
    RefreshUI();
}

// A buff has no popup to open; a pointer on the main view shows where to tap.
void GuideMissionBuff::OpenUIPopup() {
    UIViewMain* view = uiViewMain.get();
    if (!view) return;
    const BuffType kind = buffType;
    GuideMissionController* chain = GuideMissionController::HasInstance() ? GuideMissionController::Instance() : nullptr;
    if (chain && chain->IsFirstPointer) {
        // Cleared before anything else, so the first pointer is handled once and later taps go
        // straight to placing the new one.
        chain->IsFirstPointer = false;
        // the first pointer goes first; the new one waits for its routine to stop
        if (view->_guideMissionTargetPointer && view->IsGuidePointerMoving()) {
            // The callback may run after this call has returned, so it holds a checked reference
            // to the view and a copy of the kind instead of reaching back into this mission
            // object.
            engine::Ref<UIViewMain> at(*view);
            view->DestoryGuideMissionTargetPointer([at, kind] {
                if (UIViewMain* v = at.get()) v->SetGuideMissionTargetPointer(kind, MobType::None, -55, -65);
            });
            // The callback places the pointer; falling through would place a second one.
            return;
        }
        view->DestoryGuideMissionTargetPointer();
    }
    view->SetGuideMissionTargetPointer(kind, MobType::None, -55, -65);
}

// ---- summon -------------------------------------------------------------------------------------------

void GuideMissionSummon::SetMission() {
    GuideMissionBase::SetMission();
    summonType = EnumHelper::Parse(_guideMissionModel->GuideMissionSubType, SummonType::NONE);
    // Negative values become NONE, for which no popup tab is chosen.
    if (static_cast<int>(summonType) < 0) summonType = SummonType::NONE;
}

// Purely count driven: the summon kind plays no part here and matters only for the popup. A Value0
// of 0 clears on the first check.
void GuideMissionSummon::CheckMission() {
    if (Progress() < _guideMissionModel->Value0) return;
    isMissionClear = true;
    RefreshUI();
}

void GuideMissionSummon::OpenUIPopup() {
    // -1 stands for no tab, so an unlisted kind opens nothing.
    int32_t tab = -1;
    switch (summonType) {
    case SummonType::WEAPON:
    case SummonType::CLASS:
    case SummonType::PET: tab = 0; break;
    case SummonType::RELIC:
    case SummonType::LEGEMDARY_RELIC:
    case SummonType::RUNE: tab = 1; break;
    case SummonType::MERCENARY: tab = 2; break;
    case SummonType::AURA: tab = 3; break;
    default: break;
    }
    if (tab >= 0) OutgameSummon::ShowSummon2Popup(tab);
}

// ---- achieve ------------------------------------------------------------------------------------------

void GuideMissionAchieve::CheckMission() {
    // There is no sub type to read, so the base SetMission is enough and the stored count alone
    // decides.
    if (Progress() < _guideMissionModel->Value0) return;
    isMissionClear = true;
    RefreshUI();
}

void GuideMissionAchieve::OpenUIPopup() { OutgameGrowthScreens::ShowAchievementPopup(); }

// ---- equip --------------------------------------------------------------------------------------------

void GuideMissionEquiped::SetMission() {
    GuideMissionBase::SetMission();
    itemType = EnumHelper::Parse(_guideMissionModel->GuideMissionSubType, GameItemType::None);
    // Values under 100 are treated as no item kind; OwnsItem then depends on Value1 alone, and no
    // screen opens.
    if (static_cast<int>(itemType) < 100) itemType = GameItemType::None;
}

bool GuideMissionEquiped::OwnsItem() const {
    const InventoryModel* inv = ServerNetworkManager::LiveInventory();
    const int64_t need = _guideMissionModel->Value1;
    if (!inv) return false;
    // An id without a number fails even when the needed number is 0. With Value1 at 5, "weapon_17"
    // passes and "weapon_4" does not.
    auto atLeast = [need](const std::string& id) {
        auto n = IdNumber(id);
        return n && *n >= need;
    };
    switch (itemType) {
    // Any owned pet will do, while the kinds below must have the item selected.
    case GameItemType::PET:
        for (const auto& pet : inv->PetList)
            if (pet && atLeast(pet->Id)) return true;
        return false;
    case GameItemType::WEAPON: return inv->SelectedWeapon && atLeast(inv->SelectedWeapon->Id);
    case GameItemType::CLASS: return inv->SelectedClass && atLeast(inv->SelectedClass->Id);
    case GameItemType::MERCENARY: return inv->SelectedMercenary() && atLeast(inv->SelectedMercenary()->Id);
    case GameItemType::AURA: return atLeast(inv->AuraId);
    // Without a testable kind, a row that asks for no number counts as fulfilled.
    default: return need <= 0;
    }
}

// Either test is enough: the item in the player's hands, or a stored count that has reached
// Value0.
void GuideMissionEquiped::CheckMission() {
    if (!OwnsItem() && Progress() < _guideMissionModel->Value0) return;
    isMissionClear = true;
    // Reports the full target, because OwnsItem can clear the mission while the stored count is
    // still lower.
    GuideMissionController::Report(GuideMissionType::EQUIPED, itemType, _guideMissionModel->Value0);
    RefreshUI();
}

void GuideMissionEquiped::OpenUIPopup() {
    switch (itemType) {
    case GameItemType::WEAPON: OutgameGearScreens::ShowEquipmentPopup(0); break;
    case GameItemType::CLASS: OutgameGearScreens::ShowEquipmentPopup(1); break;
    case GameItemType::MERCENARY: OutgameGearScreens::ShowEquipmentPopup(4); break;
    case GameItemType::AURA: OutgameGearScreens::ShowEquipmentPopup(5); break;
    case GameItemType::PET: OutgameGearScreens::ShowPetPopup(); break;
    default: break;
    }
}

// ---- kill ---------------------------------------------------------------------------------------------

void GuideMissionKill::SetMission() {
    GuideMissionBase::SetMission();
    mobType = EnumHelper::Parse(_guideMissionModel->GuideMissionSubType, MobType::None);
}

// A boss mission also clears from stage progress, which covers a boss beaten before the mission
// became current. The comparison is strict: with Value1 at 20, progress 20 is still open and 21
// clears.
void GuideMissionKill::CheckMission() {
    if (Progress() >= _guideMissionModel->Value0) {
        isMissionClear = true;
    } else if (mobType == MobType::BOSS) {
        const UserModel* user = ServerNetworkManager::LiveUser();
        if (user && user->StageProgress > _guideMissionModel->Value1) {
            isMissionClear = true;
            // The kill itself may not have been counted, so the whole target is reported.
            GuideMissionController::Report(GuideMissionType::KILL, MobType::BOSS, _guideMissionModel->Value0);
        }
    }
    if (!isMissionClear) return;
    if (uiViewMain) uiViewMain->DestoryGuideMissionTargetPointer();
    RefreshUI();
}

// Only a boss has a fixed place to point at; other mob kinds leave the tap without effect.
void GuideMissionKill::OpenUIPopup() {
    if (mobType == MobType::BOSS && uiViewMain) uiViewMain->SetGuideMissionTargetPointer(BuffType::NONE, mobType, 85, 75);
}

// ---- content ------------------------------------------------------------------------------------------

void GuideMissionContent::SetMission() {
    GuideMissionBase::SetMission();
    contentType = EnumHelper::Parse(_guideMissionModel->GuideMissionSubType, ContentType::None);
}

void GuideMissionContent::CheckMission() {
    if (Progress() < _guideMissionModel->Value0) return;
    isMissionClear = true;
    RefreshUI();
}

void GuideMissionContent::OpenUIPopup() {
    // The parsed content type is not consulted, as the arena is the one content the enumeration
    // names.
    if (OutgameControllerModes* modes = OutgameControllerModes::Instance()) modes->ShowArenaPopup();
}

} // namespace game
