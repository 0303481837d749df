/*
 * Runs a four-tab rune window in which the player equips, merges, upgrades and converts the runes
 * held by the live server model. Choices are kept as rune ids and looked up again in the owned
 * list whenever something is drawn, so a view is rebuilt from the current model and not from a
 * cached object. Player actions go from a button handler to the gear backend, and its callback
 * redraws the parts that changed. Opening resets filters and selections before the first tab is
 * built, and closing asks first if the equip draft differs from what is equipped. Automatic
 * merging is a chain of single merges, where the result callback of one starts the next until no
 * grade can fill a merge, the run is aborted or a merge is refused.
 */
#include "game/ui/rune/UIPopupRune.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Prototype.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/RuneInstanceModel.h"
#include "game/model/SettingModel.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameGearBackend.h"
#include "game/outgame/OutgameRuneScreens.h"
#include "game/outgame/PageOpenController.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/SoundManager.h"
#include "game/shell/UIManager.h"
#include "game/shell/UrlList.h"
#include "game/ui/UiText.h"
#include "game/ui/common/UITab.h"
#include "game/ui/gear/GearRowText.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/rune/ListItemRune.h"
#include "game/ui/rune/RuneText.h"
#include "game/ui/rune/UIPopupAutoMerge.h"

namespace game {

using gear::Interactable;
using gear::Show;

namespace {

// These values index the filters, drop-downs, list parents and row templates alike, so a tab must
// keep the same position in all of them. Equip to upgrade must also stay contiguous, because
// OpenWithValues fills their options with a loop over that range.
constexpr int kEquipTab = 0, kMergeTab = 1, kUpgradeTab = 2, kConvertTab = 3;

// May be null, so the settings are fetched and checked anew at each use. Without them the two
// helpers below return 0: no rank of 1 or more then counts as mergeable or appears in a rank
// filter.
const SettingModel* Setting() { return ServerNetworkManager::LiveSetting(); }
int32_t RuneMaxRank() { return Setting() ? Setting()->RuneMaxRank : 0; }
int32_t MinimumConvertRank() { return Setting() ? Setting()->MinimumRuneConvertRank : 0; }

// The empty list is static because a reference is returned; a local one would be gone before the
// caller could read it. Callers can therefore loop without testing for a live server manager.
const std::vector<std::shared_ptr<RuneInstanceModel>>& Owned() {
    static const std::vector<std::shared_ptr<RuneInstanceModel>> none;
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    return live ? live->OwnedRuneList() : none;
}

// Linear search by id. The pointer is borrowed from the owned list, so use it at once and keep the
// id, not the pointer, across a backend call. An empty selection simply finds nothing unless a
// rune has an empty id.
RuneInstanceModel* OwnedRune(const std::string& id) {
    for (const auto& rune : Owned())
        if (rune && rune->RuneId == id) return rune.get();
    return nullptr;
}

void PlaySound(bool success) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(success ? "Upgrade" : "UpgradeFail");
}

// Switches the whole scene object that carries the image, so anything attached below it is shown
// or hidden along with it.
void ShowImage(const engine::Ref<engine::ui::Image>& image, bool shown) {
    if (image) Show(engine::Ref<engine::SceneObject>(image->gameObject()), shown);
}

// The convert price of the rank; none where the remote table has no entry for it.
std::optional<int32_t> ConvertPrice(int32_t rank) {
    const SettingModel* setting = Setting();
    // Rank 1 sits at index 0, so with a table of five entries rank 3 reads index 2 and rank 6 has
    // no price. The test for a rank below 1 comes before the cast, since a negative rank would
    // turn into a huge unsigned value.
    if (!setting || rank < 1 || static_cast<size_t>(rank) > setting->ConvertingRunePriceTable.size()) return std::nullopt;
    return setting->ConvertingRunePriceTable[static_cast<size_t>(rank - 1)];
}

} // namespace

// ---- opening, closing, tabs and filters ----------------------------------------------------------------

void UIPopupRune::Open() { Debug::LogWarning("UIPopupRune shouldn't be open without parameters"); }

// Starts each opening from a clean state, with the equip draft copied from the equipped list so
// that edits stay local until they are saved. An out-of-range tab is clamped to the nearest valid
// one. BuildTab has to come last because the lists it draws read the filters and selections set
// here.
void UIPopupRune::OpenWithValues(int32_t tabId) {
    UIPopup::Open();
    UrlList::ShowWhereLinked(chanceInfoLinkButton.get(), UrlList::ProbabilityType::RuneSynthesisEnhanceTransformProbability);
    isChanged = false;
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    selectedRuneForEquipList = live ? live->EquipedRuneList() : std::vector<std::string>{};
    Interactable(slotSaveButton, false);
    selectedRuneForMergeList.clear();
    currentTabId = std::clamp(tabId, 0, kTabCount - 1);
    selectedRuneIdForUpgrade.clear();
    selectedRuneIdForConvert.clear();
    if (uiTab) uiTab->OnTabButton(currentTabId);

    std::array<std::vector<std::string>, kTabCount> options;
    for (auto& list : options) list.push_back("ALL");
    if (const BalanceInfoManager* balance = BalanceInfoManager::Instance())
        for (const auto& row : balance->RuneRankInfo) {
            // Ranks above the configured maximum are left out of the filters. The convert tab also
            // drops ranks below its minimum, so its options start further up the table than those
            // of the other tabs, and OnConvertDropDown has to make up for that shift.
            if (!row || row->Rank > RuneMaxRank()) continue;
            const std::string name = rune::RankName(row->Rank);
            for (int tab = kEquipTab; tab <= kUpgradeTab; ++tab) options[static_cast<size_t>(tab)].push_back(name);
            if (row->Rank >= MinimumConvertRank()) options[kConvertTab].push_back(name);
        }
    // Filter 0 stands for the "ALL" entry that heads each option list, so the stored filters and
    // the drop-down values set below agree.
    filters.fill(0);
    for (size_t tab = 0; tab < dropDowns.size(); ++tab) {
        engine::ui::Dropdown* dropdown = dropDowns[tab].get();
        if (!dropdown) continue;
        dropdown->ClearOptions();
        dropdown->AddOptions(options[tab]);
        // The value is set without a notification because the filters are already 0 and the tab is
        // built once at the end; a change event here would have nothing to add.
        dropdown->SetValueWithoutNotify(0);
        dropdown->RefreshShownValue();
    }
    BuildTab(currentTabId);
}

// Redraws the detail part and the rows of one tab from the model. It does not touch currentTabId,
// so the caller decides when the switch counts as done.
void UIPopupRune::BuildTab(int32_t tabId) {
    switch (tabId) {
    case kEquipTab: RefreshRuneEquipment(); break;
    case kMergeTab: RefreshRuneMerge(); break;
    case kUpgradeTab: RefreshRuneUpgrade(); break;
    case kConvertTab: RefreshRuneConvert(); break;
    default: break;
    }
}

// Unsaved slot changes turn the close into a question: confirming closes and drops the draft,
// declining leaves the popup open with the draft intact. The callback resolves its reference
// again, as the popup may be gone by the time the player answers.
void UIPopupRune::Close() {
    if (!CanClose()) return;
    if (!IsRuneSlotEdit()) return CloseNow(true);
    engine::Ref<UIPopupRune> self(*this);
    if (UIManager* ui = UIManager::Instance())
        ui->ShowAlertLocalized("message_rune_slot_change", [self] {
            if (UIPopupRune* popup = self.get()) popup->CloseNow(true);
        }, [] {});
}

// Same question as Close, but the main screen is left as it is and onSuccess follows the close.
// Declining the alert runs neither the close nor onSuccess.
void UIPopupRune::CloseWithOutShowRightTopContent(std::function<void()> onSuccess) {
    if (!CanClose()) return;
    engine::Ref<UIPopupRune> self(*this);
    auto close = [self, onSuccess] {
        if (UIPopupRune* popup = self.get()) popup->CloseNow(false);
        if (onSuccess) onSuccess();
    };
    if (!IsRuneSlotEdit()) return close();
    if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("message_rune_slot_change", close, [] {});
}

// CanClose is tested again here because the confirmation can arrive well after the test in the
// caller. Player data is synchronised when something was changed, whichever way the popup was
// closed; the flag is then reset so one set of changes is not sent twice.
void UIPopupRune::CloseNow(bool showMainScreen) {
    if (!CanClose()) return;
    UIPopup::Close();
    if (isChanged)
        if (OutgameController* controller = OutgameController::Instance()) controller->SyncPlayerData(false, "UIPopupRune");
    isChanged = false;
    if (!showMainScreen) return;
    if (UIViewMain* main = UIViewMain::Instance()) {
        main->SetRuneDustAmountInfoActive(false);
        main->ShowRightTopContent();
        main->RefreshRightHorizontalbar();
        main->RefreshMenuGroup();
    }
}

// Clicking the current tab does nothing, so its rows are not rebuilt. Filters and selections
// belong to their own tabs and survive a switch, for example half-filled merge slots are still
// there on return.
void UIPopupRune::OnTabButtonClicked(int32_t tabId) {
    if (tabId == currentTabId || tabId < 0 || tabId >= kTabCount) return;
    BuildTab(tabId);
    currentTabId = tabId;
    if (uiTab) uiTab->OnTabButton(tabId);
}

// A new filter rebuilds the rows alone; slots, selections and detail panes stay as they are.
// Choosing the same rank again returns early and so keeps the scroll position.
void UIPopupRune::OnFilterChanged(int32_t tab, int32_t rank) {
    if (rank == filters[static_cast<size_t>(tab)]) return;
    filters[static_cast<size_t>(tab)] = rank;
    switch (tab) {
    case kEquipTab: RefreshRuneEquipmentRows(); break;
    case kMergeTab: RefreshRuneMergeRows(); break;
    case kUpgradeTab: RefreshRuneUpgradeRows(); break;
    default: RefreshRuneConvertRows(); break;
    }
    FocusItems();
}

// For the first three tabs the option index is used directly as the rank. That holds while the
// rank table lists ranks from 1 upwards without gaps, because option 0 is "ALL" and the first rank
// follows it.
void UIPopupRune::OnSlotDropDown(int32_t index) { OnFilterChanged(kEquipTab, index); }
void UIPopupRune::OnMergeDropDown(int32_t index) { OnFilterChanged(kMergeTab, index); }
void UIPopupRune::OnUpgradeDropDown(int32_t index) { OnFilterChanged(kUpgradeTab, index); }
void UIPopupRune::OnConvertDropDown(int32_t index) {
    // The options after "ALL" begin at the minimum convert rank, so the index is shifted by it.
    // With a minimum of 4, index 1 gives rank 4 and index 3 gives rank 6, while index 0 stays 0
    // and means no single rank.
    OnFilterChanged(kConvertTab, index <= 0 ? 0 : index + MinimumConvertRank() - 1);
}

// Builds the help text for the current tab out of the rank table. The merge text lists ranks below
// the maximum, since the top rank has nothing to merge into, while the upgrade text includes the
// maximum because runes of that rank still gain levels.
void UIPopupRune::OnInfoButtonClicked() {
    std::string text;
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    switch (currentTabId) {
    case kEquipTab: text = UiText("message_rune_equipment_info"); break;
    case kMergeTab:
        text = UiText("message_rune_merge_info") + "\n";
        if (balance)
            for (const auto& row : balance->RuneRankInfo)
                if (row && row->Rank < RuneMaxRank())
                    text += Format(UiText("message_rune_merge_info_2"), rune::RankName(row->Rank), row->RankUp) + "\n";
        text += UiText("message_rune_merge_info_3");
        break;
    case kUpgradeTab:
        text = UiText("message_rune_upgrade_info") + "\n";
        if (balance)
            for (const auto& row : balance->RuneRankInfo)
                if (row && row->Rank <= RuneMaxRank())
                    text += Format(UiText("message_rune_upgrade_info_2"), rune::RankName(row->Rank), row->MaxLevel) + "\n";
        text += UiText("message_rune_upgrade_info_3");
        break;
    default: text = Format(UiText("message_rune_convert_info"), rune::RankName(MinimumConvertRank())); break;
    }
    if (OutgameController* controller = OutgameController::Instance()) controller->ShowGenericInfo(text);
}

void UIPopupRune::OnChanceInfoLinkButtonClicked() {
    if (auto url = UrlList::GetLinkByEnum(UrlList::ProbabilityType::RuneSynthesisEnhanceTransformProbability))
        PageOpenController::OpenPage(*url);
}

void UIPopupRune::FocusItems() {
    // The coroutine is started just when the popup is active in the hierarchy, as an inactive
    // object cannot be expected to run it. It scrolls the list of the current tab.
    if (gameObject().activeInHierarchy()) StartCoroutine(rune::FocusTop(listParents[static_cast<size_t>(currentTabId)]));
}

// ---- the list rule -------------------------------------------------------------------------------------

std::vector<RuneInstanceModel*> UIPopupRune::ListedRunes(int32_t filter, bool convertRule) const {
    // The returned pointers are borrowed from the owned list and meant for immediate use. With
    // convertRule set, the filter argument is ignored and PassesConvertFilter reads the convert
    // tab's own filter instead.
    std::vector<RuneInstanceModel*> runes;
    for (const auto& rune : Owned()) {
        if (!rune) continue;
        if (convertRule ? !PassesConvertFilter(*rune) : filter != 0 && filter != rune->Rank) continue;
        runes.push_back(rune.get());
    }
    // Lower ranks come first, and runes of one rank are ordered by type. The stable sort keeps the
    // owned order for runes equal in both, so rebuilding a list does not shuffle them.
    std::stable_sort(runes.begin(), runes.end(), [](const RuneInstanceModel* a, const RuneInstanceModel* b) {
        return a->Rank != b->Rank ? a->Rank < b->Rank : static_cast<int>(a->Type) < static_cast<int>(b->Type);
    });
    return runes;
}

// Collects the live rows of one type under a tab's list. Children marked as destroyed are skipped
// because ClearRows may have marked them while they are still listed, and a child without the
// wanted component is ignored.
template <class Row> std::vector<Row*> UIPopupRune::RowsOf(int32_t tab) const {
    std::vector<Row*> rows;
    const engine::ui::RectTransform* parent = listParents[static_cast<size_t>(tab)].get();
    if (!parent) return rows;
    for (auto& child : parent->gameObject().children())
        if (Row* row = !child || child->IsDestroyed() ? nullptr : child->GetComponent<Row>()) rows.push_back(row);
    return rows;
}

std::vector<ListItemRune*> UIPopupRune::EquipmentRows() const { return RowsOf<ListItemRune>(kEquipTab); }
std::vector<ListItemRuneMerge*> UIPopupRune::MergeRows() const { return RowsOf<ListItemRuneMerge>(kMergeTab); }
std::vector<ListItemRuneUpgrade*> UIPopupRune::UpgradeRows() const { return RowsOf<ListItemRuneUpgrade>(kUpgradeTab); }
std::vector<ListItemRuneConvert*> UIPopupRune::ConvertRows() const { return RowsOf<ListItemRuneConvert>(kConvertTab); }

// Destroys whatever sits under the list parent, whether or not it is a rune row, so nothing that
// must outlive a rebuild belongs there.
void UIPopupRune::ClearRows(int32_t tab) {
    engine::ui::RectTransform* parent = listParents[static_cast<size_t>(tab)].get();
    if (!parent) return;
    for (auto& child : parent->gameObject().children())
        if (child && !child->IsDestroyed()) engine::Destroy(*child);
}

// Returns null when the template or the parent is not set, or when the copy fails. The row
// builders test for this and go on with the next rune.
engine::SceneObject* UIPopupRune::MakeRow(int32_t tab) {
    const engine::ui::RectTransform* proto = rowTemplates[static_cast<size_t>(tab)].get();
    engine::ui::RectTransform* parent = listParents[static_cast<size_t>(tab)].get();
    if (!proto || !parent) return nullptr;
    engine::ui::RectTransform* made = engine::ui::Prototype::Instantiate(*proto, parent->gameObject());
    return made ? &made->gameObject() : nullptr;
}

// The bonus counts the level of each distinct owned rune once, whatever its number of copies:
// runes of level 3 and 5 give 8 even if the first is held four times. It must be redrawn when a
// level rises or a new rune arrives. The 64-bit sum leaves room for large totals.
void UIPopupRune::RefreshRuneOwnedBonusInfo() {
    int64_t levels = 0;
    for (const auto& rune : Owned())
        if (rune) levels += rune->Level;
    for (const auto& text : runeOwnedInfoTextList) SetLabel(text, Format(UiText("rune_owned_effect"), levels));
}

// ---- equipment -----------------------------------------------------------------------------------------

bool UIPopupRune::SlotFloor(int32_t slot, int32_t& floor) {
    // Reports false for a slot outside the configured list and then leaves floor untouched, so
    // callers give it a value first.
    const SettingModel* setting = Setting();
    if (!setting || slot < 0 || static_cast<size_t>(slot) >= setting->UnlockRuneSlotFloorList.size()) return false;
    floor = setting->UnlockRuneSlotFloorList[static_cast<size_t>(slot)];
    return true;
}

// Counts the slots whose unlock floor has been reached; the order of the floors does not matter.
// With floors 10, 30 and 60 and a best floor of 35 the result is 2. The cap keeps a longer remote
// list from offering more slots than the popup has.
int32_t UIPopupRune::GetAvailableRuneSlotCount() const {
    const SettingModel* setting = Setting();
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!setting || !live) return 0;
    int32_t count = 0;
    for (int32_t floor : setting->UnlockRuneSlotFloorList)
        if (live->BestRuneFloorUnlocked() >= floor) ++count;
    return std::min(count, kRuneSlots);
}

// Compares the draft with the equipped flag of each owned rune, so it asks which runes are chosen
// and not in what order. Removing a rune and adding it back therefore counts as no edit, even if
// it lands in another slot.
bool UIPopupRune::IsRuneSlotEdit() const {
    for (const auto& rune : Owned()) {
        if (!rune) continue;
        const bool chosen = std::find(selectedRuneForEquipList.begin(), selectedRuneForEquipList.end(), rune->RuneId) !=
                            selectedRuneForEquipList.end();
        if (chosen != rune->IsEquipment) return true;
    }
    return false;
}

void UIPopupRune::RefreshRuneEquipment() {
    RefreshRuneEquipSlotList();
    RefreshRuneOwnedBonusInfo();
    RefreshRuneEquipmentRows();
}

// The draft has no gaps: entry i is shown in slot i, so removing an entry moves the later ones
// forward by one slot. An id that is no longer owned leaves its slot empty.
void UIPopupRune::RefreshRuneEquipSlotList() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    const int32_t highest = live ? live->BestRuneFloorUnlocked() : 0;
    for (size_t i = 0; i < runeSlotList.size(); ++i) {
        ListItemRuneSlot* slot = runeSlotList[i].get();
        if (!slot) continue;
        int32_t floor = 0;
        // a slot the remote list names no floor for stays locked
        const bool named = SlotFloor(static_cast<int32_t>(i), floor);
        const bool locked = !named || highest < floor;
        const RuneInstanceModel* rune = i < selectedRuneForEquipList.size() ? OwnedRune(selectedRuneForEquipList[i]) : nullptr;
        if (rune)
            slot->UpdateEntity(locked, floor, true, rune->RankText(), rune->Level, rune->RuneId, rune->StatValue());
        else
            slot->UpdateEntity(locked, floor, false, "", 0, "", 0);
        // The floor passed above is still 0 for an unnamed slot, which is no real requirement, so
        // the dash is written after the slot has been bound.
        if (!named && slot->lockText) slot->lockText->SetText("-");
    }
}

void UIPopupRune::RefreshRuneEquipmentRows() {
    ClearRows(kEquipTab);
    // Room is worked out once for the whole list, because it depends on the draft and the unlocked
    // slots, not on the rune of a row.
    const bool room = static_cast<int32_t>(selectedRuneForEquipList.size()) < GetAvailableRuneSlotCount();
    for (RuneInstanceModel* rune : ListedRunes(filters[kEquipTab], false)) {
        engine::SceneObject* made = MakeRow(kEquipTab);
        auto* row = made ? made->GetComponent<ListItemRune>() : nullptr;
        if (!row) continue;
        const int32_t free = rune->Count - (rune->IsEquipment ? 1 : 0);
        row->UpdateEntity(rune->RuneId, rune->RankText(), rune->Rank, rune->Type, rune->Level, rune::IsMaxLevel(*rune), free,
                          rune->IsEquipment, free > 0 && room);
    }
}

// Updates the existing rows in place after one rune was added or removed, which keeps the scroll
// position. The other rows need just their add button refreshed, since the change may have used up
// or freed the last slot. The target's state comes from the argument because its equipped flag
// still describes the saved state: with 3 copies it shows 2 when drafted and 3 when taken out.
void UIPopupRune::RefreshRuneEquipmentWithTarget(const std::string& targetId, bool targetIsEquipment) {
    const bool room = static_cast<int32_t>(selectedRuneForEquipList.size()) < GetAvailableRuneSlotCount();
    const RuneInstanceModel* target = OwnedRune(targetId);
    for (ListItemRune* row : EquipmentRows()) {
        if (row->Id() != targetId || !target) {
            row->UpdateAvailableStatus(room);
            continue;
        }
        const int32_t count = targetIsEquipment ? target->Count - 1 : target->Count;
        const bool available = targetIsEquipment ? false : room && target->Count > 0;
        row->UpdateEntity(target->RuneId, target->RankText(), target->Rank, target->Type, target->Level, rune::IsMaxLevel(*target),
                          count, targetIsEquipment, available);
    }
}

// Allows one rune per type in the draft, which also rejects adding the same rune twice. The list
// must change before the refreshes, because the slots, the remaining room and the save button are
// all derived from it.
void UIPopupRune::AddRuneToEquipSlot(const std::string& runeId) {
    const RuneInstanceModel* rune = OwnedRune(runeId);
    if (!rune) return;
    for (const std::string& chosen : selectedRuneForEquipList)
        if (const RuneInstanceModel* held = OwnedRune(chosen); held && held->Type == rune->Type) {
            if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("message_rune_type_duplicated");
            return;
        }
    selectedRuneForEquipList.push_back(runeId);
    RefreshRuneEquipSlotList();
    RefreshRuneEquipmentWithTarget(runeId, true);
    // Save is enabled by comparison and not by the mere fact of a click, so undoing an edit
    // switches it off again.
    Interactable(slotSaveButton, IsRuneSlotEdit());
}

void UIPopupRune::RemoveRuneFromEquipSlot(const std::string& slotRuneId) {
    const std::string runeId = slotRuneId; // the slot's own id is cleared by the rebinding below
    auto it = std::find(selectedRuneForEquipList.begin(), selectedRuneForEquipList.end(), runeId);
    if (it == selectedRuneForEquipList.end()) return;
    selectedRuneForEquipList.erase(it);
    RefreshRuneEquipSlotList();
    RefreshRuneEquipmentWithTarget(runeId, false);
    Interactable(slotSaveButton, IsRuneSlotEdit());
}

// The draft is handed over whole. Save is disabled at once, without waiting for an answer, and
// isChanged makes the later close synchronise the player data. The click time stamp is shared with
// the auto-merge, upgrade and convert buttons; merging has its own.
void UIPopupRune::OnSaveRuneSlotButtonClicked() {
    if (UIViewMain::BlockIfWithin500(lastResetClickTimeStampMilliseconds)) return;
    if (OutgameGearBackend* gear = OutgameGearBackend::Instance()) gear->SaveRuneEquipInfo(selectedRuneForEquipList);
    Interactable(slotSaveButton, false);
    isChanged = true;
}

// ---- merge ---------------------------------------------------------------------------------------------

void UIPopupRune::RefreshRuneMerge() {
    RefreshRuneMergeSlotList();
    RefreshMergeInfo();
    RefreshRuneOwnedBonusInfo();
    SetLabel(mergeInfoText, UiText("desc_rune_merge") + "\n" + UiText("desc_rune_merge_2"));
    RefreshRuneMergeRows();
}

void UIPopupRune::BindMergeRow(ListItemRuneMerge& row, const RuneInstanceModel& rune) const {
    // The same id may fill several merge slots, so copies already picked are subtracted along with
    // the equipped one. Requiring 2 spare copies means one remains after the pick: 5 copies, one
    // equipped and 2 picked, leave 2 and allow one more, after which the row closes. The top rank
    // cannot be picked.
    const int32_t selected =
        static_cast<int32_t>(std::count(selectedRuneForMergeList.begin(), selectedRuneForMergeList.end(), rune.RuneId));
    const int32_t spare = rune.Count - selected - (rune.IsEquipment ? 1 : 0);
    const bool available = spare >= 2 && selectedRuneForMergeList.size() <= 4 && rune.Rank < RuneMaxRank();
    row.UpdateEntity(rune.RuneId, rune.RankText(), rune.Rank, rune.Type, rune.Level, rune::IsMaxLevel(rune), spare, available);
}

void UIPopupRune::RefreshRuneMergeRows() {
    ClearRows(kMergeTab);
    for (RuneInstanceModel* rune : ListedRunes(filters[kMergeTab], false)) {
        engine::SceneObject* made = MakeRow(kMergeTab);
        if (auto* row = made ? made->GetComponent<ListItemRuneMerge>() : nullptr) BindMergeRow(*row, *rune);
    }
}

// Rebinds the rows already present so that counts and buttons follow the selection while the
// scroll position stays. It cannot show a newly gained rune, which is why OnMergeResult sometimes
// rebuilds the rows instead.
void UIPopupRune::RefreshRuneListForMerge() {
    const int32_t filter = filters[kMergeTab];
    for (ListItemRuneMerge* row : MergeRows()) {
        const RuneInstanceModel* rune = OwnedRune(row->Id());
        if (!rune || (filter != 0 && filter != rune->Rank)) continue;
        BindMergeRow(*row, *rune);
    }
}

void UIPopupRune::RefreshRuneMergeSlotList() {
    for (size_t i = 0; i < runeMergeSlotList.size(); ++i) {
        ListItemRuneMergeSlot* slot = runeMergeSlotList[i].get();
        if (!slot) continue;
        const RuneInstanceModel* rune = i < selectedRuneForMergeList.size() ? OwnedRune(selectedRuneForMergeList[i]) : nullptr;
        if (rune)
            slot->UpdateEntity(true, rune->RankText(), rune->RuneId);
        else
            slot->UpdateEntity(false, "", "");
    }
}

void UIPopupRune::RefreshMergeInfo() {
    // The first picked rune sets the rank for the whole merge. The button needs full slots, runes
    // that are all still owned and one common rank; the chance is already shown while the slots
    // are filling.
    const RuneInstanceModel* start = selectedRuneForMergeList.empty() ? nullptr : OwnedRune(selectedRuneForMergeList.front());
    bool ready = start && selectedRuneForMergeList.size() == kMergeSlots;
    for (const std::string& id : selectedRuneForMergeList) {
        const RuneInstanceModel* rune = OwnedRune(id);
        // If the first rune is not owned, ready is already false and the short circuit keeps start
        // from being dereferenced.
        ready = ready && rune && rune->Rank == start->Rank;
    }
    if (start && start->Rank < RuneMaxRank()) {
        const RuneRankInfoModel* row = rune::RankRow(start->Rank);
        Show(mergePercentageInfo, row != nullptr);
        if (row) SetLabel(mergePercentageText, Format(UiText("merge_rune_percentage_info"), row->RankUp));
        Interactable(mergeButton, ready);
    } else {
        Show(mergePercentageInfo, false);
        Interactable(mergeButton, false);
    }
}

void UIPopupRune::AddRuneToMergeSlot(const std::string& runeId) {
    if (!OwnedRune(runeId)) return;
    // The id is added first and compared afterwards, so a first pick is compared with itself and
    // passes.
    selectedRuneForMergeList.push_back(runeId);
    const int32_t first = rune::RankOfId(selectedRuneForMergeList.front());
    for (const std::string& id : selectedRuneForMergeList)
        if (rune::RankOfId(id) != first) {
            // Earlier entries all share one rank, so on a mismatch the new id cannot occur among
            // them and the search finds exactly the entry just added. The loop's iterators are
            // invalid after the erase, hence the immediate return.
            selectedRuneForMergeList.erase(std::find(selectedRuneForMergeList.begin(), selectedRuneForMergeList.end(), runeId));
            if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("message_rune_type_mismatch");
            return;
        }
    RefreshRuneMergeSlotList();
    RefreshMergeInfo();
    RefreshRuneListForMerge();
}

void UIPopupRune::RemoveRuneFromMergeSlot(const std::string& slotRuneId) {
    const std::string runeId = slotRuneId; // the slot's own id is cleared by the rebinding below
    auto it = std::find(selectedRuneForMergeList.begin(), selectedRuneForMergeList.end(), runeId);
    if (it == selectedRuneForMergeList.end()) return;
    selectedRuneForMergeList.erase(it);
    RefreshRuneMergeSlotList();
    RefreshMergeInfo();
    RefreshRuneListForMerge();
}

void UIPopupRune::CleanRuneMergeSlot() {
    selectedRuneForMergeList.clear();
    RefreshRuneMergeSlotList();
    RefreshMergeInfo();
    RefreshRuneListForMerge();
}

// Each picked rune must have two copies apart from the equipped one, so a rune with 2 copies of
// which one is equipped fails. The automatic run skips this test because it holds back a copy when
// it gathers candidates.
bool UIPopupRune::CheckRuneMergeAvailable() const {
    for (const std::string& id : selectedRuneForMergeList) {
        const RuneInstanceModel* rune = OwnedRune(id);
        if (!rune || rune->Count - (rune->IsEquipment ? 1 : 0) < 2) return false;
    }
    return true;
}

// Shared by the merge button and the automatic run. onComplete fires after a merge result,
// successful or not, but not after a refusal, so a refused merge cannot start the next automatic
// step.
void UIPopupRune::OnMergeButtonClicked(bool isAuto, bool isMergeAvailChecked, std::function<void()> onComplete) {
    if (!isMergeAvailChecked && !CheckRuneMergeAvailable()) return;
    if (UIViewMain::BlockIfWithin500(lastMergeClickTimeStampMilliseconds)) return;
    OutgameGearBackend* gear = OutgameGearBackend::Instance();
    if (!gear) return;
    engine::Ref<UIPopupRune> self(*this);
    gear->MergeRune(
        selectedRuneForMergeList,
        [self, onComplete](const std::string& id, const std::string& rankText, int32_t rank, RuneType, bool isSuccess, bool isNew) {
            if (UIPopupRune* popup = self.get()) popup->OnMergeResult(id, rankText, rank, isSuccess, isNew, onComplete);
        },
        isAuto,
        [self, isAuto] {
            // a refused merge ends a run: nothing is in flight any more, and OK starts another
            UIPopupRune* popup = self.get();
            if (!popup || !isAuto) return;
            popup->isAutoMergeInProgress = false;
            if (UIPopupAutoMerge* dialog = popup->uIPopupAutoMerge.get()) dialog->AfterMergeStopped();
        });
}

void UIPopupRune::OnMergeResult(const std::string& runeId, const std::string& rankText, int32_t rank, bool isSuccess, bool isNew,
                                const std::function<void()>& onComplete) {
    ShowMergeEffect(runeId, rankText, isSuccess);
    // The selection is emptied before any row is redrawn, because BindMergeRow subtracts picked
    // copies and would otherwise count the finished merge again.
    selectedRuneForMergeList.clear();
    RefreshRuneMergeSlotList();
    if (isSuccess) {
        isChanged = true;
        if (isNew) RefreshRuneOwnedBonusInfo();
    }
    const int32_t filter = filters[kMergeTab];
    // A rebuild is needed when a rune without a row has appeared and the filter lets it show. In
    // the other cases rebinding is enough and keeps the scroll position.
    if ((filter == 0 || filter == rank) && isNew)
        RefreshRuneMergeRows();
    else
        RefreshRuneListForMerge();
    RefreshMergeInfo();
    // Must stay last: in an automatic run it may start the next step, which fills the selection
    // again.
    if (onComplete) onComplete();
}

void UIPopupRune::ShowMergeEffect(const std::string& runeId, const std::string& rankText, bool isSuccess) {
    const std::string text =
        Format(UiText(isSuccess ? "message_rune_merge_success" : "message_rune_merge_failed"), rankText + " " + rune::Name(runeId));
    if (OutgameController* controller = OutgameController::Instance()) controller->ShowToastInOverFade(text, true);
    PlaySound(isSuccess);
    if (UIPopupAutoMerge* dialog = uIPopupAutoMerge.get()) dialog->AddMergeResultLog(text);
}

// Gives the pause in seconds after a number of finished merges: 10 at 50 and 100, 20 at 200 and
// 300, 120 at 400, and 0 at 450. The tests run from special to general, since 100 and 400 are also
// multiples of 100.
int32_t UIPopupRune::AutoMergePause(int32_t count) {
    if (count <= 0) return 0;
    if (count == 50 || count == 100) return 10;
    if (count % 400 == 0) return 120;
    if (count % 100 == 0) return 20;
    return 0;
}

void UIPopupRune::OnAutoMergeButtonClicked() {
    if (UIViewMain::BlockIfWithin500(lastResetClickTimeStampMilliseconds)) return;
    const int32_t top = Setting() ? Setting()->AutoMergeRuneMaxGrade : 0;
    const std::string body = Format(UiText("message_rune_merge_auto"), rune::RankName(1), gear::RankName(3 * int64_t{top} - 5));
    // Manual picks are dropped and the merge count restarts, so the pauses are measured from this
    // opening of the dialog. Starting again from the dialog after a stop calls AutoMerge directly
    // and keeps the count.
    CleanRuneMergeSlot();
    idxAutoMergeCount = 0;
    engine::Ref<UIPopupRune> self(*this);
    UIPopupAutoMerge* dialog = OutgameRuneScreens::ShowRuneAutoMergePopup(
        "title_rune", body,
        [self] {
            if (UIPopupRune* popup = self.get()) popup->AutoMerge();
        },
        [self] {
            if (UIPopupRune* popup = self.get()) popup->isAutoMergeAbortRequested = true;
        });
    if (dialog) uIPopupAutoMerge = engine::Ref<UIPopupAutoMerge>(*dialog);
}

// Entry point for the dialog's start callback and for each following step; it does nothing while
// the popup is inactive.
void UIPopupRune::AutoMerge() {
    if (gameObject().activeInHierarchy()) StartCoroutine(AutoMergeStep());
}

// Performs at most one merge and then ends; the result callback schedules the next step. Each step
// searches again from grade 1, since the previous merge changed what is owned and may have made a
// lower or higher grade possible.
engine::Routine UIPopupRune::AutoMergeStep() {
    isAutoMergeAbortRequested = false;
    if (isAutoMergeInProgress) co_return;
    // The pause applies when the settings ask for it and at least one merge is done, so the first
    // merge of a run starts without delay.
    if (Setting() && Setting()->IsServerDelayTime && idxAutoMergeCount >= 1)
        if (const int32_t pause = AutoMergePause(idxAutoMergeCount); pause > 0) co_await AutoMergePauseRoutine(pause);
    isAutoMergeInProgress = true;
    const int32_t top = Setting() ? Setting()->AutoMergeRuneMaxGrade : 0;
    // Grades below the limit are merged, lowest first, so a limit of 4 merges grades 1 to 3 and
    // leaves grade 4 alone.
    for (int32_t grade = 1; grade < top; ++grade) {
        selectedRuneForMergeList.clear();
        std::vector<std::string> candidates;
        for (const auto& rune : Owned()) {
            if (!rune || rune->Rank != grade) continue;
            // One copy is kept, plus the equipped one: 6 copies with one equipped offer 4
            // candidates. Runes of different types go into the same pool, because a merge needs
            // equal rank and not equal ids.
            const int32_t spare = rune->Count - 1 - (rune->IsEquipment ? 1 : 0);
            for (int32_t i = 0; i < spare; ++i) candidates.push_back(rune->RuneId);
        }
        if (candidates.size() < kMergeSlots) continue;
        selectedRuneForMergeList.assign(candidates.begin(), candidates.begin() + kMergeSlots);
        // Steps can follow each other faster than a player clicks, so the stamp is cleared to let
        // the call below through the click throttle.
        lastMergeClickTimeStampMilliseconds = 0;
        engine::Ref<UIPopupRune> self(*this);
        OnMergeButtonClicked(true, true, [self] {
            if (UIPopupRune* popup = self.get()) popup->AutoMergeStepEnd();
        });
        co_return;
    }
    // Reached when no grade had enough candidates, which is the normal end of a run.
    isAutoMergeInProgress = false;
    if (UIPopupAutoMerge* dialog = uIPopupAutoMerge.get()) dialog->AfterMergeComplete();
}

// The in-progress flag has to be cleared before AutoMerge, or the next step would return at its
// own guard. An abort takes effect here, between merges: the one already sent is allowed to finish
// and no other is started.
void UIPopupRune::AutoMergeStepEnd() {
    isAutoMergeInProgress = false;
    if (isAutoMergeAbortRequested) return;
    idxAutoMergeCount += 1;
    AutoMerge();
}

void UIPopupRune::SetAutoMergeButtonsInteractable(bool interactable) {
    UIPopupAutoMerge* dialog = uIPopupAutoMerge.get();
    if (!dialog) return;
    // Walks the dialog's tree with an explicit stack, so buttons at any depth are reached,
    // including one on the dialog's own object.
    std::vector<engine::SceneObject*> open{&dialog->gameObject()};
    while (!open.empty()) {
        engine::SceneObject* object = open.back();
        open.pop_back();
        if (auto* button = object->GetComponent<engine::ui::Button>()) button->SetInteractable(interactable);
        for (auto& child : object->children())
            if (child && !child->IsDestroyed()) open.push_back(child.get());
    }
}

// Blocks the dialog's buttons and counts down in real time, so a changed game speed does not
// affect the length. For 10 seconds it waits one second, then shows 9 down to 1 for a second each.
// The controller is fetched again after each wait, as it may have gone in the meantime.
engine::Routine UIPopupRune::AutoMergePauseRoutine(int32_t seconds) {
    OutgameController* controller = OutgameController::Instance();
    if (controller) controller->ShowLoading();
    SetAutoMergeButtonsInteractable(false);
    co_await engine::WaitForSecondsRealtime(1);
    for (int32_t i = 1; i < seconds; ++i) {
        if (OutgameController* c = OutgameController::Instance()) c->ShowToastInOverFade(Format("Waiting for network - {0}Sec", seconds - i), true);
        co_await engine::WaitForSecondsRealtime(1);
    }
    SetAutoMergeButtonsInteractable(true);
    if (OutgameController* c = OutgameController::Instance()) c->HideLoading();
}

// ---- upgrade and convert -------------------------------------------------------------------------------

void UIPopupRune::RefreshRuneUpgrade() {
    RefreshRuneUpgradeDetailInfo();
    RefreshRuneOwnedBonusInfo();
    RefreshRuneUpgradeRows();
}

void UIPopupRune::RefreshRuneUpgradeRows() {
    ClearRows(kUpgradeTab);
    for (RuneInstanceModel* rune : ListedRunes(filters[kUpgradeTab], false)) {
        engine::SceneObject* made = MakeRow(kUpgradeTab);
        if (auto* row = made ? made->GetComponent<ListItemRuneUpgrade>() : nullptr)
            row->UpdateEntity(rune->RuneId, rune->RankText(), rune->Rank, rune->Type, rune->Level, rune::IsMaxLevel(*rune), rune->Count,
                              rune->RuneId == selectedRuneIdForUpgrade);
    }
}

// The rows are rebuilt as well as the detail pane, because each row is told whether it is the
// selected one and the highlight has to move.
void UIPopupRune::SelectForRuneUpgrade(const std::string& runeId) {
    selectedRuneIdForUpgrade = runeId;
    RefreshRuneUpgrade();
}

namespace {

// Bundles the widgets that the upgrade and convert panes have in common. The members are
// references to the popup's own fields, so a pane is built for a single call and must not be
// stored.
struct DetailPane {
    const engine::Ref<engine::ui::Text>& name;
    const engine::Ref<engine::ui::Text>& rank;
    const engine::Ref<engine::ui::Image>& icon;
    const engine::Ref<engine::ui::Text>& stat;
};

// Fills the pane's common part; false (the pane emptied) without the rune or its rank row.
bool FillDetail(const DetailPane& pane, const RuneInstanceModel* rune, const RuneRankInfoModel* row) {
    if (!rune || !row) {
        SetLabel(pane.name, "");
        SetLabel(pane.rank, "");
        SetLabel(pane.stat, "");
        ShowImage(pane.icon, false);
        return false;
    }
    // The displayed level is capped at the rank's maximum: level 12 with a maximum of 10 reads
    // "Lv.10 (MAX)".
    std::string name = Format("{0} Lv.{1}", rune::Name(rune->RuneId), std::min(rune->Level, row->MaxLevel));
    if (rune->Level >= row->MaxLevel) name += " (MAX)";
    SetLabel(pane.name, name);
    SetLabel(pane.rank, rune->RankText());
    gear::SetSprite(pane.icon, rune::IconPath(rune->Type, rune->Rank));
    ShowImage(pane.icon, true);
    SetLabel(pane.stat, rune::StatLine(rune->Type, rune->StatValue()));
    return true;
}

} // namespace

void UIPopupRune::RefreshRuneUpgradeDetailInfo() {
    const RuneInstanceModel* rune = OwnedRune(selectedRuneIdForUpgrade);
    const RuneRankInfoModel* row = rune ? rune::RankRow(rune->Rank) : nullptr;
    // Past this test both rune and row are known to be set, so the code below can use them without
    // checking again.
    if (!FillDetail({targetRuneNameAndLevelText, targetRuneRankText, targetRuneIcon, targetRuneStatValueText}, rune, row)) {
        SetLabel(upgradePriceText, "-");
        Interactable(upgradeButton, false);
        Show(upgradePercentageInfo, false);
        return;
    }
    // At the maximum level the chance is hidden and the button disabled, while the price stays
    // visible. Below it, dust exactly equal to the price is enough.
    const bool below = rune->Level < row->MaxLevel;
    Show(upgradePercentageInfo, below);
    if (below) SetLabel(upgradePercentageText, Format(UiText("upgrade_percentage_info"), rune->UpgradeSuccessPercentage()));
    Interactable(upgradeButton, below && rune::RuneDust() >= row->UpgradePrice);
    SetLabel(upgradePriceText, std::to_string(row->UpgradePrice));
}

void UIPopupRune::OnUpgradeButtonClicked() {
    if (UIViewMain::BlockIfWithin500(lastResetClickTimeStampMilliseconds)) return;
    OutgameGearBackend* gear = OutgameGearBackend::Instance();
    if (!gear) return;
    engine::Ref<UIPopupRune> self(*this);
    gear->UpgradeRune(selectedRuneIdForUpgrade, [self](const std::string& runeId, bool isUpgradeSuccess) {
        UIPopupRune* popup = self.get();
        if (!popup) return;
        // The pane is redrawn after a failed attempt too, because the button depends on the
        // current dust as well as on the level.
        popup->RefreshRuneUpgradeDetailInfo();
        if (isUpgradeSuccess) {
            popup->isChanged = true;
            popup->RefreshRuneOwnedBonusInfo();
        }
        // The row is rebound in place: an upgrade changes the level, which is not a sort key, so
        // the order of the list still holds.
        if (const RuneInstanceModel* rune = OwnedRune(runeId))
            for (ListItemRuneUpgrade* row : popup->UpgradeRows())
                if (row->Id() == runeId)
                    row->UpdateEntity(rune->RuneId, rune->RankText(), rune->Rank, rune->Type, rune->Level, rune::IsMaxLevel(*rune),
                                      rune->Count, true);
        popup->ShowUpgradeEffect(isUpgradeSuccess);
    });
}

void UIPopupRune::ShowUpgradeEffect(bool isSuccess) {
    if (OutgameController* controller = OutgameController::Instance())
        controller->ShowToast(UiText(isSuccess ? "message_upgrade_success" : "message_rune_upgrade_fail"), true);
    PlaySound(isSuccess);
}

// Filter 0 means something else here than in the other tabs: it admits ranks from the convert
// minimum upwards, not all runes. A chosen rank must match exactly.
bool UIPopupRune::PassesConvertFilter(const RuneInstanceModel& rune) const {
    const int32_t filter = filters[kConvertTab];
    return filter == 0 ? rune.Rank >= MinimumConvertRank() : rune.Rank == filter;
}

void UIPopupRune::RefreshRuneConvert() {
    RefreshRuneConvertDetailInfo();
    RefreshRuneOwnedBonusInfo();
    RefreshRuneConvertRows();
}

void UIPopupRune::BindConvertRow(ListItemRuneConvert& row, const RuneInstanceModel& rune) const {
    // A rune can be converted while more than one copy is owned, so a single remaining copy is
    // displayed but not offered.
    row.UpdateEntity(rune.RuneId, rune.RankText(), rune.Rank, rune.Type, rune.Level, rune::IsMaxLevel(rune), rune.Count,
                     rune.Count > 1 && rune.Rank >= MinimumConvertRank(), rune.RuneId == selectedRuneIdForConvert);
}

void UIPopupRune::RefreshRuneConvertRows() {
    ClearRows(kConvertTab);
    for (RuneInstanceModel* rune : ListedRunes(filters[kConvertTab], true)) {
        engine::SceneObject* made = MakeRow(kConvertTab);
        if (auto* row = made ? made->GetComponent<ListItemRuneConvert>() : nullptr) BindConvertRow(*row, *rune);
    }
}

// Refreshes counts and the selection mark without recreating rows, for results that add no visible
// rune.
void UIPopupRune::RefreshRuneListForConvert() {
    for (ListItemRuneConvert* row : ConvertRows()) {
        const RuneInstanceModel* rune = OwnedRune(row->Id());
        if (rune && PassesConvertFilter(*rune)) BindConvertRow(*row, *rune);
    }
}

void UIPopupRune::SelectForRuneConvert(const std::string& runeId) {
    selectedRuneIdForConvert = runeId;
    RefreshRuneConvert();
}

void UIPopupRune::RefreshRuneConvertDetailInfo() {
    const RuneInstanceModel* rune = OwnedRune(selectedRuneIdForConvert);
    const RuneRankInfoModel* row = rune ? rune::RankRow(rune->Rank) : nullptr;
    const bool filled =
        FillDetail({convertTargetRuneNameAndLevelText, convertTargetRuneRankText, convertTargetRuneIcon, convertTargetRuneStatValueText},
                   rune, row);
    // a rank below the minimum, or one the remote price table has no entry for, has no price
    const std::optional<int32_t> price = filled && rune->Rank >= MinimumConvertRank() ? ConvertPrice(rune->Rank) : std::nullopt;
    SetLabel(convertPriceText, price ? std::to_string(*price) : "-");
    Interactable(convertButton, price && rune::RuneDust() >= *price);
}

void UIPopupRune::OnConvertButtonClicked() {
    if (UIViewMain::BlockIfWithin500(lastResetClickTimeStampMilliseconds)) return;
    OutgameGearBackend* gear = OutgameGearBackend::Instance();
    if (!gear) return;
    engine::Ref<UIPopupRune> self(*this);
    gear->ConvertRune(selectedRuneIdForConvert,
                      [self](const std::string& runeId, const std::string& rankText, int32_t rank, RuneType, bool isNew) {
                          UIPopupRune* popup = self.get();
                          if (!popup) return;
                          popup->ShowConvertEffect(runeId, rankText, isNew);
                          // The selection is cleared before the redraws, so the pane empties, the
                          // button is disabled and no row stays marked. The player has to choose
                          // again for each conversion.
                          popup->selectedRuneIdForConvert.clear();
                          popup->RefreshRuneConvertDetailInfo();
                          if (isNew) {
                              popup->isChanged = true;
                              popup->RefreshRuneOwnedBonusInfo();
                              const int32_t filter = popup->filters[kConvertTab];
                              // A new rune that the filter would show needs a row of its own, so
                              // the list is rebuilt; the early return skips the rebinding, which
                              // would repeat that work. A new rune hidden by the filter falls
                              // through to it.
                              if (filter == 0 || filter == rank) {
                                  popup->RefreshRuneConvertRows();
                                  return;
                              }
                          }
                          popup->RefreshRuneListForConvert();
                      });
}

// The toast names the received rune in either case, but the sound depends on isNew: a rune that
// was already owned plays the failure sound.
void UIPopupRune::ShowConvertEffect(const std::string& runeId, const std::string& rankText, bool isNew) {
    const std::string text = Format(UiText("message_hunt_got_item"), rankText + " " + rune::Name(runeId));
    if (OutgameController* controller = OutgameController::Instance()) controller->ShowToastInOverFade(text, true);
    PlaySound(isNew);
}

} // namespace game
