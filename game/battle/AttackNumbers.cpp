#include "game/battle/AttackNumbers.h"

#include <array>
#include <cmath>
#include <limits>
#include <cstddef>
#include <utility>

#include "game/battle/StatFold.h"

namespace game::stat {

BigInteger BaseAttackDamage(const AttackNumbers& n, bool withPets) {
    BigInteger value = n.BaseAttackByUpgrade;
    Fold(value, n.BaseAttackMultiplierByWeapon);
    value *= n.BaseAttackMultiplierByRelic;
    if (withPets) Fold(value, n.BaseAttackMultiplierByPet);
    value *= n.BaseAttackMultiplierByBuff;
    Fold(value, n.BaseAttackMultiplierByMercenary);
    value *= n.BaseAttackMultiplierByWing;
    Fold(value, n.BaseAttackMultiplierByRune);
    Fold(value, n.BaseAttackMultiplierByAura);
    Fold(value, n.BaseAttackMultiplierByCostumeBody);
    Fold(value, n.BaseAttackMultiplierByCostumeWeapon);
    Fold(value, n.BaseAttackMultiplierByOrb);
    Fold(value, n.BaseAttackMultiplierByEnchantScroll);
    const double accessories = n.BaseAttackMultiplierByAccessory * n.BaseAttackMultiplierByAccessoryWeapon *
                               n.BaseAttackMultiplierByAccessoryMercenary;
    Fold(value, withPets ? accessories * n.BaseAttackMultiplierByAccessoryPet * n.BaseAttackMultiplierByAccessoryOrb
                         : accessories * n.BaseAttackMultiplierByAccessoryOrb);
    Fold(value, n.BaseAttackMultiplierByTorch);
    Fold(value, n.BaseAttackMultiplierByKnightRoad);
    Fold(value, n.BaseAttackMultiplierByEcho);
    return value;
}

BigInteger CriticalAttackDamage(const AttackNumbers& n) {
    BigInteger value = n.FinalBaseAttackDamage;
    FoldPercent(value, n.CriticalAttackPercentByUpgrade);
    value *= n.CriticalMultiplierByRelic;
    Fold(value, n.CriticalMultiplierByRune);
    Fold(value, n.CriticalMultiplierByAura);
    Fold(value, n.CriticalMultiplierByCostumeBody);
    Fold(value, n.CriticalMultiplierByCostumeWeapon);
    Fold(value, n.AllCriticalAttackMultiplierByOrb);
    Fold(value, n.CriticalMultiplierByEnchantScroll);
    Fold(value, n.CriticalMultiplierByAccessory);
    Fold(value, n.CriticalMultiplierByTorch);
    Fold(value, n.AllCriticalAttackMultiplierByKnightRoad);
    Fold(value, n.AllCriticalAttackMultiplierByEcho);
    value *= 10;
    return value;
}

BigInteger SuperAttackDamage(const AttackNumbers& n) {
    BigInteger value = n.FinalCriticalAttackDamage;
    FoldPercent(value, n.SuperAttackPercentByUpgrade);
    value *= n.SuperAttackMultiplierByRelic;
    Fold(value, n.SuperAttackMultiplierByRune);
    Fold(value, n.SuperAttackMultiplierByAura);
    Fold(value, n.SuperAttackMultiplierByCostumeBody);
    Fold(value, n.SuperAttackMultiplierByCostumeWeapon);
    Fold(value, n.AllCriticalAttackMultiplierByOrb);
    Fold(value, n.SuperAttackMultiplierByEnchantScroll);
    Fold(value, n.SuperAttackMultiplierByAccessory);
    Fold(value, n.AllCriticalAttackMultiplierByKnightRoad);
    Fold(value, n.AllCriticalAttackMultiplierByEcho);
    return value;
}

BigInteger UltimateAttackDamage(const AttackNumbers& n) {
    BigInteger value = n.FinalSuperAttackDamage;
    FoldPercent(value, n.UltimateAttackPercentByUpgrade);
    Fold(value, n.UltimateAttackMultiplierByLegendaryRelic);
    Fold(value, n.UltimateAttackMultiplierByRune);
    Fold(value, n.UltimateAttackMultiplierByAura);
    Fold(value, n.UltimateAttackMultiplierByCostumeBody);
    Fold(value, n.UltimateAttackMultiplierByCostumeWeapon);
    Fold(value, n.AllCriticalAttackMultiplierByOrb);
    Fold(value, n.UltimateAttackMultiplierByEnchantScroll);
    Fold(value, n.UltimateAttackMultiplierByAccessory);
    Fold(value, n.AllCriticalAttackMultiplierByKnightRoad);
    Fold(value, n.AllCriticalAttackMultiplierByEcho);
    return value;
}

BigInteger HyperAttackDamage(const AttackNumbers& n) {
    BigInteger value = n.FinalUltimateAttackDamage;
    FoldPercent(value, n.HyperAttackPercentByUpgrade);
    Fold(value, n.HyperAttackMultiplierByRune);
    Fold(value, n.HyperAttackMultiplierByAura);
    Fold(value, n.HyperAttackMultiplierByCostumeBody);
    Fold(value, n.HyperAttackMultiplierByCostumeWeapon);
    Fold(value, n.AllCriticalAttackMultiplierByOrb);
    Fold(value, n.HyperAttackMultiplierByEnchantScroll);
    Fold(value, n.HyperAttackMultiplierByAccessory);
    Fold(value, n.AllCriticalAttackMultiplierByKnightRoad);
    Fold(value, n.AllCriticalAttackMultiplierByEcho);
    return value;
}

namespace {

// Exceed and Unlimited fold alike: a percent of the tier below, then the all-critical orb, the tier's
// enchant scroll and accessory, knight road and echo.
BigInteger TopTierDamage(const AttackNumbers& n, const BigInteger& below, const BigInteger& percent,
                         double enchantScroll, double accessory) {
    BigInteger value = below;
    FoldPercent(value, percent);
    Fold(value, n.AllCriticalAttackMultiplierByOrb);
    Fold(value, enchantScroll);
    Fold(value, accessory);
    Fold(value, n.AllCriticalAttackMultiplierByKnightRoad);
    Fold(value, n.AllCriticalAttackMultiplierByEcho);
    return value;
}

} // namespace

BigInteger ExceedAttackDamage(const AttackNumbers& n) {
    return TopTierDamage(n, n.FinalHyperAttackDamage, n.ExceedAttackPercentByUpgrade,
                         n.ExceedAttackMultiplierByEnchantScroll, n.ExceedAttackMultiplierByAccessory);
}

BigInteger UnlimitedAttackDamage(const AttackNumbers& n) {
    return TopTierDamage(n, n.FinalExceedAttackDamage, n.UnlimitedAttackPercentByUpgrade,
                         n.UnlimitedAttackMultiplierByEnchantScroll, n.UnlimitedAttackMultiplierByAccessory);
}

BigInteger DamagePerAttack(const AttackNumbers& n) {
    const std::array<const BigInteger*, 7> damage{&n.FinalBaseAttackDamage,     &n.FinalCriticalAttackDamage,
                                                  &n.FinalSuperAttackDamage,    &n.FinalUltimateAttackDamage,
                                                  &n.FinalHyperAttackDamage,    &n.FinalExceedAttackDamage,
                                                  &n.FinalUnlimitedAttackDamage};
    const std::array<const BigInteger*, 7> power{
        &n.BaseAttackMultiplierByBasicAttack,     &n.CriticalMultiplierByBasicAttack,
        &n.SuperAttackMultiplierByBasicAttack,    &n.UltimateAttackMultiplierByBasicAttack,
        &n.HyperAttackMultiplierByBasicAttack,    &n.ExceedAttackMultiplierByBasicAttack,
        &n.UnlimitedAttackMultiplierByBasicAttack};
    // chance[k] is the chance of going on from tier k to tier k + 1.
    const std::array<float, 6> chance{n.FinalCriticalChance, n.FinalSuperChance,  n.FinalUltimateChance,
                                      n.FinalHyperChance,    n.FinalExceedChance, n.FinalUnlimitedChance};

    BigInteger dpa = 0;
    BigInteger multiplier = *power[0];
    BigInteger divisor = 100;
    for (std::size_t k = 0; k < damage.size(); ++k) {
        if (k > 0) {
            multiplier *= *power[k];
            divisor *= 100;
        }
        BigInteger term = *damage[k] * multiplier;
        term /= divisor;
        // The chance that the tier roll stops at tier k.
        float stop = 1.0f;
        for (std::size_t i = 0; i < k; ++i) stop *= chance[i];
        if (k < chance.size()) stop *= 1.0f - chance[k];
        term *= Hundredths(stop);
        term /= 100;
        dpa += term;
    }
    if (dpa < 1) dpa = 1;
    return dpa;
}

BigInteger DamagePerSecond(const BigInteger& damagePerAttack, float speed) {
    BigInteger dps = damagePerAttack * 2;
    Fold(dps, speed);
    return dps;
}

std::int32_t BuffTierMultiplier(std::int32_t buffTier) {
    switch (buffTier) {
    case 1:
    case 2:
        return 10;
    case 3:
        return 25;
    case 4:
        return 75;
    case 5:
        return 250;
    case 6:
        return 1000;
    default:
        return 1;
    }
}

std::int32_t SyncedDpsValue(const BigInteger& dps) {
    // ln(0) is minus infinity, which no integer holds: the lowest value stands for it.
    if (dps.Sign() <= 0) return std::numeric_limits<std::int32_t>::min();
    const double scaled = BigInteger::Log(dps) * 10000.0;
    if (!(scaled < 2147483647.0)) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::trunc(scaled));
}

void FoldAttack(AttackNumbers& n, bool withPets, float speed) {
    n.FinalBaseAttackDamage = BaseAttackDamage(n, withPets);
    n.FinalCriticalAttackDamage = CriticalAttackDamage(n);
    n.FinalSuperAttackDamage = SuperAttackDamage(n);
    n.FinalUltimateAttackDamage = UltimateAttackDamage(n);
    n.FinalHyperAttackDamage = HyperAttackDamage(n);
    n.FinalExceedAttackDamage = ExceedAttackDamage(n);
    n.FinalUnlimitedAttackDamage = UnlimitedAttackDamage(n);
    n.DPA = DamagePerAttack(n);
    n.DPS = DamagePerSecond(n.DPA, speed);
}

} // namespace game::stat
