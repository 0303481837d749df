// The shop on the server: store orders granted once, the packages sold per period and their use, the
// gem bonus, the time-limited packages' timers and free claims, and the dungeon passes.
#include <gtest/gtest.h>

#include "ServerTestSupport.h"
#include "server/Accounts.h"
#include "server/functions/Catalog.h"
#include "server/functions/ShopReceipt.h"

namespace {

using namespace servertest;

// Runs the shop's functions on a server inside the test process, with a clock that the tests move
// by hand. The constructor signs one player in; Confirm buys with a receipt signed for the order,
// and Function carries it and the other script calls under the current ticket. Later moves the
// clock and replaces that ticket, while playerId stays the same, so purchases, limits and timers
// can be followed over days. Gems and Owned then show what was really granted, apart from what the
// replies say.
class ShopTest : public ::testing::Test {
protected:
    // The clock and server are declared further down but already exist here, since members are
    // made before the constructor's body runs.
    ShopTest() {
        auto reply = SignIn(s, "shopper");
        ticket = reply.data["SessionTicket"].get<std::string>();
        playerId = reply.data["PlayerId"].get<std::string>();
    }
    /// The player comes back later, in a new session.
    void Later(std::chrono::hours hours) {
        // The clock moves first, so the new session begins at the later time.
        clock.now += hours;
        ticket = SignIn(s, "shopper", false).data["SessionTicket"].get<std::string>();
    }
    // Fails the test when the request or the script breaks down. A refusal by the shop is an
    // ordinary result and comes back to the caller, who reads it with Reason or from its error
    // number.
    json Function(const std::string& name, json argument = nullptr) {
        auto reply = Script(s, ticket, name, std::move(argument));
        EXPECT_TRUE(reply.ok) << name << " " << reply.error.message;
        EXPECT_FALSE(reply.data.contains("Error")) << name << " " << reply.data.dump();
        return reply.data["FunctionResult"];
    }
    // The order is part of what is signed, so a test gives each purchase an order of its own; the
    // same one again is refused as receipt_used.
    json Confirm(const std::string& product, const std::string& order) {
        return Function("confirmStorePurchase",
                        {{"productId", product}, {"receipt", server::IssueStoreReceipt(kStoreKey, product, order)}});
    }
    // Read from the store itself, so it needs no session and no reply.
    std::int64_t Gems() {
        return s.WithStore([&](server::Store& store) { return server::Balance(store, playerId, "GE"); });
    }
    int Owned(const std::string& item) {
        int n = 0;
        const json inventory = s.Handle("/Client/GetUserInventory", json::object(), ticket).data["Inventory"];
        for (const auto& i : inventory)
            n += i["ItemId"] == item;
        return n;
    }
    // An empty reason means success. It is for results whose error is true or false; those that
    // answer with a number are compared by that number.
    static std::string Reason(const json& result) { return result.value("error", false) ? result.value("reasonOfError", "") : ""; }

    // Must stay above the server, which is made from options that take the clock; in this order
    // the clock is also destroyed after it.
    ManualClock clock;
    server::Server s{Options(clock)};
    std::string ticket, playerId;
};

TEST_F(ShopTest, AStoreOrderIsGrantedOnceAndOnlyWithTheStoresSignature) {
    ASSERT_EQ(Reason(Confirm("bundle_gem_01", "order-1")), "");
    EXPECT_EQ(Gems(), 100);
    EXPECT_EQ(Owned("bundle_gem_01"), 1);

    // The rows run from top to bottom on one player and build on each other. The first sends
    // order-1 again, already spent above, and order-6 buys the package that makes order-7, a fresh
    // and rightly signed receipt, already_purchased.
    struct Case {
        std::string product, receipt, reason;
    } cases[] = {
        {"bundle_gem_01", server::IssueStoreReceipt(kStoreKey, "bundle_gem_01", "order-1"), "receipt_used"},
        {"bundle_gem_02", server::IssueStoreReceipt(kStoreKey, "bundle_gem_01", "order-2"), "invalid_receipt"},
        {"bundle_gem_01", server::IssueStoreReceipt("another key", "bundle_gem_01", "order-3"), "invalid_receipt"},
        {"bundle_gem_01", "order-4.00", "invalid_receipt"},
        {"bundle_gem_01", "", "invalid_receipt"},
        {"wing_01", server::IssueStoreReceipt(kStoreKey, "wing_01", "order-5"), "not_store_product"},
        {"bundle_package_basic_01", server::IssueStoreReceipt(kStoreKey, "bundle_package_basic_01", "order-6"), ""},
        {"bundle_package_basic_01", server::IssueStoreReceipt(kStoreKey, "bundle_package_basic_01", "order-7"),
         "already_purchased"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Reason(Function("confirmStorePurchase", {{"productId", c.product}, {"receipt", c.receipt}})), c.reason)
            << c.product << " " << c.receipt;
    // 100 from order-1 and 300 from order-6; the refused rows added nothing.
    EXPECT_EQ(Gems(), 400) << "the gem pouch once and the starter package once";
    EXPECT_EQ(Owned("bundle_gem_01"), 1);
    EXPECT_EQ(Owned("bundle_package_basic_01"), 1);
}

// The fixture's server knows the store's key, so this test makes one of its own without it.
TEST(ShopWithoutStoreKey, EveryOrderIsRefusedAsTheStoreNotSetUp) {
    ManualClock clock;
    server::ServerOptions options = Options(clock);
    options.storeReceiptKey.clear();
    server::Server s{std::move(options)};
    const std::string ticket = SignIn(s, "shopper").data["SessionTicket"].get<std::string>();
    // whatever the game sends, even an order signed with a key it guessed
    for (const std::string& receipt : {server::IssueStoreReceipt("a key the game guessed", "bundle_gem_01", "order-1"),
                                      server::IssueStoreReceipt(kStoreKey, "bundle_gem_01", "order-2"), std::string()}) {
        auto reply = Script(s, ticket, "confirmStorePurchase", {{"productId", "bundle_gem_01"}, {"receipt", receipt}});
        // The refusal is the function's answer and not a failed request, and it is the same for a
        // wrongly signed, a rightly signed and an empty receipt.
        ASSERT_TRUE(reply.ok) << reply.error.message;
        EXPECT_EQ(reply.data["FunctionResult"].value("reasonOfError", ""), "store_not_set_up") << receipt;
    }
    auto inventory = s.Handle("/Client/GetUserInventory", json::object(), ticket).data;
    EXPECT_EQ(inventory["VirtualCurrency"].value("GE", 0), 0);
    EXPECT_TRUE(inventory["Inventory"].empty());
}

TEST_F(ShopTest, APackageSoldPerDayIsBoughtThenUsedOnceInItsDay) {
    // The list holds how many may still be bought today: 1 before the purchase, 0 after it.
    auto avail = [this] { return Function("checkDailyWeeklyPackageAvailableV2")["dailyPackage1Avail"]; };
    // With askForUsing false it only answers whether the package may be bought; with true it uses
    // up a bought one and pays it out.
    auto use = [this](bool asking) {
        return Reason(Function("useDailyWeeklyPackageIfAvailV2", {{"targetPackageId", "bundle_package_daily"}, {"askForUsing", asking}}));
    };
    EXPECT_EQ(avail(), json::array({1}));
    EXPECT_EQ(use(false), "");
    EXPECT_EQ(use(true), "not_purchased") << "nothing bought to use";

    ASSERT_EQ(Reason(Confirm("bundle_package_daily", "day-1")), "");
    EXPECT_EQ(Gems(), 0) << "the package waits for its use";
    EXPECT_EQ(avail(), json::array({0}));
    EXPECT_EQ(use(false), "purchase_limit");
    // A new order, so the refusal comes from the day's limit and not from a spent receipt.
    EXPECT_EQ(Reason(Confirm("bundle_package_daily", "day-1b")), "purchase_limit");
    EXPECT_EQ(use(true), "");
    EXPECT_EQ(Gems(), 120);
    EXPECT_EQ(use(true), "not_purchased") << "used twice in a day";
    EXPECT_EQ(Gems(), 120);

    // A day later the limit is open again, and the second package brings the gems from 120 to 240.
    Later(std::chrono::hours(24));
    EXPECT_EQ(avail(), json::array({1}));
    ASSERT_EQ(Reason(Confirm("bundle_package_daily", "day-2")), "");
    EXPECT_EQ(use(true), "");
    EXPECT_EQ(Gems(), 240);

    // three a day of the other daily package
    for (const char* order : {"f-1", "f-2", "f-3"}) EXPECT_EQ(Reason(Confirm("bundle_package_daily_2", order)), "");
    // Again an order not seen before: the three above have used up the day's count.
    EXPECT_EQ(Reason(Confirm("bundle_package_daily_2", "f-4")), "purchase_limit");
    EXPECT_EQ(Function("checkDailyWeeklyPackageAvailableV2")["dailyPackage3Avail"], json::array({0}));
}

TEST_F(ShopTest, TheGemBonusFollowsAPurchaseAndIsPaidOncePerBundle) {
    auto bonus = [this](const char* id) { return Function("requestGemBonus", {{"purchasedGemBundleId", id}}); };
    EXPECT_EQ(Reason(bonus("bundle_gem_01")), "not_purchased");
    // This bundle wasn't bought either, so the answer shows that the kind of bundle is looked at
    // before the purchase.
    EXPECT_EQ(Reason(bonus("bundle_gold_01")), "not_gem_bundle");
    ASSERT_EQ(Reason(Confirm("bundle_gem_01", "gem-1")), "");
    const json paid = bonus("bundle_gem_01");
    ASSERT_EQ(Reason(paid), "");
    EXPECT_EQ(paid["bonusGemAmount"], 100);
    EXPECT_EQ(paid["updatedPurchasedGemBundleList"], json::array({"bundle_gem_01"}));
    // 100 from the purchase and 100 from the bonus.
    EXPECT_EQ(Gems(), 200);
    EXPECT_EQ(Reason(bonus("bundle_gem_01")), "already_received");
    ASSERT_EQ(Reason(Confirm("bundle_gem_01", "gem-2")), "");
    EXPECT_EQ(Gems(), 300) << "a second purchase brings no bonus";
}

TEST_F(ShopTest, ATimePackageIsFreeOnlyOnceItsTimerHasRunOutAndOnlyOnce) {
    auto start = [this](const char* id) { return Function("addTimePackageProgress", {{"isQA", false}, {"packageId", id}}); };
    auto isFree = [this] { return Function("checkTimePackageFree", {{"packageId", "bundle_package_time_limit_01"}}); };
    // The free claim is a purchase of a separate item at a price of 0, so it goes through
    // PurchaseItem and not through a script function.
    auto claim = [this] {
        return s.Handle("/Client/PurchaseItem",
                        {{"ItemId", "bundle_package_time_limit_01_free"}, {"VirtualCurrency", "GE"}, {"Price", 0}}, ticket);
    };
    EXPECT_EQ(start("no_such_package")["error"], -10010);
    // The free item is in the shop but has no timer of its own, so it is refused like an unknown
    // id.
    EXPECT_EQ(start("bundle_package_time_limit_01_free")["error"], -10010);
    EXPECT_EQ(isFree(), false) << "no offer yet";
    const json started = start("bundle_package_time_limit_01");
    ASSERT_EQ(started["error"], 0);
    EXPECT_EQ(started["TargetTime"], "2026-12-30 01:00:00") << "three days";
    EXPECT_EQ(start("bundle_package_time_limit_01")["TargetTime"], started["TargetTime"]) << "asked again";

    EXPECT_EQ(isFree(), false);
    auto early = claim();
    EXPECT_FALSE(early.ok);
    EXPECT_EQ(early.error.code, 1087);
    // Exactly the timer's length: the offer is free from the moment the target time is reached,
    // not only after it.
    Later(std::chrono::hours(72));
    EXPECT_EQ(isFree(), true);
    ASSERT_TRUE(claim().ok);
    EXPECT_EQ(Gems(), 30);
    EXPECT_EQ(isFree(), false);
    EXPECT_FALSE(claim().ok) << "claimed once";
    // The free claim uses up the package, so it can't be bought with money afterwards, nor can its
    // timer be started again.
    EXPECT_EQ(Reason(Confirm("bundle_package_time_limit_01", "late")), "already_purchased");
    EXPECT_EQ(start("bundle_package_time_limit_01")["error"], -10006);
}

TEST_F(ShopTest, ADungeonPassIsReportedTwiceWithTheSameAnswer) {
    // The pid has to match the one confirmed below letter for letter, with its spelling as it
    // stands.
    auto report = [this] { return Function("updatePurchaseDungeonPass", {{"isQA", false}, {"pid", "bundle_dungeon_pass_sepcial"}}); };
    EXPECT_EQ(Reason(report()), "not_purchased");
    EXPECT_EQ(Reason(Function("updatePurchaseDungeonPass", {{"pid", "bundle_gem_01"}})), "not_dungeon_pass");
    ASSERT_EQ(Reason(Confirm("bundle_dungeon_pass_sepcial", "pass-1")), "");
    // The second report must not fail or change anything: a device that lost the first answer can
    // ask again.
    const json first = report(), second = report();
    ASSERT_EQ(Reason(first), "");
    const json& processes = first["eventProcess"]["eventProcesses"];
    ASSERT_EQ(processes.size(), 1u);
    EXPECT_EQ(processes[0]["Key"], "DungeonPass");
    // Six places, of which this pass sets the third.
    EXPECT_EQ(processes[0]["Value"], json::array({0, 0, 1, 0, 0, 0})) << "the special pass on";
    EXPECT_EQ(second["eventProcess"], first["eventProcess"]);
}

TEST_F(ShopTest, TheKillCountExchangeSpendsTokensUpToTheCapWithinTheDaysAllowance) {
    // The tokens are what the device says it holds, not what it wants to spend; the price comes
    // from the row at the position.
    auto exchange = [&](const std::string& event, int position, std::int64_t tokens) {
        return Function("purchargeEventItem", {{"eventID", event}, {"eventSubId", {position}}, {"intput_Cost_Count", tokens},
                                               {"isConsumable", true}, {"QA", false}});
    };
    // two hours of hunting since the account began: the server counts at most a kill a second
    Later(std::chrono::hours(2));
    // Whole days since the clock's epoch: 49 hours make day 2. The exchange record below is
    // written with the same number.
    const std::int64_t today = std::chrono::duration_cast<std::chrono::hours>(clock.now.time_since_epoch()).count() / 24;
    // 500 tokens buy 100 gems: the reply holds the gems now held and the tokens left
    json gems = exchange("DefaultEventKillCount", 0, 600);
    EXPECT_EQ(gems["error"], 0) << gems.dump();
    EXPECT_EQ(gems["cost_Type"], "MonKillCount");
    // 600 held less the price of 500.
    EXPECT_EQ(gems["cost_count"], 100);
    // The first value is what is left of the day's 100 exchanges, the second the day they belong
    // to.
    EXPECT_EQ(gems["outValues"], json::array({99, today}));
    EXPECT_EQ(gems["rewardItems"], json::parse(R"([{"reward_type": "GEM", "reward_id": 0, "reward_count": 100}])"));
    EXPECT_EQ(Gems(), 100);

    // a count above the cap of 5000 held is counted up to the cap; feathers are the backend's, enhance
    // stones the device's
    json both = exchange("DefaultEventKillCount", 1, 1'000'000);
    // The million counts as 5000, and the row's price of 2000 leaves 3000.
    EXPECT_EQ(both["cost_count"], 3000);
    EXPECT_EQ(both["rewardItems"], json::parse(R"([{"reward_type": "FEATHER", "reward_id": 0, "reward_count": 30},
                                                   {"reward_type": "ENHANCE_STONE", "reward_id": 0, "reward_count": 50}])"));
    // The rows share one allowance, so an exchange of another row takes it from 99 to 98.
    EXPECT_EQ(both["outValues"][0], 98);

    // The limits are tried from just outside: 499 is one token short of 500, and since positions
    // count from 0, 5 lies past five rows and 25 past a card of 25 cells.
    struct Case {
        const char* event;
        int position;
        std::int64_t tokens;
        int error;
    } cases[] = {
        {"DefaultEventKillCount", 0, 499, -10003}, // too few tokens
        {"DefaultEventKillCount", 5, 5000, -10001}, // no such row: the hunt has five
        {"BingoEvent", 25, 5000, -10001},          // no such cell
        {"NoEvent", 0, 5000, -10001},
    };
    for (const Case& c : cases) EXPECT_EQ(exchange(c.event, c.position, c.tokens)["error"], c.error) << c.event << c.tokens;
    EXPECT_EQ(Gems(), 100) << "a refusal grants nothing";

    // the day's allowance used up: refused until the next day, when the event info shows it again
    s.WithStore([&](server::Store& st) {
        // Writes a full count straight into the player's record instead of making a hundred
        // exchanges. The day has to be the current one, or the count wouldn't apply to it.
        server::SetReadOnlyValue(st, playerId, "event_kill_count_exchanges",
                                 json{{"event", "DefaultEventKillCount"}, {"day", today}, {"count", 100}}.dump(), 0);
        return 0;
    });
    EXPECT_EQ(exchange("DefaultEventKillCount", 0, 5000)["error"], -10005);
    Later(std::chrono::hours(24));
    const json info = Function("getGameEventInfo", {{"QA", false}});
    // Without this flag the loop would pass when the event is missing from the list altogether.
    bool reported = false;
    for (const auto& entry : info["eventProcess"]["eventProcesses"]) {
        if (entry["Key"] != "DefaultEventKillCount") continue;
        // The full 100 are back, though the stored record still has the day before with its count
        // of 100.
        EXPECT_EQ(entry["Value"], json::array({100, 0}));
        reported = true;
    }
    EXPECT_TRUE(reported);
    EXPECT_EQ(exchange("DefaultEventKillCount", 0, 5000)["error"], 0);
    // after the shop window (22 January) nothing is exchanged
    Later(std::chrono::hours(24 * 30));
    // Tokens and the day's allowance are refused with codes of their own, so this one shows that
    // the closed window is the reason.
    EXPECT_EQ(exchange("DefaultEventKillCount", 0, 5000)["error"], -10004);
}

} // namespace
