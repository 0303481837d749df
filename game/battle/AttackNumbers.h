// The attack side of the stat engine as plain numbers: the factors every growth system gives the base
// attack and the six attack tiers, and the folds that turn them into each tier's damage, the expected
// damage of one basic attack and the damage per second. The battle's engine and the server's power
// estimate fold the same way; nothing here reads a record, a table or the clock. The server's estimate
// of a small player holds the whole numbers in 64 bits, where they fit, and folds them without a big
// number.
#pragma once

#include <cstdint>

#include "game/shell/BigInteger.h"

namespace game {

template <class Integer> struct AttackNumbersOf {
    // Base attack.
    Integer BaseAttackByUpgrade = 0;
    Integer BaseAttackMultiplierByBasicAttack = 0;
    double BaseAttackMultiplierByWeapon = 0;
    Integer BaseAttackMultiplierByRelic = 0;
    double BaseAttackMultiplierByPet = 0;
    Integer BaseAttackMultiplierByBuff = 0;
    double BaseAttackMultiplierByMercenary = 0;
    int64_t BaseAttackMultiplierByWing = 0;
    int32_t BaseAttackMultiplierByWingBody = 0;
    float BaseAttackMultiplierByRune = 0;
    double BaseAttackMultiplierByAura = 0;
    double BaseAttackMultiplierByCostumeBody = 0;
    double BaseAttackMultiplierByCostumeWeapon = 0;
    double BaseAttackMultiplierByOrb = 0;
    double BaseAttackMultiplierByEnchantScroll = 0;
    double BaseAttackMultiplierByAccessory = 0;
    double BaseAttackMultiplierByAccessoryWeapon = 0;
    double BaseAttackMultiplierByAccessoryMercenary = 0;
    double BaseAttackMultiplierByAccessoryPet = 0;
    double BaseAttackMultiplierByAccessoryOrb = 0;
    double BaseAttackMultiplierByTorch = 0;
    double BaseAttackMultiplierByKnightRoad = 0;
    double BaseAttackMultiplierByEcho = 0;

    // Critical.
    Integer CriticalAttackPercentByUpgrade = 0;
    Integer CriticalMultiplierByBasicAttack = 0;
    Integer CriticalMultiplierByRelic = 0;
    float CriticalMultiplierByRune = 0;
    double CriticalMultiplierByAura = 0;
    double CriticalMultiplierByCostumeBody = 0;
    double CriticalMultiplierByCostumeWeapon = 0;
    double CriticalMultiplierByEnchantScroll = 0;
    double CriticalMultiplierByAccessory = 0;
    double CriticalMultiplierByTorch = 0;

    // Super.
    Integer SuperAttackPercentByUpgrade = 0;
    Integer SuperAttackMultiplierByBasicAttack = 0;
    Integer SuperAttackMultiplierByRelic = 0;
    float SuperAttackMultiplierByRune = 0;
    double SuperAttackMultiplierByAura = 0;
    double SuperAttackMultiplierByCostumeBody = 0;
    double SuperAttackMultiplierByCostumeWeapon = 0;
    double SuperAttackMultiplierByEnchantScroll = 0;
    double SuperAttackMultiplierByAccessory = 0;

    // Ultimate.
    Integer UltimateAttackPercentByUpgrade = 0;
    Integer UltimateAttackMultiplierByBasicAttack = 0;
    float UltimateAttackMultiplierByLegendaryRelic = 0;
    float UltimateAttackMultiplierByRune = 0;
    double UltimateAttackMultiplierByAura = 0;
    double UltimateAttackMultiplierByCostumeBody = 0;
    double UltimateAttackMultiplierByCostumeWeapon = 0;
    double UltimateAttackMultiplierByEnchantScroll = 0;
    double UltimateAttackMultiplierByAccessory = 0;

    // Hyper.
    Integer HyperAttackPercentByUpgrade = 0;
    Integer HyperAttackMultiplierByBasicAttack = 0;
    float HyperAttackMultiplierByRune = 0;
    double HyperAttackMultiplierByAura = 0;
    double HyperAttackMultiplierByCostumeBody = 0;
    double HyperAttackMultiplierByCostumeWeapon = 0;
    double HyperAttackMultiplierByEnchantScroll = 0;
    double HyperAttackMultiplierByAccessory = 0;

    // Exceed and Unlimited.
    Integer ExceedAttackPercentByUpgrade = 0;
    Integer ExceedAttackMultiplierByBasicAttack = 0;
    double ExceedAttackMultiplierByEnchantScroll = 0;
    double ExceedAttackMultiplierByAccessory = 0;
    Integer UnlimitedAttackPercentByUpgrade = 0;
    Integer UnlimitedAttackMultiplierByBasicAttack = 0;
    double UnlimitedAttackMultiplierByEnchantScroll = 0;
    double UnlimitedAttackMultiplierByAccessory = 0;

    // Every tier from Critical up.
    double AllCriticalAttackMultiplierByOrb = 0;
    double AllCriticalAttackMultiplierByKnightRoad = 0;
    double AllCriticalAttackMultiplierByEcho = 0;
    float AttackSpeedMultiplierByClass = 0;

    // Results.
    Integer FinalBaseAttackDamage = 0;
    Integer FinalCriticalAttackDamage = 0;
    float FinalCriticalChance = 0;
    Integer FinalSuperAttackDamage = 0;
    float FinalSuperChance = 0;
    Integer FinalUltimateAttackDamage = 0;
    float FinalUltimateChance = 0;
    Integer FinalHyperAttackDamage = 0;
    float FinalHyperChance = 0;
    Integer FinalExceedAttackDamage = 0;
    float FinalExceedChance = 0;
    Integer FinalUnlimitedAttackDamage = 0;
    float FinalUnlimitedChance = 0;
    float FinalAttackSpeed = 1;
    Integer DPA = 0;
    Integer DPS = 0;
};

using AttackNumbers = AttackNumbersOf<BigInteger>;

namespace stat {

/// The base attack with every growth factor folded in; the side modes' engines leave the pets and the
/// accessory pet bonus out.
BigInteger BaseAttackDamage(const AttackNumbers& n, bool withPets);
/// Each tier from the one below it (FinalBaseAttackDamage, FinalCriticalAttackDamage ...).
BigInteger CriticalAttackDamage(const AttackNumbers& n);
BigInteger SuperAttackDamage(const AttackNumbers& n);
BigInteger UltimateAttackDamage(const AttackNumbers& n);
BigInteger HyperAttackDamage(const AttackNumbers& n);
BigInteger ExceedAttackDamage(const AttackNumbers& n);
BigInteger UnlimitedAttackDamage(const AttackNumbers& n);
/// The expected damage of one basic attack over the tier roll (at least 1).
BigInteger DamagePerAttack(const AttackNumbers& n);
/// Two attacks a second at the given speed (the class, costumes and the speed buff together).
BigInteger DamagePerSecond(const BigInteger& damagePerAttack, float speed);
/// Every fold above in order, the results written into `n`; `speed` as for DamagePerSecond.
void FoldAttack(AttackNumbers& n, bool withPets, float speed);
/// The same on 64-bit numbers, which gives the big numbers' results where they fit 64 bits; false, and
/// the results unwritten, where one would not.
bool FoldAttack(AttackNumbersOf<std::int64_t>& n, bool withPets, float speed);

/// The attack and gold buffs' multiplier at a tier (1 without a buff).
std::int32_t BuffTierMultiplier(std::int32_t buffTier);
/// The DPS as a sync carries it: ln(dps) x 10000 truncated, capped at INT32_MAX; a DPS of 0 (or below)
/// gives INT32_MIN.
std::int32_t SyncedDpsValue(const BigInteger& dps);


} // namespace stat

} // namespace game
