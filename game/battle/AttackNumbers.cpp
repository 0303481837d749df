/*
 * Computes attack damage from a record of upgrades and multipliers: the base damage, then six
 * tiers that each build on the one below, then the expected damage per attack and per second. The
 * formulas are templates over an arithmetic type, so the same steps run on 128-bit integers or on
 * big numbers. For a big-number record, FoldAttack tries the 128-bit way first and repeats the
 * work when a value does not fit. The functions for one tier or for the damage per attack read
 * lower results from the record, so those must be stored first.
 */
#include "game/battle/AttackNumbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <cstddef>
#include <utility>

#include "game/battle/StatFold.h"

namespace game::stat {

namespace {

__extension__ using Wide = __int128;

// The folds' arithmetic on big numbers, as the battle's engine makes it.
struct BigArithmetic {
    using Value = BigInteger;
    static const BigInteger& Of(const BigInteger& v) { return v; }
    static std::int64_t Of(std::int64_t v) { return v; }
    template <typename F> void Fold(BigInteger& value, F factor) { stat::Fold(value, factor); }
    void Times(BigInteger& value, const BigInteger& factor) { value *= factor; }
    void Times(BigInteger& value, std::int64_t factor) { value *= factor; }
    void Divide(BigInteger& value, const BigInteger& divisor) { value /= divisor; }
    void Divide(BigInteger& value, std::int64_t divisor) { value /= divisor; }
    void Add(BigInteger& value, const BigInteger& term) { value += term; }
};

// The same arithmetic in 128-bit integers, for numbers that stay small: the same products and
// truncating divisions without a big number's allocations. Once a value would not fit, `fits` falls
// and the fold is made again on big numbers.
struct WideArithmetic {
    using Value = Wide;
    // Falls once and stays down for the whole fold, so one check at the end is enough; values
    // computed after an overflow are meaningless and get discarded.
    bool fits = true;
    // A number beyond 64 bits is replaced by 0 so that the fold can run on, but with fits down the
    // outcome is not used.
    Value Of(const BigInteger& v) {
        const auto small = v.TryToInt64();
        if (!small) fits = false;
        return small.value_or(0);
    }
    static Value Of(std::int64_t v) { return v; }
    template <typename F> void Fold(Value& value, F factor) {
        // a factor of 1 (most of a small player's) is 100 hundredths: the value as it is, exactly
        if (factor == F{1}) return;
        // 7 folded by 1.5 becomes 7 * 150 = 1050, then 1050 / 100 = 10, with the half cut off.
        Times(value, Value{Hundredths(factor)});
        Divide(value, 100);
    }
    // Most values of a small player stay in 64 bits, whose products and quotients take one instruction.
    static bool Narrow(Value v) { return v == static_cast<std::int64_t>(v); }
    // Two 64-bit factors cannot overflow a 128-bit product, so only the wider case needs the
    // overflow check.
    void Times(Value& value, Value factor) {
        if (Narrow(value) && Narrow(factor))
            value = Value{static_cast<std::int64_t>(value)} * static_cast<std::int64_t>(factor);
        else if (__builtin_mul_overflow(value, factor, &value))
            fits = false;
    }
    void Divide(Value& value, Value divisor) {
        // the lowest 64-bit value over -1 is the one quotient 64 bits do not hold
        if (Narrow(value) && Narrow(divisor) && divisor != -1)
            value = static_cast<std::int64_t>(value) / static_cast<std::int64_t>(divisor);
        else
            value /= divisor;
    }
    void Add(Value& value, Value term) {
        if (__builtin_add_overflow(value, term, &value)) fits = false;
    }
};

// Each fold truncates, so moving a line can change the damage: 1 folded by 1.5 and then by 2 gives
// 2, but by 2 and then by 1.5 gives 3. Without pets two factors are left out, the pet one and the
// accessory pet one.
template <class N, class A> typename A::Value BaseAttackDamageOf(const N& n, bool withPets, A& a) {
    typename A::Value value = a.Of(n.BaseAttackByUpgrade);
    a.Fold(value, n.BaseAttackMultiplierByWeapon);
    a.Times(value, a.Of(n.BaseAttackMultiplierByRelic));
    if (withPets) a.Fold(value, n.BaseAttackMultiplierByPet);
    a.Times(value, a.Of(n.BaseAttackMultiplierByBuff));
    a.Fold(value, n.BaseAttackMultiplierByMercenary);
    a.Times(value, a.Of(n.BaseAttackMultiplierByWing));
    a.Fold(value, n.BaseAttackMultiplierByRune);
    a.Fold(value, n.BaseAttackMultiplierByAura);
    a.Fold(value, n.BaseAttackMultiplierByCostumeBody);
    a.Fold(value, n.BaseAttackMultiplierByCostumeWeapon);
    a.Fold(value, n.BaseAttackMultiplierByOrb);
    a.Fold(value, n.BaseAttackMultiplierByEnchantScroll);
    // The accessory factors are multiplied as doubles and folded once, so the value is truncated
    // once: 5 with factors 1.5 and 1.5 gives 11 by way of 2.25, but would give 10 if folded one by
    // one.
    const double accessories = n.BaseAttackMultiplierByAccessory * n.BaseAttackMultiplierByAccessoryWeapon *
                               n.BaseAttackMultiplierByAccessoryMercenary;
    a.Fold(value, withPets ? accessories * n.BaseAttackMultiplierByAccessoryPet * n.BaseAttackMultiplierByAccessoryOrb
                           : accessories * n.BaseAttackMultiplierByAccessoryOrb);
    a.Fold(value, n.BaseAttackMultiplierByTorch);
    a.Fold(value, n.BaseAttackMultiplierByKnightRoad);
    a.Fold(value, n.BaseAttackMultiplierByEcho);
    return value;
}

} // namespace

BigInteger BaseAttackDamage(const AttackNumbers& n, bool withPets) {
    BigArithmetic a;
    return BaseAttackDamageOf(n, withPets, a);
}

namespace {

// One attack tier from the tier below: its upgrade percent, then its factors in the engine's order (the
// ones a tier has none of left out), the all-critical orb, knight road and echo among them.
template <class N> struct TierOf {
    using Integer = decltype(N::DPS);
    Integer N::*result;
    // Must be the result of the row before, or the base damage for the first row. The big-number
    // fold reads it from the record, while the wide fold passes on the previous damage and does
    // not look at this field.
    const Integer N::*below;
    const Integer N::*percent;
    // From here on a null pointer means that the tier has no such factor, and the step is skipped.
    const Integer N::*relic = nullptr;
    const float N::*legendaryRelic = nullptr;
    const float N::*rune = nullptr;
    const double N::*aura = nullptr;
    const double N::*costumeBody = nullptr;
    const double N::*costumeWeapon = nullptr;
    const double N::*enchantScroll = nullptr;
    const double N::*accessory = nullptr;
    const double N::*torch = nullptr;
    int scale = 1;
};

// Rows are in ascending tier order and are also picked by index further down, so a moved row
// changes those functions too. The values are positional, and several neighbours share the type
// double: two swapped ones would compile and give wrong damage.
template <class N> constexpr std::array<TierOf<N>, 6> kTiers{{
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

template <class N, class A, typename T> void FoldIf(typename A::Value& value, const N& n, const T N::*factor, A& a) {
    if (factor) a.Fold(value, n.*factor);
}

template <class N, class A>
typename A::Value TierDamageOf(const N& n, const TierOf<N>& tier, typename A::Value value, A& a) {
    // The percent is the whole multiplier, not a bonus on top: 200 damage at 150 percent gives
    // 300. With the other factors at 1 and a scale of 10 the tier ends at 3000.
    a.Times(value, a.Of(n.*tier.percent));
    a.Divide(value, 100);
    if (tier.relic) a.Times(value, a.Of(n.*tier.relic));
    FoldIf(value, n, tier.legendaryRelic, a);
    FoldIf(value, n, tier.rune, a);
    FoldIf(value, n, tier.aura, a);
    FoldIf(value, n, tier.costumeBody, a);
    FoldIf(value, n, tier.costumeWeapon, a);
    // Folded in each tier, and each tier starts from the one below, so the shared factors
    // compound: a factor of 2 here doubles the first tier but makes the third 8 times as large.
    a.Fold(value, n.AllCriticalAttackMultiplierByOrb);
    FoldIf(value, n, tier.enchantScroll, a);
    FoldIf(value, n, tier.accessory, a);
    FoldIf(value, n, tier.torch, a);
    a.Fold(value, n.AllCriticalAttackMultiplierByKnightRoad);
    a.Fold(value, n.AllCriticalAttackMultiplierByEcho);
    // Only the first row sets a scale other than 1, but the higher tiers build on its result and
    // so carry it too.
    if (tier.scale != 1) a.Times(value, a.Of(std::int64_t{tier.scale}));
    return value;
}

BigInteger TierDamage(const AttackNumbers& n, const TierOf<AttackNumbers>& tier) {
    BigArithmetic a;
    return TierDamageOf(n, tier, n.*tier.below, a);
}

// The expected damage of one basic attack from the seven tiers' damage, lowest first.
template <class N, class A>
typename A::Value DamagePerAttackOf(const N& n, const std::array<const typename A::Value*, 7>& damage, A& a) {
    const std::array<const decltype(N::DPS)*, 7> power{
        &n.BaseAttackMultiplierByBasicAttack,     &n.CriticalMultiplierByBasicAttack,
        &n.SuperAttackMultiplierByBasicAttack,    &n.UltimateAttackMultiplierByBasicAttack,
        &n.HyperAttackMultiplierByBasicAttack,    &n.ExceedAttackMultiplierByBasicAttack,
        &n.UnlimitedAttackMultiplierByBasicAttack};
    // chance[k] is the chance of going on from tier k to tier k + 1.
    const std::array<float, 6> chance{n.FinalCriticalChance, n.FinalSuperChance,  n.FinalUltimateChance,
                                      n.FinalHyperChance,    n.FinalExceedChance, n.FinalUnlimitedChance};

    typename A::Value dpa = 0;
    typename A::Value multiplier = a.Of(*power[0]);
    typename A::Value divisor = 100;
    for (std::size_t k = 0; k < damage.size(); ++k) {
        // Multiplier and divisor grow together, so tier k divides once by 100 to the power k + 1:
        // entries of 150 and 200 give tier 1 a factor of 30000 / 10000 = 3.
        if (k > 0) {
            a.Times(multiplier, a.Of(*power[k]));
            a.Times(divisor, a.Of(std::int64_t{100}));
        }
        typename A::Value term = *damage[k];
        a.Times(term, multiplier);
        a.Divide(term, divisor);
        // The chance that the tier roll stops at tier k.
        float stop = 1.0f;
        // Chances of 0.5, 0.5 and then 0 stop at tiers 0, 1 and 2 with 0.5, 0.25 and 0.25. With
        // damages of 100, 1000 and 5000 and power percents of 100, the terms are 50, 250 and 1250,
        // in sum 1550.
        for (std::size_t i = 0; i < k; ++i) stop *= chance[i];
        // The top tier has none above it, so its chance stays the plain product of the six
        // chances.
        if (k < chance.size()) stop *= 1.0f - chance[k];
        a.Times(term, a.Of(std::int64_t{Hundredths(stop)}));
        a.Divide(term, 100);
        a.Add(dpa, term);
    }
    // Truncated terms can add up to 0; an attack still counts as at least 1 damage.
    if (dpa < 1) dpa = 1;
    return dpa;
}

} // namespace

BigInteger CriticalAttackDamage(const AttackNumbers& n) { return TierDamage(n, kTiers<AttackNumbers>[0]); }
BigInteger SuperAttackDamage(const AttackNumbers& n) { return TierDamage(n, kTiers<AttackNumbers>[1]); }
BigInteger UltimateAttackDamage(const AttackNumbers& n) { return TierDamage(n, kTiers<AttackNumbers>[2]); }
BigInteger HyperAttackDamage(const AttackNumbers& n) { return TierDamage(n, kTiers<AttackNumbers>[3]); }
BigInteger ExceedAttackDamage(const AttackNumbers& n) { return TierDamage(n, kTiers<AttackNumbers>[4]); }
BigInteger UnlimitedAttackDamage(const AttackNumbers& n) { return TierDamage(n, kTiers<AttackNumbers>[5]); }

BigInteger DamagePerAttack(const AttackNumbers& n) {
    const std::array<const BigInteger*, 7> damage{&n.FinalBaseAttackDamage,     &n.FinalCriticalAttackDamage,
                                                  &n.FinalSuperAttackDamage,    &n.FinalUltimateAttackDamage,
                                                  &n.FinalHyperAttackDamage,    &n.FinalExceedAttackDamage,
                                                  &n.FinalUnlimitedAttackDamage};
    BigArithmetic a;
    return DamagePerAttackOf(n, damage, a);
}

BigInteger DamagePerSecond(const BigInteger& damagePerAttack, float speed) {
    // Doubled before the speed is folded in, so less is lost to truncation: 1 damage at speed 1.5
    // gives 3, while folding first would give 2.
    BigInteger dps = damagePerAttack * 2;
    Fold(dps, speed);
    return dps;
}

// A tier outside 1 to 6 gives 1, which leaves a product as it is.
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

// The natural logarithm times 10000 brings huge numbers into 32 bits: a dps of 1 gives 0 and
// 1000000 gives 138155. Larger dps never gives a smaller value, though close ones may coincide.
std::int32_t SyncedDpsValue(const BigInteger& dps) {
    // ln(0) is minus infinity, which no integer holds: the lowest value stands for it.
    if (dps.Sign() <= 0) return std::numeric_limits<std::int32_t>::min();
    const double scaled = BigInteger::Log(dps) * 10000.0;
    // The negated comparison also catches a NaN, which, like a value out of range, must not reach
    // the cast.
    if (!(scaled < 2147483647.0)) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::trunc(scaled));
}

namespace {

// The whole fold in wide integers, written into `n` only when every value stayed in their range (the
// results then fit a 64-bit integer): the same numbers as the big ones give.
template <class N> bool FoldAttackWide(N& n, bool withPets, float speed) {
    constexpr const auto& tiersOf = kTiers<N>;
    WideArithmetic a;
    std::array<Wide, 7> damage{};
    damage[0] = BaseAttackDamageOf(n, withPets, a);
    for (std::size_t k = 0; k < tiersOf.size(); ++k) damage[k + 1] = TierDamageOf(n, tiersOf[k], damage[k], a);
    std::array<const Wide*, 7> tiers{};
    for (std::size_t k = 0; k < damage.size(); ++k) tiers[k] = &damage[k];
    const Wide dpa = DamagePerAttackOf(n, tiers, a);
    Wide dps = dpa;
    a.Times(dps, 2);
    a.Fold(dps, speed);
    if (!a.fits) return false;
    auto small = [](Wide v) {
        return v >= std::numeric_limits<std::int64_t>::min() && v <= std::numeric_limits<std::int64_t>::max();
    };
    // Steps in between may go beyond 64 bits; only the results must fit, because the record's own
    // fields can be 64-bit integers.
    if (!std::all_of(damage.begin(), damage.end(), small) || !small(dpa) || !small(dps)) return false;
    n.FinalBaseAttackDamage = static_cast<std::int64_t>(damage[0]);
    for (std::size_t k = 0; k < tiersOf.size(); ++k) n.*tiersOf[k].result = static_cast<std::int64_t>(damage[k + 1]);
    n.DPA = static_cast<std::int64_t>(dpa);
    n.DPS = static_cast<std::int64_t>(dps);
    return true;
}

} // namespace

void FoldAttack(AttackNumbers& n, bool withPets, float speed) {
    if (FoldAttackWide(n, withPets, speed)) return;
    // The order from here on is fixed: the tiers read the base damage stored here, DPA reads all
    // seven stored damages, and DPS reads DPA.
    n.FinalBaseAttackDamage = BaseAttackDamage(n, withPets);
    // each tier from the one written just before it
    for (const auto& tier : kTiers<AttackNumbers>) n.*tier.result = TierDamage(n, tier);
    n.DPA = DamagePerAttack(n);
    n.DPS = DamagePerSecond(n.DPA, speed);
}

// This record has no big-number fallback: false means that a value did not fit, and the results it
// held before are still in place.
bool FoldAttack(AttackNumbersOf<std::int64_t>& n, bool withPets, float speed) { return FoldAttackWide(n, withPets, speed); }

} // namespace game::stat
