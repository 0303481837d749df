/*
 * Fills a trophy row or a trophy slot from the player's records and the balance tables, and passes
 * presses on to the raid lobby. UpdateEntity stores the trophy id, and the click handlers send
 * that id, so a row must be updated before its buttons mean anything. Owned trophies take their
 * values from the live inventory, others from their balance row. The id's last five characters
 * select the picture, the name and the effect text.
 */
#include "game/ui/raid/ListItemTrophy.h"

#include <algorithm>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/NumberMainController.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/InventoryModel.h"
#include "game/model/SettingModel.h"
#include "game/shell/Format.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/SoundManager.h"
#include "game/ui/UiText.h"
#include "game/ui/raid/UIPopupRaid.h"

namespace game {

namespace {

// SetActive is called only on a real change, so refreshing a row in the same state leaves its
// objects alone.
void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

void ShowLabel(const engine::Ref<engine::ui::Text>& label, bool shown) {
    if (label) Show(engine::Ref<engine::SceneObject>(label->gameObject()), shown);
}

void Interactable(const engine::Ref<engine::ui::Button>& button, bool interactable) {
    if (button) button->SetInteractable(interactable);
}

void SetSprite(const engine::Ref<engine::ui::Image>& image, const std::string& path) {
    if (image) image->sprite = engine::ui::Sprites::Load(path);
}

// Without a language manager the plain digits are shown.
std::string Big(const BigInteger& n) {
    const LanguageManager* language = LanguageManager::Instance();
    return language ? language->NumberToString(n) : n.ToString();
}

// Counts as 0 while there is no stats controller, so gold effects then show 0.
BigInteger TrophyGoldIncome() {
    const NumberMainController* stats = NumberMainController::Instance();
    return stats ? stats->FinalTrophyGoldIncome : BigInteger(0);
}

// The pointer is borrowed from the balance list. Null means no balance data or no row with this
// id, which RowEffect accepts.
const TrophyInfoModel* InfoRow(const std::string& id) {
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    if (!balance) return nullptr;
    for (const auto& row : balance->TrophyInfoList)
        if (row && row->Id == id) return row.get();
    return nullptr;
}

// Looked up on each press and null when there is no raid popup; the click handlers then do
// nothing.
UIPopupRaid* RaidPopup() { return engine::FindObjectOfType<UIPopupRaid>(true); }

// The effect value an owned trophy shows, by its kind.
std::string OwnedEffect(const std::string& kind, const TrophyModel& trophy, const InventoryModel& inventory) {
    if (kind == "01") {
        // Scaled by 100 before becoming a whole number, to keep two decimals of the power. Power
        // 2.5 with an income of 1000 gives 250 * 1000 * 3 / 100 = 7500; dividing earlier would
        // lose the fraction.
        const BigInteger v = BigInteger::FromDouble(static_cast<double>(trophy.EffectPowerWithMultiply() * 100.0f));
        return Big(v * TrophyGoldIncome() * 3 / 100);
    }
    if (kind == "02" || kind == "04") return Format("{0}", trophy.EffectPowerWithAddition());
    if (kind == "03") {
        // Whole-number division: a total heart cost of 480000 gives 48, then 2, so the factor is
        // 3. Below 240000 the factor stays 1.
        const BigInteger factor = BigInteger(1) + inventory.TotalHeartCost() / 10000 / 24;
        return Big(BigInteger::FromDouble(static_cast<double>(trophy.EffectPowerWithMultiply())) * factor);
    }
    return Format("{0}", trophy.EffectPowerWithMultiply());
}

// The effect value of a trophy not owned: its balance row's power as it stands (gold: times the income).
std::string RowEffect(const std::string& kind, const TrophyInfoModel* row) {
    const std::string power = row ? row->EffectPower : std::string();
    if (kind != "01") return power;
    // No division by 100 here, since the power was not scaled up: "5" with an income of 1000 gives
    // 15000. A power that does not parse counts as 0.
    return Big(BigInteger::Parse(power).value_or(BigInteger(0)) * TrophyGoldIncome() * 3);
}

} // namespace

// Short ids come back whole; without that test the unsigned size() - 5 would wrap round and substr
// would throw.
std::string ListItemTrophy::Suffix(const std::string& id) { return id.size() <= 5 ? id : id.substr(id.size() - 5); }

std::string ListItemTrophy::Kind(const std::string& id) { return Suffix(id).substr(0, 2); }

// Works in two steps: the parts common to all trophies first, then either the owned or the
// not-owned state. Both branches set the covers, the level-up buttons and the slot button, so a
// reused row keeps nothing from its former trophy.
void ListItemTrophy::UpdateEntity(bool isSellMode, const std::string& id, int32_t level, int32_t count,
                                  int32_t reversedRarity, bool isOwned, bool, bool isShowUpgradeEffect) {
    trophyId = id;
    const TrophyInfoModel* row = InfoRow(id);
    const std::string suffix = Suffix(id), kind = Kind(id);
    SetSprite(thumbnailImage, "Trophies/Trophy_" + suffix);
    SetSprite(trophyLevelUpIcon, "Trophies/Trophy_" + suffix);
    SetLabel(countText, "x" + std::to_string(count));
    const std::string effectFormat = UiText("trophy_effect_desc_" + kind);
    const std::string name = TableText(LanguageDataType::ENTITY, "trophy_name_" + suffix);

    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    // Stays null also when the caller says owned but the inventory has no such record; the row is
    // then drawn as not owned.
    const TrophyModel* owned = nullptr;
    if (isOwned && inventory)
        for (const auto& trophy : inventory->TrophyList)
            if (trophy && trophy->Id == id) owned = trophy.get();

    if (owned) {
        Show(disableCover, false);
        SetLabel(infoText, Format(effectFormat, OwnedEffect(kind, *owned, *inventory)));
        const BigInteger heartCost = owned->HeartLevelupCost();
        const int32_t copyCost = owned->TrophyLevelupCost();
        SetLabel(heartLevelUpText, Big(heartCost));
        SetLabel(trophyLevelUpText, "x" + std::to_string(copyCost));
        if (setting && level < setting->MaxTrophyLevel) {
            SetLabel(nameAndLevelText, name + " " + UiText("level") + std::to_string(level));
            // a trophy without a price row (cost -1) cannot be levelled for hearts
            Interactable(heartLevelUpButton, heartCost >= 0 && heartCost <= inventory->Heart);
            // The copy price is compared with the count passed in, while the heart price above is
            // compared with the inventory's balance.
            Interactable(trophyLevelUpButton, copyCost >= 0 && count >= copyCost);
        } else {
            SetLabel(nameAndLevelText, name + " " + UiText("level_max"));
            Interactable(heartLevelUpButton, false);
            Interactable(trophyLevelUpButton, false);
        }
        // A trophy already in a slot cannot be added again. Otherwise the button works while a
        // slot is free: with 4 slots for the best class, 3 selected trophies leave it on and 4
        // turn it off.
        if (inventory->IsEquipTrophy(id)) {
            Interactable(equipButton, false);
            SetLabel(equipText, UiText("button_in_slot"));
        } else {
            Interactable(equipButton,
                         static_cast<int64_t>(inventory->SelectedTrophyList.size()) < inventory->TrophyCountByBestClass());
            SetLabel(equipText, UiText("button_to_slot"));
        }
        Show(sellCover, isSellMode);
        if (isSellMode) {
            SetLabel(rewardForSellText, Format(UiText("trophy_sell_heart"), reversedRarity));
            // One copy is kept back from the sale: 5 copies offer 4, 1 copy offers 0.
            SetLabel(availToSellText, Format(UiText("trophy_sell_avail"), std::max(count - 1, 0)));
            // Without a spare copy the sale cover stays, but its texts and its button are hidden,
            // so the row cannot be sold.
            const bool spare = count >= 2;
            ShowLabel(rewardForSellText, spare);
            ShowLabel(availToSellText, spare);
            if (sellButton) Show(engine::Ref<engine::SceneObject>(sellButton->gameObject()), spare);
        }
    } else {
        // One of the two covers shows at a time: the dim one normally, the empty sale cover in
        // sell mode.
        Show(disableCover, !isSellMode);
        Show(sellCover, isSellMode);
        if (isSellMode) {
            ShowLabel(rewardForSellText, false);
            ShowLabel(availToSellText, false);
            if (sellButton) Show(engine::Ref<engine::SceneObject>(sellButton->gameObject()), false);
        }
        SetLabel(infoText, Format(effectFormat, RowEffect(kind, row)));
        SetLabel(nameAndLevelText, name + " " + UiText("level") + std::to_string(level));
        // Emptied so that the costs of an owned trophy shown here before do not remain.
        SetLabel(heartLevelUpText, "");
        SetLabel(trophyLevelUpText, "");
        SetLabel(equipText, UiText("button_to_slot"));
        Interactable(heartLevelUpButton, false);
        Interactable(trophyLevelUpButton, false);
        Interactable(equipButton, false);
    }
    if (isShowUpgradeEffect) ShowUpgradeEffect();
}

void ListItemTrophy::OnHeartLevelupButtonClicked() {
    if (UIPopupRaid* raid = RaidPopup()) raid->HeartLevelUp(trophyId);
}

void ListItemTrophy::OnTrophyLevelupButtonClicked() {
    if (UIPopupRaid* raid = RaidPopup()) raid->TrophyLevelUp(trophyId);
}

void ListItemTrophy::OnEquipButtonClicked() {
    if (UIPopupRaid* raid = RaidPopup()) raid->AddTrophyToSlot(trophyId);
}

void ListItemTrophy::OnSellbuttonClicked() {
    if (UIPopupRaid* raid = RaidPopup()) raid->TrophySellAll(trophyId);
}

void ListItemTrophy::ShowUpgradeEffect() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound("Upgrade");
}

// Sets one of three states: locked, empty or filled. A locked slot gets only its tier text and its
// cover, and the rest is left untouched.
void ListItemTrophySlot::UpdateEntity(bool isLock, const std::string& unlockTier, bool isInSlot, const std::string& id) {
    if (isLock) {
        SetLabel(lockText, Format(UiText("unlock_at_class"), unlockTier));
        Show(lockCover, true);
        return;
    }
    Show(lockCover, false);
    // An empty slot hides its picture instead of loading one, so no sprite path is built from an
    // id that names no trophy.
    if (isInSlot) SetSprite(thumbnailImage, "Trophies/Trophy_" + ListItemTrophy::Suffix(id));
    if (thumbnailImage) Show(engine::Ref<engine::SceneObject>(thumbnailImage->gameObject()), isInSlot);
    Show(removeButton, isInSlot);
    trophyId = id;
}

void ListItemTrophySlot::OnRemoveButtonClick() {
    // An empty slot has nothing to take out.
    if (trophyId.empty()) return;
    if (UIPopupRaid* raid = engine::FindObjectOfType<UIPopupRaid>(true)) raid->RemoveTrophyFromSlot(trophyId);
}

} // namespace game
