/*
 * Checks how catalog entries become shop lists, how a player's items and balances become owned
 * lists and bonus totals, and how the sign-in step loads both. The first two fixtures hand entries
 * and items straight to ServerNetworkManager. The server fixture runs the same steps through the
 * real server functions, with the replay of journals kept on the device, and the last fixture
 * drives the daily-reward stage against a fake backend. Several tests load twice, to show that
 * derived lists and totals are rebuilt and not added to. The project type, the local-cache flag
 * and the log echo are process-wide, so they are put back after use.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "support/TestWorld.h"

using namespace game;

namespace {

class CatalogTest : public testsupport::TestWorld {
protected:
    // Both components live on scene objects, so the fixture keeps plain references and deletes
    // nothing itself. Log echo is off for the length of a test because many entries here are meant
    // to be rejected.
    CatalogTest()
        : manager(engine::SceneObject::Create("Managers").AddComponent<ServerNetworkManager>()),
          balance(engine::SceneObject::Create("Balance").AddComponent<BalanceInfoManager>()) {
        engine::Log::SetEcho(false);
    }
    ~CatalogTest() override { engine::Log::SetEcho(true); }

    // Entries that CatalogItem::Read refuses are left out, so a test sees the result of the
    // remaining ones.
    void Apply(const Json& entries) {
        std::vector<CatalogItem> items;
        for (const auto& entry : entries) {
            auto item = CatalogItem::Read(entry, nullptr);
            if (item) items.push_back(std::move(*item));
        }
        // A fresh model for each call keeps the lists of one Apply out of the next; the tests that
        // apply twice depend on it.
        manager.catalog = std::make_shared<CatalogModel>();
        manager.ApplyCatalogItems(items);
    }
    // The table and the caller share one row object, so a test can watch the costs that
    // ApplyCatalogItems writes into the balance table.
    std::shared_ptr<CostumeData> AddCostume(BalanceTable<CostumeData>& table, const std::string& id) {
        auto row = std::make_shared<CostumeData>();
        row->ItemId = id;
        table.Add(row);
        return row;
    }

    ServerNetworkManager& manager;
    BalanceInfoManager& balance;
};

// custom is JSON text and not an object. Without a value the "CustomData" key is left out
// altogether, which is how the tests get an entry that some families cannot be built from.
Json Item(const std::string& id, Json prices = Json::object(), Json contained = Json::object(),
          Json items = Json::array(), std::string itemClass = "", std::optional<std::string> custom = std::nullopt) {
    Json item{{"ItemId", id},
              {"ItemClass", itemClass},
              {"DisplayName", id + " name"},
              {"VirtualCurrencyPrices", prices},
              {"Bundle", {{"BundledItems", items}, {"BundledVirtualCurrencies", contained}}}};
    if (custom) item["CustomData"] = *custom;
    return item;
}

TEST_F(CatalogTest, EachFamilyLandsInItsListByTheFirstRuleThatApplies) {
    // Several ids match more than one family: "bundle_package_growth_01" also begins like a store
    // package but lands in the growth list alone, so the order of the rules matters. An entry that
    // lacks what its family needs is dropped on its own and the rest go on. The last one fits no
    // family and is ignored.
    Apply(Json::array({
        Item("bundle_gold_01", {{"GE", 50}}, {}, {}, "", R"({"gold_weight":"10"})"),
        Item("bundle_gold_02", {{"GE", 50}}), // no custom data: cannot be built
        Item("bundle_gem_01", {{"RM", 99}}, {{"GE", 100}, {"VP", 1}}),
        Item("bundle_gem_02", {{"RM", 99}}, {{"GE", 100}}), // no "VP"
        Item("bundle_package_growth_01", {{"RM", 999}}, {{"GE", 300}}, {}, "",
             R"({"package_value":"900","is_hot":"true","growth_reward_list":"[{\"ItemId\":\"gem\",\"Amount\":5}]"})"),
        Item("bundle_package_basic_01", {{"RM", 999}}, {{"GE", 300}, {"LA", 5}, {"KU", 2}, {"VP", 10}}, {}, "",
             R"({"is_limited":"true","background_idx":"2"})"),
        Item("bundle.package.starter", {{"RM", 99}}, {{"FE", 7}}, {}, "", R"({"is_new":"true"})"),
        Item("bundle.package.growth.01", {{"RM", 99}}, {}, {}, "", R"({"is_new":"true"})"),
        Item("bundle_package_plain", {{"RM", 99}}), // a store package needs its custom data
        Item("bundle_gacha_rune_01", {}, {{"RD", 10}}), // no gem price
        Item("bundle_gacha_rune_11", {{"GE", 1000}}, {{"RD", 110}}),
        Item("bundle_gacha_aura_55", {{"GE", 6750}}),
        Item("bundle_gacha_orb_11_01", {{"GE", 900}}),
        Item("bundle_dungeon_pass_01", {{"RM", 499}}, {{"GE", 40}, {"KA", 3}}, {}, "", R"({"is_available":"true"})"),
        Item("something_else", {{"GE", 1}}),
    }));
    const CatalogModel& shop = *manager.Catalog();

    ASSERT_EQ(shop.GoldBundleList.size(), 1u);
    // The amount comes from the "gold_weight" text in the custom data, not from the bundle's
    // contents, and the "GE" price makes it a gem purchase.
    EXPECT_EQ(shop.GoldBundleList[0].GivingAmount, 10);
    EXPECT_EQ(shop.GoldBundleList[0].Price, 50);
    EXPECT_EQ(shop.GoldBundleList[0].PriceType, GoodsPriceType::GEM);

    ASSERT_EQ(shop.GemBundleList.size(), 1u);
    EXPECT_EQ(shop.GemBundleList[0].ItemId, "bundle_gem_01");
    EXPECT_EQ(shop.GemBundleList[0].GivingAmount, 100);
    EXPECT_EQ(shop.GemBundleList[0].VipReward, 1);
    EXPECT_EQ(shop.GemBundleList[0].PriceType, GoodsPriceType::CASH);

    ASSERT_EQ(shop.GrowthPackageList.size(), 1u);
    EXPECT_EQ(shop.GrowthPackageList[0].Name, "bundle_package_growth_01 name");
    EXPECT_EQ(shop.GrowthPackageList[0].PackageValue, "900");
    EXPECT_TRUE(shop.GrowthPackageList[0].IsHot);
    EXPECT_EQ(shop.GrowthPackageList[0].GemReward, 300);
    // growth_reward_list is JSON text within custom data that is itself JSON text, so the rewards
    // appear only after a second parse.
    ASSERT_EQ(shop.GrowthPackageList[0].GrowthRewardList.size(), 1u);
    EXPECT_EQ(shop.GrowthPackageList[0].GrowthRewardList[0].Amount, 5);

    ASSERT_EQ(shop.NormalPackageList.size(), 2u) << "the dotted store package counts, its growth twin does not";
    const NormalPackageModel& basic = shop.NormalPackageList[0];
    EXPECT_EQ(basic.Id, "bundle_package_basic_01");
    EXPECT_TRUE(basic.IsLimited);
    EXPECT_EQ(basic.PackageBackgroundIndex, 2);
    EXPECT_EQ(basic.AvailInfoInPeriodIndex, -1);
    // Rewards are placed by currency code: "GE" goes to reward0, "FE" to reward1 (the 7 of the
    // dotted package below), and "LA" and "KU" share reward2. With 5 and 2 given, the result 2
    // shows that one replaces the other; a sum would be 7.
    EXPECT_EQ(basic.reward0, 300);
    EXPECT_EQ(basic.reward2, 2) << "\"KU\" wins over \"LA\"";
    EXPECT_EQ(basic.VIPReward, 10);
    EXPECT_EQ(shop.NormalPackageList[1].Id, "bundle.package.starter");
    EXPECT_EQ(shop.NormalPackageList[1].reward1, 7);

    // Without a gem price the bundle is passed over as a whole: the price stays 0 and its 10 "RD"
    // do not enter the map either.
    EXPECT_EQ(shop.RuneGachaPrice, 0);
    EXPECT_FALSE(shop.RuneGacha_GetRD.contains("bundle_gacha_rune_01"));
    EXPECT_EQ(shop.RuneGacha11Price, 1000);
    EXPECT_EQ(shop.RuneGacha_GetRD.at("bundle_gacha_rune_11"), 110);
    EXPECT_EQ(shop.AuraGacha55Price, 6750);
    EXPECT_EQ(shop.OrbGacha11Price, 900);

    ASSERT_EQ(shop.DungeonPassBundleList.size(), 1u);
    EXPECT_TRUE(shop.DungeonPassBundleList[0].IsAvailable);
    EXPECT_EQ(shop.DungeonPassBundleList[0].reward0, 40);
    EXPECT_EQ(shop.DungeonPassBundleList[0].reward2, 3);
    EXPECT_TRUE(shop.WingProductList.empty());
}

// The offer is spread over two entries: the paid one brings the id and the price, the free twin
// the custom data and the contents. Whichever is read first must leave a row that the other
// completes, so both orders have to give one row, not two.
TEST_F(CatalogTest, ATimeLimitedPackageJoinsItsFreeTwinInEitherOrder) {
    const std::string custom = R"({"is_available":"true","time":"2026-12-30T00:00:00Z","reward_info":[]})";
    const Json paid = Item("bundle_package_time_limit_01", {{"RM", 499}});
    const Json free = Item("bundle_package_time_limit_01_free", {}, {{"GE", 30}, {"XX", 1}},
                           {"rune_01", "RUNE_01", "aura_02", "rune_01"}, "", custom);
    for (const Json& order : {Json::array({paid, free}), Json::array({free, paid})}) {
        Apply(order);
        const auto& list = manager.Catalog()->TimeLimitBundleList;
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].Id, "bundle_package_time_limit_01");
        // "RM" amounts are in cents: 499 becomes "$4.99".
        EXPECT_EQ(list[0].Price, "$4.99");
        EXPECT_TRUE(list[0].PackageInfo.IsAvailable);
        const auto& rewards = list[0].PackageInfo.ServerRewardInfo;
        // Four items and two currencies give five rows. rune_01 and RUNE_01 merge into a count of
        // 2, aura_02 follows, and the last rune_01 opens a new row because merging looks at the
        // row just before. The currencies come after the items.
        ASSERT_EQ(rewards.size(), 5u);
        EXPECT_EQ(rewards[0].ItemId, "rune_01");
        EXPECT_EQ(rewards[0].ItemCount, 2) << "equal ignoring case to the one before";
        EXPECT_EQ(rewards[0].Type, "RUNE");
        EXPECT_EQ(rewards[1].ItemId, "aura_02");
        EXPECT_EQ(rewards[2].ItemId, "rune_01");
        EXPECT_EQ(rewards[2].ItemCount, 1);
        EXPECT_EQ(rewards[3].Type, "GEM");
        EXPECT_EQ(rewards[3].ItemCount, 30);
        EXPECT_EQ(rewards[4].Type, "") << "a code without a reward kind";
    }
}

TEST_F(CatalogTest, QaWingsReplaceTheLiveWingOfTheirNumber) {
    // wing_body and wing_xx have a gem price but no number after the prefix, so neither project
    // offers them. wing_02 has no price and is offered all the same.
    const Json wings = Json::array({Item("wing_01", {{"GE", 500}}, {}, {}, "", R"({"is_available":"true"})"),
                                    Item("wingQA_01", {{"FE", 70}}), Item("wing_02"), Item("wing_body", {{"GE", 1}}),
                                    Item("wing_xx", {{"GE", 1}})});
    struct Case {
        ProjectType project;
        std::vector<std::string> ids;
    } cases[] = {{ProjectType::LiveServer_Live, {"wing_01", "wing_02"}}, {ProjectType::DevServer_QA, {"wingQA_01", "wing_02"}}};
    for (const auto& c : cases) {
        ServerNetworkManager::EditorControllerData().ProjectType = c.project;
        Apply(wings);
        std::vector<std::string> ids;
        for (const auto& w : manager.Catalog()->WingProductList) ids.push_back(w.Id);
        EXPECT_EQ(ids, c.ids) << EnumName(c.project);
    }
    // Refers into the catalog built by the last case, the QA one. The Apply further down replaces
    // that catalog, so these reads have to come before it.
    const auto& qaList = manager.Catalog()->WingProductList;
    EXPECT_EQ(qaList[0].PriceType, GoodsPriceType::FEATHER);
    EXPECT_EQ(qaList[0].Price, 70);
    EXPECT_EQ(qaList[1].PriceType, GoodsPriceType::PACKAGE);
    // The project type is shared by the whole process, so it must not stay on QA. Going back to
    // live also brings wing_01 back for the last two checks.
    ServerNetworkManager::EditorControllerData().ProjectType = ProjectType::LiveServer_Live;
    Apply(wings);
    EXPECT_EQ(manager.Catalog()->WingProductList[0].PriceType, GoodsPriceType::GEM);
    EXPECT_TRUE(manager.Catalog()->WingProductList[0].CustomData.IsAvailable);
}

TEST_F(CatalogTest, TheFirstPackageClaimsItsCostumesAndAGemPriceSetsOverIt) {
    // The packages differ in one condition each: 01 has a table row and is on sale, 02 has a row
    // with IsBuy off, and 03 in the list below has no row at all.
    PackageInData buyable;
    buyable.BundleID = "bundle_package_costume_01";
    buyable.IsBuy = true;
    PackageInData hidden = buyable;
    hidden.BundleID = "bundle_package_costume_02";
    hidden.IsBuy = false;
    balance.CostumeData.BundlePackage = {buyable, hidden};
    auto body = AddCostume(balance.CostumeData.CostumeBody, "costume_body_01");
    auto otherBody = AddCostume(balance.CostumeData.CostumeBody, "costume_body_02");
    auto weapon = AddCostume(balance.CostumeData.CostumeWeapon, "costume_weapon_01");
    const std::string package = "bundle_package_costume";
    // The packages come before the single costumes. costume_body_01 is first claimed by its
    // package with cost type 7, then its own gem price of 3000 changes it to type 2. The weapon is
    // priced in "FE" alone, so the claim of the package stands.
    Apply(Json::array({
        Item("bundle_package_costume_01", {{"RM", 1999}}, {}, {"costume_body_01", "costume_weapon_01"}, package),
        Item("bundle_package_costume_02", {{"GE", 12000}}, {}, {"costume_body_02"}, package),
        Item("bundle_package_costume_03", {{"GE", 12000}}, {}, {"costume_body_02"}, package), // no table row
        Item("costume_body_01", {{"GE", 3000}}, {}, {}, "Costume_Body", R"({"EVENTID":"NoSuchEvent"})"),
        Item("costume_weapon_01", {{"FE", 5}}, {}, {}, "Costume_Weapon"), // no gem price
    }));
    const auto& list = manager.Catalog()->PackageCostumeBundleList;
    ASSERT_EQ(list.size(), 1u) << "only a buyable package of the costume table is offered";
    EXPECT_EQ(list[0].costType, 7);
    EXPECT_EQ(list[0].price, 1999u);
    EXPECT_EQ(list[0].RealMoneyPrice, "$19.99");
    ASSERT_NE(list[0].packageInData, nullptr);
    EXPECT_EQ(list[0].catalogItem["ItemId"], "bundle_package_costume_01");

    EXPECT_EQ(body->CostType, 2) << "the gem price seen later sets over the package";
    EXPECT_EQ(body->CostValue, 3000);
    // An event name that matches nothing reads as None and does not cost the entry its price.
    EXPECT_EQ(body->CostomData.EventId, Event_ID::None);
    EXPECT_EQ(weapon->CostType, 7);
    EXPECT_EQ(weapon->CostId, "bundle_package_costume_01");
    // costume_body_02 is in packages 02 and 03, neither of which is offered, so its row keeps the
    // cost type it was created with.
    EXPECT_EQ(otherBody->CostType, 0) << "a package off sale claims nothing";
}

TEST_F(CatalogTest, CatalogEntriesReadLenientlyAndWithoutAnIdNotAtAll) {
    std::string error;
    // An entry must be an object whose "ItemId" is text. Otherwise nothing is returned and the
    // reason is put into error.
    EXPECT_FALSE(CatalogItem::Read(Json::array(), &error));
    EXPECT_FALSE(CatalogItem::Read(Json{{"ItemId", 5}}, &error));
    EXPECT_FALSE(error.empty());
    // "RM" alone survives: -5 is below the range, 4294967296 is one more than 32 unsigned bits can
    // hold, and "3" is text. A bundle or custom data of the wrong type reads as absent, and the
    // entry itself is kept.
    auto item = CatalogItem::Read(Json{{"ItemId", "x"},
                                       {"VirtualCurrencyPrices", {{"GE", -5}, {"FE", 4294967296LL}, {"LA", "3"}, {"RM", 99}}},
                                       {"Bundle", "not an object"},
                                       {"CustomData", 7}},
                                  &error);
    ASSERT_TRUE(item);
    EXPECT_EQ(item->VirtualCurrencyPrices.size(), 1u) << "amounts outside 32 unsigned bits and texts are left out";
    EXPECT_EQ(item->Price("RM"), 99u);
    EXPECT_FALSE(item->CustomData);
    EXPECT_TRUE(item->BundledItems.empty());
}

// --- inventory and bonus totals -----------------------------------------------------------------------

class InventoryTest : public CatalogTest {
protected:
    // No sign-in has run, so the models that ApplyInventory and the bonus methods read and write
    // are put in place by hand. The three skills are there to receive the bonus level of the wing
    // body.
    InventoryTest() {
        manager.user = std::make_shared<UserModel>();
        manager.inventory = std::make_shared<InventoryModel>();
        manager.catalog = std::make_shared<CatalogModel>();
        for (int i = 0; i < 3; ++i) manager.user->SkillInfo.push_back(std::make_shared<SkillModel>());
    }
    // Leaving out uses or custom gives an item with no use count or custom data at all, which is
    // different from a count of zero or an empty map.
    static services::ItemInstance Instance(std::string id, std::string itemClass = "", std::optional<int32_t> uses = std::nullopt,
                                           std::optional<std::map<std::string, std::string>> custom = std::nullopt) {
        services::ItemInstance item;
        item.ItemId = std::move(id);
        item.ItemClass = std::move(itemClass);
        item.RemainingUses = uses;
        item.CustomData = std::move(custom);
        return item;
    }
};

TEST_F(InventoryTest, BalancesComeFromTheirCurrencyCodesAndOthersStay) {
    // Preset balances that the call must leave alone. Feather has no "FE" in the list below, and
    // Gold and SkyStone are not taken from the backend, so even "SS" with 99 changes nothing. The
    // unknown "ZZ" is passed over without an error.
    manager.inventory->Gold = BigInteger(777);
    manager.inventory->Feather = 9;
    manager.inventory->SkyStone = 4;
    manager.ApplyInventory({}, {{"GE", 10}, {"VP", 11}, {"BS", 12}, {"GT", 14}, {"RD", 15},
                                {"LA", 16}, {"KA", 17}, {"KU", 18}, {"SS", 99}, {"ZZ", 1}});
    const InventoryModel& inv = *manager.Inventory();
    EXPECT_EQ(inv.Gem(), 10);
    EXPECT_EQ(inv.VipPoint, 11);
    EXPECT_EQ(inv.BonusStat, 12);
    EXPECT_EQ(inv.Feather, 9) << "absent codes leave their balance";
    EXPECT_EQ(inv.GuildToken, 14);
    EXPECT_EQ(inv.RuneDust, 15);
    EXPECT_EQ(inv.LatentAbilityStone, 16);
    EXPECT_EQ(inv.KeyOfAngel, 17);
    EXPECT_EQ(inv.KeyOfUriel, 18);
    EXPECT_EQ(inv.SkyStone, 4) << "device-side balances are not the backend's";
    EXPECT_EQ(inv.Gold, BigInteger(777));
    // When the code does arrive, its amount replaces the old 9 and is not added to it.
    manager.ApplyInventory({}, {{"FE", 3}});
    EXPECT_EQ(manager.Inventory()->Feather, 3);
}

TEST_F(InventoryTest, OwnedListsAndCountersAreRebuiltFromNothing) {
    NormalPackageModel limited;
    limited.Id = "bundle_package_basic_01";
    limited.IsLimited = true;
    NormalPackageModel other = limited;
    other.Id = "bundle_package_event_01";
    NormalPackageModel unlimited = limited;
    unlimited.Id = "bundle_package_plain";
    unlimited.IsLimited = false;
    manager.catalog->NormalPackageList = {limited, other, unlimited};
    // None of these orbs is among the items below, so the list has to end up empty. Two neighbours
    // at the front matter: a loop that erases one and then steps forward would skip the second.
    manager.inventory->EquipedOrbIdList = {"orb_gone", "orb_gone2", "orb_kept"};
    manager.inventory->MainOrbId = "orb_gone";
    manager.inventory->WingIndex = 3;
    // Summons count draws per bundle times uses: 3 * 11 + 2 * 1 = 35 for runes, where the "_qa"
    // ending makes no difference, and 1 * 55 for auras. The costume package is recognised by its
    // item class, since its id has no known prefix.
    const std::vector<services::ItemInstance> items{
        Instance("bundle_gacha_rune_11", "bundle_gacha", 3),
        Instance("bundle_gacha_rune_01_qa", "bundle_gacha", 2),
        Instance("bundle_gacha_aura_55", "bundle_gacha", 1),
        Instance("bundle_package_growth_01"),
        Instance("bundle_package_time_limit_01_free"),
        Instance("bundle_package_basic_01"),
        Instance("bundle_package_event_01"),
        Instance("bundle_package_plain"),
        Instance("costume_pack", "Bundle_Package_Costume"),
        Instance("bundle_coupon_yt10"),
        Instance("wing_body", "", std::nullopt, std::map<std::string, std::string>{{"Level", "7"}}),
        Instance("rune_unknown"),
    };
    manager.ApplyInventory(items, {});
    EXPECT_EQ(manager.RuneSummonCount(), 35);
    EXPECT_EQ(manager.AuraSummonCount(), 55);
    EXPECT_EQ(manager.PurchasedGrowthPackageList(), std::vector<std::string>{"bundle_package_growth_01"});
    EXPECT_EQ(manager.PurchasedTimeBundleList(), std::vector<std::string>{"bundle_package_time_limit_01_free"});
    // The catalog decides what is remembered here: the two limited packages are split by id into
    // the basic and the limited list, and the unlimited one is owned but enters neither.
    EXPECT_EQ(manager.PurchasedBasicPackageList(), std::vector<std::string>{"bundle_package_basic_01"});
    EXPECT_EQ(manager.PurchasedLimitedPackageList(), std::vector<std::string>{"bundle_package_event_01"});
    EXPECT_EQ(manager.OwnedPackageCostume().size(), 1u);
    EXPECT_TRUE(manager.IsUsedYT10Coupon());
    EXPECT_TRUE(manager.WingBodyInfo()->IsOpen);
    EXPECT_EQ(manager.WingBodyInfo()->Level, 7);
    EXPECT_TRUE(manager.OwnedRuneList().empty()) << "a rune without a balance row is skipped";
    EXPECT_TRUE(manager.Inventory()->EquipedOrbIdList.empty()) << "two gone orbs in a row both leave";
    EXPECT_EQ(manager.Inventory()->MainOrbId, "");
    EXPECT_EQ(manager.Inventory()->WingIndex, -1);
    for (const auto& skill : manager.User()->SkillInfo) {
        EXPECT_EQ(skill->BonusLevel, 7) << "the wing body's bonus alone";
    }

    // An empty inventory has to take everything back, which works only if the counters, flags and
    // lists start afresh in each call.
    manager.ApplyInventory({}, {});
    EXPECT_EQ(manager.RuneSummonCount(), 0);
    EXPECT_FALSE(manager.IsUsedYT10Coupon());
    EXPECT_FALSE(manager.WingBodyInfo()->IsOpen);
    EXPECT_TRUE(manager.PurchasedGrowthPackageList().empty());
}

TEST_F(InventoryTest, NoAccessoryLeavesOneExceptTheTwoSumsOfZero) {
    // Preset to a value that the recomputation would not produce, so finding it afterwards shows
    // that the field was left alone.
    manager.user->AccessoryUnlimitedAttackBonus = 5;
    manager.GetInventory_Accessory();
    const UserModel& u = *manager.User();
    // These read 1, which changes nothing in a product, while the cool-time and double-attack
    // bonuses below read 0, which changes nothing in a sum. Mixing up the two defaults would alter
    // the stats of a player without accessories.
    for (double v : {u.AccessoryAttackBonus, u.AccessoryCriticalAttackBonus, u.AccessoryGoldBonus,
                     u.AccessoryOrbAttackBonus, u.AccessoryScrollDropBonus})
        EXPECT_EQ(v, 1);
    EXPECT_EQ(u.AccessoryMonsterSpeedBonus, 1.0f);
    EXPECT_EQ(u.AccessoryCoolTimeDownBonus, 0.0f);
    EXPECT_EQ(u.AccessoryDoubleAttackBonus, 0.0f);
    EXPECT_EQ(u.AccessoryUnlimitedAttackBonus, 5) << "not one of this recomputation's";
}

TEST_F(InventoryTest, EnchantScrollTotalsAddAcrossGroupsByExactTypeId) {
    auto stat = [](std::string type, std::string value) {
        ScrollStatModel s;
        s.buffTypeId = std::move(type);
        s.buffValue = std::move(value);
        return s;
    };
    ScrollStatGruopModel weapon, mercenary;
    // "ATTACK" adds up to 0.5 + 0.25 = 0.75 over the two groups, and the 9 of the lower-case
    // "attack" stays out. The total is 0.75 and not 1.75: the 1 stands in for an empty or
    // non-positive sum and is not a base to add to.
    weapon.enchantOptionList = {stat("ATTACK", "0.5"), stat("attack", "9"), stat("SKILL_2", "0.125")};
    // Text that is not a number adds nothing and does not stop the entries after it, as the -3
    // next to it is still read.
    mercenary.enchantOptionList = {stat("ATTACK", "0.25"), stat("BASE_GOLD", "not a number"), stat("HYPER_ATTACK", "-3")};
    manager.EnchantSlot->statSlotData = {weapon, mercenary};
    manager.GetInventory_EnchantScroll();
    const UserModel& u = *manager.User();
    EXPECT_DOUBLE_EQ(u.EnchantScrollAttackBonus, 0.75);
    EXPECT_DOUBLE_EQ(u.EnchantScrollSkill2Bonus, 0.125);
    EXPECT_EQ(u.EnchantScrollGoldBonus, 1) << "nothing added reads 1";
    EXPECT_EQ(u.EnchantScrollHyperAttackBonus, 1) << "a sum not above 0 reads 1";
    EXPECT_EQ(u.EnchantScrollSkillEx3Bonus, 1);

    // Computing again with the slots emptied must return to 1 and not keep the 0.75 from before.
    manager.EnchantSlot->statSlotData.clear();
    manager.GetInventory_EnchantScroll();
    EXPECT_EQ(manager.User()->EnchantScrollAttackBonus, 1);
}

TEST_F(InventoryTest, TorchesSetTheirOptionsOnlyAndKnightRoadFallsBackToOne) {
    UserModel& u = *manager.user;
    // No torch below has one of these three options. Their values show that the recomputation
    // writes the options of the owned torches and does not clear the others.
    u.TorchCriticalAttackBonus = 3;
    u.TorchGoldBonus = 4;
    u.TorchBossAttackBonus = 5;
    KnightRoadModel road;
    KnightRoadReinforceModel row;
    row.TorchStat1 = "ATTACK";
    row.TorchStat1Start = 150;
    row.TorchStat2 = "SKILL_DAMAGEUP";
    row.TorchStat2Start = 120;
    row.RankUpStat1 = "ATTACK";
    row.RankUpStat1Start = 250;
    road.ReinforceInfo = {row};
    manager.ownedTorchList = {std::make_shared<TorchInfoModel>(TorchOption::ATTACK, road, 1),
                              std::make_shared<TorchInfoModel>(TorchOption::SKILL_DAMAGEUP, road, 1)};
    manager.ApplyKnightRoadBonusStat();
    // Guards the comparison that follows, which would also hold if both sides were 0.
    EXPECT_GT(u.TorchAttackBonus, 0);
    EXPECT_DOUBLE_EQ(u.TorchAttackBonus, manager.ownedTorchList[0]->GetPowerValue(-1));
    EXPECT_DOUBLE_EQ(u.TorchSkillBonus, manager.ownedTorchList[1]->GetPowerValue(-1));
    EXPECT_EQ(u.TorchCriticalAttackBonus, 3);
    EXPECT_EQ(u.TorchGoldBonus, 4);
    EXPECT_EQ(u.TorchBossAttackBonus, 5);
    // The balance table has no road yet at this point. The road used above belongs to the torches
    // and does not count for the knight-road bonuses.
    EXPECT_EQ(u.KnightRoadAttackBonus, 1) << "no knight-road table";
    EXPECT_EQ(u.KnighRoadAllCriticalAttackBonus, 1);

    // With the road in the balance table, the rank-up start of 250 is read as a percentage: 250 /
    // 100 = 2.5.
    balance.KnightRoadInfo = road;
    manager.ApplyKnightRoadBonusStat();
    EXPECT_DOUBLE_EQ(u.KnightRoadAttackBonus, 2.5);
    EXPECT_DOUBLE_EQ(u.KnighRoadAllCriticalAttackBonus, road.GetPowerValue(KnightRoadOption::ALL_CIRITICAL_ATTACK, 1));
}

} // namespace

// --- through the real server --------------------------------------------------------------------------

#include "engine/Prefs.h"
#include "server/functions/Catalog.h"
#include "support/ServerWorld.h"

namespace {

// Runs the client against the real server functions and their store. Give and Buy act on the
// server behind the client's back, so the client learns of them when RunCatalog loads the
// inventory.
class CatalogServerTest : public testsupport::ServerWorld {
protected:
    CatalogServerTest() { engine::Log::SetEcho(false); }
    ~CatalogServerTest() override {
        engine::Log::SetEcho(true);
        // The flag is static; left on, it would let the next test's catalog step replay journals.
        ServerNetworkManager::localCacheUsed = false;
    }
    // Runs the catalog step to its end: true on success.
    bool RunCatalog() {
        // Stays empty until one of the two callbacks runs, so a step that reports nothing within
        // 600 frames counts as failed.
        std::optional<bool> result;
        client.GetCatalog([&] { result = true; }, [&] { result = false; });
        for (int i = 0; i < 600 && !result; ++i) Frame();
        return result.value_or(false);
    }
    // Changes the balance in the store directly, so no purchase or grant call shows up on the
    // client.
    void Give(const std::string& code, std::int64_t amount) {
        const std::string id = client.User()->PlayerId;
        backend.server().WithStore([&](server::Store& store) { return server::ChangeBalance(store, id, code, amount); });
    }
    bool Buy(const std::string& item, const std::string& code, std::int64_t price) {
        return backend.server()
            .Handle("/Client/PurchaseItem", {{"ItemId", item}, {"VirtualCurrency", code}, {"Price", price}},
                    BackendClient::SignedInPlayer()->SessionTicket)
            .ok;
    }
    // Counts the batches that the server itself recorded, so a request that was sent but never got
    // as far as the server functions is not included.
    int Calls(const std::string& function) {
        return backend.server().WithStore([&](server::Store& store) {
            auto st = store.Prepare("SELECT COUNT(*) FROM journal_batches WHERE function = ?");
            st.Bind(1, function);
            st.Step();
            return static_cast<int>(st.Int(0));
        });
    }
};

TEST_F(CatalogServerTest, TheCatalogStepBuildsTheShopAndLoadsWhatWasBought) {
    ASSERT_EQ(SignIn(), std::nullopt);
    Give("GE", 5000);
    ASSERT_TRUE(Buy("bundle_gacha_rune_11", "GE", 1000));
    ASSERT_TRUE(Buy("wing_01", "GE", 500));
    // the free twin is claimed once the offer's timer has run out
    backend.server().WithStore([&](server::Store& store) {
        // Writes the offer's progress straight into the player's data with a target time, as the
        // purchase of the free twin below is accepted only after that time.
        server::SetReadOnlyValue(store, client.User()->PlayerId, "time_package_progress",
                                 R"([{"PackageName":"bundle_package_time_limit_01","TargetTime":"2026-12-20 00:00:00"}])", 0);
        return 0;
    });
    ASSERT_TRUE(Buy("bundle_package_time_limit_01_free", "GE", 0));
    ASSERT_TRUE(RunCatalog()) << "the daily-reward stage goes on whatever its answers";

    const CatalogModel& shop = *client.Catalog();
    EXPECT_EQ(shop.RuneGacha11Price, 1000);
    EXPECT_EQ(shop.RuneGacha_GetRD.at("bundle_gacha_rune_11"), 110);
    EXPECT_EQ(shop.GemBundleList.size(), 2u);
    EXPECT_EQ(shop.GoldBundleList.size(), 2u);
    ASSERT_EQ(shop.TimeLimitBundleList.size(), 1u);
    EXPECT_EQ(shop.TimeLimitBundleList[0].Price, "$4.99");
    ASSERT_EQ(shop.WingProductList.size(), 3u);
    EXPECT_EQ(shop.WingProductList[1].PriceType, GoodsPriceType::FEATHER);
    EXPECT_EQ(shop.WingProductList[2].PriceType, GoodsPriceType::PACKAGE) << "a wing without a price is sold in a package";
    ASSERT_EQ(shop.PackageCostumeBundleList.size(), 1u);
    EXPECT_EQ(shop.PackageCostumeBundleList[0].RealMoneyPrice, "12,000");
    EXPECT_EQ(balance.GetCostumeData(COSTUMETYPE::Weapon, "costume_weapon_02")->CostType, 2) << "a row with its cost type keeps it";

    EXPECT_EQ(client.RuneSummonCount(), 11);
    // What the server rolls is not fixed by the test, so a lower bound is all that can be asked
    // for.
    EXPECT_GE(client.OwnedRuneList().size(), 1u) << "the draws the server rolled";
    ASSERT_EQ(client.PurchasedWingList().size(), 1u);
    EXPECT_EQ(client.PurchasedWingList()[0]->WingId, "wing_01");
    EXPECT_EQ(client.PurchasedTimeBundleList(), std::vector<std::string>{"bundle_package_time_limit_01_free"});
    // 5000 less 1000 for the runes and 500 for the wing, plus the 30 gems of the free package:
    // 3530.
    EXPECT_EQ(client.Inventory()->Gem(), 5000 - 1000 - 500 + 30);
    EXPECT_EQ(client.Inventory()->RuneDust, 110);
    EXPECT_EQ(client.loginChainPhaseText, "Retrieving Inventory Data");
}

TEST_F(CatalogServerTest, TheFourDailyRewardCalendarsComeFromTheServer) {
    ASSERT_EQ(SignIn(), std::nullopt);
    ASSERT_TRUE(RunCatalog());
    // The stage goes on after three answers; the fourth still lands.
    for (int i = 0; i < 600 && !client.DailyRewardTable()[3]; ++i) Frame();
    const size_t days[] = {7, 7, 5, 7};
    for (int type = 0; type < 4; ++type) {
        // Stops the test on a missing calendar, as the lines below dereference it.
        ASSERT_NE(client.DailyRewardTable()[type], nullptr) << type;
        EXPECT_EQ(client.DailyRewardTable()[type]->DailyRewardList.size(), days[type]) << type;
        EXPECT_EQ(client.DailyRewardCount()[type], -1) << type << ": nothing claimed yet";
        EXPECT_EQ(client.Inventory()->DailyRewardTicket[type], type == 3 ? 0 : 1) << type << ": the newbie calendar waits for its package";
    }
    EXPECT_EQ(client.DailyRewardTable()[0]->DailyRewardList[1].ItemId, "gem");

    // Asked again the same day, the server opens no second claim.
    std::optional<bool> again;
    client.GetDailyRewardInfo(DailyRewardType::Daily, [&] { again = true; }, [&] { again = false; });
    for (int i = 0; i < 600 && !again; ++i) Frame();
    EXPECT_EQ(again, true);
    EXPECT_EQ(client.Inventory()->DailyRewardTicket[0], 1);
}

TEST_F(CatalogServerTest, JournalsAreReplayedOnceAfterALocalCacheSignIn) {
    ASSERT_EQ(SignIn(), std::nullopt);
    Give("GE", 1000);
    ASSERT_TRUE(Buy("wing_01", "GE", 500));
    // A journal entry holds the reroll as the device already showed it: the price and the ranks it
    // came up with. The server charges the price but rolls for itself, so these ranks are a
    // preview and not what the player ends up with.
    const Json reroll = Json::array({{{"targetWingId", "wing_01"}, {"requiredGem", 100}, {"error", false},
                                      {"WingOwnedStatBonusInfo", {{"Stat1Rank", "C"}, {"Stat1SubRank", 3}, {"Stat2Rank", "D"}, {"Stat2SubRank", 1}}},
                                      {"WingEquipmentStatBonusInfo", {{"Stat1Rank", "D"}, {"Stat2Rank", "E"}, {"Stat3Rank", "E"}}}}});
    engine::Prefs::SetString("DResetWingState", reroll.dump());
    engine::Prefs::SetString("DUpgradeWingBody", ""); // empty: skipped, no call
    // Replay needs this setting and localCacheUsed together. The first run has the setting alone,
    // so the journal stays and nothing is sent; the second has both.
    client.setting->IsBackUpHistoryUpload = true;

    // Without a newer local cache the journals wait.
    ServerNetworkManager::localCacheUsed = false;
    ASSERT_TRUE(RunCatalog());
    EXPECT_TRUE(engine::Prefs::HasKey("DResetWingState"));
    EXPECT_EQ(Calls("resetWingStat_Simplify"), 0);

    ServerNetworkManager::localCacheUsed = true;
    ASSERT_TRUE(RunCatalog());
    EXPECT_FALSE(engine::Prefs::HasKey("DResetWingState"));
    EXPECT_EQ(Calls("resetWingStat_Simplify"), 1);
    EXPECT_EQ(Calls("upgradeWingBody_Simplify"), 0);
    // 1000 less 500 for the wing and 100 for the reroll leaves 400.
    EXPECT_EQ(client.Inventory()->Gem(), 400) << "paid once";
    ASSERT_EQ(client.PurchasedWingList().size(), 1u);
    // the server rolled the reroll (the second equipment stat, kept as the device saw it, was the lock):
    // the device holds the server's ranks, not its preview
    const Json kept = backend.server().WithStore([&](server::Store& store) {
        auto q = store.Prepare("SELECT custom_data FROM items WHERE item_id = 'wing_01'");
        q.Step();
        return Json::parse(q.Text(0));
    });
    // The stat blocks are stored as JSON text inside the item's custom data, hence the second
    // parse.
    const Json owned = Json::parse(kept["OwnedStatInfo"].get<std::string>());
    const Json equipment = Json::parse(kept["EquipmentStatInfo"].get<std::string>());
    EXPECT_EQ(client.PurchasedWingList()[0]->WingOwnedStatBonusInfo.Stat1Rank, owned["Stat1Rank"]);
    EXPECT_EQ(client.PurchasedWingList()[0]->WingOwnedStatBonusInfo.Stat2SubRank, owned["Stat2SubRank"]);
    EXPECT_EQ(client.PurchasedWingList()[0]->WingEquipmentStatBonusInfo.Stat3Rank, equipment["Stat3Rank"]);
    EXPECT_EQ(equipment["Stat2Rank"], "E") << "the locked stat";

    // A second sign-in finds nothing left to send: the reroll is not paid twice.
    ASSERT_TRUE(RunCatalog());
    // The key was removed once the batch had been answered, and that is what keeps the count at 1.
    EXPECT_EQ(Calls("resetWingStat_Simplify"), 1);
    EXPECT_EQ(client.Inventory()->Gem(), 400);
}

TEST_F(CatalogServerTest, ReplaySwitchedOffDropsTheJournalsUnsent) {
    ASSERT_EQ(SignIn(), std::nullopt);
    // Each journal gets one entry, so a replay would have something to send for every key.
    for (const char* key : {"DCostumeAddBuff", "DUpgradeWingBody", "DResetWingState"}) engine::Prefs::SetString(key, "[{}]");
    // localCacheUsed is on, so this setting alone holds the replay back. The journals are then
    // deleted and not saved up for a later sign-in.
    client.setting->IsBackUpHistoryUpload = false;
    ServerNetworkManager::localCacheUsed = true;
    ASSERT_TRUE(RunCatalog());
    for (const char* key : {"DCostumeAddBuff", "DUpgradeWingBody", "DResetWingState"}) {
        EXPECT_FALSE(engine::Prefs::HasKey(key)) << key;
    }
    EXPECT_EQ(Calls("resetWingStat_Simplify") + Calls("upgradeWingBody_Simplify") + Calls("refreshCostumeAddBuff_Simplify"), 0);
}

TEST_F(CatalogServerTest, AnUnreadableJournalStaysAndTheOthersGoOn) {
    ASSERT_EQ(SignIn(), std::nullopt);
    // Cut off in the middle of an object, so it cannot be parsed and its key stays. The next
    // journal can be read but is refused, which counts as an answer and removes it. Neither keeps
    // the catalog step from succeeding.
    engine::Prefs::SetString("DCostumeAddBuff", "[{\"itemInstanceId\": ");
    engine::Prefs::SetString("DUpgradeWingBody", Json::array({{{"previousLevel", 5}}}).dump()); // refused by the server
    client.setting->IsBackUpHistoryUpload = true;
    ServerNetworkManager::localCacheUsed = true;
    ASSERT_TRUE(RunCatalog());
    EXPECT_TRUE(engine::Prefs::HasKey("DCostumeAddBuff")) << "left for the error report";
    EXPECT_FALSE(engine::Prefs::HasKey("DUpgradeWingBody")) << "the server answered it, with a refusal: settled";
}

TEST_F(CatalogServerTest, AReplayThatGotNoAnswerKeepsItsJournalForTheNextSignIn) {
    ASSERT_EQ(SignIn(), std::nullopt);
    Give("GE", 1000);
    ASSERT_TRUE(Buy("wing_01", "GE", 500));
    const Json reroll = Json::array({{{"targetWingId", "wing_01"}, {"requiredGem", 50}, {"error", false},
                                      {"WingOwnedStatBonusInfo", {{"Stat1Rank", "D"}, {"Stat1SubRank", 1}, {"Stat2Rank", "E"}, {"Stat2SubRank", 0}}},
                                      {"WingEquipmentStatBonusInfo", {{"Stat1Rank", "E"}, {"Stat2Rank", "D"}, {"Stat3Rank", "E"}}}}});
    engine::Prefs::SetString("DResetWingState", reroll.dump());
    client.setting->IsBackUpHistoryUpload = true;
    ServerNetworkManager::localCacheUsed = true;
    // Returning nullopt passes a request on to the real server. The replay call alone is replaced
    // by a 503, so the rest of the catalog step works and the step as a whole still succeeds.
    backend.answerInstead = [](const std::string& endpoint, const Json& request) -> std::optional<services::BackendReply> {
        if (endpoint != "/Client/ExecuteCloudScript" || request.value("FunctionName", "") != "resetWingStat_Simplify") return std::nullopt;
        services::BackendReply reply;
        reply.error = {503, "ServiceUnavailable", "no answer"};
        return reply;
    };
    ASSERT_TRUE(RunCatalog());
    EXPECT_TRUE(engine::Prefs::HasKey("DResetWingState")) << "a send without an answer keeps the journal";
    EXPECT_EQ(Calls("resetWingStat_Simplify"), 0);

    // With the server answering again, the kept journal goes through: 1000 - 500 - 50 = 450, so
    // the failed attempt cost nothing.
    backend.answerInstead = nullptr;
    ASSERT_TRUE(RunCatalog());
    EXPECT_FALSE(engine::Prefs::HasKey("DResetWingState"));
    EXPECT_EQ(Calls("resetWingStat_Simplify"), 1);
    EXPECT_EQ(client.Inventory()->Gem(), 450) << "paid once";
}

TEST_F(CatalogServerTest, DropTablesReachTheProbabilityScreen) {
    ASSERT_EQ(SignIn(), std::nullopt);
    std::optional<ServerNetworkManager::DropTableInfo> got;
    // A null result is turned into an empty one, so the wait below ends either way and a failed
    // call shows up in the table count instead of as a timeout.
    client.GetDropTable([&](const ServerNetworkManager::DropTableInfo* info) { got = info ? *info : ServerNetworkManager::DropTableInfo{}; },
                        {"gacha_orb_01", "missing"});
    for (int i = 0; i < 120 && !got; ++i) Frame();
    ASSERT_TRUE(got);
    // The unknown id "missing" is left out of the answer without spoiling the table that exists.
    ASSERT_EQ(got->Tables.size(), 1u);
    const auto& table = got->Tables.at("gacha_orb_01");
    EXPECT_EQ(table.catalogVersion, "main");
    ASSERT_EQ(table.nodes.size(), 3u);
    EXPECT_EQ(table.nodes[0].ResultItem, "orb_01");
    EXPECT_EQ(table.nodes[0].Weight, 700);
}

} // namespace

// --- the daily-reward stage ---------------------------------------------------------------------------

#include "support/FakeBackend.h"
#include "services/ServiceRegistry.h"

namespace {

// Puts a fake backend in place and sets up the little that the stage needs: a session ticket, as
// calls without a signed-in player are refused, and an inventory, which receives the claim
// tickets.
class DailyRewardStageTest : public testsupport::TestWorld {
protected:
    DailyRewardStageTest()
        : backend(services::ServiceRegistry::Use<testsupport::FakeBackend>()),
          manager(engine::SceneObject::Create("Managers").AddComponent<ServerNetworkManager>()) {
        BackendClient::SignedInPlayer()->SessionTicket = "ticket";
        manager.inventory = std::make_shared<InventoryModel>();
        engine::Log::SetEcho(false);
    }
    ~DailyRewardStageTest() override {
        engine::Log::SetEcho(true);
        BackendClient::ForgetAllCredentials();
    }
    // answeredAt is negative while a call is under way, so calls that were sent but not yet
    // answered are left out.
    int Answered() const {
        int n = 0;
        for (const auto& call : backend.Function("getDailyRewardInfo")) n += call.answeredAt >= 0;
        return n;
    }
    testsupport::FakeBackend& backend;
    ServerNetworkManager& manager;
};

TEST_F(DailyRewardStageTest, TheStageGoesOnAfterThreeAnswersOfEitherKind) {
    // Three ways of getting nothing useful: the call fails, the script returns null, or the script
    // reports an error. The stage counts answers and not successes, so the sign-in does not hang
    // on a calendar that cannot be loaded.
    struct Case {
        const char* name;
        std::function<services::BackendReply(int)> answer;
    } cases[] = {
        {"transport failures", [](int) { return testsupport::FakeBackend::Fail(2, "ConnectionError", "down"); }},
        {"empty answers", [](int) { return testsupport::FakeBackend::Script(nullptr); }},
        {"errors", [](int) { return testsupport::FakeBackend::Script({{"error", true}}); }},
    };
    for (const auto& c : cases) {
        int index = 0;
        backend.answer = [&](const testsupport::FakeBackend::Sent&) { return c.answer(index++); };
        backend.latency = 0.1;
        bool through = false;
        // The record still holds the calls of earlier cases, so they are subtracted below.
        const size_t before = backend.Function("getDailyRewardInfo").size();
        manager.GetCatalogAfter([&] { through = true; });
        for (int i = 0; i < 600 && !through; ++i) {
            // Counted before the frame, because the frame itself may deliver an answer and let the
            // stage go on. For that reason the check below covers counts under two: with two
            // already in, the third may arrive during this very frame.
            const int answered = Answered() - static_cast<int>(before);
            Frame();
            if (answered < 2) {
                EXPECT_FALSE(through) << c.name << ": went on after " << answered << " answers";
            }
        }
        EXPECT_TRUE(through) << c.name;
    }
}

TEST_F(DailyRewardStageTest, EachKindAsksWithItsFlagAndKeepsItsTable) {
    backend.answer = [](const testsupport::FakeBackend::Sent& sent) {
        const Json& arg = sent.request["FunctionParameter"];
        // Works out from the flags which calendar is asked for: none set is 0, the others 1, 2 and
        // 3. That number goes into each returned value, so calendar 2 gives an item count of 30, a
        // reward count of 2 and a ticket of "7", and a value kept in the wrong slot would be
        // noticed.
        const int count = arg["isNewDaily"].get<bool>() ? 1 : arg["isSpecialDaily"].get<bool>() ? 2 : arg["isNewbiePackageDaily"].get<bool>() ? 3 : 0;
        Json table{{"DailyRewardList", Json::array({{{"ItemId", "gem"}, {"ItemCode", "GE"}, {"ItemCount", 10 * (count + 1)}}})}};
        // The table is sent as JSON text and the ticket as digits in a string, so the client has
        // to parse both before storing them.
        return testsupport::FakeBackend::Script({{"error", false}, {"dailyRewardTable", table.dump()},
                                                 {"userDailyRewardCount", count}, {"dailyRewardTicket", std::to_string(count + 5)}});
    };
    bool through = false;
    manager.GetCatalogAfter([&] { through = true; });
    // Three answers already let the stage through; the time given here lets the fourth arrive too,
    // so the checks below can look at all four calendars.
    Advance(3);
    ASSERT_TRUE(through);
    const auto calls = backend.Function("getDailyRewardInfo");
    ASSERT_EQ(calls.size(), 4u);
    // The plain daily calendar is asked for first and has no flag of its own: it is the request in
    // which the three kind flags are false.
    EXPECT_EQ(calls[0].request["FunctionParameter"],
              (Json{{"isNewDaily", false}, {"isSpecialDaily", false}, {"isNewbiePackageDaily", false}, {"QA", false}}));
    for (int type = 0; type < 4; ++type) {
        ASSERT_NE(manager.DailyRewardTable()[type], nullptr) << type;
        EXPECT_EQ(manager.DailyRewardTable()[type]->DailyRewardList[0].ItemCount, 10 * (type + 1));
        EXPECT_EQ(manager.DailyRewardCount()[type], type);
        EXPECT_EQ(manager.Inventory()->DailyRewardTicket[type], type + 5);
    }
}

} // namespace
