/*
 * Drives one inventory through its public calls and checks what comes back, what the backend
 * client books and which errors are logged. The fixture's world supplies the balance tables, the
 * backend client and the live inventory. Tests usually add balance rows first, then owned records,
 * then query, because several queries join an owned record to its row by id. A log hook, held from
 * SetUp to TearDown, gathers error lines so that a test can count them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordsWorld.h"
#include "engine/Log.h"
#include "game/model/InventoryModel.h"

using namespace game;

namespace {

class InventoryModelTest : public testsupport::RecordsWorld {
protected:
    void SetUp() override {
        // The callback captures this, so the hook has to be gone before the fixture dies; the
        // returned handle is kept for TearDown to remove it. Only error lines are kept.
        hook =
            engine::Log::AddHook([this](const std::string& text, const std::string&, engine::LogType type) {
                if (type == engine::LogType::Error) errors.push_back(text);
            });
    }
    void TearDown() override { engine::Log::RemoveHook(hook); }
    // Only the heart price differs between tests; the other numbers are fixed filler. Costs are
    // passed as text, as the row stores them.
    void PetRow(const std::string& id, const std::string& heartCost) {
        PetInfoModel row;
        row.Id = id;
        row.EffectPower = "1";
        row.GoldLevelupCost = "10";
        row.HeartLevelupCost = heartCost;
        AddRow(balance->PetInfoList, row);
    }
    int hook = 0;
    std::vector<std::string> errors;
};

TEST_F(InventoryModelTest, GemChangesAreBookedWithTheBackendClient) {
    // Both counters are running totals. The first set, from the initial -1 to 500, books nothing.
    // Then 500 to 650 adds 150 acquired, 650 to 600 adds 50 used, the repeated 600 changes
    // neither, 600 to 0 raises used to 650, and 0 to 10 raises acquired to 160.
    struct Step {
        int32_t gem;
        int32_t acquired;
        int32_t used;
    } steps[] = {{500, 0, 0}, {650, 150, 0}, {600, 150, 50}, {600, 150, 50}, {0, 150, 650}, {10, 160, 650}};
    auto& inv = inventory();
    EXPECT_EQ(inv.Gem(), -1);
    for (const auto& s : steps) {
        inv.Gem(s.gem);
        EXPECT_EQ(inv.Gem(), s.gem);
        EXPECT_EQ(backend->AcquiredGem(), s.acquired) << s.gem;
        EXPECT_EQ(backend->UsedGem(), s.used) << s.gem;
    }
    // The total adds the unsynced amount to the stored gems, and that amount may be negative: 10 -
    // 4 = 6.
    backend->UnsyncedGem = -4;
    EXPECT_EQ(backend->TotalGem(), 6);
}

TEST_F(InventoryModelTest, GemSetWithoutABackendClientIsOnlyStored) {
    InventoryModel alone;
    // The client is removed and a frame is run before the first set. Two sets are needed: the
    // first leaves the initial value, while 5 to 3 is a drop that would be booked as used if a
    // client were there.
    engine::Destroy(backend->gameObject());
    Frame();
    alone.Gem(5);
    alone.Gem(3);
    EXPECT_EQ(alone.Gem(), 3);
}

TEST_F(InventoryModelTest, ExtendedRelicListAppliesBonusStatToNewRecords) {
    auto& inv = inventory();
    auto gold = Own<RelicModel>(inv.RelicList, "relic_01", 4);
    auto base = Own<RelicModel>(inv.RelicList, "relic_02", 10);
    base->Count = 2;
    base->IsNew = true;
    // With a bonus the list also holds relics the player does not own, so two owned records become
    // four entries. The bonus is added to a copy of relic_02, 10 + 3 = 13, and the owned record
    // stays at 10. Unowned relics start at the bonus itself, level 3, with count 1 and the new
    // flag set.
    inv.BonusStat = 3;
    auto list = inv.ExtendedRelicList();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], gold); // the owned record itself
    EXPECT_EQ(list[1]->Id, "relic_02");
    EXPECT_NE(list[1], base);
    EXPECT_EQ(list[1]->Level, 13);
    EXPECT_EQ(list[1]->Count, 2);
    EXPECT_FALSE(list[1]->IsNew);
    EXPECT_EQ(list[1]->RelicType, RelicType::BASE_ATTACK);
    EXPECT_EQ(base->Level, 10);
    EXPECT_EQ(list[2]->Id, "relic_03");
    EXPECT_EQ(list[2]->Level, 3);
    EXPECT_EQ(list[2]->Count, 1);
    EXPECT_TRUE(list[2]->IsNew);
    EXPECT_EQ(list[2]->RelicType, RelicType::CRITICAL_ATTACK);
    EXPECT_EQ(list[3]->Id, "relic_04");
    EXPECT_EQ(list[3]->RelicType, RelicType::SUPER_ATTACK);

    // Without a bonus the unowned relics drop out and only the two owned ones remain, at their own
    // levels.
    inv.BonusStat = 0;
    list = inv.ExtendedRelicList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->Id, "relic_02");
    EXPECT_EQ(list[1]->Level, 10);
}

TEST_F(InventoryModelTest, SlotsGrowWithTheNumberOfTheBestClass) {
    // The number in the class id sets the slots: 3 below 10, then one more at 10, 13, 16 and 19.
    // Class 25 gives 8, where steps of three would already give 9, so the count is capped. The
    // highest number wins wherever it stands in the list, and an id without a readable number
    // counts like no class at all.
    struct Case {
        std::vector<std::string> owned;
        int32_t slots;
    } cases[] = {
        {{"class_09"}, 3}, {{"class_10"}, 4}, {{"class_12"}, 4}, {{"class_13"}, 5},
        {{"class_16"}, 6}, {{"class_19"}, 7}, {{"class_25"}, 8}, {{"class_03", "class_13", "class_07"}, 5},
        {{}, 3},           {{"class_"}, 3},   {{"class_xx"}, 3},
    };
    for (const auto& c : cases) {
        InventoryModel inv;
        for (const auto& id : c.owned)
            Own<ClassModel>(inv.ClassList, id);
        EXPECT_EQ(inv.PetCountByBestClass(), c.slots) << (c.owned.empty() ? "none" : c.owned.back());
        EXPECT_EQ(inv.TrophyCountByBestClass(), c.slots);
    }
}

TEST_F(InventoryModelTest, BestItemIsTheGreatestIdAndTheFirstOfEquals) {
    auto& inv = inventory();
    EXPECT_EQ(inv.BestWeapon(), nullptr);
    Own<WeaponModel>(inv.WeaponList, "weapon_04");
    // Two records share the greatest id, so the pointer comparison below shows which one is
    // returned; comparing ids could not tell them apart.
    auto first = Own<WeaponModel>(inv.WeaponList, "weapon_11");
    Own<WeaponModel>(inv.WeaponList, "weapon_11");
    Own<WeaponModel>(inv.WeaponList, "weapon_09");
    EXPECT_EQ(inv.BestWeapon(), first);
}

TEST_F(InventoryModelTest, BestPetKeepsPetsWithoutARowAndReportsThemOnce) {
    PetRow("pet_01", "10");
    PetRow("pet_03", "10");
    auto& inv = inventory();
    Own<PetModel>(inv.PetList, "pet_01");
    auto best = Own<PetModel>(inv.PetList, "pet_03");
    // pet_99 has the greatest id, yet it must lose to pet_03 because it has no balance row. It
    // stays in the list all the same.
    Own<PetModel>(inv.PetList, "pet_99"); // no balance row
    EXPECT_EQ(inv.BestPet(), best);
    // The second call repeats the lookup so that the count below proves the missing row is logged
    // once, not on each call.
    EXPECT_EQ(inv.BestPet(), best);
    EXPECT_EQ(inv.PetList.size(), 3u);
    int reports = 0;
    for (const auto& e : errors)
        reports += e.find("Error PetInfo null : pet_99") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1);

    // When no owned pet has a row the answer is null, so callers must be ready for null even with
    // a filled list.
    InventoryModel onlyUnknown;
    Own<PetModel>(onlyUnknown.PetList, "pet_98");
    EXPECT_EQ(onlyUnknown.BestPet(), nullptr);
    EXPECT_EQ(onlyUnknown.PetList.size(), 1u);
}

TEST_F(InventoryModelTest, TotalHeartCostSumsPetsAndTrophiesWithAPrice) {
    PetRow("pet_01", "10");
    TrophyInfoModel trophy;
    trophy.Id = "trophy_01";
    trophy.HeartLevelupCost = "7";
    AddRow(balance->TrophyInfoList, trophy);
    auto& inv = inventory();
    EXPECT_EQ(inv.TotalHeartCost(), 0);
    Own<PetModel>(inv.PetList, "pet_01")->HeartLevelUpCount = 2; // 10 × 2
    Own<PetModel>(inv.PetList, "pet_99");                        // no price: adds nothing
    Own<TrophyModel>(inv.TrophyList, "trophy_01");               // 7 × 1
    EXPECT_EQ(inv.TotalHeartCost(), 27);
}

TEST_F(InventoryModelTest, EquippedTests) {
    auto& inv = inventory();
    // Nothing is selected yet, so these tests must answer false instead of reading through an
    // empty selection.
    EXPECT_FALSE(inv.IsEquipedWeapon("weapon_01"));
    EXPECT_FALSE(inv.IsEquipPet("pet_01"));
    inv.SelectedWeapon = Own<WeaponModel>(inv.WeaponList, "weapon_01");
    inv.SelectedClass = Own<ClassModel>(inv.ClassList, "class_02");
    inv.SelectedMercenary(Own<MercenaryModel>(inv.MercenaryList, "mercenary_03"));
    inv.SelectedPetList.push_back(Own<PetModel>(inv.PetList, "pet_01"));
    inv.SelectedTrophyList.push_back(Own<TrophyModel>(inv.TrophyList, "trophy_02"));
    inv.EquippedEchoList.push_back(Own<EchoModel>(inv.EchoList, "echo_05"));
    inv.AuraId = "aura_01";
    EXPECT_TRUE(inv.IsEquipedWeapon("weapon_01"));
    EXPECT_FALSE(inv.IsEquipedWeapon("weapon_02"));
    EXPECT_TRUE(inv.IsEquipedClass("class_02"));
    EXPECT_TRUE(inv.IsEquipedMercenary("mercenary_03"));
    EXPECT_TRUE(inv.IsEquipPet("pet_01"));
    EXPECT_FALSE(inv.IsEquipPet("pet_02"));
    EXPECT_TRUE(inv.IsEquipTrophy("trophy_02"));
    EXPECT_TRUE(inv.IsEquippedEcho("echo_05"));
    EXPECT_TRUE(inv.IsEquipedAura("aura_01"));
    // An empty id never matches here, although an aura is equipped.
    EXPECT_FALSE(inv.IsEquipedAura(""));
}

TEST_F(InventoryModelTest, CurrencyTextsOfTheLiveInventory) {
    auto& inv = inventory();
    inv.Gem(1234);
    // The gem text shows stored plus unsynced gems, 1234 + 1000 = 2,234, unlike the other
    // currencies, which show their field as it is.
    backend->UnsyncedGem = 1000;
    inv.Feather = 1234567;
    // This amount does not fit in 32 bits, so the field and its formatting must both be wider.
    inv.EnhanceStone = 9876543210;
    inv.TicketRaid = -1500;
    inv.EchoStone = 12;
    // A currency that was never set prints "0", while a type that is no currency gives an empty
    // text.
    struct Case {
        GameItemType type;
        const char* text;
    } cases[] = {{GameItemType::GEM, "2,234"},
                 {GameItemType::FEATHER, "1,234,567"},
                 {GameItemType::ENHANCE_STONE, "9,876,543,210"},
                 {GameItemType::RAID_TICKET, "-1,500"},
                 {GameItemType::ECHO_STONE, "12"},
                 {GameItemType::SKY_EMBER, "0"},
                 {GameItemType::BUNDLE, ""},
                 {GameItemType::WEAPON, ""},
                 {GameItemType::None, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(inv.GetCurrencyString(c.type), c.text) << EnumName(c.type);
    InventoryModel other; // any inventory shows the live one's amounts
    EXPECT_EQ(other.GetCurrencyString(GameItemType::FEATHER), "1,234,567");
}

} // namespace
