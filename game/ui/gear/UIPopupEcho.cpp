/*
 * Draws the echo screen and passes its clicks on: a list of echo rows, a set of equip slots, and a
 * gauge of kills towards saved echo stones. Clicks on rows and slots find the screen, which hands
 * the action to OutgameController; AfterAction then rebinds the rows that exist. Refresh instead
 * destroys and rebuilds the rows, for opening and for a change of sort order. Whatever is drawn is
 * read from the live user, inventory and setting models at that moment. isChanged gathers the
 * player's actions, so that closing syncs the player data once.
 */
#include "game/ui/gear/UIPopupEcho.h"

#include <algorithm>
#include <cmath>

#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Prototype.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/ClassModel.h"
#include "game/model/EchoModel.h"
#include "game/model/InventoryModel.h"
#include "game/model/SettingModel.h"
#include "game/model/UserModel.h"
#include "game/modes/IngameMainController.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/RecordLookup.h"
#include "game/shell/Format.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/Numbers.h"
#include "game/shell/SoftNumber.h"
#include "game/ui/UiText.h"
#include "game/ui/gear/GearRowText.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

using namespace gear;

namespace {

// Rows and slots keep no pointer to the screen; their click handlers look it up here and drop the
// click on null.
UIPopupEcho* EchoPopup() { return engine::FindObjectOfType<UIPopupEcho>(true); }

const EchoInfoModel* EchoRow(const std::string& id) {
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (!balance) return nullptr;
    auto row = balance->EchoInfoList.FindById(id);
    return row.get();
}

// Takes finished strings because the two callers write numbers differently: owned echoes go
// through NumberText, echoes not owned show the table's values. The equipped attack stands on the
// first line, the possession critical on the second.
std::string StatText(const std::string& attack, const std::string& critical) {
    return UiText("Orb_EquipedStat_Text") + " " + Format(UiText("rune_atk_upgrade_desc"), attack) + "\n" +
           UiText("Orb_PossessionStat_Text") + " " + Format(UiText("Orb_Possession_Stat_ExceedCrit"), critical);
}

// The number in the best class's id after "class_"; 0 without a class.
int32_t BestClassNumber() {
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    auto best = inventory ? inventory->BestClass() : nullptr;
    // An id of six characters or fewer has nothing after the prefix, and the check also keeps
    // substr in range. The prefix is skipped by length, not compared: "class_12" gives 12, and a
    // rest that does not parse gives 0.
    if (!best || best->Id.size() <= 6) return 0;
    return ParseInt32(std::string_view(best->Id).substr(6)).value_or(0);
}

} // namespace

// ---- the echo row -----------------------------------------------------------------------------------

std::string ListItemEcho::NumberText(double value) {
    // Above the threshold the decimals are cut off, not rounded, before the big-number text is
    // made; at or below it the value keeps two decimals, so 3 reads 3.00.
    if (value > FormatChangeNum) return Big(BigInteger(TruncateToInt64(value)));
    return Format("{0:F2}", RoundHalfEven(value, 2));
}

// Stands in for LevelUpCost while there is no owned model to ask. A base of 10100 gives 20200 /
// 5050 = 4; a base of 1000 gives about 0.4, which rounds to 0 and is raised to 1. A missing base
// (0) therefore also shows 1.
float ListItemEcho::EstimatedFirstCost(float costBase) {
    const float estimate = RoundHalfEven(2.0f * costBase / 5050.0f, 0);
    return std::max(1.0f, estimate);
}

// Binds a row from scratch and may run many times on the same row, so both branches set the labels
// and buttons they share. BindEchoRow supplies the arguments; for an echo not owned it passes
// level 1 and count 0.
void ListItemEcho::UpdateEntity(const std::string& echoId, int32_t level, int32_t itemCount, bool isOwned, bool isEquipped,
                                bool isMainEcho) {
    id = echoId;
    // Cleared first because only the owned branch can set it again; a value left from an earlier
    // bind would let OnMergeButtonClicked through.
    _isAvailableMerge = false;
    const int32_t tail = Tail(id);
    _curEchoInfoModel = EchoRow(id);
    if (_curEchoInfoModel) {
        SetSprite(echoIcon, "Thumbnails/" + id);
        SetLabel(rankInfoText, RankName(tail));
    }
    SetLabel(countInfoText, "x" + std::to_string(itemCount));
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    // Without settings both limits are 0: an owned echo then reads as max level, its level-up
    // button is disabled and its merge button hidden.
    const int32_t maxLevel = setting ? setting->MaxEchoLevel : 0;
    const int32_t total = setting ? setting->TotalEchoCount : 0;
    const std::string name = ItemName("echo_name_", id);
    if (isOwned) {
        _curEchoModel = inventory ? lookup::FindById(inventory->EchoList, id) : nullptr;
        if (_curEchoModel) itemModel = _curEchoModel;
        const double a = _curEchoModel ? _curEchoModel->EchoAttackMultiplier() : 0;
        const float c = _curEchoModel ? _curEchoModel->AllCriticalPower() : 0;
        SetLabel(statValueText, StatText(NumberText(a), NumberText(c)));
        // The max level itself already counts as finished: with a max of 100, level 99 shows the
        // level line and 100 the max line. The level-up button below uses the same comparison.
        SetLabel(echoNameAndLevelText, level < maxLevel ? LevelLine(name, level) : MaxLevelLine(name));
        ShowButton(equipButton, !isEquipped);
        Show(equipedButton, isEquipped);
        // every copy counts, the slotted one too
        if (tail < total) {
            ShowButton(mergeButton, true);
            _isAvailableMerge = itemCount >= 5;
        } else {
            // The echo whose number equals the total is the last one, so there is no higher echo
            // to merge into. With a total of 20, number 19 still has the button and number 20 does
            // not.
            ShowButton(mergeButton, false);
        }
        SetLabel(mergeInfoText, MergeLine(_isAvailableMerge, tail, itemCount));
        Interactable(mergeButton, _isAvailableMerge);
        const int32_t cost = _curEchoModel ? _curEchoModel->LevelUpCost() : 0;
        SetLabel(levelUpText, Big(BigInteger(cost)));
        // The cost >= 0 test matters because a negative cost would pass the stone comparison with
        // any balance.
        Interactable(levelUpButton, inventory && cost >= 0 && inventory->EchoStone >= cost && level < maxLevel);
    } else {
        SetLabel(echoNameAndLevelText, LevelLine(name, level));
        // The table holds these values as text; a missing row or text that does not parse shows as
        // 0.
        const float attack = _curEchoInfoModel ? ParseFloat(_curEchoInfoModel->AttackPower).value_or(0) : 0;
        const float critical = _curEchoInfoModel ? ParseFloat(_curEchoInfoModel->AllcriticalPower).value_or(0) : 0;
        SetLabel(statValueText, StatText(ToInvariantString(attack), ToInvariantString(critical)));
        SetLabel(mergeInfoText, MergeLine(false, tail, 0));
        Interactable(mergeButton, false);
        ShowButton(equipButton, true);
        Show(equipedButton, false);
        // The cost base is looked up by the echo's rank, and the first matching row wins. With no
        // match it stays 0 and the estimate falls back to its minimum of 1.
        float base = 0;
        if (const BalanceInfoManager* balance = BalanceInfoManager::Instance(); balance && _curEchoInfoModel)
            for (const auto& row : balance->EchoLevelUpCostBase)
                if (row && row->Rank == _curEchoInfoModel->Rank) {
                    base = ParseFloat(row->Value).value_or(0);
                    break;
                }
        const LanguageManager* language = LanguageManager::Instance();
        const SoftNumber cost(EstimatedFirstCost(base));
        SetLabel(levelUpText, language ? language->NumberToString(cost) : cost.ToString());
        Interactable(levelUpButton, false);
    }
    // Only an equipped echo can become the main one. On the current main echo the button stays
    // visible but disabled, and its label says it is already selected.
    ShowButton(setMainEchoButton, isOwned && isEquipped);
    Interactable(setMainEchoButton, !isMainEcho);
    SetLabel(setMainEchoText, UiText(isMainEcho ? "Echo_UI_current_selected" : "Echo_UI_character_select"));
    Show(lockPanel, !isOwned);
}

void ListItemEcho::OnEquipButtonClicked() {
    UIPopupEcho* popup = EchoPopup();
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    // The size of the equipped list is used as the index of the next free slot: with two echoes
    // equipped, slot 2 is tested. Once every configured slot is filled, the index lies past the
    // unlock table, which CheckSlotLock reports as locked, so a full set also ends here.
    if (!popup || !inventory) return;
    // only into the next free slot, and only while it is open
    if (popup->CheckSlotLock(static_cast<int32_t>(inventory->EquippedEchoList.size()))) return;
    popup->RequestEquipEcho(_curEchoInfoModel ? _curEchoInfoModel->Id : id);
}

void ListItemEcho::OnMergeButtonClicked() {
    // Relies on the flag from the last UpdateEntity, so a row must be rebound whenever its count
    // changes.
    if (!_isAvailableMerge) return;
    if (UIPopupEcho* popup = EchoPopup()) popup->RequestMergeEcho(id);
}

void ListItemEcho::OnLevelUpButtonClicked() {
    // Cost and level are not tested here; UpdateEntity expresses both through the button's
    // interactable state.
    if (UIPopupEcho* popup = EchoPopup()) popup->RequestUpgradeEcho(id);
}

void ListItemEcho::OnSetMainButtonClicked() {
    if (UIPopupEcho* popup = EchoPopup()) popup->SetMainEcho(id);
}

// ---- the slot ---------------------------------------------------------------------------------------

void ListItemEchoSlot::UpdateEntity(UIPopupEcho& uiPopupEcho, const std::string& echoId, int32_t slotIndex) {
    // The lock is worked out again at every bind, so a slot opens on the next redraw after the
    // best class has risen. A slot with no entry in the unlock table is locked too, but its lock
    // text is left alone because there is no rank to name.
    const bool locked = uiPopupEcho.CheckSlotLock(slotIndex);
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    if (locked && setting && slotIndex >= 0 && static_cast<size_t>(slotIndex) < setting->EchoSlotUnlockRank.size())
        SetLabel(lockText, Format(UiText("unlock_at_class"), RankName(setting->EchoSlotUnlockRank[static_cast<size_t>(slotIndex)])));
    Show(lockCover, locked);
    if (thumbnailImage) Show(engine::Ref<engine::SceneObject>(thumbnailImage->gameObject()), !echoId.empty());
    ShowButton(removeButton, !echoId.empty());
    if (!echoId.empty()) SetSprite(thumbnailImage, "Thumbnails/" + echoId);
    // Kept for the remove click; an empty id marks an empty slot and makes that click do nothing.
    itemId = echoId;
}

void ListItemEchoSlot::OnRemoveButtonClick() {
    if (itemId.empty()) return;
    if (UIPopupEcho* popup = EchoPopup()) popup->RemoveEchoFromSlot(itemId);
}

// ---- the screen -------------------------------------------------------------------------------------

UIViewMain* UIPopupEcho::MainView() {
    // Looked up on first use and kept; while no main view exists the lookup is repeated on the
    // next call, so callers must test for null.
    if (!_uiVieMain) {
        if (UIViewMain* main = UIViewMain::Instance()) _uiVieMain = Ref<UIViewMain>(*main);
    }
    return _uiVieMain.get();
}

void UIPopupEcho::Open() {
    UIPopup::Open();
    if (UIViewMain* main = MainView()) {
        // Close undoes these two changes to the main view; CloseWithOutShowRightTopContent leaves
        // them in place.
        main->HideRightTopContent();
        main->SetEchoStoneActive(true);
    }
    Show(infoBox, false);
    // Must come before Refresh, which builds the rows in the order that Init reads from the
    // preferences.
    Init();
    Refresh();
}

void UIPopupEcho::Init() {
    _isDescendingOrder = engine::Prefs::GetInt(kOrderKey, 0) != 0;
    RefreshSortOrderIcon();
}

void UIPopupEcho::RefreshSortOrderIcon() {
    Show(_descendingIcon, _isDescendingOrder);
    Show(_ascendingIcon, !_isDescendingOrder);
}

// Collects the rows into a separate vector, so that Refresh can destroy them without walking the
// child list at the same time. Children already destroyed are skipped, which keeps a later rebind
// off the rows of an earlier build.
std::vector<ListItemEcho*> UIPopupEcho::Rows() const {
    std::vector<ListItemEcho*> rows;
    if (!echoParentTransform) return rows;
    for (auto& child : echoParentTransform->gameObject().children())
        if (auto* row = !child || child->IsDestroyed() ? nullptr : child->GetComponent<ListItemEcho>()) rows.push_back(row);
    return rows;
}

// The full rebuild. Row order is fixed by the order of creation, so a new sort order needs this
// and not RefreshNonDestructive.
void UIPopupEcho::Refresh() {
    for (ListItemEcho* row : Rows()) engine::Destroy(row->gameObject());
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    // a remote count beyond the table lists the rows there are
    const int32_t count = setting && balance ? std::min<int32_t>(setting->TotalEchoCount, static_cast<int32_t>(balance->EchoInfoList.size())) : 0;
    // With a count of 3, descending creates rows 2, 1, 0 and ascending 0, 1, 2.
    if (_isDescendingOrder)
        for (int32_t i = count - 1; i >= 0; --i) RefreshListItem(i);
    else
        for (int32_t i = 0; i < count; ++i) RefreshListItem(i);
    RefreshSlots();
    RefreshEchoStoneProgress();
    RefreshRedDot();
    RefreshAllMerge();
}

namespace {

void BindEchoRow(ListItemEcho& row, const std::string& id) {
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    auto owned = inventory ? lookup::FindById(inventory->EchoList, id) : nullptr;
    if (!owned) {
        row.UpdateEntity(id, 1, 0, false, false, false);
        return;
    }
    // The inventory needs no test here, since an owned echo can only have come from it. The main
    // echo may be unset, and then no row is marked as main.
    const auto& main = inventory->MainEcho();
    row.UpdateEntity(id, owned->Level, owned->Count, true, inventory->IsEquippedEcho(id), main && main->Id == id);
}

} // namespace

void UIPopupEcho::RefreshListItem(int32_t index) {
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    const EchoInfoModel* info = balance ? balance->EchoInfoList.At(index) : nullptr;
    if (!info || !listItemPrefab || !echoParentTransform) return;
    engine::ui::RectTransform* made = engine::ui::Prototype::Instantiate(*listItemPrefab, echoParentTransform->gameObject());
    if (!made) return;
    if (auto* row = made->gameObject().GetComponent<ListItemEcho>()) BindEchoRow(*row, info->Id);
}

// Used after player actions: the row objects stay and are only bound again. An equip click arrives
// here from inside the row's own handler, so that row must still exist when the call returns. New
// flags are not cleared on this path.
void UIPopupEcho::RefreshNonDestructive() {
    for (ListItemEcho* row : Rows()) BindEchoRow(*row, row->Id());
    RefreshSlots();
    RefreshAllMerge();
}

void UIPopupEcho::RefreshSlots() {
    const UserModel* user = ServerNetworkManager::LiveUser();
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    const double v = user ? user->EchoAttackBonus : 0;
    const std::string total = v > ListItemEcho::FormatChangeNum ? Big(BigInteger(TruncateToInt64(v))) : Format("{0:F2}", v);
    SetLabel(totalAttackText, Format(UiText("wing_atk_bonus"), total));
    for (size_t i = 0; i < itemSlotList.size(); ++i) {
        ListItemEchoSlot* slot = itemSlotList[i].get();
        if (!slot) continue;
        // Starts empty for each slot, so slots past the equipped list are drawn as empty. With two
        // echoes equipped, slots 0 and 1 get ids and slot 2 onwards get none.
        std::string id;
        if (inventory && i < inventory->EquippedEchoList.size() && inventory->EquippedEchoList[i]) id = inventory->EquippedEchoList[i]->Id;
        slot->UpdateEntity(*this, id, static_cast<int32_t>(i));
    }
}

// Finds the reward row for the current world and shows the kill count against that row's goal.
// Stage indexes 0 to 19 are world 1 and 20 to 39 world 2; without a battle, world 1 is used.
void UIPopupEcho::RefreshEchoStoneProgress() {
    const UserModel* user = ServerNetworkManager::LiveUser();
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    const IngameMainController* battle = IngameMainController::Instance();
    if (!user || !balance) return;
    // 20 stages to a world here, whatever the remote setting says
    const int64_t world = (battle ? battle->currentStageIndex : 1) / 20 + 1;
    for (const auto& row : balance->RewardEchoStone) {
        if (!row) continue;
        // Both bounds are inclusive, and the first row that contains the world is used. An end
        // that does not parse becomes -1, so such a row never matches.
        const int64_t start = ParseInt64(row->StartRegionId).value_or(-1), end = ParseInt64(row->EndRegionId).value_or(-1);
        if (start > world || world > end) continue;
        // A goal of 0 or less shows an empty gauge instead of dividing by it. 30 kills towards a
        // goal of 120 set the slider to 0.25.
        const int64_t kills = ParseInt64(row->KillMonster).value_or(0);
        if (echoStoneSlider)
            echoStoneSlider->SetValueWithoutNotify(kills > 0 ? static_cast<float>(user->EchoKillCount) / static_cast<float>(kills) : 0);
        SetLabel(echoStoneProgressText, Format("{0}/{1}", user->EchoKillCount, row->KillMonster));
        break;
    }
    // Runs even when no reward row matched; in that case the gauge and its text keep what they
    // showed before.
    SetLabel(savedEchoStoneText, Format(UiText("desc_Echo_reward_stone_count"), user->SavedEchoStone));
    Interactable(takeSavedEchoStoneBtn, user->SavedEchoStone > 0);
    // Update compares against these two values. They are set only after a real draw, so a return
    // above for missing models leaves them unchanged.
    drawnKills = user->EchoKillCount;
    drawnSaved = user->SavedEchoStone;
}

// Draws nothing: it marks all owned echoes as seen. Since only Refresh calls it, an echo that
// becomes new while the screen is open keeps its flag until the next full rebuild.
void UIPopupEcho::RefreshRedDot() {
    if (InventoryModel* inventory = ServerNetworkManager::LiveInventory())
        for (const auto& echo : inventory->EchoList)
            if (echo) echo->IsNew = false;
}

// One echo with five copies is enough to enable merging all, unless it is the last echo, which
// cannot be merged. This must stay in step with the row's own merge rule in UpdateEntity.
void UIPopupEcho::RefreshAllMerge() {
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    bool possible = false;
    if (inventory && setting)
        for (const auto& echo : inventory->EchoList)
            possible = possible || (echo && echo->Count >= 5 && Tail(echo->Id) != setting->TotalEchoCount);
    Interactable(allMergeBtn, possible);
}

// Answers locked whenever it cannot tell: no settings, a negative index, or an index past the
// unlock table. Otherwise the best class number must reach the slot's rank: for rank 3, class 2 is
// locked and class 3 open. Having no class counts as 0.
bool UIPopupEcho::CheckSlotLock(int32_t slotIndex) const {
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    if (!setting || slotIndex < 0 || static_cast<size_t>(slotIndex) >= setting->EchoSlotUnlockRank.size()) return true;
    return BestClassNumber() < setting->EchoSlotUnlockRank[static_cast<size_t>(slotIndex)];
}

// Shared end of the actions sent to the controller. It redraws from the live models, so it must
// run after they have changed, and it marks the player data for the sync on close.
void UIPopupEcho::AfterAction() {
    RefreshNonDestructive();
    isChanged = true;
}

void UIPopupEcho::RequestEquipEcho(const std::string& echoId) {
    if (OutgameController* c = OutgameController::Instance()) c->AddEchoToSlot(echoId);
    AfterAction();
}

void UIPopupEcho::SetMainEcho(const std::string& echoId) {
    if (OutgameController* c = OutgameController::Instance()) c->SetMainEcho(echoId);
    AfterAction();
}

void UIPopupEcho::RemoveEchoFromSlot(const std::string& echoId) {
    // The id may be a reference to the slot's own itemId, which AfterAction rewrites while
    // redrawing the slots; use it before that call, not after.
    if (OutgameController* c = OutgameController::Instance()) c->RemoveEchoFromSlot(echoId);
    AfterAction();
}

void UIPopupEcho::RequestMergeEcho(const std::string& echoId) {
    // Merging and levelling up redraw from the controller's callback, whereas equipping, removing
    // and choosing the main echo redraw as soon as the call returns.
    if (OutgameController* c = OutgameController::Instance()) c->MergeEcho(echoId, [this] { AfterAction(); });
}

void UIPopupEcho::RequestMergeAllEcho() {
    if (OutgameController* c = OutgameController::Instance()) c->MergeAllEcho([this] { AfterAction(); });
}

void UIPopupEcho::RequestUpgradeEcho(const std::string& echoId) {
    if (OutgameController* c = OutgameController::Instance()) c->LevelUpEcho(echoId, [this] { AfterAction(); });
}

void UIPopupEcho::OnSortOrderChangeClicked() {
    _isDescendingOrder = !_isDescendingOrder;
    // Saved at once, so that Init finds the same order the next time the screen opens.
    engine::Prefs::SetInt(kOrderKey, _isDescendingOrder ? 1 : 0);
    RefreshSortOrderIcon();
    Refresh();
}

void UIPopupEcho::OnTakeSavedEchoStoneClicked() {
    UserModel* user = ServerNetworkManager::LiveUser();
    InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    if (!user || !inventory || user->SavedEchoStone <= 0) return;
    // The stones must be added before the saved count is cleared; the other way round would add 0.
    // With 40 held and 15 saved, the result is 55 held and 0 saved.
    inventory->EchoStone += user->SavedEchoStone;
    user->SavedEchoStone = 0;
    // No redraw is needed here for the saved count: Update sees that it differs from drawnSaved
    // and refreshes the gauge, the saved text and the take button.
    isChanged = true;
}

void UIPopupEcho::OnInfoBoxClicked() { Show(infoBox, true); }
void UIPopupEcho::OnInfoBoxCloseClicked() { Show(infoBox, false); }

void UIPopupEcho::Update() {
    // the hunt fills the gauge while the screen is shown
    const UserModel* user = ServerNetworkManager::LiveUser();
    // Redraws only when a count has moved, so the labels are not rebuilt in every frame.
    if (user && (user->EchoKillCount != drawnKills || user->SavedEchoStone != drawnSaved)) RefreshEchoStoneProgress();
}

void UIPopupEcho::Close() {
    // A refused close changes nothing: no sync is made and isChanged stays set for the next
    // attempt.
    if (!CanClose()) return;
    UIPopup::Close();
    if (isChanged)
        if (OutgameController* c = OutgameController::Instance()) c->SyncPlayerData(false, "UIPopupEcho");
    // Reset so that closing again without a new action does not sync again.
    isChanged = false;
    if (UIViewMain* main = MainView()) {
        main->ShowRightTopContent();
        main->SetEchoStoneActive(false);
        main->RefreshMenuGroup();
    }
}

// Same close and sync, but the main view stays as Open left it, with the top right content hidden
// and the echo stone display on. A change to the sync in Close belongs here as well.
void UIPopupEcho::CloseWithOutShowRightTopContent() {
    if (!CanClose()) return;
    UIPopup::Close();
    if (isChanged)
        if (OutgameController* c = OutgameController::Instance()) c->SyncPlayerData(false, "UIPopupEcho");
    isChanged = false;
}

} // namespace game
