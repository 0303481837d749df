// The stat engines of the battle modes beside the stage battle's: each is its own live instance, folds
// the base attack without the pets, computes only the attack numbers and leaves the economy at its
// defaults.
#include <gtest/gtest.h>

#include <functional>

#include "StatWorld.h"
#include "game/battle/NumberArenaHeroController.h"
#include "game/battle/NumberArenaOfFallenAngelController.h"
#include "game/battle/NumberArenaOtherController.h"
#include "game/battle/NumberPurgatoryController.h"
#include "game/battle/NumberRaidController.h"
#include "game/battle/NumberRuneDungeonController.h"
#include "game/model/CostumeDataModel.h"

using namespace game;

namespace {

struct Mode {
    const char* name;
    std::function<NumberProcess&(engine::SceneObject&)> add;
    std::function<NumberProcess*()> instance;
};

template <class T> Mode Of(const char* name) {
    return {name, [](engine::SceneObject& object) -> NumberProcess& { return object.AddComponent<T>(); },
            []() -> NumberProcess* { return T::Instance(); }};
}

const Mode kModes[] = {
    Of<NumberArenaHeroController>("arena hero"),
    Of<NumberArenaOtherController>("arena opponent"),
    Of<NumberArenaOfFallenAngelController>("fallen angel"),
    Of<NumberPurgatoryController>("purgatory"),
    Of<NumberRaidController>("raid"),
    Of<NumberRuneDungeonController>("rune dungeon"),
};

class NumberModeTest : public testsupport::StatWorld {
protected:
    void SetUp() override {
        Small();
        // Sources the mode engines must leave out (pets, accessory pet bonus) or never compute (gold,
        // berserk, hit points, boss attack), beside ones they compute (attack speed, torch skill rate).
        Pet("pet_a", "3");
        Pet("pet_b", "2");
        user().AccessoryPetAttackBonus = 2;
        Relic("relic_b", RelicType::BERSERK_POINT, "-150");
        user().CostumeBodyBuff[static_cast<size_t>(COSTUME_BUFF::ATTACKSPEED)] = 1.5f;
        user().TorchSkillBonus = 2;
        user().TorchBossAttackBonus = 3;
    }
    static void StageInputs(NumberProcess& numbers) {
        numbers.GoldIncomeByEnemy = 500;
        numbers.GoldIncomeByBestEnemy = 1000;
        numbers.MonsterHPByEnemy = 1000;
        numbers.BossHPByEnemy = 10000;
    }
};

TEST_F(NumberModeTest, EachModeIsItsOwnInstanceAndFoldsNoPets) {
    StageInputs(*stage);
    stage->Refresh();
    // 1000 × weapon 1.5 × pets 5 × accessories 2 (the pet bonus).
    EXPECT_EQ(stage->FinalBaseAttackDamage, 15000);
    EXPECT_EQ(stage->FinalGoldIncome, 600 * 5);
    for (const auto& mode : kModes) {
        auto& numbers = mode.add(engine::SceneObject::Create(mode.name));
        EXPECT_EQ(mode.instance(), &numbers) << mode.name;
        EXPECT_FALSE(numbers.showLogs) << mode.name;
        numbers.Setting(backend->user, backend->inventory);
        StageInputs(numbers);
        numbers.Refresh();
        // The pet factors are set but not folded.
        EXPECT_EQ(numbers.BaseAttackMultiplierByPet, 5.0) << mode.name;
        EXPECT_EQ(numbers.BaseAttackMultiplierByAccessoryPet, 2.0) << mode.name;
        EXPECT_EQ(numbers.FinalBaseAttackDamage, 1500) << mode.name;
        EXPECT_EQ(numbers.FinalCriticalAttackDamage, 22500) << mode.name; // 1500 × 150 % × 10
        EXPECT_EQ(numbers.FinalAttackSpeed, 1.5f) << mode.name;
        EXPECT_EQ(numbers.DPA, 1500) << mode.name;
        EXPECT_EQ(numbers.DPS, 1500 * 2 * 3) << mode.name; // × 2 without a speed buff, × attack speed 1.5
        EXPECT_EQ(numbers.FinalSkill1DemageRate, 2.0) << mode.name;
        // Berserk, gold, hit points and boss attack keep their defaults.
        EXPECT_EQ(numbers.FinalGoldIncome, 0) << mode.name;
        EXPECT_EQ(numbers.FinalBestGoldIncome, 0) << mode.name;
        EXPECT_EQ(numbers.FinalMonsterHP, 1) << mode.name;
        EXPECT_EQ(numbers.FinalBossHP, 10) << mode.name;
        EXPECT_EQ(numbers.FinalBerserkTargetPoint, 1000.0f) << mode.name;
        EXPECT_EQ(numbers.FinalBerserkTime, 5.0f) << mode.name;
        EXPECT_EQ(numbers.FinalBossAttackDamage, 0.0) << mode.name;
    }
    // Each mode's refresh left the stage instance alone.
    EXPECT_EQ(NumberMainController::Instance(), stage);
    EXPECT_EQ(stage->FinalBaseAttackDamage, 15000);
}

TEST_F(NumberModeTest, ModeHitPointsStartAtZero) {
    auto& purgatory = engine::SceneObject::Create("Purgatory").AddComponent<NumberPurgatoryController>();
    auto& rune = engine::SceneObject::Create("Rune").AddComponent<NumberRuneDungeonController>();
    EXPECT_EQ(purgatory.FinalPurgatoryBossHP, 0);
    EXPECT_EQ(rune.RuneMobHP, 0);
    EXPECT_EQ(rune.FinalRuneMobHP, 0);
}

TEST_F(NumberModeTest, RefreshRuneHandsTheSetHitPointsOnAndNothingElse) {
    auto& rune = engine::SceneObject::Create("Rune").AddComponent<NumberRuneDungeonController>();
    rune.Setting(backend->user, backend->inventory);
    rune.Refresh();
    const BigInteger base = rune.FinalBaseAttackDamage;
    const BigInteger dps = rune.DPS;
    rune.RuneMobHP = 12345;
    rune.showLogs = true; // the debug lines change nothing either
    rune.RefreshRune();
    rune.showLogs = false;
    EXPECT_EQ(rune.FinalRuneMobHP, 12345);
    EXPECT_EQ(rune.RuneMobHP, 12345);
    EXPECT_EQ(rune.FinalBaseAttackDamage, base);
    EXPECT_EQ(rune.DPS, dps);
    EXPECT_EQ(rune.FinalMonsterHP, 1);
    rune.Refresh(); // a refresh does not touch the monsters' hit points
    EXPECT_EQ(rune.FinalRuneMobHP, 12345);
}

} // namespace
