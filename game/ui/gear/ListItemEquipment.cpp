/*
 * Binds the weapon, class, mercenary, relic and aura rows of the equipment screen and passes their
 * clicks on. An UpdateEntity call finds the row's balance entry and the player's own record, fills
 * the labels and sprites, and leaves flags for whether upgrade, merge or refund is possible. The
 * upgrade, merge and refund handlers test those flags, so they act on what the last bind saw, then
 * hand the row's id to UIPopupEquipment; no currency or copy is spent here. Weapon and class rows
 * share one binding template, and both relic kinds share BindCopies. Rows can be bound again with
 * other data, so flags and buttons have to be set anew by a bind.
 */
#include "game/ui/gear/ListItemEquipment.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/AuraBalance.h"
#include "game/model/AuraInstanceModel.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/ClassModel.h"
#include "game/model/InventoryModel.h"
#include "game/model/MercenaryModel.h"
#include "game/model/SettingModel.h"
#include "game/model/WeaponModel.h"
#include "game/outgame/RecordLookup.h"
#include "game/shell/Format.h"
#include "game/shell/Numbers.h"
#include "game/ui/UiText.h"
#include "game/ui/gear/GearRowText.h"
#include "game/ui/gear/UIPopupEquipment.h"

namespace game {

using namespace gear;

namespace {

// Linear search that skips null entries and returns the first match. The result points into the
// balance table and is not owned by the caller, so it is valid only as long as the table keeps
// that entry. Null means no table or no such id, and callers fall back to default texts.
template <class Row> const Row* FindRow(const BalanceTable<Row>* table, const std::string& id) {
    if (!table) return nullptr;
    for (const auto& row : *table)
        if (row && row->Id == id) return row.get();
    return nullptr;
}

const BalanceInfoManager* Balance() { return BalanceInfoManager::Instance(); }

void SetText(const engine::Ref<engine::ui::Text>& label, std::string text) { SetLabel(label, std::move(text)); }

// trunc((A + A / 100 × (level − 1)) × 100) for display, A read as a double.
std::string PowerAtLevel(const std::string& power, int32_t level) {
    // Power "20" at level 11 gives 20 + 0.2 × 10 = 22, shown as 2200; level 1 gives 2000. Text
    // that does not parse counts as 0. The growth is linear on the base power, not compounded.
    const double a = ParseDouble(power).value_or(0);
    return Big(BigInteger::FromDouble(std::trunc((a + a / 100 * (level - 1)) * 100)));
}

// Without a live manager the total is 0, so a positive gem price then counts as not affordable.
int32_t TotalGem() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    return live ? live->TotalGem() : 0;
}

// The currency phase of a weapon or class row (gold with its chance, then gems above level 100).
template <class Model>
void BindUpgradeCost(ListItemGear& row, const std::shared_ptr<Model>& record, const std::string& name, int32_t level,
                     int32_t maxLevel, bool gemsFromRecord, bool& isAvailableUpgrade, bool& isGoldUpgrade) {
    // Writes both flags through references into the row, and the caller picks and enables the
    // button from them afterwards. isGoldUpgrade is only ever cleared here, so the caller must
    // have set it to true first.
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    if (level < maxLevel) {
        SetText(row.nameAndLevelText, LevelLine(name, level));
        Show(row.upgradeChanceInfo, true);
        // A missing record gives chance 0 and cost -1. The negative cost stands for "no price
        // known" and is tested before a comparison with the player's gold, because any balance
        // would be at least -1.
        const int32_t chance = record ? record->LevelUpChancePercent() : 0;
        const BigInteger cost = record ? record->LevelupCost() : BigInteger(-1);
        // A chance of 0 is the switch from gold to gems: the gold path has nothing left to roll,
        // so the row shows 100% and a gem price instead.
        if (chance != 0) {
            SetText(row.upgradeChanceInfoText, ChanceLine(chance));
            SetText(row.requiredGoldAmountText, Big(cost));
            isAvailableUpgrade = inventory && !cost.IsNegative() && inventory->Gold >= cost;
        } else {
            SetText(row.upgradeChanceInfoText, ChanceLine(100));
            SetText(row.requiredGemAmountText, "100");
            isGoldUpgrade = false;
            // Weapon rows pass gemsFromRecord as true and compare the player's gems with the
            // record's cost; class rows pass false and compare with the fixed 100.
            isAvailableUpgrade = gemsFromRecord ? !cost.IsNegative() && BigInteger(TotalGem()) >= cost : TotalGem() >= 100;
        }
    } else {
        // At the cap the gem button is the one left visible, but disabled, since both flags end up
        // false.
        SetText(row.nameAndLevelText, MaxLevelLine(name));
        SetText(row.upgradeChanceInfoText, ChanceLine(0));
        SetText(row.requiredGemAmountText, "100");
        isAvailableUpgrade = false;
        isGoldUpgrade = false;
    }
}

} // namespace

// ---- gear rows -------------------------------------------------------------------------------------

UIPopupEquipment* ListItemGear::Popup() { return engine::FindObjectOfType<UIPopupEquipment>(true); }

// The popup is looked up at the click, and without one the click does nothing. Equip is supplied
// by the concrete row type, which knows the matching request.
void ListItemGear::OnEquipButtonClicked() {
    if (UIPopupEquipment* popup = Popup()) Equip(*popup);
}

// Tests the flags again besides the button's own disabled state. The gold flag keeps this handler
// quiet once the row has moved on to gems.
void ListItemGear::OnGoldUpgradeButtonClicked() {
    if (!isAvailableUpgrade || !isGoldUpgrade) return;
    if (UIPopupEquipment* popup = Popup()) Upgrade(*popup);
}

void ListItemGear::OnGemUpgradeButtonClicked() {
    if (!isAvailableUpgrade) return;
    if (UIPopupEquipment* popup = Popup()) Upgrade(*popup);
}

// Runs after the cost has been judged, because it may take isAvailableUpgrade away but never
// grants it. The equipped copy is not spare: with 5 copies of an equipped item, 4 are spare and
// merging stays off, while 6 copies leave the 5 it needs.
void ListItemGear::BindEquipAndMerge(int32_t count, bool isEquipped, int32_t lastTail) {
    int32_t spare = count;
    if (isEquipped) {
        ShowButton(equipButton, false);
        Show(equipedButton, true);
        spare = count - 1;
    } else {
        ShowButton(equipButton, true);
        Show(equipedButton, false);
        // A record can exist with no copies left; such an item cannot be levelled even when the
        // currency would suffice.
        if (count < 1) isAvailableUpgrade = false;
    }
    const int32_t tail = Tail(id);
    // The item with the last number has no next one to merge into, so its merge button is hidden
    // rather than just disabled.
    if (tail < lastTail) {
        ShowButton(mergeButton, true);
        isAvailableMerge = spare >= 5;
    } else {
        ShowButton(mergeButton, false);
        isAvailableMerge = false;
    }
    // The line is written for the hidden-button case too, with the availability already decided
    // above.
    SetText(mergeInfoText, MergeLine(isAvailableMerge, tail, spare));
    Interactable(mergeButton, isAvailableMerge);
}

namespace {

// What the weapon and class rows share: binding steps 1 to 8 of a row levelled with gold, then gems.
template <class Info, class Model>
void BindGoldGemRow(ListItemGear& row, const Info* info, const std::shared_ptr<Model>& owned, const char* sprite,
                    const char* namePrefix, const std::string& stat, int32_t level, int32_t count, bool isOwned,
                    bool isEquipped, int32_t lastTail, bool gemsFromRecord, bool& isAvailableUpgrade,
                    bool& isGoldUpgrade, const std::function<void(int32_t, bool)>& bindEquipAndMerge) {
    // The order matters: assume gold, let BindUpgradeCost judge the price, let the merge callback
    // withdraw the upgrade, and only then show and enable a button. Enabling it earlier would use
    // flags that the later steps can still change.
    const std::string& id = row.Id();
    isGoldUpgrade = true;
    // Both buttons are hidden first so that a row bound again does not keep the one from its
    // former phase; the end of the function shows exactly one.
    ShowButton(row.goldUpgradeButton, false);
    ShowButton(row.gemUpgradeButton, false);
    // Without a balance entry the sprite and rank stay as they were, while the labels below are
    // still written.
    if (info) {
        SetSprite(row.icon, std::string(sprite) + D2(Tail(id)));
        SetText(row.rankInfoText, RankName(Tail(id)));
    }
    SetText(row.countInfoText, "x" + std::to_string(count));
    SetText(row.statValueText, stat);
    const std::string name = ItemName(namePrefix, id);
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    // Without live settings the cap is 0, so an owned row binds as maxed and offers no upgrade.
    const int32_t maxLevel = setting ? setting->MaxItemLevel : 0;
    if (isOwned) {
        BindUpgradeCost(row, owned, name, level, maxLevel, gemsFromRecord, isAvailableUpgrade, isGoldUpgrade);
        // The callback reaches the row's own BindEquipAndMerge, which this free function gets
        // handed in together with the item total it needs.
        bindEquipAndMerge(count, isEquipped);
    } else {
        SetText(row.upgradeChanceInfoText, ChanceLine(100));
        SetText(row.nameAndLevelText, LevelLine(name, level));
        // There is no player record to ask for a price, so the balance entry's own cost text is
        // shown; text that does not parse shows as 0.
        if (info) SetText(row.requiredGoldAmountText, Big(BigInteger::Parse(info->LevelupCost).value_or(BigInteger(0))));
        SetText(row.mergeInfoText, MergeLine(false, Tail(id), 0));
        Interactable(row.mergeButton, false);
        ShowButton(row.equipButton, true);
        Show(row.equipedButton, false);
    }
    ShowButton(row.goldUpgradeButton, isGoldUpgrade);
    ShowButton(row.gemUpgradeButton, !isGoldUpgrade);
    Interactable(isGoldUpgrade ? row.goldUpgradeButton : row.gemUpgradeButton, isAvailableUpgrade);
    // Owned alone does not unlock the row. An item whose record remains with count 0 keeps the
    // lock panel, the same as one never owned.
    Show(row.lockPanel, !(isOwned && count > 0));
}

} // namespace

// Stores the id first, because the shared binding reads it back through the row and the click
// handlers send it later.
void ListItemWeapon::UpdateEntity(const std::string& weaponId, int32_t level, int32_t count, bool isOwned, bool isEquipped) {
    id = weaponId;
    const BalanceInfoManager* balance = Balance();
    // The address is taken only when the balance manager exists; FindRow turns the null table into
    // a null entry.
    currentWeaponBalanceInfo = FindRow(balance ? &balance->WeaponInfoList : nullptr, weaponId);
    // The player's record is looked up only for an owned item, and the shared binding reads it
    // only in its owned branch.
    if (isOwned) {
        InventoryModel* inventory = ServerNetworkManager::LiveInventory();
        currentWeaponInfo = inventory ? lookup::FindById(inventory->WeaponList, weaponId) : nullptr;
        if (currentWeaponInfo) itemModel = currentWeaponInfo;
    }
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    // The lambda is called before BindGoldGemRow returns, so the captured row and settings pointer
    // need to live only for this call.
    BindGoldGemRow(*this, currentWeaponBalanceInfo, currentWeaponInfo, "Thumbnails/Weapon_", "weapon_name_",
                   Format(UiText("weapon_upgrade_desc"),
                          PowerAtLevel(currentWeaponBalanceInfo ? currentWeaponBalanceInfo->AttackPower : "", level)),
                   level, count, isOwned, isEquipped, setting ? setting->TotalWeaponCount : 0, true, isAvailableUpgrade,
                   isGoldUpgrade, [this, setting](int32_t c, bool e) {
                       BindEquipAndMerge(c, e, setting ? setting->TotalWeaponCount : 0);
                   });
}

// isAvailableMerge is the result of the last BindEquipAndMerge: a next item exists and at least 5
// spare copies remained.
void ListItemWeapon::OnMergeButtonClicked() {
    if (!isAvailableMerge) return;
    if (UIPopupEquipment* popup = Popup()) popup->RequestWeaponMerge(id);
}
void ListItemWeapon::Equip(UIPopupEquipment& popup) { popup.RequestWeaponEquip(id); }
void ListItemWeapon::Upgrade(UIPopupEquipment& popup) { popup.RequestWeaponUpgrade(id); }

// Follows the weapon row's path with the class tables, but with a longer stat text and a fixed gem
// price.
void ListItemClass::UpdateEntity(const std::string& classId, int32_t level, int32_t count, bool isOwned, bool isEquipped) {
    id = classId;
    const BalanceInfoManager* balance = Balance();
    currentClassBalanceInfo = FindRow(balance ? &balance->ClassInfoList : nullptr, classId);
    if (isOwned) {
        InventoryModel* inventory = ServerNetworkManager::LiveInventory();
        currentClassInfo = inventory ? lookup::FindById(inventory->ClassList, classId) : nullptr;
        if (currentClassInfo) itemModel = currentClassInfo;
    }
    const ClassInfoModel* info = currentClassBalanceInfo;
    // Only the gold power grows with the level. The berserk and attack speed values on the second
    // line are inserted as the balance entry stores them.
    std::string stat = Format(UiText("class_upgrade_desc"), PowerAtLevel(info ? info->GoldPower : "", level));
    stat += "\n" + Format(UiText("class_berserk_desc"), info ? info->BerserkPower : "") + " / " +
            Format(UiText("class_attack_speed_desc"), info ? info->AttackSpeedPower : "");
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    BindGoldGemRow(*this, info, currentClassInfo, "Thumbnails/Class_", "class_name_", stat, level, count, isOwned,
                   isEquipped, setting ? setting->TotalClassCount : 0, false, isAvailableUpgrade, isGoldUpgrade,
                   [this, setting](int32_t c, bool e) { BindEquipAndMerge(c, e, setting ? setting->TotalClassCount : 0); });
}

void ListItemClass::OnMergeButtonClicked() {
    if (!isAvailableMerge) return;
    if (UIPopupEquipment* popup = Popup()) popup->RequestClassMerge(id);
}
void ListItemClass::Equip(UIPopupEquipment& popup) { popup.RequestClassEquip(id); }
void ListItemClass::Upgrade(UIPopupEquipment& popup) { popup.RequestClassUpgrade(id); }

// Has its own binding instead of the shared template, because mercenaries are levelled with hearts
// throughout and have no gem phase.
void ListItemMercenary::UpdateEntity(const std::string& mercenaryId, int32_t level, int32_t count, bool isOwned,
                                     bool isEquipped) {
    id = mercenaryId;
    // Starts with the upgrade allowed and lets the branches below only clear it, so a row bound
    // again does not keep a refusal from its former item. Merging starts as refused and only
    // BindEquipAndMerge can allow it.
    isAvailableUpgrade = true;
    isHeartUpgrade = true;
    isAvailableMerge = false;
    const BalanceInfoManager* balance = Balance();
    currentMercenaryBalanceInfo = FindRow(balance ? &balance->MercenaryInfoList : nullptr, mercenaryId);
    const MercenaryInfoModel* info = currentMercenaryBalanceInfo;
    if (info) {
        SetSprite(icon, "Thumbnails/Mercenary_" + D2(Tail(id)));
        SetText(rankInfoText, RankName(Tail(id)));
    }
    SetText(countInfoText, "x" + std::to_string(count));
    // V = P × 100 + (P × 100 / 100) × (level − 1) in big integers
    const BigInteger p = BigInteger::Parse(info ? info->AttackPower : "0").value_or(BigInteger(0));
    // Attack power 3 at level 5 gives 300 + 3 × 4 = 312. Whole-number arithmetic keeps large
    // powers exact, where the double used for weapons and classes would round.
    const BigInteger v = p * 100 + (p * 100 / 100) * (level - 1);
    SetText(statValueText, Format(UiText("weapon_upgrade_desc"), Big(v)) + "\n" +
                               Format(UiText("mercenary_upgrade_desc"), info ? info->MercenaryAttackPower : ""));
    const std::string name = ItemName("mercenary_name_", id);
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    // As with the other gear, missing settings make the cap 0 and an owned mercenary binds as
    // maxed.
    const int32_t maxLevel = setting ? setting->MaxMercenaryLevel : 0;
    Show(upgradeChanceInfo, true);
    if (isOwned) {
        currentMercenaryInfo = inventory ? lookup::FindById(inventory->MercenaryList, mercenaryId) : nullptr;
        if (currentMercenaryInfo) itemModel = currentMercenaryInfo;
        if (level < maxLevel) {
            SetText(nameAndLevelText, LevelLine(name, level));
            // Cost -1 again marks a missing record; the check below refuses it before comparing it
            // with the hearts.
            const BigInteger cost = currentMercenaryInfo ? currentMercenaryInfo->LevelupCost() : BigInteger(-1);
            SetText(upgradeChanceInfoText, ChanceLine(currentMercenaryInfo ? currentMercenaryInfo->LevelUpChancePercent() : 0));
            SetText(requiredHeartAmountText, Big(cost));
            // Any one of these blocks the upgrade: no inventory, no known price, or fewer hearts
            // than the price. Having exactly the price is enough.
            if (!inventory || cost.IsNegative() || inventory->Heart < cost) isAvailableUpgrade = false;
        } else {
            SetText(nameAndLevelText, MaxLevelLine(name));
            SetText(upgradeChanceInfoText, ChanceLine(0));
            SetText(requiredHeartAmountText, "-");
            isAvailableUpgrade = false;
            // Clearing this as well keeps the heart handler closed at the cap, independent of the
            // availability flag.
            isHeartUpgrade = false;
        }
        // Comes after the price check for the same reason as in the shared binding: it can only
        // withdraw the upgrade, here when an unequipped mercenary has no copies.
        BindEquipAndMerge(count, isEquipped, setting ? setting->TotalMercenaryCount : 0);
    } else {
        SetText(upgradeChanceInfoText, ChanceLine(100));
        SetText(nameAndLevelText, LevelLine(name, level));
        if (info) SetText(requiredHeartAmountText, Big(BigInteger::Parse(info->LevelupCost).value_or(BigInteger(0))));
        SetText(mergeInfoText, MergeLine(false, Tail(id), 0));
        Interactable(mergeButton, false);
        ShowButton(equipButton, true);
        Show(equipedButton, false);
    }
    // Set last, once the price, the cap and the copy count have each had their say.
    Interactable(heartUpgradeButton, isAvailableUpgrade);
    Show(lockPanel, !(isOwned && count > 0));
}

void ListItemMercenary::OnMergeButtonClicked() {
    if (!isAvailableMerge) return;
    if (UIPopupEquipment* popup = Popup()) popup->RequestMercenaryMerge(id);
}
// Tests the flags left by the last bind; the chance roll and the payment are not done here.
void ListItemMercenary::OnHeartUpgradeButtonClicked() {
    if (!isAvailableUpgrade || !isHeartUpgrade) return;
    if (UIPopupEquipment* popup = Popup()) popup->RequestMercenarypUpgrade(id);
}
void ListItemMercenary::Equip(UIPopupEquipment& popup) { popup.RequestMercenaryEquip(id); }
void ListItemMercenary::Upgrade(UIPopupEquipment& popup) { popup.RequestMercenarypUpgrade(id); }

// ---- relic rows ------------------------------------------------------------------------------------

namespace {

// The relic and aura handlers look the popup up at each click instead of keeping a pointer, and a
// null result ends the click without effect.
UIPopupEquipment* EquipmentPopup() { return engine::FindObjectOfType<UIPopupEquipment>(true); }

// The effect text: two decimals below 1, else the float's own text.
std::string EffectText(const std::string& id, float x) {
    // The wording comes from a key built from the item's id. A value of 0.5 reads "0.50" and 12.5
    // reads "12.5".
    return Format(UiText(id + "_upgrade_desc"), x < 1 ? Format("{0:F2}", x) : ToInvariantString(x));
}

// Effect = |power| × level + default. A stored power of -0.5 at level 4 with a default of 10 gives
// 0.5 × 4 + 10 = 12. The sign is dropped, and parts that do not parse count as 0.
float EffectValue(const RelicInfoModel* info, int32_t level) {
    if (!info) return 0;
    const float power = std::fabs(ParseFloat(info->EffectPower).value_or(0));
    return power * static_cast<float>(level) + static_cast<float>(ParseInt32(info->DefaultEffect).value_or(0));
}

} // namespace

// Takes two levels: `level` is tested against the cap, `shownLevel` is what the player reads. A
// relic is raised with spare copies of itself, so one copy must always be left over.
void ListItemRelicBase::BindCopies(const std::string& name, int32_t level, int32_t shownLevel, int32_t count, bool isOwned,
                                   int32_t maxLevel, int32_t chance) {
    SetText(countInfoText, "x" + std::to_string(count));
    SetText(requiredMergeAmountText, "x1");
    if (isOwned) {
        Show(lockPanel, false);
        // A maxLevel of -1 means no cap, so it has to be excluded before the comparison; otherwise
        // any level from 0 up would count as maxed.
        if (maxLevel != -1 && level >= maxLevel) {
            SetText(nameAndLevelText, MaxLevelLine(name));
            SetText(upgradeChanceInfoText, ChanceLine(0));
            // At the cap copies have no further use for levelling, so all but one can be refunded:
            // 3 copies offer 2, while a single copy shows 0 and keeps the button off.
            SetText(refundButtonText, Format(UiText("button_refund_relic"), count - 1));
            isAvailableRefund = count >= 2;
            Interactable(mergeButton, false);
            Interactable(refundButton, isAvailableRefund);
            // Leaves early because the lines at the end would reset the refund text and button
            // just set.
            return;
        }
        SetText(nameAndLevelText, LevelLine(name, shownLevel));
        SetText(upgradeChanceInfoText, ChanceLine(chance));
        // One copy is the relic itself; the step needs a second one to use up.
        isAvailableUpgrade = count > 1;
        Interactable(mergeButton, count > 1);
    } else {
        Show(lockPanel, true);
        SetText(nameAndLevelText, LevelLine(name, shownLevel));
        SetText(upgradeChanceInfoText, ChanceLine(100));
        Interactable(mergeButton, false);
    }
    // Reached by relics below the cap and by those not owned: refunds exist only at the cap.
    SetText(refundButtonText, Format(UiText("button_refund_relic"), 0));
    Interactable(refundButton, false);
}

void ListItemRelic::UpdateEntity(const std::string& relicId, int32_t level, int32_t extendedLevel, int32_t count, bool isOwned) {
    id = relicId;
    const BalanceInfoManager* balance = Balance();
    currentRelicInfo = FindRow(balance ? &balance->RelicInfoList : nullptr, relicId);
    if (currentRelicInfo) {
        SetSprite(icon, "Thumbnails/Relic_" + D2(Tail(id)));
        SetSprite(mergeIcon, "Thumbnails/Relic_" + D2(Tail(id)));
    }
    // The effect follows the extended level, as does the level shown, whereas the cap and the
    // success chance below use the plain level.
    SetText(statValueText, EffectText(id, EffectValue(currentRelicInfo, extendedLevel)));
    // A missing entry or an unreadable cap becomes -1, which BindCopies takes as no cap.
    const int32_t max = currentRelicInfo ? ParseInt32(currentRelicInfo->MaxLevel).value_or(-1) : -1;
    // The chance falls by one point per level within 20 to 100: level 1 gives 100, level 50 gives
    // 51, and from level 81 on it stays at 20.
    BindCopies(ItemName("relic_name_", id), level, extendedLevel, count, isOwned, max, std::min(std::max(101 - level, 20), 100));
}

void ListItemRelic::OnMergeButtonClicked() {
    if (!isAvailableUpgrade) return;
    if (UIPopupEquipment* popup = EquipmentPopup()) popup->RequestRelicUpgrade(id);
}
void ListItemRelic::OnRefundButtonClicked() {
    if (!isAvailableRefund) return;
    if (UIPopupEquipment* popup = EquipmentPopup()) popup->RequestRelicRefund(id);
}

// Keeps ownership in a field and uses one level for the effect, the cap and the display, since no
// extended level is passed in.
void ListItemLegendaryRelic::UpdateEntity(const std::string& relicId, int32_t level, int32_t count, bool owned) {
    id = relicId;
    isOwned = owned;
    const BalanceInfoManager* balance = Balance();
    currentLegendaryRelicInfo = FindRow(balance ? &balance->LegendaryRelicInfoList : nullptr, relicId);
    if (currentLegendaryRelicInfo) {
        SetSprite(icon, "Thumbnails/Legendary_Relic_" + D2(Tail(id)));
        SetSprite(mergeIcon, "Thumbnails/Legendary_Relic_" + D2(Tail(id)));
    }
    SetText(statValueText, EffectText(id, EffectValue(currentLegendaryRelicInfo, level)));
    const int32_t max = currentLegendaryRelicInfo ? ParseInt32(currentLegendaryRelicInfo->MaxLevel).value_or(-1) : -1;
    // a legendary relic's level-up never fails
    BindCopies(ItemName("legendary_relic_name_", id), level, level, count, owned, max, 100);
}

void ListItemLegendaryRelic::OnMergeButtonClicked() {
    if (!isAvailableUpgrade) return;
    if (UIPopupEquipment* popup = EquipmentPopup()) popup->RequestLegendaryRelicUpgrade(id);
}
void ListItemLegendaryRelic::OnRefundButtonClicked() {
    if (!isAvailableRefund) return;
    if (UIPopupEquipment* popup = EquipmentPopup()) popup->RequestLegendaryRelicRefund(id);
}

// ---- aura row --------------------------------------------------------------------------------------

void ListItemAura::UpdateEntity(const std::string& itemId) {
    // Unlike the other rows, this one is given only an id and works out ownership, copies and
    // level itself.
    id = itemId;
    const BalanceInfoManager* balance = Balance();
    // Cleared before the search so that a row bound again does not keep its former aura when
    // nothing matches. Auras are matched by ItemId, so FindRow, which compares Id, does not fit.
    currentAuraInfo = nullptr;
    if (balance)
        for (const auto& row : balance->AuraBalanceInfo)
            if (row && row->ItemId == itemId) {
                currentAuraInfo = row.get();
                break;
            }
    if (currentAuraInfo) {
        SetSprite(icon, Format("Auras/Thumbnails/Aura_{0:00}", currentAuraInfo->Index));
        SetSprite(mergeIcon, Format("Auras/Thumbnails/Aura_{0:00}", currentAuraInfo->Index));
    }
    // Owned auras come from the network manager's list, not the inventory model. A match needs the
    // balance entry too, so from here on an owned aura always has both pointers set.
    inventoryAuraInfo = nullptr;
    if (const ServerNetworkManager* live = ServerNetworkManager::Instance())
        for (const auto& aura : live->ownedAuraList)
            if (aura && currentAuraInfo && aura->ItemId == currentAuraInfo->ItemId) {
                inventoryAuraInfo = aura;
                break;
            }
    isOwned = inventoryAuraInfo != nullptr;
    // RemainingUses serves as the copy count in this row, both here and in the upgrade and refund
    // tests below.
    SetText(countInfoText, "x" + std::to_string(isOwned ? inventoryAuraInfo->RemainingUses : 0));
    if (currentAuraInfo) SetText(rankInfoText, Format(EntityText("rank_name_{0:00}"), currentAuraInfo->Rank));
    // An owned aura shows its gold value as computed by its record, one not owned shows the base
    // value, and an unknown one shows 0.
    const float gold = isOwned ? inventoryAuraInfo->CalculationReinforceState(EAURASTATE::GOLD)
                               : currentAuraInfo ? currentAuraInfo->BaseState[static_cast<size_t>(EAURASTATE::GOLD)] : 0.0f;
    SetText(statValueText, Format(UiText("pet_effect_desc"), Format("{0:N0}", gold)));
    // Must follow the ownership lookup, since it reads isOwned and both aura pointers.
    SetFinalStateValue();
    const std::string name = currentAuraInfo ? EntityText("aura_name_" + D2(currentAuraInfo->Index)) : std::string();
    SetText(requiredMergeAmountText, "x1");
    if (isOwned) {
        Show(lockPanel, false);
        const int32_t max = currentAuraInfo ? currentAuraInfo->reinfoceMaxLevel : -1;
        const int32_t level = inventoryAuraInfo->ReinfoceLevel;
        if (max == -1 || level < max) {
            const BalanceTable<AuraReinforceRate>* rates = balance ? &balance->AuraReinforceRate : nullptr;
            // The rate table is indexed from 0 while levels start at 1, so level 1 reads the first
            // row. A missing row shows as a chance of 0.
            const AuraReinforceRate* rate = rates ? rates->At(level - 1) : nullptr;
            SetText(nameAndLevelText, LevelLine(name, level));
            // Rates are stored as hundredths of a percent: 5000 shows as 50.
            SetText(upgradeChanceInfoText, ChanceLine(std::to_string(rate ? rate->reinfoceRate / 100 : 0)));
            SetText(refundButtonText, Format(UiText("button_refund_aura"), 0));
            // As with relics, one copy stays and another is used up, so at least two are needed.
            isAvailableUpgrade = inventoryAuraInfo->RemainingUses > 1;
            Interactable(mergeButton, isAvailableUpgrade);
            Interactable(refundButton, false);
        } else {
            SetText(nameAndLevelText, MaxLevelLine(name));
            SetText(upgradeChanceInfoText, ChanceLine(0));
            // At the cap the copies beyond the first become refundable: 4 uses offer 3, and a
            // single one leaves the button disabled.
            SetText(refundButtonText, Format(UiText("button_refund_aura"), inventoryAuraInfo->RemainingUses - 1));
            isAvailableRefund = inventoryAuraInfo->RemainingUses >= 2;
            Interactable(mergeButton, false);
            Interactable(refundButton, isAvailableRefund);
        }
    } else {
        Show(lockPanel, true);
        SetText(nameAndLevelText, LevelLine(name, 0));
        SetText(upgradeChanceInfoText, ChanceLine(100));
        SetText(refundButtonText, Format(UiText("button_refund_aura"), 0));
        Interactable(mergeButton, false);
        Interactable(refundButton, false);
    }
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    // Depends only on the aura id chosen in the inventory; without an inventory the row reads as
    // not displayed.
    const bool displayed = inventory && inventory->AuraId == itemId;
    SetSprite(_displayImage, displayed ? _selectDisplayImage : _deselectDisplayImage);
    SetText(displayText, UiText(displayed ? "button_aura_display" : "button_aura_not_displaying"));
}

// Shows the bonus tied to the aura's top level. The label is optional, and its whole scene object
// is hidden for an aura that is not owned, so no text from an earlier bind stays visible.
void ListItemAura::SetFinalStateValue() {
    if (!_finalstatValueText) return;
    engine::Ref<engine::SceneObject> line(_finalstatValueText->gameObject());
    if (!isOwned || !currentAuraInfo) {
        Show(line, false);
        return;
    }
    Show(line, true);
    // Only the first positive entry is shown: 0, 0, 15, 20 gives 15. With no positive entry the
    // value stays 0.
    float v = 0;
    for (float state : currentAuraInfo->FinalState)
        if (state > 0) {
            v = state;
            break;
        }
    // The same value is shown in either case; only the wording differs between an aura at its top
    // level and one still below it.
    const std::string format =
        UiText(inventoryAuraInfo->ReinfoceLevel >= currentAuraInfo->reinfoceMaxLevel ? "aura_finalAddState" : "aura_finalAddState_disable");
    // An empty template leaves the label's present text in place instead of blanking it.
    if (!format.empty()) SetText(_finalstatValueText, Format(format, ToInvariantString(v)));
}

void ListItemAura::OnMergeButtonClicked() {
    if (!isAvailableUpgrade) return;
    if (UIPopupEquipment* popup = EquipmentPopup()) popup->RequestAuraUpgrade(id);
}
// isAvailableRefund is granted only by the capped branch of the bind, with at least two uses left.
void ListItemAura::OnRefundButtonClicked() {
    if (!isAvailableRefund) return;
    if (UIPopupEquipment* popup = EquipmentPopup()) popup->RequestAuraRefund(id);
}
void ListItemAura::OnSetMainButtonClicked() {
    if (UIPopupEquipment* popup = EquipmentPopup()) popup->SetMainAura(id);
}

} // namespace game
