/*
 * Pins the numbers the stat engine derives for the stage battle, worked out by hand on a small
 * fixed player: 1000 base attack with a weapon of 1.5. Each test writes into the player's records,
 * the balance rows or the engine's own stage inputs, runs a refresh or a single step, and reads
 * the resulting fields. Changes count only from the next refresh, so the order of write, refresh
 * and check matters throughout. Expected values follow the chain of folds, where base attack feeds
 * the critical tier, that feeds the higher tiers, and all of them feed the damage estimate. The
 * last test needs no player and covers the conversion from double to whole number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "StatWorld.h"
#include "game/battle/NumberArenaOtherController.h"
#include "game/battle/NumberRuneDungeonController.h"
#include "game/model/CostumeDataModel.h"

using namespace game;

namespace {

class NumberProcessTest : public testsupport::StatWorld {
protected:
    void SetUp() override { Small(); }
    // Hands out a reference into the signed-in player's buff array, so a test can assign through
    // it; the engine sees the new value at its next refresh.
    float& Body(COSTUME_BUFF type) { return user().CostumeBodyBuff[static_cast<size_t>(type)]; }
};

TEST_F(NumberProcessTest, DefaultsBeforeTheFirstRefresh) {
    // Built directly instead of being added to a scene object, and neither bound nor refreshed, so
    // the checks read the bare initial values.
    NumberMainController fresh;
    EXPECT_EQ(fresh.FinalBossHP, 10);
    EXPECT_EQ(fresh.FinalMonsterHP, 1);
    EXPECT_EQ(fresh.FinalBerserkTargetPoint, 1000.0f);
    // A refreshed stage engine gives 10 here (see BerserkTargetFollowsThePointRelic), so 5 also
    // tells that no refresh has run.
    EXPECT_EQ(fresh.FinalBerserkTime, 5.0f);
    EXPECT_EQ(fresh.FinalAttackSpeed, 1.0f);
    EXPECT_EQ(fresh.FinalBerserkChargeSpeed, 1.0f);
    for (double rate : {fresh.FinalSkill1DemageRate, fresh.FinalSkill2DemageRate, fresh.FinalSkill3DemageRate,
                        fresh.FinalSkillEx1DemageRate, fresh.FinalSkillEx2DemageRate, fresh.FinalSkillEx3DemageRate,
                        fresh.SkillDamageRateByTorch})
        EXPECT_EQ(rate, 1.0);
    for (const BigInteger* v : {&fresh.FinalBaseAttackDamage, &fresh.FinalCriticalAttackDamage,
                                &fresh.FinalUnlimitedAttackDamage, &fresh.FinalGoldIncome, &fresh.FinalBestGoldIncome,
                                &fresh.FinalSupplyBoxIncome, &fresh.DPA, &fresh.DPS})
        EXPECT_EQ(*v, 0);
    EXPECT_EQ(fresh.FinalCriticalChance, 0.0f);
    EXPECT_EQ(fresh.FinalFarmingChance, 0.0);
    EXPECT_EQ(fresh.FinalBossAttackDamage, 0.0);
    EXPECT_FALSE(fresh.showLogs);
}

TEST_F(NumberProcessTest, UnboundRefreshKeepsTheDefaults) {
    NumberMainController unbound;
    // Without a call to Setting there is no player to read, and the refresh must return with the
    // fields untouched. Had it computed from zero hit points, the boss would have been raised to 1
    // instead of staying at 10.
    unbound.Refresh();
    EXPECT_EQ(unbound.FinalBaseAttackDamage, 0);
    EXPECT_EQ(unbound.FinalBossHP, 10);
}

TEST_F(NumberProcessTest, InstanceIsTheComponentThatWoke) {
    EXPECT_EQ(NumberMainController::Instance(), stage);
    // Each concrete engine type keeps its own instance, so waking a second type must not displace
    // the stage engine.
    auto& rune = engine::SceneObject::Create("Rune").AddComponent<NumberRuneDungeonController>();
    EXPECT_EQ(NumberRuneDungeonController::Instance(), &rune);
    EXPECT_EQ(NumberMainController::Instance(), stage);
}

TEST_F(NumberProcessTest, BaseFoldInTheOrderOfItsFactors) {
    // 1000 → weapon 1.5 → 1500 → pet 2 → 3000 → buff 10 → 30000; every later factor leaves it.
    Pet("pet_t", "2");
    // Tier 2 stands for a factor of 10, tier 3 in the next test for 25: the tier is looked up, not
    // multiplied in.
    user().AttackBuffTier = 2;
    stage->Refresh();
    EXPECT_EQ(stage->FinalBaseAttackDamage, 30000);
    EXPECT_EQ(stage->BaseAttackMultiplierByWing, 1);
    EXPECT_EQ(stage->BaseAttackMultiplierByWingBody, 1);
    EXPECT_EQ(stage->BaseAttackMultiplierByRelic, 1);
    EXPECT_EQ(stage->BaseAttackMultiplierByMercenary, 1.0);
    // Critical: 30000 × 150 ÷ 100 = 45000, then × 10.
    EXPECT_EQ(stage->FinalCriticalAttackDamage, 450000);
    // Each tier starts from the result of the one below it. The super tier's own factors are all
    // neutral here, so it equals the critical damage.
    EXPECT_EQ(stage->FinalSuperAttackDamage, 450000);
    EXPECT_EQ(stage->FinalUnlimitedAttackDamage, 450000 * 5 * 5); // exceed and unlimited start at 500 %
}

TEST_F(NumberProcessTest, WholeFactorsMultiplyExactly) {
    Relic("relic_t", RelicType::BASE_ATTACK, "3");
    user().AttackBuffTier = 3; // 25
    inventory().SelectedWeapon.reset();
    stage->Refresh(); // no weapon: its factor counts 0
    // The factors form one product, so a missing weapon brings the whole attack to 0 whatever the
    // relic and the buff give.
    EXPECT_EQ(stage->FinalBaseAttackDamage, 0);
    Own<WeaponModel>(inventory().WeaponList, "weapon_t");
    inventory().SelectedWeapon = inventory().WeaponList.back();
    // Replaces the weapon's 1.5 so that every factor is whole: 1000 × 1 × relic 3 × buff 25 =
    // 75000. The row is edited before the refresh because the weapon's power is taken from it.
    balance->WeaponInfoList.rows().front()->AttackPower = "1";
    stage->Refresh();
    EXPECT_EQ(stage->FinalBaseAttackDamage, 75000);
}

TEST_F(NumberProcessTest, FactorStepsFloorTheirSources) {
    stage->Refresh();
    // The accessory pet bonus counts at least 1 and the enchant scroll is raised to 1.
    EXPECT_EQ(stage->BaseAttackMultiplierByAccessoryPet, 1.0);
    EXPECT_EQ(stage->BaseAttackMultiplierByEnchantScroll, 1.0);
    EXPECT_EQ(stage->BaseAttackMultiplierByTorch, 1.0);
    EXPECT_EQ(stage->CriticalMultiplierByTorch, 1.0);
    EXPECT_EQ(stage->SkillDamageRateByTorch, 1.0);
    EXPECT_EQ(stage->BossAttackMultiplierByTorch, 1.0);
    EXPECT_EQ(stage->FinalBossAttackDamage, 1.0);
}

TEST_F(NumberProcessTest, AuraSumsFlooredAsWholeOnlyForCritical) {
    // Both pairs hold 0.5 and 0.3, so any difference in the results comes from where the floor of
    // 1 is applied. Critical adds first and floors the sum: 0.8 becomes 1. Super floors the first
    // part alone and then adds: 1 + 0.3 = 1.3.
    user().AuraCriticalAttackBonus = 0.5f;
    user().FinalAuraCriticalAttackBonus = 0.3f;
    user().AuraSuperAttackBonus = 0.5f;
    user().FinalAuraSuperAttackBonus = 0.3f;
    stage->Refresh();
    EXPECT_EQ(stage->CriticalMultiplierByAura, 1.0);
    // The expected value is added in float and then widened, as the engine's is; the double
    // literal 1.3 would not compare equal.
    EXPECT_EQ(stage->SuperAttackMultiplierByAura, static_cast<double>(1.0f + 0.3f));
    // 1500 × 150 ÷ 100 × 10 = 22500; the float sum 1.3 widens to 1.2999999523: 129 hundredths.
    EXPECT_EQ(stage->FinalCriticalAttackDamage, 22500);
    // Factors are cut to whole hundredths before they multiply: 22500 × 129 ÷ 100 = 29025, where
    // an exact 1.3 would give 29250.
    EXPECT_EQ(stage->FinalSuperAttackDamage, 29025);
}

TEST_F(NumberProcessTest, ZeroSourcesWithAndWithoutFloors) {
    user().EnchantScrollCriticalAttackBonus = 0; // raised to 1
    Body(COSTUME_BUFF::SUPER_ATTACK) = 0;         // no floor: the super tier and above fall to 0
    stage->Refresh();
    EXPECT_EQ(stage->FinalCriticalAttackDamage, 22500);
    // A zero in one tier carries upward, since the ultimate tier is built on the super tier, while
    // the critical tier below keeps its 22500.
    EXPECT_EQ(stage->FinalSuperAttackDamage, 0);
    EXPECT_EQ(stage->FinalUltimateAttackDamage, 0);
    // Puts the costume factor back to neutral so that the second half tests the zero skill bonus
    // alone.
    Body(COSTUME_BUFF::SUPER_ATTACK) = 1;
    user().EnchantScrollSkill2Bonus = 0; // no floor on skill rates either
    stage->Refresh();
    EXPECT_EQ(stage->FinalSkill2DemageRate, 0.0);
    EXPECT_EQ(stage->FinalSkill1DemageRate, 1.0);
}

TEST_F(NumberProcessTest, ExceedAndUnlimitedTakeNoRuneAuraCostumeRelicOrTorch) {
    Relic("relic_c", RelicType::CRITICAL_ATTACK, "2");
    Relic("relic_s", RelicType::SUPER_ATTACK, "2");
    stage->Refresh();
    const BigInteger hyper = stage->FinalHyperAttackDamage;
    // Raises the lower tiers through sources that the exceed and unlimited tiers must not apply a
    // second time.
    user().RuneHyperAttackBonus = user().RuneCriticalAttackBonus = 3;
    user().AuraHyperAttackBonus = 3;
    user().TorchCriticalAttackBonus = 3;
    stage->Refresh();
    // Guards the two checks below: if the new bonuses had not reached the hyper tier, the ratio of
    // 5 would prove nothing.
    EXPECT_GT(stage->FinalHyperAttackDamage, hyper);
    // Only their 500 % at level 1 applies.
    EXPECT_EQ(stage->FinalExceedAttackDamage, stage->FinalHyperAttackDamage * 5);
    EXPECT_EQ(stage->FinalUnlimitedAttackDamage, stage->FinalExceedAttackDamage * 5);
    user().EnchantScrollExceedAttackBonus = 2;
    stage->Refresh();
    // The enchant scroll is a source the exceed tier does take: 500 % × 2 makes ten times the
    // hyper damage.
    EXPECT_EQ(stage->FinalExceedAttackDamage, stage->FinalHyperAttackDamage * 10);
}

TEST_F(NumberProcessTest, WingFactorsComeFromTheSignedInPlayersWingRecords) {
    // Rank "P" gives owned stat 1 = 5, rank "G" owned stat 2 = 1; the other stat 0.
    for (auto [rank, attack, gold] : {std::tuple{"P", 5, 0}, std::tuple{"G", 0, 1}}) {
        WingInfoModel row;
        row.Rank = rank;
        // Minimum and maximum are equal, so the stat is fixed wherever in its range it is taken
        // from.
        row.OwnedStatBonus1Min = row.OwnedStatBonus1Max = attack;
        row.OwnedStatBonus2Min = row.OwnedStatBonus2Max = gold;
        AddRow(balance->WingInfoList, row);
    }
    // Gives both owned stats the same rank, so a "P" wing brings attack 5 and gold 0, and a "G"
    // wing attack 0 and gold 1.
    const auto wing = [](const char* id, const char* rank) {
        WingOwnedStatBonusModel owned;
        owned.Stat1Rank = owned.Stat2Rank = rank;
        return std::make_shared<WingInstanceModel>(id, owned, WingEquipmentStatBonusModel{});
    };
    // The wing sum counts at least 1 and is then multiplied by the body factor, which is the body
    // level plus 1, or 1 without a body. One "P" wing at body level 2 gives attack 5 × 3 = 15, and
    // gold 0 raised to 1, × 3 = 3. Two of each at level 0 give attack 10 and gold 2.
    struct Case {
        const char* name;
        std::vector<const char*> ranks;
        int bodyLevel; // below 0: no wing body record
        int64_t attack;
        int32_t body;
        int32_t gold;
    } cases[] = {
        {"no wings, no body", {}, -1, 1, 1, 1},
        {"no wings, body level 2", {}, 2, 3, 3, 3},
        {"attack 5, body 3", {"P"}, 2, 15, 3, 3},
        {"attack 10, gold 2, body 1", {"P", "P", "G", "G"}, 0, 10, 1, 2},
        {"gold 1 counts as 1", {"G"}, 4, 5, 5, 5},
    };
    for (const auto& c : cases) {
        // Wings add up, so those of the previous case have to go first.
        backend->purchasedWingList.clear();
        for (const char* rank : c.ranks)
            backend->purchasedWingList.push_back(wing("wing_01", rank));
        backend->wingBodyInfo =
            c.bodyLevel < 0 ? nullptr : std::make_shared<WingBodyInstanceModel>(true, c.bodyLevel);
        stage->Refresh();
        EXPECT_EQ(stage->BaseAttackMultiplierByWing, c.attack) << c.name;
        EXPECT_EQ(stage->BaseAttackMultiplierByWingBody, c.body) << c.name;
        EXPECT_EQ(stage->GoldIncomeMuliplierByWing, c.gold) << c.name;
        EXPECT_EQ(stage->GoldIncomeMuliplierByWingBody, c.body) << c.name;
        // The wing factor already contains the body factor. Folding the body in again would give
        // 1500 × 45 instead of 1500 × 15 in the third case.
        EXPECT_EQ(stage->FinalBaseAttackDamage, 1500 * c.attack) << c.name;
    }
}

TEST_F(NumberProcessTest, WingRuleTellsTheOwnProfileFromAnOpponent) {
    WingInfoModel row;
    row.Rank = "P";
    row.OwnedStatBonus1Min = row.OwnedStatBonus1Max = 5;
    row.OwnedStatBonus2Min = row.OwnedStatBonus2Max = 2;
    AddRow(balance->WingInfoList, row);
    WingOwnedStatBonusModel owned;
    owned.Stat1Rank = owned.Stat2Rank = "P";
    backend->purchasedWingList = {
        std::make_shared<WingInstanceModel>("wing_01", owned, WingEquipmentStatBonusModel{})};
    user().TotalWingAttackBonus = 0;
    stage->Refresh();
    EXPECT_EQ(stage->BaseAttackMultiplierByWing, 5); // own profile: the wing records, not the saved 0

    // A separate user object from the signed-in player's; that difference is what makes the engine
    // read the saved total instead of the wing records.
    auto opponent = std::make_shared<UserModel>();
    opponent->TotalWingAttackBonus = 0;
    NumberArenaOtherController other;
    other.Setting(opponent, backend->inventory);
    // Runs the base attack step alone, which is enough to set the wing factor once a user is
    // bound.
    other.SetBaseAttack();
    // The saved 0 is raised to 1, so an opponent without wings keeps the attack unchanged.
    EXPECT_EQ(other.BaseAttackMultiplierByWing, 1);
    opponent->TotalWingAttackBonus = 7;
    other.SetBaseAttack();
    EXPECT_EQ(other.BaseAttackMultiplierByWing, 7);
    EXPECT_EQ(other.BaseAttackMultiplierByWingBody, 0); // not used for an opponent, left as it was
    // Gold always follows the signed-in player's wings, whichever profile is bound.
    other.SetGoldAndItemFarming();
    EXPECT_EQ(other.GoldIncomeMuliplierByWing, 2);
}

TEST_F(NumberProcessTest, BerserkTargetFollowsThePointRelic) {
    stage->Refresh();
    EXPECT_EQ(stage->FinalBerserkTargetPoint, 1000.0f);
    EXPECT_EQ(stage->FinalBerserkTime, 10.0f);
    EXPECT_EQ(stage->FinalBerserkChargeSpeed, 1.0f);
    Relic("relic_b", RelicType::BERSERK_POINT, "-150");
    stage->Refresh();
    // The relic's effect is negative and is added to the default: 1000 − 150 = 850.
    EXPECT_EQ(stage->FinalBerserkTargetPoint, 850.0f);
    balance->RelicInfoList.rows().back()->DefaultEffect = "-1200"; // the relic reads its row at use
    stage->Refresh();
    // 1000 − 1200 would be −200; the target is held at 1 so that it stays positive.
    EXPECT_EQ(stage->FinalBerserkTargetPoint, 1.0f);
}

TEST_F(NumberProcessTest, GoldIncomesOfOneStage) {
    stage->GoldIncomeByEnemy = 500;
    stage->GoldIncomeByBestEnemy = 1000;
    stage->Refresh();
    EXPECT_EQ(stage->FinalGoldIncome, 600);
    // Berserk gold is 100 times the ordinary gold here, 600 × 100. The best stage income and the
    // supply box build on this figure, not on the 600.
    EXPECT_EQ(stage->FinalBerserkGoldIncome, 60000);
    EXPECT_EQ(stage->FinalBestGoldIncome, 7200000); // 60000 × 60 × 1000 ÷ 500
    EXPECT_EQ(stage->FinalSupplyBoxIncome, 7200000);
    EXPECT_EQ(stage->FinalTrophyGoldIncome, 1200); // best class 1.2
    Relic("relic_r", RelicType::RETURN_GOLD, "50");
    Relic("relic_g", RelicType::BERSERK_GOLD, "100");
    stage->Refresh();
    // The berserk relic adds its 100 % to the 100 % already there: 60000 × 2. The best stage
    // income doubles with it to 14400000, and the return relic's 50 % then applies to the supply
    // box.
    EXPECT_EQ(stage->FinalBerserkGoldIncome, 120000);
    EXPECT_EQ(stage->FinalSupplyBoxIncome, 21600000); // 14400000 × 150 ÷ 100
    // A zero fever buff wipes out berserk gold and both incomes derived from it, while ordinary
    // gold, which comes before it, keeps its 600.
    user().CostumeWeaponBuff[static_cast<size_t>(COSTUME_BUFF::FEVER_GOLD)] = 0;
    stage->Refresh();
    EXPECT_EQ(stage->FinalGoldIncome, 600);
    EXPECT_EQ(stage->FinalBerserkGoldIncome, 0);
    EXPECT_EQ(stage->FinalBestGoldIncome, 0);
    EXPECT_EQ(stage->FinalSupplyBoxIncome, 0);
}

TEST_F(NumberProcessTest, RefreshBeforeAStageIsLoadedGivesNoBestStageGold) {
    stage->GoldIncomeByBestEnemy = 1000;
    // The best stage income divides by this input, so the test pins the zero it depends on; the
    // refresh has to give 0 there instead of dividing.
    ASSERT_EQ(stage->GoldIncomeByEnemy, 0);
    stage->Refresh();
    EXPECT_EQ(stage->FinalGoldIncome, 0);
    EXPECT_EQ(stage->FinalBestGoldIncome, 0);
    EXPECT_EQ(stage->FinalSupplyBoxIncome, 0);
    // Trophy gold follows the best enemy's 1000 alone and needs no loaded stage.
    EXPECT_EQ(stage->FinalTrophyGoldIncome, 1200);
}

TEST_F(NumberProcessTest, MonsterHitPointsAndTheirFloors) {
    // The percentage left after the relic is held at 1 at least, and the result at 1 hit point.
    // With −20 that is 1000 × 80 ÷ 100 = 800; −100 and −250 both leave 1 %, so 10; 50 × 1 ÷ 100
    // cuts to 0 and is raised to 1.
    struct Case {
        long long hp;
        const char* percent;
        long long expected;
    } cases[] = {{1000, "0", 1000}, {1000, "-20", 800}, {1000, "-100", 10}, {1000, "-250", 10}, {0, "0", 1}, {50, "-99", 1}};
    Relic("relic_m", RelicType::MONSTER_HP, "0");
    for (const auto& c : cases) {
        // Rewrites the row of the one relic added above, so the cases do not stack relics.
        balance->RelicInfoList.rows().back()->DefaultEffect = c.percent;
        stage->MonsterHPByEnemy = c.hp;
        stage->BossHPByEnemy = c.hp * 10;
        stage->Refresh();
        EXPECT_EQ(stage->FinalMonsterHP, c.expected) << c.hp << " " << c.percent;
        EXPECT_EQ(stage->FinalBossHP, c.hp == 0 ? 1 : c.hp * 10) << "no boss relic";
    }
}

TEST_F(NumberProcessTest, FarmingChances) {
    stage->FarmingChanceByEnemy = 0.25f;
    stage->EnchantScrollFarmingChanceByEnemy = 0.5f;
    user().AccessoryScrollDropBonus = 1.5;
    Relic("relic_f", RelicType::FARMING, "3");
    stage->Refresh();
    // The relic's 3 % is added after the multiplication: 0.5 + 0.03. It is divided in float and
    // then widened, and the expected value repeats that.
    EXPECT_DOUBLE_EQ(stage->FinalFarmingChance, 2 * 0.25 + static_cast<double>(3.0f / 100.0f));
    // The scroll chance takes the accessory's 1.5 and not the relic: 0.5 × 1.5.
    EXPECT_DOUBLE_EQ(stage->FinalEnchantScrollFarmingChance, 0.75);
}

TEST_F(NumberProcessTest, ExpectedDamageOverTheTierRoll) {
    struct Case {
        const char* name;
        long long basicNormal;
        float critical;
        long long dpa;
        long long dps;
    } cases[] = {
        // All chances 0: base × m(0) ÷ 100; × 2 for the speed buff factor without a tier, × attack speed 1.
        {"no tier", 150, 0.0f, 2250, 9000},
        // Critical always: only the critical term, 22500 × 150 × 100 ÷ 10000.
        {"critical always", 150, 1.0f, 33750, 135000},
        // Half: 1125 + 16875.
        {"critical half", 150, 0.5f, 18000, 72000},
    };
    for (const auto& c : cases) {
        balance->BasicAttackUpgradeValueInfo.rows().front()->Base = static_cast<int32_t>(c.basicNormal);
        // The chance is stored as text and set on every row, so it holds whichever upgrade level
        // is looked up.
        for (auto& row : balance->UpgradeInfoList.rows()) row->CriticalChance = std::to_string(c.critical);
        stage->Refresh();
        EXPECT_EQ(stage->DPA, c.dpa) << c.name;
        EXPECT_EQ(stage->DPS, c.dps) << c.name;
    }
    // Continues from the last case, where half the hits are critical and the expected damage is
    // 18000. The rate is damage × 2 × buff factor × attack speed, so the factor going from 2 to 4
    // doubles the 72000.
    user().SpeedBuffTier = 1; // factor 4
    stage->Refresh();
    EXPECT_EQ(stage->DPS, 18000 * 2 * 4);
    user().CostumeBodyBuff.fill(0.0f); // every damage 0
    stage->Refresh();
    // The expected damage is held at 1 even when every tier deals nothing.
    EXPECT_EQ(stage->DPA, 1);
}

TEST_F(NumberProcessTest, TwoRefreshesGiveTheSameNumbers) {
    Pet("pet_t", "2.5");
    Relic("relic_t", RelicType::GOLD_INCOME, "4");
    stage->GoldIncomeByEnemy = 777;
    stage->GoldIncomeByBestEnemy = 999;
    stage->MonsterHPByEnemy = 31337;
    stage->Refresh();
    // Refreshed once, while the stage engine is refreshed twice. Equal fields show that a refresh
    // starts over from its sources instead of building on its last results.
    NumberMainController first;
    first.Setting(backend->user, backend->inventory);
    // The stage inputs belong to each engine and do not come with Setting, so they are repeated
    // here.
    first.GoldIncomeByEnemy = 777;
    first.GoldIncomeByBestEnemy = 999;
    first.MonsterHPByEnemy = 31337;
    first.Refresh();
    stage->Refresh();
    for (auto field : std::initializer_list<BigInteger NumberProcess::*>{
             &NumberProcess::FinalBaseAttackDamage, &NumberProcess::FinalCriticalAttackDamage,
                       &NumberProcess::FinalUnlimitedAttackDamage, &NumberProcess::FinalGoldIncome,
                       &NumberProcess::FinalBerserkGoldIncome, &NumberProcess::FinalBestGoldIncome,
                       &NumberProcess::FinalTrophyGoldIncome, &NumberProcess::FinalMonsterHP, &NumberProcess::DPA,
                       &NumberProcess::DPS})
        EXPECT_EQ(stage->*field, first.*field);
}

TEST_F(NumberProcessTest, EnchantScrollOptionsInScreenOrder) {
    user().EnchantScrollGoldBonus = 1.5;
    user().EnchantScrollSkillEx3Bonus = 2.5;
    const auto info = stage->GetEnchantScrollOptionInfo();
    // Asserted, not just expected, because the checks below index into the list.
    ASSERT_EQ(info.size(), 15u);
    EXPECT_EQ(info.front().first, "stateInfo_Costume_BASE_GOLD");
    EXPECT_EQ(info.front().second, 1.5);
    EXPECT_EQ(info[3].first, "stateInfo_Costume_CIRITICAL_ATTACK");
    EXPECT_EQ(info[5].first, "stateInfo_Costume_ULTRA_ATTACK");
    EXPECT_EQ(info.back().first, "stateInfo_Costume_SKILLEX_3");
    EXPECT_EQ(info.back().second, 2.5);
    EXPECT_EQ(stage->FinalBaseAttackDamage, 1500); // the call refreshed the engine
}

TEST(NumberProcessDisplay, DoubleToBigInteger) {
    // Small values are scaled by 10000, rounded half to even, and cut toward zero after scaling
    // back: −3.7 gives −3, and 0.99985 becomes 9998 and then 0. Large ones keep 15 significant
    // digits, which turns the .6 at the end of 123456789012345.6 into one more unit.
    struct Case {
        double value;
        const char* expected;
    } cases[] = {{1234.56789, "1234"},
                 {2.5e20, "250000000000000000000"},
                 {-3.7, "-3"},
                 {0.99995, "1"}, // 9999.5 rounds half to even to 10000
                 {0.99985, "0"},
                 {0, "0"},
                 {123456789012345.6, "123456789012346"}, // 15 digits round first
                 {1e15, "1000000000000000"},
                 {1.5e-7, "0"},
                 {-2.5e20, "-250000000000000000000"}};
    for (const auto& c : cases) EXPECT_EQ(NumberProcess::DoubleToBigInteger(c.value).ToString(), c.expected) << c.value;
    // Neither value has a whole number to convert to: not-a-number becomes 0 and infinity is
    // capped at the largest finite double.
    EXPECT_EQ(NumberProcess::DoubleToBigInteger(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(NumberProcess::DoubleToBigInteger(std::numeric_limits<double>::infinity()),
              BigInteger::FromDouble(std::numeric_limits<double>::max()));
}

} // namespace
