// The device-side summons: prices, the gem ledger, seeded draws that follow the weights, new and good
// pulls, the summon levels and the pools of each kind.
#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/live/SummonController.h"
#include "game/model/BalanceInfoManager.h"
#include "game/shell/Format.h"
#include "game/shell/InterSceneManager.h"
#include "support/OwnedItem.h"
#include "support/SignedInWorld.h"

namespace {

using game::SummonController;
using game::SummonResult;
using game::SummonType;

// Fixture with a signed-in client and one scene object that carries the balance tables, the
// inter-scene state and the summon controller. A test fills its pool with Weapons or Rows, sets
// the purse with Gems and then summons; the weapon and pet summon levels start at 1.
class SummonControllerTest : public testsupport::SignedInWorld {
protected:
    SummonControllerTest() {
        auto& scene = engine::SceneObject::Create("Summons");
        balance = &scene.AddComponent<game::BalanceInfoManager>();
        interScene = &scene.AddComponent<game::InterSceneManager>();
        summons = &scene.AddComponent<SummonController>();
        Frame();
        // A fixed seed makes the draws repeat from run to run; a test that compares sequences
        // seeds again itself.
        summons->Seed(20261227);
        // Ten rows that ask for 100 experience, so a single summon of 11 stays at level 1. The
        // minimum index of 0 on each row keeps the whole pool open while the level climbs, which a
        // long run such as DrawsFollowTheWeights relies on.
        for (int level = 1; level <= 10; ++level) SummonLevel(level, "100", "0", "0");
        client->user->WeaponGachaLevel = 1;
        client->user->PetGachaLevel = 1;
        client->inventory->Gem(0);
    }

    // The total is the confirmed gems plus the unsynced change, so both are set. Without clearing
    // the change, the gems spent by an earlier summon would still be taken off the new amount.
    void Gems(int32_t gems) {
        client->inventory->Gem(gems);
        client->UnsyncedGem = 0;
    }
    // Appends a row and replaces none. The constructor adds the levels in order, so a test changes
    // level n through rows()[n - 1].
    void SummonLevel(int level, const std::string& exp, const std::string& minIndex, const std::string& echoMin) {
        auto row = std::make_shared<game::SummonInfoModel>();
        row->Level = std::to_string(level);
        row->SummonExp = exp;
        row->SummonMinIndex = minIndex;
        row->EchoMinIndex = echoMin;
        balance->SummonInfoList.Add(row);
    }
    /// Weapon rows weapon_01 ... with these weights; the settings' total follows.
    void Weapons(const std::vector<std::string>& weights) {
        // Emptied first, because a test may call this twice and the second pool must not contain
        // rows of the first.
        balance->WeaponInfoList = {};
        for (size_t i = 0; i < weights.size(); ++i) {
            auto row = std::make_shared<game::WeaponInfoModel>();
            row->Id = game::Format("weapon_{0:00}", i + 1);
            row->SummonPower = weights[i];
            balance->WeaponInfoList.Add(row);
        }
        client->setting->TotalWeaponCount = static_cast<int32_t>(weights.size());
    }
    // Adds to a table without emptying it and leaves the settings alone: the pet and echo tests
    // set TotalPetCount and TotalEchoCount themselves. The rows weigh the same.
    template <class Row> void Rows(game::BalanceTable<Row>& table, const std::string& prefix, int count,
                                   const std::string& maxLevel = "-1") {
        for (int i = 1; i <= count; ++i) {
            auto row = std::make_shared<Row>();
            row->Id = game::Format("{0}{1:00}", prefix, i);
            row->SummonPower = "1";
            // Compiled only for row types that have a MaxLevel, so one helper serves the capped
            // and the uncapped kinds.
            if constexpr (requires { row->MaxLevel; }) row->MaxLevel = maxLevel;
            table.Add(row);
        }
    }
    // Adds up the counts and not the entries, because a repeated pull raises Count on the entry
    // already owned.
    int32_t WeaponCopies() const {
        int32_t n = 0;
        for (const auto& w : client->inventory->WeaponList) n += w->Count;
        return n;
    }

    // The scene object holds the components; these pointers only refer to them.
    game::BalanceInfoManager* balance = nullptr;
    game::InterSceneManager* interScene = nullptr;
    SummonController* summons = nullptr;
};

// A block of eleven costs ten single pulls: 11 weapons at 10 gems cost 100, and 55 are five blocks
// for 500. An empty optional means the summon is refused, which a price of 0 could not express.
TEST(SummonPrice, OnePullOrWholeBlocksOfElevenAndNothingElse) {
    game::SettingModel setting;
    // These two prices come from the settings passed in: 11 mercenaries cost 10 x 50 = 500, and 55
    // echoes cost 5 x 10 x 40 = 2000.
    setting.MercenarySummonPrice = 50;
    setting.EchoSummonPrice = 40;
    struct Case {
        SummonType type;
        int32_t amount;
        std::optional<int64_t> price;
    } cases[] = {
        {SummonType::WEAPON, 1, 10},         {SummonType::WEAPON, 11, 100},      {SummonType::WEAPON, 55, 500},
        {SummonType::CLASS, 11, 100},        {SummonType::RELIC, 1, 100},        {SummonType::RELIC, 11, 1000},
        {SummonType::LEGEMDARY_RELIC, 1, 200}, {SummonType::LEGEMDARY_RELIC, 55, 10000},
        {SummonType::PET, 1, 30},            {SummonType::PET, 11, 300},         {SummonType::MERCENARY, 1, 50},
        {SummonType::MERCENARY, 11, 500},    {SummonType::ECHO, 55, 2000},
        // pulls outside whole blocks would come free: refused
        {SummonType::WEAPON, 2, std::nullopt}, {SummonType::WEAPON, 10, std::nullopt},
        {SummonType::WEAPON, 12, std::nullopt}, {SummonType::WEAPON, 0, std::nullopt},
        {SummonType::WEAPON, -11, std::nullopt},
        // the backend decides these
        {SummonType::RUNE, 11, std::nullopt}, {SummonType::AURA, 1, std::nullopt}, {SummonType::NONE, 1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SummonController::SummonPrice(c.type, c.amount, setting), c.price)
            << game::EnumName(c.type) << " x " << c.amount;
    setting.MercenarySummonPrice = -5; // a price that would pay the player
    EXPECT_EQ(SummonController::SummonPrice(SummonType::MERCENARY, 1, setting), std::nullopt);
}

TEST_F(SummonControllerTest, ElevenPullsTakeExactlyTheHundredGemsAndOneGemLessChangesNothing) {
    Weapons({"1", "1", "1"});
    Gems(99);
    // Kept as a baseline, so the checks below hold whatever the counter stood at after signing in.
    const int32_t changes = client->user->UnsyncedGemChangeCount;
    SummonResult refused = summons->SummonWeapons(11);
    EXPECT_FALSE(refused.success);
    // A refused summon must also hand back empty lists, so that a caller has nothing to show by
    // mistake.
    EXPECT_TRUE(refused.summonItemIdList.empty());
    EXPECT_TRUE(refused.newInfoList.empty());
    EXPECT_TRUE(refused.goodSummonIdList.empty());
    EXPECT_EQ(client->TotalGem(), 99);
    EXPECT_EQ(client->user->UnsyncedGemChangeCount, changes);
    EXPECT_TRUE(client->inventory->WeaponList.empty());
    EXPECT_EQ(client->user->WeaponGachaExp, 0);

    Gems(100);
    SummonResult done = summons->SummonWeapons(11);
    ASSERT_TRUE(done.success);
    EXPECT_EQ(done.summonItemIdList.size(), 11u);
    // One flag for each pull, at the same position as its id, and not one for each new item.
    EXPECT_EQ(done.newInfoList.size(), 11u);
    EXPECT_EQ(client->TotalGem(), 0);
    // The price is booked as an unsynced change: 100 confirmed - 100 unsynced = 0 in total.
    EXPECT_EQ(client->UnsyncedGem, -100);
    EXPECT_EQ(client->inventory->Gem(), 100) << "the confirmed gems wait for the sync";
    // Eleven pulls are paid for in one change of the ledger.
    EXPECT_EQ(client->user->UnsyncedGemChangeCount, changes + 1);
    EXPECT_EQ(WeaponCopies(), 11);
    EXPECT_EQ(client->user->WeaponGachaExp, 11) << "experience counts pulls, not gems";
}

TEST_F(SummonControllerTest, TheSameSeedDrawsTheSameIds) {
    Weapons({"5", "4", "3", "2", "1"});
    Gems(1000);
    summons->Seed(7);
    const auto first = summons->SummonWeapons(55).summonItemIdList;
    // Seeding again restarts the sequence; without it the second summon would go on from where the
    // first one stopped.
    summons->Seed(7);
    const auto again = summons->SummonWeapons(55).summonItemIdList;
    // Checked before the comparison, because two empty lists would be equal as well.
    ASSERT_EQ(first.size(), 55u);
    EXPECT_EQ(first, again);
    summons->Seed(8);
    EXPECT_NE(summons->SummonWeapons(55).summonItemIdList, first);
}

TEST_F(SummonControllerTest, DrawsFollowTheWeights) {
    // 10 : 4 : 3 : 2 : 1 over 20,020 pulls, judged by a chi-square test at the 0.1 % level (4 degrees of freedom)
    Weapons({"10", "4", "3", "2", "1"});
    const std::vector<float> table = summons->WeaponSummonTable();
    ASSERT_EQ(table.size(), 5u);
    // The table holds shares of the total weight: 10 / 20 = 0.5 for the first row and 1 / 20 =
    // 0.05 for the last.
    EXPECT_FLOAT_EQ(table[0], 0.5f);
    EXPECT_FLOAT_EQ(table[4], 0.05f);
    std::map<std::string, int> seen;
    int pulls = 0;
    // 364 calls of 55 pulls make the 20,020. The purse is filled anew for each call, since 55
    // weapons cost 500 gems.
    for (int call = 0; call < 364; ++call) {
        Gems(500);
        for (const auto& id : summons->SummonWeapons(55).summonItemIdList) ++seen[id];
        pulls += 55;
    }
    double chiSquare = 0;
    for (size_t i = 0; i < table.size(); ++i) {
        // The expected counts run from 20,020 x 0.5 = 10,010 for weapon_01 down to 1,001 for
        // weapon_05, large enough for the test to apply.
        const double expected = pulls * static_cast<double>(table[i]);
        // The index operator gives 0 for an id that was never drawn, so a missing id adds its full
        // expected count to the sum.
        const double got = seen[game::Format("weapon_{0:00}", i + 1)];
        chiSquare += (got - expected) * (got - expected) / expected;
    }
    // Five ids leave four degrees of freedom. With the fixture's seed the sum is the same on each
    // run, so this does not fail by chance now and then.
    EXPECT_LT(chiSquare, 18.47) << "the draws do not follow the weights";
    // The loop above has entered the five pool ids, so a larger size means that an id from outside
    // the pool was drawn.
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(SummonControllerTest, AZeroWeightIsNeverDrawnAndAPoolWithoutWeightsRefusesBeforePaying) {
    Weapons({"0", "1"});
    Gems(500);
    for (const auto& id : summons->SummonWeapons(55).summonItemIdList) EXPECT_EQ(id, "weapon_02");

    Weapons({"0", "abc"}); // a text that is no number weighs nothing
    Gems(500);
    // The log echo is off for the expected refusal alone and comes back on right after it.
    engine::Log::SetEcho(false);
    EXPECT_FALSE(summons->SummonWeapons(11).success);
    engine::Log::SetEcho(true);
    // The weights add up to 0, so there is nothing to draw from; the pool is judged before the
    // price is taken.
    EXPECT_EQ(client->TotalGem(), 500);
}

TEST_F(SummonControllerTest, ANewIdPulledTwiceIsNewOnceGoodOnceAndCountsTwo) {
    Weapons(std::vector<std::string>(17, "1"));
    // The index counts from 0: with 17 rows, 16 leaves the last one. With a single candidate the
    // duplicates inside one summon do not depend on the seed.
    balance->SummonInfoList.rows().front()->SummonMinIndex = "16"; // level 1 draws weapon_17 only
    Gems(100);
    SummonResult r = summons->SummonWeapons(11);
    ASSERT_TRUE(r.success);
    EXPECT_EQ(r.summonItemIdList, std::vector<std::string>(11, "weapon_17"));
    std::vector<bool> expectedNew(11, false);
    // Ownership is judged pull by pull. The first pull adds the weapon, so the ten after it
    // already find it owned.
    expectedNew[0] = true;
    EXPECT_EQ(r.newInfoList, expectedNew);
    // The good ids are listed once each, however many of the eleven pulls gave them, and
    // GoodSummonCount below rises by one to match.
    EXPECT_EQ(r.goodSummonIdList, std::vector<std::string>{"weapon_17"});
    ASSERT_EQ(client->inventory->WeaponList.size(), 1u);
    const auto& weapon = *client->inventory->WeaponList[0];
    // The first copy is part of Count, so eleven pulls give 11 and not 10.
    EXPECT_EQ(weapon.Count, 11);
    EXPECT_EQ(weapon.Level, 1);
    EXPECT_TRUE(weapon.IsNew);
    EXPECT_EQ(interScene->GoodSummonCount, 1);

    // The first summon used up its 100 gems, so the single pull needs its own 10.
    Gems(10);
    r = summons->SummonWeapons(1);
    EXPECT_EQ(r.newInfoList, std::vector<bool>{false});
    EXPECT_TRUE(r.goodSummonIdList.empty()) << "an owned id is no good pull";
    EXPECT_EQ(interScene->GoodSummonCount, 1);
}

TEST_F(SummonControllerTest, TheMinimumIndexFollowsTheLevelAndStopsAtTheLastRow) {
    Weapons({"1", "1", "1", "1", "1", "1"});
    balance->SummonInfoList.rows()[1]->SummonMinIndex = "3";  // level 2
    // Six rows end at index 5, so 40 is cut down to 5. One row then stays drawable and takes the
    // whole share, where an uncut index would leave an empty pool.
    balance->SummonInfoList.rows()[2]->SummonMinIndex = "40"; // level 3: past the end
    EXPECT_EQ(summons->MinimumIndexOfWeaponSummon(), 0);
    EXPECT_EQ(summons->WeaponSummonTable().size(), 6u);
    client->user->WeaponGachaLevel = 2;
    EXPECT_EQ(summons->MinimumIndexOfWeaponSummon(), 3);
    // Indexes 3 to 5 remain, and their weights are shared out anew so that the table still adds up
    // to 1.
    EXPECT_EQ(summons->WeaponSummonTable(), (std::vector<float>{1.f / 3, 1.f / 3, 1.f / 3}));
    client->user->WeaponGachaLevel = 3;
    EXPECT_EQ(summons->MinimumIndexOfWeaponSummon(), 5);
    EXPECT_EQ(summons->WeaponSummonTable(), std::vector<float>{1.0f});
    // echoes read their own column
    Rows(balance->EchoInfoList, "echo_", 4);
    client->setting->TotalEchoCount = 4;
    client->user->EchoGachaLevel = 2;
    // The weapon column of this same row says 3, so a result of 2 shows which column was read.
    // Four echoes less the first two leave two.
    balance->SummonInfoList.rows()[1]->EchoMinIndex = "2";
    EXPECT_EQ(summons->MinimumIndexOfEchoSummon(), 2);
    EXPECT_EQ(summons->EchoSummonTable().size(), 2u);
}

TEST_F(SummonControllerTest, TheSummonLevelStepsOnceASummonAndNotAtTheCap) {
    Weapons({"1"});
    // The experience for a step stands on the row of the level being reached, so the second row is
    // the price of going from 1 to 2.
    balance->SummonInfoList.rows()[1]->SummonExp = "20"; // level 1 -> 2
    balance->SummonInfoList.rows()[2]->SummonExp = "20"; // level 2 -> 3
    Gems(500);
    ASSERT_TRUE(summons->SummonWeapons(55).success);
    EXPECT_EQ(client->user->WeaponGachaLevel, 2) << "one step, however far the experience reaches";
    // The step is paid from the experience: 55 - 20 = 35 stays for the next one.
    EXPECT_EQ(client->user->WeaponGachaExp, 35);
    Gems(10);
    ASSERT_TRUE(summons->SummonWeapons(1).success);
    EXPECT_EQ(client->user->WeaponGachaLevel, 3) << "the surplus steps at the next summon";
    // 35 + 1 - 20 = 16.
    EXPECT_EQ(client->user->WeaponGachaExp, 16);

    // Puts the weapon level and the cap both at 3.
    client->user->WeaponGachaLevel = client->setting->MaxSummonLevel = 3;
    Gems(500);
    ASSERT_TRUE(summons->SummonWeapons(55).success);
    EXPECT_EQ(client->user->WeaponGachaLevel, 3);
    // At the cap the experience still grows and nothing is taken off: 16 + 55 = 71.
    EXPECT_EQ(client->user->WeaponGachaExp, 71);

    // pets stop at 10 whatever the settings say
    Rows(balance->PetInfoList, "pet_", 3);
    client->setting->TotalPetCount = 3;
    client->user->PetGachaLevel = 9;
    // The row of level 10 asks for 100, so one pull is enough for the step. MaxSummonLevel is
    // still 3 here and does not hold the pets back.
    client->user->PetGachaExp = 100;
    Gems(30);
    ASSERT_TRUE(summons->SummonPet(1).success);
    EXPECT_EQ(client->user->PetGachaLevel, 10);
    Gems(30);
    // Far more than a step costs, so the level stays at 10 because of the cap and not for lack of
    // experience.
    client->user->PetGachaExp = 500;
    ASSERT_TRUE(summons->SummonPet(1).success);
    EXPECT_EQ(client->user->PetGachaLevel, 10);
    EXPECT_EQ(client->user->PetGachaExp, 501);
}

TEST_F(SummonControllerTest, RelicsTakeTheTypeBelowTheirNumberAndAreNeverGood) {
    Rows(balance->RelicInfoList, "relic_", 3);
    Gems(1000);
    SummonResult r = summons->SummonRelic(11);
    ASSERT_TRUE(r.success);
    EXPECT_TRUE(r.goodSummonIdList.empty());
    // Relics give no weapon summon experience.
    EXPECT_EQ(client->user->WeaponGachaExp, 0);
    // relic_01 has type 0 and relic_03 type 2.
    for (const auto& relic : client->inventory->RelicList)
        EXPECT_EQ(static_cast<int>(relic->RelicType), *SummonController::ItemNumber(relic->Id) - 1) << relic->Id;
}

TEST_F(SummonControllerTest, FullLegendaryRelicsLeaveThePool) {
    Rows(balance->LegendaryRelicInfoList, "legendary_relic_", 3, "4");
    balance->LegendaryRelicInfoList.rows()[2]->MaxLevel = "-1"; // no cap: never full
    // Returns the owned item itself, so that the test can change its count later and ask for the
    // pool again.
    auto own = [&](const std::string& id, int level, int count) {
        auto r = testsupport::OwnItem<game::LegendaryRelicModel>(client->inventory->LegendaryRelicList, id, level);
        r->Count = count;
        return r;
    };
    auto first = own("legendary_relic_01", 3, 2); // 3 + 2 - 1 = 4: full
    auto second = own("legendary_relic_02", 3, 1); // 3: can grow
    // 500 + 9 - 1 is far above the other rows' cap of 4, yet the id stays in the pool because its
    // own row has no cap.
    own("legendary_relic_03", 500, 9);
    EXPECT_EQ(summons->PossibleLegendaryRelicIds(), (std::vector<std::string>{"legendary_relic_02", "legendary_relic_03"}));
    EXPECT_EQ(summons->LegendaryRelicSummonTable().size(), 2u);

    // Takes away the uncapped relic, so the pool can run empty once the second one is full too.
    balance->LegendaryRelicInfoList.rows().pop_back();
    // 3 + 2 - 1 = 4: full.
    second->Count = 2;
    EXPECT_TRUE(summons->PossibleLegendaryRelicIds().empty());
    Gems(200);
    engine::Log::SetEcho(false);
    EXPECT_FALSE(summons->SummonLegendaryRelic(1).success);
    engine::Log::SetEcho(true);
    EXPECT_EQ(client->TotalGem(), 200) << "an empty pool takes no gems";

    // 3 + 1 - 1 = 3, below the cap of 4, so this relic alone is back in the pool and the draw is
    // certain. The refused summon left the 200 gems that pay for it.
    first->Count = 1;
    SummonResult r = summons->SummonLegendaryRelic(1);
    ASSERT_TRUE(r.success);
    EXPECT_EQ(r.summonItemIdList, std::vector<std::string>{"legendary_relic_01"});
    EXPECT_EQ(first->Count, 2);
}

} // namespace
