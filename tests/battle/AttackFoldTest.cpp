/*
 * Checks that the one-pass attack fold gives exactly what its separate steps give. Each case
 * starts from a neutral player, changes a few factors and is copied, so the pass and the steps
 * begin with the same inputs. Where a case also fits 64-bit numbers, the same change is folded on
 * those; the test then checks whether that fold accepts the numbers and, if it does, that its
 * results match the steps. Every case runs with and without pets and at two speeds.
 */
#include "game/battle/AttackNumbers.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

using game::AttackNumbers;
using game::BigInteger;
using SmallNumbers = game::AttackNumbersOf<std::int64_t>;
namespace stat = game::stat;

// A player with every factor at 1 (a percent at 100) and the chances of a middling device.
template <class N = AttackNumbers> N Plain() {
    N n;
    n.BaseAttackByUpgrade = 1000;
    // These fields are percents, so 100 is their neutral value; a 1 here would cut the attack to a
    // hundredth.
    for (auto* f : {&n.BaseAttackMultiplierByBasicAttack, &n.CriticalMultiplierByBasicAttack,
                          &n.SuperAttackMultiplierByBasicAttack, &n.UltimateAttackMultiplierByBasicAttack,
                          &n.HyperAttackMultiplierByBasicAttack, &n.ExceedAttackMultiplierByBasicAttack,
                          &n.UnlimitedAttackMultiplierByBasicAttack, &n.CriticalAttackPercentByUpgrade,
                          &n.SuperAttackPercentByUpgrade, &n.UltimateAttackPercentByUpgrade, &n.HyperAttackPercentByUpgrade,
                          &n.ExceedAttackPercentByUpgrade, &n.UnlimitedAttackPercentByUpgrade})
        *f = 100;
    // Plain multipliers, neutral at 1. CriticalMultiplierByRelic takes a BigInteger in one case
    // below, so the pointer type can differ between the two kinds of player and is left to auto.
    for (auto* f : {&n.BaseAttackMultiplierByRelic, &n.BaseAttackMultiplierByBuff, &n.CriticalMultiplierByRelic,
                          &n.SuperAttackMultiplierByRelic})
        *f = 1;
    // A multiplier added to the fold needs a place in one of these loops: a single factor left at
    // 0 wipes out every product it enters.
    for (double* f : {&n.BaseAttackMultiplierByWeapon, &n.BaseAttackMultiplierByPet, &n.BaseAttackMultiplierByMercenary,
                      &n.BaseAttackMultiplierByAura, &n.BaseAttackMultiplierByCostumeBody,
                      &n.BaseAttackMultiplierByCostumeWeapon, &n.BaseAttackMultiplierByOrb,
                      &n.BaseAttackMultiplierByEnchantScroll, &n.BaseAttackMultiplierByAccessory,
                      &n.BaseAttackMultiplierByAccessoryWeapon, &n.BaseAttackMultiplierByAccessoryMercenary,
                      &n.BaseAttackMultiplierByAccessoryPet, &n.BaseAttackMultiplierByAccessoryOrb,
                      &n.BaseAttackMultiplierByTorch, &n.BaseAttackMultiplierByKnightRoad, &n.BaseAttackMultiplierByEcho,
                      &n.CriticalMultiplierByAura, &n.CriticalMultiplierByCostumeBody, &n.CriticalMultiplierByCostumeWeapon,
                      &n.CriticalMultiplierByEnchantScroll, &n.CriticalMultiplierByAccessory, &n.CriticalMultiplierByTorch,
                      &n.SuperAttackMultiplierByAura, &n.SuperAttackMultiplierByCostumeBody,
                      &n.SuperAttackMultiplierByCostumeWeapon, &n.SuperAttackMultiplierByEnchantScroll,
                      &n.SuperAttackMultiplierByAccessory, &n.UltimateAttackMultiplierByAura,
                      &n.UltimateAttackMultiplierByCostumeBody, &n.UltimateAttackMultiplierByCostumeWeapon,
                      &n.UltimateAttackMultiplierByEnchantScroll, &n.UltimateAttackMultiplierByAccessory,
                      &n.HyperAttackMultiplierByAura, &n.HyperAttackMultiplierByCostumeBody,
                      &n.HyperAttackMultiplierByCostumeWeapon, &n.HyperAttackMultiplierByEnchantScroll,
                      &n.HyperAttackMultiplierByAccessory, &n.ExceedAttackMultiplierByEnchantScroll,
                      &n.ExceedAttackMultiplierByAccessory, &n.UnlimitedAttackMultiplierByEnchantScroll,
                      &n.UnlimitedAttackMultiplierByAccessory, &n.AllCriticalAttackMultiplierByOrb,
                      &n.AllCriticalAttackMultiplierByKnightRoad, &n.AllCriticalAttackMultiplierByEcho})
        *f = 1;
    for (float* f : {&n.BaseAttackMultiplierByRune, &n.CriticalMultiplierByRune, &n.SuperAttackMultiplierByRune,
                     &n.UltimateAttackMultiplierByLegendaryRelic, &n.UltimateAttackMultiplierByRune,
                     &n.HyperAttackMultiplierByRune})
        *f = 1;
    n.BaseAttackMultiplierByWing = 1;
    // Six different chances, all between 0 and 1, so that a mix-up between tiers can show in the
    // damage per attack.
    n.FinalCriticalChance = 0.3f;
    n.FinalSuperChance = 0.2f;
    n.FinalUltimateChance = 0.1f;
    n.FinalHyperChance = 0.05f;
    n.FinalExceedChance = 0.02f;
    n.FinalUnlimitedChance = 0.01f;
    return n;
}

// For values no integer literal can hold. The parse result is dereferenced at once, so the digits
// must form a valid number.
BigInteger Big(const char* digits) { return *BigInteger::Parse(digits); }

// The whole fold gives what its steps give one by one, on the big numbers the battle's engine folds
// with: for small players, for values whose products leave 64 bits on the way, and for values that
// never fit them. The fold on 64-bit numbers gives the same results where they fit, and declines
// where one would not.
TEST(AttackFold, TheWholeFoldGivesWhatItsStepsGive) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        std::function<void(AttackNumbers&)> change;
        // the same change on 64-bit numbers, for numbers that fit them
        std::function<void(SmallNumbers&)> small = nullptr;
        // The return value expected from the 64-bit fold; it counts only where small is set.
        bool foldsSmall = false;
    };
    // a change of numbers that fit 64 bits, made on both kinds
    auto both = [](const char* name, auto change, bool foldsSmall) { return Case{name, change, change, foldsSmall}; };
    // Cases built with both run on both number types. The two written out in braces hold values of
    // 30 and 29 digits, so they leave small empty and skip the 64-bit half.
    const std::vector<Case> cases = {
        both("a plain player", [](auto&) {}, true),
        both("fractions truncate at each factor",
             [](auto& n) {
                 // Truncating to whole numbers after each factor makes their order matter: 1237 ×
                 // 1.999 and then × 1.33 goes 2472, 3287, while the other order goes 1645, 3288. A
                 // pass that reorders or merges factors can therefore differ from the steps.
                 n.BaseAttackByUpgrade = 1237;
                 n.BaseAttackMultiplierByWeapon = 1.999;
                 n.BaseAttackMultiplierByRune = 1.33f;
                 n.CriticalAttackPercentByUpgrade = 157;
                 n.SuperAttackMultiplierByAura = 2.71828;
                 n.AllCriticalAttackMultiplierByEcho = 1.07;
             },
             true),
        both("a late player whose products pass 64 bits before the hundredths divide",
             [](auto& n) {
                 // 4e12 × 900 × 350.5 is about 1.26e18 and still fits below the 64-bit limit of
                 // about 9.22e18. The 2500 percent brings it to about 3.2e19 even after the
                 // division by 100, so the 64-bit fold must decline.
                 n.BaseAttackByUpgrade = 4'000'000'000'000LL;
                 n.BaseAttackMultiplierByRelic = 900;
                 n.BaseAttackMultiplierByWeapon = 350.5;
                 n.CriticalAttackPercentByUpgrade = 2500;
                 n.CriticalMultiplierByBasicAttack = 400;
             },
             false),
        both("a middling player whose tier products pass 64 bits and whose results do not",
             [](auto& n) {
                 // The base comes to 3.15e11, and even all four 250 percents together raise it
                 // only to about 1.2e13. Since the results fit, the 64-bit fold must accept,
                 // however large the products before the divisions grow.
                 n.BaseAttackByUpgrade = 90'000'000'000LL;
                 n.BaseAttackMultiplierByWeapon = 3.5;
                 for (auto* power : {&n.CriticalMultiplierByBasicAttack, &n.SuperAttackMultiplierByBasicAttack,
                                     &n.UltimateAttackMultiplierByBasicAttack, &n.HyperAttackMultiplierByBasicAttack})
                     *power = 250;
             },
             true),
        {"tiers beyond 64 bits", [](AttackNumbers& n) { n.BaseAttackByUpgrade = Big("123456789012345678901234567890"); }},
        {"a big relic on a small base",
         [](AttackNumbers& n) { n.CriticalMultiplierByRelic = Big("98765432109876543210987654321"); }},
        both("a negative factor truncates toward zero",
             [](auto& n) {
                 // 7 × -1.01 is -7.07, which truncates to -7; rounding down would give -8.
                 n.BaseAttackByUpgrade = 7;
                 n.BaseAttackMultiplierByAura = -1.01;
             },
             true),
        both("an infinite factor and an unreadable one",
             [inf](auto& n) {
                 // Neither value has an integer form. The 64-bit fold has to decline, while the
                 // big-number pass must still end where the steps end.
                 n.BaseAttackMultiplierByOrb = inf;
                 n.SuperAttackMultiplierByAccessory = std::numeric_limits<double>::quiet_NaN();
             },
             false),
        both("a wing factor at the 64-bit edge",
             [](auto& n) { n.BaseAttackMultiplierByWing = std::numeric_limits<std::int64_t>::max(); }, false),
        both("every chance full",
             [](auto& n) {
                 // At 1 the share of a miss, 1 - chance, is 0 in every tier: the far edge from the
                 // plain player's small chances.
                 for (float* c : {&n.FinalCriticalChance, &n.FinalSuperChance, &n.FinalUltimateChance, &n.FinalHyperChance,
                                  &n.FinalExceedChance, &n.FinalUnlimitedChance})
                     *c = 1;
             },
             true)};
    for (const Case& c : cases) {
        // The pets flag goes to the base step alone and speed to the last step alone, so the four
        // runs vary both ends of the chain.
        for (const bool withPets : {true, false}) {
            for (const float speed : {1.0f, 7.3f}) {
                SCOPED_TRACE(std::string(c.name) + (withPets ? ", with pets" : ", without") + ", speed " +
                             std::to_string(speed));
                AttackNumbers steps = Plain();
                c.change(steps);
                // Copied after the change and before any fold, so neither side sees a result of
                // the other.
                AttackNumbers whole = steps;
                stat::FoldAttack(whole, withPets, speed);

                // The order matters: each result is stored in the struct before the next step
                // runs. The later damage steps are not given withPets, and DamagePerAttack gets
                // nothing but the struct, so it needs the tiers filled in first.
                steps.FinalBaseAttackDamage = stat::BaseAttackDamage(steps, withPets);
                steps.FinalCriticalAttackDamage = stat::CriticalAttackDamage(steps);
                steps.FinalSuperAttackDamage = stat::SuperAttackDamage(steps);
                steps.FinalUltimateAttackDamage = stat::UltimateAttackDamage(steps);
                steps.FinalHyperAttackDamage = stat::HyperAttackDamage(steps);
                steps.FinalExceedAttackDamage = stat::ExceedAttackDamage(steps);
                steps.FinalUnlimitedAttackDamage = stat::UnlimitedAttackDamage(steps);
                steps.DPA = stat::DamagePerAttack(steps);
                steps.DPS = stat::DamagePerSecond(steps.DPA, speed);

                // Compared exactly, with no tolerance, so a single unit lost to a different
                // rounding fails the case.
                EXPECT_EQ(whole.FinalBaseAttackDamage, steps.FinalBaseAttackDamage);
                EXPECT_EQ(whole.FinalCriticalAttackDamage, steps.FinalCriticalAttackDamage);
                EXPECT_EQ(whole.FinalSuperAttackDamage, steps.FinalSuperAttackDamage);
                EXPECT_EQ(whole.FinalUltimateAttackDamage, steps.FinalUltimateAttackDamage);
                EXPECT_EQ(whole.FinalHyperAttackDamage, steps.FinalHyperAttackDamage);
                EXPECT_EQ(whole.FinalExceedAttackDamage, steps.FinalExceedAttackDamage);
                EXPECT_EQ(whole.FinalUnlimitedAttackDamage, steps.FinalUnlimitedAttackDamage);
                EXPECT_EQ(whole.DPA, steps.DPA);
                EXPECT_EQ(whole.DPS, steps.DPS);

                if (!c.small) continue;
                // The change is made afresh on a 64-bit player; nothing is converted down from the
                // big numbers.
                SmallNumbers small = Plain<SmallNumbers>();
                c.small(small);
                // Both answers are checked: a fold that accepts too much would pass off overflowed
                // results, and one that declines too much would go unnoticed in the comparisons
                // below. After a false the fields are not read.
                ASSERT_EQ(stat::FoldAttack(small, withPets, speed), c.foldsSmall);
                if (!c.foldsSmall) continue;
                // Widened to BigInteger so both sides compare at full width.
                EXPECT_EQ(BigInteger(small.FinalBaseAttackDamage), steps.FinalBaseAttackDamage);
                EXPECT_EQ(BigInteger(small.FinalCriticalAttackDamage), steps.FinalCriticalAttackDamage);
                EXPECT_EQ(BigInteger(small.FinalSuperAttackDamage), steps.FinalSuperAttackDamage);
                EXPECT_EQ(BigInteger(small.FinalUltimateAttackDamage), steps.FinalUltimateAttackDamage);
                EXPECT_EQ(BigInteger(small.FinalHyperAttackDamage), steps.FinalHyperAttackDamage);
                EXPECT_EQ(BigInteger(small.FinalExceedAttackDamage), steps.FinalExceedAttackDamage);
                EXPECT_EQ(BigInteger(small.FinalUnlimitedAttackDamage), steps.FinalUnlimitedAttackDamage);
                EXPECT_EQ(BigInteger(small.DPA), steps.DPA);
                EXPECT_EQ(BigInteger(small.DPS), steps.DPS);
            }
        }
    }
}

} // namespace
