/*
 * Shows weapons, classes, mercenaries, relics, legendary relics and auras in tabbed lists and
 * turns row taps into equip, merge, upgrade and refund requests. OpenWithValue binds the lists
 * once and selects a tab; the lists then call BindRow, which joins a balance row with the owned
 * record. Requests go to the controller, the gear backend or the server, and their callbacks
 * redraw rows and may set isChanged. That flag drives saving: Update syncs by period while it is
 * set, and closing syncs what is left. The batch merge and batch refunds start their own sync.
 */
#include "game/ui/gear/UIPopupEquipment.h"

#include <cmath>
#include <memory>
#include <optional>

#include "engine/Prefs.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/AuraInstanceModel.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/InventoryModel.h"
#include "game/model/SettingModel.h"
#include "game/model/UserModel.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameGearBackend.h"
#include "game/outgame/PageOpenController.h"
#include "game/outgame/RecordLookup.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/SoundManager.h"
#include "game/shell/UIManager.h"
#include "game/shell/UrlList.h"
#include "game/ui/UiText.h"
#include "game/ui/gear/GearRowText.h"
#include "game/ui/gear/ListItemEquipment.h"
#include "game/ui/list/ScrollViewAdapter.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

using Tab = UIPopupEquipment::TabContent;

namespace {

constexpr const char* kOrigin = "UIPopupEquipment";

int32_t Index(Tab tab) { return static_cast<int32_t>(tab); }

// These kinds merge their surplus copies; the other tabs refund theirs, so this also picks the
// bulk button.
bool IsMergeTab(Tab tab) { return tab == Tab::WEAPON || tab == Tab::CLASS || tab == Tab::MERCENARY; }
// Relics and legendary relics keep the balance order whatever the saved sort order is.
bool IsSortable(Tab tab) { return tab != Tab::RELIC && tab != Tab::LEGENDARY_RELIC; }

// the odds page of a tab (an edition may have none)
UrlList::ProbabilityType OddsPage(Tab tab) {
    // Auras have an odds page of their own; the other tabs share one.
    return tab == Tab::AURA ? UrlList::ProbabilityType::AuraLevelEnhanceProbability
                            : UrlList::ProbabilityType::WeaponClassArtifactLegendaryArtifactLevelEnhanceProbability;
}

OutgameController* Controller() { return OutgameController::Instance(); }

float RealNow() { return static_cast<float>(engine::Time::realtimeSinceStartup()); }

// Strictly above the bound: with a count of 4, an item needs at least five copies.
template <class List> bool AnyAbove(const List& list, int32_t count) {
    for (const auto& item : list)
        if (item && item->Count > count) return true;
    return false;
}

// Reading uses the flags up. The loop has no early exit because it must clear each flag it finds,
// and a second call gives false until something is marked new again.
template <class List> bool AnyNewFlag(const List& list) {
    bool any = false;
    for (const auto& item : list)
        if (item && item->IsNew) {
            any = true;
            item->IsNew = false; // read for the marker: cleared
        }
    return any;
}

// Two reasons light the mark. The new flag is cleared on reading, while spare copies of a relic
// below its maximum level keep the mark through later calls.
template <class List> bool AnyRelicMark(const List& list) {
    bool any = false;
    for (const auto& relic : list) {
        if (!relic) continue;
        if (!relic->IsMaxLevel() && relic->Count >= 2) any = true;
        if (relic->IsNew) {
            any = true;
            relic->IsNew = false;
        }
    }
    return any;
}

// One copy is always kept: a maxed relic with a count of 2 can be refunded, one with a count of 1
// cannot.
template <class List> bool AnyRefundable(const List& list) {
    for (const auto& relic : list)
        if (relic && relic->IsMaxLevel() && relic->Count > 1) return true;
    return false;
}

// An item with no record counts as zero copies, so the batch merge passes over it.
template <class List> int32_t CountOf(const List& list, const std::string& id) {
    auto item = lookup::FindById(list, id);
    return item ? item->Count : 0;
}

} // namespace

// Checks the range before the cast, so a bad tab number never becomes an enum value that would
// index the per-tab arrays out of bounds. Both callers fall back to the weapon tab.
std::optional<Tab> UIPopupEquipment::TabOf(int32_t tabId) {
    if (tabId < 0 || tabId >= kTabCount) return std::nullopt;
    return static_cast<Tab>(tabId);
}

Json UIPopupEquipment::BatchMergeLogJson(const std::vector<BatchMergeLogData>& log) {
    Json list = Json::array();
    for (const auto& entry : log) list.push_back({{"Id", entry.Id}, {"BeforeCount", entry.BeforeCount}, {"AfterCount", entry.AfterCount}});
    return list;
}

// The number of rows to list, owned or not. It is 0 while the balance or the settings are missing.
int32_t UIPopupEquipment::ItemCount(Tab tab) const {
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    if (!balance || !setting) return 0;
    // a remote count beyond the balance rows shows only the rows there are
    auto clamp = [](int32_t wanted, size_t rows) { return std::max(0, std::min<int32_t>(wanted, static_cast<int32_t>(rows))); };
    switch (tab) {
    // With 40 wanted and 32 balance rows the list shows 32; a negative setting gives 0.
    case Tab::WEAPON: return clamp(setting->TotalWeaponCount, balance->WeaponInfoList.size());
    case Tab::CLASS: return clamp(setting->TotalClassCount, balance->ClassInfoList.size());
    case Tab::RELIC: return static_cast<int32_t>(balance->RelicInfoList.size());
    case Tab::LEGENDARY_RELIC: return static_cast<int32_t>(balance->LegendaryRelicInfoList.size());
    case Tab::MERCENARY: return clamp(setting->TotalMercenaryCount, balance->MercenaryInfoList.size());
    case Tab::AURA: return static_cast<int32_t>(balance->AuraBalanceInfo.size());
    }
    return 0;
}

// Maps a list position to its balance row. In descending order of 10 rows, item 0 reads row 9 and
// item 9 reads row 0.
int32_t UIPopupEquipment::RowIndex(Tab tab, int32_t item) const {
    return _isDescendingOrder && IsSortable(tab) ? ItemCount(tab) - 1 - item : item;
}

// ---- opening and closing -----------------------------------------------------------------------------

void UIPopupEquipment::Open() { UIPopup::Open(); }

void UIPopupEquipment::OpenWithValue(int32_t tabId) {
    Open();
    // Binding is done on the first open only; later opens redraw the lists that are already set
    // up.
    if (!_isInit) {
        BindLists();
        _isInit = true;
    }
    UpdateSortToggle();
    isChanged = false;
    // Has to be read before Refresh, because BindRow maps each position through this order.
    _isDescendingOrder = engine::Prefs::GetInt(kOrderKey, 0) != 0;
    SelectTab(TabOf(tabId).value_or(Tab::WEAPON));
    Refresh();
    // Repeated because the call above still saw the previous tab and order.
    UpdateSortToggle();
    ShowBulkButton();
}

// Gives each list two callbacks: one names the row template for an index, the other fills a row
// when it is shown. The item count is set here, and Refresh later redraws rows without setting it
// again.
void UIPopupEquipment::BindLists() {
    for (int t = 0; t < kTabCount; ++t) {
        ScrollViewAdapter* list = listAdapters[static_cast<size_t>(t)].get();
        if (!list) continue;
        const Tab tab = static_cast<Tab>(t);
        // The lists hold on to these callbacks, so they carry a Ref and test it before use.
        engine::Ref<UIPopupEquipment> self(*this);
        list->Setting(
            [self, tab](int index) {
                ScrollItemInfo info;
                // Only the position is stored. The data is looked up when the row is bound, which
                // is why a change of sort order needs no new items.
                info.value0 = index;
                engine::ui::RectTransform* row = self ? self->rowTemplates[static_cast<size_t>(Index(tab))].get() : nullptr;
                return std::make_pair(std::optional<ScrollItemInfo>(info), row);
            },
            [self, tab](int index, ScrollItemInfo&, engine::ui::RectTransform& row) -> std::optional<ScrollItemInfo> {
                if (UIPopupEquipment* popup = self.get()) popup->BindRow(tab, index, row);
                return std::nullopt;
            });
        list->SetItems(ItemCount(tab));
    }
}

void UIPopupEquipment::Close() {
    // A refused close must leave isChanged set, or the unsynced changes would be forgotten.
    if (!CanClose()) return;
    UIPopup::Close();
    if (isChanged) {
        // the queued aura reinforcements go first, then the sync carries the rest
        if (OutgameGearBackend* gear = OutgameGearBackend::Instance())
            gear->NetRequestUgradeAura(false, [](bool) {
                // The aura result is ignored, so a failed aura request does not hold back the sync
                // of the other changes.
                if (OutgameController* controller = Controller()) controller->SyncPlayerData(false, kOrigin);
            });
        else if (OutgameController* controller = Controller())
            controller->SyncPlayerData(false, kOrigin);
    }
    isChanged = false;
    if (UIViewMain* main = UIViewMain::Instance()) {
        main->SetHeartAmountInfoActive(false);
        main->ShowRightTopContent();
        main->RefreshRightHorizontalbar();
    }
}

// Closes and syncs like Close but leaves the main view's top right content and bar untouched.
void UIPopupEquipment::CloseWithOutShowRightTopContent() {
    if (!CanClose()) return;
    UIPopup::Close();
    if (isChanged)
        if (OutgameController* controller = Controller()) controller->SyncPlayerData(false, kOrigin);
    isChanged = false;
}

// ---- tabs, order, refresh ------------------------------------------------------------------------------

void UIPopupEquipment::SelectTab(Tab tab) {
    _currTabContent = tab;
    // Hidden where the tab's odds page has no link.
    gear::Show(_chanceInfoLinkButton, UrlList::HasLink(OddsPage(tab)));
    for (int t = 0; t < kTabCount; ++t) {
        gear::Show(tabContents[static_cast<size_t>(t)], t == Index(tab));
        // The button of the open tab is disabled and the others are enabled.
        gear::Interactable(tabButtons[static_cast<size_t>(t)], t != Index(tab));
    }
}

void UIPopupEquipment::OnTabButtonClicked(int32_t tabID) {
    const Tab tab = TabOf(tabID).value_or(Tab::WEAPON);
    if (tab == _currTabContent) return;
    if (const SettingModel* setting = ServerNetworkManager::LiveSetting()) {
        // the notice does not stop the switch
        if (tab == Tab::AURA) CheckContentOpen(setting->AuraOpenStage);
        if (tab == Tab::MERCENARY) CheckContentOpen(setting->MercenaryOpenStageProgress);
        if (tab == Tab::LEGENDARY_RELIC) CheckContentOpen(setting->LegendaryRelicOpenStageProgress);
    }
    // Comes first, because the three calls after it read _currTabContent.
    SelectTab(tab);
    Refresh();
    UpdateSortToggle();
    ShowBulkButton();
}

// Exactly one of the two bulk buttons is shown. Its state is worked out before it appears, so it
// does not show up with the state of the previous tab.
void UIPopupEquipment::ShowBulkButton() {
    const bool merge = IsMergeTab(_currTabContent);
    if (merge) CheckBatchMergePossible();
    else CheckBatchRefundPossible();
    gear::ShowButton(_batchMergeButton, merge);
    gear::ShowButton(_batchRefundButton, !merge);
}

// Only informs the player; it returns nothing, and the caller goes on either way. Nothing is shown
// once the progress has reached the target.
void UIPopupEquipment::CheckContentOpen(int32_t targetStage) {
    const UserModel* user = ServerNetworkManager::LiveUser();
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    if (!user || !setting || user->StageProgress >= targetStage) return;
    // Keeps the division and the remainder below from dividing by zero.
    const int32_t perWorld = setting->MaxStageInWorld > 0 ? setting->MaxStageInWorld : 1;
    // Names the stage just before the target as world and stage. With 20 stages per world, target
    // 42 gives 40 / 20 + 1 = 3 and 40 % 20 + 1 = 1; target 41 gives 39 / 20 + 1 = 2 and 39 % 20 +
    // 1 = 20.
    if (UIManager* ui = UIManager::Instance())
        ui->ShowAlert(Format(UiText("message_unlock_stage_progress"), (targetStage - 2) / perWorld + 1,
                             (targetStage - 2) % perWorld + 1));
}

void UIPopupEquipment::UpdateSortToggle() {
    const bool shown = IsSortable(_currTabContent);
    gear::Show(_sortButton, shown);
    if (!shown) return;
    gear::Show(_descendingOrderIcon, _isDescendingOrder);
    gear::Show(_ascendingOrderIcon, !_isDescendingOrder);
}

void UIPopupEquipment::OnSortButtonClicked() {
    _isDescendingOrder = !_isDescendingOrder;
    // Stored at once, so that the next OpenWithValue starts with the same order.
    engine::Prefs::SetInt(kOrderKey, _isDescendingOrder ? 1 : 0);
    UpdateSortToggle();
    Refresh();
}

void UIPopupEquipment::OnChanceInfoLinkButtonClicked() {
    // Without a link for the page the tap does nothing.
    if (auto url = UrlList::GetLinkByEnum(OddsPage(_currTabContent))) PageOpenController::OpenPage(*url);
}

// Redraws the open tab only; another tab's rows are redrawn when it is selected, since that also
// ends in Refresh.
void UIPopupEquipment::Refresh() {
    RefreshRedDots();
    RefreshVisibleRows(_currTabContent);
}

void UIPopupEquipment::RefreshVisibleRows(Tab tab) {
    if (ScrollViewAdapter* list = listAdapters[static_cast<size_t>(Index(tab))].get()) list->UpdateVisibleItems();
}

// Recomputes the dots of all tabs, not just the open one, and uses up the new flags on the way. A
// dot lit only by a new item therefore goes out at the next call, while one lit by spare copies
// stays.
void UIPopupEquipment::RefreshRedDots() {
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!inventory || !live) return;
    gear::Show(weaponRedDot, AnyNewFlag(inventory->WeaponList));
    gear::Show(classRedDot, AnyNewFlag(inventory->ClassList));
    gear::Show(mercenaryRedDot, AnyNewFlag(inventory->MercenaryList));
    gear::Show(relicRedDot, AnyRelicMark(inventory->RelicList));
    gear::Show(legendaryRelicRedDot, AnyRelicMark(inventory->LegendaryRelicList));
    bool aura = false;
    if (const BalanceInfoManager* balance = BalanceInfoManager::Instance())
        for (const auto& row : balance->AuraBalanceInfo)
            for (const auto& owned : live->ownedAuraList)
                if (row && owned && owned->ItemId == row->ItemId) {
                    // RemainingUses does for auras what Count does for relics: above 1 means a
                    // spare copy.
                    if (owned->RemainingUses > 1) aura = true;
                    if (owned->IsNew) {
                        aura = true;
                        owned->IsNew = false;
                    }
                }
    gear::Show(auraRedDot, aura);
}

void UIPopupEquipment::BindRow(Tab tab, int32_t item, engine::ui::RectTransform& row) {
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    if (!balance || !inventory) return;
    // Here the list position becomes a balance row; everything below uses the mapped index.
    const int32_t index = RowIndex(tab, item);
    engine::SceneObject& o = row.gameObject();
    // One body for the three gear kinds. The member pointer picks the matching equipped test, and
    // a missing view or balance row leaves the row as it was.
    auto gearRow = [&](auto* view, const auto& table, const auto& owned, auto isEquipped) {
        const auto* info = table.At(index);
        if (!view || !info) return;
        // Items that are not owned have no record, so they are drawn as level 1 with no copies,
        // not owned and not equipped.
        auto record = lookup::FindById(owned, info->Id);
        if (record) view->UpdateEntity(info->Id, record->Level, record->Count, true, (inventory->*isEquipped)(info->Id));
        else view->UpdateEntity(info->Id, 1, 0, false, false);
    };
    switch (tab) {
    case Tab::WEAPON:
        gearRow(o.GetComponent<ListItemWeapon>(), balance->WeaponInfoList, inventory->WeaponList, &InventoryModel::IsEquipedWeapon);
        break;
    case Tab::CLASS:
        gearRow(o.GetComponent<ListItemClass>(), balance->ClassInfoList, inventory->ClassList, &InventoryModel::IsEquipedClass);
        break;
    case Tab::MERCENARY:
        gearRow(o.GetComponent<ListItemMercenary>(), balance->MercenaryInfoList, inventory->MercenaryList,
                &InventoryModel::IsEquipedMercenary);
        break;
    case Tab::RELIC: {
        auto* view = o.GetComponent<ListItemRelic>();
        const auto* info = balance->RelicInfoList.At(index);
        if (!view || !info) return;
        // A relic has two levels here: its own from RelicList and the one from ExtendedRelicList,
        // which also supplies the count. A relic found only in the extended list is drawn as owned
        // with an own level of 0.
        std::shared_ptr<RelicModel> extended;
        for (const auto& relic : inventory->ExtendedRelicList())
            if (relic && relic->Id == info->Id) extended = relic;
        auto owned = lookup::FindById(inventory->RelicList, info->Id);
        if (extended && owned) view->UpdateEntity(info->Id, owned->Level, extended->Level, extended->Count, true);
        else if (extended) view->UpdateEntity(info->Id, 0, extended->Level, extended->Count, true);
        else view->UpdateEntity(info->Id, 0, 0, 0, false);
        break;
    }
    case Tab::LEGENDARY_RELIC: {
        auto* view = o.GetComponent<ListItemLegendaryRelic>();
        const auto* info = balance->LegendaryRelicInfoList.At(index);
        if (!view || !info) return;
        auto owned = lookup::FindById(inventory->LegendaryRelicList, info->Id);
        // A legendary relic that is not owned starts at level 0, unlike gear, which is drawn at
        // level 1.
        if (owned) view->UpdateEntity(info->Id, owned->Level, owned->Count, true);
        else view->UpdateEntity(info->Id, 0, 0, false);
        break;
    }
    case Tab::AURA: {
        auto* view = o.GetComponent<ListItemAura>();
        const auto* info = balance->AuraBalanceInfo.At(index);
        // The aura row gets just its id, with no level, count or owned flag passed along.
        if (view && info) view->UpdateEntity(info->ItemId);
        break;
    }
    }
}

// ---- every frame while shown -------------------------------------------------------------------------

void UIPopupEquipment::Update() {
    OutgameController* controller = Controller();
    if (!controller) return;
    // Frame times are summed so that the local cache is saved about once a second, with or without
    // changes; the flag is handed on to the save.
    passedLocalCacheForceSave += engine::Time::deltaTime();
    if (passedLocalCacheForceSave >= 1) {
        controller->SaveLocalCache(isChanged);
        passedLocalCacheForceSave = 0;
    }
    // Past this point there are unsynced changes, so an idle screen neither syncs nor checks the
    // bulk buttons each frame.
    if (!isChanged) return;
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    // 15 is used while the settings are not there.
    const float period = static_cast<float>(setting ? setting->AutoSyncPeriod : 15);
    // Counts from the last sync made here, not from the change. With a period of 15 and the last
    // sync at 100, a change at 105 waits until after 115, while one at 200 is sent on the next
    // frame.
    if (RealNow() > lastCheck + period) {
        controller->SyncPlayerData(true, kOrigin);
        // Cleared when the sync is sent, not when it is answered, so a change made in between sets
        // it again and goes out with the next sync.
        isChanged = false;
        lastCheck = RealNow();
    }
    CheckBatchMergePossible();
    CheckBatchRefundPossible();
}

// ---- row actions ----------------------------------------------------------------------------------

void UIPopupEquipment::ShowUpgradeEffect(bool success) {
    if (OutgameController* controller = Controller())
        controller->ShowToast(UiText(success ? "message_upgrade_success" : "message_item_upgrade_fail"), true);
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(success ? "Upgrade" : "UpgradeFail");
}

// The mark does not send anything by itself: Update picks it up when the period is over, or
// closing does.
void UIPopupEquipment::AfterRowAction(Tab tab) {
    RefreshVisibleRows(tab);
    isChanged = true;
}

void UIPopupEquipment::AfterMerge(Tab tab) {
    RefreshVisibleRows(tab);
    // During a batch the toast, the sound and the sync mark are left out for each merge, because
    // BatchMerge syncs once at its end and shows a single notice.
    if (!isBatchMerge) {
        ShowUpgradeEffect(true);
        isChanged = true;
    }
    RefreshRedDots();
}

void UIPopupEquipment::RequestWeaponEquip(const std::string& id) {
    // The redraw and the sync mark wait for the controller's callback, so a request it does not
    // answer leaves the screen as it was.
    if (OutgameController* c = Controller()) c->EquipWeapon(id, [this] { AfterRowAction(Tab::WEAPON); });
}
void UIPopupEquipment::RequestClassEquip(const std::string& id) {
    if (OutgameController* c = Controller()) c->EquipClass(id, [this] { AfterRowAction(Tab::CLASS); });
}
void UIPopupEquipment::RequestMercenaryEquip(const std::string& id) {
    if (OutgameController* c = Controller()) c->EquipMercenary(id, [this] { AfterRowAction(Tab::MERCENARY); });
}

void UIPopupEquipment::RequestWeaponMerge(const std::string& id) {
    // The flag passed in is not read: being called back counts as merged, and BatchMerge relies on
    // the same reading.
    if (OutgameController* c = Controller()) c->MergeWeapon(id, [this](bool) { AfterMerge(Tab::WEAPON); });
}
void UIPopupEquipment::RequestClassMerge(const std::string& id) {
    if (OutgameController* c = Controller()) c->MergeClass(id, [this](bool) { AfterMerge(Tab::CLASS); });
}
void UIPopupEquipment::RequestMercenaryMerge(const std::string& id) {
    if (OutgameController* c = Controller()) c->MergeMercenary(id, [this](bool) { AfterMerge(Tab::MERCENARY); });
}

void UIPopupEquipment::RequestWeaponUpgrade(const std::string& id) {
    if (OutgameController* c = Controller())
        c->UpgradeWeapon(id, [this](bool success) {
            // Success and failure differ only in the toast and the sound; both redraw the rows,
            // mark the change and update the dots.
            ShowUpgradeEffect(success);
            AfterRowAction(Tab::WEAPON);
            RefreshRedDots();
        });
}
void UIPopupEquipment::RequestClassUpgrade(const std::string& id) {
    if (OutgameController* c = Controller())
        c->UpgradeClass(id, [this](bool success) {
            ShowUpgradeEffect(success);
            AfterRowAction(Tab::CLASS);
            RefreshRedDots();
        });
}
void UIPopupEquipment::RequestMercenarypUpgrade(const std::string& id) {
    if (OutgameController* c = Controller())
        c->UpgradeMercenary(id, [this](bool success) {
            ShowUpgradeEffect(success);
            AfterRowAction(Tab::MERCENARY);
            RefreshRedDots();
        });
}

void UIPopupEquipment::SetMainAura(const std::string& itemId) {
    if (OutgameGearBackend* gear = OutgameGearBackend::Instance())
        gear->EquipAura(itemId, [this] {
            // A full refresh, so that the row which was the main aura before is redrawn along with
            // the new one.
            Refresh();
            isChanged = true;
        });
}

void UIPopupEquipment::RequestAuraUpgrade(const std::string& itemId) {
    OutgameGearBackend* gear = OutgameGearBackend::Instance();
    if (!gear) return;
    // The backend answers later, so both callbacks hold a Ref and do nothing once the popup is
    // gone.
    engine::Ref<UIPopupEquipment> self(*this);
    gear->AddUpgradeAura(
        itemId,
        [self](bool success) {
            UIPopupEquipment* popup = self.get();
            if (!popup) return;
            popup->RefreshVisibleRows(Tab::AURA);
            popup->ShowUpgradeEffect(success);
            popup->isChanged = true;
            popup->RefreshRedDots();
        },
        [self] {
            // This callback only redraws the rows: no toast, no sound and no sync mark.
            if (UIPopupEquipment* popup = self.get()) popup->RefreshVisibleRows(Tab::AURA);
        });
}

void UIPopupEquipment::RequestAuraRefund(const std::string& itemId) {
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    OutgameController* controller = Controller();
    if (!backend || !controller) return;
    // Stays up through the refund and the inventory reload, and is taken down in the reload's
    // callback.
    controller->ShowLoading();
    engine::Ref<UIPopupEquipment> self(*this);
    GearRequests::RefundAura(*backend, itemId, [self](const std::string* message, int32_t balanceChange) {
        ServerNetworkManager* live = ServerNetworkManager::Instance();
        if (!live) return;
        // A null message means the refund went through; balanceChange is then the amount shown to
        // the player.
        const bool refused = message != nullptr;
        if (refused) Debug::LogWarning("consumeAura: " + *message);
        // either way the inventory comes back from the server, so that the row shows what it holds
        live->GetInventory([self, refused, balanceChange](bool) {
            if (OutgameController* c = Controller()) c->HideLoading();
            // Read here but tested further down, so the thanks and the main view's refresh still
            // happen when the popup has gone in the meantime.
            UIPopupEquipment* popup = self.get();
            if (!refused) {
                if (UIManager* ui = UIManager::Instance())
                    ui->ShowAlert(Format(UiText("message_thank_you_with_rewards"), balanceChange));
                if (UIViewMain* main = UIViewMain::Instance()) main->Refresh();
            }
            if (!popup) return;
            popup->RefreshVisibleRows(Tab::AURA);
            // A refused refund leaves nothing to sync, though its rows are still redrawn from the
            // reloaded inventory.
            if (!refused) popup->isChanged = true;
            popup->RefreshRedDots();
        });
    });
}

void UIPopupEquipment::RequestRelicUpgrade(const std::string& id) {
    if (OutgameController* c = Controller())
        c->UpgradeRelic(id, [this](bool success) {
            ShowUpgradeEffect(success);
            AfterRowAction(Tab::RELIC);
            RefreshRedDots();
        });
}

void UIPopupEquipment::RequestRelicRefund(const std::string& id) {
    if (OutgameController* c = Controller())
        c->RefundRelic(id, [this](int32_t gems) {
            // The amount comes from the controller's callback; nothing about the price is worked
            // out here.
            if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(Format(UiText("message_thank_you_with_rewards"), gems));
            AfterRowAction(Tab::RELIC);
            RefreshRedDots();
        });
}

void UIPopupEquipment::RequestLegendaryRelicUpgrade(const std::string& id) {
    if (OutgameController* c = Controller())
        c->UpgradeLegendaryRelic(id, [this] {
            // The callback carries no result, so being called is announced as a success.
            ShowUpgradeEffect(true);
            AfterRowAction(Tab::LEGENDARY_RELIC);
            RefreshRedDots();
        });
}

void UIPopupEquipment::RequestLegendaryRelicRefund(const std::string& id) {
    if (OutgameController* c = Controller())
        c->RefundLegendaryRelic(id, [this](int32_t gems) {
            if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(Format(UiText("message_thank_you_with_rewards"), gems));
            AfterRowAction(Tab::LEGENDARY_RELIC);
            RefreshRedDots();
        });
}

// ---- batch merge and batch refund --------------------------------------------------------------------

void UIPopupEquipment::SetBulkState(const Ref<engine::ui::Button>& button, const Ref<engine::ui::Text>& label, bool possible,
                                    bool dimImage) {
    // Half transparent while the action is not possible. The label always follows, the button's
    // image only with dimImage, which the merge button asks for and the refund button does not.
    const float alpha = possible ? 1.0f : 0.5f;
    if (button) {
        button->SetInteractable(possible);
        if (dimImage)
            if (auto* image = button->gameObject().GetComponent<engine::ui::Image>()) image->color.a = alpha;
    }
    if (label) label->color.a = alpha;
}

// Looks at the open tab only, and on a tab without merging the button ends up disabled.
void UIPopupEquipment::CheckBatchMergePossible() {
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    bool possible = false;
    if (inventory) {
        // The bound must match the one in BatchMerge: with 4 copies the button is off, with 5 it
        // is on. A different bound there would offer a pass that merges nothing.
        if (_currTabContent == Tab::WEAPON) possible = AnyAbove(inventory->WeaponList, 4);
        else if (_currTabContent == Tab::CLASS) possible = AnyAbove(inventory->ClassList, 4);
        else if (_currTabContent == Tab::MERCENARY) possible = AnyAbove(inventory->MercenaryList, 4);
    }
    SetBulkState(_batchMergeButton, _batchMergeText, possible, true);
}

void UIPopupEquipment::CheckBatchRefundPossible() {
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    bool possible = false;
    if (inventory && live) {
        // Refundable means at maximum level with more than one copy, the same condition
        // RelicLikeBatchRefund applies to each relic.
        if (_currTabContent == Tab::RELIC) possible = AnyRefundable(inventory->RelicList);
        else if (_currTabContent == Tab::LEGENDARY_RELIC) possible = AnyRefundable(inventory->LegendaryRelicList);
        else if (_currTabContent == Tab::AURA)
            for (const auto& aura : live->ownedAuraList)
                possible = possible || (aura && aura->IsMaxLevel() && aura->RemainingUses > 1);
    }
    SetBulkState(_batchRefundButton, _batchRefundText, possible, false);
}

// Only tests the time and never writes it; the callers set the stamp themselves once they have
// acted, so a refused tap does not extend the wait.
bool UIPopupEquipment::PassCooldown(float& lastTime, float delay) {
    const float elapsed = RealNow() - lastTime;
    if (elapsed > delay) return true;
    // The remaining time is rounded up: with a delay of 60 and 12.3 elapsed, 47.7 is shown as 48.
    if (OutgameController* controller = Controller())
        controller->ShowToast(Format(UiText("network_cooldown"), static_cast<int32_t>(std::ceil(delay - elapsed))), true);
    return false;
}

void UIPopupEquipment::OnBatchMergeClicked() {
    // Tested before the cooldown, so a disabled button gives no waiting notice.
    if (!_batchMergeButton || !_batchMergeButton->IsInteractable()) return;
    if (!PassCooldown(_batchMergeLastCheckTime, _batchMergeDelayTime)) return;
    BatchMerge();
    // Set after the merges, so the delay counts from the end of the pass.
    _batchMergeLastCheckTime = RealNow();
}

void UIPopupEquipment::OnBatchRefundClicked() {
    if (!_batchRefundButton || !_batchRefundButton->IsInteractable()) return;
    if (!PassCooldown(_batchRefundLastCheckTime, _batchRefundDelayTime)) return;
    if (_currTabContent == Tab::AURA) StartCoroutine(AuraBatchRefund());
    else if (_currTabContent == Tab::LEGENDARY_RELIC) LegendaryRelicBatchRefund();
    else if (_currTabContent == Tab::RELIC) RelicBatchRefund();
    // For auras this is the time the routine was started; the refund itself is still running then.
    _batchRefundLastCheckTime = RealNow();
}

void UIPopupEquipment::BatchMerge() {
    OutgameController* controller = Controller();
    InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (!controller || !inventory || !balance) return;
    // Taken once, so that the whole pass, its ids and its counts stay on one kind.
    const Tab tab = _currTabContent;
    if (!IsMergeTab(tab)) {
        Debug::LogWarning("currentTabId is wrong (CalcBatchMerge)");
        return;
    }
    // Makes AfterMerge leave out its per-merge notices until it is cleared below.
    isBatchMerge = true;
    const char* kind = tab == Tab::WEAPON ? "weapon" : tab == Tab::CLASS ? "class" : "mercenary";
    const size_t n = tab == Tab::WEAPON ? balance->WeaponInfoList.size()
                     : tab == Tab::CLASS ? balance->ClassInfoList.size()
                                         : balance->MercenaryInfoList.size();
    auto count = [&](const std::string& id) {
        return tab == Tab::WEAPON  ? CountOf(inventory->WeaponList, id)
               : tab == Tab::CLASS ? CountOf(inventory->ClassList, id)
                                   : CountOf(inventory->MercenaryList, id);
    };
    // Upward, so that the copies one merge gives the next kind are merged in the same pass. An entry is
    // logged only for a merge the controller made, with the copies it left.
    std::vector<BatchMergeLogData> log;
    for (size_t i = 1; i <= n; ++i) {
        // Ids are numbered from 1, which is why the loop runs from 1 to n inclusive.
        const std::string id = std::string(kind) + "_" + gear::D2(static_cast<int64_t>(i));
        // Read anew at each step, not gathered before the loop: a kind that began with 4 copies
        // passes the bound once the step before it has added one.
        const int32_t before = count(id);
        if (before <= 4) continue;
        // The controller has to call back before its merge call returns: merged is tested right
        // after it, and the callback refers to local variables.
        bool merged = false;
        auto done = [&](bool) {
            merged = true;
            AfterMerge(tab);
        };
        if (tab == Tab::WEAPON) controller->MergeWeapon(id, done);
        else if (tab == Tab::CLASS) controller->MergeClass(id, done);
        else controller->MergeMercenary(id, done);
        if (merged) log.push_back({id, before, count(id)});
    }
    lastBatchMergeLog = log;
    // A pass that merged nothing sends no log.
    if (ServerNetworkManager* backend = ServerNetworkManager::Instance(); backend && !log.empty())
        backend->BatchMergeLog(BatchMergeLogJson(log));
    // Cleared before the sync, so a single merge made while it is running is announced as usual.
    isBatchMerge = false;
    CheckBatchMergePossible();
    // The sync is asked for directly because the merges did not set isChanged; the notice appears
    // once it is answered.
    controller->SyncPlayerData(true, kOrigin, [] {
        if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("message_complete_upgrade");
    });
}

void UIPopupEquipment::RelicBatchRefund() { RelicLikeBatchRefund(false); }

void UIPopupEquipment::LegendaryRelicBatchRefund() { RelicLikeBatchRefund(true); }

// One pass for both relic kinds, which differ in the list, the controller call, the log texts and
// how the sync is asked for.
void UIPopupEquipment::RelicLikeBatchRefund(bool legendary) {
    OutgameController* controller = Controller();
    InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!controller || !inventory || !backend) return;
    const Tab tab = legendary ? Tab::LEGENDARY_RELIC : Tab::RELIC;
    // Read before the first refund, so the log can set the gems from before beside the total paid.
    const int32_t before = backend->TotalGem();
    int32_t total = 0;
    std::vector<BatchRefundLogData> log;
    auto refund = [&](const std::string& id, bool maxed, int32_t count) {
        // Skips what cannot be refunded, so the controller is called only for maxed relics with
        // spare copies.
        if (!maxed || count <= 1) return;
        // Refers to locals, so the controller must call back before this function ends. The total
        // is shown right after the loop and would miss a later payment.
        auto paid = [&](int32_t gems) {
            BatchRefundLogData entry;
            entry.Id = id;
            entry.refundGem = gems;
            log.push_back(entry);
            total += gems;
            RefreshVisibleRows(tab);
        };
        if (legendary) controller->RefundLegendaryRelic(id, paid);
        else controller->RefundRelic(id, paid);
    };
    // the refunds change counts, not the lists
    if (legendary)
        for (const auto& relic : inventory->LegendaryRelicList) {
            if (relic) refund(relic->Id, relic->IsMaxLevel(), relic->Count);
        }
    else
        for (const auto& relic : inventory->RelicList)
            if (relic) refund(relic->Id, relic->IsMaxLevel(), relic->Count);
    if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(Format(UiText("message_thank_you_with_rewards"), total));
    RefreshRedDots();
    CheckBatchRefundPossible();
    // the legendary relics' sync waits for the usual minute; the log goes out once it answered
    controller->SyncPlayerData(!legendary, kOrigin, [log, total, before, legendary] {
        // Runs after the function has returned, which is why the log and the numbers are captured
        // by value.
        Debug::Log(legendary ? "Sync Data Success (Legendary Relic Batch Refund)" : "Sync Data Success (Relic Batch Refund)");
        if (ServerNetworkManager* live = ServerNetworkManager::Instance())
            GearRequests::LeaveBatchRefundLog(
                *live, log, total, before,
                [legendary] { Debug::Log(legendary ? "Success Leave Legendary Relic Log" : "Success Leave Batch Refund Log"); },
                [legendary] { Debug::Log(legendary ? "Failure Leave Legendary Relic Log" : "Failure Leave Batch Refund Log"); });
    });
}

// Works in steps: refund all auras on the server, reload the inventory, sync, then leave the log.
// The routine waits twice on the same finished flag, first for the refund and then for everything
// after it.
engine::Routine UIPopupEquipment::AuraBatchRefund() {
    OutgameController* controller = Controller();
    ServerNetworkManager* backend = ServerNetworkManager::Instance();
    if (!controller || !backend) co_return;
    controller->ShowLoading();
    auto state = std::make_shared<std::tuple<bool, bool, int32_t>>(false, false, 0); // finished, error, total
    const int32_t before = backend->TotalGem();
    GearRequests::RefundAllAura(*backend, [state](const std::string* message, int32_t balanceChange) {
        std::get<0>(*state) = true;
        std::get<2>(*state) = balanceChange;
        // A null message and an empty one both count as success.
        std::get<1>(*state) = message && !message->empty();
    });
    // The waits watch the state through a plain pointer: the routine's own `state` keeps it alive, and a
    // closure holding no owner cannot be released early, or twice, by the compiler's handling of the
    // temporaries of a co_await.
    const auto* watched = state.get();
    co_await engine::WaitUntil([watched] { return std::get<0>(*watched); });
    // After an error nothing is reloaded or synced: the alert's first action quits the game and
    // the routine ends.
    if (std::get<1>(*state)) {
        if (UIManager* ui = UIManager::Instance())
            ui->ShowAlertLocalized(
                "message_etc",
                [] {
                    if (OutgameController* c = Controller()) c->OnQuit();
                },
                {}, false, false, 166);
        co_return;
    }
    // Reset before the reload is requested. Doing it afterwards could wipe out a flag the callback
    // had already set, and the second wait would never end.
    std::get<0>(*state) = false;
    const int32_t total = std::get<2>(*state);
    engine::Ref<UIPopupEquipment> self(*this);
    backend->GetInventory([state, self, total, before](bool) {
        OutgameController* c = Controller();
        // Each way out of the nested callbacks has to set the finished flag, this early one
        // included, or the second wait would go on forever.
        if (!c) {
            std::get<0>(*state) = true;
            return;
        }
        c->SyncPlayerData(
            true, kOrigin,
            [state, self, total, before] {
                ServerNetworkManager* live = ServerNetworkManager::Instance();
                // The common end of the log step, captured by value because it runs after the sync
                // callback has returned. The thanks appear only when the log was left; the main
                // view, the dots and the button are updated in both cases.
                auto finish = [state, self](bool thank, int32_t gems) {
                    if (thank)
                        if (UIManager* ui = UIManager::Instance())
                            ui->ShowAlert(Format(UiText("message_thank_you_with_rewards"), gems));
                    if (UIViewMain* main = UIViewMain::Instance()) main->Refresh();
                    if (UIPopupEquipment* popup = self.get()) {
                        if (thank) popup->Refresh();
                        popup->RefreshRedDots();
                        popup->CheckBatchRefundPossible();
                    }
                    std::get<0>(*state) = true;
                };
                if (!live) return finish(false, 0);
                // No single entries are passed for auras, just the total and the gems from before.
                GearRequests::LeaveBatchRefundLog(*live, {}, total, before, [finish, total] { finish(true, total); },
                                                  [finish] { finish(false, 0); });
            },
            false, [state] { std::get<0>(*state) = true; });
    });
    co_await engine::WaitUntil([watched] { return std::get<0>(*watched); });
    // Takes down the loading cover shown at the start, which has stayed up through the refund, the
    // reload, the sync and the log.
    controller->HideLoading();
}

} // namespace game
