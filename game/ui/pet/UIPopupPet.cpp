/*
 * Fills and drives the pet screen. Opening it builds one row for each listed entry of the pet
 * table, and a button on a row or slot finds the screen and hands it the pet id. The screen passes
 * the action to OutgameController, then rebinds the existing rows and slots from the live
 * inventory, so what is drawn is read back from the model rather than worked out from the click.
 * Rows are destroyed and rebuilt only on opening, sorting or another call to Refresh. An action
 * also sets isChanged, which makes a successful close ask for one sync.
 */
#include "game/ui/pet/UIPopupPet.h"

#include <algorithm>

#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Prototype.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/ClassModel.h"
#include "game/model/InventoryModel.h"
#include "game/model/PetModel.h"
#include "game/model/SettingModel.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/RecordLookup.h"
#include "game/shell/Format.h"
#include "game/shell/Numbers.h"
#include "game/shell/SoundManager.h"
#include "game/ui/UiText.h"
#include "game/ui/gear/GearRowText.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

using namespace gear;

namespace {

UIPopupPet* PetPopup() { return engine::FindObjectOfType<UIPopupPet>(true); }

// An id ending in "07" gives "07"; an id shorter than two characters comes back whole, since
// substr would otherwise get a wrapped-around start.
std::string LastTwo(const std::string& id) { return id.size() >= 2 ? id.substr(id.size() - 2) : id; }

void ShowImage(const engine::Ref<engine::ui::Image>& image, bool shown) {
    if (image) Show(engine::Ref<engine::SceneObject>(image->gameObject()), shown);
}

void ShowText(const engine::Ref<engine::ui::Text>& text, bool shown) {
    if (text) Show(engine::Ref<engine::SceneObject>(text->gameObject()), shown);
}

// The slots from the fourth open with the best class; each locked one shows its letter.
struct SlotLock {
    const char* letter;
    // The lowest best-class number that opens the slot: at 10 the "A" slot is open, at 9 it is
    // still locked.
    int32_t bestClass;
};
// Entry i belongs to slot i + 3, so five entries cover slots 3 to 7. SlotLocked indexes this table
// for any slot below kSlotCount, so a larger kSlotCount needs a matching entry here.
constexpr SlotLock kSlotLocks[] = {{"A", 10}, {"S", 13}, {"R", 16}, {"U", 19}, {"Y", 25}};

} // namespace

// ---- the pet row -------------------------------------------------------------------------------------

std::string ListItemPet::EffectText(double effect) {
    // The fraction is dropped before formatting: 10000000.7 is written from 10000000, while
    // 9999999 itself still takes the plain path below.
    if (effect > FormatChangeNum) return Big(BigInteger(TruncateToInt64(effect)));
    return ToInvariantString(effect);
}

// Binds the whole row from its arguments plus the live inventory and settings. It runs again on
// the same row after each action, so both branches set the covers and buttons explicitly instead
// of relying on the state a new row starts with.
void ListItemPet::UpdateEntity(bool isSellMode, const std::string& id, int32_t level, int32_t count, const BigInteger& reversedRarity,
                               bool isOwned, bool isEquipped, bool isMain, bool isShowUpgradeEffect) {
    // On a rebind, id can be a reference to this very petId, which makes this a harmless
    // self-assignment. Don't clear petId before this point, or id would be emptied with it.
    petId = id;
    const int32_t n = Tail(id);
    const std::string thumbnail = "Pets/Thumbnails/Pet_" + D2(n);
    SetSprite(thumbnailImage, thumbnail);
    SetSprite(petLevelUpIcon, thumbnail);
    // Ranks run three ahead of the pet number: pet 1 takes the name of rank 4.
    SetLabel(rankText, RankName(n + 3));
    SetLabel(countText, "x" + std::to_string(count));
    const std::string upgrade = UiText("button_item_upgrade");
    // The +5, +1 and +10 are fixed texts. The limits on the level-up buttons further down use the
    // same steps, so change them together.
    SetLabel(heartLevelUpInfoText, upgrade + " +5");
    SetLabel(goldLevelUpInfoText, upgrade + " +1");
    SetLabel(petLevelUpInfoText, upgrade + " +10");
    const std::string name = EntityText("pet_name_" + LastTwo(id));
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    const SettingModel* setting = ServerNetworkManager::LiveSetting();

    if (isOwned) {
        ShowButton(displayButton, isEquipped && !isSellMode);
        // The main pet's own button stays visible as a label but can't be pressed, as there is
        // nothing to switch.
        Interactable(displayButton, !isMain);
        SetLabel(displayText, UiText(isMain ? "button_set_display" : "button_set_not_displaying"));
        Show(disableCover, false);
        auto pet = inventory ? lookup::FindById(inventory->PetList, id) : nullptr;
        SetLabel(infoText, Format(UiText("pet_effect_desc"), EffectText(pet ? pet->EffectPower() : 0)));
        // Without settings the limit is 0, so the row falls into the maximum-level branch and
        // offers no level-up.
        const int64_t maxLevel = setting ? setting->MaxPetLevel : 0;
        // -1 stands for a pet that isn't in the inventory; the sign checks below keep its buttons
        // disabled, where a plain comparison would call -1 affordable.
        const BigInteger heartCost = pet ? pet->HeartLevelupCost() : BigInteger(-1);
        const BigInteger goldCost = pet ? pet->GoldLevelupCost() : BigInteger(-1);
        const int32_t copies = pet ? pet->PetLevelupCost() : -1;
        if (level < maxLevel) {
            SetLabel(nameAndLevelText, name + "\n" + UiText("level") + std::to_string(level));
            // Five levels must still fit under the limit: with a maximum of 100, level 95 can buy
            // and level 96 cannot, even with enough hearts. Gold adds one level, so being below
            // the maximum is enough there.
            Interactable(heartLevelUpButton, level <= maxLevel - 5 && inventory && !heartCost.IsNegative() && heartCost <= inventory->Heart);
            Interactable(goldLevelUpButton, inventory && !goldCost.IsNegative() && goldCost <= inventory->Gold);
            // Ten levels must fit: with a maximum of 100, level 90 is the last that qualifies. The
            // price is paid in copies, so it is compared with this pet's count and not with a
            // currency.
            Interactable(petLevelUpButton, level <= maxLevel - 10 && copies >= 0 && count >= copies);
        } else {
            SetLabel(nameAndLevelText, name + "\n" + UiText("level_max"));
            Interactable(heartLevelUpButton, false);
            Interactable(goldLevelUpButton, false);
            Interactable(petLevelUpButton, false);
        }
        SetLabel(heartLevelUpText, Big(heartCost));
        SetLabel(goldLevelUpText, Big(goldCost));
        SetLabel(petLevelUpText, "x" + std::to_string(copies));
        const bool slotted = inventory && lookup::FindById(inventory->SelectedPetList, id) != nullptr;
        ShowButton(equipButton, !slotted);
        // The button is live only while fewer pets are slotted than the best class allows, so a
        // full set of slots disables it on the unslotted rows.
        Interactable(equipButton, inventory && static_cast<int32_t>(inventory->SelectedPetList.size()) < inventory->PetCountByBestClass());
        Show(equipedButton, slotted);
        Show(sellCover, isSellMode);
        if (isSellMode) {
            SetLabel(rewardForSellText, Format(UiText("pet_sell_heart"), Big(reversedRarity)));
            // One copy is always kept: a count of 4 offers 3. With a count of 1 nothing is spare,
            // and the texts and the sell button are hidden below.
            SetLabel(availToSellText, Format(UiText("pet_sell_avail"), std::max(count - 1, 0)));
            ShowText(rewardForSellText, count > 1);
            ShowText(availToSellText, count > 1);
            ShowButton(sellButton, count > 1);
        }
    } else {
        ShowButton(displayButton, false);
        // An unowned pet gets one cover at a time: the disable cover normally, the sell cover in
        // sell mode.
        Show(disableCover, !isSellMode);
        Show(sellCover, isSellMode);
        ShowText(rewardForSellText, false);
        ShowText(availToSellText, false);
        ShowButton(sellButton, false);
        SetLabel(nameAndLevelText, name + "\n" + UiText("level") + std::to_string(level));
        const BalanceInfoManager* balance = BalanceInfoManager::Instance();
        auto row = balance ? balance->PetInfoList.FindById(id) : nullptr;
        // There is no inventory entry to ask, so the effect comes from the pet table, where it is
        // stored as text; a missing row or unparsable value shows as 0.
        SetLabel(infoText, Format(UiText("pet_effect_desc"), EffectText(row ? ParseDouble(row->EffectPower).value_or(0) : 0)));
        for (const auto* text : {&heartLevelUpText, &goldLevelUpText, &petLevelUpText}) SetLabel(*text, "");
        Interactable(heartLevelUpButton, false);
        Interactable(goldLevelUpButton, false);
        Interactable(petLevelUpButton, false);
        // The equip button is shown but disabled, so an unowned row keeps the look of an unslotted
        // one.
        ShowButton(equipButton, true);
        Interactable(equipButton, false);
        Show(equipedButton, false);
    }
    if (isShowUpgradeEffect) ShowUpgradeEffect();
}

void ListItemPet::ShowUpgradeEffect() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound("Upgrade");
}

void ListItemPet::OnGoldLevelupButtonClicked() {
    if (UIPopupPet* popup = PetPopup()) popup->GoldLevelUp(petId);
}
void ListItemPet::OnHeartLevelupButtonClicked() {
    if (UIPopupPet* popup = PetPopup()) popup->HeartLevelUp(petId);
}
void ListItemPet::OnPetLevelupButtonClicked() {
    if (UIPopupPet* popup = PetPopup()) popup->PetLevelUp(petId);
}
void ListItemPet::OnEquipButtonClicked() {
    if (UIPopupPet* popup = PetPopup()) popup->AddPetToSlot(petId);
}
void ListItemPet::OnSellbuttonClicked() {
    if (UIPopupPet* popup = PetPopup()) popup->PetSell(petId);
}
void ListItemPet::OnSetMainButtonClicked() {
    if (UIPopupPet* popup = PetPopup()) popup->SetMainPet(petId);
}

// ---- the slot ----------------------------------------------------------------------------------------

void ListItemPetSlot::UpdateEntity(bool isLock, const std::string& unlockTier, bool isInSlot, const std::string& id) {
    // A locked slot gets only its text and cover; the picture, remove button and petId keep their
    // earlier values.
    if (isLock) {
        SetLabel(lockText, Format(UiText("unlock_at_class"), unlockTier));
        Show(lockCover, true);
        return;
    }
    Show(lockCover, false);
    if (isInSlot) SetSprite(thumbnailImage, "Pets/Thumbnails/Pet_" + LastTwo(id));
    ShowImage(thumbnailImage, isInSlot);
    ShowButton(removeButton, isInSlot);
    // For an open but unfilled slot the id is empty, which is what OnRemoveButtonClick tests.
    petId = id;
}

void ListItemPetSlot::OnRemoveButtonClick() {
    if (petId.empty()) return;
    const std::string id = petId; // the rebinding clears the slot's own id
    if (UIPopupPet* popup = PetPopup()) popup->RemovePetFromSlot(id);
}

// ---- the screen --------------------------------------------------------------------------------------

int32_t UIPopupPet::BestClassNumber() {
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    auto best = inventory ? inventory->BestClass() : nullptr;
    // The prefix is six characters long, so "class_13" gives 13, while an id with nothing after
    // the prefix gives 0, as does one whose rest is no number.
    if (!best || best->Id.size() <= 6) return 0;
    return ParseInt32(std::string_view(best->Id).substr(6)).value_or(0);
}

// Slots count from 0 and the first three never lock. With best class 14, slots 3 and 4 are open
// (10 and 13) and slot 5 is locked with "R". The letter is emptied first, so it is set only when
// the result is true.
bool UIPopupPet::SlotLocked(int32_t slot, int32_t bestClassNumber, std::string& letter) {
    letter.clear();
    if (slot < 3 || slot >= kSlotCount) return false;
    const SlotLock& lock = kSlotLocks[slot - 3];
    if (bestClassNumber >= lock.bestClass) return false;
    letter = lock.letter;
    return true;
}

void UIPopupPet::Open() {
    UIPopup::Open();
    // Init has to come before Refresh, which reads the sort direction while creating the rows.
    // Both also run when the popup was already showing and the base Open only raised it.
    Init();
    Refresh();
}

void UIPopupPet::Init() {
    _isDescendingOrder = engine::Prefs::GetInt(kOrderKey, 0) != 0;
    Show(_descendingIcon, _isDescendingOrder);
    Show(_ascendingIcon, !_isDescendingOrder);
}

// Collects the rows from the scene on each call, so no list of them can go stale. Children already
// marked destroyed are skipped.
std::vector<ListItemPet*> UIPopupPet::Rows() const {
    std::vector<ListItemPet*> rows;
    if (!petParentTransform) return rows;
    for (auto& child : petParentTransform->gameObject().children())
        if (auto* row = !child || child->IsDestroyed() ? nullptr : child->GetComponent<ListItemPet>()) rows.push_back(row);
    return rows;
}

void UIPopupPet::BindRow(ListItemPet& row, const std::string& id, bool effect) const {
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    auto pet = inventory ? lookup::FindById(inventory->PetList, id) : nullptr;
    if (!pet) {
        // A pet that isn't owned is drawn as level 1 with no copies and never plays the upgrade
        // effect.
        row.UpdateEntity(isSellMode, id, 1, 0, BigInteger(0), false, false, false, false);
        return;
    }
    const auto& main = inventory->MainPet();
    row.UpdateEntity(isSellMode, id, pet->Level, pet->Count, pet->PetSellReward(), true, inventory->IsEquipPet(id), main && main->Id == id,
                     effect);
}

void UIPopupPet::Refresh() {
    for (ListItemPet* row : Rows()) engine::Destroy(row->gameObject());
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    // a remote count beyond the table lists the rows there are
    const int32_t count = setting && balance ? std::min<int32_t>(setting->TotalPetCount, static_cast<int32_t>(balance->PetInfoList.size())) : 0;
    for (int32_t k = 0; k < count; ++k) {
        // Descending order reads the same range backwards: with 5 pets, k = 0 takes index 4 and k
        // = 4 takes index 0.
        const int32_t index = _isDescendingOrder ? count - 1 - k : k;
        const PetInfoModel* info = balance->PetInfoList.At(index);
        if (!info || !petRowTemplate || !petParentTransform) continue;
        engine::ui::RectTransform* made = engine::ui::Prototype::Instantiate(*petRowTemplate, petParentTransform->gameObject());
        if (auto* row = made ? made->gameObject().GetComponent<ListItemPet>() : nullptr) BindRow(*row, info->Id, false);
    }
    SetLabel(sellText, UiText(isSellMode ? "button_pet_manage" : "button_pet_sell"));
    RefreshPetSlot();
    // Listing the pets counts as having seen them, so their new marks are cleared in the live
    // inventory itself.
    if (InventoryModel* inventory = ServerNetworkManager::LiveInventory())
        for (const auto& pet : inventory->PetList)
            if (pet) pet->IsNew = false;
}

// Rebinds each row by the id it already holds, keeping the row objects and their order. A changed
// sort order therefore needs Refresh instead.
void UIPopupPet::RefreshNonDestuctive(bool isUpgradeSuccess) {
    for (ListItemPet* row : Rows()) BindRow(*row, row->PetId(), isUpgradeSuccess);
    SetLabel(sellText, UiText(isSellMode ? "button_pet_manage" : "button_pet_sell"));
    RefreshPetSlot();
}

void UIPopupPet::RefreshPetSlot() {
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    const int32_t best = BestClassNumber();
    double power = 0;
    size_t filled = 0;
    if (inventory)
        for (const auto& pet : inventory->SelectedPetList) {
            if (!pet) continue;
            power += pet->EffectPower();
            // Slotted pets fill the slots from the front without gaps, as null entries don't
            // advance the index. A pet beyond the last slot isn't drawn but still adds to the
            // power.
            if (filled < petSlotList.size() && petSlotList[filled]) petSlotList[filled]->UpdateEntity(false, "", true, pet->Id);
            ++filled;
        }
    // The remaining slots are empty or locked. With 2 pets and best class 11, slots 2 and 3 are
    // open and empty, and 4 to 7 show their lock letters.
    for (size_t i = filled; i < petSlotList.size(); ++i) {
        if (!petSlotList[i]) continue;
        std::string letter;
        const bool locked = SlotLocked(static_cast<int32_t>(i), best, letter);
        petSlotList[i]->UpdateEntity(locked, letter, false, "");
    }
    SetLabel(petText, Format(UiText("pet_collected_power"), Format("{0:F2}", power)));
}

// Marks that an action was attempted, not that it succeeded, so a refused level-up also leads to a
// sync on close. Rebinding in place matters here: the call usually comes from a row's own click,
// with a reference to that row's petId.
void UIPopupPet::AfterAction(bool isUpgradeSuccess) {
    isChanged = true;
    RefreshNonDestuctive(isUpgradeSuccess);
}

void UIPopupPet::SetMainPet(const std::string& petId) {
    if (isSellMode) return;
    if (OutgameController* c = OutgameController::Instance()) c->SetMainPet(petId);
    AfterAction(false);
}

void UIPopupPet::AddPetToSlot(const std::string& petId) {
    if (isSellMode) return;
    if (OutgameController* c = OutgameController::Instance()) c->AddPetToSlot(petId);
    AfterAction(false);
}

void UIPopupPet::RemovePetFromSlot(const std::string& petId) {
    // The slots keep their remove buttons in sell mode, so this check is what makes them do
    // nothing there.
    if (isSellMode) return;
    if (OutgameController* c = OutgameController::Instance()) c->RemovePetFromSlot(petId);
    AfterAction(false);
}

void UIPopupPet::GoldLevelUp(const std::string& petId) {
    OutgameController* c = OutgameController::Instance();
    // A missing controller counts as a failed upgrade: no effect is played, but the rows are still
    // rebound.
    AfterAction(c && c->GoldLevelUpPet(petId));
}

void UIPopupPet::HeartLevelUp(const std::string& petId) {
    OutgameController* c = OutgameController::Instance();
    AfterAction(c && c->HeartLevelUpPet(petId));
}

void UIPopupPet::PetLevelUp(const std::string& petId) {
    OutgameController* c = OutgameController::Instance();
    AfterAction(c && c->PetLevelUpPet(petId));
}

void UIPopupPet::PetSell(const std::string& petId) {
    if (OutgameController* c = OutgameController::Instance()) c->SellAllPet(petId);
    AfterAction(true);
}

// Switching modes changes only the display, so isChanged is left alone and no sync follows from
// it.
void UIPopupPet::OnPetSellButtonClicked() {
    isSellMode = !isSellMode;
    RefreshNonDestuctive(false);
}

void UIPopupPet::OnSortOrderChangeClicked() {
    _isDescendingOrder = !_isDescendingOrder;
    engine::Prefs::SetInt(kOrderKey, _isDescendingOrder ? 1 : 0);
    Show(_descendingIcon, _isDescendingOrder);
    Show(_ascendingIcon, !_isDescendingOrder);
    Refresh();
}

void UIPopupPet::Close() {
    // Checked here as well as in the call below, because that call returns nothing; otherwise a
    // refused close would still change the main view behind an open popup.
    if (!CanClose()) return;
    CloseWithOutShowRightTopContent();
    if (UIViewMain* main = UIViewMain::Instance()) {
        main->SetHeartAmountInfoActive(false);
        main->RefreshMenuGroup();
        main->ShowRightTopContent();
    }
}

void UIPopupPet::CloseWithOutShowRightTopContent() {
    if (!CanClose()) return;
    // The base Close starts the closing state, after which CanClose is false, so the check has to
    // come before it. A refused close returns early and keeps isChanged for the next attempt.
    UIPopup::Close();
    if (isChanged)
        if (OutgameController* c = OutgameController::Instance()) c->SyncPlayerData(false, "UIPopupPet");
    isChanged = false;
}

} // namespace game
