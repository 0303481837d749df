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

namespace {

// One attack tier from the tier below: its upgrade percent, then its factors in the engine's order (the
// ones a tier has none of left out), the all-critical orb, knight road and echo among them.
struct Tier {
    BigInteger AttackNumbers::*result;
    const BigInteger AttackNumbers::*below;
    const BigInteger AttackNumbers::*percent;
    const BigInteger AttackNumbers::*relic = nullptr;
    const float AttackNumbers::*legendaryRelic = nullptr;
    const float AttackNumbers::*rune = nullptr;
    const double AttackNumbers::*aura = nullptr;
    const double AttackNumbers::*costumeBody = nullptr;
    const double AttackNumbers::*costumeWeapon = nullptr;
    const double AttackNumbers::*enchantScroll = nullptr;
    const double AttackNumbers::*accessory = nullptr;
    const double AttackNumbers::*torch = nullptr;
    int scale = 1;
};

using N = AttackNumbers;
constexpr std::array<Tier, 6> kTiers{{
    {&N::FinalCriticalAttackDamage, &N::FinalBaseAttackDamage, &N::CriticalAttackPercentByUpgrade,
     &N::CriticalMultiplierByRelic, nullptr, &N::CriticalMultiplierByRune, &N::CriticalMultiplierByAura,
     &N::CriticalMultiplierByCostumeBody, &N::CriticalMultiplierByCostumeWeapon, &N::CriticalMultiplierByEnchantScroll,
     &N::CriticalMultiplierByAccessory, &N::CriticalMultiplierByTorch, 10},
    {&N::FinalSuperAttackDamage, &N::FinalCriticalAttackDamage, &N::SuperAttackPercentByUpgrade,
     &N::SuperAttackMultiplierByRelic, nullptr, &N::SuperAttackMultiplierByRune, &N::SuperAttackMultiplierByAura,
     &N::SuperAttackMultiplierByCostumeBody, &N::SuperAttackMultiplierByCostumeWeapon,
     &N::SuperAttackMultiplierByEnchantScroll, &N::SuperAttackMultiplierByAccessory},
    {&N::FinalUltimateAttackDamage, &N::FinalSuperAttackDamage, &N::UltimateAttackPercentByUpgrade, nullptr,
     &N::UltimateAttackMultiplierByLegendaryRelic, &N::UltimateAttackMultiplierByRune,
     &N::UltimateAttackMultiplierByAura, &N::UltimateAttackMultiplierByCostumeBody,
     &N::UltimateAttackMultiplierByCostumeWeapon, &N::UltimateAttackMultiplierByEnchantScroll,
     &N::UltimateAttackMultiplierByAccessory},
    {&N::FinalHyperAttackDamage, &N::FinalUltimateAttackDamage, &N::HyperAttackPercentByUpgrade, nullptr, nullptr,
     &N::HyperAttackMultiplierByRune, &N::HyperAttackMultiplierByAura, &N::HyperAttackMultiplierByCostumeBody,
     &N::HyperAttackMultiplierByCostumeWeapon, &N::HyperAttackMultiplierByEnchantScroll,
     &N::HyperAttackMultiplierByAccessory},
    {&N::FinalExceedAttackDamage, &N::FinalHyperAttackDamage, &N::ExceedAttackPercentByUpgrade, nullptr, nullptr,
     nullptr, nullptr, nullptr, nullptr, &N::ExceedAttackMultiplierByEnchantScroll, &N::ExceedAttackMultiplierByAccessory},
    {&N::FinalUnlimitedAttackDamage, &N::FinalExceedAttackDamage, &N::UnlimitedAttackPercentByUpgrade, nullptr,
     nullptr, nullptr, nullptr, nullptr, nullptr, &N::UnlimitedAttackMultiplierByEnchantScroll,
     &N::UnlimitedAttackMultiplierByAccessory},
}};

template <typename T> void FoldIf(BigInteger& value, const AttackNumbers& n, const T AttackNumbers::*factor) {
    if (factor) Fold(value, n.*factor);
}

BigInteger TierDamage(const AttackNumbers& n, const Tier& tier) {
    BigInteger value = n.*tier.below;
    FoldPercent(value, n.*tier.percent);
    if (tier.relic) value *= n.*tier.relic;
    FoldIf(value, n, tier.legendaryRelic);
    FoldIf(value, n, tier.rune);
    FoldIf(value, n, tier.aura);
    FoldIf(value, n, tier.costumeBody);
    FoldIf(value, n, tier.costumeWeapon);
    Fold(value, n.AllCriticalAttackMultiplierByOrb);
    FoldIf(value, n, tier.enchantScroll);
    FoldIf(value, n, tier.accessory);
    FoldIf(value, n, tier.torch);
    Fold(value, n.AllCriticalAttackMultiplierByKnightRoad);
    Fold(value, n.AllCriticalAttackMultiplierByEcho);
    if (tier.scale != 1) value *= tier.scale;
    return value;
}

} // namespace

BigInteger CriticalAttackDamage(const AttackNumbers& n) { return TierDamage(n, kTiers[0]); }
BigInteger SuperAttackDamage(const AttackNumbers& n) { return TierDamage(n, kTiers[1]); }
BigInteger UltimateAttackDamage(const AttackNumbers& n) { return TierDamage(n, kTiers[2]); }
BigInteger HyperAttackDamage(const AttackNumbers& n) { return TierDamage(n, kTiers[3]); }
BigInteger ExceedAttackDamage(const AttackNumbers& n) { return TierDamage(n, kTiers[4]); }
BigInteger UnlimitedAttackDamage(const AttackNumbers& n) { return TierDamage(n, kTiers[5]); }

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
    // each tier from the one written just before it
    for (const Tier& tier : kTiers) n.*tier.result = TierDamage(n, tier);
    n.DPA = DamagePerAttack(n);
    n.DPS = DamagePerSecond(n.DPA, speed);
}

} // namespace game::stat
