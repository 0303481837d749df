/*
 * Pins down how the hero's hit is worked out: the reachable critical tier, the random draws, the
 * multipliers, the stage bonus and the instant kill. The fixture gives the tiers different damage
 * figures, so the damage of a hit also shows which tier it reached. A test first sets chances,
 * seed or target, then calls CalculateDamage for the bare hit or GetDamageCalculateResult for the
 * hit with basic attack or skill factors applied. No time has to pass, because the results are
 * read straight from the returned DamageInfo.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/Random.h"
#include "game/battle/HeroIdentity.h"
#include "ActorWorld.h"

namespace {

using namespace game;

class HeroDamageTest : public testsupport::ActorWorld {
protected:
    void SetUp() override {
        numbers->FinalBaseAttackDamage = 100;
        numbers->FinalCriticalAttackDamage = 1000;
        numbers->FinalSuperAttackDamage = 2000;
        numbers->FinalUltimateAttackDamage = 3000;
        numbers->FinalHyperAttackDamage = 4000;
        numbers->FinalExceedAttackDamage = 5000;
        numbers->FinalUnlimitedAttackDamage = 6000;
        // These multipliers are percentages, so 100 leaves a hit unchanged and a test has to raise
        // only the one it is about.
        for (BigInteger* m : {&numbers->BaseAttackMultiplierByBasicAttack, &numbers->CriticalMultiplierByBasicAttack,
                              &numbers->SuperAttackMultiplierByBasicAttack, &numbers->UltimateAttackMultiplierByBasicAttack,
                              &numbers->HyperAttackMultiplierByBasicAttack})
            *m = 100;
        ResetHero();
    }
    // The order is critical, super, ultimate, hyper, exceed, unlimited; a chance of 1 is certain.
    void Chances(std::array<float, 6> c) {
        numbers->FinalCriticalChance = c[0];
        numbers->FinalSuperChance = c[1];
        numbers->FinalUltimateChance = c[2];
        numbers->FinalHyperChance = c[3];
        numbers->FinalExceedChance = c[4];
        numbers->FinalUnlimitedChance = c[5];
    }
    /// Skill 1 at level 1 with these powers; the enchant at level 2 reads value + multiplier.
    void Skill1(const char* power, int enchantValue, float enchantStep) {
        SkillInfoModel row;
        row.Id = "skill_01";
        row.EffectPower = power;
        AddRow(balance->SkillInfoList, row);
        EnchantSkillInfoModel enchant;
        enchant.Id = "enchant_skill_01";
        enchant.EffectPowerValue = enchantValue;
        // At level 2 a value of 1 with a step of 0.2 gives the factor 1.2.
        enchant.EffectPowerMultiplerValue = enchantStep;
        AddRow(balance->EnchantSkillInfoList, enchant);
        auto skill = std::make_shared<SkillModel>();
        // The Id must equal that of the balance row above, which holds the power for this record.
        skill->Id = "skill_01";
        skill->Level = 1;
        user().SkillInfo = {skill};
        auto enchanted = std::make_shared<EnchantSkillModel>();
        enchanted->Id = "enchant_skill_01";
        enchanted->Level = 2;
        user().EnchantSkillInfo = {enchanted};
    }
    /// The hero takes the only monster as its target.
    MobIdentity& Targeted(long long hp = 1000000) {
        MobIdentity& mob = Mob({0, 0, 2}, hp);
        // The search comes after the monster is created, so that there is something to find.
        hero->FindTarget();
        EXPECT_EQ(hero->TargetIdentity(), &mob);
        return mob;
    }
};

TEST_F(HeroDamageTest, HighestReachableTier) {
    struct Case {
        std::array<float, 6> chances;
        EMaxCriticalType expected;
    };
    // Super hangs on a sure critical, but ultimate is reachable with critical at 0.1 and super at
    // 0, and unlimited with all the others at 0.
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0}, EMaxCriticalType::None},
        {{0.5f, 0, 0, 0, 0, 0}, EMaxCriticalType::Critical},
        {{0.9f, 0.3f, 0, 0, 0, 0}, EMaxCriticalType::Critical}, // super needs a sure critical
        {{1, 0.3f, 0, 0, 0, 0}, EMaxCriticalType::Super},
        {{0.1f, 0, 0.1f, 0, 0, 0}, EMaxCriticalType::Ultimate},
        {{0, 0, 0, 0, 0, 0.01f}, EMaxCriticalType::Unlimited},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeroIdentity::GetMaxCiricalType(c.chances[0], c.chances[1], c.chances[2], c.chances[3], c.chances[4],
                                                  c.chances[5]),
                  c.expected);
}

TEST_F(HeroDamageTest, SixDrawsPerHitAndSkillsHalveTheThresholds) {
    Chances({0.4f, 0, 0, 0, 0, 0});
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        // Six draws belong to the hit; the seventh only marks where the random sequence must stand
        // afterwards.
        std::array<float, 7> draws{};
        for (float& d : draws) d = engine::Random::value();
        for (bool isSkill : {false, true}) {
            // Seeding again makes the hit use the very draws recorded above.
            engine::Random::InitState(seed);
            DamageInfo hit = hero->CalculateDamage(isSkill, false);
            // With a draw of 0.6 a basic attack misses the critical (0.4 < 0.6), while a skill
            // gets it (0.4 >= 0.3).
            const float threshold = isSkill ? draws[0] * 0.5f : draws[0];
            EXPECT_EQ(hit.isCritical, 0.4f >= threshold) << "seed " << seed;
            EXPECT_FALSE(hit.isSuper) << "a chance of 0 is reached only by a draw of exactly 0";
            EXPECT_EQ(hit.damageToGive, BigInteger(hit.isCritical ? 1000 : 100));
            EXPECT_EQ(engine::Random::value(), draws[6]) << "exactly six draws";
        }
    }
}

TEST_F(HeroDamageTest, SureCriticalWithoutSuper) {
    Chances({1, 0, 0, 0, 0, 0});
    for (int i = 0; i < 20; ++i) {
        DamageInfo hit = hero->CalculateDamage(false, false);
        EXPECT_TRUE(hit.isCritical);
        // Type 1 is critical: a sure critical does not raise the tier to super while the super
        // chance is 0.
        EXPECT_EQ(hit.maxCriticalType, 1);
    }
}

TEST_F(HeroDamageTest, BasicAttackMultipliersPerTierReached) {
    Chances({1, 0, 0, 0, 0, 0});
    numbers->BaseAttackMultiplierByBasicAttack = 150;
    numbers->CriticalMultiplierByBasicAttack = 200;
    DamageInfo hit = hero->GetDamageCalculateResult(false, 0, false, false, false);
    EXPECT_EQ(hit.damageToGive, BigInteger(3000)); // 1000 × 150 × 200 / 100²
    // -1 marks a basic attack, which has no skill index.
    EXPECT_EQ(hit.iSkillIdx, -1);
    EXPECT_EQ(hit.guildRaiddamageRate, 1);
    // Only the fourth argument differs from the call before, and it doubles the damage.
    DamageInfo doubled = hero->GetDamageCalculateResult(false, 0, false, true, false);
    EXPECT_EQ(doubled.damageToGive, BigInteger(6000));
    EXPECT_TRUE(doubled.isDoubleAttack);
}

TEST_F(HeroDamageTest, SkillDamageFromPowerEnchantAndRate) {
    Chances({0, 0, 0, 0, 0, 0});
    numbers->FinalBaseAttackDamage = 1000;
    numbers->FinalSkill1DemageRate = 2.5;
    Skill1("1.5", 1, 0.2f); // 1.5 × 1.2
    DamageInfo hit = hero->GetDamageCalculateResult(true, 1, false, false, false);
    EXPECT_EQ(hit.damageToGive, BigInteger(4500)); // a = 18000, base = 1800, × 25000 / 10000
    EXPECT_EQ(hit.damageToGive_2, BigInteger(0));
    // Skills are numbered from 1 in the call but from 0 in the result.
    EXPECT_EQ(hit.iSkillIdx, 0);
    EXPECT_EQ(hit.guildRaiddamageRate, 3);
}

TEST_F(HeroDamageTest, StageMultiplierRoundsHalfToEvenAndNeedsATarget) {
    Chances({0, 0, 0, 0, 0, 0});
    numbers->FinalBaseAttackDamage = 1000;
    // Both bonuses are exact in binary, so their percentages are true ties. Rounding halves up
    // would give 213 here, and cutting off would give 137 for the next one, so the pair admits
    // only half to even.
    numbers->FinalBossAttackDamage = 2.125; // 212.5 → 212
    user().AccessoryNormalMonsterDamageBonus = 1.375; // 137.5 → 138
    EXPECT_EQ(hero->CalculateDamage(false, true).damageToGive, BigInteger(1000)) << "no target, no multiplier";
    Targeted();
    EXPECT_EQ(hero->CalculateDamage(false, true).damageToGive, BigInteger(2120));
    // The second argument picks the bonus: true takes the boss bonus, false the one for normal
    // monsters.
    EXPECT_EQ(hero->CalculateDamage(false, false).damageToGive, BigInteger(1380));
}

TEST_F(HeroDamageTest, InstantKillOnlyAgainstAFullTarget) {
    Chances({0, 0, 0, 0, 0, 0});
    MobIdentity& mob = Targeted(100);
    EXPECT_TRUE(hero->CalculateDamage(false, false).isInstant);
    // A hit of 100 would still kill at 99, but the target is no longer full, so the flag stays
    // off.
    mob.HP = SoftNumber(99.0);
    EXPECT_FALSE(hero->CalculateDamage(false, false).isInstant);
}

} // namespace
