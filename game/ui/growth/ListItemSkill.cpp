/*
 * Fills the four kinds of skill row on the upgrade screen and turns a press on a row's button into
 * an upgrade request. UpdateEntity reads the live user data, keeps the record of its index and
 * sets texts, icons, lock cover and button from it. Pressing and releasing go to _pointUpContinue,
 * whose action asks the screen given by Setting to make the request, so no row spends anything
 * itself. Setting therefore has to come before the first press. Mercenary rows add a second path,
 * since a level expansion costs gems and is confirmed in an alert first.
 */
#include "game/ui/growth/ListItemSkill.h"

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/EnchantSkillModel.h"
#include "game/model/InventoryModel.h"
#include "game/model/MercenarySkillModel.h"
#include "game/model/SettingModel.h"
#include "game/model/SkillExModel.h"
#include "game/model/SkillModel.h"
#include "game/model/UserModel.h"
#include "game/shell/Format.h"
#include "game/shell/Numbers.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/growth/GrowthText.h"
#include "game/ui/growth/UIPopupUpgrade.h"

namespace game {

namespace {

// Colour channels from 0 to 255 brought to the range 0 to 1. The float divisor matters, because
// 252 / 255 in integers is 0.
constexpr engine::Color kGoldPrice{252 / 255.0f, 182 / 255.0f, 42 / 255.0f, 1};
constexpr engine::Color kStonePrice{222 / 255.0f, 59 / 255.0f, 10 / 255.0f, 1};

// Calls SetActive only when the state really changes and ignores an empty reference, so an update
// can run as often as needed.
void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// A negative index arrives here as a huge size_t and fails the bounds test like any other index
// without an icon. The icon then keeps its sprite.
void SetIcon(UpgradeRowWidgets& w, size_t index) {
    if (w.skillIcon && index < w.skillIconList.size()) w.skillIcon->sprite = engine::ui::Sprites::Load(w.skillIconList[index]);
}

void EnableButton(UpgradeRowWidgets& w, bool enabled) {
    if (w.upgradeButton) w.upgradeButton->SetInteractable(enabled);
}

// Gives null for an index outside the list, which callers treat as "no record". The negative test
// has to come before the cast to size_t.
template <class T> std::shared_ptr<T> At(const std::vector<std::shared_ptr<T>>& list, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<size_t>(index)];
}

/// "name (Lv.n)" or, with bonus levels, "name (Lv.n +b)".
std::string NameWithLevel(const std::string& name, int32_t level, int32_t bonus) {
    if (bonus != 0) return Format("{0} ({1}{2} +{3})", name, UiText("level"), level, bonus);
    return Format("{0} ({1}{2})", name, UiText("level"), level);
}

/// Rounded half to even at two places; below 1,000,000 with separators and no decimals, else the number
/// text of the value cut to an integer.
std::string EnchantEffectText(float value) {
    // Rounding comes before the comparison, so the limit applies to the rounded value. Half to
    // even means 2.125 becomes 2.12, not 2.13.
    const double rounded = RoundHalfEven(static_cast<double>(value), 2);
    if (rounded < 1000000) return Format("{0:N0}", rounded);
    return growth::NumberText(BigInteger(TruncateToInt64(rounded)));
}

} // namespace

// ---- skills ------------------------------------------------------------------------------------------

void ListItemSkill::Setting(UIPopupUpgrade& mainUI) { _mainUI = engine::Ref<UIPopupUpgrade>(mainUI); }

// Leaves the row as it is when the user or the inventory is not there yet. An index without a
// record changes the icon but not the texts or the button.
void ListItemSkill::UpdateEntity(int32_t index, bool isShowUpgradeEffect) {
    const UserModel* user = ServerNetworkManager::LiveUser();
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    if (!user || !inventory) return;
    skillIndex = index;
    SetIcon(widgets, static_cast<size_t>(index));
    _skillModel = At(user->SkillInfo, index);
    if (!_skillModel) return;
    const SkillModel& skill = *_skillModel;
    const BigInteger cost = skill.GoldLevelupCost();
    // Levels from three sources are shown as one bonus: 2, 1 and 0 appear as +3 behind the skill's
    // own level.
    const int32_t bonus = skill.BonusLevel + skill.BonusLevelByRune + skill.BonusLevelByOrb;
    // Text keys count from 1, so index 0 reads "skill_name_01". The zero is fixed text, which
    // suits numbers up to 9.
    const std::string name = growth::Entity(Format("skill_name_0{0}", index + 1));
    // A skill not yet unlocked has a level below 1 and is shown as level 1, the level its
    // unlocking gives.
    SetLabel(widgets.skillNameAndLevelText, NameWithLevel(name, std::max(skill.Level, 1), bonus));
    SetLabel(widgets.requireText, growth::NumberText(cost));
    SetShown(widgets.lockPanel, false);
    if (skill.Level >= 1) {
        SetLabel(widgets.upgradeButtonText, UiText("button_item_upgrade"));
        SetLabel(widgets.skillValueText, Format(UiText("stat_skill_desc"), Format("{0:F2}", skill.EffectPower()),
                                                Format("{0:F2}", skill.NextEffectPower())));
    } else {
        SetLabel(widgets.upgradeButtonText, UiText("button_skill_unlock"));
        SetLabel(widgets.skillValueText, Format(UiText("stat_skill_unlock_desc"), Format("{0:F2}", skill.EffectPower())));
    }
    // A cost of -1 stands for "no price". Any amount of gold is at least -1, so without the last
    // test such a step would count as affordable.
    isAvailableUpgrade = skill.IsLevelUp() && inventory->Gold >= cost && cost != BigInteger(-1);
    EnableButton(widgets, isAvailableUpgrade);
    if (isShowUpgradeEffect) ShowUpgradeEffect();
}

// The action reads skillIndex and looks up the screen when it runs, not when the press begins. If
// the screen is gone by then, nothing is requested.
void ListItemSkill::OnPointerDown() {
    _pointUpContinue.OnPointerDown(*this, [this] {
        if (UIPopupUpgrade* screen = _mainUI.get()) screen->RequestSkillUpgrade(skillIndex);
    });
}

void ListItemSkill::OnPointerUp() { _pointUpContinue.OnPointerUp(); }

void ListItemSkill::ShowUpgradeEffect() { growth::PlayRowSound(); }

// ---- extra skills ------------------------------------------------------------------------------------

void ListItemSkillEx::Setting(UIPopupUpgrade& mainUI) { _mainUI = engine::Ref<UIPopupUpgrade>(mainUI); }

// Returns whether the row is on show. The row hides itself unless the setting allows extra skills
// and the skill is either owned or ready to be unlocked.
bool ListItemSkillEx::UpdateEntity(int32_t index, bool isShowUpgradeEffect) {
    const UserModel* user = ServerNetworkManager::LiveUser();
    const InventoryModel* inventory = ServerNetworkManager::LiveInventory();
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    skillIndex = index;
    SetIcon(widgets, static_cast<size_t>(index));
    // Without a user the record is null, which makes `shown` false below instead of leaving an old
    // record in place.
    _SkillExModel = user ? At(user->SkillExInfo, index) : nullptr;
    const bool shown = setting && inventory && _SkillExModel && setting->IsSkillEx &&
                       (_SkillExModel->Level > 0 || _SkillExModel->IsLevelUpActivated());
    SetShown(engine::Ref<engine::SceneObject>(gameObject()), shown);
    // Past this point setting, inventory and record are known to exist, so they are used without
    // further tests.
    if (!shown) return false;
    const SkillExModel& skill = *_SkillExModel;

    const int32_t bonus = skill.BonusLevel + skill.BonusLevelByRune + skill.BonusLevelByOrb;
    SetLabel(widgets.skillNameAndLevelText, NameWithLevel(growth::Entity(skill.Id), std::max(skill.Level, 1), bonus));

    // the price: gold when the step has a gold price, else the step's item (enhance stones), else none
    SetShown(CostIcon, false);
    SetShown(EnhanceStoneIcon, false);
    // Starts out as "no price": if neither branch below applies, `needed` stays at -1 and both
    // icons stay hidden.
    BigInteger needed(-1), held(0);
    const BigInteger gold = skill.GoldLevelupCost();
    // A gold price of 0 still counts as a gold price; only a negative one passes the choice on to
    // the item.
    if (gold >= 0) {
        needed = gold;
        held = inventory->Gold;
        if (widgets.requireText) widgets.requireText->color = kGoldPrice;
        SetShown(CostIcon, true);
    } else if (const ItemData item = skill.ItemLevelUp(); item.Id >= 0) {
        needed = BigInteger(item.Count);
        held = BigInteger(inventory->EnhanceStone);
        if (widgets.requireText) widgets.requireText->color = kStonePrice;
        SetShown(EnhanceStoneIcon, true);
    }
    // A dash stands in for the price when the step has none.
    SetLabel(widgets.requireText, needed < 0 ? "―" : growth::NumberText(needed));

    if (skill.Level >= 1) {
        SetLabel(widgets.upgradeButtonText, UiText("button_skillEx_upgrade"));
        // The text key contains the skill's id, so a new extra skill needs its own
        // "stateInfo_next_" and "stateInfo_init_" texts.
        SetLabel(widgets.skillValueText, Format(UiText("stateInfo_next_" + skill.Id), Format("{0:F2}", skill.EffectPower()),
                                                Format("{0:F2}", skill.NextEffectPower())));
    } else {
        SetLabel(widgets.upgradeButtonText, UiText("button_skill_unlock"));
        SetLabel(widgets.skillValueText, Format(UiText("stateInfo_init_" + skill.Id), Format("{0:F2}", skill.EffectPower())));
    }
    SetShown(widgets.lockPanel, false);
    // The test against -1 is needed because `held` starts at 0, and 0 >= -1 would make a step
    // without a price look affordable.
    isAvailableUpgrade = held >= needed && needed != BigInteger(-1) && skill.IsLevelUpActivated();
    const int32_t chance = skill.EnchantPer(); // hundredths of a percent
    // The box shows only for a real risk: 0 and 10000 both hide it. A chance of 5000 is shown as
    // 50, and 9950 as 99, since the integer division drops the rest.
    SetShown(_upgradeChanceInfo, chance > 0 && chance < 10000);
    SetLabel(_upgradeChanceText, Format(UiText("upgrade_percentage_info"), chance / 100));
    // A chance of 0 blocks the button even when the price could be paid, while isAvailableUpgrade
    // does not take the chance into account.
    EnableButton(widgets, isAvailableUpgrade && chance > 0);
    if (isShowUpgradeEffect) ShowUpgradeEffect();
    return true;
}

void ListItemSkillEx::OnPointerDown() {
    _pointUpContinue.OnPointerDown(*this, [this] {
        if (UIPopupUpgrade* screen = _mainUI.get()) screen->RequestSkillExUpgrade(skillIndex);
    });
}

void ListItemSkillEx::OnPointerUp() { _pointUpContinue.OnPointerUp(); }

void ListItemSkillEx::ShowUpgradeEffect() { growth::PlayRowSound(); }

// ---- enchant skills ----------------------------------------------------------------------------------

void ListItemEnchantSkill::Setting(UIPopupUpgrade& mainUI) { _mainUI = engine::Ref<UIPopupUpgrade>(mainUI); }

// Hides the row when the user has no record at this index. A locked skill stays visible under its
// cover and cannot be bought, whatever CanLevelUp says.
void ListItemEnchantSkill::UpdateEntity(int32_t index, bool isShowingEffect) {
    const UserModel* user = ServerNetworkManager::LiveUser();
    if (!user) return;
    skillIndex = index;
    SetIcon(widgets, static_cast<size_t>(index));
    _enchantSkillModel = At(user->EnchantSkillInfo, index);
    SetShown(engine::Ref<engine::SceneObject>(gameObject()), _enchantSkillModel != nullptr);
    if (!_enchantSkillModel) return;
    const bool locked = _enchantSkillModel->IsLock();
    SetShown(widgets.lockPanel, locked);
    RefreshText();
    isAvailableUpgrade = !locked && _enchantSkillModel->CanLevelUp();
    EnableButton(widgets, isAvailableUpgrade);
    if (isShowingEffect) growth::PlayRowSound();
}

// Uses only the stored record, so the texts can be renewed without a full update once a record has
// been set.
void ListItemEnchantSkill::RefreshText() {
    if (!_enchantSkillModel) return;
    const EnchantSkillModel& skill = *_enchantSkillModel;
    SetLabel(widgets.skillNameAndLevelText, Format("{0} ({1} {2})", growth::Entity(skill.Id), UiText("level"), skill.Level));
    SetLabel(widgets.skillValueText,
             Format(UiText("stat_skill_desc"), EnchantEffectText(skill.EffectPower()), EnchantEffectText(skill.NextEffectPower())));
    SetLabel(widgets.requireText, growth::NumberText(skill.GoldLevelupCost()));
    SetLabel(widgets.upgradeButtonText, UiText("button_item_upgrade"));
    // The condition for opening is written only while the cover is on show; its key is built from
    // the skill's id.
    if (skill.IsLock()) SetLabel(widgets.lockText, UiText("open_" + skill.Id));
}

void ListItemEnchantSkill::OnPointerDown() {
    _pointUpContinue.OnPointerDown(*this, [this] {
        if (UIPopupUpgrade* screen = _mainUI.get()) screen->RequestEnchantSkillUpgrade(skillIndex);
    });
}

void ListItemEnchantSkill::OnPointerUp() { _pointUpContinue.OnPointerUp(); }

// ---- mercenary skills --------------------------------------------------------------------------------

bool ListItemMercenarySkill::IsLevelExpansion(int32_t level) {
    const MercenarySkillConfigInfoModel* config = MercenarySkillModel::ConfigModel();
    // Without a config the step is 0, which means no expansion levels and also keeps the remainder
    // below from dividing by zero. With a step of 10, levels 10 and 20 count, and so does level 0.
    const int32_t step = config ? config->levelExpansion : 0;
    return step != 0 && level % step == 0;
}

void ListItemMercenarySkill::Setting(UIPopupUpgrade& mainUI) { _mainUI = engine::Ref<UIPopupUpgrade>(mainUI); }

void ListItemMercenarySkill::UpdateEntity(int32_t index, bool isShowUpgradeEffect) {
    // the row keeps its first index and record for good
    if (_skillIndex == -1) _skillIndex = index;
    // The icon is loaded once, since the row never changes its index; later updates find a sprite
    // and skip this.
    if (widgets.skillIcon && !widgets.skillIcon->sprite) SetIcon(widgets, static_cast<size_t>(_skillIndex));
    // Looks for the record on each update until one is found, so a row updated before the data
    // arrived fills in later.
    if (!_mercenarySkill)
        if (const UserModel* user = ServerNetworkManager::LiveUser()) _mercenarySkill = At(user->MercenarySkillInfo, _skillIndex);
    SetShown(engine::Ref<engine::SceneObject>(gameObject()), _mercenarySkill != nullptr);
    if (!_mercenarySkill) return;
    const bool locked = _mercenarySkill->IsLock();
    SetShown(widgets.lockPanel, locked);
    // The current level decides how the next one is bought: with gems at an expansion level,
    // otherwise with hearts. Icons, button sprite, texts and the CanLevelUp test below all follow
    // this one value.
    const bool expansion = IsLevelExpansion(_mercenarySkill->Level());
    SetShown(_costIcon, expansion);
    SetShown(_heartIcon, !expansion);
    // An expansion shows no success rate, and on a locked row the box has to go because it does
    // not lie under the cover.
    SetShown(_upgradeChanceInfo, !locked && !expansion);
    if (_upgradeButtonImg) _upgradeButtonImg->sprite = engine::ui::Sprites::Load(expansion ? _levelExpansionImg : _levelUpImg);
    SetText(expansion);
    // isAvailableUpgrade is not set here, unlike in the other rows. In this class it only tells
    // whether the current press may go on buying.
    EnableButton(widgets, _mercenarySkill->CanLevelUp(expansion));
    if (isShowUpgradeEffect) growth::PlayRowSound();
}

// Expects the same value that chose the icons, otherwise a gem price would stand next to a heart.
// Without a config the damage percentage is shown as 0.
void ListItemMercenarySkill::SetText(bool isLevelExpansion) {
    if (!_mercenarySkill) return;
    const MercenarySkillModel& skill = *_mercenarySkill;
    const MercenarySkillConfigInfoModel* config = MercenarySkillModel::ConfigModel();
    SetLabel(widgets.skillNameAndLevelText, Format("{0} (Lv. {1})", growth::Entity(skill.Id), skill.Level()));
    SetLabel(widgets.skillValueText, Format(UiText("mercenary_Power_Text"), growth::ShortNumber(skill.GetEffectPower()),
                                            growth::ShortNumber(skill.GetNextEffectPower()),
                                            config ? config->percentDamage : 0.0f));
    if (isLevelExpansion) {
        SetLabel(widgets.requireText, std::to_string(skill.GemLevelUpCost()));
        SetLabel(widgets.upgradeButtonText, UiText("button_item_Exupgrade"));
    } else {
        SetLabel(widgets.requireText, growth::NumberText(skill.HeartLevelUpCost()));
        SetLabel(widgets.upgradeButtonText, UiText("button_item_upgrade"));
        SetLabel(_upgradeChanceText, Format(UiText("upgrade_percentage_info"), skill.GetLevelUpPercent()));
    }
}

void ListItemMercenarySkill::OnPointerDown() {
    // The press arrives from the EventTrigger and not as a click of the Button, so the disabled
    // state has to be tested here.
    if (!widgets.upgradeButton || !widgets.upgradeButton->interactable()) return;
    _pointUpContinue.OnPointerDown(*this, [this] { StepAction(); });
}

void ListItemMercenarySkill::OnPointerUp() {
    // Letting go lifts the stop that StepAction may have set, so the next press starts fresh.
    isAvailableUpgrade = true;
    _pointUpContinue.OnPointerUp();
}

// One step of a press or hold. A normal level is requested at once, while an expansion level opens
// the gem question and ends the hold.
void ListItemMercenarySkill::StepAction() {
    UIPopupUpgrade* screen = _mainUI.get();
    if (!isAvailableUpgrade || !screen || !_mercenarySkill) return;
    if (!IsLevelExpansion(_mercenarySkill->Level())) {
        screen->RequestMercenarySkillUpgrade(_skillIndex);
        // holding never runs on into a level bought with gems
        if (_mercenarySkill && IsLevelExpansion(_mercenarySkill->Level())) isAvailableUpgrade = false;
        return;
    }
    // Blocks further steps while the question is open; either answer lifts the block again.
    isAvailableUpgrade = false;
    // The alert's answers may come after the row is gone, so they hold an engine reference and
    // test it instead of capturing `this`.
    engine::Ref<ListItemMercenarySkill> self(*this);
    if (UIManager* ui = UIManager::Instance())
        ui->ShowAlert(
            UiText("mercenary_skill_consume_gem"),
            [self] {
                ListItemMercenarySkill* row = self.get();
                if (!row) return;
                if (UIPopupUpgrade* popup = row->_mainUI.get()) popup->RequestMercenarySkillUpgrade(row->_skillIndex);
                row->isAvailableUpgrade = true;
            },
            [self] {
                if (ListItemMercenarySkill* row = self.get()) row->isAvailableUpgrade = true;
            });
    // the hold ends here; the routine stops at its next look and the release buys nothing more
    _pointUpContinue.isPressed = false;
    _pointUpContinue.isPointUpActionEnabled = false;
}

} // namespace game
