// The late-game player of LateGamePlayer.h after one refresh of the stage engine, against numbers worked
// out by hand from the sample rows. "[n]" is a fractional factor as n hundredths (× n ÷ 100), "×k" a
// whole factor, "%p" a percent step.
#include <gtest/gtest.h>

#include <cstdint>
#include <iomanip>
#include <sstream>
#include <string>
#include <type_traits>
#include <variant>

#include "LateGamePlayer.h"
#include "engine/SceneObject.h"
#include "game/battle/NumberArenaHeroController.h"
#include "game/battle/NumberArenaOtherController.h"
#include "game/battle/NumberMainController.h"
#include "model/RecordsWorld.h"
#include "support/TitleData.h"

using namespace game;

namespace {

using Field = std::variant<BigInteger NumberProcess::*, double NumberProcess::*, float NumberProcess::*,
                           int64_t NumberProcess::*, int32_t NumberProcess::*>;

struct Golden {
    const char* name;
    Field field;
    const char* expected; // the integer, or the float or double exactly as it reads back
};

std::string Text(const NumberProcess& numbers, const Field& field) {
    return std::visit(
        [&](auto member) {
            const auto& value = numbers.*member;
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, BigInteger>)
                return value.ToString();
            else {
                std::ostringstream text;
                text << std::setprecision(17) << value;
                return text.str();
            }
        },
        field);
}

bool Matches(const NumberProcess& numbers, const Golden& g) {
    return std::visit(
        [&](auto member) {
            const auto& value = numbers.*member;
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, BigInteger>)
                return value.ToString() == g.expected;
            else if constexpr (std::is_floating_point_v<T>)
                return static_cast<double>(value) == std::stod(g.expected);
            else
                return std::to_string(value) == g.expected;
        },
        g.field);
}

using N = NumberProcess;

// clang-format off
const Golden kStage[] = {
    // Level 100 past the table: l = 90, h = 45; 100 × 89850 ÷ 10000 = 898, × 89850 ÷ 10000 (1.05^45 = 8.9850...).
    {"BaseAttackByUpgrade", &N::BaseAttackByUpgrade, "8068"},
    // Normal basic attack level 50: 5 + round(1.5 × 49 = 73.5) = 5 + 74, half to even.
    {"BaseAttackMultiplierByBasicAttack", &N::BaseAttackMultiplierByBasicAttack, "79"},
    // weapon_08 level 20: 12 + 12 ÷ 100 × 19.
    {"BaseAttackMultiplierByWeapon", &N::BaseAttackMultiplierByWeapon, "14.28"},
    // relic_02 level 10 plus 3 bonus-stat levels: 5 × 13.
    {"BaseAttackMultiplierByRelic", &N::BaseAttackMultiplierByRelic, "65"},
    // pet_05 level 11 (5 + 0.05 × 10 = 5.5) plus pet_04 level 1 (3).
    {"BaseAttackMultiplierByPet", &N::BaseAttackMultiplierByPet, "8.5"},
    // Attack tier 4 = 75, plus 10 for the newbie bundle.
    {"BaseAttackMultiplierByBuff", &N::BaseAttackMultiplierByBuff, "85"},
    // mercenary_03 level 5: 2.5 + 0.025 × 4.
    {"BaseAttackMultiplierByMercenary", &N::BaseAttackMultiplierByMercenary, "2.6"},
    // The bound profile is the signed-in one: the wing records count, not the saved total 40.
    // Owned stat 1: A sub-rank 2 = 10 + 2 × 10 = 30, E sub-rank 3 = 1 + 3 × 1 = 4; body level 4 gives 5.
    {"BaseAttackMultiplierByWingBody", &N::BaseAttackMultiplierByWingBody, "5"},
    {"BaseAttackMultiplierByWing", &N::BaseAttackMultiplierByWing, "170"},
    // 8068 [1428] 115211 ×65 7488715 [850] 63654077 ×85 5410596545 [260] 14067551017 ×170 2391483672890
    // rune 1.15f [115, scaled in float] 2750206223823; aura 1.2f + 0.35f = 1.5500001 [155] 4262819646925;
    // body 1.3f widens to 1.29999995 [129] 5499037344533; weapon 1.25f [125] 6873796680666;
    // orb 1.005 × 100 = 100.4999... [100]: no change; enchant 1.35 [135] 9279625518899;
    // accessories 1.2 × 1.1 × 1.05 × 1.5 × 1.3 = 2.7027 [270] 25054988901027; torch [125] 31318736126283;
    // knight road 1.45 [145] 45412167383110; echo 1.6 [160].
    {"FinalBaseAttackDamage", &N::FinalBaseAttackDamage, "72659467812976"},

    // Critical level 40: l = 30, h = 15; 240 × 20789 ÷ 10000 = 498, × 20789 ÷ 10000.
    {"CriticalAttackPercentByUpgrade", &N::CriticalAttackPercentByUpgrade, "1035"},
    // Level 30: 10 + round(3 × 29).
    {"CriticalMultiplierByBasicAttack", &N::CriticalMultiplierByBasicAttack, "97"},
    // relic_03 level 20 + 3: 3 × 23.
    {"CriticalMultiplierByRelic", &N::CriticalMultiplierByRelic, "69"},
    // 0.6 + 0.3 is below 1 and is floored as a whole.
    {"CriticalMultiplierByAura", &N::CriticalMultiplierByAura, "1"},
    // Every tier: orb 1.4 [140], knight road 1.1 [110], echo 1.15 × 100 = 114.99999... [114].
    {"AllCriticalAttackMultiplierByEcho", &N::AllCriticalAttackMultiplierByEcho, "1.15"},
    // %1035 752025491864301 ×69 51889758938636769 rune 1.25f [125] 64862198673295961 aura [100]
    // body 1.1f [110] 71348418540625557 weapon 1.2f [120] 85618102248750668 orb [140] 119865343148250935
    // enchant 1.2 [120] 143838411777901122 accessory 1.15 [114] 163975789426807279 torch 1.5 [150]
    // 245963684140210918 knight road [110] 270560052554232009 echo [114] 308438459911824490 ×10.
    {"FinalCriticalAttackDamage", &N::FinalCriticalAttackDamage, "3084384599118244900"},
    // Level 150: (150 − 10) × 0.005 + 0.10 in float.
    {"FinalCriticalChance", &N::FinalCriticalChance, "0.800000011920929"},

    // Level 30: l = 20, h = 10; 380 × 16288 ÷ 10000 = 618, × 16288 ÷ 10000.
    {"SuperAttackPercentByUpgrade", &N::SuperAttackPercentByUpgrade, "1006"},
    // relic_04 is not owned: the 3 bonus-stat levels make one, 3 × 3.
    {"SuperAttackMultiplierByRelic", &N::SuperAttackMultiplierByRelic, "9"},
    // max(0.5, 1) + 0.3 in float: only the first term is floored.
    {"SuperAttackMultiplierByAura", &N::SuperAttackMultiplierByAura, "1.2999999523162842"},
    // Nothing enchanted (0) counts 1.
    {"SuperAttackMultiplierByEnchantScroll", &N::SuperAttackMultiplierByEnchantScroll, "1"},
    // %1006 31028909067129543694 ×9 279260181604165893246 rune 1.1f [110] 307186199764582482570
    // aura [129] 396270197696311402515 body 1.05f [104] 412121005604163858615 weapon [100] orb [140]
    // 576969407845829402061 enchant [100] accessory 1.1 [110] 634666348630412342267 knight road [110]
    // 698132983493453576493 echo [114].
    {"FinalSuperAttackDamage", &N::FinalSuperAttackDamage, "795871601182537077202"},
    // Level 60: 50 × 0.005 + 0.045.
    {"FinalSuperChance", &N::FinalSuperChance, "0.29500001668930054"},

    // Level 25: l = 15, h = 7; 570 × 14774 ÷ 10000 = 842, × 14071 ÷ 10000.
    {"UltimateAttackPercentByUpgrade", &N::UltimateAttackPercentByUpgrade, "1184"},
    // legendary_relic_02 level 7: 0 + 0.5 × 7.
    {"UltimateAttackMultiplierByLegendaryRelic", &N::UltimateAttackMultiplierByLegendaryRelic, "3.5"},
    // %1184 9423119758001238994071 legendary [350] 32980919153004336479248 rune 1.2f [120]
    // 39577102983605203775097 aura 1.5f + 0.25f [175] 69259930221309106606419 body [100] weapon 1.15f
    // [114] 78956320452292381531317 orb [140] 110538848633209334143843 enchant 1.1 [110]
    // 121592733496530267558227 accessory 1.2 [120] 145911280195836321069872 knight road [110]
    // 160502408215419953176859 echo [114].
    {"FinalUltimateAttackDamage", &N::FinalUltimateAttackDamage, "182972745365578746621619"},
    {"FinalUltimateChance", &N::FinalUltimateChance, "0.18599998950958252"},

    // Level 20: l = 10, h = 5; 760 × 12762 ÷ 10000 = 969, × 12762 ÷ 10000.
    {"HyperAttackPercentByUpgrade", &N::HyperAttackPercentByUpgrade, "1236"},
    // %1236 2261543132718553308243210 rune 1.3f [130] 2940006072534119300716173 aura 2 + 0.5 [250]
    // 7350015181335298251790432 body 1.2f [120] 8820018217602357902148518 weapon [100] orb [140]
    // 12348025504643301063007925 enchant 1.15 [114] 14076749075293363211829034 accessory 1.25 [125]
    // 17595936344116704014786292 knight road [110] 19355529978528374416264921 echo [114].
    {"FinalHyperAttackDamage", &N::FinalHyperAttackDamage, "22065304175522346834542009"},
    {"FinalHyperChance", &N::FinalHyperChance, "0.12699998915195465"},

    // Level 15: l = 5, h = 2; 950 × 11576 ÷ 10000 = 1099, × 11025 ÷ 10000.
    {"ExceedAttackPercentByUpgrade", &N::ExceedAttackPercentByUpgrade, "1211"},
    // %1211 267210833565575620166303728 orb [140] 374095166991805868232825219 enchant 1.25 [125]
    // 467618958739757335291031523 accessory 1.3 [130] 607904646361684535878340979 knight road [110]
    // 668695110997852989466175076 echo [114].
    {"FinalExceedAttackDamage", &N::FinalExceedAttackDamage, "762312426537552407991439586"},
    {"FinalExceedChance", &N::FinalExceedChance, "0.06799999624490738"},

    // Level 12: l = 2, h = 1; 1400 × 10500 ÷ 10000 = 1470, × 10500 ÷ 10000.
    {"UnlimitedAttackPercentByUpgrade", &N::UnlimitedAttackPercentByUpgrade, "1543"},
    // %1543 11762480741474433655307912811 orb [140] 16467473038064207117431077935 enchant 1.3 [130]
    // 21407714949483469252660401315 accessory 1.35 [135] 28900415181802683491091541775 knight road
    // [110] 31790456699982951840200695952 echo [114].
    {"FinalUnlimitedAttackDamage", &N::FinalUnlimitedAttackDamage, "36241120637980565097828793385"},
    {"FinalUnlimitedChance", &N::FinalUnlimitedChance, "0.01899999938905239"},

    // relic_05 level 15: −100 − 10 × 15 = −250 added to 1000.
    {"FinalBerserkTargetPoint", &N::FinalBerserkTargetPoint, "750"},
    // class_05's BerserkPower 1.2 as a float.
    {"FinalBerserkChargeSpeed", &N::FinalBerserkChargeSpeed, "1.2000000476837158"},
    // relic_06 level 5: 2 + 0.5 × 5 = 4.5, plus 10.
    {"FinalBerserkTime", &N::FinalBerserkTime, "14.5"},
    // Costume body 1.1f × weapon 1.05f × class_05 1.1f, in float.
    {"FinalAttackSpeed", &N::FinalAttackSpeed, "1.2704999446868896"},

    // Gold wings: owned stat 2, A sub-rank 1 = 2 + 2 = 4 and E sub-rank 0 = 1, times the body's 5.
    {"GoldIncomeMuliplierByWing", &N::GoldIncomeMuliplierByWing, "25"},
    // 0.999 has no floor and acts as 0.99.
    {"GoldIncomeMultiplierByAccessory", &N::GoldIncomeMultiplierByAccessory, "0.999"},
    // Stage 40 pays 12248: class_05 level 10 (3 + 0.03 × 9 = 3.27) [327] 40050, relic_01 level 4 ×20
    // 801000, pets [850] 6808500, gold tier 3 = 25 + 10 ×35 238297500, wings ×25 5957437500, rune 1.4f
    // [140] 8340412500, aura max(1.1, 1) + 0.2 [130] 10842536250, body 1.5f [150] 16263804375, weapon
    // [100], enchant 1.45 [145] 23582516343, accessory 0.999 [99] 23346691179, torch 1.3 [130].
    {"FinalGoldIncome", &N::FinalGoldIncome, "30350698532"},
    // relic_07 level 5: 50 + 10 × 5 = 100 %: %200 60701397064 ×35 2124548897240 ×100 212454889724000,
    // body 1.2f [120] 254945867668800, weapon 1.1f [110] 280440454435680, enchant 1.2 [120]
    // 336528545322816, accessory 1.4 [140].
    {"FinalBerserkGoldIncome", &N::FinalBerserkGoldIncome, "471139963451942"},
    // × 60 × 14697 (stage 41's gold) ÷ 12248 = 415460642571191494440 ÷ 12248.
    {"FinalBestGoldIncome", &N::FinalBestGoldIncome, "33920692567863446"},
    // 14697 best class [327] 48059 ×20 961180 best pet pet_05 5.5 [550] 5286490 ×35 185027150 %200
    // 370054300 ×35.
    {"FinalTrophyGoldIncome", &N::FinalTrophyGoldIncome, "12951900500"},
    // relic_08 level 6: 20 + 5 × 6 = 50 %.
    {"FinalSupplyBoxIncome", &N::FinalSupplyBoxIncome, "50881038851795169"},
    // (1.5 + 1.25) × 0.01f + relic_09 level 4 (1 + 0.5 × 4 = 3) ÷ 100 in float.
    {"FinalFarmingChance", &N::FinalFarmingChance, "0.05749999871477485"},
    // Accessory 1.5 × 0.05f.
    {"FinalEnchantScrollFarmingChance", &N::FinalEnchantScrollFarmingChance, "0.07500000111758709"},
    // Stage 40: 737155488 × (100 + relic_10 level 5: −10 − 2 × 5 = −20) ÷ 100.
    {"FinalMonsterHP", &N::FinalMonsterHP, "589724390"},
    // 7371554880 × (100 + relic_11 level 10: −5 − 10 = −15) ÷ 100.
    {"FinalBossHP", &N::FinalBossHP, "6265821648"},
    {"FinalBossAttackDamage", &N::FinalBossAttackDamage, "2.5"},

    // Basic-attack powers m = 79, 97, 101, 74, 63, 48, 45 (super level 20: 15 + round(85.5) = 15 + 86;
    // hyper level 6: 25 + round(37.5) = 25 + 38; unlimited level 2: 35 + round(10.5) = 35 + 10).
    // Terms D(k) × m(0)…m(k) ÷ 100^(k+1) × n ÷ 100, n the hundredths of the stop chance in float:
    // k0 57400979572251, 1 − 0.8f = 0.19999999 [19] 10906186118727; k1 2363563918304311066,
    // 0.8 × 0.705 [56] 1323595794250414196; k2 615975172066039943882 [19] 117035282692547589337;
    // k3 104794459841820773368915 [3] 3143833795254623201067; k4 to k6 stop below 1 %: [0].
    {"DPA", &N::DPA, "3262192684647607323327"},
    // × 2, then 1.2705f × 4 (speed tier) × 100 = 508.19998 [508].
    {"DPS", &N::DPS, "33143877676019690405002"},
    // Body × weapon × enchant × torch 1.2, in double with the floats widened.
    {"FinalSkill1DemageRate", &N::FinalSkill1DemageRate, "2.3760001459121725"},   // 1.2f × 1.1f × 1.5
    {"FinalSkill2DemageRate", &N::FinalSkill2DemageRate, "1.9499999284744263"},   // 1 × 1.3f × 1.25
    {"FinalSkill3DemageRate", &N::FinalSkill3DemageRate, "2.414999949932098"},    // 1.15f × 1 × 1.75
    {"FinalSkillEx1DemageRate", &N::FinalSkillEx1DemageRate, "2.4"},              // 1 × 1 × 2
    {"FinalSkillEx2DemageRate", &N::FinalSkillEx2DemageRate, "1.9800000786781313"}, // 1.25f × 1.2f × 1.1
    {"FinalSkillEx3DemageRate", &N::FinalSkillEx3DemageRate, "1.6379999256134032"}, // 1 × 1.05f × 1.3
};
// clang-format on

class NumberGoldenTest : public testsupport::RecordsWorld {
protected:
    NumberGoldenTest() {
        auto status = balance->LoadTitleData(testsupport::SampleTitleData());
        EXPECT_TRUE(status) << status.error;
        testsupport::LateGamePlayer::Build(*backend, *balance);
        stage = &engine::SceneObject::Create("Numbers").AddComponent<NumberMainController>();
        stage->Setting(backend->user, backend->inventory);
        testsupport::LateGamePlayer::StageInputs(*stage, *balance);
    }
    NumberMainController* stage = nullptr;
};

TEST_F(NumberGoldenTest, LateGamePlayerAfterOneRefresh) {
    stage->Refresh();
    for (const auto& g : kStage)
        EXPECT_TRUE(Matches(*stage, g)) << g.name << " = " << Text(*stage, g.field);
}

TEST_F(NumberGoldenTest, FactorsThatActLessThanTheyRead) {
    stage->Refresh();
    const BigInteger base = stage->FinalBaseAttackDamage;
    const BigInteger gold = stage->FinalGoldIncome;
    user().OrbAttackBonus = 1;        // 1.005 was 100 hundredths already
    user().AccessoryGoldBonus = 0.99; // 0.999 was 99 hundredths already
    stage->Refresh();
    EXPECT_EQ(stage->FinalBaseAttackDamage, base);
    EXPECT_EQ(stage->FinalGoldIncome, gold);
    user().OrbAttackBonus = 1.01;
    stage->Refresh();
    EXPECT_GT(stage->FinalBaseAttackDamage, base);
}

TEST_F(NumberGoldenTest, AnOpponentCountsItsSavedWingTotal) {
    // The same records through a mode engine: no pets, no accessory pet bonus, the wing records (170).
    auto& hero = engine::SceneObject::Create("Hero").AddComponent<NumberArenaHeroController>();
    hero.Setting(backend->user, backend->inventory);
    hero.Refresh();
    EXPECT_EQ(hero.BaseAttackMultiplierByWing, 170);
    // 8068 [1428] 115211 ×65 7488715 ×85 636540775 [260] 1655006015 ×170 281351022550 [115] 323553675932
    // [155] 501508197694 [129] 646945575025 [125] 808681968781 [100] [135] 1091720657854
    // accessories without the pet bonus 1.8018 [180] 1965097184137 [125] 2456371480171 [145]
    // 3561738646247 [160].
    EXPECT_EQ(hero.FinalBaseAttackDamage.ToString(), "5698781833995");

    // The same profile as an opponent's record is not the signed-in one: its saved total 40 replaces
    // the wings.
    auto opponent = std::make_shared<UserModel>();
    testsupport::LateGamePlayer::Profile(*opponent);
    auto& other = engine::SceneObject::Create("Other").AddComponent<NumberArenaOtherController>();
    other.Setting(opponent, backend->inventory);
    other.Refresh();
    EXPECT_EQ(other.BaseAttackMultiplierByWing, 40);
    EXPECT_EQ(other.BaseAttackMultiplierByWingBody, 0); // not touched for an opponent
    // As the hero's up to ×40 in place of ×170: 1655006015 ×40 66200240600 [115] 76130276690 [155]
    // 118001928869 [129] 152222488241 [125] 190278110301 [135] 256875448906 [180] 462375808030 [125]
    // 577969760037 [145] 838056152053 [160].
    EXPECT_EQ(other.FinalBaseAttackDamage.ToString(), "1340889843284");
}

} // namespace
