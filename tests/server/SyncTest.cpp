// The player-data sync as the server judges it: the signed-in device and the sync version, the balance
// caps, the gem ledger and the stage statistics.
#include <gtest/gtest.h>

#include "ServerTestSupport.h"
#include "game/model/ServerInventoryModel.h"
#include "game/model/ServerUserModel.h"
#include "server/Accounts.h"
#include "server/functions/Growth.h"
#include "server/functions/Leaderboard.h"
#include "support/ServerItems.h"

namespace {

using namespace servertest;

struct LedgerRow {
    std::int64_t version, requested, applied, before, after;
    std::string note;
};

class SyncServer : public ::testing::Test {
protected:
    SyncServer() {
        auto reply = SignIn(s, "sync-player");
        ticket = reply.data["SessionTicket"].get<std::string>();
        playerId = reply.data["PlayerId"].get<std::string>();
    }

    // With `levels` levels of the gear-upgrade achievement claimed (10 gems each; paid as far as the
    // server counted the upgrades, see CountedUpgrades).
    static std::string UserText(std::int64_t syncVersion, int stage = 5, int levels = 0) {
        game::ServerUserModel user;
        user.SyncVersion = syncVersion;
        user.StageProgress = stage;
        user.KillCountForBestStage = 3;
        user.BaseAttackLevel = 10;
        if (levels > 0) user.AchievementInfo.push_back({{}, "achievement_10", 0, 0, levels, false});
        return game::ToJson(user);
    }
    static game::ServerInventoryModel Inventory(std::int64_t syncVersion) {
        game::ServerInventoryModel inventory;
        inventory.SyncVersion = syncVersion;
        inventory.UnsyncedGem = -30;
        game::CountAndLevel weapon;
        weapon.id = "weapon_01";
        weapon.level = 7;
        weapon.count = 1;
        inventory.OwnedWeaponList.push_back(weapon);
        return inventory;
    }

    json SyncUser(const std::string& text, const std::string& with, std::int64_t dps = 69310) {
        auto reply = Script(s, with, "syncPlayerDataV2",
                            {{"localCacheLost", false}, {"userData", text}, {"progressValue", 0}, {"stageProgress", 5},
                             {"dps", dps}, {"killedMobsForCurrentStage", 3}, {"syncOrigin", "test"},
                             {"userEnchantScrollData", "{}"}});
        EXPECT_TRUE(reply.ok);
        return reply.data["FunctionResult"];
    }
    json SyncInventory(const game::ServerInventoryModel& inventory, std::int64_t gems, std::int64_t version,
                       const std::string& with) {
        auto reply = Script(s, with, "syncPlayerInventoryData",
                            {{"gemsChange", gems}, {"unsyncedGemChangeVersion", version},
                             {"inventoryData", game::ToJson(inventory)}});
        EXPECT_TRUE(reply.ok);
        return reply.data["FunctionResult"];
    }
    // A whole sync at the version the server holds; the second answer.
    json FullSync(std::int64_t version, std::int64_t gems, std::int64_t gemVersion) {
        EXPECT_EQ(SyncUser(UserText(version), ticket)["error"], false);
        return SyncInventory(Inventory(version), gems, gemVersion, ticket);
    }

    std::int64_t Gems() {
        return s.WithStore([&](server::Store& st) { return server::CurrencyAmount(st, playerId, "GE"); });
    }
    void SetGems(std::int64_t amount) {
        s.WithStore([&](server::Store& st) {
            server::SetCurrencyAmount(st, playerId, "GE", amount);
            return 0;
        });
    }
    std::vector<LedgerRow> Ledger() {
        return s.WithStore([&](server::Store& st) {
            std::vector<LedgerRow> rows;
            auto q = st.Prepare("SELECT change_version, requested, applied, balance_before, balance_after, note "
                                "FROM gem_ledger WHERE player_id = ? ORDER BY id");
            q.Bind(1, playerId);
            while (q.Step()) rows.push_back({q.Int(0), q.Int(1), q.Int(2), q.Int(3), q.Int(4), q.Text(5)});
            return rows;
        });
    }
    // The relic upgrades the last level of the gear-upgrade achievement needs, as the server counted them.
    void CountedUpgrades() {
        s.WithStore([&](server::Store& st) {
            testsupport::SetProgressCount(st, playerId, "relic_upgrade_failures", 24755);
            return 0;
        });
    }
    std::string Kept(const char* key) {
        return s.WithStore([&](server::Store& st) { return server::ReadOnlyValue(st, playerId, key).value_or(""); });
    }

    ManualClock clock;
    server::Server s{Options(clock)};
    std::string ticket, playerId;
};

TEST_F(SyncServer, AFullSyncKeepsTheRecordsSettlesTheGemsAndMovesTheVersion) {
    SetGems(100);
    EXPECT_EQ(SyncUser(UserText(0), ticket), json({{"error", false}, {"isSyncVersionWrong", false}, {"syncVersion", 0},
                                                    {"serverUtcTime", "2026-12-27T01:00:00.000Z"}}));
    const json second = SyncInventory(Inventory(0), -30, 4, ticket);
    EXPECT_EQ(second["error"], false);
    EXPECT_EQ(second["syncVersion"], 1);
    EXPECT_EQ(Gems(), 70);

    game::ServerInventoryModel inventory;
    ASSERT_TRUE(game::FromJson(inventory, Kept("inventory_data")));
    EXPECT_EQ(inventory.UnsyncedGem, 0) << "settled into the balance: a restore must not add it again";
    EXPECT_EQ(inventory.SyncVersion, 1);
    ASSERT_EQ(inventory.OwnedWeaponList.size(), 1u);
    EXPECT_EQ(inventory.OwnedWeaponList[0].level, 7);
    game::ServerUserModel user;
    ASSERT_TRUE(game::FromJson(user, Kept("user_data")));
    EXPECT_EQ(user.SyncVersion, 1);
    EXPECT_EQ(user.StageProgress, 5);
    EXPECT_EQ(user.UnsyncedGemChangeCount, 4) << "a device restoring from here counts on above the settled change";

    const auto rows = Ledger();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].version, 4);
    EXPECT_EQ(rows[0].requested, -30);
    EXPECT_EQ(rows[0].applied, -30);
    EXPECT_EQ(rows[0].before, 100);
    EXPECT_EQ(rows[0].after, 70);
    EXPECT_EQ(rows[0].note, "");

    EXPECT_EQ(FullSync(1, 0, 4)["syncVersion"], 2);
    EXPECT_EQ(Ledger().size(), 1u) << "no change, no row";
}

TEST_F(SyncServer, OnlyTheSignedInDeviceAtTheCurrentVersionMayWrite) {
    const std::string firstDevice = ticket;
    const std::string secondDevice = SignIn(s, "sync-player").data["SessionTicket"];
    const std::string before = Kept("user_data");

    json refused = SyncUser(UserText(0, 99), firstDevice);
    EXPECT_EQ(refused["error"], true);
    EXPECT_EQ(refused["reasonOfError"], "data_collision");
    refused = SyncInventory(Inventory(0), 50, 1, firstDevice);
    EXPECT_EQ(refused["reasonOfError"], "data_collision");
    EXPECT_EQ(Kept("user_data"), before);
    EXPECT_TRUE(Ledger().empty());

    // The second device syncs; the first one signs in again and offers its records from before that sync.
    EXPECT_EQ(SyncUser(UserText(0), secondDevice)["error"], false);
    EXPECT_EQ(SyncInventory(Inventory(0), 0, 0, secondDevice)["syncVersion"], 1);
    const std::string firstAgain = SignIn(s, "sync-player").data["SessionTicket"];
    refused = SyncUser(UserText(0), firstAgain);
    EXPECT_EQ(refused["reasonOfError"], "data_collision");
    EXPECT_EQ(refused["isSyncVersionWrong"], true);
    EXPECT_EQ(refused["syncVersion"], 1);
    refused = SyncInventory(Inventory(0), 0, 1, firstAgain);
    EXPECT_EQ(refused["isSyncVersionWrong"], true);
    EXPECT_EQ(SyncUser(UserText(1), firstAgain)["error"], false) << "at the current version it may";
}

TEST_F(SyncServer, LevelsAndCountsOutsideTheBalanceCapsAreRefusedAndNothingIsKept) {
    const std::string userBefore = Kept("user_data"), inventoryBefore = Kept("inventory_data");
    struct UserCase {
        const char* what;
        void (*spoil)(game::ServerUserModel&);
    } users[] = {
        {"attack level above MaxStatLevel", [](game::ServerUserModel& u) { u.BaseAttackLevel = 1001; }},
        {"negative stage", [](game::ServerUserModel& u) { u.StageProgress = -1; }},
        {"skill above MaxSkillLevel", [](game::ServerUserModel& u) { u.SkillInfo.resize(1); u.SkillInfo[0].Level = 101; }},
        {"unlimited attack above MaxStatLevel", [](game::ServerUserModel& u) { u.UnlimitedAttackLevel = 1001; }},
        {"extra skill above MaxSkillLevel",
         [](game::ServerUserModel& u) { u.SkillExInfo.resize(1); u.SkillExInfo[0].Level = 101; }},
    };
    for (const auto& c : users) {
        game::ServerUserModel user;
        c.spoil(user);
        const json refused = SyncUser(game::ToJson(user), ticket);
        EXPECT_EQ(refused["error"], true) << c.what;
        EXPECT_EQ(refused["reasonOfError"], "invalid_data") << c.what;
    }
    EXPECT_EQ(SyncUser("not a record", ticket)["reasonOfError"], "invalid_data");

    struct InventoryCase {
        const char* what;
        void (*spoil)(game::ServerInventoryModel&);
    } inventories[] = {
        {"weapon above MaxItemLevel", [](game::ServerInventoryModel& r) { r.OwnedWeaponList[0].level = 201; }},
        {"negative count", [](game::ServerInventoryModel& r) { r.OwnedWeaponList[0].count = -1; }},
        {"pet above MaxPetLevel",
         [](game::ServerInventoryModel& r) { r.OwnedPetList.resize(1); r.OwnedPetList[0].level = 101; }},
    };
    SetGems(100);
    for (const auto& c : inventories) {
        auto inventory = Inventory(0);
        c.spoil(inventory);
        const json refused = SyncInventory(inventory, -10, 1, ticket);
        EXPECT_EQ(refused["reasonOfError"], "invalid_data") << c.what;
    }
    EXPECT_EQ(Kept("user_data"), userBefore);
    EXPECT_EQ(Kept("inventory_data"), inventoryBefore);
    EXPECT_EQ(Gems(), 100);
    EXPECT_TRUE(Ledger().empty());

    // At the caps exactly is fine.
    game::ServerUserModel user;
    user.BaseAttackLevel = 1000;
    EXPECT_EQ(SyncUser(game::ToJson(user), ticket)["error"], false);
}

TEST_F(SyncServer, AClaimedAchievementLevelNeitherFallsNorPassesTheTablesLastLevel) {
    auto withLevel = [](std::int64_t version, int32_t level) {
        game::ServerUserModel user;
        user.SyncVersion = version;
        game::ServerAchievementModel kills;
        kills.Id = "achievement_01";
        kills.Level = level;
        user.AchievementInfo.push_back(kills);
        return game::ToJson(user);
    };
    ASSERT_EQ(SyncUser(withLevel(0, 2), ticket)["error"], false);
    const std::string kept = Kept("user_data");
    // sent lower, its gems could be claimed a second time
    for (int32_t level : {1, -1, 101}) {
        const json refused = SyncUser(withLevel(0, level), ticket);
        EXPECT_EQ(refused["reasonOfError"], "invalid_data") << level;
    }
    EXPECT_EQ(Kept("user_data"), kept);
    EXPECT_EQ(SyncUser(withLevel(0, 100), ticket)["error"], false) << "the last level itself is fine";
}

// Every kept row of an achievement holds its level up, a row listed twice and one of many alike.
TEST_F(SyncServer, NoKeptRowOfAnAchievementMayFall) {
    auto record = [](const std::vector<std::pair<const char*, int32_t>>& levels) {
        game::ServerUserModel user;
        for (const auto& [id, level] : levels) {
            game::ServerAchievementModel a;
            a.Id = id;
            a.Level = level;
            user.AchievementInfo.push_back(a);
        }
        return game::ToJson(user);
    };
    std::vector<std::pair<const char*, int32_t>> many;
    for (const char* id : {"achievement_01", "achievement_02", "achievement_03", "achievement_04", "achievement_05",
                           "achievement_06", "achievement_07", "achievement_08", "achievement_09", "achievement_10",
                           "achievement_11", "achievement_12", "quest_a", "quest_b", "quest_c", "quest_d", "quest_e"})
        many.emplace_back(id, 3);
    many.emplace_back("achievement_01", 7); // the same id again, higher
    struct Case {
        std::vector<std::pair<const char*, int32_t>> sent;
        bool refused;
    };
    const std::vector<Case> cases = {
        {{{"achievement_01", 5}}, true},  // below the second row of its id
        {{{"quest_e", 2}}, true},         // the last of many
        {{{"quest_f", 0}}, false},        // not kept
        {{{"achievement_01", 7}, {"quest_e", 3}, {"achievement_12", 4}}, false},
    };
    for (const Case& c : cases) {
        s.WithStore([&](server::Store& st) {
            server::SetReadOnlyValue(st, playerId, "user_data", record(many), 0);
            return 0;
        });
        const json answer = SyncUser(record(c.sent), ticket);
        EXPECT_EQ(answer.value("reasonOfError", "") == "invalid_data", c.refused) << record(c.sent);
    }
}

// The server holds the records it kept beside their texts; a record written since by another hand (a
// server function, another server process) is the one the next sync checks against.
TEST_F(SyncServer, ASyncChecksAgainstTheKeptRecordAsStoredNow) {
    auto withLevel = [](int32_t level) {
        game::ServerUserModel user;
        game::ServerAchievementModel kills;
        kills.Id = "achievement_01";
        kills.Level = level;
        user.AchievementInfo.push_back(kills);
        return game::ToJson(user);
    };
    ASSERT_EQ(SyncUser(withLevel(2), ticket)["error"], false);
    s.WithStore([&](server::Store& st) {
        server::SetReadOnlyValue(st, playerId, "user_data", withLevel(5), 0);
        return 0;
    });
    EXPECT_EQ(SyncUser(withLevel(3), ticket)["reasonOfError"], "invalid_data") << "the level fell from the stored 5";
    EXPECT_EQ(SyncUser(withLevel(5), ticket)["error"], false);
    EXPECT_EQ(SyncUser(withLevel(4), ticket)["reasonOfError"], "invalid_data") << "the level fell from the synced 5";
}

// A sync sent again leaves the kept rows as writing it would: a record, a count or a figure that changed
// is written even within the same second, the same ones a second later carry the new time, and a kept
// text the server did not print itself is printed anew.
TEST_F(SyncServer, ASyncSentAgainLeavesTheKeptRowsAsWritingItWould) {
    auto writtenAt = [&](const char* key) {
        return s.WithStore([&](server::Store& st) {
            auto q = st.Prepare("SELECT updated_at FROM read_only_data WHERE player_id = ? AND key = ?");
            q.Bind(1, playerId).Bind(2, key);
            return q.Step() ? q.Int(0) : -1;
        });
    };
    auto statistics = [&] {
        return s.WithStore([&](server::Store& st) {
            auto q = st.Prepare("SELECT stage_progress, updated_at FROM stage_statistics WHERE player_id = ?");
            q.Bind(1, playerId);
            return q.Step() ? json{q.Int(0), q.Int(1)} : json();
        });
    };
    auto seconds = [&] { return std::chrono::duration_cast<std::chrono::seconds>(clock.now.time_since_epoch()).count(); };
    auto keptElsewhere = [&](const std::string& text) {
        s.WithStore([&](server::Store& st) {
            server::SetReadOnlyValue(st, playerId, "user_data", json::parse(text).dump(1), seconds());
            return 0;
        });
    };
    struct Step {
        const char* what;
        int later; // seconds after the step before
        int stage, levels;
        bool printedElsewhere;
    };
    const std::vector<Step> steps = {
        {"the first sync", 0, 5, 0, false},
        {"the same again within the second", 0, 5, 0, false},
        {"another stage within the second", 0, 6, 0, false},
        {"an achievement level within the second", 0, 6, 1, false},
        {"the same a second later", 1, 6, 1, false},
        {"the same over a text printed elsewhere", 0, 6, 1, true},
    };
    CountedUpgrades();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        clock.now += std::chrono::seconds(step.later);
        const std::string text = UserText(0, step.stage, step.levels);
        if (step.printedElsewhere) keptElsewhere(text);
        ASSERT_EQ(SyncUser(text, ticket)["error"], false);
        EXPECT_EQ(Kept("user_data"), text);
        EXPECT_EQ(writtenAt("user_data"), seconds());
        EXPECT_NE(Kept("gem_earnings").find("\"achievement_10\":" + std::to_string(step.levels)), std::string::npos);
        EXPECT_EQ(writtenAt("gem_earnings"), seconds());
        EXPECT_EQ(statistics(), json({step.stage, seconds()}));
    }
}

// The earned-gem count goes on from the document as stored now, whoever wrote it last.
TEST_F(SyncServer, TheEarnedGemCountGoesOnFromTheDocumentAsStoredNow) {
    CountedUpgrades();
    ASSERT_EQ(SyncUser(UserText(0, 5, 1), ticket)["error"], false);
    const std::string counted = Kept("gem_earnings");
    ASSERT_NE(counted.find("\"unsettled\":10"), std::string::npos) << counted;
    // another server drew the gems meanwhile
    std::string drawn = counted;
    drawn.replace(drawn.find("\"unsettled\":10"), 14, "\"unsettled\":0");
    s.WithStore([&](server::Store& st) {
        server::SetReadOnlyValue(st, playerId, "gem_earnings", drawn, 0);
        return 0;
    });
    ASSERT_EQ(SyncUser(UserText(0, 5, 1), ticket)["error"], false);
    EXPECT_EQ(Kept("gem_earnings"), drawn) << "nothing new counted over what is stored";
    ASSERT_EQ(SyncUser(UserText(0, 5, 2), ticket)["error"], false);
    EXPECT_NE(Kept("gem_earnings").find("\"unsettled\":10"), std::string::npos) << "one more level counted on it";
}

TEST_F(SyncServer, TheGemLedgerBoundsGainsHoldsASpendBelowZeroAsADebtAndSettlesAVersionOnce) {
    SetGems(100);
    // A spend of more than the balance (the device spent gems a server purchase took as well) leaves zero
    // and owes the rest.
    EXPECT_EQ(FullSync(0, -150, 0)["error"], false);
    EXPECT_EQ(Gems(), 0);
    EXPECT_EQ(Kept("gem_debt"), "50");
    // The same change again (its answer was lost): not applied twice.
    EXPECT_EQ(FullSync(1, -150, 0)["error"], false);
    EXPECT_EQ(Gems(), 0);
    EXPECT_EQ(Kept("gem_debt"), "50");
    // A gain of nothing earned gets nothing.
    EXPECT_EQ(FullSync(2, 5000, 1)["error"], false);
    EXPECT_EQ(Gems(), 0);
    // Thirty levels of the gear-upgrade achievement claimed: 300 gems earned, 50 of them pay the debt.
    CountedUpgrades();
    ASSERT_EQ(SyncUser(UserText(3, 5, 30), ticket)["error"], false);
    EXPECT_EQ(SyncInventory(Inventory(3), 300, 2, ticket)["gemBalance"], 250);
    EXPECT_EQ(Gems(), 250);
    EXPECT_EQ(Kept("gem_debt"), "0");
    clock.now += std::chrono::hours(30);
    ticket = SignIn(s, "sync-player").data["SessionTicket"].get<std::string>(); // the earlier session has run out
    ASSERT_EQ(SyncUser(UserText(4, 5, 40), ticket)["error"], false);
    EXPECT_EQ(SyncInventory(Inventory(4), 100000, 3, ticket)["error"], false);
    EXPECT_EQ(Gems(), 250 + 100) << "ten more levels, whatever the time";

    const auto rows = Ledger();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].applied, -100);
    EXPECT_EQ(rows[0].after, 0);
    EXPECT_EQ(rows[0].note, "spend below a zero balance: 50 held as a debt");
    EXPECT_EQ(rows[1].applied, 0);
    EXPECT_EQ(rows[1].note, "version did not grow");
    EXPECT_EQ(rows[2].requested, 5000);
    EXPECT_EQ(rows[2].applied, 0);
    EXPECT_EQ(rows[2].note, "gain above what the device earned");
    EXPECT_EQ(rows[3].applied, 250);
    EXPECT_EQ(rows[3].note, "gain paid a debt of 50");
    for (const auto& row : rows) EXPECT_GE(row.after, 0);
}

// The achievements of the attack and chance levels (achievement_03 to _07) reach level 14 at 999 upgrades.
TEST_F(SyncServer, StatLevelAchievementsCountOnlyTheLevelsTheServerSawRiseAtALevelASecond) {
    game::ServerUserModel user;
    user.StageProgress = 1;
    user.BaseAttackLevel = user.CriticalAttackLevel = user.CriticalChanceLevel = user.SuperAttackLevel =
        user.SuperChanceLevel = 1000;
    for (const char* id : {"achievement_03", "achievement_04", "achievement_05", "achievement_06", "achievement_07"})
        user.AchievementInfo.push_back({{}, id, 0, 0, 14, false});
    // a new account's first sync: no time to buy a level
    ASSERT_EQ(SyncUser(game::ToJson(user), ticket)["error"], false);
    EXPECT_EQ(SyncInventory(Inventory(0), 700, 0, ticket)["gemBalance"], 0);
    // five minutes on: 300 upgrades of each stat, level 8 (count 290) of each achievement
    clock.now += std::chrono::minutes(5);
    user.SyncVersion = 1;
    ASSERT_EQ(SyncUser(game::ToJson(user), ticket)["error"], false);
    EXPECT_EQ(SyncInventory(Inventory(1), 700, 1, ticket)["gemBalance"], 5 * 8 * 10);
    // an hour on, the levels synced are within what the time allowed: all paid
    clock.now += std::chrono::hours(1);
    ticket = SignIn(s, "sync-player").data["SessionTicket"].get<std::string>();
    user.SyncVersion = 2;
    ASSERT_EQ(SyncUser(game::ToJson(user), ticket)["error"], false);
    EXPECT_EQ(SyncInventory(Inventory(2), 350, 2, ticket)["gemBalance"], 700);
}

// The shipped chain: an attack upgrade to level 3 (50 gems), five kills (gold), an attack buff (30 gems),
// eleven weapon summons (feathers), an achievement claim (50), an equipped weapon of number 2 or above
// (50), a boss kill (100), an arena battle (200).
TEST_F(SyncServer, GuideMissionGemsAreCountedOnlyForMissionsTheServerSeesMetOnePositionEach) {
    game::ServerUserModel user;
    user.StageProgress = 1;
    user.BaseAttackLevel = 1;
    user.CurrentGuideMissionIndex = 8; // the chain's end, with no mission done
    ASSERT_EQ(SyncUser(game::ToJson(user), ticket)["error"], false);
    EXPECT_EQ(SyncInventory(Inventory(0), 480, 0, ticket)["gemBalance"], 0);
    EXPECT_EQ(Gems(), 0);

    // the upgrade mission met: its gems and no further, the hunt can have made no kills yet
    user.SyncVersion = 1;
    user.BaseAttackLevel = 3;
    ASSERT_EQ(SyncUser(game::ToJson(user), ticket)["error"], false);
    EXPECT_EQ(SyncInventory(Inventory(1), 480, 1, ticket)["gemBalance"], 50);
    auto reward = [&](int position) {
        auto reply = Script(s, ticket, "guideMissionReward", {{"isQa", false}, {"position", position}});
        EXPECT_TRUE(reply.ok);
        json result = reply.data["FunctionResult"];
        result.erase("serverUtcTime");
        return result;
    };
    EXPECT_EQ(reward(1), (json{{"error", true}, {"reasonOfError", "NotMet"}})) << "no kills yet";
    EXPECT_EQ(reward(3), (json{{"error", true}, {"reasonOfError", "NotMet"}})) << "a position the chain has not reached";
    clock.now += std::chrono::seconds(10);
    EXPECT_EQ(reward(1), (json{{"error", false}, {"itemType", "GOLD"}, {"count", 1000}})) << "the hunt can have made five kills";
    EXPECT_EQ(reward(1), (json{{"error", true}, {"reasonOfError", "AlreadyPaid"}}));

    // the buff mission is every player's for an advert; the summons are not made
    user.SyncVersion = 2;
    ASSERT_EQ(SyncUser(game::ToJson(user), ticket)["error"], false);
    EXPECT_EQ(SyncInventory(Inventory(2), 430, 2, ticket)["gemBalance"], 80);
    EXPECT_EQ(reward(3), (json{{"error", true}, {"reasonOfError", "NotMet"}})) << "no summon made";
}

TEST_F(SyncServer, RelicsStayWithinTheirRowsCapsAndRefundsOfMaxedOnesMayGiveBackTheirPrice) {
    // The sample's legendary_relic_01 caps at 50 and refunds 500 gems a copy; relic_01 has no cap.
    auto with = [&](std::int64_t version, int level, int count) {
        auto inventory = Inventory(version);
        game::CountAndLevel relic;
        relic.id = "legendary_relic_01";
        relic.level = level;
        relic.count = count;
        inventory.OwnedLegendaryRelicList.push_back(relic);
        relic.id = "relic_01";
        relic.level = 5000;
        inventory.OwnedRelicList.push_back(relic);
        return inventory;
    };
    auto sync = [&](const game::ServerInventoryModel& inventory, std::int64_t gems, std::int64_t gemVersion) {
        EXPECT_EQ(SyncUser(UserText(inventory.SyncVersion), ticket)["error"], false);
        return SyncInventory(inventory, gems, gemVersion, ticket);
    };
    // The copies are already the server's, as summons synced before left them: no summon is paid here.
    auto kept = [&](int level, int count) {
        s.WithStore([&](server::Store& st) {
            server::SetReadOnlyValue(st, playerId, "inventory_data", game::ToJson(with(0, level, count)), 0);
            return 0;
        });
    };
    SetGems(0);
    kept(50, 5);
    EXPECT_EQ(sync(with(0, 51, 5), 0, 0)["reasonOfError"], "invalid_data") << "above the row's cap";
    EXPECT_EQ(sync(with(0, 50, 5), 0, 0)["error"], false);
    // Four spare copies of the maxed relic refunded: 2000 gems, with nothing else earned.
    EXPECT_EQ(sync(with(1, 50, 1), 2000, 1)["error"], false);
    EXPECT_EQ(Gems(), 2000);
    // Copies that a relic below its cap loses were used by level-ups: they give nothing back.
    kept(30, 9);
    EXPECT_EQ(sync(with(2, 30, 9), 0, 1)["error"], false);
    EXPECT_EQ(sync(with(3, 31, 1), 5000, 2)["error"], false);
    EXPECT_EQ(Gems(), 2000) << "nothing earned";
}

TEST_F(SyncServer, ASyncWhoseAnswerWasLostIsTakenAgainWithoutCountingItsGemsTwice) {
    SetGems(100);
    EXPECT_EQ(FullSync(0, -30, 4)["syncVersion"], 1);
    // The answer never arrived: the device sends the same records and change again.
    EXPECT_EQ(FullSync(0, -30, 4)["syncVersion"], 2);
    EXPECT_EQ(Gems(), 70);
    // Lost again, and the device spent 5 more meanwhile: only those are new.
    EXPECT_EQ(FullSync(2, -10, 5)["syncVersion"], 3);
    EXPECT_EQ(FullSync(2, -15, 6)["syncVersion"], 4);
    EXPECT_EQ(Gems(), 55);
    const auto rows = Ledger();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[2].requested, -15);
    EXPECT_EQ(rows[2].applied, -5);
    EXPECT_EQ(rows[2].note, "less what the unanswered sync settled");

    // From a later sign-in the older version is another device's view: refused.
    ticket = SignIn(s, "sync-player").data["SessionTicket"].get<std::string>();
    EXPECT_EQ(SyncUser(UserText(3), ticket)["reasonOfError"], "data_collision");
    EXPECT_EQ(SyncUser(UserText(4), ticket)["error"], false);
}

TEST_F(SyncServer, TheSameDeviceStartedAgainMayResendTheSyncWhoseAnswerItNeverGot) {
    auto playHere = [&](const std::string& with, const char* tag) {
        auto reply = Script(s, with, "refreshLastDevice", {{"isForLogin", true}, {"deviceTag", tag}});
        ASSERT_TRUE(reply.ok);
        ASSERT_EQ(reply.data["FunctionResult"]["error"], false);
    };
    auto restart = [&](const char* tag) {
        ticket = SignIn(s, "sync-player").data["SessionTicket"].get<std::string>();
        playHere(ticket, tag);
    };
    playHere(ticket, "Pixel_a1");
    SetGems(100);
    // Committed, but the process died before the answer: the next start's newer local copy holds version 0
    // and every gem change since, the sent one included. Five achievement levels earned 50 gems.
    CountedUpgrades();
    ASSERT_EQ(SyncUser(UserText(0, 5, 5), ticket)["error"], false);
    json first = SyncInventory(Inventory(0), 40, 1, ticket);
    EXPECT_EQ(first["syncVersion"], 1);
    EXPECT_FALSE(first.contains("gemsSettledBefore"));
    restart("Pixel_a1");
    EXPECT_EQ(SyncUser(UserText(0, 9), ticket)["error"], false);
    json resent = SyncInventory(Inventory(0), 50, 2, ticket);
    EXPECT_EQ(resent["error"], false);
    EXPECT_EQ(resent["syncVersion"], 2);
    EXPECT_EQ(resent["gemsSettledBefore"], 40) << "the device read those back with the balance";
    EXPECT_EQ(Gems(), 150);
    EXPECT_NE(Kept("user_data").find("\"StageProgress\":9"), std::string::npos);
    // Answered: the next sync is at the new version, an ordinary one.
    EXPECT_FALSE(FullSync(2, 0, 2).contains("gemsSettledBefore"));

    // Not the same device: another one synced since, or plays now.
    restart("Pixel_a1");
    ASSERT_EQ(FullSync(3, 0, 3)["syncVersion"], 4);
    restart("Tablet_b2");
    ASSERT_EQ(FullSync(4, 0, 3)["syncVersion"], 5);
    restart("Pixel_a1");
    EXPECT_EQ(SyncUser(UserText(3), ticket)["reasonOfError"], "data_collision") << "two versions behind";
    ASSERT_EQ(FullSync(5, 0, 3)["syncVersion"], 6);
    restart("Tablet_b2");
    ticket = SignIn(s, "sync-player").data["SessionTicket"].get<std::string>();
    EXPECT_EQ(SyncUser(UserText(5), ticket)["reasonOfError"], "data_collision") << "the other device plays now";
}

TEST_F(SyncServer, TheStageStatisticsAreWrittenPerVirtualServer) {
    auto statistics = [&] {
        return s.WithStore([&](server::Store& st) {
            auto q = st.Prepare("SELECT server_id, stage_progress, killed_mobs, dps FROM stage_statistics WHERE player_id = ?");
            q.Bind(1, playerId);
            return q.Step() ? json{q.Text(0), q.Int(1), q.Int(2), q.Int(3)} : json();
        });
    };
    clock.now += std::chrono::minutes(1); // time to have cleared the stages
    // a DPS of 54 (ln x 10000): one a record without a weapon may claim within the margin
    EXPECT_EQ(SyncUser(UserText(0, 12), ticket, 40000)["error"], false);
    EXPECT_EQ(statistics(), json({"", 12, 3, 40000})) << "no server tag: the first server";
    s.WithStore([&](server::Store& st) {
        server::SetProfileTag(st, playerId, "Server03", true);
        return 0;
    });
    EXPECT_EQ(SyncUser(UserText(0, 14), ticket, -2147483648LL)["error"], false);
    EXPECT_EQ(statistics(), json({"03", 14, 3, -2147483648LL}));
}

// A row whose figures change one at a time holds each sync's figures, whichever of them changed.
TEST_F(SyncServer, TheStageStatisticsRowHoldsEachSyncsFigures) {
    auto row = [&] {
        return s.WithStore([&](server::Store& st) {
            auto q = st.Prepare(
                "SELECT server_id, stage_progress, killed_mobs, dps, updated_at FROM stage_statistics "
                "WHERE player_id = ?");
            q.Bind(1, playerId);
            return q.Step() ? json{q.Text(0), q.Int(1), q.Int(2), q.Int(3), q.Int(4)} : json();
        });
    };
    auto seconds = [&] {
        return std::chrono::duration_cast<std::chrono::seconds>(clock.now.time_since_epoch()).count();
    };
    struct Step {
        const char* what;
        int later; // seconds after the step before
        int stage, kills;
        std::int64_t dps;
        const char* serverTag; // none: as before
        const char* serverId;
    };
    const std::vector<Step> steps = {
        {"the first sync", 60, 12, 3, 40000, nullptr, ""},
        {"the kills within the second", 0, 12, 7, 40000, nullptr, ""},
        {"the DPS a second later", 1, 12, 7, 30000, nullptr, ""},
        {"the server", 0, 12, 7, 30000, "Server03", "03"},
        {"the stage and the kills", 0, 13, 0, 30000, nullptr, "03"},
        {"the time alone", 2, 13, 0, 30000, nullptr, "03"},
        {"everything", 5, 15, 9, 20000, "Server04", "04"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        clock.now += std::chrono::seconds(step.later);
        if (step.serverTag)
            s.WithStore([&](server::Store& st) {
                for (const std::string& tag : server::ProfileTags(st, playerId))
                    server::SetProfileTag(st, playerId, tag, false);
                server::SetProfileTag(st, playerId, step.serverTag, true);
                return 0;
            });
        game::ServerUserModel user;
        user.StageProgress = step.stage;
        user.KillCountForBestStage = step.kills;
        ASSERT_EQ(SyncUser(game::ToJson(user), ticket, step.dps)["error"], false);
        EXPECT_EQ(row(), json({step.serverId, step.stage, step.kills, step.dps, seconds()}));
    }
}

// The statistics row is written on the virtual server the boards read the player's tags as.
TEST_F(SyncServer, TheStageStatisticsGoOnTheServerTheBoardsReadTheTagsAs) {
    struct Case {
        std::vector<std::string> tags;
        const char* serverId;
    };
    const std::vector<Case> cases = {
        {{}, ""},
        {{"Server"}, ""},
        {{"Server07"}, "07"},
        {{"Guild12", "Server05", "VIP"}, "05"},
        {{"Server09", "Server02"}, "02"},
        {{"server06", "Server"}, ""},
    };
    clock.now += std::chrono::minutes(1);
    for (const Case& c : cases) {
        std::string expected;
        s.WithStore([&](server::Store& st) {
            for (const std::string& tag : server::ProfileTags(st, playerId))
                server::SetProfileTag(st, playerId, tag, false);
            for (const std::string& tag : c.tags)
                server::SetProfileTag(st, playerId, tag, true);
            expected = server::ServerIdOf(st, playerId);
            return 0;
        });
        EXPECT_EQ(expected, c.serverId) << c.tags.size();
        clock.now += std::chrono::seconds(1);
        ASSERT_EQ(SyncUser(UserText(0, 6), ticket)["error"], false);
        const std::string stored = s.WithStore([&](server::Store& st) {
            auto q = st.Prepare("SELECT server_id FROM stage_statistics WHERE player_id = ?");
            q.Bind(1, playerId);
            return q.Step() ? q.Text(0) : std::string("none");
        });
        EXPECT_EQ(stored, expected) << c.tags.size() << " tags";
    }
}

TEST(SummonedCopiesCost, TheFewestGemsThatPullTheAddedCopiesKindByKind) {
    game::SettingModel setting;
    setting.MercenarySummonPrice = 50;
    game::ServerInventoryModel kept;
    kept.OwnedWeaponList.push_back({{}, "weapon_01", 3, 4, false});
    kept.OwnedPetList.push_back({{}, "pet_01", 1, 2, false, 0, 0, 0});
    struct Case {
        const char* what;
        int weapons, extraWeapon, pets, mercenaries;
        std::int64_t cost;
    } cases[] = {
        {"nothing added", 4, 0, 2, 0, 0},
        {"copies merged away", 1, 0, 1, 0, 0},
        {"one weapon pull", 5, 0, 2, 0, 10},
        {"eleven: one block", 4, 11, 2, 0, 100},
        {"ten: a block is no dearer", 14, 0, 2, 0, 100},
        {"twelve: a block and one pull", 4, 12, 2, 0, 110},
        {"fifty-five", 59, 0, 2, 0, 500},
        {"a pet and eleven mercenaries", 4, 0, 3, 11, 30 + 500},
    };
    for (const Case& c : cases) {
        game::ServerInventoryModel sent;
        sent.OwnedWeaponList.push_back({{}, "weapon_01", 3, c.weapons, false});
        if (c.extraWeapon) sent.OwnedWeaponList.push_back({{}, "weapon_05", 1, c.extraWeapon, true});
        sent.OwnedPetList.push_back({{}, "pet_01", 1, c.pets, false, 0, 0, 0});
        if (c.mercenaries) sent.OwnedMercenaryList.push_back({{}, "mercenary_02", 1, c.mercenaries, true});
        EXPECT_EQ(server::SummonedCopiesCost(&kept, sent, setting), c.cost) << c.what;
    }
    game::ServerInventoryModel relics;
    relics.OwnedRelicList.push_back({{}, "relic_01", 1, 1, true});
    EXPECT_EQ(server::SummonedCopiesCost(nullptr, relics, setting), 100) << "without a kept record every copy counts";
    EXPECT_EQ(server::SummonedCopiesCost(nullptr, relics, setting, 50), 100) << "the hunt drops no relics";

    // What the hunt may have dropped is free, kind after kind: 12 weapon copies and 11 mercenaries, 13 hunted.
    game::ServerInventoryModel hunted = kept;
    hunted.OwnedWeaponList[0].count = 4 + 12;
    hunted.OwnedMercenaryList.push_back({{}, "mercenary_02", 1, 11, true});
    EXPECT_EQ(server::SummonedCopiesCost(&kept, hunted, setting, 13), 10 * 50);
    EXPECT_EQ(server::SummonedCopiesCost(&kept, hunted, setting, 23), 0);
}

TEST(SummonedCopiesCost, MergesExplainTheNextNumberOnlyFromFiveCopiesEachBelowIt) {
    game::SettingModel setting;
    setting.EchoSummonPrice = 30;
    using Rows = std::vector<std::pair<const char*, int>>;
    struct Case {
        const char* what;
        Rows kept, sent;
        std::int64_t cost;
        std::int64_t hunted = 0; // copies the hunt may have dropped, of numbers up to `highest`
        int highest = 99;
    } cases[] = {
        {"ten merged into two of the next", {{"weapon_01", 10}}, {{"weapon_02", 2}}, 0},
        {"an equipped copy stays behind", {{"weapon_01", 11}}, {{"weapon_01", 1}, {"weapon_02", 2}}, 0},
        {"merged on in the same pass", {{"weapon_01", 25}, {"weapon_02", 3}}, {{"weapon_02", 3}, {"weapon_03", 1}}, 0},
        {"a remainder of four makes nothing", {{"weapon_01", 4}}, {{"weapon_02", 1}}, 10},
        {"copies moved up four numbers", {{"weapon_01", 10}}, {{"weapon_05", 10}}, 100},
        {"copies of the next from fewer than five", {{"class_01", 7}}, {{"class_01", 3}, {"class_02", 2}}, 20},
        {"echoes merge the same way", {{"Echo_01", 5}}, {{"Echo_02", 1}}, 0},
        {"an echo out of nothing", {{"Echo_01", 1}}, {{"Echo_03", 1}}, 30},
        {"a hunted copy merged with the kept ones", {{"weapon_01", 10}}, {{"weapon_01", 1}, {"weapon_02", 2}}, 0, 1, 1},
        {"the same with no hunted copy", {{"weapon_01", 10}}, {{"weapon_01", 1}, {"weapon_02", 2}}, 10, 0, 1},
        {"hunted copies kept and merged", {{"class_01", 4}}, {{"class_01", 5}, {"class_02", 1}}, 0, 6, 1},
        {"too few hunted copies for both", {{"class_01", 4}}, {{"class_01", 5}, {"class_02", 1}}, 10, 5, 1},
        {"the hunt drops nothing above its number", {{"weapon_02", 10}}, {{"weapon_02", 1}, {"weapon_03", 2}}, 10, 5, 1},
    };
    auto fill = [](game::ServerInventoryModel& record, const Rows& rows) {
        for (const auto& [id, count] : rows) {
            const std::string text = id;
            game::CountAndLevel row{{}, text, 1, count, false};
            if (text.rfind("weapon_", 0) == 0) record.OwnedWeaponList.push_back(row);
            else if (text.rfind("class_", 0) == 0) record.OwnedClassList.push_back(row);
            else record.OwnedEchoList.push_back(row);
        }
    };
    for (const Case& c : cases) {
        game::ServerInventoryModel kept, sent;
        fill(kept, c.kept);
        fill(sent, c.sent);
        EXPECT_EQ(server::SummonedCopiesCost(&kept, sent, setting, c.hunted, c.highest), c.cost) << c.what;
    }
}

TEST_F(SyncServer, ASyncMayNotHoldMoreSummonedCopiesThanTheGemsSpentAndTheGainsAllowedPay) {
    SetGems(5000);
    EXPECT_EQ(FullSync(0, -30, 1)["error"], false); // the kept record now holds one weapon_01
    auto withWeapons = [](std::int64_t version, int added) {
        auto inventory = Inventory(version);
        // a number the hunt of stage 5 drops
        inventory.OwnedWeaponList.push_back({{}, "weapon_02", 1, added, true});
        return inventory;
    };
    // 320 copies, 100 of which the hunt may have dropped: the other 220 cost 2,000 gems, which a spend of
    // 500 and the 1,000 the device earned (100 achievement levels) do not pay
    CountedUpgrades();
    EXPECT_EQ(SyncUser(UserText(1, 5, 100), ticket)["error"], false);
    json refused = SyncInventory(withWeapons(1, 320), -500, 2, ticket);
    EXPECT_EQ(refused["reasonOfError"], "invalid_data");
    EXPECT_EQ(Gems(), 4970) << "a refused sync settles nothing";
    // nor does a change whose version did not grow pay for anything
    EXPECT_EQ(SyncInventory(withWeapons(1, 111), -100, 1, ticket)["reasonOfError"], "invalid_data");
    // 1,000 spent and the 1,000 earned pay for them
    EXPECT_EQ(SyncInventory(withWeapons(1, 320), -1000, 2, ticket)["error"], false);
    EXPECT_EQ(Gems(), 3970);
    // the same copies again cost nothing more
    EXPECT_EQ(SyncUser(UserText(2), ticket)["error"], false);
    EXPECT_EQ(SyncInventory(withWeapons(2, 320), 0, 3, ticket)["error"], false);
    // the earnings paid for the first ones: as many more, with no gem spent, are refused
    EXPECT_EQ(SyncUser(UserText(3), ticket)["error"], false);
    EXPECT_EQ(SyncInventory(withWeapons(3, 640), 0, 4, ticket)["reasonOfError"], "invalid_data");
    EXPECT_EQ(Gems(), 3970);
}

// The hunt's copies fill with time from a stamp of their own: syncs one after another take the first
// ones once, only time adds more, at the rate the stages' drops allow (15,000 kills an hour, each dropping
// at most 2 x 2.4 x 0.01 of the sample stages: 720 an hour), and only of the item numbers those stages drop.
TEST_F(SyncServer, TheHuntsCopiesComeBackOnlyWithTimeAndOnlyOfTheNumbersTheStagesDrop) {
    std::int64_t version = 0;
    // A sync holding `copies` of weapon_01 and `rare` of the rarest weapon, none paid: whether it is kept.
    auto sync = [&](int copies, int rare = 0) {
        EXPECT_EQ(SyncUser(UserText(version), ticket)["error"], false);
        game::ServerInventoryModel inventory = Inventory(version);
        inventory.UnsyncedGem = 0;
        inventory.OwnedWeaponList[0].count = copies;
        if (rare) inventory.OwnedWeaponList.push_back({{}, "weapon_08", 1, rare, false});
        const json answer = SyncInventory(inventory, 0, 0, ticket);
        if (answer["error"] == false) ++version;
        return answer["error"] == false;
    };
    ASSERT_TRUE(sync(1));
    EXPECT_TRUE(sync(101)) << "a new player's first hundred";
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(sync(201)) << "sync " << i << " in the same second";
    EXPECT_FALSE(sync(102));
    clock.now += std::chrono::minutes(30);
    EXPECT_FALSE(sync(101 + 361)) << "half an hour drops 360";
    EXPECT_TRUE(sync(101 + 360));
    EXPECT_FALSE(sync(101 + 361)) << "and nothing more in the same second";
    clock.now += std::chrono::hours(2);
    EXPECT_FALSE(sync(101 + 360, 1)) << "the stages up to the fifth drop no weapon_08";
    EXPECT_TRUE(sync(101 + 360 + 1440)) << "two hours' worth";
    EXPECT_EQ(json::parse(Kept("inventory_data"))["OwnedWeaponList"][0]["count"], 101 + 360 + 1440);
}

// The ranked stage rises from the time it last rose, at most a stage a second: syncs in a row do not
// bring back the first five stages, nor does the row's rewrite of the other figures.
TEST_F(SyncServer, SyncsInARowRaiseTheRankedStageOnlyAsFarAsTheTimeSinceItLastRose) {
    auto ranked = [&] {
        return s.WithStore([&](server::Store& st) {
            auto q = st.Prepare("SELECT stage_progress FROM stage_statistics WHERE player_id = ?");
            q.Bind(1, playerId);
            return q.Step() ? q.Int(0) : std::int64_t{-1};
        });
    };
    const auto started = clock.now;
    std::int64_t highest = 0;
    for (int i = 0; i < 10; ++i) {
        // ten syncs in a second, each one claiming the last stage and new kills
        game::ServerUserModel user;
        user.StageProgress = 40;
        user.KillCountForBestStage = i;
        ASSERT_EQ(SyncUser(game::ToJson(user), ticket, 40000 + i)["error"], false);
        highest = std::max(highest, ranked());
        if (i == 4) clock.now += std::chrono::milliseconds(900);
    }
    EXPECT_EQ(highest, 1 + 5) << "a new player's first five, once";
    clock.now = started + std::chrono::seconds(12);
    for (int i = 0; i < 10; ++i) {
        game::ServerUserModel user;
        user.StageProgress = 40;
        ASSERT_EQ(SyncUser(game::ToJson(user), ticket)["error"], false);
    }
    EXPECT_EQ(ranked(), 1 + 5 + 12);
    clock.now += std::chrono::hours(1);
    game::ServerUserModel user;
    user.StageProgress = 40;
    ASSERT_EQ(SyncUser(game::ToJson(user), ticket)["error"], false);
    EXPECT_EQ(ranked(), 40) << "never past the last stage";
}

// The device rolls its summons; the server holds what they drew to the summon tables' odds. At summon
// level 1 a weapon pull draws weapon_08 one time in 33: of 111 paid pulls, a sync may not hold 111 of
// them (nor 40), where copies spread as the odds go are kept. The level follows the pulls the server
// counted, not the level the device reports.
TEST_F(SyncServer, SummonedCopiesOfTheTopNumbersBeyondWhatThePaidPullsDrawAreRefusedAndLogged) {
    SetGems(5000);
    std::int64_t version = 0, gemVersion = 0;
    // A sync adding `copies` (id, count) to the starting weapon, `gems` spent on them.
    auto sync = [&](std::vector<std::pair<const char*, int>> copies, std::int64_t gems, int summonLevel = 1) {
        game::ServerUserModel user;
        user.SyncVersion = version;
        user.StageProgress = 5;
        user.WeaponGachaLevel = summonLevel;
        EXPECT_EQ(SyncUser(game::ToJson(user), ticket)["error"], false);
        game::ServerInventoryModel inventory = Inventory(version);
        inventory.UnsyncedGem = 0;
        for (const auto& [id, count] : copies) inventory.OwnedWeaponList.push_back({{}, id, 1, count, true});
        auto reply = Script(s, ticket, "syncPlayerInventoryData",
                            {{"gemsChange", -gems}, {"unsyncedGemChangeVersion", ++gemVersion},
                             {"inventoryData", game::ToJson(inventory)}});
        EXPECT_TRUE(reply.ok);
        if (reply.data["FunctionResult"]["error"] == false) ++version;
        return reply.data;
    };
    ASSERT_EQ(sync({}, 0)["FunctionResult"]["error"], false);
    json topOnly = sync({{"weapon_08", 111}}, 1010, 10);
    EXPECT_EQ(topOnly["FunctionResult"]["reasonOfError"], "invalid_data");
    EXPECT_NE(topOnly["Logs"].dump().find("refused: WEAPON copies of number"), std::string::npos) << topOnly["Logs"];
    EXPECT_EQ(sync({{"weapon_08", 40}, {"weapon_02", 71}}, 1010)["FunctionResult"]["reasonOfError"], "invalid_data");
    EXPECT_EQ(Gems(), 5000) << "a refused sync settles nothing";
    // 111 pulls by the odds of level 1 (weights 900, 800, 600, 400, 300, 200, 100 of weapon_02 to 08)
    EXPECT_EQ(sync({{"weapon_02", 30}, {"weapon_03", 27}, {"weapon_04", 20}, {"weapon_05", 14}, {"weapon_06", 10},
                    {"weapon_07", 7}, {"weapon_08", 3}},
                   1010)["FunctionResult"]["error"],
              false);
    EXPECT_EQ(Gems(), 5000 - 1010);
}

TEST_F(SyncServer, SummonLevelsStopAtTheirCaps) {
    struct Case {
        const char* what;
        void (*spoil)(game::ServerUserModel&);
    } cases[] = {
        {"weapon summon level above MaxSummonLevel", [](game::ServerUserModel& u) { u.WeaponGachaLevel = 11; }},
        {"class summon level above MaxSummonLevel", [](game::ServerUserModel& u) { u.ClassGachaLevel = 11; }},
        {"mercenary summon level above its cap", [](game::ServerUserModel& u) { u.MercenaryGachaLevel = 8; }},
        {"echo summon level above its cap", [](game::ServerUserModel& u) { u.EchoGachaLevel = 8; }},
        {"pet summon level above 10", [](game::ServerUserModel& u) { u.PetGachaLevel = 11; }},
    };
    for (const auto& c : cases) {
        game::ServerUserModel user;
        c.spoil(user);
        EXPECT_EQ(SyncUser(game::ToJson(user), ticket)["reasonOfError"], "invalid_data") << c.what;
    }
    game::ServerUserModel atCaps;
    atCaps.WeaponGachaLevel = atCaps.ClassGachaLevel = 10;
    atCaps.MercenaryGachaLevel = atCaps.EchoGachaLevel = 7;
    atCaps.PetGachaLevel = 10;
    EXPECT_EQ(SyncUser(game::ToJson(atCaps), ticket)["error"], false);
}

} // namespace
