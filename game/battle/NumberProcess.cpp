/*
 * Turns a bound profile and inventory into the numbers a battle uses: damage per attack tier,
 * gold, drop chances, monster hit points, attack speed and skill rates. Each setter reads its
 * sources into one field per factor, logs them, and most end by calling a matching final step that
 * combines the fields. The fields are the shared state, so a final step works on whatever its
 * setter last stored, and the damage estimates come after the tiers and the attack speed. Setting
 * binds the data, and a setter without bound data leaves the old numbers in place.
 */
#include "game/battle/NumberProcess.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string_view>

#include "game/backend/ServerNetworkManager.h"
#include "game/battle/StatFold.h"
#include "game/model/BuffManager.h"
#include "game/model/CostumeDataModel.h"
#include "game/model/InventoryModel.h"
#include "game/model/UserModel.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/Numbers.h"

namespace game {

using stat::Fold;
using stat::Fold32;
using stat::FoldPercent;

namespace {

// Printed by LogStars to separate the blocks of debug lines, so it is output only while showLogs
// is on.
constexpr std::string_view kStars = "***************************************************";

// Keeps an unset bonus from wiping out a product: 0 becomes 1, 0.6 becomes 1, and 2.5 stays 2.5.
// There is one overload per type because std::max needs both arguments to have the same type, and
// this way a float bonus is compared as a float.
float AtLeast1(float value) {
    return std::max(value, 1.0f);
}
double AtLeast1(double value) {
    return std::max(value, 1.0);
}
// A value below 1 becomes 1 (the enchant-scroll bonuses, 0 while no scroll is enchanted).
double RaisedTo1(double value) {
    return value < 1 ? 1 : value;
}

// The enum value is the array index and operator[] does not check it, so a COSTUME_BUFF passed
// here must be below 17. The stored value comes back without a lower limit, unlike the bonuses
// that go through AtLeast1.
float Buff(const std::array<float, 17>& buffs, COSTUME_BUFF type) {
    return buffs[static_cast<std::size_t>(type)];
}

// Null entries are skipped, and with several relics of one type the first in list order decides;
// the others add nothing. The caller picks the neutral value for a null result: 1 for a
// multiplier, 0 for a percentage.
std::shared_ptr<RelicModel> FirstOfType(const std::vector<std::shared_ptr<RelicModel>>& relics, RelicType type) {
    for (const auto& relic : relics)
        if (relic && relic->RelicType == type) return relic;
    return nullptr;
}

// The signed-in player's wings as the backend client holds them: the sums of the two owned stats and
// the wing body's value (1 without a body record).
struct WingTotals {
    // The two sums start at 0, not 1, because they are added up; the callers raise them to 1 just
    // before multiplying. The body value is a factor from the start, so its default is already
    // neutral.
    int64_t attackSum = 0;
    int32_t goldSum = 0;
    int32_t body = 1;
};

// Without the backend client, or before its inventory step built the records, the wings count neutral.
WingTotals SignedInWings() {
    // Starting from the defaults lets every early exit return a usable result: sums of 0 and a
    // body of 1 give a wing factor of 1 in both the attack and the gold setter.
    WingTotals totals;
    const auto* backend = ServerNetworkManager::Instance();
    if (!backend) return totals;
    // The gold bonuses are added in 64 bits and narrowed once after the loop, so the intermediate
    // sums have more room than the 32-bit field that receives the total.
    int64_t goldSum = 0;
    for (const auto& wing : backend->purchasedWingList) {
        if (!wing) continue;
        totals.attackSum += wing->OwnedStatBonus1Value();
        goldSum += wing->OwnedStatBonus2Value();
    }
    totals.goldSum = static_cast<int32_t>(goldSum);
    if (backend->wingBodyInfo) totals.body = backend->wingBodyInfo->OwnedStatBonusValue();
    return totals;
}

} // namespace

// Only stores the two records and computes nothing, so the numbers still describe the previous
// pair until a refresh runs. The engine shares ownership, which keeps both records alive for as
// long as they are bound here.
void NumberProcess::Setting(std::shared_ptr<UserModel> userModel, std::shared_ptr<InventoryModel> inventoryModel) {
    _userModel = std::move(userModel);
    _inventoryModel = std::move(inventoryModel);
}

// Both halves are required, since several setters read the profile and the inventory together. The
// individual setters use this check to return silently; only the full refresh reports the problem,
// through CanRefresh.
bool NumberProcess::IsBound() const {
    return _userModel && _inventoryModel;
}

bool NumberProcess::CanRefresh() const {
    if (IsBound()) return true;
    Debug::LogWarning("NumberProcess: refresh without a bound profile and inventory; the numbers stay as they are");
    return false;
}

// Compares the addresses of the records, not their contents: a separate copy of the signed-in
// player's profile counts as an opponent. The test of backend->user keeps two null pointers from
// passing as a match. SetBaseAttack uses the answer to choose where the wing bonus comes from.
bool NumberProcess::IsSignedInProfile() const {
    const auto* backend = ServerNetworkManager::Instance();
    return backend && backend->user && backend->user.get() == _userModel.get();
}

// The order matters. SetDPA_And_DPS is computed from this whole object and reads FinalAttackSpeed,
// so it must follow the attack tiers and SetAttackSpeed; run earlier, it would mix new factors
// with results of the previous refresh. SetAllCriticalAttack has no final step of its own and
// stands before the tiers, so that its factors are fresh when their damage is computed.
void NumberProcess::Refresh() {
    if (!CanRefresh()) return;
    SetBaseAttack();
    SetAllCriticalAttack();
    SetCriticalAttack();
    SetSuperAttack();
    SetUltimateAttack();
    SetHyperAttack();
    SetExceedAttack();
    SetUnlimitedAttack();
    SetBerserk();
    SetAttackSpeed();
    SetGoldAndItemFarming();
    SetMonsterHp();
    SetBossAttack();
    SetDPA_And_DPS();
    SetFinalSkillDemage();
}

// Leaves out berserk, gold and drops, monster hit points and the boss bonus. Those fields are not
// reset here: they keep whatever they held before, so a reader in such a mode must not expect them
// to follow the bound profile.
void NumberModeProcess::Refresh() {
    if (!CanRefresh()) return;
    SetBaseAttack();
    SetAllCriticalAttack();
    SetCriticalAttack();
    SetSuperAttack();
    SetUltimateAttack();
    SetHyperAttack();
    SetExceedAttack();
    SetUnlimitedAttack();
    SetAttackSpeed();
    SetDPA_And_DPS();
    SetFinalSkillDemage();
}

// ---- lookups ----

std::shared_ptr<RelicModel> NumberProcess::FindRelic(RelicType type) const {
    // The shared pointer keeps the found relic alive independently of the list it was taken from.
    // Setters that need several relic types fetch the list once and call FirstOfType on it instead
    // of coming here repeatedly.
    return _inventoryModel ? FirstOfType(_inventoryModel->ExtendedRelicList(), type) : nullptr;
}

// Requires a bound inventory, because unlike FindRelic it does not test the pointer.
// SetUltimateAttack meets this by checking IsBound before it calls.
const LegendaryRelicModel* NumberProcess::FindLegendaryRelic(LegendaryRelicType type) const {
    return _inventoryModel->FirstLegendaryRelic(type);
}

// Requires a bound profile. The first row of the wanted type decides. A missing row gives 0 and a
// warning, not the neutral 1 used for a missing relic, so the gap shows up in the result instead
// of passing as an ordinary factor.
BigInteger NumberProcess::BasicAttackPower(BasicAttackType type) const {
    for (const auto& row : _userModel->BasicAttackUpgrade)
        if (row.Type == type) return row.GetBasicAttackPower();
    Debug::LogWarning(Format("NumberProcess: the profile has no basic-attack tier {0}; its power counts 0",
                             EnumName(type)));
    return 0;
}

double NumberProcess::GetPetPower() const {
    double power = 0;
    if (_inventoryModel)
        for (const auto& pet : _inventoryModel->SelectedPetList)
            if (pet) power += pet->EffectPower();
    return AtLeast1(power);
}

// Looks at a single pet, the best one of the inventory, whether or not it is selected. Only the
// trophy gold uses it, next to the best class.
double NumberProcess::GetBestPetPower() const {
    const auto best = _inventoryModel ? _inventoryModel->BestPet() : nullptr;
    return best ? AtLeast1(best->EffectPower()) : 1.0;
}

// ---- base attack ----

void NumberProcess::SetBaseAttack() {
    // Without both records nothing is touched, so the factors and the final damage keep their
    // previous values together instead of being half replaced.
    if (!IsBound()) return;
    const double petPower = GetPetPower();
    const UserModel& user = *_userModel;
    const InventoryModel& inventory = *_inventoryModel;

    BaseAttackByUpgrade = user.Upgrade.BaseAttack();
    BaseAttackMultiplierByBasicAttack = BasicAttackPower(BasicAttackType::BASIC_ATTACK_NORMAL);
    // A weapon is expected to be selected at all times. Without one the factor is 0, which is
    // logged because it is not neutral; a missing relic or mercenary below counts 1 and is passed
    // over silently.
    if (inventory.SelectedWeapon) {
        BaseAttackMultiplierByWeapon = inventory.SelectedWeapon->BaseAttackMultiplier();
    } else {
        Debug::LogWarning("NumberProcess: no selected weapon; its factor counts 0");
        BaseAttackMultiplierByWeapon = 0;
    }
    const auto relic = FindRelic(RelicType::BASE_ATTACK);
    // BigInteger(1) is the neutral factor for a player without this relic. It is written as a
    // BigInteger so that both branches of the conditional have the same type.
    BaseAttackMultiplierByRelic = relic ? relic->BaseAttackMultiplier() : BigInteger(1);
    BaseAttackMultiplierByPet = petPower;
    BaseAttackMultiplierByBuff = BuffManager::GetTotalAttackBuffValue(user.AttackBuffTier, true);
    const auto& mercenary = inventory.SelectedMercenary();
    BaseAttackMultiplierByMercenary = mercenary ? mercenary->BaseAttackMultiplier() : 1.0;

    // The signed-in player's wings are summed live from the backend client, while an opponent's
    // total comes ready-made from its own profile. With an attack sum of 20 and a body value of 3
    // the factor is 60; without any wings it is max(1, 0) * 3 = 3. The opponent branch does not
    // write BaseAttackMultiplierByWingBody, so the log line for it shows the value from before.
    if (IsSignedInProfile()) {
        const WingTotals wings = SignedInWings();
        BaseAttackMultiplierByWingBody = wings.body;
        BaseAttackMultiplierByWing =
            stat::WrapMul(std::max<int64_t>(1, wings.attackSum), int64_t{BaseAttackMultiplierByWingBody});
    } else {
        // An opponent: the total its save carries; the body factor is not used.
        BaseAttackMultiplierByWing = std::max<int64_t>(user.TotalWingAttackBonus, 1);
    }

    BaseAttackMultiplierByRune = AtLeast1(user.RuneAttackBonous);
    // The two aura bonuses are added first and the floor applies to their sum: 0 and 0.5 give 1
    // here. The super, ultimate and hyper tiers put the floor on the first bonus only, so the two
    // forms are not interchangeable.
    BaseAttackMultiplierByAura = AtLeast1(user.AuraAttackBonous + user.FinalAuraAttackBonous);
    BaseAttackMultiplierByEnchantScroll = RaisedTo1(user.EnchantScrollAttackBonus);
    // The costume factors are taken exactly as stored, without a floor, so the profile must hold 1
    // in these slots when a costume gives no bonus.
    BaseAttackMultiplierByCostumeBody = Buff(user.CostumeBodyBuff, COSTUME_BUFF::ATTACK);
    BaseAttackMultiplierByCostumeWeapon = Buff(user.CostumeWeaponBuff, COSTUME_BUFF::ATTACK);
    BaseAttackMultiplierByOrb = AtLeast1(user.OrbAttackBonus);
    BaseAttackMultiplierByAccessory = AtLeast1(user.AccessoryAttackBonus);
    BaseAttackMultiplierByAccessoryWeapon = AtLeast1(user.AccessoryWeaponAttackBonus);
    BaseAttackMultiplierByAccessoryMercenary = AtLeast1(user.AccessoryMercenaryAttackBonus);
    BaseAttackMultiplierByAccessoryPet = AtLeast1(user.AccessoryPetAttackBonus);
    BaseAttackMultiplierByAccessoryOrb = AtLeast1(user.AccessoryOrbAttackBonus);
    BaseAttackMultiplierByTorch = AtLeast1(user.TorchAttackBonus);
    BaseAttackMultiplierByKnightRoad = AtLeast1(user.KnightRoadAttackBonus);
    BaseAttackMultiplierByEcho = AtLeast1(user.EchoAttackBonus);

    LogValue("BaseAttackByUpgrade", BaseAttackByUpgrade);
    LogValue("BaseAttackMultiplierByBasicAttack", BaseAttackMultiplierByBasicAttack);
    LogValue("BaseAttackMultiplierByWeapon", BaseAttackMultiplierByWeapon);
    LogValue("BaseAttackMultiplierByRelic", BaseAttackMultiplierByRelic);
    LogValue("BaseAttackMultiplierByPet", BaseAttackMultiplierByPet);
    LogValue("BaseAttackMultiplierByBuff", BaseAttackMultiplierByBuff);
    LogValue("BaseAttackMultiplierByMercenary", BaseAttackMultiplierByMercenary);
    LogValue("BaseAttackMultiplierByWingBody", BaseAttackMultiplierByWingBody);
    LogValue("BaseAttackMultiplierByWing", BaseAttackMultiplierByWing);
    LogValue("BaseAttackMultiplierByRune", BaseAttackMultiplierByRune);
    LogValue("BaseAttackMultiplierByAura", BaseAttackMultiplierByAura);
    LogValue("BaseAttackMultiplierByEnchantScroll", BaseAttackMultiplierByEnchantScroll);
    LogValue("BaseAttackMultiplierByCostumeBody", BaseAttackMultiplierByCostumeBody);
    LogValue("BaseAttackMultiplierByCostumeWeapon", BaseAttackMultiplierByCostumeWeapon);
    LogValue("BaseAttackMultiplierByOrb", BaseAttackMultiplierByOrb);
    LogValue("BaseAttackMultiplierByAccessory", BaseAttackMultiplierByAccessory);
    LogValue("BaseAttackMultiplierByAccessoryWeapon", BaseAttackMultiplierByAccessoryWeapon);
    LogValue("BaseAttackMultiplierByAccessoryMercenary", BaseAttackMultiplierByAccessoryMercenary);
    LogValue("BaseAttackMultiplierByAccessoryPet", BaseAttackMultiplierByAccessoryPet);
    LogValue("BaseAttackMultiplierByAccessoryOrb", BaseAttackMultiplierByAccessoryOrb);
    LogValue("BaseAttackMultiplierByTorch", BaseAttackMultiplierByTorch);
    LogValue("BaseAttackMultiplierByKnightRoad", BaseAttackMultiplierByKnightRoad);
    LogValue("BaseAttackMultiplierByEcho", BaseAttackMultiplierByEcho);
    LogStars();
    // Has to come last: the final step takes the whole object and would otherwise combine new
    // factors with old ones.
    SetFinalBaseAttack();
}

// Passes true as the second argument of the shared damage formula, where the mode engine passes
// false. This is the only final step that differs between the two kinds of engine; the other tiers
// share one version.
void NumberProcess::SetFinalBaseAttack() {
    FinalBaseAttackDamage = stat::BaseAttackDamage(*this, true);
    LogValue("FinalBaseAttackDamage", FinalBaseAttackDamage);
    LogStars();
}

// Uses the same factors as the base version but passes false to the formula, and logs under a name
// of its own so that the two results can be told apart in the debug output.
void NumberModeProcess::SetFinalBaseAttack() {
    FinalBaseAttackDamage = stat::BaseAttackDamage(*this, false);
    LogValue("FinalBaseAttackDamageEnemy", FinalBaseAttackDamage);
    LogStars();
}

// ---- attack tiers ----

void NumberProcess::SetAllCriticalAttack() {
    // These factors belong to no single tier, so no final step follows and no damage is stored
    // here. After calling this alone, the tier damages have to be recomputed before they can
    // reflect a change.
    if (!IsBound()) return;
    const UserModel& user = *_userModel;
    AllCriticalAttackMultiplierByOrb = AtLeast1(user.OrbAllCriticalBonus);
    AllCriticalAttackMultiplierByKnightRoad = AtLeast1(user.KnighRoadAllCriticalAttackBonus);
    AllCriticalAttackMultiplierByEcho = AtLeast1(user.EchoAllCriticalBonus);
    LogValue("AllCriticalAttackMultiplierByOrb", AllCriticalAttackMultiplierByOrb);
    LogValue("AllCriticalAttackMultiplierByKnightRoad", AllCriticalAttackMultiplierByKnightRoad);
    LogValue("AllCriticalAttackMultiplierByEcho", AllCriticalAttackMultiplierByEcho);
    LogStars();
}

void NumberProcess::SetCriticalAttack() {
    if (!IsBound()) return;
    const UserModel& user = *_userModel;
    // The percentage from the upgrades is stored as it is, without a floor, because it is an input
    // of its own kind and not one of the bonus multipliers below.
    CriticalAttackPercentByUpgrade = user.Upgrade.CriticalAttackPercent();
    CriticalMultiplierByBasicAttack = BasicAttackPower(BasicAttackType::BASIC_ATTACK_CRITICAL);
    const auto relic = FindRelic(RelicType::CRITICAL_ATTACK);
    CriticalMultiplierByRelic = relic ? relic->CriticalAttackMultiplier() : BigInteger(1);
    CriticalMultiplierByRune = AtLeast1(user.RuneCriticalAttackBonus);
    // Same form as the base attack: the sum of both aura bonuses gets the floor, so 0.4 and 0.3
    // together count 1, and 1.2 and 0.5 count 1.7.
    CriticalMultiplierByAura = AtLeast1(user.AuraCriticalAttackBonus + user.FinalAuraCriticalAttackBonus);
    CriticalMultiplierByCostumeBody = Buff(user.CostumeBodyBuff, COSTUME_BUFF::CIRITICAL_ATTACK);
    CriticalMultiplierByCostumeWeapon = Buff(user.CostumeWeaponBuff, COSTUME_BUFF::CIRITICAL_ATTACK);
    CriticalMultiplierByEnchantScroll = RaisedTo1(user.EnchantScrollCriticalAttackBonus);
    CriticalMultiplierByAccessory = AtLeast1(user.AccessoryCriticalAttackBonus);
    CriticalMultiplierByTorch = AtLeast1(user.TorchCriticalAttackBonus);
    LogValue("CriticalAttackPercentByUpgrade", CriticalAttackPercentByUpgrade);
    LogValue("CriticalMultiplierByBasicAttack", CriticalMultiplierByBasicAttack);
    LogValue("CriticalMultiplierByRelic", CriticalMultiplierByRelic);
    LogValue("CriticalMultiplierByRune", CriticalMultiplierByRune);
    LogValue("CriticalMultiplierByAura", CriticalMultiplierByAura);
    LogValue("CriticalMultiplierByCostumeBody", CriticalMultiplierByCostumeBody);
    LogValue("CriticalMultiplierByCostumeWeapon", CriticalMultiplierByCostumeWeapon);
    LogValue("CriticalMultiplierByEnchantScroll", CriticalMultiplierByEnchantScroll);
    LogValue("CriticalMultiplierByAccessory", CriticalMultiplierByAccessory);
    LogValue("CriticalMultiplierByTorch", CriticalMultiplierByTorch);
    LogStars();
    SetFinalCriticalAttack();
}

// Does not check IsBound, since the damage comes from fields already stored; only the chance needs
// the profile, hence the separate null test. The chance comes straight from the upgrades, so
// relics, runes and costumes change the damage of this tier but not how often it happens.
void NumberProcess::SetFinalCriticalAttack() {
    FinalCriticalAttackDamage = stat::CriticalAttackDamage(*this);
    if (_userModel) FinalCriticalChance = _userModel->Upgrade.CriticalChance();
    LogValue("FinalCriticalAttackDamage", FinalCriticalAttackDamage);
    LogValue("FinalCriticalChance", FinalCriticalChance);
    LogStars();
}

void NumberProcess::SetSuperAttack() {
    if (!IsBound()) return;
    const UserModel& user = *_userModel;
    SuperAttackPercentByUpgrade = user.Upgrade.SuperAttackPercent();
    SuperAttackMultiplierByBasicAttack = BasicAttackPower(BasicAttackType::BASIC_ATTACK_SUPER);
    const auto relic = FindRelic(RelicType::SUPER_ATTACK);
    SuperAttackMultiplierByRelic = relic ? relic->SuperAttackMultiplier() : BigInteger(1);
    SuperAttackMultiplierByRune = AtLeast1(user.RuneSuperAttackBonus);
    // The floor covers only the first bonus and the second is added afterwards: 0 and 0.5 give 1.5
    // here, where the base and critical tiers would give 1. A first bonus of 2 with 0.5 gives 2.5
    // in either form.
    SuperAttackMultiplierByAura = AtLeast1(user.AuraSuperAttackBonus) + user.FinalAuraSuperAttackBonus;
    SuperAttackMultiplierByCostumeBody = Buff(user.CostumeBodyBuff, COSTUME_BUFF::SUPER_ATTACK);
    SuperAttackMultiplierByCostumeWeapon = Buff(user.CostumeWeaponBuff, COSTUME_BUFF::SUPER_ATTACK);
    SuperAttackMultiplierByEnchantScroll = RaisedTo1(user.EnchantScrollSuperAttackBonus);
    SuperAttackMultiplierByAccessory = AtLeast1(user.AccessorySuperAttackBonus);
    LogValue("SuperAttackPercentByUpgrade", SuperAttackPercentByUpgrade);
    LogValue("SuperAttackMultiplierByBasicAttack", SuperAttackMultiplierByBasicAttack);
    LogValue("SuperAttackByRelic", SuperAttackMultiplierByRelic);
    LogValue("SuperAttackMultiplierByRune", SuperAttackMultiplierByRune);
    LogValue("SuperAttackMultiplierByAura", SuperAttackMultiplierByAura);
    LogValue("SuperAttackMultiplierByCostumeBody", SuperAttackMultiplierByCostumeBody);
    LogValue("SuperAttackMultiplierByCostumeWeapon", SuperAttackMultiplierByCostumeWeapon);
    LogValue("SuperAttackMultiplierByEnchantScroll", SuperAttackMultiplierByEnchantScroll);
    LogValue("SuperAttackMultiplierByAccessory", SuperAttackMultiplierByAccessory);
    LogStars();
    SetFinalSuperAttack();
}

// The damage is rebuilt from the stored factors, while the chance is read anew from the profile.
// Without a profile the last known chance stays.
void NumberProcess::SetFinalSuperAttack() {
    FinalSuperAttackDamage = stat::SuperAttackDamage(*this);
    if (_userModel) FinalSuperChance = _userModel->Upgrade.SuperChance();
    LogValue("FinalSuperAttackDamage", FinalSuperAttackDamage);
    LogValue("FinalSuperChance", FinalSuperChance);
    LogStars();
}

void NumberProcess::SetUltimateAttack() {
    if (!IsBound()) return;
    const UserModel& user = *_userModel;
    UltimateAttackPercentByUpgrade = user.Upgrade.UltimateAttackPercent();
    UltimateAttackMultiplierByBasicAttack = BasicAttackPower(BasicAttackType::BASIC_ATTACK_ULTIMATE);
    // This tier takes its relic factor from the legendary relics, not from the ordinary list the
    // critical and super tiers search. The result is a plain pointer into the inventory's data,
    // used at once and not kept; a missing relic counts 1.
    const auto* relic = FindLegendaryRelic(LegendaryRelicType::ULTIMATE_ATTACK);
    UltimateAttackMultiplierByLegendaryRelic = relic ? relic->UltimateAttackMultiplier() : 1.0f;
    UltimateAttackMultiplierByRune = AtLeast1(user.RuneUltimateAttackBonus);
    // As in the super tier, the floor is applied before the second aura bonus is added, so that
    // bonus always counts in full.
    UltimateAttackMultiplierByAura = AtLeast1(user.AuraUltimateAttackBonus) + user.FinalAuraUltimateAttackBonus;
    UltimateAttackMultiplierByCostumeBody = Buff(user.CostumeBodyBuff, COSTUME_BUFF::ULTRA_ATTACK);
    UltimateAttackMultiplierByCostumeWeapon = Buff(user.CostumeWeaponBuff, COSTUME_BUFF::ULTRA_ATTACK);
    UltimateAttackMultiplierByEnchantScroll = RaisedTo1(user.EnchantScrollUltimateAttackBonus);
    UltimateAttackMultiplierByAccessory = AtLeast1(user.AccessoryUltimateAttackBonus);
    LogValue("UltimateAttackPercentByUpgrade", UltimateAttackPercentByUpgrade);
    LogValue("UltimateAttackMultiplierByBasicAttack", UltimateAttackMultiplierByBasicAttack);
    LogValue("UltimateAttackMultiplierByLegendaryRelic", UltimateAttackMultiplierByLegendaryRelic);
    LogValue("UltimateAttackMultiplierByRune", UltimateAttackMultiplierByRune);
    LogValue("UltimateAttackMultiplierByAura", UltimateAttackMultiplierByAura);
    LogValue("UltimateAttackMultiplierByCostumeBody", UltimateAttackMultiplierByCostumeBody);
    LogValue("UltimateAttackMultiplierByCostumeWeapon", UltimateAttackMultiplierByCostumeWeapon);
    LogValue("UltimateAttackMultiplierByEnchantScroll", UltimateAttackMultiplierByEnchantScroll);
    LogValue("UltimateAttackMultiplierByAccessory", UltimateAttackMultiplierByAccessory);
    LogStars();
    SetFinalUltimateAttack();
}

// The chance follows the upgrades alone; the legendary relic and the other multipliers enter only
// the damage.
void NumberProcess::SetFinalUltimateAttack() {
    FinalUltimateAttackDamage = stat::UltimateAttackDamage(*this);
    if (_userModel) FinalUltimateChance = _userModel->Upgrade.UltimateChance();
    LogValue("FinalUltimateAttackDamage", FinalUltimateAttackDamage);
    LogValue("FinalUltimateChance", FinalUltimateChance);
    LogStars();
}

// No relic factor exists for this tier: the bonuses come from the upgrades, the basic attack,
// runes, auras, costumes, scrolls and accessories. The IsBound check must stay ahead of
// BasicAttackPower, which reads the profile without testing it.
void NumberProcess::SetHyperAttack() {
    if (!IsBound()) return;
    const UserModel& user = *_userModel;
    HyperAttackPercentByUpgrade = user.Upgrade.HyperAttackPercent();
    HyperAttackMultiplierByBasicAttack = BasicAttackPower(BasicAttackType::BASIC_ATTACK_HYPER);
    HyperAttackMultiplierByRune = AtLeast1(user.RuneHyperAttackBonus);
    HyperAttackMultiplierByAura = AtLeast1(user.AuraHyperAttackBonus) + user.FinalAuraHyperAttackBonus;
    HyperAttackMultiplierByCostumeBody = Buff(user.CostumeBodyBuff, COSTUME_BUFF::HYPER_ATTACK);
    HyperAttackMultiplierByCostumeWeapon = Buff(user.CostumeWeaponBuff, COSTUME_BUFF::HYPER_ATTACK);
    HyperAttackMultiplierByEnchantScroll = RaisedTo1(user.EnchantScrollHyperAttackBonus);
    HyperAttackMultiplierByAccessory = AtLeast1(user.AccessoryHyperAttackBonus);
    LogValue("HyperAttackPercentByUpgrade", HyperAttackPercentByUpgrade);
    LogValue("HyperAttackMultiplierByBasicAttack", HyperAttackMultiplierByBasicAttack);
    LogValue("HyperAttackMultiplierByRune", HyperAttackMultiplierByRune);
    LogValue("HyperAttackMultiplierByAura", HyperAttackMultiplierByAura);
    LogValue("HyperAttackMultiplierByCostumeBody", HyperAttackMultiplierByCostumeBody);
    LogValue("HyperAttackMultiplierByCostumeWeapon", HyperAttackMultiplierByCostumeWeapon);
    LogValue("HyperAttackMultiplierByEnchantScroll", HyperAttackMultiplierByEnchantScroll);
    LogValue("HyperAttackMultiplierByAccessory", HyperAttackMultiplierByAccessory);
    LogStars();
    SetFinalHyperAttack();
}

// Like the other tier endings, this can follow a change to the stored factors without rereading
// the profile's bonuses; only the chance is fetched again.
void NumberProcess::SetFinalHyperAttack() {
    FinalHyperAttackDamage = stat::HyperAttackDamage(*this);
    if (_userModel) FinalHyperChance = _userModel->Upgrade.HyperChance();
    LogValue("FinalHyperAttackDamage", FinalHyperAttackDamage);
    LogValue("FinalHyperChance", FinalHyperChance);
    LogStars();
}

// From this tier on, runes, auras, costumes and relics no longer have a factor of their own. Only
// the upgrade percentage, the basic attack, the scroll and the accessory are gathered here.
void NumberProcess::SetExceedAttack() {
    if (!IsBound()) return;
    const UserModel& user = *_userModel;
    ExceedAttackPercentByUpgrade = user.Upgrade.ExceedAttackPercent();
    ExceedAttackMultiplierByBasicAttack = BasicAttackPower(BasicAttackType::BASIC_ATTACK_EXCEED);
    ExceedAttackMultiplierByEnchantScroll = RaisedTo1(user.EnchantScrollExceedAttackBonus);
    ExceedAttackMultiplierByAccessory = AtLeast1(user.AccessoryExceedAttackBonus);
    LogValue("ExceedAttackPercentByUpgrade", ExceedAttackPercentByUpgrade);
    LogValue("ExceedAttackMultiplierByBasicAttack", ExceedAttackMultiplierByBasicAttack);
    LogValue("ExceedAttackMultiplierByEnchantScroll", ExceedAttackMultiplierByEnchantScroll);
    LogValue("ExceedAttackMultiplierByAccessory", ExceedAttackMultiplierByAccessory);
    LogStars();
    SetFinalExceedAttack();
}


void NumberProcess::SetFinalExceedAttack() {
    FinalExceedAttackDamage = stat::ExceedAttackDamage(*this);
    if (_userModel) FinalExceedChance = _userModel->Upgrade.ExceedChance();
    LogValue("FinalExceedAttackDamage", FinalExceedAttackDamage);
    LogValue("FinalExceedChance", FinalExceedChance);
    LogStars();
}

// Reads the same four kinds of source as the exceed tier. A profile without a row for this basic
// attack gets 0 from BasicAttackPower and a warning, while missing scroll and accessory bonuses
// count 1.
void NumberProcess::SetUnlimitedAttack() {
    if (!IsBound()) return;
    const UserModel& user = *_userModel;
    UnlimitedAttackPercentByUpgrade = user.Upgrade.UnlimitedAttackPercent();
    UnlimitedAttackMultiplierByBasicAttack = BasicAttackPower(BasicAttackType::BASIC_ATTACK_UNLIMITED);
    UnlimitedAttackMultiplierByEnchantScroll = RaisedTo1(user.EnchantScrollUnlimitedAttackBonus);
    UnlimitedAttackMultiplierByAccessory = AtLeast1(user.AccessoryUnlimitedAttackBonus);
    LogValue("UnlimitedAttackPercentByUpgrade", UnlimitedAttackPercentByUpgrade);
    LogValue("UnlimitedAttackMultiplierByBasicAttack", UnlimitedAttackMultiplierByBasicAttack);
    LogValue("UnlimitedAttackMultiplierByEnchantScroll", UnlimitedAttackMultiplierByEnchantScroll);
    LogValue("UnlimitedAttackMultiplierByAccessory", UnlimitedAttackMultiplierByAccessory);
    LogStars();
    SetFinalUnlimitedAttack();
}

// Runs last among the tier endings in a refresh; the estimate in SetDPA_And_DPS must not be taken
// before it.
void NumberProcess::SetFinalUnlimitedAttack() {
    FinalUnlimitedAttackDamage = stat::UnlimitedAttackDamage(*this);
    if (_userModel) FinalUnlimitedChance = _userModel->Upgrade.UnlimitedChance();
    LogValue("FinalUnlimitedAttackDamage", FinalUnlimitedAttackDamage);
    LogValue("FinalUnlimitedChance", FinalUnlimitedChance);
    LogStars();
}

// ---- berserk and attack speed ----

void NumberProcess::SetBerserk() {
    if (!IsBound()) return;
    // One copy of the list serves both lookups, so the two relics are taken from the same state of
    // the inventory.
    const auto relics = _inventoryModel->ExtendedRelicList();
    const auto point = FirstOfType(relics, RelicType::BERSERK_POINT);
    const auto time = FirstOfType(relics, RelicType::BERSERK_TIME);
    // Despite its name the value is added to the target, so a relic that makes berserk start
    // earlier must deliver a negative number. Both berserk relics default to 0, the neutral value
    // for a sum.
    BerserkTargetPointReduceByRelic = point ? static_cast<float>(point->BerserkPointReduce()) : 0.0f;
    const auto& selectedClass = _inventoryModel->SelectedClass;
    // This is the only warning about a missing class. SetAttackSpeed and the gold setter also
    // count 0 for it but stay silent, and in a mode refresh, which skips this setter, nothing is
    // logged at all.
    if (!selectedClass) Debug::LogWarning("NumberProcess: no selected class; its factors count 0");
    BerserkChargeSpeedMultiplierByClass = selectedClass ? selectedClass->BerserkChargeSpeedMultiplier() : 0.0f;
    BerserkTimeIncreaseByRelic = time ? time->BerserkTimeIncrease() : 0.0f;
    LogValue("BerserkTargetPointReduceByRelic", BerserkTargetPointReduceByRelic);
    LogValue("BerserkChargeSpeedMultiplierByClass", BerserkChargeSpeedMultiplierByClass);
    LogValue("BerserkTimeIncreaseByRelic", BerserkTimeIncreaseByRelic);
    LogStars();
    SetFinalBerserk();
}

void NumberProcess::SetFinalBerserk() {
    // The base target is 1000 points. A relic value of -300 gives 700, and -1200 gives 1 and not
    // -200: the floor keeps the target positive however strong the relic is.
    FinalBerserkTargetPoint = std::max(1000.0f + BerserkTargetPointReduceByRelic, 1.0f);
    FinalBerserkChargeSpeed = BerserkChargeSpeedMultiplierByClass;
    // The relic's gain comes on top of a base time of 10, so a gain of 5 gives 15 and no relic
    // leaves 10.
    FinalBerserkTime = BerserkTimeIncreaseByRelic + 10.0f;
    LogValue("FinalBerserkTargetPoint", FinalBerserkTargetPoint);
    LogValue("FinalBerserkChargeSpeed", FinalBerserkChargeSpeed);
    LogValue("FinalBerserkTime", FinalBerserkTime);
    LogStars();
}

void NumberProcess::SetAttackSpeed() {
    if (!IsBound()) return;
    const auto& selectedClass = _inventoryModel->SelectedClass;
    // Without a selected class the factor is 0, which also makes FinalAttackSpeed 0 and passes a
    // speed of 0 on to the damage-per-second estimate.
    AttackSpeedMultiplierByClass = selectedClass ? selectedClass->AttackSpeedMultiplier() : 0.0f;
    LogValue("AttackSpeedMultiplierByClass", AttackSpeedMultiplierByClass);
    SetFinalAttackSpeed();
}

void NumberProcess::SetFinalAttackSpeed() {
    // Checked again here because the costume factors are read directly from the profile and not
    // from fields stored by the setter, so calling this step alone also needs bound records.
    if (!IsBound()) return;
    const UserModel& user = *_userModel;
    // A plain product: costume factors of 1.2 and 1 with a class factor of 1.5 give 1.8. The
    // temporary speed buff is left out and joins only in SetDPA_And_DPS.
    FinalAttackSpeed = Buff(user.CostumeBodyBuff, COSTUME_BUFF::ATTACKSPEED) *
                       Buff(user.CostumeWeaponBuff, COSTUME_BUFF::ATTACKSPEED) * AttackSpeedMultiplierByClass;
    LogValue("FinalAttackSpeed", FinalAttackSpeed);
    LogStars();
}

// ---- gold and drops ----

void NumberProcess::SetGoldAndItemFarming() {
    if (!IsBound()) return;
    const UserModel& user = *_userModel;
    const InventoryModel& inventory = *_inventoryModel;
    // Four relic types are needed, so the list is fetched once and searched four times.
    const auto relics = inventory.ExtendedRelicList();
    const auto goldRelic = FirstOfType(relics, RelicType::GOLD_INCOME);
    const auto berserkRelic = FirstOfType(relics, RelicType::BERSERK_GOLD);
    const auto returnRelic = FirstOfType(relics, RelicType::RETURN_GOLD);
    const auto farmingRelic = FirstOfType(relics, RelicType::FARMING);
    // The one value is stored in both the normal and the berserk buff field. Berserk gold starts
    // from the finished normal gold and multiplies by the buff again, so a buff of 2 contributes a
    // factor of 4 there.
    const int32_t goldBuff = BuffManager::GetTotalGoldBuffValue(user.GoldBuffTier, true);
    // Always the signed-in player's wings, whichever profile is bound.
    const WingTotals wings = SignedInWings();
    const auto bestClass = inventory.BestClass();

    // A missing class counts 0 and makes the normal gold 0, together with everything derived from
    // it. A missing relic in the next line counts 1 and changes nothing.
    GoldIncomeMultiplierByClass = inventory.SelectedClass ? inventory.SelectedClass->GoldIncomeMultiplier() : 0.0;
    GoldIncomeMultiplierByRelic = goldRelic ? goldRelic->GoldIncomeMultiplier() : BigInteger(1);
    GoldIncomeMuliplierByPet = GetPetPower();
    GoldIncomeMultiplierByBuff = goldBuff;
    GoldIncomeMuliplierByWingBody = wings.body;
    // The sum is raised to 1 before the body factor applies, so a player without gold wings still
    // gets the body bonus: max(0, 1) * 3 = 3.
    GoldIncomeMuliplierByWing = stat::WrapMul(std::max(wings.goldSum, 1), GoldIncomeMuliplierByWingBody);
    GoldIncomeMuliplierByRune = AtLeast1(user.RuneGoldBonus);
    GoldIncomeMuliplierByAura = AtLeast1(user.AuraGoldBonus) + user.FinalAuraGoldBonus;
    GoldIncomeMuliplierByCostumeBody = Buff(user.CostumeBodyBuff, COSTUME_BUFF::BASE_GOLD);
    GoldIncomeMuliplierByCostumeWeapon = Buff(user.CostumeWeaponBuff, COSTUME_BUFF::BASE_GOLD);
    GoldIncomeMultiplierByEnchantScroll = RaisedTo1(user.EnchantScrollGoldBonus);
    // Accessory gold, berserk accessory gold and the scroll drop bonus are copied without the
    // floor that the torch and rune values get, so they rely on the profile holding a proper
    // factor.
    GoldIncomeMultiplierByAccessory = user.AccessoryGoldBonus;
    GoldIncomeMultiplierByTorch = AtLeast1(user.TorchGoldBonus);
    // The percentages here default to 0 and not 1, because the final step adds 100 to this one and
    // to the supply-box percentage, which turns 0 into a neutral 100.
    BerserkGoldIncomeIncreasePercentByRelic = berserkRelic ? berserkRelic->BerserkGoldIncreasePercent() : BigInteger(0);
    BerserkGoldIncomeMultiplierByBuff = goldBuff;
    BerserkGoldIncomeByCostumeBody = Buff(user.CostumeBodyBuff, COSTUME_BUFF::FEVER_GOLD);
    BerserkGoldIncomeByCostumeWeapon = Buff(user.CostumeWeaponBuff, COSTUME_BUFF::FEVER_GOLD);
    BerserkGoldIncomeByEnchantScroll = RaisedTo1(user.EnchantScrollBerserkGoldBonus);
    BerserkGoldIncomeByAccessory = user.AccessoryFeverGoldBonus;
    // The best class and best pet count even when they are not selected. They feed only the trophy
    // gold, while the normal gold uses the selected class and pets.
    GoldIncomeMultiplierByBestClass = bestClass ? bestClass->GoldIncomeMultiplier() : 0.0;
    GoldIncomeMuliplierByBestPet = GetBestPetPower();
    SupplyBoxIncomeIncreasePercentByRelic = returnRelic ? returnRelic->ReturnGoldIncreasePercent() : BigInteger(0);
    FarmingChanceIncreasePercentByRelic = farmingRelic ? farmingRelic->FarmingIncreasePercent() : 0.0f;
    FarmingChanceIncomeByCostumeBody = Buff(user.CostumeBodyBuff, COSTUME_BUFF::ITEM_FARMING);
    FarmingChanceIncomeByCostumeWeapon = Buff(user.CostumeWeaponBuff, COSTUME_BUFF::ITEM_FARMING);
    EnchantScrollFarmingChanceByAccessory = user.AccessoryScrollDropBonus;

    // The fields ending in ByEnemy and ByBestEnemy are only read in this setter. They must already
    // hold the values of the stage when the final step at the end multiplies by them.
    LogValue("GoldIncomeByEnemy", GoldIncomeByEnemy);
    LogValue("GoldIncomeMultiplierByClass", GoldIncomeMultiplierByClass);
    LogValue("GoldIncomeMultiplierByRelic", GoldIncomeMultiplierByRelic);
    LogValue("GoldIncomeMuliplierByPet", GoldIncomeMuliplierByPet);
    LogValue("GoldIncomeMultiplierByBuff", GoldIncomeMultiplierByBuff);
    LogValue("GoldIncomeMuliplierByWingBody", GoldIncomeMuliplierByWingBody);
    LogValue("GoldIncomeMuliplierByWing", GoldIncomeMuliplierByWing);
    LogValue("GoldIncomeMuliplierByRune", GoldIncomeMuliplierByRune);
    LogValue("GoldIncomeMuliplierByAura", GoldIncomeMuliplierByAura);
    LogValue("GoldIncomeMuliplierByCostumeBody", GoldIncomeMuliplierByCostumeBody);
    LogValue("GoldIncomeMuliplierByCostumeWeapon", GoldIncomeMuliplierByCostumeWeapon);
    LogValue("GoldIncomeMultiplierByEnchantScroll", GoldIncomeMultiplierByEnchantScroll);
    LogValue("GoldIncomeMultiplierByAccessory", GoldIncomeMultiplierByAccessory);
    LogValue("GoldIncomeMultiplierByTorch", GoldIncomeMultiplierByTorch);
    LogValue("BerserkGoldIncomeIncreasePercentByRelic", BerserkGoldIncomeIncreasePercentByRelic);
    LogValue("BerserkGoldIncomeMultiplierByBuff", BerserkGoldIncomeMultiplierByBuff);
    LogValue("BerserkGoldIncomeByCostumeBody", BerserkGoldIncomeByCostumeBody);
    LogValue("BerserkGoldIncomeByCostumeWeapon", BerserkGoldIncomeByCostumeWeapon);
    LogValue("BerserkGoldIncomeByEnchantScroll", BerserkGoldIncomeByEnchantScroll);
    LogValue("BerserkGoldIncomeByAccessory", BerserkGoldIncomeByAccessory);
    LogValue("GoldIncomeByBestEnemy", GoldIncomeByBestEnemy);
    LogValue("GoldIncomeMultiplierByBestClass", GoldIncomeMultiplierByBestClass);
    LogValue("GoldIncomeMuliplierByBestPet", GoldIncomeMuliplierByBestPet);
    LogValue("SupplyBoxIncomeIncreasePercentByRelic", SupplyBoxIncomeIncreasePercentByRelic);
    LogValue("FarmingChanceByEnemy", FarmingChanceByEnemy);
    LogValue("FarmingChanceIncreasePercentByRelic", FarmingChanceIncreasePercentByRelic);
    LogValue("FarmingChanceIncomeByCostumeBody", FarmingChanceIncomeByCostumeBody);
    LogValue("FarmingChanceIncomeByCostumeWeapon", FarmingChanceIncomeByCostumeWeapon);
    LogValue("EnchantScrollFarmingChanceByEnemy", EnchantScrollFarmingChanceByEnemy);
    LogValue("EnchantScrollFarmingChanceByAccessory", EnchantScrollFarmingChanceByAccessory);
    LogStars();
    SetFinalGoldAndItemFarming();
}

void NumberProcess::SetFinalGoldAndItemFarming() {
    // Every intermediate result is a BigInteger and thus a whole number, so a fractional factor
    // cannot carry its remainder into the next step. Changing the order of the factors can
    // therefore change the last digits of the income.
    BigInteger gold = GoldIncomeByEnemy;
    Fold(gold, GoldIncomeMultiplierByClass);
    gold *= GoldIncomeMultiplierByRelic;
    Fold(gold, GoldIncomeMuliplierByPet);
    gold *= GoldIncomeMultiplierByBuff;
    gold *= GoldIncomeMuliplierByWing;
    Fold(gold, GoldIncomeMuliplierByRune);
    Fold(gold, GoldIncomeMuliplierByAura);
    Fold(gold, GoldIncomeMuliplierByCostumeBody);
    Fold(gold, GoldIncomeMuliplierByCostumeWeapon);
    Fold(gold, GoldIncomeMultiplierByEnchantScroll);
    Fold(gold, GoldIncomeMultiplierByAccessory);
    Fold(gold, GoldIncomeMultiplierByTorch);
    FinalGoldIncome = gold;

    // A relic value of 50 becomes 150, and no relic gives 100. The same percentage is used for the
    // berserk gold and, further down, for the trophy gold.
    const BigInteger berserkPercent = BerserkGoldIncomeIncreasePercentByRelic + 100;
    BigInteger berserk = FinalGoldIncome;
    FoldPercent(berserk, berserkPercent);
    berserk *= BerserkGoldIncomeMultiplierByBuff;
    berserk *= 100;
    Fold32(berserk, BerserkGoldIncomeByCostumeBody);
    Fold32(berserk, BerserkGoldIncomeByCostumeWeapon);
    Fold32(berserk, BerserkGoldIncomeByEnchantScroll);
    Fold32(berserk, BerserkGoldIncomeByAccessory);
    // Must be stored before the best-stage gold, which is computed from it. That formula
    // multiplies first and divides last to lose less to whole-number division: berserk gold 10,
    // best 7 and current 3 give 10 * 60 * 7 / 3 = 1400, while dividing 7 by 3 first would give
    // 1200.
    FinalBerserkGoldIncome = std::move(berserk);

    // Before a stage is loaded the enemy gold is 0: a zero divisor gives no best-stage gold.
    FinalBestGoldIncome =
        BigInteger::TryDivide(FinalBerserkGoldIncome * 60 * GoldIncomeByBestEnemy, GoldIncomeByEnemy)
            .value_or(BigInteger(0));

    // A separate chain that starts at the best stage's enemy gold instead of the finished income.
    // Wings, runes, auras, costumes, scrolls, accessories and the torch have no part in it; the
    // gold relic, the buff and the berserk percentage do. It does not depend on the current
    // stage's enemy gold.
    BigInteger trophy = GoldIncomeByBestEnemy;
    Fold(trophy, GoldIncomeMultiplierByBestClass);
    trophy *= GoldIncomeMultiplierByRelic;
    Fold(trophy, GoldIncomeMuliplierByBestPet);
    trophy *= GoldIncomeMultiplierByBuff;
    FoldPercent(trophy, berserkPercent);
    trophy *= BerserkGoldIncomeMultiplierByBuff;
    FinalTrophyGoldIncome = std::move(trophy);

    // Builds on the best-stage gold, so it is 0 too while the current enemy gold is 0. A relic
    // percentage of 20 is passed on as 120.
    BigInteger supply = FinalBestGoldIncome;
    FoldPercent(supply, SupplyBoxIncomeIncreasePercentByRelic + 100);
    FinalSupplyBoxIncome = std::move(supply);

    // The relic gives percentage points, the enemy chance is a fraction; dividing by 100 brings
    // both to the same scale, so 5 becomes 0.05.
    const float relicChance = FarmingChanceIncreasePercentByRelic / 100.0f;
    // The two costume values are added, not multiplied, and the relic's share comes on top
    // independently of the enemy. Costumes of 1 and 1, an enemy chance of 0.02 and a relic share
    // of 0.05 give 2 * 0.02 + 0.05 = 0.09. No upper limit is applied here.
    FinalFarmingChance = (FarmingChanceIncomeByCostumeBody + FarmingChanceIncomeByCostumeWeapon) *
                             static_cast<double>(FarmingChanceByEnemy) +
                         static_cast<double>(relicChance);
    // Only the accessory scales this chance; neither costumes nor the farming relic take part, and
    // an accessory bonus of 0 makes it 0.
    FinalEnchantScrollFarmingChance =
        EnchantScrollFarmingChanceByAccessory * static_cast<double>(EnchantScrollFarmingChanceByEnemy);

    LogValue("FinalGoldIncome", FinalGoldIncome);
    LogValue("FinalBerserkGoldIncome", FinalBerserkGoldIncome);
    LogValue("FinalBestGoldIncome", FinalBestGoldIncome);
    LogValue("FinalTrophyGoldIncome", FinalTrophyGoldIncome);
    LogValue("FinalSupplyBoxIncome", FinalSupplyBoxIncome);
    LogValue("FinalFarmingChance", FinalFarmingChance);
    LogValue("FinalEnchantScrollFarmingChance", FinalEnchantScrollFarmingChance);
    LogStars();
}

// ---- monster hit points and boss attack ----

void NumberProcess::SetMonsterHp() {
    if (!IsBound()) return;
    const auto relics = _inventoryModel->ExtendedRelicList();
    const auto monster = FirstOfType(relics, RelicType::MONSTER_HP);
    const auto boss = FirstOfType(relics, RelicType::BOSS_HP);
    // Monsters and bosses have separate relics, so one can be weakened without the other. A
    // missing relic gives 0 percent, which leaves the hit points of the stage unchanged.
    MonsterHPReducePercentByRelic = monster ? monster->MonsterHPReducePercent() : 0;
    BossHPReducePercentByRelic = boss ? boss->BossHPReducePercent() : 0;
    LogValue("MonsterHPByEnemy", MonsterHPByEnemy);
    LogValue("MonsterHPReducePercentByRelic", MonsterHPReducePercentByRelic);
    LogValue("BossHPByEnemy", BossHPByEnemy);
    LogValue("BossHPReducePercentByRelic", BossHPReducePercentByRelic);
    LogStars();
    SetFinalMonsterHp();
}

void NumberProcess::SetFinalMonsterHp() {
    // The table's percent is added to 100 (a negative one lowers the hit points); both floors are 1.
    const auto scaled = [](const BigInteger& hp, int32_t percent) {
        // Hit points of 1000 with -30 give 1000 * 70 / 100 = 700; with -120 the factor stops at 1
        // and leaves 10. The percentage is widened to 64 bits first so that adding 100 cannot
        // overflow. Multiplying before dividing keeps the precision of the whole-number
        // arithmetic.
        BigInteger value = hp * std::max<int64_t>(int64_t{percent} + 100, 1);
        value /= 100;
        // Whole-number division can reach 0, for example 50 * 1 / 100. A result of at least 1
        // means a monster never starts with no hit points, even when the stage value itself is 0.
        return value < 1 ? BigInteger(1) : value;
    };
    FinalMonsterHP = scaled(MonsterHPByEnemy, MonsterHPReducePercentByRelic);
    FinalBossHP = scaled(BossHPByEnemy, BossHPReducePercentByRelic);
    LogValue("FinalMonsterHP", FinalMonsterHP);
    LogValue("FinalBossHP", FinalBossHP);
    LogStars();
}

void NumberProcess::SetBossAttack() {
    if (!IsBound()) return;
    // The torch is the only source of this bonus, and the floor of 1 means it can never reduce
    // damage against a boss.
    BossAttackMultiplierByTorch = AtLeast1(_userModel->TorchBossAttackBonus);
    LogValue("BossAttackMultiplierByTorch", BossAttackMultiplierByTorch);
    SetFinalBossAttack();
}

// With a single factor the final value is just a copy; it has its own field like the other
// results, so readers need not know which sources exist.
void NumberProcess::SetFinalBossAttack() {
    FinalBossAttackDamage = BossAttackMultiplierByTorch;
    LogValue("FinalBossAttackDamage", FinalBossAttackDamage);
    LogStars();
}

// ---- expected damage and skill rates ----

void NumberProcess::SetDPA_And_DPS() {
    if (!IsBound()) return;
    // Computed from the state of this object as it stands, so every tier's damage and chance must
    // be up to date. DPS then builds on the DPA just stored, which is why the two lines cannot be
    // swapped.
    DPA = stat::DamagePerAttack(*this);
    // The speed buff is multiplied in only for this estimate and is not written back to
    // FinalAttackSpeed. When the buff tier changes, this method has to run again although the
    // stored attack speed stays the same.
    DPS = stat::DamagePerSecond(DPA, FinalAttackSpeed * BuffManager::GetSpeedBuffValue(_userModel->SpeedBuffTier, true));
    LogValue("DPA", DPA);
    LogValue("DPS", DPS);
    LogStars();
}

void NumberProcess::SetFinalSkillDemage() {
    if (!IsBound()) return;
    const UserModel& user = *_userModel;
    // Stored before the rates are calculated, because the lambda below reads the field: one torch
    // bonus applies equally to all six skills.
    SkillDamageRateByTorch = AtLeast1(user.TorchSkillBonus);
    // The costume floats are widened to double before multiplying, so the product is not rounded
    // to float precision. Body 1.5, weapon 2, scroll 1.2 and torch 1 give 3.6. The scroll value
    // goes in as stored, without RaisedTo1, and a 0 in any factor makes the rate 0.
    const auto rate = [&](COSTUME_BUFF type, double enchant) {
        return static_cast<double>(Buff(user.CostumeBodyBuff, type)) *
               static_cast<double>(Buff(user.CostumeWeaponBuff, type)) * enchant * SkillDamageRateByTorch;
    };
    FinalSkill1DemageRate = rate(COSTUME_BUFF::SKILL_1, user.EnchantScrollSkill1Bonus);
    FinalSkill2DemageRate = rate(COSTUME_BUFF::SKILL_2, user.EnchantScrollSkill2Bonus);
    FinalSkill3DemageRate = rate(COSTUME_BUFF::SKILL_3, user.EnchantScrollSkill3Bonus);
    FinalSkillEx1DemageRate = rate(COSTUME_BUFF::SKILLEX_1, user.EnchantScrollSkillEx1Bonus);
    FinalSkillEx2DemageRate = rate(COSTUME_BUFF::SKILLEX_2, user.EnchantScrollSkillEx2Bonus);
    FinalSkillEx3DemageRate = rate(COSTUME_BUFF::SKILLEX_3, user.EnchantScrollSkillEx3Bonus);
    LogValue("SkillDamageRateByTorch", SkillDamageRateByTorch);
    LogValue("FinalSkill1DemageRate", FinalSkill1DemageRate);
    LogValue("FinalSkill2DemageRate", FinalSkill2DemageRate);
    LogValue("FinalSkill3DemageRate", FinalSkill3DemageRate);
    LogValue("FinalSkillEx1DemageRate", FinalSkillEx1DemageRate);
    LogValue("FinalSkillEx2DemageRate", FinalSkillEx2DemageRate);
    LogValue("FinalSkillEx3DemageRate", FinalSkillEx3DemageRate);
    LogStars();
}

// ---- display helpers ----

std::vector<std::pair<std::string, double>> NumberProcess::GetEnchantScrollOptionInfo() {
    // Pairs a text key with the raw scroll bonus from the profile. These are not the factors used
    // for damage: a bonus of 0 is listed as 0 here, while the attack setters raise it to 1.
    std::vector<std::pair<std::string, double>> info;
    if (const UserModel* user = _userModel.get()) {
        info = {
            {"stateInfo_Costume_BASE_GOLD", user->EnchantScrollGoldBonus},
            {"stateInfo_Costume_FEVER_GOLD", user->EnchantScrollBerserkGoldBonus},
            {"stateInfo_Costume_ATTACK", user->EnchantScrollAttackBonus},
            {"stateInfo_Costume_CIRITICAL_ATTACK", user->EnchantScrollCriticalAttackBonus},
            {"stateInfo_Costume_SUPER_ATTACK", user->EnchantScrollSuperAttackBonus},
            {"stateInfo_Costume_ULTRA_ATTACK", user->EnchantScrollUltimateAttackBonus},
            {"stateInfo_Costume_HYPER_ATTACK", user->EnchantScrollHyperAttackBonus},
            {"stateInfo_Costume_EXCEED_ATTACK", user->EnchantScrollExceedAttackBonus},
            {"stateInfo_Costume_UNLIMITED_ATTACK", user->EnchantScrollUnlimitedAttackBonus},
            {"stateInfo_Costume_SKILL_1", user->EnchantScrollSkill1Bonus},
            {"stateInfo_Costume_SKILL_2", user->EnchantScrollSkill2Bonus},
            {"stateInfo_Costume_SKILL_3", user->EnchantScrollSkill3Bonus},
            {"stateInfo_Costume_SKILLEX_1", user->EnchantScrollSkillEx1Bonus},
            {"stateInfo_Costume_SKILLEX_2", user->EnchantScrollSkillEx2Bonus},
            {"stateInfo_Costume_SKILLEX_3", user->EnchantScrollSkillEx3Bonus},
        };
    }
    // The list already holds copies of the values, so the refresh cannot change what is returned.
    // It runs even without a profile; then it only logs the warning and the caller gets an empty
    // list.
    Refresh();
    return info;
}

BigInteger NumberProcess::DoubleToBigInteger(double value) {
    // No text of a number reads NaN or an infinity: those take the whole-number conversion's values.
    if (!std::isfinite(value)) return BigInteger::FromDouble(value);
    // Going through 15 significant digits drops the binary noise of a double, so a large value
    // becomes a round decimal number instead of the exact digits of its binary form.
    const std::string text = FormatValue(value, "G15");
    // Only large numbers take this branch; a tiny one is written with "E-" and goes on to the
    // rounding below. For 1.23456E+20 the mantissa is "1.23456" and the exponent 20.
    if (const auto e = text.find("E+"); e != std::string::npos) {
        const std::string mantissa = text.substr(0, e);
        const int exponent = ParseInt32(text.substr(e + 2)).value_or(0);
        const auto point = mantissa.find('.');
        // Without a decimal point find returns npos, and substr then yields the whole mantissa, so
        // "2E+20" gives the whole part "2" and an empty fraction. A minus sign stays at the front
        // of the whole part.
        const std::string whole = mantissa.substr(0, point);
        const std::string fraction = point == std::string::npos ? std::string() : mantissa.substr(point + 1);
        // The fraction digits already use up part of the exponent: 20 minus the 5 digits of
        // "23456" leaves 15 zeros, and the number becomes "123456" followed by 15 zeros. The lower
        // limit of 0 keeps the cast to an unsigned size valid.
        const int zeros = std::max(0, exponent - static_cast<int>(fraction.size()));
        return BigInteger::Parse(whole + fraction + std::string(static_cast<std::size_t>(zeros), '0'))
            .value_or(BigInteger(0));
    }
    // Rounding to four decimals before cutting lets 2.99999 count as 3 and not 2, while 2.5 still
    // becomes 2. It also turns a tiny value such as 0.00001 into 0, whose text has no exponent
    // that would make the parse fail.
    const double rounded = RoundHalfEven(value * 10000.0) / 10000.0;
    const std::string plain = FormatValue(rounded, "G15");
    // Everything after the point is cut off, which rounds toward zero for both signs. Text that
    // cannot be parsed gives 0 instead of an error.
    return BigInteger::Parse(plain.substr(0, plain.find('.'))).value_or(BigInteger(0));
}

// ---- debug lines ----

void NumberProcess::LogValue(const char* name, const BigInteger& value) const {
    // The text is built only when showLogs is on, so the many calls during a refresh cost little
    // otherwise. A BigInteger is passed by reference to avoid copying a long number.
    if (showLogs) Debug::Log(std::string(name) + ": " + value.ToString());
}
void NumberProcess::LogValue(const char* name, double value) const {
    if (showLogs) Debug::Log(std::string(name) + ": " + ToInvariantString(value));
}
// Has its own overload so that a float is not widened to double first, which could print extra
// digits that the float never really had.
void NumberProcess::LogValue(const char* name, float value) const {
    if (showLogs) Debug::Log(std::string(name) + ": " + ToInvariantString(value));
}
void NumberProcess::LogValue(const char* name, int64_t value) const {
    if (showLogs) Debug::Log(std::string(name) + ": " + std::to_string(value));
}
// Without this overload a 32-bit value could convert equally well to several of the other types,
// and the call would be ambiguous.
void NumberProcess::LogValue(const char* name, int32_t value) const {
    if (showLogs) Debug::Log(std::string(name) + ": " + std::to_string(value));
}
void NumberProcess::LogStars() const {
    if (showLogs) Debug::Log(kStars);
}

} // namespace game
