// The backend's side of accessories, the knight road and enchant scrolls: slots open in order, costs come
// from the balance tables and the server's balances (gems, rune dust, and the sky stones and embers of the
// read-only record "important_item_inventory"), levels stay within their caps, and the rolls are drawn
// here. A refused call changes nothing.
#include <deque>

#include <gtest/gtest.h>

#include "ServerTestSupport.h"
#include "game/outgame/NetWorkErrorCode.h"
#include "server/Accounts.h"
#include "server/functions/Catalog.h"
#include "support/ServerItems.h"

namespace {

using namespace servertest;
using game::NetWorkErrorCode;

// Replies carry plain numbers, so the enum has to be cast before it can be compared with json.
constexpr int Code(NetWorkErrorCode code) { return static_cast<int>(code); }
// A refusal under the reply's code key.
json Answer(const char* key, NetWorkErrorCode code) { return {{key, Code(code)}}; }

// Fixture with one signed-in account whose records, levels and balances are written straight to
// the store, while every call under test goes through the script entry. Random draws come from a
// queue a test fills just before a call, so a roll can be traced to an exact row.
class GearRoadTest : public ::testing::Test {
protected:
    GearRoadTest() {
        auto reply = SignIn(s, "road-walker");
        ticket = reply.data["SessionTicket"].get<std::string>();
        playerId = reply.data["PlayerId"].get<std::string>();
    }
    // The draw function keeps a reference to the queue and not a copy, so tests can refill it
    // after the server is built. The queue must therefore outlive the server.
    static server::ServerOptions Seeded(ManualClock& clock, std::deque<std::uint32_t>& draws) {
        auto options = Options(clock);
        // the queued draws in order, then 0; never at or above the bound
        options.randomBelow = [&draws](std::uint32_t bound) {
            // An empty queue yields 0, so a test that sets no draws still gets a fixed result.
            // Each call uses up one entry, even if the value is then cut down.
            std::uint32_t next = 0;
            if (!draws.empty()) {
                next = draws.front();
                draws.pop_front();
            }
            // Keeps a queued value inside the range asked for: 9999 with a bound of 100 becomes
            // 99. A bound of 0 is handled first, since 0 - 1 would wrap.
            return bound == 0 ? 0 : std::min(next, bound - 1);
        };
        return options;
    }
    json Result(const std::string& function, json argument) {
        auto reply = Script(s, ticket, function, std::move(argument));
        EXPECT_TRUE(reply.ok) << reply.error.message;
        if (reply.data.contains("Error")) return reply.data["Error"];
        json result = reply.data["FunctionResult"];
        // The time stamp is dropped so that tests can compare a whole reply with ==, which also
        // catches fields that should not be there.
        if (result.is_object()) result.erase("serverUtcTime");
        return result;
    }
    void Own(const std::string& id, json custom) {
        s.WithStore([&](server::Store& store) {
            testsupport::InsertOwnedItem(store, playerId, "i-" + id, id, "Accessory", 1, custom);
            return 0;
        });
    }
    // Replaces the whole custom data with the level, stored as a string as the server does;
    // anything else on the item is lost.
    void SetLevel(const std::string& id, int level) {
        s.WithStore([&](server::Store& store) {
            store.Prepare("UPDATE items SET custom_data = ? WHERE player_id = ? AND item_id = ?")
                .Bind(1, json{{"Level", std::to_string(level)}}.dump())
                .Bind(2, playerId)
                .Bind(3, id)
                .Run();
            return 0;
        });
    }
    // A record that does not exist reads as "", which json::parse rejects, so a test must store a
    // record before it parses one.
    std::string Stored(const char* key) {
        return s.WithStore([&](server::Store& store) { return server::ReadOnlyValue(store, playerId, key).value_or(""); });
    }
    // Takes raw text and not json, so a test can also plant a damaged record.
    void Store(const char* key, const std::string& value) {
        s.WithStore([&](server::Store& store) {
            server::SetReadOnlyValue(store, playerId, key, value, 0);
            return 0;
        });
    }
    // Overwrites both counts at once, so a test that tops up embers also has to state the sky
    // stones.
    void Important(int skyStone, int skyEmber) {
        Store("important_item_inventory", json{{"SkyStone", skyStone}, {"SkyEmber", skyEmber}}.dump());
    }
    json ImportantItems() { return json::parse(Stored("important_item_inventory")); }
    std::int64_t Currency(const char* code) {
        return s.WithStore([&](server::Store& store) { return server::Balance(store, playerId, code); });
    }
    // Sets the balance outright; it does not add to what is there.
    void SetCurrency(const char* code, std::int64_t amount) {
        s.WithStore([&](server::Store& store) {
            server::SetCurrencyAmount(store, playerId, code, amount);
            return 0;
        });
    }
    json Items() { return s.Handle("/Client/GetUserInventory", json::object(), ticket).data["Inventory"]; }

    ManualClock clock;
    // Has to stay above `s`, as does the clock: the server is built with references to both, and
    // is destroyed before them.
    std::deque<std::uint32_t> draws;
    server::Server s{Seeded(clock, draws)};
    std::string ticket, playerId;
};

json Grant(const std::string& open, const std::string& previous, bool first) {
    return {{"isQA", false}, {"openAccessoryId", open}, {"prevAccessoryId", previous}, {"isFirstItem", first}};
}

TEST_F(GearRoadTest, AccessorySlotsOpenInOrderFromTheSlotBeforeAtItsOpenLevel) {
    const std::string necklace = "Accessory_Necklace_01", bracelet = "Accessory_Bracelet_01";
    struct Case {
        // These run against an empty inventory. They show that a first item is accepted only for
        // the necklace, and that the necklace is accepted only as a first item.
        json argument;
        NetWorkErrorCode code;
        const char* why;
    } before[] = {
        {Grant(bracelet, necklace, false), NetWorkErrorCode::NOT_FIND_ITEM, "the necklace is not owned"},
        {Grant(necklace, "", false), NetWorkErrorCode::ARGS_SETTING_ERROR, "the necklace is the first item"},
        {Grant(bracelet, "", true), NetWorkErrorCode::ARGS_SETTING_ERROR, "only the necklace is a first item"},
        {Grant("Accessory_Anklet_01", "", true), NetWorkErrorCode::NOT_FIND_TABLE_DATA, "no such accessory"},
    };
    for (const auto& c : before) EXPECT_EQ(Result("grantAccessory", c.argument), Answer("Error", c.code)) << c.why;
    EXPECT_TRUE(Items().empty());

    const json granted = Result("grantAccessory", Grant(necklace, "", true));
    EXPECT_EQ(granted["Error"], 0);
    EXPECT_EQ(granted["ItemInstance"]["ItemId"], necklace);
    // A new accessory starts at level "1" and has no other custom data.
    EXPECT_EQ(granted["ItemInstance"]["CustomData"], (json{{"Level", "1"}}));

    // The necklace is now held at level 1. The bracelet follows it and fails on the level, whereas
    // the earring does not follow it at all and gets the argument error.
    const struct Case after[] = {
        {Grant(necklace, "", true), NetWorkErrorCode::ARGS_SETTING_ERROR, "owned already"},
        {Grant(bracelet, necklace, false), NetWorkErrorCode::NOT_OPEN_CONTENT, "the necklace is below level 10"},
        {Grant("Accessory_Earring_01", necklace, false), NetWorkErrorCode::ARGS_SETTING_ERROR, "the earring opens from the bracelet"},
    };
    for (const auto& c : after) EXPECT_EQ(Result("grantAccessory", c.argument), Answer("Error", c.code)) << c.why;
    EXPECT_EQ(Items().size(), 1u);

    // Exactly the open level: 10 is enough, it need not be passed.
    SetLevel(necklace, 10);
    EXPECT_EQ(Result("grantAccessory", Grant(bracelet, necklace, false))["ItemInstance"]["ItemId"], bracelet);
    EXPECT_EQ(Items().size(), 2u);
}

TEST_F(GearRoadTest, AccessoryEnhancementsAreRolledHereAndPaidPerAttemptUpToTheCap) {
    const std::string necklace = "Accessory_Necklace_01";
    Own(necklace, {{"Level", "1"}});
    // Stocked for ten attempts in sky stones but twenty in gems, so the refusal of eleven is down
    // to the stones: 110 needed, 100 held.
    Important(100, 7);
    SetCurrency("GE", 1000);
    auto levelUp = [&](int count) { return Result("levelUpAccessory", {{"isQA", false}, {"id", necklace}, {"levelUpCount", count}}); };

    // each attempt costs 10 sky stones and 50 gems
    EXPECT_EQ(levelUp(11), Answer("Error", NetWorkErrorCode::NOT_ENOUGH_COST));
    EXPECT_EQ(ImportantItems()["SkyStone"], 100);
    EXPECT_EQ(Currency("GE"), 1000);
    // Asking for an accessory that is not held fails as a missing item, although the account could
    // pay.
    EXPECT_EQ(Result("levelUpAccessory", {{"isQA", false}, {"id", "Accessory_Ring_01"}, {"levelUpCount", 1}}),
              Answer("Error", NetWorkErrorCode::NOT_FIND_ITEM));

    // Traced from level 1: 1 + 1 + 5 + 2 = 9. Three attempts cost 30 sky stones and 150 gems,
    // leaving 70 and 850.
    draws = {0, 9999, 7000}; // +1 (the first row), +5 (the last), +2 (the second)
    const json done = levelUp(3);
    EXPECT_EQ(done["BeforeLevel"], 1);
    EXPECT_EQ(done["AfterLevel"], 9);
    EXPECT_EQ(done["RemainSkyStone"], 70);
    EXPECT_EQ(done["RemainGem"], 850);
    // Stones and embers share one record, so paying in stones has to write the embers back
    // unchanged.
    EXPECT_EQ(ImportantItems(), (json{{"SkyStone", 70}, {"SkyEmber", 7}})) << "the embers stay";
    EXPECT_EQ(Currency("GE"), 850);

    // Two levels below the cap of 100, with draws that give +1 each. The price is taken for two
    // attempts only: 70 - 20 = 50 stones and 850 - 100 = 750 gems.
    SetLevel(necklace, 98);
    draws = {0, 0, 0, 0, 0};
    const json capped = levelUp(5);
    EXPECT_EQ(capped["AfterLevel"], 100);
    EXPECT_EQ(capped["RemainSkyStone"], 50) << "two attempts reach the cap; the other three are not paid";
    EXPECT_EQ(capped["RemainGem"], 750);
    EXPECT_EQ(levelUp(1), Answer("Error", NetWorkErrorCode::ALREADY_MAX_LEVEL));
}

// Keeps the entries in order and does not fold duplicates, so one torch can be sent twice in a
// request.
json Torches(std::initializer_list<std::pair<const char*, int>> entries) {
    json list = json::array();
    for (const auto& [option, count] : entries) list.push_back({{"option", option}, {"levelUpCount", count}});
    return {{"isQa", false}, {"TorchReinforceInfo", list}};
}

TEST_F(GearRoadTest, TorchesArePaidInEmbersWithinThePromotionsCap) {
    Important(3, 1000);
    // Torches start at level 1. ATTACK rises by 5 + 1 to 7 and BASE_GOLD by 2 to 3; eight levels
    // at 10 embers leave 1000 - 80 = 920. The reply lists ATTACK once, though it was sent twice.
    const json raised = Result("reinforceKnightRoadTorch", Torches({{"ATTACK", 5}, {"BASE_GOLD", 2}, {"ATTACK", 1}}));
    EXPECT_EQ(raised, (json{{"error", 0},
                            {"torchReinforceInfos", json::array({{{"option", "ATTACK"}, {"level", 7}}, {{"option", "BASE_GOLD"}, {"level", 3}}})},
                            {"skyEmber", 920}}));
    // Kept as raw text, so the refused calls below can be shown to leave the record exactly as
    // written.
    const std::string progress = Stored("knightroad_Progress");
    EXPECT_EQ(json::parse(progress)["promotionLevel"], 1);

    // The last row takes every torch it names to exactly 20, from 7, 3 and 1, so the cap allows it
    // and only the price is left to refuse it.
    struct Case {
        json argument;
        NetWorkErrorCode code;
        const char* why;
    } refused[] = {
        {Torches({{"ATTACK", 14}}), NetWorkErrorCode::ALREADY_MAX_LEVEL, "7 + 14 passes the cap of 20"},
        {Torches({{"ATTACK", 13}, {"ATTACK", 1}}), NetWorkErrorCode::ALREADY_MAX_LEVEL, "entries of one torch add up"},
        {Torches({{"NONE", 1}}), NetWorkErrorCode::ARGS_SETTING_ERROR, "no such torch"},
        {Torches({{"SKILL_DAMAGEUP", 19}, {"BOSS_DAMAGEUP", 19}, {"ATTACK", 13}, {"BASE_GOLD", 17}}), NetWorkErrorCode::NOT_ENOUGH_COST,
         "68 levels cost 680 embers, 600 held"},
    };
    Important(3, 600);
    for (const auto& c : refused) {
        EXPECT_EQ(Result("reinforceKnightRoadTorch", c.argument), Answer("error", c.code)) << c.why;
        EXPECT_EQ(Stored("knightroad_Progress"), progress) << c.why;
        EXPECT_EQ(ImportantItems()["SkyEmber"], 600) << c.why;
    }
    // An entry without a levelUpCount is malformed and not taken as zero levels; the answer then
    // has the "Error" key and not "error".
    EXPECT_EQ(Result("reinforceKnightRoadTorch", {{"isQa", false}, {"TorchReinforceInfo", json::array({{{"option", "ATTACK"}}})}})["Error"],
              "InvalidParams");
}

TEST_F(GearRoadTest, APromotionNeedsEveryTorchAtTheCapAndTheRowsEmbers) {
    auto promote = [&] { return Result("levelUpKnightRoadPromotion", {{"isQa", false}}); };
    // 150 embers would pay for the promotion, so this refusal can only come from the torches.
    Important(0, 150);
    EXPECT_EQ(promote(), Answer("error", NetWorkErrorCode::NOT_OPEN_CONTENT)) << "the torches start at level 1";
    // All five torches at 20, the cap of the first promotion. Writing the record directly skips
    // the embers it would take to raise them.
    json road{{"promotionLevel", 1}, {"ownedTorchList", json::array()}};
    for (const char* option : {"ATTACK", "CIRITICAL_ATTACK", "BASE_GOLD", "BOSS_DAMAGEUP", "SKILL_DAMAGEUP"})
        road["ownedTorchList"].push_back({{"option", option}, {"level", 20}});
    Store("knightroad_Progress", road.dump());
    // One ember short of the price, which pins the limit from below.
    Important(0, 99);
    EXPECT_EQ(promote(), Answer("error", NetWorkErrorCode::NOT_ENOUGH_COST)) << "the first promotion costs 100 embers";
    Important(0, 150);
    EXPECT_EQ(promote(), (json{{"error", 0}, {"promotionLevel", 2}}));
    EXPECT_EQ(ImportantItems()["SkyEmber"], 50);
    // the second promotion's cap is 40 and its torch price 30
    EXPECT_EQ(Result("reinforceKnightRoadTorch", Torches({{"ATTACK", 1}}))["skyEmber"], 20);
    EXPECT_EQ(json::parse(Stored("knightroad_Progress"))["promotionLevel"], 2);

    // The torches in this record are still at 20 and few embers are left, yet the answer is the
    // maximum level: being on the last row is reported ahead of those conditions.
    road["promotionLevel"] = 3;
    Store("knightroad_Progress", road.dump());
    EXPECT_EQ(promote(), Answer("error", NetWorkErrorCode::ALREADY_MAX_LEVEL)) << "the last row";

    // Cut-off JSON. Both functions must refuse it; starting again from a default record would wipe
    // the player's progress.
    Store("knightroad_Progress", "{\"promotionLevel\": [");
    EXPECT_EQ(promote(), Answer("error", NetWorkErrorCode::NULL_INVENTORY));
    EXPECT_EQ(Result("reinforceKnightRoadTorch", Torches({{"ATTACK", 1}})), Answer("error", NetWorkErrorCode::NULL_INVENTORY));
    EXPECT_EQ(Stored("knightroad_Progress"), "{\"promotionLevel\": [") << "a damaged record is kept as it is";
}

// A device's scroll record with the rows in the order given. The order matters, because the tests
// compare the kept list as an array.
json ScrollUpload(std::initializer_list<std::pair<const char*, int>> scrolls, std::int64_t stamp = 1000) {
    json list = json::array();
    for (const auto& [id, count] : scrolls) list.push_back({{"Id", id}, {"Count", count}});
    return {{"TimeStamp", stamp}, {"IsNewWeaponScrollObtained", false}, {"IsNewClassScrollObtained", false},
            {"IsNewMercenaryScrollObtained", false}, {"OwnedScrollList", list}};
}

// `inventory` is the device's own count after the use, which the server weighs against what it
// holds.
json UseScroll(const char* rank, const char* kind, json inventory, int hotTimeDust = 0) {
    return {{"IsQA", false},       {"hotTimeRuneDust", hotTimeDust}, {"rank", rank}, {"enchantEquipment", kind},
            {"scrollInventory", std::move(inventory)}, {"topRankedEquipment", "weapon_07"}};
}

TEST_F(GearRoadTest, AnUploadIsKeptOnlyAsFarAsTheScrollsTheServerHoldsAndTheirMergesReach) {
    // the server holds 12 weapon scrolls of rank X and 3 of Y, and one of the class; merges take 5 each
    const json held = ScrollUpload({{"WeaponScroll_01", 12}, {"WeaponScroll_02", 3}, {"ClassScroll_01", 1}});
    // Kept rows come in the order sent, followed by those the device left out. A claim for a
    // higher rank is met only as far as the held copies merge, and the copies used are taken off;
    // a lower count with no merge to explain it is ignored, so 10 sent for 12 stays 12.
    struct Case {
        const char* name;
        json sent;
        json kept;
    } cases[] = {
        {"an honest merge up to Z", ScrollUpload({{"WeaponScroll_01", 2}, {"WeaponScroll_02", 0}, {"WeaponScroll_03", 1}, {"ClassScroll_01", 1}}),
         json::array({{{"Id", "WeaponScroll_01"}, {"Count", 2}}, {{"Id", "WeaponScroll_02"}, {"Count", 0}},
                      {{"Id", "WeaponScroll_03"}, {"Count", 1}}, {{"Id", "ClassScroll_01"}, {"Count", 1}}})},
        {"a million of the top rank: what merges of the held copies make", ScrollUpload({{"WeaponScroll_08", 1000000}}),
         json::array({{{"Id", "WeaponScroll_08"}, {"Count", 0}}, {{"Id", "WeaponScroll_01"}, {"Count", 2}},
                      {{"Id", "WeaponScroll_02"}, {"Count", 0}}, {{"Id", "ClassScroll_01"}, {"Count", 1}},
                      {{"Id", "WeaponScroll_03"}, {"Count", 1}}})},
        {"more than held, and a merge beyond what they make",
         ScrollUpload({{"WeaponScroll_01", 20}, {"WeaponScroll_03", 5}, {"ClassScroll_01", 9}}),
         json::array({{{"Id", "WeaponScroll_01"}, {"Count", 2}}, {{"Id", "WeaponScroll_03"}, {"Count", 1}},
                      {{"Id", "ClassScroll_01"}, {"Count", 1}}, {{"Id", "WeaponScroll_02"}, {"Count", 0}}})},
        {"fewer than held: the server's copies stay", ScrollUpload({{"WeaponScroll_01", 10}}),
         json::array({{{"Id", "WeaponScroll_01"}, {"Count", 12}}, {{"Id", "WeaponScroll_02"}, {"Count", 3}},
                      {{"Id", "ClassScroll_01"}, {"Count", 1}}})},
        {"a row of no scroll", ScrollUpload({{"scroll_weapon_q", 5}, {"ClassScroll_01", 1}}),
         json::array({{{"Id", "ClassScroll_01"}, {"Count", 1}}, {{"Id", "WeaponScroll_01"}, {"Count", 12}},
                      {{"Id", "WeaponScroll_02"}, {"Count", 3}}})},
    };
    for (const Case& c : cases) {
        // Each case starts again from the same holdings, since an accepted upload has already
        // rewritten the record.
        Store("scroll_inventory", held.dump());
        EXPECT_EQ(Result("updateEnchantScrollInventory", c.sent), (json{{"error", false}})) << c.name;
        EXPECT_EQ(json::parse(Stored("scroll_inventory"))["OwnedScrollList"], c.kept) << c.name;
        EXPECT_EQ(json::parse(Stored("scroll_inventory"))["TimeStamp"], 1000) << c.name;
    }
    Store("scroll_inventory", held.dump());
    // A negative count and a missing list are malformed and refused whole, unlike an unknown
    // scroll id, whose row is just dropped.
    for (const json& bad : {ScrollUpload({{"WeaponScroll_01", -1}}), json{{"TimeStamp", 5}}}) {
        EXPECT_EQ(Result("updateEnchantScrollInventory", bad)["Error"], "InvalidParams") << bad;
        EXPECT_EQ(json::parse(Stored("scroll_inventory")), held);
    }
    // Without a readable record there is nothing to measure the upload against, so even a
    // plausible upload is refused and the text is left alone.
    Store("scroll_inventory", "{\"OwnedScrollList\": [");
    EXPECT_EQ(Result("updateEnchantScrollInventory", held), (json{{"error", true}, {"reasonOfError", "damaged_scroll_inventory"}}));
    EXPECT_EQ(Stored("scroll_inventory"), "{\"OwnedScrollList\": [") << "a damaged record is kept as it is";
}

TEST_F(GearRoadTest, AScrollUseIsPaidInRuneDustRolledHereAndConfirmedIntoItsSlot) {
    json kept = ScrollUpload({{"WeaponScroll_01", 2}, {"ClassScroll_01", 1}});
    // A mark only the server's record carries; the uploads send false, so its survival can be seen
    // after the scroll is used.
    kept["IsNewClassScrollObtained"] = true;
    Store("scroll_inventory", kept.dump());
    SetCurrency("RD", 600);
    // What an honest device sends after using one of its two weapon scrolls, with a newer time
    // stamp.
    const json used = ScrollUpload({{"WeaponScroll_01", 1}, {"ClassScroll_01", 1}}, 2000);
    // The last row passes the ownership and table stages and stops at the price, so "Weapon" is
    // accepted as well as the lower-case "weapon" used further down. 600 dust does not cover the
    // row's 1000.
    struct Case {
        json argument;
        const char* reason;
    } refused[] = {
        {UseScroll("Y", "weapon", used), "not_owned"},
        {UseScroll("Q", "weapon", used), "no_scroll_row"},
        {UseScroll("X", "armour", used), "no_scroll_row"},
        {UseScroll("X", "Weapon", used), "not_enough_rune_dust"},
    };
    for (const auto& c : refused) {
        const json result = Result("updateEnchantStatSlot", c.argument);
        EXPECT_EQ(result, (json{{"error", true}, {"reasonOfError", c.reason}})) << c.argument;
        EXPECT_EQ(json::parse(Stored("scroll_inventory")), kept);
        EXPECT_EQ(Currency("RD"), 600);
    }
    // The refused uses above must not have left a roll behind to confirm.
    EXPECT_EQ(Result("confirmEnchantStat", nullptr), (json{{"error", true}, {"reasonOfError", "no_candidate"}}));

    // inside the day's hot-time window (12:00 to 14:00) the claimed 500 dust count up to the day's 300
    clock.now += std::chrono::hours(12);
    // 800 alone would not pay. With the allowance, 800 + 300 - 1000 = 100 remain; counting the
    // claimed 500 in full would leave 300.
    SetCurrency("RD", 800);
    // The order of the draws is part of the test: option first, then value, then success. Swapping
    // two rolls on the server would change the candidate expected below.
    draws = {2, 3, 79}; // the third weapon option, 1.04, and a success below 80
    const json rolled = Result("updateEnchantStatSlot", UseScroll("X", "weapon", used, 500));
    EXPECT_EQ(rolled["isSucceed"], true);
    EXPECT_EQ(rolled["remainingRuneDust"], 100) << "300 hot-time dust counted, then the row's 1000 paid";
    // The candidate arrives as JSON text inside the reply, so it has to be parsed once more.
    const json candidate = json::parse(rolled["newStatData"].get<std::string>());
    EXPECT_EQ(candidate, (json{{"enchantEquipment", "Weapon"},
                               {"rank", "X"},
                               {"enchantOptionList", json::array({{{"buffTypeId", "SUPER_ATTACK"}, {"buffValue", "1.04"}}})}}));
    // One weapon scroll fewer and the newer time stamp, as the device sent them, but the obtained
    // mark comes from the server's own record.
    json next = used;
    next["IsNewClassScrollObtained"] = true; // the kept marks stay
    EXPECT_EQ(json::parse(Stored("scroll_inventory")), next);

    // Confirming sends nothing: the candidate is kept on the server, so a device cannot supply a
    // stat of its own.
    const json confirmed = Result("confirmEnchantStat", nullptr);
    ASSERT_EQ(confirmed["error"], false);
    // Encoded twice: the reply's field is text, and the object inside it has a key of the same
    // name.
    const json slots = json::parse(confirmed["statSlotData"].get<std::string>())["statSlotData"];
    // All three slots are returned although one is filled, and an unused slot has an empty option
    // list.
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[0], candidate);
    EXPECT_EQ(slots[1]["enchantEquipment"], "Class");
    EXPECT_TRUE(slots[1]["enchantOptionList"].empty());
    EXPECT_EQ(Result("getEnchantSlotData", nullptr)["statSlotData"], confirmed["statSlotData"]);
    EXPECT_EQ(Result("confirmEnchantStat", nullptr)["error"], true) << "the candidate is used up";

    // a failed roll uses the scroll and leaves no candidate
    SetCurrency("RD", 1000);
    // The success draw is 80, the first value that fails, against the 79 that passed before.
    draws = {0, 0, 80};
    // a device that sends the used copy still counted keeps none of it
    const json failed = Result("updateEnchantStatSlot", UseScroll("X", "weapon", ScrollUpload({{"WeaponScroll_01", 1}, {"ClassScroll_01", 1}})));
    // The whole price is gone although the roll failed, and no newStatData is sent.
    EXPECT_EQ(failed, (json{{"error", false}, {"isSucceed", false}, {"remainingRuneDust", 0}}));
    // One copy was held and one was used, so 0 remain. The server takes the used copy off itself
    // and does not rely on the device having done so.
    EXPECT_EQ(json::parse(Stored("scroll_inventory"))["OwnedScrollList"][0]["Count"], 0);
    EXPECT_EQ(Result("confirmEnchantStat", nullptr)["error"], true);
}

} // namespace
