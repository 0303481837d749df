// Requests a modified device (or a plain call with the player's own session) could send to mint
// currency, pick its own luck or skip a price: each is refused or bounded by what the server holds, and a
// refused one leaves the world as it was.
#include <gtest/gtest.h>

#include <functional>

#include "game/model/ServerInventoryModel.h"
#include "game/model/ServerUserModel.h"
#include "server/Accounts.h"
#include "server/functions/Catalog.h"
#include "server/functions/ImportantItems.h"
#include "server/functions/PowerEstimate.h"
#include "ServerTestSupport.h"
#include "support/KeptHero.h"
#include "support/ServerItems.h"

namespace {

using namespace servertest;

class HostileRequestTest : public ::testing::Test {
protected:
    HostileRequestTest() { SignInAgain(); }
    void SignInAgain() {
        auto reply = SignIn(s, "hostile-player");
        ticket = reply.data["SessionTicket"].get<std::string>();
        playerId = reply.data["PlayerId"].get<std::string>();
    }
    json Result(const std::string& function, json argument) {
        auto reply = Script(s, ticket, function, std::move(argument));
        EXPECT_TRUE(reply.ok) << reply.error.message;
        return reply.data.contains("Error") ? reply.data["Error"] : reply.data["FunctionResult"];
    }
    std::int64_t Balance(const char* code) {
        return s.WithStore([&](server::Store& st) { return server::CurrencyAmount(st, playerId, code); });
    }
    void SetBalance(const char* code, std::int64_t amount) {
        s.WithStore([&](server::Store& st) {
            server::SetCurrencyAmount(st, playerId, code, amount);
            return 0;
        });
    }
    json Kept(const char* key) {
        return s.WithStore([&](server::Store& st) {
            return json::parse(server::ReadOnlyValue(st, playerId, key).value_or("null"), nullptr, false);
        });
    }
    void EditKept(const char* key, const std::function<void(json&)>& edit) {
        s.WithStore([&](server::Store& st) {
            json record = json::parse(server::ReadOnlyValue(st, playerId, key).value_or("{}"), nullptr, false);
            edit(record);
            server::SetReadOnlyValue(st, playerId, key, record.dump(), 0);
            return 0;
        });
    }
    void Own(const std::string& id, const char* itemClass, std::int64_t uses, json custom) {
        s.WithStore([&](server::Store& store) {
            testsupport::InsertOwnedItem(store, playerId, "i-" + id, id, itemClass, uses, custom);
            return 0;
        });
    }
    json Item(const std::string& id) {
        const json inventory = s.Handle("/Client/GetUserInventory", json::object(), ticket).data["Inventory"];
        for (const auto& item : inventory)
            if (item["ItemId"] == id) return item;
        return nullptr;
    }
    // Today at the given UTC hour.
    void At(int hour) {
        clock.now = std::chrono::floor<std::chrono::days>(clock.now) + std::chrono::hours(hour);
    }
    // A full sync at the server's version: the user record, then the inventory with a gem change.
    json Sync(std::int64_t gems, const std::function<void(game::ServerInventoryModel&)>& edit = {},
              const std::function<void(game::ServerUserModel&)>& editUser = {}) {
        const std::int64_t version = Kept("user_data").value("SyncVersion", std::int64_t{0});
        game::ServerUserModel user;
        user.SyncVersion = static_cast<std::int32_t>(version);
        user.StageProgress = 5;
        if (editUser) editUser(user);
        auto first = Script(s, ticket, "syncPlayerDataV2",
                            {{"localCacheLost", false}, {"userData", game::ToJson(user)}, {"progressValue", 0},
                             {"stageProgress", 5}, {"dps", 100}, {"killedMobsForCurrentStage", 0}, {"syncOrigin", "test"},
                             {"userEnchantScrollData", "{}"}});
        EXPECT_EQ(first.data["FunctionResult"]["error"], false) << first.data.dump();
        game::ServerInventoryModel inventory;
        inventory.SyncVersion = static_cast<std::int32_t>(version);
        if (edit) edit(inventory);
        return Result("syncPlayerInventoryData", {{"gemsChange", gems}, {"unsyncedGemChangeVersion", ++gemVersion},
                                                  {"inventoryData", game::ToJson(inventory)}});
    }

    ManualClock clock; // 2026-12-27 01:00 UTC, before the day's hot-time window (12:00 to 14:00)
    server::Server s{Options(clock)};
    std::string ticket, playerId;
    std::int64_t gemVersion = 0;
};

// ---- currency minted by the device's word

TEST_F(HostileRequestTest, HotTimeDropsArePaidOnlyAfterTheWindowOpensAndOnceADayUpToTheEventsCap) {
    SetBalance("FE", 100);
    ASSERT_TRUE(s.Handle("/Client/PurchaseItem", {{"ItemId", "wing_body"}, {"VirtualCurrency", "FE"}, {"Price", 100}}, ticket).ok);
    const json upgrade{{"QA", false}, {"hotTimeFeather", 500}};
    // before the window opens no drop can have fallen: nothing is credited, the upgrade is refused
    EXPECT_EQ(Result("upgradeWingBody", upgrade)["reasonOfError"], "not_enough_feather");
    EXPECT_EQ(Balance("FE"), 0);

    // inside it, the event's daily feather cap (200) is all a day credits, in whatever calls it comes
    At(13);
    EXPECT_EQ(Result("upgradeWingBody", upgrade)["reasonOfError"], "not_enough_feather") << "200 credited of 400";
    EXPECT_EQ(Balance("FE"), 0) << "a refused upgrade credits nothing";
    SetBalance("FE", 300);
    json paid = Result("upgradeWingBody", upgrade);
    ASSERT_EQ(paid["error"], false) << paid.dump();
    EXPECT_EQ(paid["remainingFeather"], 300 + 200 - 400);
    EXPECT_EQ(Result("upgradeWingBody", upgrade)["reasonOfError"], "not_enough_feather") << "the day's account is spent";
    // the synced record's drops share the same account
    EditKept("inventory_data", [](json& r) { r["HotTimeItemContainer"]["HotTimeFeather"] = 150; });
    EXPECT_EQ(Result("updateLocTimeValAndHotTimeDrops", {{"localTimeValue", 0}, {"HotTimeItemLimitContainerList", json::array()}})
                  ["currentFeatherAmount"],
              100);

    // after the window, drops of the day may still be spent; a new day opens a new account at noon
    At(23);
    EXPECT_EQ(Balance("FE"), 100);
    clock.now += std::chrono::hours(2); // 01:00 next day
    SignInAgain();
    SetBalance("FE", 200);
    EXPECT_EQ(Result("upgradeWingBody", upgrade)["reasonOfError"], "not_enough_feather");
    At(12);
    clock.now += std::chrono::minutes(1);
    EXPECT_EQ(Result("upgradeWingBody", upgrade)["remainingFeather"], 200 + 200 - 400);
}

TEST_F(HostileRequestTest, RuneDustNamedAsHotTimeDropsIsNoCreditBeyondTheDaysAccount) {
    Own("rune_attack_01", "Rune", 1, {{"Level", "1"}});
    SetBalance("RD", 0);
    const json upgrade{{"runeId", "rune_attack_01"}, {"hotTimeRuneDust", 500}};
    // outside the window nothing held and nothing credited: refused, the rune as it was
    EXPECT_EQ(Result("upgradeRune", upgrade)["reasonOfError"], "not_enough_rune_dust");
    EXPECT_EQ(Balance("RD"), 0);
    EXPECT_EQ(Item("rune_attack_01")["CustomData"]["Level"], "1");
    // inside it, the day's rune-dust cap (300) once, whatever is named; each upgrade costs 10
    At(13);
    EXPECT_EQ(Result("upgradeRune", upgrade)["remainingRuneDust"], 300 - 10);
    EXPECT_EQ(Result("upgradeRune", upgrade)["remainingRuneDust"], 300 - 20);
    EXPECT_EQ(Balance("RD"), 280);
}

TEST_F(HostileRequestTest, ASyncedGemGainComesOnlyOutOfWhatTheServerCountedAsEarnedAndPaysItOnce) {
    SetBalance("GE", 0);
    for (int i = 0; i < 50; ++i) {
        clock.now += std::chrono::milliseconds(2);
        ASSERT_EQ(Sync(1000)["error"], false);
    }
    EXPECT_EQ(Balance("GE"), 0) << "nothing earned, nothing gained, however many syncs";
    clock.now += std::chrono::hours(30);
    SignInAgain();
    EXPECT_EQ(Sync(1000)["gemBalance"], 0) << "nor does time bring any";

    // what the records show earned by the tables: three levels of achievement_12 (the rewarded videos,
    // 20 gems each, of the eleven the server paid: enough for five) and the guide mission at position 0
    // (50 gems)
    s.WithStore([&](server::Store& st) {
        testsupport::SetProgressCount(st, playerId, "rewarded_videos", 11);
        return 0;
    });
    game::ServerAchievementModel claimed;
    claimed.Id = "achievement_12";
    claimed.Level = 3;
    auto earned = [&](game::ServerUserModel& u) {
        u.AchievementInfo = {claimed};
        u.CurrentGuideMissionIndex = 1;
    };
    EXPECT_EQ(Sync(5000, {}, earned)["gemBalance"], 60 + 50);
    EXPECT_EQ(Sync(5000, {}, earned)["gemBalance"], 110) << "each level and mission pays once";
    // a gain smaller than the earnings leaves the rest for a later sync; a spend draws nothing
    claimed.Level = 5;
    EXPECT_EQ(Sync(-10, {}, earned)["gemBalance"], 100);
    EXPECT_EQ(Sync(30, {}, earned)["gemBalance"], 130);
    EXPECT_EQ(Sync(30, {}, earned)["gemBalance"], 140);
    EXPECT_EQ(Sync(30, {}, earned)["gemBalance"], 140);
    // a guide mission stepped back over and reached again is not paid again
    auto stepBack = [&](game::ServerUserModel& u) { u.AchievementInfo = {claimed}; };
    EXPECT_EQ(Sync(0, {}, stepBack)["error"], false);
    EXPECT_EQ(Sync(50, {}, earned)["gemBalance"], 140);

    // inside the hot-time window the day's gem drops (300) may come through the sync, once
    At(13);
    EXPECT_EQ(Sync(1000, {}, earned)["gemBalance"], 440);
    EXPECT_EQ(Sync(1000, {}, earned)["gemBalance"], 440);
}

// An achievement level pays its gems only as far as the server's own count reaches it by the table's
// goals; a level the device claimed beyond is paid once the count gets there.
TEST_F(HostileRequestTest, AchievementLevelsArePaidOnlyAsFarAsTheServersOwnCountsReach) {
    SetBalance("GE", 0);
    auto claims = [](int baseAttackLevel) {
        return [baseAttackLevel](game::ServerUserModel& u) {
            u.BaseAttackLevel = baseAttackLevel;
            for (auto [id, level] : {std::pair{"achievement_02", 20},  // play time: the seconds since the account was made
                                     std::pair{"achievement_03", 5},   // base attack bought: the kept level above 1
                                     std::pair{"achievement_08", 3},   // arena wins: the battles the server ended
                                     std::pair{"achievement_12", 2}}) { // rewarded videos: the free gems the server paid
                game::ServerAchievementModel a;
                a.Id = id;
                a.Level = level;
                u.AchievementInfo.push_back(a);
            }
        };
    };
    EXPECT_EQ(Sync(5000, {}, claims(1))["gemBalance"], 0) << "nothing counted yet: no level pays";
    clock.now += std::chrono::hours(1);
    // an hour of play reaches level 11 of the play time (10 gems each); 30 base-attack upgrades level 2
    // (10 gems each); still no arena battle, no video
    EXPECT_EQ(Sync(5000, {}, claims(31))["gemBalance"], 11 * 10 + 2 * 10);
    // two videos (50 free gems each) reach the second level of their achievement (20 gems each)
    ASSERT_EQ(Result("getFreeGemAds", json::object())["error"], false);
    clock.now += std::chrono::minutes(5);
    ASSERT_EQ(Result("getFreeGemAds", json::object())["error"], false);
    EXPECT_EQ(Sync(5000, {}, claims(31))["gemBalance"], 130 + 2 * 50 + 2 * 20);
    EXPECT_EQ(Sync(5000, {}, claims(31))["gemBalance"], 270) << "each level pays once";
}

// The upgrade, summon and video achievements: a level the device claims before the server's functions
// counted what it needs pays nothing and changes no balance; once they did (relic upgrades seen in
// the synced inventory, pulls the server sold, videos it paid), the level pays once.
TEST_F(HostileRequestTest, UpgradeSummonAndVideoAchievementsPayOnlyWhatTheServersFunctionsCounted) {
    const json paidCopies{{"ItemId", "bundle_gacha_rune_11"}, {"VirtualCurrency", "GE"}, {"Price", 1000}};
    auto withRelic = [](int level, int copies) {
        return [level, copies](game::ServerInventoryModel& inventory) {
            inventory.OwnedRelicList.push_back({{}, "relic_01", level, copies, false});
        };
    };
    struct Case {
        const char* id;
        std::int64_t gems; // of its first level
        std::function<void()> play;
    } cases[] = {
        // six relic copies summoned (600 gems), then five used: two levels gained, three failures
        {"achievement_10", 10,
         [&] {
             ASSERT_EQ(Sync(-600, withRelic(1, 6))["error"], false);
             ASSERT_EQ(Sync(0, withRelic(3, 1))["error"], false);
         }},
        // eleven rune pulls bought from the server
        {"achievement_11", 10, [&] { ASSERT_TRUE(s.Handle("/Client/PurchaseItem", paidCopies, ticket).ok); }},
        // one free-gem video (50 gems of its own)
        {"achievement_12", 20, [&] { ASSERT_EQ(Result("getFreeGemAds", json::object())["error"], false); }},
    };
    auto claim = [](const char* id) {
        return [id](game::ServerUserModel& u) {
            game::ServerAchievementModel a;
            a.Id = id;
            a.Level = 1;
            u.AchievementInfo.push_back(a);
        };
    };
    SetBalance("GE", 5000);
    for (const Case& c : cases) {
        const json claimed = Sync(c.gems, {}, claim(c.id));
        EXPECT_EQ(claimed["error"], false) << c.id;
        EXPECT_EQ(claimed["gemBalance"], 5000) << c.id << ": nothing counted, nothing paid";
    }
    for (const Case& c : cases) {
        c.play();
        const std::int64_t before = Balance("GE");
        EXPECT_EQ(Sync(c.gems, {}, claim(c.id))["gemBalance"], before + c.gems) << c.id;
        EXPECT_EQ(Sync(c.gems, {}, claim(c.id))["gemBalance"], before + c.gems) << c.id << ": paid once";
    }
}

// The device's own summons count only as far as the gems the sync took pay for them, and a relic's
// levels count once however often the device lowers and raises them.
TEST_F(HostileRequestTest, DeviceSummonsAndRelicUpgradesCountOnlyWhatTheSyncsShowPaidAndSpent) {
    auto claim = [](const char* id, int level) {
        return [id, level](game::ServerUserModel& u) {
            game::ServerAchievementModel a;
            a.Id = id;
            a.Level = level;
            u.AchievementInfo.push_back(a);
        };
    };
    auto weapons = [](int copies) {
        return [copies](game::ServerInventoryModel& inventory) {
            inventory.OwnedWeaponList.push_back({{}, "weapon_01", 1, copies, false});
        };
    };
    SetBalance("GE", 1000);
    // 55 copies within what the hunt may drop: free, and no pull the summon achievement counts
    ASSERT_EQ(Sync(0, weapons(55))["error"], false);
    EXPECT_EQ(Sync(10, weapons(55), claim("achievement_11", 1))["gemBalance"], 1000);
    // eleven more with the eleven-pull price spent: the first level (ten pulls)
    ASSERT_EQ(Sync(-100, weapons(66))["gemBalance"], 900);
    EXPECT_EQ(Sync(10, weapons(66), claim("achievement_11", 1))["gemBalance"], 910);

    // relic_01 at level 3 (two upgrades), lowered and raised again: still two, short of the first level (5)
    auto relic = [](int level) {
        return [level](game::ServerInventoryModel& inventory) {
            inventory.OwnedWeaponList.push_back({{}, "weapon_01", 1, 66, false});
            inventory.OwnedRelicList.push_back({{}, "relic_01", level, 1, false});
        };
    };
    for (int level : {3, 1, 3, 1, 3}) ASSERT_EQ(Sync(-100, relic(level))["error"], false) << level;
    const std::int64_t before = Balance("GE");
    EXPECT_EQ(Sync(10, relic(3), claim("achievement_10", 1))["gemBalance"], before);
}

TEST_F(HostileRequestTest, KillCountTokensAreCountedByTheServerFromTheTimeTheHuntCouldHaveTaken) {
    const json exchange{{"eventID", "DefaultEventKillCount"}, {"eventSubId", {0}}, {"isConsumable", true}, {"QA", false}};
    auto buy = [&](std::int64_t held) {
        json a = exchange;
        a["intput_Cost_Count"] = held;
        return Result("purchargeEventItem", a);
    };
    SetBalance("GE", 0);
    // a new account claims the event's whole cap of tokens at once
    EXPECT_EQ(buy(5000)["error"], -10003) << "no kill can have been made yet";
    EXPECT_EQ(Balance("GE"), 0);
    // two minutes of hunting may have earned 500 tokens (15,000 kills an hour): one exchange of 500
    clock.now += std::chrono::minutes(2);
    json paid = buy(5000);
    ASSERT_EQ(paid["error"], 0) << paid.dump();
    EXPECT_EQ(paid["cost_count"], 0) << "the tokens left are the server's count";
    EXPECT_EQ(Balance("GE"), 100);
    const json refused = buy(5000);
    EXPECT_EQ(refused["error"], -10003);
    EXPECT_EQ(refused["cost_count"], 0) << "a refusal answers the server's count";
    // the device's own lower figure bounds the count too: 300 held and 500 spent are 800 earned
    clock.now += std::chrono::hours(1);
    EXPECT_EQ(buy(300)["error"], -10003);
    EXPECT_EQ(Balance("GE"), 100);
    EXPECT_EQ(buy(500)["cost_count"], 0);
    EXPECT_EQ(Balance("GE"), 200);
}

TEST_F(HostileRequestTest, OrbLevelsStopAtTheCapAndArePaidFromTheSyncedGold) {
    Own("orb_01", "Orb", 1, {{"Lv", "1"}, {"PrmtLv", "1"}, {"ML", "false"}});
    auto level = [&](int from, int to) {
        return Result("levelUpOrbReinforce", {{"OrbReinforceLvUpReqList", json::array({{{"id", "orb_01"}, {"prevLevel", from}, {"currLevel", to}}})}});
    };
    // 1 -> 3 costs (1000 + 1000 x 2) + (1000 + 1000 x 2): 1.5 and 2.25 round to 2
    auto gold = [&](const char* amount) { EditKept("inventory_data", [&](json& r) { r["Gold"] = amount; }); };
    struct Case {
        const char* gold;
        int to;
        int code;
        const char* why;
    } refused[] = {
        {"99999999999", 1000000, -10000, "far above the orb level cap"},
        {"99999999999", 1001, -10000, "one above the cap"},
        {"5999", 3, -10011, "one gold short"},
        {"0", 2, -10011, "no gold synced"},
    };
    const json before = Item("orb_01");
    for (const Case& c : refused) {
        gold(c.gold);
        EXPECT_EQ(level(1, c.to)["error"], c.code) << c.why;
        EXPECT_EQ(Item("orb_01"), before) << c.why;
        EXPECT_EQ(Kept("inventory_data")["Gold"], c.gold) << c.why;
    }
    gold("6500");
    EXPECT_EQ(level(1, 3)["error"], 0);
    EXPECT_EQ(Kept("inventory_data")["Gold"], "500") << "the rest of the synced gold, so the same gold pays once";
    EXPECT_EQ(level(3, 4)["error"], -10011);
}

TEST_F(HostileRequestTest, ANameChangeIsPaidOnTheServerAndJudgedByTheDevicesNameRules) {
    auto name = [&](const std::string& text) {
        return s.Handle("/Client/UpdateUserTitleDisplayName", {{"DisplayName", text}}, ticket);
    };
    auto shown = [&] {
        return s.WithStore([&](server::Store& st) { return server::LoadPlayer(st, playerId)->displayName; });
    };
    SetBalance("GE", 499);
    auto first = name("Lancelot");
    ASSERT_TRUE(first.ok) << first.error.message;
    EXPECT_EQ(first.data["GemBalance"], 499) << "the first name is free";
    struct Case {
        std::string text;
        const char* why;
    } refused[] = {{"a", "below three characters"},
                   {"x_y<b>", "not letters, digits or blanks"},
                   {"admin", "a forbidden word"},
                   {"the gm here", "a forbidden word between blanks"},
                   {"abcdefghijklmnopqrstuvwxyz", "above 25 characters"},
                   {"   ", "blanks only"}};
    for (const Case& c : refused) {
        auto reply = name(c.text);
        EXPECT_FALSE(reply.ok) << c.why;
        EXPECT_EQ(reply.error.name, "InvalidParams") << c.why;
    }
    auto poor = name("Galahad");
    EXPECT_FALSE(poor.ok);
    EXPECT_EQ(poor.error.name, "InsufficientFunds");
    EXPECT_EQ(shown(), "Lancelot");
    EXPECT_EQ(Balance("GE"), 499);

    SetBalance("GE", 800);
    auto changed = name("Galahad");
    ASSERT_TRUE(changed.ok) << changed.error.message;
    EXPECT_EQ(changed.data["GemBalance"], 300);
    EXPECT_EQ(Balance("GE"), 300);
    EXPECT_EQ(name("Galahad").data["GemBalance"], 300) << "the same name again is no change";
}

TEST_F(HostileRequestTest, RaidTicketsAreTheServersAndTheSyncCannotWriteThem) {
    EditKept("inventory_data", [](json& r) { r["TicketRaid"] = "40"; });
    ASSERT_EQ(Sync(0, [](game::ServerInventoryModel& r) { r.TicketRaid = "999999"; })["error"], false);
    EXPECT_EQ(Kept("inventory_data")["TicketRaid"], "40");
    SetBalance("GE", 10);
    json bought = Result("purchaseRaidTicket", {{"amount", 10}});
    EXPECT_EQ(bought["ticketRaid"], 50);
    ASSERT_EQ(Sync(0, [](game::ServerInventoryModel& r) { r.TicketRaid = "0"; })["error"], false);
    EXPECT_EQ(Kept("inventory_data")["TicketRaid"], "50") << "nor take them away";
}

// Every figure the sync keeps has its bound, and one that does not read as a number is no record: the
// sync is refused and the kept records and the balance stay as they were.
TEST_F(HostileRequestTest, SyncedFiguresBeyondTheirBoundsOrNotNumbersAreRefusedAndNothingIsKept) {
    ASSERT_EQ(Sync(0)["error"], false); // records kept to compare with
    SetBalance("GE", 500);
    const json userBefore = Kept("user_data"), inventoryBefore = Kept("inventory_data");
    const std::int64_t version = userBefore.value("SyncVersion", std::int64_t{0});
    enum Record { User, Inventory };
    // the sync of one record with one field set, as a plain call with the player's session would send it
    auto sync = [&](Record kind, const char* field, const json& value) {
        json record = json::parse(kind == User ? game::ToJson(game::ServerUserModel{}) : game::ToJson(game::ServerInventoryModel{}));
        record["SyncVersion"] = version;
        record[field] = value;
        if (kind == User)
            return Result("syncPlayerDataV2",
                          {{"localCacheLost", false}, {"userData", record.dump()}, {"progressValue", 0}, {"stageProgress", 5},
                           {"dps", 100}, {"killedMobsForCurrentStage", 0}, {"syncOrigin", "test"},
                           {"userEnchantScrollData", "{}"}});
        return Result("syncPlayerInventoryData",
                      {{"gemsChange", 0}, {"unsyncedGemChangeVersion", gemVersion + 1}, {"inventoryData", record.dump()}});
    };
    const struct {
        Record kind;
        const char* field;
        json value;
    } cases[] = {
        {User, "VIPLevel", 1001}, // above the broadest level cap of the title (MaxStatLevel)
        {User, "VIPLevel", -1},
        {User, "CriticalChanceLevel", 1001}, // a chance level has no cap of its own: the broadest holds it
        {User, "OrbGachaLevel", 2147483647},
        {User, "KillCountForBestStage", 100000}, // the device counts up to 99999
        {User, "EchoKillCount", -5},
        {User, "CriticalChanceLevel", "NaN"},
        {User, "VIPLevel", 1.5},
        {User, "KillCountForBestStage", 1e300},
        {User, "StageProgress", nullptr},
        {Inventory, "Gold", "NaN"},
        {Inventory, "Gold", "-1"},
        {Inventory, "Gold", "1e9"},
        {Inventory, "Gold", "12abc"},
        {Inventory, "Heart", "Infinity"},
        {Inventory, "EnhanceStone", "5.5"},
        {Inventory, "EchoStone", "0x10"},
        {Inventory, "AcquiredGem", -1},
        {Inventory, "UsedGem", "NaN"},
    };
    for (const auto& c : cases) {
        const json refused = sync(c.kind, c.field, c.value);
        EXPECT_EQ(refused["error"], true) << c.field << " " << c.value;
        EXPECT_EQ(refused["reasonOfError"], "invalid_data") << c.field << " " << c.value;
    }
    EXPECT_EQ(Kept("user_data"), userBefore);
    EXPECT_EQ(Kept("inventory_data"), inventoryBefore);
    EXPECT_EQ(Balance("GE"), 500);
    // at their bounds they are taken
    EXPECT_EQ(sync(User, "VIPLevel", 1000)["error"], false);
    EXPECT_EQ(sync(User, "KillCountForBestStage", 99999)["error"], false);
    EXPECT_EQ(sync(Inventory, "Gold", "123456789012345678901234567890")["error"], false);
}

// The boards, a guild's stage requirement and the growth milestones read the stage the server keeps:
// a synced best stage past the last stage of the worlds counts as the last one.
TEST_F(HostileRequestTest, AStagePastTheLastOneOfTheWorldsCountsAsTheLastOne) {
    auto rankedStage = [&] {
        return s.WithStore([&](server::Store& st) {
            auto q = st.Prepare("SELECT MAX(stage_progress) FROM stage_statistics WHERE player_id = ?");
            q.Bind(1, playerId);
            return q.Step() ? q.Int(0) : -1;
        });
    };
    const std::int64_t last = 20 * 2; // the packaged title: 20 stages in each of its 2 worlds
    for (const std::int64_t sent : {std::int64_t{39}, last, last + 1, std::int64_t{2147483647}}) {
        clock.now += std::chrono::minutes(1); // time enough to clear them
        game::ServerUserModel user;
        user.SyncVersion = static_cast<std::int32_t>(Kept("user_data").value("SyncVersion", std::int64_t{0}));
        user.StageProgress = static_cast<std::int32_t>(sent);
        const json r = Result("syncPlayerDataV2",
                              {{"localCacheLost", false}, {"userData", game::ToJson(user)}, {"progressValue", 0},
                               {"stageProgress", sent}, {"dps", 100}, {"killedMobsForCurrentStage", 0},
                               {"syncOrigin", "test"}, {"userEnchantScrollData", "{}"}});
        ASSERT_EQ(r.value("error", true), false) << sent << " " << r.dump();
        EXPECT_EQ(rankedStage(), std::min(sent, last)) << sent;
    }
    // the last milestone is paid, none past it can be reached
    const json claimed = Result("requestGrowthSupportFree",
                                {{"growthSupportRewardId", "growth_support_00_40"}, {"index", 40}, {"QA", false}});
    EXPECT_EQ(claimed.value("error", true), false) << claimed.dump();
}

// A stage is cleared no faster than one a second: the stage the server ranks and pays by grows from the
// figure it wrote last by no more than that (and a few stages of allowance), however far the device says
// it went; the device's own record keeps its figure.
TEST_F(HostileRequestTest, TheRankedStageGrowsNoFasterThanTheStagesCanBeClearedSinceTheLastSync) {
    auto syncStage = [&](std::int32_t stage) {
        game::ServerUserModel user;
        user.SyncVersion = static_cast<std::int32_t>(Kept("user_data").value("SyncVersion", std::int64_t{0}));
        user.StageProgress = stage;
        const json r = Result("syncPlayerDataV2",
                              {{"localCacheLost", false}, {"userData", game::ToJson(user)}, {"progressValue", 0},
                               {"stageProgress", stage}, {"dps", 100}, {"killedMobsForCurrentStage", 0},
                               {"syncOrigin", "test"}, {"userEnchantScrollData", "{}"}});
        EXPECT_EQ(r.value("error", true), false) << r.dump();
        return s.WithStore([&](server::Store& st) {
            auto q = st.Prepare("SELECT stage_progress FROM stage_statistics WHERE player_id = ?");
            q.Bind(1, playerId);
            return q.Step() ? q.Int(0) : -1;
        });
    };
    auto claim = [&](int stage) {
        return Result("requestGrowthSupportFree", {{"growthSupportRewardId", "growth_support_00_" + std::to_string(stage)},
                                                   {"index", stage},
                                                   {"QA", false}});
    };
    struct Step {
        std::chrono::seconds after;
        std::int32_t sent;
        std::int64_t ranked;
        const char* why;
    } steps[] = {
        {std::chrono::seconds(0), 40, 1 + 5, "a new player at once: the first stage and the allowance"},
        {std::chrono::seconds(10), 40, 6 + 5 + 10, "ten seconds later: ten more"},
        {std::chrono::seconds(0), 12, 12, "a lower figure is the device's own"},
        {std::chrono::seconds(3600), 40, 40, "an hour is time enough"},
    };
    for (const Step& step : steps) {
        clock.now += step.after;
        EXPECT_EQ(syncStage(step.sent), step.ranked) << step.why;
        if (step.ranked < 10) {
            EXPECT_EQ(claim(10)["reasonOfError"], "stage_not_reached") << step.why;
        }
    }
    EXPECT_EQ(Kept("user_data")["StageProgress"], 40);
    EXPECT_EQ(claim(10).value("error", true), false);
}

// The DPS board ranks what the sync reports, held under the margin of what the kept records can deal.
TEST_F(HostileRequestTest, TheSyncedDpsIsHeldUnderWhatTheKeptRecordsCanDeal) {
    auto syncedDps = [&](std::int64_t dps) {
        const std::int64_t version = Kept("user_data").value("SyncVersion", std::int64_t{0});
        json user = Kept("user_data");
        user["SyncVersion"] = version;
        const json reply = Result("syncPlayerDataV2", {{"localCacheLost", false}, {"userData", user.dump()}, {"progressValue", 0},
                                                       {"stageProgress", 5}, {"dps", dps}, {"killedMobsForCurrentStage", 0},
                                                       {"syncOrigin", "test"}, {"userEnchantScrollData", "{}"}});
        EXPECT_EQ(reply["error"], false) << reply.dump();
        return s.WithStore([&](server::Store& st) {
            auto q = st.Prepare("SELECT dps FROM stage_statistics WHERE player_id = ?");
            q.Bind(1, playerId);
            return q.Step() ? q.Int(0) : -1;
        });
    };
    auto bound = [&] {
        return s.WithStore([&](server::Store& st) { return server::SyncedDpsBound(st, s.titleData(), playerId); });
    };
    struct Case {
        const char* what;
        int level; // of the kept hero's stats; 0: no kept records
        std::int64_t sent;
        bool kept; // else the bound
    };
    const Case cases[] = {
        {"nothing kept: a DPS of a million", 0, 138155, false},
        {"nothing kept: a DPS of 50", 0, 39120, true},
        {"a weak hero: the highest figure a sync carries", 100, INT32_MAX, false},
        {"a hero at the caps: the same", 1000, INT32_MAX, false},
        {"a hero at the caps: a DPS of 10^100", 1000, 2302585, true},
        {"no battle yet", 100, INT32_MIN, true},
    };
    for (const Case& c : cases) {
        if (c.level > 0)
            s.WithStore([&](server::Store& st) {
                testsupport::WriteKeptHero(st, playerId, c.level, 1);
                return 0;
            });
        const std::int64_t most = bound();
        EXPECT_EQ(syncedDps(c.sent), c.kept ? c.sent : most) << c.what;
        EXPECT_EQ(c.sent <= most, c.kept) << c.what << ": the case stands on the side of the bound it names";
    }
}

TEST_F(HostileRequestTest, TheTrophiesIdleRewardsAreTheServersNotTheWeightTheDeviceNames) {
    EditKept("inventory_data", [](json& r) { r["TicketRaid"] = "0"; });
    SetBalance("GE", 0);
    const json weights{{"goldRewardWeight", "0"}, {"heartRewardWeight", "0"}, {"gemRewardWeight", 999999},
                       {"raidTicketRewardWeight", 999999}};
    EXPECT_EQ(Result("raidRefresh", weights)["ticketRaid"], 0) << "the first refresh starts the count";
    clock.now += std::chrono::hours(48);
    SignInAgain();
    json paid = Result("raidRefresh", weights);
    EXPECT_EQ(paid["dayPassed"], 2);
    EXPECT_EQ(paid["ticketRaid"], 0) << "the server's records hold no trophy: nothing is paid";
    EXPECT_EQ(paid["gemBalance"], 0);
    EXPECT_EQ(Balance("GE"), 0);
}

TEST_F(HostileRequestTest, DailyRewardEmbersAndCelestialGemsGoToTheServersBalance) {
    const json newbie{{"isNewDaily", false}, {"isSpecialDaily", false}, {"isNewbiePackageDaily", true}, {"QA", false}};
    Own("bundle_package_newbie", "Bundle", 1, json::object()); // the package bought
    Result("getDailyRewardInfo", newbie);
    for (int day = 1; day <= 6; ++day) {
        json r = Result("getDailyReward", newbie);
        ASSERT_EQ(r["error"], false) << day << r.dump();
        clock.now += std::chrono::hours(24);
        SignInAgain();
        if (day == 6) {
            EXPECT_EQ(r["itemId"], "sky_ember");
        }
    }
    EXPECT_EQ(Kept("important_item_inventory").value("SkyEmber", std::int64_t{0}), 50);
    const std::int64_t pending = s.WithStore([&](server::Store& st) {
        auto q = st.Prepare("SELECT COUNT(*) FROM pending_grants WHERE player_id = ? AND item_id = 'sky_ember'");
        q.Bind(1, playerId);
        q.Step();
        return q.Int(0);
    });
    EXPECT_EQ(pending, 0) << "no grant left for a sync that never carries it";
}

} // namespace
