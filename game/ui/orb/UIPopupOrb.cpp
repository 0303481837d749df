/*
 * Draws the orb rows, the equipped slots and the totals, and turns their buttons into changes of
 * the live inventory or requests to the backend. Rows and slots look the screen up when they need
 * it, and the screen drives them back through UpdateEntity. Main-orb and equip changes are made on
 * the device at once and only mark the screen as changed, so that Update or Close sends them
 * later. Merges, promotions and merge locks go to the backend, and the rows are redrawn after its
 * answer. The flag isOrbServerDataChanged makes the next Refresh look the owned orbs up again,
 * while isOrbServerDataChanging holds back the timed sync.
 */
#include "game/ui/orb/UIPopupOrb.h"

#include <algorithm>

#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Prototype.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/backend/GearRequests.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/InventoryModel.h"
#include "game/model/OrbModel.h"
#include "game/model/SettingModel.h"
#include "game/model/SkillModel.h"
#include "game/model/UserModel.h"
#include "game/modes/IngameMainController.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameGearBackend.h"
#include "game/outgame/OutgameGrowth.h"
#include "game/shell/Format.h"
#include "game/shell/Numbers.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/gear/GearRowText.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/pet/UIPopupPet.h"

namespace game {

using namespace gear;

namespace {

ServerNetworkManager* Live() { return ServerNetworkManager::Instance(); }

// Callers read null as "not owned", so a row drawn while there is no live manager looks locked.
std::shared_ptr<OrbModel> OwnedOrb(const std::string& id) {
    const ServerNetworkManager* live = Live();
    return live ? GearRequests::OwnedOrb(*live, id) : nullptr;
}

const BalanceTable<OrbInfoModel>* OrbRows() {
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    return balance ? &balance->OrbInfo : nullptr;
}

// The rank is the position in the orb table counted from 0, and empty table entries are counted
// too, so that it stays a valid table position. An unknown id or a missing table gives -1, which
// UpdateEntity does not mistake for the top rank, as r + 1 is then 0.
int32_t RankIndex(const std::string& id) {
    const auto* rows = OrbRows();
    if (!rows) return -1;
    int32_t i = 0;
    for (const auto& row : *rows) {
        if (row && row->Id == id) return i;
        ++i;
    }
    return -1;
}

void ShowImage(const engine::Ref<engine::ui::Image>& image, bool shown) {
    if (image) Show(engine::Ref<engine::SceneObject>(image->gameObject()), shown);
}

void ShowText(const engine::Ref<engine::ui::Text>& text, bool shown) {
    if (text) Show(engine::Ref<engine::SceneObject>(text->gameObject()), shown);
}

void RefreshMainScreen() {
    outgame::RefreshTopbar();
    if (UIViewMain* main = UIViewMain::Instance()) main->RefreshMenuGroup();
}

// Callers run this after changing the orbs and before they redraw the totals and stats, which read
// the user's orb bonuses.
void OrbTotals() {
    if (ServerNetworkManager* live = Live()) live->GetInventory_Orb();
}

} // namespace

// ---- the orb row -------------------------------------------------------------------------------------

UIPopupOrb* ListItemOrb::Popup() const { return engine::FindObjectOfType<UIPopupOrb>(true); }

// The merge lock is read from the orb on each call instead of being folded into the stored flag,
// so a toggled lock counts before the row is redrawn.
bool ListItemOrb::IsAvailableMerge() const { return _isAvailableMerge && _orb && !_orb->MergeLock; }

// An empty id redraws the orb the row already shows and leaves its picture and rank text alone.
// With isChangeOrbData the owned orb is looked up again, which is needed once a reload has
// replaced the models; without it the row goes on with the model it holds.
void ListItemOrb::UpdateEntity(const std::string& id, bool isChangeOrbData) {
    const std::string key = id.empty() ? _id : id;
    if (!_orb || isChangeOrbData) {
        if (auto owned = OwnedOrb(key)) {
            _orb = owned;
            _isLock = false;
        } else {
            // An orb that is not owned gets a model built from its table row, so the code below
            // can read level, power and cost without null tests. That model belongs to this row
            // alone, and _isLock tells handlers such as equip and promotion to leave it be.
            _isLock = true;
            const auto* rows = OrbRows();
            _orb = std::make_shared<OrbModel>(rows ? rows->FindById(key) : nullptr);
            _orb->Id = key;
        }
        Show(_lockImg, _isLock);
    }
    if (!id.empty()) {
        _id = id;
        SetSprite(_thumbnail, "Orbs/Thumbnails/" + id);
        SetLabel(_rankText, _orb->OrbInfoModel() ? _orb->OrbInfoModel()->Rank() : "");
        _isInit = true;
    }
    const OrbModel& orb = *_orb;
    SetLabel(_nameAndLvText, Format("{0}\nLv{1}", EntityText(_id), orb.Level));
    SetLabel(_powerText, UiText("Orb_EquipedStat_Text") + " " + Format(UiText("rune_atk_upgrade_desc"), UIPopupOrb::NumberText(orb.BaseAtkPower())) +
                             "\n" + UiText("Orb_PossessionStat_Text") + " " +
                             Format(UiText("Orb_Possession_Stat_ExceedCrit"), UIPopupOrb::NumberText(orb.AllCritPower())));
    const BigInteger cost = orb.GoldLvUpCost();
    SetLabel(_lvUpPriceText, Big(cost));
    if (_starIcons) {
        // Level 1 shows no star. At level 3 the test i < 2 lights the first two stars and switches
        // the others off, so stars from an earlier orb do not linger.
        int32_t i = 0;
        for (auto& star : _starIcons->gameObject().children())
            if (star) star->SetActive(i++ < orb.PromotionLevel - 1);
    }
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    _isEquip = inventory && std::find(inventory->EquipedOrbIdList.begin(), inventory->EquipedOrbIdList.end(), _id) != inventory->EquipedOrbIdList.end();
    ShowButton(_equipButton, !_isEquip);
    Show(_equipedButton, _isEquip);
    SetLabel(_countText, Format("x{0:N0}", orb.Count()));

    const auto* rows = OrbRows();
    const int32_t r = RankIndex(_id);
    // In a table of ten the orb with r = 9 is the top one and has no next rank to merge into.
    const bool top = rows && r + 1 == static_cast<int32_t>(rows->size());
    // An owned top orb loses its merge button. A top orb not owned keeps it, but the Interactable
    // call below disables it, since _isAvailableMerge is false for the top rank.
    ShowButton(_mergeButton, !top || _isLock);
    _isAvailableMerge = !top && orb.Count() > 4;
    const bool mergeText = !(top || orb.Count() < 5);
    // r + 2 is the number of the next rank counted from 1: the lowest orb has r = 0 and its text
    // names rank 2.
    SetLabel(_mergeInfoText, Format(UiText(mergeText ? "button_merge" : "button_merge_none"), RankName(r + 2), orb.Count(), 5));
    Interactable(_mergeButton, _isAvailableMerge);

    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    const int32_t steps = balance ? static_cast<int32_t>(balance->OrbConfig.size()) : 0;
    // The config holds one step per promotion, read at PromotionLevel - 1. With five steps, level
    // 5 still reads the last one and level 6 shows the maximum text instead.
    const bool promotable = orb.PromotionLevel <= steps;
    ShowText(_promotionInfoText, promotable);
    ShowText(_promotionCountText, promotable);
    Show(_promotionStarIcon, promotable);
    ShowText(_promotionMaxLevelText, !promotable);
    if (promotable) {
        const OrbConfigModel* step = balance->OrbConfig.At(orb.PromotionLevel - 1);
        const int32_t need = step ? step->NeedOrb : 0;
        // A missing step leaves need at 0, which a count of 0 would already meet, so the step
        // itself is tested as well.
        _isAvailablePromotion = step && orb.Count() >= need;
        Interactable(_promotionButton, _isAvailablePromotion);
        SetLabel(_promotionCountText, Format(UiText(_isAvailablePromotion ? "Orb_UpgradeAvailable_Count" : "button_orb_UpgradeCount"), orb.Count(), need));
        SetLabel(_promotionInfoText, Format(UiText("button_orb_Upgrade"), orb.PromotionLevel));
    } else {
        Interactable(_promotionButton, false);
        _isAvailablePromotion = false;
    }
    Interactable(_lvUpButton, inventory && inventory->Gold >= cost);
    const bool isMain = inventory && inventory->MainOrbId == _id;
    ShowButton(_mainOrbOnButton, !isMain && !_isLock);
    ShowButton(_mainOrbOffButton, isMain && !_isLock);
    // The toggle is set without raising its event, so that a redraw is not taken for a press by
    // the player.
    if (_mergeLockToggle) _mergeLockToggle->SetIsOnWithoutNotify(orb.MergeLock);
}

void ListItemOrb::OnMainOrbOnClicked() {
    InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    if (_isLock || !inventory || inventory->MainOrbId == _id) return;
    // The old id is saved before it is overwritten, because that orb's row has to be redrawn once
    // the inventory names the new main orb; otherwise it would go on showing its off button.
    const std::string previous = inventory->MainOrbId;
    inventory->MainOrbId = _id;
    UIPopupOrb* popup = Popup();
    if (popup && !previous.empty()) popup->RefreshOrbItem(previous, false);
    if (popup) popup->IsChange(true);
    UpdateEntity("", false);
    if (IngameMainController* battle = IngameMainController::Instance()) battle->RefreshHeroVisual(true);
}

void ListItemOrb::OnMainOrbOffClicked() {
    InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    if (_isLock || !inventory || inventory->MainOrbId != _id) return;
    inventory->MainOrbId.clear();
    // These two buttons are the only parts of a row that depend on the main orb, so they are
    // switched directly, without a full UpdateEntity.
    ShowButton(_mainOrbOnButton, true);
    ShowButton(_mainOrbOffButton, false);
    if (UIPopupOrb* popup = Popup()) popup->IsChange(true);
    if (IngameMainController* battle = IngameMainController::Instance()) battle->RefreshHeroVisual(true);
}

void ListItemOrb::OnEquipOrbClicked() {
    InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    UIPopupOrb* popup = Popup();
    if (_isLock || _isEquip || !inventory || !popup) return;
    // The orb would land in the slot whose index is the present list size: with two orbs equipped,
    // slot 2 has to be open. An index past the unlock list also counts as locked, which bounds the
    // list.
    if (popup->CheckSlotLock(static_cast<int32_t>(inventory->EquipedOrbIdList.size()))) return;
    inventory->EquipedOrbIdList.push_back(_id);
    UpdateEntity("", false);
    OrbTotals();
    outgame::RefreshStats();
    popup->RefreshOrbPopupUI();
    popup->RefreshOrbSlotUI();
    popup->IsChange(true);
}

void ListItemOrb::OnMergeClicked() {
    OutgameGearBackend* gear = OutgameGearBackend::Instance();
    // Reading _orb without a null test relies on _isLock, which starts true and is cleared only
    // when UpdateEntity has found an owned orb.
    if (_isLock || (gear && gear->OrbUpgradePrc()) || _orb->Count() < 5) return;
    // Nothing is counted before the player answers. MergeOrb works the changes out from the counts
    // at that moment, and a row that is gone by then ends the merge quietly.
    engine::Ref<ListItemOrb> self(*this);
    if (UIManager* ui = UIManager::Instance())
        ui->ShowAlertLocalized("Orb_Compose_PopupText", [self] {
            ListItemOrb* row = self.get();
            if (UIPopupOrb* popup = row ? row->Popup() : nullptr) popup->MergeOrb(row->_id);
        }, [] {});
}

std::optional<OrbUpdateInfo> ListItemOrb::CalcMerge(int32_t& addCount, bool isLastNum) const {
    const int32_t c = _orb ? _orb->Count() : 0;
    int32_t a = c > 0 ? addCount + c : addCount;
    // With 7 spare copies and a carry of 2, a is 9: one copy goes on to the next rank, 4 stay, and
    // the change is 4 - 7 = -3. For the last rank all 9 stay, the change is +2 and addCount is
    // left as it came in.
    if (a != 0 && !isLastNum) {
        addCount = a / 5;
        a %= 5;
    }
    // No change does not mean no carry. With 1 spare copy and a carry of 5, a is 6, which leaves 1
    // and passes 1 on, so the caller must use addCount even when nothing is returned.
    if (a == c) return std::nullopt;
    OrbUpdateInfo info;
    info.Id = _id;
    info.Count = a - c;
    info.IsNew = c <= 0;
    return info;
}

void ListItemOrb::OnPromotionClicked() {
    OutgameGearBackend* gear = OutgameGearBackend::Instance();
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (_isLock || !gear || gear->OrbUpgradePrc() || !balance) return;
    const OrbConfigModel* step = balance->OrbConfig.At(_orb->PromotionLevel - 1);
    if (!step || _orb->Count() < step->NeedOrb) return;
    // The request is filled before the question is asked and captured by value, so a confirmed
    // promotion carries the level and count as they were at the press.
    OrbPromotionLvUpReq request;
    request.id = _orb->Id;
    request.level = _orb->PromotionLevel;
    request.count = _orb->Count() + 1;
    engine::Ref<ListItemOrb> self(*this);
    if (UIManager* ui = UIManager::Instance())
        ui->ShowAlertLocalized("Orb_Upgrade_PopupText", [self, request] {
            if (OutgameGearBackend* g = OutgameGearBackend::Instance())
                g->LevelUpOrbPromotion(request, [self](const OrbPromotionLvUpRes& result) {
                    if (ListItemOrb* row = self.get()) row->LevelUpPromotionAfter(result);
                });
        }, [] {});
}

void ListItemOrb::LevelUpPromotionAfter(const OrbPromotionLvUpRes& result) {
    // The answer goes into the owned orb first, because the UpdateEntity call below looks that
    // same orb up again and draws from it.
    if (auto orb = OwnedOrb(result.id)) {
        orb->Cnt(result.count);
        orb->PromotionLevel = result.level;
    }
    UpdateEntity(result.id, true);
    OrbTotals();
    // Only the first three skills take the orb bonus, and fewer are allowed for. The copy sits
    // between OrbTotals and RefreshStats, so that the stats are redrawn with the bonus the user
    // holds by then.
    if (UserModel* user = ServerNetworkManager::LiveUser())
        for (size_t i = 0; i < std::min<size_t>(3, user->SkillInfo.size()); ++i)
            if (user->SkillInfo[i]) user->SkillInfo[i]->BonusLevelByOrb = user->OrbAllSkillLevelBonus;
    outgame::RefreshStats();
    RefreshMainScreen();
    if (UIPopupOrb* popup = Popup()) popup->RefreshOrbPopupUI();
    // Until this flag is cleared, Update sends no timed sync.
    if (ServerNetworkManager* live = Live()) live->isOrbServerDataChanging = false;
}

void ListItemOrb::OnLvUpClicked() {
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    if (_isLock || !setting || !inventory || _orb->Level >= setting->OrbMaxLevel || inventory->Gold < _orb->GoldLvUpCost()) return;
    // The level is not raised here. The controller calls back into RefreshLevelUpReinforce, and
    // the step is applied from there through LevelUpAndPayCost.
    if (UIPopupOrb* popup = Popup()) popup->LevelUpOrbReinforceLevel(_orb->Id);
}

void ListItemOrb::LevelUpAndPayCost(OrbReinforceLvUpReq& request) {
    if (OutgameGearBackend* gear = OutgameGearBackend::Instance()) gear->ApplyOrbLevelUpStep(request, false);
    UpdateEntity("", false);
}

void ListItemOrb::OnMergeLockToggled(bool isOn) {
    OutgameGearBackend* gear = OutgameGearBackend::Instance();
    // A toggle event that matches the orb's present lock sends nothing.
    if (!_orb || isOn == _orb->MergeLock || !gear) return;
    const bool previous = _orb->MergeLock;
    // The lock takes effect on the device before the backend has answered; previous is kept so
    // that the failure callback can restore it.
    _orb->MergeLock = isOn;
    OrbMergeLockReq request;
    request.id = _orb->Id;
    request.mergeLock = isOn;
    engine::Ref<ListItemOrb> self(*this);
    gear->OrbMergeLock(
        request,
        [self](const OrbMergeLockRes& result) {
            if (ListItemOrb* row = self.get()) row->OrbMergeLockAfter(result);
        },
        [self, previous] {
            // a refused lock leaves the orb as the server holds it
            ListItemOrb* row = self.get();
            if (!row || !row->_orb) return;
            row->_orb->MergeLock = previous;
            // The toggle still shows the refused state at this point, and the redraw sets it back.
            row->UpdateEntity("", false);
            if (UIPopupOrb* popup = row->Popup()) popup->RefreshOrbPopupUI();
        });
}

void ListItemOrb::OrbMergeLockAfter(const OrbMergeLockRes& result) {
    // The orb is found by the answer's id, not through _orb, since a reload may have replaced the
    // model while the request was under way. The redraw then takes over the model that was found.
    if (auto orb = OwnedOrb(result.id)) orb->MergeLock = result.mergeLock;
    UpdateEntity(result.id, true);
    if (UIPopupOrb* popup = Popup()) popup->RefreshOrbPopupUI();
    if (ServerNetworkManager* live = Live()) live->isOrbServerDataChanging = false;
}

// ---- the slot ----------------------------------------------------------------------------------------

void ListItemOrbSlot::UpdateEntity(const std::string& id, int32_t slotIndex) {
    // An empty id is an empty slot. Its picture is hidden and its sprite left as it was, as it
    // cannot be seen.
    ShowImage(_orbImage, !id.empty());
    ShowButton(_removeButton, !id.empty());
    if (!id.empty()) SetSprite(_orbImage, "Orbs/Thumbnails/" + id);
    UIPopupOrb* popup = engine::FindObjectOfType<UIPopupOrb>(true);
    // If the screen cannot be found the slot is drawn as locked.
    const bool locked = !popup || popup->CheckSlotLock(slotIndex);
    Show(_lockImage, locked);
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    if (setting && slotIndex >= 0 && static_cast<size_t>(slotIndex) < setting->OrbSlotUnlockRank.size())
        SetLabel(_lockText, Format(UiText("unlock_at_class"), RankName(setting->OrbSlotUnlockRank[static_cast<size_t>(slotIndex)])));
    else
        SetLabel(_lockText, "-"); // a slot the remote list names no class for stays locked
    _orbId = id;
}

void ListItemOrbSlot::OnRemoveOrbClicked() {
    InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    if (_orbId.empty() || !inventory) return;
    const std::string id = _orbId;
    ShowImage(_orbImage, false);
    auto& list = inventory->EquipedOrbIdList;
    // Erasing closes the gap: with three orbs equipped, removing the first moves the others up one
    // slot, which is why all slots are redrawn below. It also has to come before RefreshOrbItem,
    // because the row reads its equipped state from this list.
    if (auto it = std::find(list.begin(), list.end(), id); it != list.end()) list.erase(it);
    UIPopupOrb* popup = engine::FindObjectOfType<UIPopupOrb>(true);
    if (popup) popup->RefreshOrbItem(id, false);
    _orbId.clear();
    OrbTotals();
    outgame::RefreshStats();
    if (popup) {
        popup->RefreshOrbPopupUI();
        popup->RefreshOrbSlotUI();
        popup->IsChange(true);
    }
}

// ---- the screen --------------------------------------------------------------------------------------

std::string UIPopupOrb::NumberText(double value) {
    // The limit itself still takes the second path: 9999999 is written with two decimals, while
    // 10000000.7 loses its fraction and goes through Big as 10000000.
    if (value > FormatChangeNum) return Big(BigInteger(TruncateToInt64(value)));
    return Format("{0:F2}", RoundHalfEven(value, 2));
}

// The row objects keep their places when the order changes; only the orbs they show move. With ten
// rows in descending order, rank 0 is therefore at _orbList[9]. A rank past the end gives null,
// which MergeOrb uses to turn down the top orb.
ListItemOrb* UIPopupOrb::RowOfRank(size_t rank) const {
    if (rank >= _orbList.size()) return nullptr;
    return _isDescendingOrder ? _orbList[_orbList.size() - 1 - rank] : _orbList[rank];
}

void UIPopupOrb::Open() {
    UIPopup::Open();
    if (UIViewMain* main = UIViewMain::Instance()) main->HideRightTopContent();
    if (!_isInit) {
        if (const auto* rows = OrbRows(); rows && orbRowTemplate && _contents)
            for (size_t i = 0; i < rows->size(); ++i) {
                engine::ui::RectTransform* made = engine::ui::Prototype::Instantiate(*orbRowTemplate, _contents->gameObject());
                if (auto* row = made ? made->gameObject().GetComponent<ListItemOrb>() : nullptr) _orbList.push_back(row);
            }
        _isInit = true;
        // The saved order has to be known before the Refresh below, which lays the orbs out over
        // the rows by it.
        _isDescendingOrder = engine::Prefs::GetInt(kOrderKey, 0) != 0;
        Show(_descendingIcon, _isDescendingOrder);
        Show(_ascendingIcon, !_isDescendingOrder);
    }
    // every opening reads the owned orbs again: a reload in between replaced them
    if (ServerNetworkManager* live = Live()) live->isOrbServerDataChanged = true;
    Refresh();
}

void UIPopupOrb::Refresh() {
    ServerNetworkManager* live = Live();
    const auto* rows = OrbRows();
    // Read once before the loop, so that all rows of a pass are treated alike; the flag is cleared
    // after the last of them.
    const bool reread = live && live->isOrbServerDataChanged;
    const size_t n = rows ? std::min(rows->size(), _orbList.size()) : 0;
    for (size_t i = 0; i < n; ++i) {
        // With n = 10 in descending order, the first row on the screen shows table entry 9.
        // RowOfRank uses the same mirroring, so the two have to change together.
        const OrbInfoModel* info = rows->At(static_cast<long long>(_isDescendingOrder ? n - 1 - i : i));
        if (info) _orbList[i]->UpdateEntity(info->Id, reread);
    }
    if (live) live->isOrbServerDataChanged = false;
    RefreshOrbSlotUI();
    RefreshOrbPopupUI();
}

void UIPopupOrb::RefreshOrbSlotUI() {
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    // Slots beyond the equipped orbs get an empty id, which clears what they showed before; this
    // matters after a removal has shortened the list.
    for (size_t i = 0; i < _listItemOrbSlots.size(); ++i)
        if (ListItemOrbSlot* slot = _listItemOrbSlots[i].get())
            slot->UpdateEntity(inventory && i < inventory->EquipedOrbIdList.size() ? inventory->EquipedOrbIdList[i] : std::string(),
                               static_cast<int32_t>(i));
}

void UIPopupOrb::RefreshOrbPopupUI() {
    const UserModel* user = ServerNetworkManager::LiveUser();
    const double attack = user ? user->OrbAttackBonus : 0;
    const int32_t promotions = user ? user->OrbAllSkillLevelBonus : 0;
    SetLabel(_attackBonusInfoText, Format(UiText("wing_atk_bonus"), NumberText(attack)));
    SetLabel(_promotionInfoText, Format(UiText("Orb_Upgrade_CountNotice"), promotions));
    SetLabel(_skillInfoText, Format(UiText("Orb_Upgrade_SkillLevelNotice"), promotions));
    // The button follows the rows' stored merge state, so rows have to be updated before this is
    // called.
    Interactable(_batchMergeButton, CheckAvailavleBatchMerge());
}

// Does nothing when no row shows the id.
void UIPopupOrb::RefreshOrbItem(const std::string& id, bool isChangeOrbData) {
    for (ListItemOrb* row : _orbList)
        if (row->Id() == id) {
            row->UpdateEntity(id, isChangeOrbData);
            return;
        }
}

bool UIPopupOrb::CheckSlotLock(int32_t slotIndex) const {
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    // Missing settings, a negative index and an index past the list all count as locked, so
    // callers can pass an index they have not checked.
    if (!setting || slotIndex < 0 || static_cast<size_t>(slotIndex) >= setting->OrbSlotUnlockRank.size()) return true;
    // A slot with unlock rank 4 is closed at class 3 and open at class 4.
    return UIPopupPet::BestClassNumber() < setting->OrbSlotUnlockRank[static_cast<size_t>(slotIndex)];
}

bool UIPopupOrb::CheckAvailavleBatchMerge() const {
    for (ListItemOrb* row : _orbList)
        if (row->IsAvailableMerge()) return true;
    return false;
}

void UIPopupOrb::OnBatchMergeClicked() {
    OutgameGearBackend* gear = OutgameGearBackend::Instance();
    if (gear && gear->OrbUpgradePrc()) return;
    // The walk over the ranks starts from the lowest again; BatchMergeOrb keeps its place in this
    // counter from one request to the next.
    _batchMergeProgress = 0;
    bool promotable = false;
    // This only chooses the question: the text differs when some orb has enough copies for a
    // promotion.
    for (ListItemOrb* row : _orbList) promotable = promotable || row->IsAvailablePromotion();
    engine::Ref<UIPopupOrb> self(*this);
    if (UIManager* ui = UIManager::Instance())
        ui->ShowAlertLocalized(promotable ? "Orb_PackageCompose_PopupText" : "OrbMerge_PopupText", [self] {
            if (UIPopupOrb* popup = self.get()) popup->BatchMergeOrb(0);
        }, [] {});
}

std::vector<OrbUpdateInfo> UIPopupOrb::AsStoredCounts(const std::vector<OrbUpdateInfo>& changes) {
    std::vector<OrbUpdateInfo> counts = changes;
    for (OrbUpdateInfo& info : counts)
        if (auto owned = OwnedOrb(info.Id)) info.Count += owned->StoredCount();
    return counts;
}

// Walks the ranks from the lowest up and sends the changes in parts of at most kMergeRequestSize.
// The answer to one part calls this again with the carry, so the parts run one after another. The
// order is by rank even when the screen is sorted descending, because copies can only move
// upwards.
void UIPopupOrb::BatchMergeOrb(int32_t carry) {
    std::vector<OrbUpdateInfo> changes;
    const int32_t n = static_cast<int32_t>(_orbList.size());
    while (_batchMergeProgress < n) {
        // Stopping before the row is read leaves it to the next part, which starts at the same
        // index.
        if (changes.size() == kMergeRequestSize) break;
        ListItemOrb* row = RowOfRank(static_cast<size_t>(_batchMergeProgress));
        const bool canMerge = row && row->IsAvailableMerge();
        // A row that cannot merge still takes the carry but passes nothing on. If rank 0 has 12
        // spare copies and rank 1 has 2, rank 0 keeps 2 and passes 2, and rank 1 ends with 4; the
        // carry is then used up and is set to 0 below.
        const bool last = _batchMergeProgress == n - 1 || !canMerge;
        if (row)
            if (auto change = row->CalcMerge(carry, last)) changes.push_back(*change);
        if (!canMerge) carry = 0;
        ++_batchMergeProgress;
    }
    // With changes still in hand after the last rank, one more request has to go out first; only
    // an empty remainder ends the chain here.
    if (_batchMergeProgress >= n && changes.empty()) return MergeOrbAfter();
    ServerNetworkManager* live = Live();
    OutgameController* controller = OutgameController::Instance();
    if (!live || !controller) return;
    controller->ShowLoading();
    // The callback takes the carry as the loop left it, which is what the first row of the next
    // part is due.
    engine::Ref<UIPopupOrb> self(*this);
    GearRequests::MergeOrb(
        *live, AsStoredCounts(changes),
        [self, carry](bool success) {
            // The loading cover comes down before the screen is tested, so it does not stay up
            // when the screen is gone. A further part puts it up again.
            if (OutgameController* c = OutgameController::Instance()) c->HideLoading();
            UIPopupOrb* popup = self.get();
            if (!popup) return;
            // a refused part leaves the server's copies as they were: the device reads them again
            if (success && popup->_batchMergeProgress < static_cast<int32_t>(popup->_orbList.size()))
                popup->BatchMergeOrb(carry);
            else
                popup->MergeOrbAfter();
        },
        0);
}

void UIPopupOrb::MergeOrbAfter() {
    ServerNetworkManager* live = Live();
    if (!live) return;
    engine::Ref<UIPopupOrb> self(*this);
    live->GetInventory([self](bool success) {
        UIPopupOrb* popup = self.get();
        if (popup && success) {
            // The reload replaces the owned orbs, so the rows must look theirs up again rather
            // than draw from the models they hold. After a failed reload they stay as they are.
            for (ListItemOrb* row : popup->_orbList) row->UpdateEntity(row->Id(), true);
            popup->RefreshOrbPopupUI();
            outgame::RefreshStats();
            RefreshMainScreen();
        }
        if (OutgameController* c = OutgameController::Instance()) c->HideLoading();
    });
}

void UIPopupOrb::MergeOrb(const std::string& id) {
    const int32_t rank = RankIndex(id);
    ListItemOrb* row = rank < 0 ? nullptr : RowOfRank(static_cast<size_t>(rank));
    // The top orb has no next row, so a merge of it ends here, as does one of an unknown id.
    ListItemOrb* next = rank < 0 ? nullptr : RowOfRank(static_cast<size_t>(rank) + 1);
    if (!row || !next) return;
    int32_t carry = 0;
    std::vector<OrbUpdateInfo> changes;
    // With 12 spare copies the row keeps 2 and sets carry to 2. The next row takes those as the
    // last rank, so they stay there whatever its count becomes.
    if (auto change = row->CalcMerge(carry, false)) changes.push_back(*change);
    if (auto change = next->CalcMerge(carry, true)) changes.push_back(*change);
    ServerNetworkManager* live = Live();
    OutgameController* controller = OutgameController::Instance();
    if (changes.empty() || !live || !controller) return;
    controller->ShowLoading();
    engine::Ref<UIPopupOrb> self(*this);
    GearRequests::MergeOrb(
        *live, AsStoredCounts(changes),
        [self](bool success) {
            UIPopupOrb* popup = self.get();
            // On success the loading cover stays up through the reload, and MergeOrbAfter takes it
            // down.
            if (success && popup) return popup->MergeOrbAfter();
            if (OutgameController* c = OutgameController::Instance()) c->HideLoading();
        },
        0);
}

void UIPopupOrb::LevelUpOrbReinforceLevel(const std::string& id) {
    OutgameGearBackend* gear = OutgameGearBackend::Instance();
    if (!gear) return;
    engine::Ref<UIPopupOrb> self(*this);
    // The first callback applies one step on the device or reports its failure; the second takes
    // in the backend's result, which can cover several orbs.
    gear->AddUpgradeOrb(
        id,
        [self](OrbReinforceLvUpReq& request, bool isFailure) {
            if (UIPopupOrb* popup = self.get()) popup->RefreshLevelUpReinforce(request, isFailure);
        },
        [self](const OrbReinforceLvUpRes& result) {
            if (UIPopupOrb* popup = self.get()) popup->LevelUpReinforceAfter(result);
        });
}

void UIPopupOrb::RefreshLevelUpReinforce(OrbReinforceLvUpReq& request, bool isFailure) {
    ListItemOrb* row = nullptr;
    for (ListItemOrb* each : _orbList)
        if (each->Id() == request.id) row = each;
    if (!row) return;
    // A failed step applies nothing and does not mark the screen as changed, but the row and the
    // totals are redrawn either way.
    if (!isFailure) {
        row->LevelUpAndPayCost(request);
        _isChange = true;
    }
    row->UpdateEntity(request.id, true);
    OrbTotals();
    RefreshOrbPopupUI();
    RefreshMainScreen();
    outgame::RefreshStats();
}

void UIPopupOrb::LevelUpReinforceAfter(const OrbReinforceLvUpRes& result) {
    // The result has to reach the orbs before their rows are redrawn from them.
    if (OutgameGearBackend* gear = OutgameGearBackend::Instance()) gear->ApplyOrbLevelUpResult(result);
    for (const auto& info : result.orbLvUpInfolist) RefreshOrbItem(info.id, true);
    RefreshOrbPopupUI();
    // The pending mark is dropped and the waiting time starts anew, so no timed sync follows
    // directly on this answer.
    _isChange = false;
    lastCheck = engine::Time::realtimeSinceStartup();
}

void UIPopupOrb::OnSortOrderChangeClicked() {
    _isDescendingOrder = !_isDescendingOrder;
    engine::Prefs::SetInt(kOrderKey, _isDescendingOrder ? 1 : 0);
    // After the flip most positions show another orb. Without this flag UpdateEntity would keep
    // the old model under the new id and draw its level and count there.
    if (ServerNetworkManager* live = Live()) live->isOrbServerDataChanged = true;
    Show(_descendingIcon, _isDescendingOrder);
    Show(_ascendingIcon, !_isDescendingOrder);
    Refresh();
}

void UIPopupOrb::Update() {
    const ServerNetworkManager* live = Live();
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    if (!_isChange || !live || live->isOrbServerDataChanging || !setting) return;
    const double now = engine::Time::realtimeSinceStartup();
    // With a period of 30 and the last check at 100, nothing is sent until the clock has passed
    // 130. lastCheck starts far below zero, so the first change does not wait.
    if (now <= lastCheck + setting->AutoSyncPeriod) return;
    if (OutgameController* c = OutgameController::Instance()) c->SyncPlayerData(true, "UIPopupOrb");
    _isChange = false;
    lastCheck = now;
}

void UIPopupOrb::Close() {
    if (!CanClose()) return;
    UIPopup::Close();
    if (UIViewMain* main = UIViewMain::Instance()) main->ShowRightTopContent();
    // A change still waiting for the timed sync is sent on closing, without regard to the period.
    if (_isChange)
        if (OutgameController* c = OutgameController::Instance()) c->SyncPlayerData(true, "UIPopupOrb", {}, false, {}, 2);
    _isChange = false;
}

void UIPopupOrb::CloseWithOutShowRightTopContent() { Close(); }

} // namespace game
