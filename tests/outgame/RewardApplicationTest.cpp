// Items granted by id mirrored in the local copies: the device-kept families (and whether the sync must
// carry them) and the dispatch by road.
#include <gtest/gtest.h>

#include "game/backend/RewardApplication.h"
#include "game/outgame/RecordLookup.h"
#include "outgame/GrowthWorld.h"

namespace {

using game::rewards::GrantRoad;
using game::rewards::ApplyGrantedItem;
using game::rewards::PostGetInventoryItem;
using game::lookup::FindById;

// The cases use client and inventory() from the base class and call the grant functions directly,
// so each expectation reads the local copy right after the call.
class RewardApplication : public testsupport::GrowthWorld {};

// Each family is granted an id and its record is then read from the list that must hold it. The
// weapon gets a second grant as well, with the same record pointer read before and after, so the
// copies must be added to the existing record and not to a replacement.
TEST_F(RewardApplication, GearAndCompanionsAreMadeOnceThenGainCopies) {
    // The starting inventory must lack this weapon. With a record already there, the first grant
    // would only add copies, and the level and new-mark checks would test nothing.
    ASSERT_FALSE(FindById(inventory().WeaponList, "weapon_03"));
    EXPECT_TRUE(PostGetInventoryItem(*client, "weapon_03", 3));
    auto weapon = FindById(inventory().WeaponList, "weapon_03");
    ASSERT_TRUE(weapon);
    EXPECT_EQ(weapon->Count, 3);
    EXPECT_EQ(weapon->Level, 3) << "a new weapon starts at the level of its copies";
    EXPECT_TRUE(weapon->IsNew);
    // Both fields get values the first grant would not write. If the second grant reset the level
    // to the copies it would read 5, and if it marked the weapon again IsNew would be true.
    weapon->Level = 7;
    weapon->IsNew = false;
    EXPECT_TRUE(PostGetInventoryItem(*client, "weapon_03", 2));
    EXPECT_EQ(weapon->Count, 5);
    EXPECT_EQ(weapon->Level, 7);
    EXPECT_FALSE(weapon->IsNew);
    EXPECT_EQ(inventory().WeaponList.back(), weapon) << "a new record goes at the end";

    // The type is the number in the id less one: relic_04 gives 3, and legendary_relic_02 below
    // gives 1.
    EXPECT_TRUE(PostGetInventoryItem(*client, "relic_04", 2));
    auto relic = FindById(inventory().RelicList, "relic_04");
    ASSERT_TRUE(relic);
    EXPECT_EQ(relic->Count, 2);
    EXPECT_EQ(relic->RelicType, static_cast<game::RelicType>(3));
    // 18 characters: not a relic, a legendary relic
    EXPECT_TRUE(PostGetInventoryItem(*client, "legendary_relic_02", 1));
    auto legendary = FindById(inventory().LegendaryRelicList, "legendary_relic_02");
    ASSERT_TRUE(legendary);
    EXPECT_EQ(legendary->LegendaryRelicType, static_cast<game::LegendaryRelicType>(1));
    // The legendary id also contains the word relic, so a match that is too loose would file it in
    // both lists.
    EXPECT_FALSE(FindById(inventory().RelicList, "legendary_relic_02"));

    ASSERT_FALSE(FindById(inventory().ClassList, "class_04"));
    EXPECT_TRUE(PostGetInventoryItem(*client, "class_04", 2));
    auto klass = FindById(inventory().ClassList, "class_04");
    ASSERT_TRUE(klass);
    EXPECT_EQ(std::make_pair(klass->Count, klass->Level), std::make_pair(2, 2));
    // The relic came with 2 copies, so level 1 tells its rule apart from the one for weapons and
    // classes, where 2 copies give level 2.
    EXPECT_EQ(relic->Level, 1) << "a new relic starts at level 1 whatever its copies";

    EXPECT_TRUE(PostGetInventoryItem(*client, "pet_03", 1));
    auto pet = FindById(inventory().PetList, "pet_03");
    ASSERT_TRUE(pet);
    EXPECT_EQ(std::make_tuple(pet->Count, pet->Level, pet->GoldLevelUpCount), std::make_tuple(1, 1, 0));
}

// The return value answers whether the id belongs to a device-kept family, not whether anything
// was added: weapon_99 returns true and leaves the list as it was.
TEST_F(RewardApplication, WhatBelongsToADeviceKeptFamily) {
    const size_t weapons = inventory().WeaponList.size();
    const int64_t stones = inventory().EnhanceStone;
    const struct {
        const char* id;
        bool family;
    } cases[] = {
        {"weapon_99", true},       // a weapon the table lacks: nothing added, still the sync's
        {"enhanceStone", true},    // the 64-bit counter
        {"EnhanceStone", false},   // ids are exact
        {"gold", false},           // no family of this step
        {"something_else", false},
    };
    for (const auto& c : cases) EXPECT_EQ(PostGetInventoryItem(*client, c.id, 4), c.family) << c.id;
    EXPECT_EQ(inventory().WeaponList.size(), weapons);
    // Two spellings of the id were granted 4 each. A rise of 4, not 8, shows that the capitalised
    // one left the counter alone.
    EXPECT_EQ(inventory().EnhanceStone, stones + 4);
}

TEST_F(RewardApplication, TheFirstScrollOfAnIdMarksItsKindNew) {
    auto& scrolls = *client->ScrollInventory();
    // Emptying the list makes the next ClassScroll_07 the first of its id, and the marks start
    // lowered.
    scrolls = {};
    EXPECT_TRUE(PostGetInventoryItem(*client, "ClassScroll_07", 2));
    EXPECT_TRUE(scrolls.IsNewClassScrollObtained);
    EXPECT_FALSE(scrolls.IsNewWeaponScrollObtained);
    // Lowered by hand, as if the player had seen it, so that a second grant raising it again would
    // show.
    scrolls.IsNewClassScrollObtained = false;
    EXPECT_TRUE(PostGetInventoryItem(*client, "ClassScroll_07", 3));
    // Both grants share one entry, 2 + 3 = 5, instead of adding a second entry with the same id.
    ASSERT_EQ(scrolls.OwnedScrollList.size(), 1u);
    EXPECT_EQ(scrolls.OwnedScrollList[0].Count, 5);
    EXPECT_FALSE(scrolls.IsNewClassScrollObtained) << "only the first of an id";
}

// The same id can take a different path on each road. Each row names the three outcome flags it
// expects, and the totals at the end show which rows also changed the local copy.
TEST_F(RewardApplication, TheDispatchByRoad) {
    inventory().Feather = 10;
    inventory().Gem(100);
    const int32_t echoStones = inventory().EchoStone;
    const game::BigInteger gold = inventory().Gold;
    struct Case {
        GrantRoad road;
        const char* id;
        bool sync, load, failed;
    };
    // The rows run in order on one inventory and their effects add up. A new row with feather,
    // gem, echo_stone or gold can therefore change the sums checked after the loop.
    const Case cases[] = {
        {GrantRoad::OneMail, "feather", false, false, false},
        {GrantRoad::DailyReward, "feather", false, true, false}, // comes with the inventory reload
        {GrantRoad::DailyReward, "gem", false, false, false},
        {GrantRoad::OneMail, "echo_stone", true, false, false},  // one mail: through the device-kept step
        {GrantRoad::AllMails, "echo_stone", false, false, false},
        {GrantRoad::AllMails, "Costume_Body_03", false, true, false},
        {GrantRoad::OneMail, "rune_99_99_99", false, false, true}, // a rune the balance lacks
        {GrantRoad::DailyReward, "gold", true, false, false},
        {GrantRoad::DailyReward, "weapon_04", true, false, false},
    };
    for (const Case& c : cases) {
        const auto outcome = ApplyGrantedItem(*client, c.road, c.id, 5);
        EXPECT_EQ(std::make_tuple(outcome.isSyncInventory, outcome.isInventoryLoad, outcome.failed),
                  std::make_tuple(c.sync, c.load, c.failed))
            << c.id << " by road " << static_cast<int>(c.road);
    }
    // Two rows grant 5 feathers each, but the daily one asks for an inventory load instead of
    // adding them here: 10 + 5, not 10 + 10.
    EXPECT_EQ(inventory().Feather, 15) << "only the mail's feathers are mirrored";
    EXPECT_EQ(inventory().Gem(), 105);
    // Both roads add 5 locally, yet only the single mail asks for a sync, so the flag alone does
    // not tell whether the count moved.
    EXPECT_EQ(inventory().EchoStone, echoStones + 10) << "both echo-stone grants";
    EXPECT_EQ(inventory().Gold, gold + game::BigInteger(5)) << "a daily day of gold is paid on the device";
}

} // namespace
