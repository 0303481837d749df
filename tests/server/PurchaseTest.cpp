// Purchases of catalog items for virtual currency and the journal batches, on the packaged catalog.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "support/TempDir.h"

#include "ServerTestSupport.h"
#include "server/functions/Catalog.h"

namespace {

using namespace servertest;

// Gives each test a server with one signed-in buyer. Purchases and balances go through the client
// requests that a device would send, and the store is touched directly only to hand out currency
// and to count the purchase rows. The members are protected so that the journal batch tests can
// build on them.
class PurchaseTest : public ::testing::Test {
protected:
    PurchaseTest() {
        // Each draw is a counter times 7919, modulo the bound. The counter starts at 1, so a bound
        // of 4 gives 3, 2, 1, 0 and then repeats. An added or removed draw in the server shifts
        // every later one in the same test.
        auto options = Options(clock);
        // A seeded source, so that a failure repeats.
        options.randomBelow = [this](std::uint32_t bound) { return static_cast<std::uint32_t>(next++ * 7919u % bound); };
        s = std::make_unique<server::Server>(options);
        auto reply = SignIn(*s, "buyer");
        ticket = reply.data["SessionTicket"].get<std::string>();
        playerId = reply.data["PlayerId"].get<std::string>();
    }
    // Adds to the balance, and a negative amount takes away, which the summon test uses to bring
    // the gems to an exact number.
    void Give(const std::string& code, std::int64_t amount) {
        s->WithStore([&](server::Store& store) { return server::ChangeBalance(store, playerId, code, amount); });
    }
    json Money() { return s->Handle("/Client/GetUserInventory", json::object(), ticket).data["VirtualCurrency"]; }
    json Inventory() { return s->Handle("/Client/GetUserInventory", json::object(), ticket).data["Inventory"]; }
    services::BackendReply Buy(const std::string& item, const std::string& currency, std::int64_t price) {
        return s->Handle("/Client/PurchaseItem", {{"ItemId", item}, {"VirtualCurrency", currency}, {"Price", price}}, ticket);
    }
    // A count query yields one row even when nothing matches, so the step's result needs no check.
    std::int64_t Purchases() {
        return s->WithStore([&](server::Store& store) {
            auto st = store.Prepare("SELECT COUNT(*) FROM purchases WHERE player_id = ?");
            st.Bind(1, playerId);
            st.Step();
            return st.Int(0);
        });
    }

    // The server is declared after the clock and the counter that it draws from, so it is
    // destroyed before them.
    ManualClock clock;
    std::uint32_t next = 1;
    std::unique_ptr<server::Server> s;
    std::string ticket, playerId;
};

TEST_F(PurchaseTest, TooLittleCurrencyOrAWrongPriceIsRefusedWithoutChange) {
    // One gem less than the wing costs, so that the single gem given further down brings the
    // balance to exactly the price.
    Give("GE", 499);
    const json before = Inventory();
    struct Case {
        const char* item;
        const char* currency;
        std::int64_t price;
        int code;
    } cases[] = {
        {"wing_01", "GE", 500, 1059},            // costs 500, the player has 499
        {"wing_01", "GE", 1, 1087},              // the price is the catalog's
        {"wing_01", "FE", 500, 1086},            // not sold for feathers
        {"bundle_gem_01", "RM", 99, 1086},       // real money is never a balance
        {"no_such_item", "GE", 1, 1047},
        {"bundle_gacha_rune_11", "GE", 1000, 1059},
    };
    for (const auto& c : cases) {
        auto reply = Buy(c.item, c.currency, c.price);
        EXPECT_FALSE(reply.ok) << c.item;
        EXPECT_EQ(reply.error.code, c.code) << c.item << " " << reply.error.message;
    }
    // A refusal has to leave all three untouched: the balance, the inventory and the purchase log.
    // Checking them once after the loop covers every case, since nothing in between gives anything
    // back.
    EXPECT_EQ(Money()["GE"], 499);
    EXPECT_EQ(Inventory(), before);
    EXPECT_EQ(Purchases(), 0);

    Give("GE", 1);
    auto bought = Buy("wing_01", "GE", 500);
    ASSERT_TRUE(bought.ok) << bought.error.message;
    EXPECT_EQ(Money()["GE"], 0) << "down to zero, never below";
    ASSERT_EQ(bought.data["Items"].size(), 1u);
    EXPECT_EQ(bought.data["Items"][0]["ItemId"], "wing_01");
    EXPECT_EQ(bought.data["Items"][0]["ItemClass"], "Wing");
    // The second purchase of the wing finds a balance of 0 and is refused, and the count below
    // shows that it left no row.
    EXPECT_FALSE(Buy("wing_01", "GE", 500).ok);
    EXPECT_EQ(Purchases(), 1);
}

TEST_F(PurchaseTest, ABundleGrantsItsContentsAndASummonRollsWithinItsTable) {
    Give("GE", 20000);
    auto costume = Buy("bundle_package_costume_01", "GE", 12000);
    ASSERT_TRUE(costume.ok) << costume.error.message;
    // A multiset keeps repeats, so an item granted twice would fail the comparison. The bundle
    // itself is listed among the granted items beside its contents.
    std::multiset<std::string> granted;
    for (const auto& item : costume.data["Items"]) granted.insert(item["ItemId"].get<std::string>());
    EXPECT_EQ(granted, (std::multiset<std::string>{"bundle_package_costume_01", "costume_body_02", "costume_weapon_02"}));

    auto summon = Buy("bundle_gacha_rune_11", "GE", 1000);
    ASSERT_TRUE(summon.ok) << summon.error.message;
    const json& items = summon.data["Items"];
    ASSERT_EQ(items.size(), 12u) << "the summon bundle and its eleven draws";
    EXPECT_EQ(items[0]["ItemId"], "bundle_gacha_rune_11");
    // The allowed items are read from the title data, so a changed table needs no change here. The
    // loop starts at 1 because entry 0 is the bundle itself. Only membership is checked; the
    // weights have a test of their own.
    std::set<std::string> table;
    for (const auto& node : s->titleData().dropTables["gacha_rune"]["Nodes"]) table.insert(node["ResultItem"].get<std::string>());
    for (size_t i = 1; i < items.size(); ++i) EXPECT_TRUE(table.contains(items[i]["ItemId"].get<std::string>())) << items[i];
    EXPECT_EQ(Money()["GE"], 20000 - 12000 - 1000);
    EXPECT_EQ(Money()["RD"], 110) << "the bundle's currencies";

    // A second summon adds a use to the one bundle instance the summon count reads.
    ASSERT_TRUE(Buy("bundle_gacha_rune_11", "GE", 1000).ok);
    // The loop checks the uses and the count checks the instances: a second purchase must give one
    // instance with 2 uses, not two instances with 1 use each.
    int instances = 0;
    for (const auto& item : Inventory())
        if (item["ItemId"] == "bundle_gacha_rune_11") {
            ++instances;
            EXPECT_EQ(item["RemainingUses"], 2);
        }
    EXPECT_EQ(instances, 1);
}

TEST_F(PurchaseTest, DropTableRollsFollowTheWeights) {
    const server::TitleData& title = s->titleData();
    std::map<std::string, int> seen;
    std::uint32_t draw = 0;
    // Counts up instead of drawing at random. The weights add up to 1000, so 1000 rolls with one
    // draw each hit every value from 0 to 999 exactly once, and the counts must equal the weights
    // with no tolerance.
    server::RandomBelow counter = [&](std::uint32_t bound) { return draw++ % bound; };
    for (int i = 0; i < 1000; ++i) ++seen[server::RollDropTable(title, "gacha_orb_01", counter)];
    // One full sweep of the weights 700, 250 and 50.
    EXPECT_EQ(seen["orb_01"], 700);
    EXPECT_EQ(seen["orb_02"], 250);
    EXPECT_EQ(seen["orb_03"], 50);
    // An unknown table is an error that the caller sees, not an empty item id.
    EXPECT_THROW(server::RollDropTable(title, "no_table", counter), server::ApiError);
}

TEST_F(PurchaseTest, ASummonIsSoldOnlyWithItsGemsAndAtAnOrbLevelReached) {
    // The snapshot is compared after all the refused purchases, to show that none of them left an
    // item behind.
    const json before = Inventory();
    struct Case {
        const char* item;
        std::int64_t price;
        std::int64_t gems;
        int code;
    } cases[] = {
        {"bundle_gacha_aura_01", 150, 149, 1059},    // one gem short
        {"bundle_gacha_orb_55_01", 4500, 0, 1059},   // no gems at all
        {"bundle_gacha_aura_05", 750, 10000, 1047},  // five pulls is no summon sold
        {"bundle_gacha_orb_01_02", 100, 10000, 1000}, // level 2 not reached
        {"bundle_gacha_orb_11_10", 1000, 10000, 1000},
    };
    for (const auto& c : cases) {
        // Brings the balance to exactly the case's gems, whatever the case before left. From 149
        // to 0 this gives -149. The default of 0 covers a balance that is not listed.
        Give("GE", c.gems - Money().value("GE", 0));
        auto reply = Buy(c.item, "GE", c.price);
        EXPECT_FALSE(reply.ok) << c.item;
        EXPECT_EQ(reply.error.code, c.code) << c.item << " " << reply.error.message;
        EXPECT_EQ(Money()["GE"], c.gems) << c.item << ": no gem moved";
    }
    EXPECT_EQ(Inventory(), before);
    EXPECT_EQ(Purchases(), 0);

    // 330 orb pulls at level 1 cover the 300 of the next row: level 2 opens, level 3 (700 more) does not
    Give("GE", 6 * 4500 + 200 - Money().value("GE", 0));
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(Buy("bundle_gacha_orb_55_01", "GE", 4500).ok) << i;
    // 200 gems are left at this point and the summon costs 100, so the refusal comes from the
    // level and not from the price.
    EXPECT_FALSE(Buy("bundle_gacha_orb_01_03", "GE", 100).ok);
    auto reached = Buy("bundle_gacha_orb_01_02", "GE", 100);
    ASSERT_TRUE(reached.ok) << reached.error.message;
    EXPECT_EQ(reached.data["Items"].size(), 2u) << "the bundle and its one draw";
    EXPECT_TRUE(Buy("bundle_gacha_orb_01_01", "GE", 100).ok) << "a lower level stays open";
    // The 27200 gems given were exactly six large summons and two single ones, so 0 shows that the
    // refused level 3 summon was not charged.
    EXPECT_EQ(Money()["GE"], 0);
}

// Does not use the fixture because it needs a server that starts on an altered catalog. The data
// is copied to a temporary directory, so the packaged files stay as they are. The directory is
// declared first and so outlives the server that reads from it.
TEST(SummonBundle, ABundleOfPullsOtherThanOneOrBlocksOfElevenIsRefused) {
    testsupport::TempDir root;
    std::filesystem::copy(DataRoot() / "title", root / "title", std::filesystem::copy_options::recursive);
    std::filesystem::copy(DataRoot() / "server", root / "server", std::filesystem::copy_options::recursive);
    json catalog = json::parse(std::ifstream(root / "server" / "catalog.json"));
    // The three bundles differ only in their number of pulls. 22 is two blocks of eleven, while 5
    // and 12 are neither a single pull nor whole blocks.
    for (int pulls : {5, 12, 22}) {
        json entry = {{"ItemId", "bundle_gacha_aura_x" + std::to_string(pulls)}, {"ItemClass", "bundle_gacha"},
                      {"VirtualCurrencyPrices", {{"GE", 10}}}, {"Consumable", {{"UsageCount", 1}}}, {"IsStackable", true},
                      {"Bundle", {{"BundledItems", std::vector<std::string>(static_cast<size_t>(pulls), "gacha_aura")}}}};
        catalog["Catalog"].push_back(entry);
    }
    // The stream is a temporary that closes at the end of the statement, so the whole catalog is
    // on disk before the server is created.
    std::ofstream(root / "server" / "catalog.json", std::ios::trunc) << catalog.dump();
    ManualClock clock;
    server::ServerOptions options = Options(clock);
    options.dataRoot = root.path();
    server::Server s{options};
    auto reply = SignIn(s, "odd-bundle");
    const std::string ticket = reply.data["SessionTicket"].get<std::string>();
    const std::string playerId = reply.data["PlayerId"].get<std::string>();
    s.WithStore([&](server::Store& store) { return server::ChangeBalance(store, playerId, "GE", 100); });
    for (int pulls : {5, 12, 22}) {
        auto bought = s.Handle("/Client/PurchaseItem",
                               {{"ItemId", "bundle_gacha_aura_x" + std::to_string(pulls)}, {"VirtualCurrency", "GE"}, {"Price", 10}}, ticket);
        EXPECT_EQ(bought.ok, pulls == 22) << pulls << " " << bought.error.message;
    }
    // Each bundle costs 10, so selling all three would have left 70.
    EXPECT_EQ(s.WithStore([&](server::Store& store) { return server::Balance(store, playerId, "GE"); }), 90) << "only the 22 pulls were paid";
}

// --- the journal batches ----------------------------------------------------------------------------

class JournalBatchTest : public PurchaseTest {
protected:
    // A script that fails still gives a reply that is ok and carries an "Error" object. That
    // object is returned in place of the result, so callers can inspect a refusal and a success in
    // the same way.
    json Result(const std::string& function, json argument) {
        auto reply = Script(*s, ticket, function, std::move(argument));
        EXPECT_TRUE(reply.ok);
        return reply.data.contains("Error") ? reply.data["Error"] : reply.data["FunctionResult"];
    }
    // Returns the first instance with the id, or a JSON null when the player holds none, so
    // comparing two results also works for an item that is not held.
    json Item(const std::string& id) {
        for (const auto& item : Inventory())
            if (item["ItemId"] == id) return item;
        return nullptr;
    }
    // Builds one journal entry as the device would report it, with the price it says it paid and
    // the ranks it previewed. The given rank goes to the first stat of both groups, and the others
    // are fixed.
    static json Reroll(const char* wing, int gems, const char* rank) {
        return {{"targetWingId", wing},
                {"requiredGem", gems},
                {"error", false},
                {"WingOwnedStatBonusInfo", {{"Stat1Rank", rank}, {"Stat1SubRank", 2}, {"Stat2Rank", "E"}, {"Stat2SubRank", 0}}},
                {"WingEquipmentStatBonusInfo", {{"Stat1Rank", rank}, {"Stat2Rank", "E"}, {"Stat3Rank", "D"}}}};
    }
};

TEST_F(JournalBatchTest, WingStatRerollsArePaidOnceAndTheServerRollsTheRanks) {
    // Covers the whole test: 500 for the wing, 150 for the first batch (50 and 100), 800 for the
    // four locks and 50 to be left over.
    Give("GE", 500 + 150 + 800 + 50);
    ASSERT_TRUE(Buy("wing_01", "GE", 500).ok);
    // the device's preview asks for the highest rank; the second entry keeps three stats as it saw them
    // and paid for one lock
    const json history = json::array({Reroll("wing_01", 50, "A"), Reroll("wing_01", 100, "C")});
    json result = Result("resetWingStat_Simplify", {{"history", history}, {"QA", false}});
    ASSERT_EQ(result["error"], false) << result.dump();
    // After the wing, 1000 gems remain, and the batch takes 150. The reply returns the balance in
    // the field that in the request held the price.
    EXPECT_EQ(result["requiredGem"], 850) << "the gems left";
    const json wing = Item("wing_01");
    // The stats are kept as JSON text inside the custom data, so they have to be parsed before
    // they can be compared with the reply.
    const json owned = json::parse(wing["CustomData"]["OwnedStatInfo"].get<std::string>());
    const json equipment = json::parse(wing["CustomData"]["EquipmentStatInfo"].get<std::string>());
    // Two rerolls of the same wing give one entry in the reply, holding its final stats.
    ASSERT_EQ(result["wingStatList"].size(), 1u);
    EXPECT_EQ(result["wingStatList"][0]["WingOwnedStatBonusInfo"], owned) << "the reply is what the server keeps";
    EXPECT_EQ(result["wingStatList"][0]["WingEquipmentStatBonusInfo"], equipment);

    // Four locks (800) keep the server's values; only the third equipment stat is drawn again.
    auto other = [](const json& rank) { return rank == "A" ? "E" : "A"; };
    // Starts from the values that the server rolled and changes only the third equipment stat. The
    // server can tell what was locked by which stats still match its own. The helper picks a rank
    // that is sure to differ: A becomes E, and anything else becomes A.
    json locked = Reroll("wing_01", 800, "A");
    locked["WingOwnedStatBonusInfo"] = owned;
    locked["WingEquipmentStatBonusInfo"] = equipment;
    locked["WingEquipmentStatBonusInfo"]["Stat3Rank"] = other(equipment["Stat3Rank"]);
    ASSERT_EQ(Result("resetWingStat_Simplify", {{"history", json::array({locked})}, {"QA", false}})["requiredGem"], 50);
    const json after = Item("wing_01");
    EXPECT_EQ(json::parse(after["CustomData"]["OwnedStatInfo"].get<std::string>()), owned);
    // The third rank is left out of the checks because a new draw may land on the same rank again.
    const json kept = json::parse(after["CustomData"]["EquipmentStatInfo"].get<std::string>());
    EXPECT_EQ(kept["Stat1Rank"], equipment["Stat1Rank"]);
    EXPECT_EQ(kept["Stat2Rank"], equipment["Stat2Rank"]);

    // Not enough gems for the batch, a price not listed, a rank not in the table, a wing not owned, a
    // lock paid for while every stat changed: no change.
    json allChanged = Reroll("wing_01", 100, "A");
    // Every stat is made to differ from the kept one: the ranks through the helper, the sub-ranks
    // by one step that wraps from 3 to 0. The entry pays 100, the price with one lock, but no stat
    // is left that could have been locked.
    allChanged["WingOwnedStatBonusInfo"] = {{"Stat1Rank", other(owned["Stat1Rank"])}, {"Stat1SubRank", (owned["Stat1SubRank"].get<int>() + 1) % 4},
                                            {"Stat2Rank", other(owned["Stat2Rank"])}, {"Stat2SubRank", (owned["Stat2SubRank"].get<int>() + 1) % 4}};
    allChanged["WingEquipmentStatBonusInfo"] = {{"Stat1Rank", other(kept["Stat1Rank"])}, {"Stat2Rank", other(kept["Stat2Rank"])},
                                                {"Stat3Rank", other(kept["Stat3Rank"])}};
    // Brings the balance to 100. The first batch asks for 150 and is over it; the other four could
    // be paid, so each of them must be refused for its own reason.
    Give("GE", 50);
    for (const json& bad : {json::array({Reroll("wing_01", 50, "D"), Reroll("wing_01", 50, "D"), Reroll("wing_01", 50, "D")}),
                            json::array({Reroll("wing_01", 7, "D")}), json::array({Reroll("wing_01", 50, "Z")}),
                            json::array({Reroll("wing_02", 50, "D")}), json::array({allChanged})}) {
        Result("resetWingStat_Simplify", {{"history", bad}, {"QA", false}});
        EXPECT_EQ(Money()["GE"], 100) << bad;
        EXPECT_EQ(Item("wing_01"), after) << bad;
    }
}

TEST_F(JournalBatchTest, WingBodyUpgradesStartAtTheStoredLevelAndAreRolledByTheServer) {
    // 100 feathers buy the body, and the other 1200 pay for exactly three attempts at 400.
    Give("FE", 100 + 1200);
    ASSERT_TRUE(Buy("wing_body", "FE", 100).ok);
    auto attempt = [](int from, bool success) {
        return json{{"error", false}, {"previousLevel", from}, {"updatedLevel", success ? from + 1 : from},
                    {"isUpgradeSuccess", success}, {"requiredFeather", 400}};
    };
    // The body has just been bought, so a history that starts at level 3 does not join up with the
    // stored level. The batch is refused, and its 400 feathers are not taken.
    json skipped = Result("upgradeWingBody_Simplify",
                          {{"QA", false}, {"history", json::array({attempt(3, true)})}, {"hotTimeFeather", 0},
                           {"HotTimeItemLimitContainerList", json::array()}});
    EXPECT_EQ(skipped["Error"], "InvalidParams");
    EXPECT_EQ(Money()["FE"], 1200);

    // the device claims three successes; outside the hot-time window its hot-time feathers are no credit
    json result = Result("upgradeWingBody_Simplify",
                         {{"QA", false},
                          {"history", json::array({attempt(0, true), attempt(1, true), attempt(2, true)})},
                          {"hotTimeFeather", 100000},
                          {"HotTimeItemLimitContainerList", json::array()}});
    ASSERT_EQ(result["error"], false) << result.dump();
    // Three attempts at 400 use up the 1200, failed ones included. If the claimed 100000 hot-time
    // feathers had been credited, some would be left.
    EXPECT_EQ(result["remainingFeather"], 0);
    ASSERT_EQ(result["upgradeResults"].size(), 3u);
    int successes = 0;
    // The successes are counted from the server's answers because its rolls may fail where the
    // device claimed a success. Both the reported level and the stored one must equal this count,
    // not the claimed 3.
    for (const auto& each : result["upgradeResults"]) successes += each.get<bool>() ? 1 : 0;
    EXPECT_EQ(result["updatedLevel"], successes) << "the server's own rolls";
    EXPECT_EQ(Item("wing_body")["CustomData"]["Level"], std::to_string(successes));
}

TEST_F(JournalBatchTest, CostumeRerollsPayTheTablePriceAndTheServerDrawsTheBuff) {
    Give("GE", 3000 + 300);
    ASSERT_TRUE(Buy("costume_body_01", "GE", 3000).ok);
    // Rerolls name the instance and not the catalog id, so the id is read from the inventory after
    // the purchase.
    const std::string instance = Item("costume_body_01")["ItemInstanceId"];
    auto reroll = [&](int price, const char* buff) {
        return json{{"itemInstanceId", instance},
                    {"retSpendType", "GE"},
                    {"retSpendValue", price},
                    {"retAddBuff", {{"AddBuffType", buff}, {"AddBuffValueRating", 6}, {"AddBuffValue", 1000000000}}},
                    {"error", "NONE_ERROR"}};
    };
    // The first reroll alone could be paid from the 300, but the batch is refused as a whole and
    // nothing is charged.
    json refused = Result("refreshCostumeAddBuff_Simplify",
                          {{"history", json::array({reroll(200, "ATTACK"), reroll(200, "GOLD")})}, {"QA", false},
                           {"hotTimeLatentAbilityStone", 0}, {"HotTimeItemLimitContainerList", json::array()}});
    EXPECT_EQ(refused["error"], -10011) << "two rerolls cost 400, the player has 300";
    EXPECT_EQ(Money()["GE"], 300);

    // the device names a kind the body does not roll and a value far above the table's
    json result = Result("refreshCostumeAddBuff_Simplify",
                         {{"history", json::array({reroll(200, "GOLD")})}, {"QA", false},
                          {"hotTimeLatentAbilityStone", 0}, {"HotTimeItemLimitContainerList", json::array()}});
    EXPECT_EQ(result["error"], 0);
    // One reroll at 200 leaves 100 of the 300. The reply lists what is left for the currency that
    // was spent.
    EXPECT_EQ(result["remainCostValue"], json::array({{{"costType", "GE"}, {"costValue", 100}}}));
    const json custom = Item("costume_body_01")["CustomData"];
    ASSERT_EQ(result["addBuffList"].size(), 1u);
    EXPECT_EQ(result["addBuffList"][0]["itemInstanceId"], instance);
    // The reply must match what the server has stored, key by key, so the device shows the buff
    // that it really has.
    for (const char* key : {"AddBuffType", "AddBuffRating", "AddBuffValue"})
        EXPECT_EQ(result["addBuffList"][0]["customData"][key], custom[key]) << key;
    // The claimed kind GOLD is not in this set, so storing the device's claim as it came would
    // fail here. The claimed value of 1000000000 would fail the next check in the same way.
    const std::set<std::string> bodyKinds{"ATTACK", "BASE_GOLD", "CIRITICAL_ATTACK", "ATTACKSPEED"};
    EXPECT_TRUE(bodyKinds.contains(custom["AddBuffType"].get<std::string>())) << custom.dump();
    EXPECT_LE(std::stod(custom["AddBuffValue"].get<std::string>()), 100.0) << "within the table's range";
}

} // namespace
