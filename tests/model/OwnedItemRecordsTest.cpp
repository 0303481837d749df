/*
 * Checks the records of owned items: orbs, auras, runes, accessories and scrolls. Each combines
 * per-player data, often text key-value pairs from the backend, with a balance row that holds the
 * base numbers. The tests put rows into the world's balance tables, build a record and compare its
 * derived powers, prices and caps. Many cases aim at missing rows, unreadable text and extreme
 * levels, where a record must fall back to a fixed value.
 */
#include <gtest/gtest.h>

#include <limits>

#include <map>
#include <string>

#include "game/shell/Numbers.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/AccessoryModel.h"
#include "game/model/AuraInstanceModel.h"
#include "game/model/EnchantSlotModel.h"
#include "game/model/OrbModel.h"
#include "game/model/OrbRequestModels.h"
#include "game/model/RuneInstanceModel.h"
#include "game/model/ScrollInventoryModel.h"
#include "model/RecordsWorld.h"

namespace game {
namespace {

class OwnedItemRecordsTest : public testsupport::RecordsWorld {
protected:
    // The id and critical power are the same in every call, so a test varies only the attack and
    // the price. The returned row is handed straight to the orb.
    std::shared_ptr<OrbInfoModel> OrbRow(double attack, int64_t cost = 100) {
        OrbInfoModel row;
        row.Id = "orb_03_01";
        row.AttackPower = attack;
        row.AllcritiaclPower = 2.5;
        row.GoldLevelupCost = BigInteger(cost);
        return AddRow(balance->OrbInfo, row);
    }
};

TEST_F(OwnedItemRecordsTest, OrbCountsAndPowers) {
    OrbModel orb(OrbRow(12.125));
    EXPECT_EQ(orb.Count(), 0);
    orb.AddCount(3);
    // The count leaves out one copy: three added give 2, and an orb with none gives 0, not -1.
    EXPECT_EQ(orb.Count(), 2);
    EXPECT_DOUBLE_EQ(orb.BaseAtkPower(), 12.12); // halves to even

    OrbConfigModel config;
    config.AttackMultiplier = 2;
    config.AllCritMultiplier = 3;
    AddRow(balance->OrbConfig, config);
    OrbModel ten(OrbRow(10));
    ten.Level = 11;
    // Each level above 1 adds 0.1: 10 + 0.1 × 10 = 11. The critical power ignores the level, and
    // the multipliers have no effect at promotion 1.
    EXPECT_DOUBLE_EQ(ten.BaseAtkPower(), 11);
    EXPECT_DOUBLE_EQ(ten.AllCritPower(), 2.5);
    ten.PromotionLevel = 2;
    // Promotion 2 applies each multiplier to its own power: 11 × 2 = 22 and 2.5 × 3 = 7.5.
    EXPECT_DOUBLE_EQ(ten.BaseAtkPower(), 22);
    EXPECT_DOUBLE_EQ(ten.AllCritPower(), 7.5);
    EXPECT_EQ(OrbModel().BaseAtkPower(), 0);
}

TEST_F(OwnedItemRecordsTest, OrbGoldPriceUsesRoundedPowersOfOneAndAHalf) {
    OrbModel orb(OrbRow(1, 100));
    struct Case {
        int32_t level;
        int64_t price;
    };
    // The price is the base plus the base times 1.5^level, with the power rounded to a whole
    // number first. Level 1 rounds 1.5 to 2 and level 2 rounds 2.25 to 2, so both cost 300; level
    // 3 rounds 3.375 to 3 and costs 400.
    for (const Case c : {Case{1, 300}, Case{2, 300}, Case{3, 400}, Case{0, 200}}) {
        orb.Level = c.level;
        EXPECT_EQ(orb.GoldLvUpCost(), BigInteger(c.price)) << c.level;
    }
    orb.Level = 1000; // P^1 × 1.5^0
    // 1.5^1000 is about 1e176 and still fits in a double, so the expected value can be built
    // directly here.
    const BigInteger p = BigInteger::FromDouble(std::pow(1.5, 1000));
    EXPECT_EQ(orb.GoldLvUpCost(), BigInteger(100) + BigInteger(100) * p);
    orb.Level = std::numeric_limits<int32_t>::max(); // beyond any price: refused, not a crash
    // The two fallbacks differ: -1 marks a price that is out of reach, while 0 below means the orb
    // has no row. Callers must not take -1 for a cheap price.
    EXPECT_EQ(orb.GoldLvUpCost(), BigInteger(-1));
    EXPECT_EQ(OrbModel().GoldLvUpCost(), BigInteger(0));
}

TEST_F(OwnedItemRecordsTest, OrbFromTheBackendEntryAndTheBalanceKeys) {
    services::ItemInstance instance;
    instance.RemainingUses = 4;
    // The flag is read without regard to case. No level is stored, so it starts at 1, and four
    // remaining uses give a count of 3.
    instance.CustomData = std::map<std::string, std::string>{{"PrmtLv", "3"}, {"ML", "tRuE"}};
    OrbModel orb(OrbRow(1), instance);
    EXPECT_EQ(orb.Id, "orb_03_01");
    EXPECT_EQ(orb.Level, 1);
    EXPECT_EQ(orb.PromotionLevel, 3);
    EXPECT_TRUE(orb.MergeLock);
    EXPECT_EQ(orb.Count(), 3);

    OrbInfoModel row;
    // Powers may arrive as text or as numbers. The 30-digit cost is far beyond 64 bits, so it must
    // stay a big integer from reading to printing.
    ASSERT_TRUE(FromJson(row, R"({"id":"orb_02_01","rank":"B","attackPower":"1.5","allcriticalPower":2,
                                  "goldLevelupCost":"123456789012345678901234567890"})")
                    .ok());
    EXPECT_EQ(row.GoldLevelupCost.ToString(), "123456789012345678901234567890");
    EXPECT_DOUBLE_EQ(row.AttackPower, 1.5);
    EXPECT_EQ(row.Rank(), ""); // no language tables here

    OrbPromotionLvUpRes reply;
    ASSERT_TRUE(FromJson(reply, R"({"id":"orb","level":2,"count":1,"error":-10011})").ok());
    EXPECT_EQ(reply.error, NetWorkErrorCode::NOT_ENOUGH_COST);
    EXPECT_EQ(ToJson(OrbMergeLockReq{{}, "orb_01", true}), R"({"id":"orb_01","mergeLock":true})");
}

TEST_F(OwnedItemRecordsTest, AuraCustomDataAndStates) {
    AuraBalance row;
    row.ItemId = "aura_01";
    row.reinfoceMaxLevel = 3;
    row.BaseState[static_cast<size_t>(EAURASTATE::GOLD)] = 2.0f;
    row.AddState[static_cast<size_t>(EAURASTATE::GOLD)] = 0.5f;
    AddRow(balance->AuraBalanceInfo, row);

    AuraInstanceModel aura("aura_01", 2);
    // Passing null resets the aura to unused at level 1.
    aura.CustomData(nullptr);
    EXPECT_FALSE(aura.Use);
    EXPECT_EQ(aura.ReinfoceLevel, 1);
    // The stored level counts from zero and the record from one, so "0" gives 1 and "2" gives 3.
    std::map<std::string, std::string> custom{{"Use", "1"}, {"ReinforceLevel", "0"}};
    aura.CustomData(&custom);
    EXPECT_TRUE(aura.Use);
    EXPECT_EQ(aura.ReinfoceLevel, 1);
    // This map has no Use key, and the aura falls back to unused: a call replaces the earlier
    // state instead of merging into it.
    custom = {{"ReinforceLevel", "2"}};
    aura.CustomData(&custom);
    EXPECT_FALSE(aura.Use);
    EXPECT_EQ(aura.ReinfoceLevel, 3);
    // Base plus one step for each level above 1: 2.0 + 0.5 × (3 − 1) = 3.0.
    EXPECT_FLOAT_EQ(aura.CalculationReinforceState(EAURASTATE::GOLD), 3.0f);
    EXPECT_TRUE(aura.IsMaxLevel());
    EXPECT_EQ(AuraInstanceModel("aura_99", 1).CalculationReinforceState(EAURASTATE::GOLD), 0.0f);
}

TEST_F(OwnedItemRecordsTest, AnAuraRowFindsThePlayersAuraOnEveryRead) {
    AuraBalance row;
    row.ItemId = "aura_02";
    EXPECT_EQ(row.OwnModel(), nullptr);
    backend->ownedAuraList.push_back(std::make_shared<AuraInstanceModel>("aura_01", 1));
    backend->ownedAuraList.push_back(std::make_shared<AuraInstanceModel>("aura_02", 1));
    EXPECT_EQ(row.OwnModel(), backend->ownedAuraList[1]);
    // Removing the aura after a successful read is what exposes a cached pointer.
    backend->ownedAuraList.pop_back();
    EXPECT_EQ(row.OwnModel(), nullptr) << "not kept from an earlier read";
}

TEST_F(OwnedItemRecordsTest, AnAuraWithoutACapIsNeverAtItsMaximum) {
    AuraBalance row;
    row.ItemId = "aura_free";
    // A cap of -1 stands for no cap. A plain level-against-cap comparison would report every level
    // as the maximum.
    row.reinfoceMaxLevel = -1;
    AddRow(balance->AuraBalanceInfo, row);
    for (int32_t level : {1, 100, std::numeric_limits<int32_t>::max()}) {
        AuraInstanceModel aura("aura_free", 1);
        aura.ReinfoceLevel = level;
        EXPECT_FALSE(aura.IsMaxLevel()) << level;
    }
}

TEST_F(OwnedItemRecordsTest, RuneFormulas) {
    struct Case {
        int32_t level, power;
        float stat;
        int32_t success;
    };
    // The stat is power + level − 1 and never below 1, so power 0 at level 1 still gives 1. The
    // chance loses 10 points a level: level 8 gives 100 − 70 = 30.
    for (const Case c : {Case{1, 10, 10.0f, 100}, Case{8, 10, 17.0f, 30}, Case{9, 10, 18.0f, 20}, Case{1, 0, 1.0f, 100}}) {
        std::map<std::string, std::string> custom{{"Level", std::to_string(c.level)}};
        RuneInstanceModel rune("rune_01", RuneType::ATTACK, 2, c.power, 1, &custom);
        EXPECT_FLOAT_EQ(rune.StatValue(), c.stat) << c.level;
        EXPECT_EQ(rune.UpgradeSuccessPercentage(), c.success) << c.level;
    }
    RuneRankInfoModel rank;
    rank.Rank = 2;
    EXPECT_EQ(rank.RankTextKey(), "rank_name_04");
}

TEST_F(OwnedItemRecordsTest, StoredLevelsAtTheThirtyTwoBitLimitsStayInRange) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    OrbModel orb(OrbRow(10));
    orb.Level = kMin;
    // The expected value subtracts 1 in double, because kMin − 1 would overflow a 32-bit integer.
    EXPECT_DOUBLE_EQ(orb.BaseAtkPower(), RoundHalfEven(10 + 0.1 * (static_cast<double>(kMin) - 1), 2));
    orb.Level = kMax;
    EXPECT_DOUBLE_EQ(orb.BaseAtkPower(), RoundHalfEven(10 + 0.1 * (static_cast<double>(kMax) - 1), 2));

    std::map<std::string, std::string> custom{{"Level", std::to_string(kMin)}};
    RuneInstanceModel low("rune_01", RuneType::ATTACK, 2, 10, 1, &custom);
    EXPECT_FLOAT_EQ(low.StatValue(), 1.0f);
    // The formula gives about 21 billion here, so it has to be computed in a wider type and
    // clamped to the 32-bit limit.
    EXPECT_EQ(low.UpgradeSuccessPercentage(), kMax) << "not wrapped to a negative chance";
    custom["Level"] = std::to_string(kMax);
    RuneInstanceModel high("rune_01", RuneType::ATTACK, 2, 10, 1, &custom);
    EXPECT_GT(high.StatValue(), 1e9f);
    // However high the level, the chance stops at 20, the value already reached at level 9.
    EXPECT_EQ(high.UpgradeSuccessPercentage(), 20);
}

TEST_F(OwnedItemRecordsTest, AccessoryKindAndOptionValues) {
    // The kind comes from the part after the first underscore, in any letter case. An unknown kind
    // or an id without an underscore gives None.
    EXPECT_EQ(AccessoryModel::ItemTypeOfId("Accessory_ring_01"), GameItemType::RING);
    EXPECT_EQ(AccessoryModel::ItemTypeOfId("Accessory_RiNg"), GameItemType::RING);
    EXPECT_EQ(AccessoryModel::ItemTypeOfId("Accessory_hat_01"), GameItemType::None);
    EXPECT_EQ(AccessoryModel::ItemTypeOfId("nounderscore"), GameItemType::None);

    // The last three numbers are the base, the step and the cap, where a cap of 0 means none.
    // ATTACK at level 59 is 1 + 1 × 59 = 60. COOLTIMEDOWN steps once per 30 levels by integer
    // division: 59 / 30 + 1 = 2, giving 3. An option that is not listed gives 1.
    balance->AccessoryOptionInfo["Accessory_Necklace_01"] = {{{}, AccessoryOption::ATTACK, 1, 1, 0},
                                                             {{}, AccessoryOption::COOLTIMEDOWN, 1, 1, 0},
                                                             {{}, AccessoryOption::BASE_GOLD, 5, 0.5f, 20}};
    AccessoryModel accessory("Accessory_Necklace_01", 59);
    EXPECT_EQ(accessory.ItemType, GameItemType::NECKLACE);
    EXPECT_FLOAT_EQ(accessory.GetPowerValue(AccessoryOption::ATTACK), 60);      // n = 59
    EXPECT_FLOAT_EQ(accessory.GetPowerValue(AccessoryOption::COOLTIMEDOWN), 3); // n = 59 / 30 + 1
    EXPECT_FLOAT_EQ(accessory.GetPowerValue(AccessoryOption::ORB_ATTACK), 1);
    accessory.Level = 100;
    // 5 + 0.5 × 100 would be 55, so the cap of 20 applies.
    EXPECT_FLOAT_EQ(accessory.GetPowerValue(AccessoryOption::BASE_GOLD), 20);

    services::ItemInstance instance;
    instance.ItemId = "Accessory_Ring_02";
    instance.CustomData = std::map<std::string, std::string>{{"Level", "oops"}};
    // An unreadable level falls back to 1, and the record is built without a balance row.
    EXPECT_EQ(AccessoryModel({}, instance).Level, 1);
}

TEST_F(OwnedItemRecordsTest, ScrollsFindTheirRowAndStatCopiesWaitForTheirCall) {
    ScrollEnchantModel row;
    row.Id = "scroll_weapon_b";
    row.Rank = "B";
    row.EnchantEquipment = "Weapon";
    // This list is static and outlives the fixture, so the test empties it below to keep the row
    // from reaching later tests.
    ServerNetworkManager::EnchantScrollList() = {row};
    ScrollItemModel scroll{{}, "scroll_weapon_b", 2};
    EXPECT_EQ(scroll.GetRank(), "B");
    EXPECT_EQ(scroll.GetEnchantEquipment(), "Weapon");
    EXPECT_EQ((ScrollItemModel{{}, "scroll_missing", 1}.GetRank()), "");
    ServerNetworkManager::EnchantScrollList().clear();

    EnchantSlotModel slots;
    ASSERT_TRUE(FromJson(slots, R"({"statSlotData":[{"enchantEquipment":"Class","rank":"A",
                                     "enchantOptionList":[{"buffTypeId":"ATTACK","buffValue":"1.5"}]}]})")
                    .ok());
    // The reference is held across the call below, which has to fill the option in place. Until
    // that call the accessors stay empty although the JSON was read, so code that loads slots must
    // make the call before using them.
    ScrollStatModel& option = slots.statSlotData[0].enchantOptionList[0];
    EXPECT_EQ(option.BuffTypeId(), "");
    slots.statSlotData[0].SetToInternalVariables();
    EXPECT_EQ(option.BuffTypeId(), "ATTACK");
    EXPECT_EQ(option.BuffValue(), "1.5");
}

} // namespace
} // namespace game
