/*
 * Compares the enchant candidate held in TempStatGroup with the confirmed group of the same
 * equipment, and lets the player keep or drop it. Refresh fills both sides and sets
 * _isDpsIncreasing, which decides whether a confirm goes straight to the backend or asks first.
 * The preview borrows the live stats engine: it swaps the enchant factors in, runs the damage
 * chain and puts the saved values back before it returns. Confirm and cancel both end in Close,
 * which drops the candidate through the gear backend.
 */
#include <array>
#include <cctype>
#include <vector>

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/NumberMainController.h"
#include "game/model/EnchantSlotModel.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameGearBackend.h"
#include "game/shell/Format.h"
#include "game/shell/Numbers.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/gear/GearRowText.h"
#include "game/ui/gear/UIPopupEnchant.h"

namespace game {

namespace {

// The option types that count in the attack tiers' enchant factors, tier by tier.
constexpr const char* kTierTypes[7] = {"ATTACK",       "CIRITICAL_ATTACK", "SUPER_ATTACK",    "ULTRA_ATTACK",
                                       "HYPER_ATTACK", "EXCEED_ATTACK",    "UNLIMITED_ATTACK"};

// The accessor wins, and the plain field is the fallback when the accessor gives an empty string,
// so an option filled either way is counted.
std::string TypeOf(const ScrollStatModel& option) { return option.BuffTypeId().empty() ? option.buffTypeId : option.BuffTypeId(); }
std::string ValueOf(const ScrollStatModel& option) { return option.BuffValue().empty() ? option.buffValue : option.BuffValue(); }

// Ignores case, so "weapon" and "Weapon" are one kind. The casts matter because std::tolower is
// undefined for negative char values.
bool SameKind(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

} // namespace

// Options of one type add up across the groups: ATTACK 1.5 in one group and 2 in another give a
// factor of 3.5, not 3.
std::array<double, 7> UIPopupEnchantConfirm::EnchantFactors(const std::vector<const ScrollStatGruopModel*>& groups) {
    std::array<double, 7> sums{};
    for (const ScrollStatGruopModel* group : groups) {
        if (!group) continue;
        for (const ScrollStatModel& option : group->enchantOptionList) {
            const std::string type = TypeOf(option);
            // A value that does not parse adds 0, and a type outside the table matches no tier.
            for (size_t t = 0; t < 7; ++t)
                if (type == kTierTypes[t]) sums[t] += ParseDouble(ValueOf(option)).value_or(0);
        }
    }
    // The negated test also turns a NaN sum into 1, which sum <= 0 would let through.
    for (double& sum : sums)
        if (!(sum > 0)) sum = 1;
    return sums;
}

BigInteger UIPopupEnchantConfirm::PreviewDPS(NumberProcess& stats, const std::array<double, 7>& factors) {
    // Same tier order as kTierTypes, because factors[i] goes to fields[i]; reordering one list
    // alone would give a tier the sum of another.
    double* fields[7] = {&stats.BaseAttackMultiplierByEnchantScroll,  &stats.CriticalMultiplierByEnchantScroll,
                         &stats.SuperAttackMultiplierByEnchantScroll, &stats.UltimateAttackMultiplierByEnchantScroll,
                         &stats.HyperAttackMultiplierByEnchantScroll, &stats.ExceedAttackMultiplierByEnchantScroll,
                         &stats.UnlimitedAttackMultiplierByEnchantScroll};
    // Saved before the chain runs and restored after it. A further result written by the chain has
    // to be added here too, or the preview would stay in the live stats.
    BigInteger* results[9] = {&stats.FinalBaseAttackDamage,  &stats.FinalCriticalAttackDamage, &stats.FinalSuperAttackDamage,
                              &stats.FinalUltimateAttackDamage, &stats.FinalHyperAttackDamage, &stats.FinalExceedAttackDamage,
                              &stats.FinalUnlimitedAttackDamage, &stats.DPA, &stats.DPS};
    std::array<double, 7> keptFactors{};
    std::array<BigInteger, 9> keptResults;
    for (size_t i = 0; i < 7; ++i) {
        keptFactors[i] = *fields[i];
        *fields[i] = factors[i];
    }
    for (size_t i = 0; i < 9; ++i) keptResults[i] = *results[i];
    // the engine's own chain from base attack to DPS, with only the enchant factors replaced
    stats.SetFinalBaseAttack();
    stats.SetFinalCriticalAttack();
    stats.SetFinalSuperAttack();
    stats.SetFinalUltimateAttack();
    stats.SetFinalHyperAttack();
    stats.SetFinalExceedAttack();
    stats.SetFinalUnlimitedAttack();
    stats.SetDPA_And_DPS();
    // Copied out before the restore below puts the old DPS back.
    BigInteger preview = stats.DPS;
    for (size_t i = 0; i < 7; ++i) *fields[i] = keptFactors[i];
    for (size_t i = 0; i < 9; ++i) *results[i] = keptResults[i];
    return preview;
}

UIPopupEnchant* UIPopupEnchantConfirm::EnchantPopup() {
    // The search runs only while the reference is empty; without an enchant popup in the scene the
    // result is null.
    if (!_enchantPopup)
        if (UIPopupEnchant* popup = engine::FindObjectOfType<UIPopupEnchant>(true)) _enchantPopup = Ref<UIPopupEnchant>(*popup);
    return _enchantPopup.get();
}

BigInteger UIPopupEnchantConfirm::CalculatePreviewDPS() {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    NumberMainController* stats = NumberMainController::Instance();
    // Without stats Refresh also takes the current DPS as 0, so 0 against 0 reads as no increase.
    if (!live || !stats || !live->TempStatGroup.get()) return BigInteger(0);
    const ScrollStatGruopModel& candidate = *live->TempStatGroup.get();
    // The candidate takes the place of the confirmed group of its own kind and the other kinds
    // keep theirs. With weapon and class confirmed and a weapon candidate, the sums come from the
    // class group and the candidate.
    std::vector<const ScrollStatGruopModel*> groups;
    if (live->EnchantSlot)
        for (const auto& group : live->EnchantSlot->statSlotData)
            if (!SameKind(group.enchantEquipment, candidate.enchantEquipment)) groups.push_back(&group);
    groups.push_back(&candidate);
    return PreviewDPS(*stats, EnchantFactors(groups));
}

void UIPopupEnchantConfirm::Open() {
    UIPopup::Open();
    Refresh();
}

void UIPopupEnchantConfirm::Refresh() {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    UIPopupEnchant* enchant = EnchantPopup();
    NumberMainController* stats = NumberMainController::Instance();
    if (!live || !live->TempStatGroup.get() || !enchant) return;
    const ScrollStatGruopModel& candidate = *live->TempStatGroup.get();
    // Stays null when this kind has nothing confirmed; the name and option helpers are then given
    // that null.
    const ScrollStatGruopModel* confirmed = nullptr;
    if (live->EnchantSlot)
        for (const auto& group : live->EnchantSlot->statSlotData)
            if (group.enchantEquipment == candidate.enchantEquipment) {
                confirmed = &group;
                break;
            }
    SetLabel(_currentEnchantTitleText, enchant->GetScrollNameText(confirmed));
    SetLabel(_selectedEnchantTitleText, enchant->GetScrollNameText(&candidate));
    SetLabel(_currentEnchantOptionText, enchant->GetScrollOptionText(confirmed));
    SetLabel(_selectedEnchantOptionText, enchant->GetScrollOptionText(&candidate));
    const BigInteger current = stats ? stats->DPS : BigInteger(0);
    SetLabel(_currentEnchantInfoText, Format(UiText("Scroll_StatDPSComparison_Text"), gear::Big(current), "", ""));
    const BigInteger preview = CalculatePreviewDPS();
    // Strict, so an equal preview counts as not increasing: it shows the down mark and
    // OnConfirmButtonClicked asks first.
    _isDpsIncreasing = current < preview;
    // The text has one slot for each mark and exactly one is filled here; the current side leaves
    // both empty.
    SetLabel(_selectedEnchantInfoText, Format(UiText("Scroll_StatDPSComparison_Text"), gear::Big(preview),
                                              _isDpsIncreasing ? "▲" : "", _isDpsIncreasing ? "" : "▼"));
    enchant->Refresh();
    SetScrollImage(candidate);
}

void UIPopupEnchantConfirm::SetScrollImage(const ScrollStatGruopModel& group) {
    // The index points into _scrollSpriteList, so that list must keep the order weapon, class,
    // mercenary. An unknown kind leaves both images as they are.
    int index = -1;
    if (SameKind(group.enchantEquipment, "Weapon")) index = 0;
    else if (SameKind(group.enchantEquipment, "Class")) index = 1;
    else if (SameKind(group.enchantEquipment, "Mercenary")) index = 2;
    const UIManager* ui = UIManager::Instance();
    if (index < 0 || !ui || static_cast<size_t>(index) >= _scrollSpriteList.size()) return;
    const auto sprite = ui->GetSprite(_scrollSpriteList[static_cast<size_t>(index)]);
    // Both sides share one sprite, since the candidate and the group it would replace are of the
    // same kind.
    if (_currentScrollImage) _currentScrollImage->sprite = sprite;
    if (_selectedScrollImage) _selectedScrollImage->sprite = sprite;
}

void UIPopupEnchantConfirm::OnConfirmButtonClicked() {
    // Uses the flag from the last Refresh; the DPS is not computed again at the click.
    if (_isDpsIncreasing) {
        ConfirmEnchant();
        return;
    }
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    // The answer may come after this popup is gone, so the callback checks a Ref instead of
    // capturing this.
    Ref<UIPopupEnchantConfirm> self(*this);
    ui->ShowAlertLocalized("Scroll_DPSdown_NoticePopup", [self] {
        if (UIPopupEnchantConfirm* popup = self.get()) popup->ConfirmEnchant();
    }, [] {});
}

void UIPopupEnchantConfirm::ConfirmEnchant() {
    OutgameController* controller = OutgameController::Instance();
    OutgameGearBackend* gearBackend = OutgameGearBackend::Instance();
    if (!controller || !gearBackend) return;
    controller->ShowLoading();
    Ref<UIPopupEnchantConfirm> self(*this);
    // the backend client keeps the slot, recomputes the bonuses and stats and syncs on success, and blanks
    // the candidate either way
    gearBackend->ConfirmEnchantStat([self](bool) {
        // Comes before the popup check, so the loading cover goes away even when the popup no
        // longer exists.
        if (OutgameController* c = OutgameController::Instance()) c->HideLoading();
        UIPopupEnchantConfirm* popup = self.get();
        if (!popup) return;
        if (UIPopupEnchant* enchant = popup->EnchantPopup()) enchant->Refresh();
        popup->Close();
    });
}

void UIPopupEnchantConfirm::OnCancelButtonClicked() { Close(); }

void UIPopupEnchantConfirm::Close() {
    // Checked first, so a refused close keeps the candidate.
    if (!CanClose()) return;
    // nothing goes to the backend: the candidate is dropped here and the slot stays
    if (OutgameGearBackend* gearBackend = OutgameGearBackend::Instance()) gearBackend->CloseEnchantConfirm();
    UIPopup::Close();
}

} // namespace game
