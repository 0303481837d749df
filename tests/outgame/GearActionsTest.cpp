// The equipment screen's actions on the device: equip, merge and level-up of weapons, classes and
// mercenaries, and the relics' level-ups and refunds.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/Random.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/RecordLookup.h"
#include "outgame/GrowthWorld.h"
#include "support/OwnedItem.h"

namespace {

using namespace game;
using testsupport::OwnItem;

// Result tells three outcomes apart: no callback, a callback with false and a callback with true.
// EXPECT_FALSE(Result(...)) tests only that the optional is empty, so it means that the action was
// refused without a report; a reported false would fail it.
class GearActionsTest : public testsupport::GrowthWorld {
protected:
    // The relic test looks this achievement up and dereferences the result directly, so the row
    // has to exist before it runs. Its count starts at 0 and is expected to be 1 after one paid
    // try.
    GearActionsTest() { user().AchievementInfo.push_back(AchievementModel{{}, "achievement_10", 0, 10, 0, false}); }

    // Reuses an owned weapon or adds it, then overwrites both numbers. Calling it again without a
    // level therefore puts the weapon back to level 1.
    std::shared_ptr<WeaponModel> Weapon(const std::string& id, int32_t count, int32_t level = 1) {
        auto w = lookup::FindById(inventory().WeaponList, id);
        if (!w) w = OwnItem<WeaponModel>(inventory().WeaponList, id, level);
        w->Count = count;
        w->Level = level;
        return w;
    }
    // Gives -1 for a weapon that is not in the list, so it can't be mistaken for an owned one with
    // 0 copies.
    int32_t Count(const std::string& id) {
        auto w = lookup::FindById(inventory().WeaponList, id);
        return w ? w->Count : -1;
    }
    // The result of a call with a bool callback; none when the callback did not run.
    template <class F> std::optional<bool> Result(F call) {
        // The callback writes to this local by reference, so the helper suits only actions that
        // answer before they return.
        std::optional<bool> out;
        call([&](bool b) { out = b; });
        return out;
    }
};

TEST_F(GearActionsTest, EquipTakesAnOwnedItemFoundByItsExactId) {
    Weapon("weapon_03", 1);
    Weapon("weapon_04", 0);
    int calls = 0;
    controller->EquipWeapon("Weapon_03", [&] { ++calls; });
    controller->EquipWeapon("weapon_04", [&] { ++calls; });
    controller->EquipWeapon("weapon_99", [&] { ++calls; });
    EXPECT_EQ(calls, 0) << "another letter case, no copy, not owned";
    EXPECT_EQ(inventory().SelectedWeapon->Id, "weapon_01");

    controller->EquipWeapon("weapon_03", [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(inventory().SelectedWeapon->Id, "weapon_03");
    EXPECT_EQ(numbers->BaseAttackMultiplierByWeapon, inventory().SelectedWeapon->BaseAttackMultiplier())
        << "the stage numbers follow the new weapon";

    auto cls = OwnItem<ClassModel>(inventory().ClassList, "class_02");
    controller->EquipClass("class_02", [&] { ++calls; });
    // Compares pointers: the selection has to be the very object in the list, not an equal copy.
    EXPECT_EQ(inventory().SelectedClass, cls);
    auto mercenary = OwnItem<MercenaryModel>(inventory().MercenaryList, "mercenary_02");
    controller->EquipMercenary("mercenary_02", [&] { ++calls; });
    EXPECT_EQ(inventory().SelectedMercenary(), mercenary);
    EXPECT_EQ(calls, 3);
}

TEST_F(GearActionsTest, FiveCopiesMergeIntoTheNextItemAndTheEquippedOneKeepsACopy) {
    // Five copies make one of the next item, and an equipped item holds one copy back first. With
    // 11 equipped, 10 are free, which gives 2 merges and leaves 1; with 5 equipped only 4 are free
    // and nothing happens. Unequipped, 7 copies give 1 merge and leave 2.
    struct Case {
        const char* what;
        const char* id;
        int32_t count;
        bool equipped;
        bool merges;
        int32_t keeps;
        const char* next;
        int32_t nextGains;
    } cases[] = {
        {"equipped with 11", "weapon_02", 11, true, true, 1, "weapon_03", 2},
        {"equipped with 5", "weapon_02", 5, true, false, 5, "weapon_03", 0},
        {"unequipped with 7", "weapon_02", 7, false, true, 2, "weapon_03", 1},
        {"unequipped with 4", "weapon_02", 4, false, false, 4, "weapon_03", 0},
        {"the last weapon", "weapon_08", 20, false, false, 20, "weapon_09", 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case starts from an empty list. Otherwise the weapon_03 made by the first case
        // would still be there in the second, which expects none.
        inventory().WeaponList.clear();
        auto item = Weapon(k.id, k.count);
        // The unequipped cases select no weapon at all, so the merge also has to work with a null
        // selection.
        inventory().SelectedWeapon = k.equipped ? item : nullptr;
        const auto result = Result([&](auto cb) { controller->MergeWeapon(k.id, cb); });
        EXPECT_EQ(result.has_value(), k.merges);
        // An empty optional passes here too. Together with the check above, a case that merges
        // must have reported true and the others must have stayed silent.
        EXPECT_NE(result, std::optional<bool>(false)) << "a merge reports true";
        EXPECT_EQ(item->Count, k.keeps);
        if (k.nextGains > 0) {
            auto next = lookup::FindById(inventory().WeaponList, k.next);
            ASSERT_TRUE(next) << "created when not owned";
            EXPECT_EQ(next->Count, k.nextGains);
            EXPECT_EQ(next->Level, 1);
        } else {
            EXPECT_FALSE(lookup::FindById(inventory().WeaponList, k.next));
        }
    }

    // An owned next item gains copies; number 9 feeds number 10.
    setting().TotalWeaponCount = 21;
    inventory().WeaponList.clear();
    // The last case left no weapon selected, so all 10 copies are free: two merges take weapon_10
    // from 3 copies to 5. Its level 7 must survive, since only a newly created item starts at
    // level 1.
    Weapon("weapon_09", 10);
    Weapon("weapon_10", 3, 7);
    EXPECT_TRUE(Result([&](auto cb) { controller->MergeWeapon("weapon_09", cb); }));
    EXPECT_EQ(Count("weapon_10"), 5);
    EXPECT_EQ(lookup::FindById(inventory().WeaponList, "weapon_10")->Level, 7);
    EXPECT_EQ(inventory().WeaponList.size(), 2u);

    // Classes and mercenaries merge the same way; no equipped mercenary counts as not equipped.
    auto cls = inventory().SelectedClass;
    ASSERT_EQ(cls->Id, "class_01");
    // One of the 6 copies is held back for the equipped class, which leaves exactly the five that
    // a merge needs.
    cls->Count = 6;
    EXPECT_TRUE(Result([&](auto cb) { controller->MergeClass("class_01", cb); }));
    EXPECT_EQ(cls->Count, 1) << "the equipped class keeps a copy";
    EXPECT_EQ(lookup::FindById(inventory().ClassList, "class_02")->Count, 1);
    inventory().SelectedMercenary(nullptr);
    auto mercenary = lookup::FindById(inventory().MercenaryList, "mercenary_01");
    // With nothing selected no copy is held back, so five are enough and the count drops to 0.
    mercenary->Count = 5;
    EXPECT_TRUE(Result([&](auto cb) { controller->MergeMercenary("mercenary_01", cb); }));
    EXPECT_EQ(mercenary->Count, 0);
    EXPECT_EQ(lookup::FindById(inventory().MercenaryList, "mercenary_02")->Count, 1);
}

TEST_F(GearActionsTest, GoldLevelsRollTheirChanceAndGemLevelsAlwaysSucceed) {
    // Level 100 still costs gold and rolls; the gold goes whatever the roll.
    auto weapon = Weapon("weapon_01", 1, 100);
    inventory().SelectedWeapon = weapon;
    const BigInteger gold = weapon->LevelupCost();
    ASSERT_GT(gold, 0);
    // One below the price, to pin the boundary: the call must neither roll nor report.
    inventory().Gold = gold - 1;
    EXPECT_FALSE(Result([&](auto cb) { controller->UpgradeWeapon("weapon_01", cb); })) << "one gold short";
    int risen = 0, tries = 0;
    // The loop stops at the first success because the level is then 101, so risen can't pass 1. It
    // stays 0 if the tries run out.
    for (; tries < 400 && weapon->Level == 100; ++tries) {
        // Refilled to the exact price before each try, so a balance of 0 afterwards proves that
        // the full price was taken, whether the roll won or lost.
        inventory().Gold = weapon->LevelupCost();
        const auto result = Result([&](auto cb) { controller->UpgradeWeapon("weapon_01", cb); });
        ASSERT_TRUE(result);
        EXPECT_EQ(inventory().Gold, 0) << "the gold is spent either way";
        EXPECT_EQ(*result, weapon->Level == 101);
        risen += *result;
    }
    EXPECT_EQ(risen, 1) << "a 1 % chance at level 100 came up within " << tries << " tries";

    // Above level 100 each level costs gems, counted in the unsynced ledger, and never fails.
    const BigInteger gems = weapon->LevelupCost();
    ASSERT_GT(gems, 0);
    // With no gold at all, the level-up below can only have been paid in gems.
    inventory().Gold = 0;
    client->UnsyncedGem = static_cast<int32_t>(gems.ToInt64()) - 1;
    EXPECT_FALSE(Result([&](auto cb) { controller->UpgradeWeapon("weapon_01", cb); }));
    client->UnsyncedGem += 1;
    // Read before the paid call, so that the check covers this one change whatever the counter
    // held; the refused call came earlier.
    const int32_t changes = user().UnsyncedGemChangeCount;
    EXPECT_EQ(Result([&](auto cb) { controller->UpgradeWeapon("weapon_01", cb); }), true);
    EXPECT_EQ(weapon->Level, 102);
    EXPECT_EQ(client->TotalGem(), 0);
    EXPECT_EQ(user().UnsyncedGemChangeCount, changes + 1);

    weapon->Level = setting().MaxItemLevel;
    // Plenty of gems, and the check below expects them untouched: a refusal at the cap must not
    // charge.
    client->UnsyncedGem = 1000000;
    EXPECT_FALSE(Result([&](auto cb) { controller->UpgradeWeapon("weapon_01", cb); })) << "at the cap";
    EXPECT_EQ(client->UnsyncedGem, 1000000);
}

TEST_F(GearActionsTest, ClassAndMercenaryLevelUps) {
    auto cls = inventory().SelectedClass;
    const BigInteger gold = cls->LevelupCost();
    inventory().Gold = gold;
    // A fixed seed makes the roll repeatable, but the test doesn't depend on its outcome: the
    // expected level follows the reported result, and the gold is gone in both cases.
    engine::Random::InitState(7);
    const auto result = Result([&](auto cb) { controller->UpgradeClass("class_01", cb); });
    ASSERT_TRUE(result);
    EXPECT_EQ(cls->Level, *result ? 2 : 1);
    EXPECT_EQ(inventory().Gold, 0);

    // Mercenaries pay hearts, up to their own cap; a row-less mercenary has no price and never rises.
    auto mercenary = inventory().SelectedMercenary();
    const BigInteger hearts = mercenary->LevelupCost();
    ASSERT_GT(hearts, 0);
    inventory().Heart = hearts;
    // A large gold balance next to hearts of exactly the price: if the wrong currency were
    // charged, both balances would show it.
    inventory().Gold = BigInteger(1000000000);
    EXPECT_EQ(Result([&](auto cb) { controller->UpgradeMercenary("mercenary_01", cb); }), true);
    EXPECT_EQ(mercenary->Level, 2);
    EXPECT_EQ(inventory().Heart, 0);
    EXPECT_EQ(inventory().Gold, 1000000000) << "no gold is spent";

    auto stray = OwnItem<MercenaryModel>(inventory().MercenaryList, "mercenary_77");
    inventory().Heart = BigInteger(1000000);
    EXPECT_FALSE(Result([&](auto cb) { controller->UpgradeMercenary("mercenary_77", cb); }));
    EXPECT_EQ(inventory().Heart, 1000000);
    mercenary->Level = setting().MaxMercenaryLevel;
    EXPECT_FALSE(Result([&](auto cb) { controller->UpgradeMercenary("mercenary_01", cb); }));
}

TEST_F(GearActionsTest, RelicsSpendASpareCopyPerTryAndOnlyMaxedOnesRefund) {
    auto relic = OwnItem<RelicModel>(inventory().RelicList, "relic_01", 1);
    EXPECT_FALSE(Result([&](auto cb) { controller->UpgradeRelic("relic_01", cb); })) << "no spare copy";
    // Three copies let the try go ahead, and it uses up one of them, leaving 2.
    relic->Count = 3;
    const auto result = Result([&](auto cb) { controller->UpgradeRelic("relic_01", cb); });
    ASSERT_TRUE(result);
    EXPECT_TRUE(*result) << "the chance at level 1 is 100 %";
    EXPECT_EQ(relic->Level, 2);
    EXPECT_EQ(relic->Count, 2);
    // Two calls were made but only one had a copy to spend, so the refused one must not count
    // towards the achievement.
    EXPECT_EQ(lookup::FindById(user().AchievementInfo, "achievement_10")->Count, 1);

    // relic_01 has no cap: it never refunds.
    std::optional<int32_t> gems;
    controller->RefundRelic("relic_01", [&](int32_t g) { gems = g; });
    EXPECT_FALSE(gems);

    // A legendary relic at its cap refunds its spare copies and keeps one; below the cap it rises.
    auto legendary = OwnItem<LegendaryRelicModel>(inventory().LegendaryRelicList, "legendary_relic_01", 1);
    const int32_t max = legendary->MaxLevel();
    // The steps below need level 1 to lie under the cap, first for the refused refund and then for
    // the level-up.
    ASSERT_GT(max, 1);
    legendary->Count = 4;
    controller->RefundLegendaryRelic("legendary_relic_01", [&](int32_t g) { gems = g; });
    EXPECT_FALSE(gems) << "below its cap";
    int upgrades = 0;
    controller->UpgradeLegendaryRelic("legendary_relic_01", [&] { ++upgrades; });
    EXPECT_EQ(upgrades, 1);
    EXPECT_EQ(legendary->Level, 2);
    EXPECT_EQ(legendary->Count, 3);
    // Set directly, so the cap is tested without spending copies on the way up.
    legendary->Level = max;
    controller->UpgradeLegendaryRelic("legendary_relic_01", [&] { ++upgrades; });
    EXPECT_EQ(upgrades, 1) << "at its cap";

    legendary->Count = 4;
    const int32_t changes = user().UnsyncedGemChangeCount;
    controller->RefundLegendaryRelic("legendary_relic_01", [&](int32_t g) { gems = g; });
    ASSERT_TRUE(gems);
    // Of the 4 copies one is kept and 3 are paid out at the configured price.
    EXPECT_EQ(*gems, 3 * setting().RefundLegendaryRelicPrice);
    EXPECT_EQ(client->UnsyncedGem, *gems);
    EXPECT_EQ(user().UnsyncedGemChangeCount, changes + 1);
    EXPECT_EQ(legendary->Count, 1);
    // Cleared because it still holds the last refund; without this the next check could not show
    // that no callback ran.
    gems.reset();
    controller->RefundLegendaryRelic("legendary_relic_01", [&](int32_t g) { gems = g; });
    EXPECT_FALSE(gems) << "one copy left";

    // A relic whose row is gone, or whose cap does not read, neither rises nor refunds.
    auto stray = OwnItem<RelicModel>(inventory().RelicList, "relic_77", 5);
    // Nine copies rule out a shortage as the reason for either refusal, and all nine must still be
    // there at the end.
    stray->Count = 9;
    controller->RefundRelic("relic_77", [&](int32_t g) { gems = g; });
    EXPECT_FALSE(Result([&](auto cb) { controller->UpgradeRelic("relic_77", cb); }));
    EXPECT_FALSE(gems);
    EXPECT_EQ(stray->Count, 9);
}

} // namespace
