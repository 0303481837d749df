/*
 * Fills the rows of the upgrade screen that are bought with gold: the stat rows, driven by one
 * constant table of member pointers into the player's UpgradeModel, and the basic-attack rows,
 * driven by a small table of text keys. Each UpdateEntity reads the live user, inventory and, for
 * stat rows, settings, then rewrites the row's texts, lock panel, price and button state. Nothing
 * is bought here: a press hands PointUpContinue a step that asks the upgrade screen for the
 * purchase, so a row shows the new level after its next UpdateEntity.
 */
#include "game/ui/growth/ListItemStat.h"

#include <algorithm>
#include <array>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/BasicAttackUpgradeInfoModel.h"
#include "game/model/InventoryModel.h"
#include "game/model/SettingModel.h"
#include "game/model/UpgradeModel.h"
#include "game/model/UserModel.h"
#include "game/outgame/OutgameGrowthScreens.h"
#include "game/shell/Format.h"
#include "game/ui/UiText.h"
#include "game/ui/growth/GrowthText.h"
#include "game/ui/growth/UIPopupUpgrade.h"

namespace game {

namespace {

using Kind = StatRowInfo::Kind;
using Tier = StatRowInfo::Tier;
using U = UpgradeModel;

// ---- the thirteen stat rows --------------------------------------------------------------------------
// type, level field, name key, description key, kind, power and next power, chance and next chance,
// price, the chance that opens the row, lock key, tier
const std::array<StatRowInfo, ListItemStat::kRowCount> kRows = {{
    {UpgradeType::ATTACK_POWER, &U::BaseAttackLevel, "stat_attack", nullptr, Kind::BaseAttack, &U::BaseAttack,
     &U::NextBaseAttack, nullptr, nullptr, &U::BaseAttackLevelupPrice, nullptr, nullptr, Tier::Always},
    {UpgradeType::CRITICAL_POWER, &U::CriticalAttackLevel, "stat_critical_power", "stat_critical_power_desc",
     Kind::Power, &U::CriticalAttackPercent, &U::NextCriticalAttackPercent, nullptr, nullptr,
     &U::CriticalAttackLevelupPrice, nullptr, nullptr, Tier::Always},
    {UpgradeType::CRITICAL_ATTACK_CHANCE, &U::CriticalChanceLevel, "stat_critical_chance", nullptr, Kind::Chance,
     nullptr, nullptr, &U::CriticalChance, &U::NextCriticalChance, &U::CriticalChanceLevelupPrice, nullptr, nullptr,
     Tier::Always},
    {UpgradeType::SUPER_POWER, &U::SuperAttackLevel, "stat_super_power", "stat_super_power_desc", Kind::Power,
     &U::SuperAttackPercent, &U::NextSuperAttackPercent, nullptr, nullptr, &U::SuperAttackLevelupPrice, nullptr,
     nullptr, Tier::Always},
    {UpgradeType::SUPER_ATTACK_CHANCE, &U::SuperChanceLevel, "stat_super_chance", nullptr, Kind::Chance, nullptr,
     nullptr, &U::SuperChance, &U::NextSuperChance, &U::SuperChanceLevelupPrice, nullptr, nullptr, Tier::Always},
    {UpgradeType::ULTIMATE_POWER, &U::UltimateAttackLevel, "stat_ultimate_power", "stat_ultimate_power_desc",
     Kind::Power, &U::UltimateAttackPercent, &U::NextUltimateAttackPercent, nullptr, nullptr,
     &U::UltimateAttackLevelupPrice, &U::SuperChance, "unlock_at_super_critical_100", Tier::Always},
    {UpgradeType::ULTIMATE_ATTACK_CHANCE, &U::UltimateChanceLevel, "stat_ultimate_chance", nullptr, Kind::Chance,
     nullptr, nullptr, &U::UltimateChance, &U::NextUltimateChance, &U::UltimateChanceLevelupPrice, &U::SuperChance,
     "unlock_at_super_critical_100", Tier::Always},
    {UpgradeType::HYPER_POWER, &U::HyperAttackLevel, "stat_hyper_power", "stat_hyper_power_desc", Kind::Power,
     &U::HyperAttackPercent, &U::NextHyperAttackPercent, nullptr, nullptr, &U::HyperAttackLevelupPrice,
     &U::UltimateChance, "unlock_at_ultimate_critical_100", Tier::Hyper},
    {UpgradeType::HYPER_ATTACK_CHANCE, &U::HyperChanceLevel, "stat_hyper_chance", nullptr, Kind::Chance, nullptr,
     nullptr, &U::HyperChance, &U::NextHyperChance, &U::HyperChanceLevelupPrice, &U::UltimateChance,
     "unlock_at_ultimate_critical_100", Tier::Hyper},
    {UpgradeType::EXCEED_POWER, &U::ExceedAttackLevel, "stat_exceed_power", "stat_exceed_power_desc", Kind::Power,
     &U::ExceedAttackPercent, &U::NextExceedAttackPercent, nullptr, nullptr, &U::ExceedAttackLevelupPrice,
     &U::HyperChance, "unlock_at_hyper_critical_100", Tier::Exceed},
    {UpgradeType::EXCEED_ATTACK_CHANCE, &U::ExceedChanceLevel, "stat_exceed_chance", nullptr, Kind::Chance, nullptr,
     nullptr, &U::ExceedChance, &U::NextExceedChance, &U::ExceedChanceLevelupPrice, &U::HyperChance,
     "unlock_at_hyper_critical_100", Tier::Exceed},
    {UpgradeType::UNLIMITED_POWER, &U::UnlimitedAttackLevel, "stat_unlimited_power", "stat_unlimited_power_desc",
     Kind::Power, &U::UnlimitedAttackPercent, &U::NextUnlimitedAttackPercent, nullptr, nullptr,
     &U::UnlimitedAttackLevelupPrice, &U::ExceedChance, "unlock_at_exceed_critical_100", Tier::Unlimited},
    {UpgradeType::UNLIMITED_ATTACK_CHANCE, &U::UnlimitedChanceLevel, "stat_unlimited_chance", nullptr, Kind::Chance,
     nullptr, nullptr, &U::UnlimitedChance, &U::NextUnlimitedChance, &U::UnlimitedChanceLevelupPrice,
     &U::ExceedChance, "unlock_at_exceed_critical_100", Tier::Unlimited},
}};

// Basic-attack rows: the tier's stat name and, for the tiers that wait on a chance, the lock text.
struct BasicAttackRow {
    // Names the stat inside the value text; the row's headline uses the enumerator's name as its
    // text key instead.
    const char* nameKey;
    // Null for the first three tiers, whose lock text is then left alone.
    const char* lockKey;
};
// The order must follow BasicAttackType, since row i stands for the enumerator with value i + 1.
constexpr std::array<BasicAttackRow, ListItemBasicAttackStat::kRowCount> kBasicAttackRows = {{
    {"stat_attack", nullptr},
    {"stat_critical_power", nullptr},
    {"stat_super_power", nullptr},
    {"stat_ultimate_power", "unlock_at_super_critical_100"},
    {"stat_hyper_power", "unlock_at_ultimate_critical_100"},
    {"stat_exceed_power", "unlock_at_hyper_critical_100"},
    {"stat_unlimited_power", "unlock_at_exceed_critical_100"},
}};

// Touches the object only when its own active flag differs, so repeated refreshes cause no
// needless activation changes. A null object is ignored.
void SetShown(engine::SceneObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// An index beyond the list leaves the current sprite in place, so a short list never reads out of
// range.
void SetIcon(engine::ui::Image* image, const std::vector<std::string>& list, size_t index) {
    if (image && index < list.size()) image->sprite = engine::ui::Sprites::Load(list[index]);
}

// A screen that exists but is hidden, itself or through a parent, counts as closed and gives null.
UIPopupUpgrade* OpenUpgradeScreen() {
    UIPopupUpgrade* popup = OutgameGrowthScreens::uiPopupUpgrade.get();
    return popup && popup->gameObject().activeInHierarchy() ? popup : nullptr;
}

} // namespace

// Chances are fractions, so 1 means 100 %: the ultimate rows stay locked at a super chance of
// 0.995 and open at 1. A row without opensAt is never locked.
bool StatRowInfo::IsLocked(const UpgradeModel& upgrade) const { return opensAt && (upgrade.*opensAt)() < 1; }

// Separate from IsLocked: a closed tier hides the row entirely, while a locked row stays visible
// under its lock panel.
bool StatRowInfo::IsShown(const SettingModel& setting) const {
    switch (tier) {
    case Tier::Hyper: return setting.IsHyperOpen;
    case Tier::Exceed: return setting.IsExceedOpen;
    case Tier::Unlimited: return setting.IsUnlimitedOpen;
    default: return true;
    }
}

// Out-of-range indexes are clamped rather than refused: -1 gives the first row and 20 gives row
// 12, the last.
const StatRowInfo& ListItemStat::Row(int index) { return kRows[static_cast<size_t>(std::clamp(index, 0, kRowCount - 1))]; }

// Searches by type because the table is in screen order, which need not match the enumerator
// values.
const StatRowInfo* ListItemStat::RowOf(UpgradeType type) {
    for (const StatRowInfo& row : kRows)
        if (row.type == type) return &row;
    return nullptr;
}

std::string ListItemStat::ChanceText(float chance, float nextChance) {
    const float c = chance * 100;
    // Caps the preview so that a last step past the limit still reads as full: 0.9975 with a next
    // chance of 1.002 gives "99.75% ▶ 100.00%".
    const float n = std::min(nextChance * 100, 100.0f);
    if (c < 100) return Format("{0:F2}% ▶ {1:F2}%", c, n);
    return "100%";
}

void ListItemStat::UpdateEntity(UpgradeType type, int32_t level, bool locked, bool isShowUpgradeEffect) {
    const StatRowInfo* row = RowOf(type);
    const UserModel* user = ServerNetworkManager::LiveUser();
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    // Leaves the row exactly as it was when the type has no table row or the player's data is not
    // there yet.
    if (!row || !user || !inventory || !setting) return;
    statType = type;
    isLock = locked;
    // The sprite list is indexed by the enumerator value, not by the row's position in the table.
    SetIcon(statIcon.get(), statIconList, static_cast<size_t>(type));
    SetShown(lockPanel.get(), locked);

    const UpgradeModel& u = user->Upgrade;
    // The translated level word becomes part of the format string itself, so a brace in that
    // translation would be read as a placeholder.
    SetLabel(statNameAndLevelText, Format("{0} (" + UiText("level") + "{1})", UiText(row->nameKey), level));
    bool full = false; // a chance row at 100 %
    // The kind decides which member pointers may be called. Chance rows have null power pointers
    // and the other kinds have null chance pointers, so a table entry with the wrong kind would
    // call through null.
    switch (row->kind) {
    case StatRowInfo::Kind::BaseAttack:
        SetLabel(statValueText, Format("{0} ▶ {1}", growth::NumberText((u.*row->power)()),
                                       growth::NumberText((u.*row->nextPower)())));
        break;
    case StatRowInfo::Kind::Power:
        SetLabel(statValueText, Format(UiText(row->descKey), growth::NumberText((u.*row->power)()),
                                       growth::NumberText((u.*row->nextPower)())));
        break;
    case StatRowInfo::Kind::Chance:
        // Remembered for the price and the button below: a full chance shows "∞" and cannot be
        // bought further, even if the model still returns a price.
        full = (u.*row->chance)() * 100 >= 100;
        SetLabel(statValueText, ChanceText((u.*row->chance)(), (u.*row->nextChance)()));
        break;
    }
    if (row->lockKey) SetLabel(lockText, UiText(row->lockKey));
    // Works on the row's own object, so a later call can show it again once the settings open its
    // tier.
    SetShown(&gameObject(), row->IsShown(*setting));

    const BigInteger price = (u.*row->price)();
    // A price of -1 marks that there is nothing to buy. It needs its own test because gold of 0 or
    // more is never below -1, so the affordability check alone would let the purchase through.
    const bool noPrice = price == BigInteger(-1);
    SetLabel(requireGoldText, !noPrice && !full ? growth::NumberText(price) : "∞");
    // Gold equal to the price is enough: with a price of 100, 100 gold passes and 99 blocks. A
    // level that has reached MaxStatLevel blocks whatever the gold.
    const bool blocked = inventory->Gold < price || full || noPrice || level >= setting->MaxStatLevel;
    // Leaves the lock out: a locked row can read as available here while its button is disabled,
    // because the button also tests the lock.
    isAvailableUpgrade = !blocked;
    if (requireGoldText)
        requireGoldText->color = inventory->Gold < price ? engine::Color{1, 0.35f, 0.3f, 1} : engine::Color::white();
    if (upgradeButton) upgradeButton->SetInteractable(!blocked && !locked);
    if (isShowUpgradeEffect) ShowUpgradeEffect();
}

void ListItemStat::OnPointerDown() {
    UIPopupUpgrade* popup = OpenUpgradeScreen();
    // Looked up anew on each press; with the screen closed the reference is emptied, and the steps
    // of this hold then ask for nothing.
    _uiPopupUpgrade = popup ? engine::Ref<UIPopupUpgrade>(*popup) : engine::Ref<UIPopupUpgrade>();
    // Copied so that the whole hold buys the stat it began on, even if the row is bound to another
    // type meanwhile.
    const UpgradeType type = statType;
    _pointUpContinue.OnPointerDown(*this, [this, type] {
        if (UIPopupUpgrade* screen = _uiPopupUpgrade.get()) screen->RequestStatUpgrade(type);
    });
}

void ListItemStat::OnPointerUp() { _pointUpContinue.OnPointerUp(); }

void ListItemStat::ShowUpgradeEffect() { growth::PlayRowSound(); }

// ---- basic-attack rows ---------------------------------------------------------------------------------

void ListItemBasicAttackStat::UpdateEntity(int basicAttackIndex, bool isShowupgradeEffect) {
    UserModel* user = ServerNetworkManager::LiveUser();
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    // The index is checked before it is used for the icon list, the enumerator and the text table.
    if (!user || !inventory || basicAttackIndex < 0 || basicAttackIndex >= kRowCount) return;
    const size_t index = static_cast<size_t>(basicAttackIndex);
    // The icon is loaded only while the image has none, so later refreshes keep the first sprite.
    if (_statIcon && !_statIcon->sprite) SetIcon(_statIcon.get(), _statIconList, index);
    // Row 0 becomes value 1, row 6 value 7.
    Type = static_cast<BasicAttackType>(basicAttackIndex + 1);
    const BasicAttackUpgradeInfoModel* tier = nullptr;
    // Looks through the whole list, so if a type occurred twice the last entry would count. The
    // pointer refers into the user's own list and is used only within this call.
    for (const BasicAttackUpgradeInfoModel& entry : user->BasicAttackUpgrade)
        if (entry.Type == Type) tier = &entry;
    // A tier without a record hides its row, and the texts keep their old content until a record
    // appears.
    SetShown(&gameObject(), tier != nullptr);
    if (!tier) return;

    _isLock = tier->CheckLock();
    const BigInteger price = tier->GetUpgradePrice();
    // the button wants more gold than the price (the tab's marker is content with as much)
    if (_upgradeButton) _upgradeButton->SetInteractable(inventory->Gold > price && !tier->IsMaxLevel() && !_isLock);
    SetShown(_lockPanel.get(), _isLock);
    // The enumerator's name doubles as the text key, so renaming an enumerator also changes which
    // text is looked up.
    SetLabel(_statNameAndLevelText, Format("{0} ({1} {2})", UiText(EnumName(Type)), UiText("level"), tier->Level()));
    const BasicAttackRow& row = kBasicAttackRows[index];
    if (row.lockKey && _isLock) SetLabel(_lockText, UiText(row.lockKey));
    // Both powers are shortened and shown as percentages: with a name "Attack" and powers that
    // shorten to 150 and 160 the text reads "Attack x150% ▶ x160%".
    SetLabel(_statValueText, UiText(row.nameKey) + " x" + growth::ShortNumber(tier->GetBasicAttackPower()) + "% ▶ x" +
                                 growth::ShortNumber(tier->GetNextBasicAttackPower()) + "%");
    SetLabel(_requireGoldText, growth::NumberText(price));
    // Red means less gold than the price. At exactly the price the text is white although the
    // button is still disabled.
    if (_requireGoldText)
        _requireGoldText->color = inventory->Gold < price ? engine::Color{1, 0.35f, 0.3f, 1} : engine::Color::white();
    if (isShowupgradeEffect) growth::PlayRowSound();
}

void ListItemBasicAttackStat::OnPointerDown() {
    // Unlike the stat row, keeps the screen once found and looks again only while the reference is
    // empty.
    if (!_uiPopupUpgrade)
        if (UIPopupUpgrade* popup = OpenUpgradeScreen()) _uiPopupUpgrade = engine::Ref<UIPopupUpgrade>(*popup);
    // Fixes the tier for the whole hold, as the stat row does with its type.
    const BasicAttackType type = Type;
    _pointUpContinue.OnPointerDown(*this, [this, type] {
        if (UIPopupUpgrade* screen = _uiPopupUpgrade.get()) screen->RequestBasicAttackStatUpgrade(type);
    });
}

void ListItemBasicAttackStat::OnPointerUp() { _pointUpContinue.OnPointerUp(); }

} // namespace game
