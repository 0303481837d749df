// The server's estimate of a player's power counts the wings, runes, auras, costumes, orbs, accessories,
// enchant slots, torches, knight road and echoes from what the server holds, by the device's own model
// formulas: figures the device writes into its synced record count nothing, items the server's own
// functions made and raised count, and a raid member's damage is held under the estimate that follows.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "game/model/RecordJson.h"
#include "game/raid/RaidBoss.h"
#include "server/Accounts.h"
#include "server/functions/Catalog.h"
#include "server/functions/PowerEstimate.h"
#include "ServerTestSupport.h"
#include "support/TitleData.h"
#include "support/KeptHero.h"
#include "support/ServerItems.h"

namespace {

using namespace servertest;
using game::BigInteger;

// The ticket authenticates requests sent through the server's handler, while the id is the key for
// reading and writing the player's rows in the store directly. Both must come from the same
// sign-in.
struct Player {
    std::string ticket;
    std::string id;
};

// Runs a server in the test process on a clock and a queue of draws that the tests control. Call
// and Buy go through the server's own request path, With, Own, Currency and Keep write to the
// store behind it, and Bound reads the estimate that results. The members are public because the
// lambdas in Systems and in the case tables get the fixture by reference and use its helpers from
// outside the class.
class PowerEstimateTest : public ::testing::Test {
public:
    PowerEstimateTest() {
        auto options = Options(clock);
        // the queued draws first, then the last outcome of each draw
        options.randomBelow = [this](std::uint32_t bound) {
            // Without this case a bound of 0 would make bound - 1 wrap around to 4294967295.
            if (bound == 0) return 0u;
            std::uint32_t next = bound - 1;
            if (!draws.empty()) {
                // A queued value past the end is held to the last outcome: a queued 4 with a bound
                // of 3 gives 2. Once the queue is empty, every draw gives bound - 1.
                next = std::min(draws.front(), bound - 1);
                draws.pop_front();
            }
            return next;
        };
        s = std::make_unique<server::Server>(std::move(options));
    }
    // A player whose kept records are a weak hero: level 100, its gear at level 1.
    Player Join(const std::string& name) {
        // The check is an EXPECT because an ASSERT can't be used in a function that returns a
        // value.
        auto reply = SignIn(*s, name);
        EXPECT_TRUE(reply.ok) << reply.error.message;
        Player p{reply.data["SessionTicket"].get<std::string>(), reply.data["PlayerId"].get<std::string>()};
        // Players from here start with the same hero, so a difference between two of their bounds
        // comes from what the test did to one of them afterwards.
        With([&](server::Store& st) { testsupport::WriteKeptHero(st, p.id, 100, 1); });
        return p;
    }
    // Returns the function's result without checking it, so a caller that depends on success has
    // to compare the field it needs. Some functions report through "error" and others through
    // "Error"; a key that is missing reads as null, which equals neither 0 nor false.
    json Call(const Player& p, const char* function, json argument = json::object()) {
        return FunctionResult(*s, p.ticket, function, std::move(argument));
    }
    void Buy(const Player& p, const char* item, std::int64_t price) {
        auto reply = s->Handle("/Client/PurchaseItem", {{"ItemId", item}, {"VirtualCurrency", "GE"}, {"Price", price}}, p.ticket);
        EXPECT_TRUE(reply.ok) << item << " " << reply.error.message;
    }
    // Lets a change without a result run through WithStore; the 0 only gives the callback a value
    // to hand back.
    void With(const std::function<void(server::Store&)>& change) {
        s->WithStore([&](server::Store& st) {
            change(st);
            return 0;
        });
    }
    // The instance id is built from the player's id and the item's id, so two players can own the
    // same item. Calling this twice for one player and item would repeat the instance id.
    void Own(const Player& p, const std::string& id, const char* itemClass, std::int64_t uses, json custom) {
        With([&](server::Store& st) { testsupport::InsertOwnedItem(st, p.id, "i-" + p.id + id, id, itemClass, uses, custom); });
    }
    // Sets the balance to the amount instead of adding to it, so entries of Systems that run one
    // after another on the same player each start from the sum they name.
    void Currency(const Player& p, const char* code, std::int64_t amount) {
        With([&](server::Store& st) { server::SetCurrencyAmount(st, p.id, code, amount); });
    }
    // Changes a kept record as the sync would keep it.
    void Keep(const Player& p, const char* key, const std::function<void(json&)>& change) {
        With([&](server::Store& st) {
            // A record that is absent starts as an empty object. Text that does not parse gives a
            // discarded value instead of an exception, which the next line also turns into an
            // empty object. Keys that the change does not touch stay as they were, so several
            // calls can build up one record.
            json record = json::parse(server::ReadOnlyValue(st, p.id, key).value_or("{}"), nullptr, false);
            if (!record.is_object()) record = json::object();
            change(record);
            server::SetReadOnlyValue(st, p.id, key, record.dump(), 0);
        });
    }
    // The result is a BigInteger because even the hero written by Join is past 64 bits: its bound
    // has 28 digits.
    BigInteger Bound(const Player& p) {
        return s->WithStore([&](server::Store& st) { return server::DamagePerSecondBound(st, s->titleData(), p.id); });
    }
    std::string KeptScore(const Player& p) { return KeptRaidScore(*s, p.id); }

    // The clock and the queue are declared before the server because members are destroyed in
    // reverse order, and the server holds a draw function that reads the queue through this
    // fixture.
    ManualClock clock;
    std::deque<std::uint32_t> draws;
    std::unique_ptr<server::Server> s;
};

// Every bonus figure of the synced user record, far beyond what any item gives.
void ClaimEverything(json& user) {
    // The keys must match, letter for letter, the names the model reads. A key that it does not
    // read would claim nothing, and the test that compares the bounds would pass without having
    // tried that figure.
    for (const char* figure :
         {"RuneAttackBonous", "RuneCriticalAttackBonus", "RuneSuperAttackBonus", "RuneUltimateAttackBonus", "RuneHyperAttackBonus",
          "AuraAttackBonous", "AuraCriticalAttackBonus", "AuraSuperAttackBonus", "AuraUltimateAttackBonus", "AuraHyperAttackBonus",
          "FinalAuraAttackBonous", "FinalAuraCriticalAttackBonus", "FinalAuraSuperAttackBonus", "FinalAuraUltimateAttackBonus",
          "FinalAuraHyperAttackBonus", "OrbAttackBonus", "OrbAllCriticalBonus", "EchoAttackBonus", "EchoAllCriticalBonus",
          "EnchantScrollAttackBonus", "EnchantScrollCriticalAttackBonus", "EnchantScrollSuperAttackBonus",
          "EnchantScrollUltimateAttackBonus", "EnchantScrollHyperAttackBonus", "EnchantScrollExceedAttackBonus",
          "EnchantScrollUnlimitedAttackBonus", "AccessoryAttackBonus", "AccessoryWeaponAttackBonus", "AccessoryMercenaryAttackBonus",
          "AccessoryPetAttackBonus", "AccessoryOrbAttackBonus", "AccessoryCriticalAttackBonus", "AccessorySuperAttackBonus",
          "AccessoryUltimateAttackBonus", "AccessoryHyperAttackBonus", "AccessoryExceedAttackBonus", "TorchAttackBonus",
          "TorchCriticalAttackBonus", "KnightRoadAttackBonus", "KnighRoadAllCriticalAttackBonus"})
        user[figure] = 1e6;
    // This is the largest 64-bit value, so it would swamp any sum it entered.
    user["TotalWingAttackBonus"] = std::numeric_limits<std::int64_t>::max();
    user["CostumeBodyBuff"] = json(std::vector<double>(17, 1e6));
    user["CostumeWeaponBuff"] = json(std::vector<double>(17, 1e6));
}

// Both players hold the same kept hero, and only the claimant's records are changed. The bounds
// are compared for equality, so a claim that lowered the estimate would fail the test as well as
// one that raised it.
TEST_F(PowerEstimateTest, BonusFiguresTheDeviceClaimsWithoutTheItemsCountNothing) {
    const Player plain = Join("plain");
    const Player claimant = Join("claimant");
    Keep(claimant, "user_data", ClaimEverything);
    // the equipped lists name orbs and echoes the player does not hold
    Keep(claimant, "inventory_data", [](json& inventory) {
        inventory["OrbIdList"] = json::array({"orb_01", "orb_02", "orb_03"});
        inventory["EquippedEchoList"] = json::array({"Echo_01", "Echo_02"});
    });
    EXPECT_EQ(Bound(claimant), Bound(plain));
    // The bound on a synced DPS is a separate function from the bound on damage per second, so it
    // is checked separately for the same claims.
    auto synced = [&](const Player& p) {
        return s->WithStore([&](server::Store& st) { return server::SyncedDpsBound(st, s->titleData(), p.id); });
    };
    EXPECT_EQ(synced(claimant), synced(plain));
}

// How each system's items are made and raised by the server's own functions.
struct System {
    // Names the entry in failure messages. It is also compared as text in the test of exact
    // figures, which leaves the torch entry out, so a renamed torch entry has to be renamed there
    // too.
    const char* name;
    // Takes the fixture as an argument because the list is shared between tests, and each test
    // runs on a fixture object of its own.
    std::function<void(PowerEstimateTest&, const Player&)> make;
};

// Every system's items.
const std::vector<System>& Systems() {
    // Builds one entry of the aura merge request. The aura's lambda captures this helper by copy
    // because the static list lives on after this function has returned.
    const auto attempts = [](const char* id, int tries, int gained) {
        return json{{"ItemId", id}, {"ReinforceTryCount", tries}, {"AddReinforceLevel", gained}};
    };
    // The list is built on the first call and then reused by later tests in the same process, so
    // no entry may keep a player, a fixture or a ticket of its own.
    static const std::vector<System> systems = {
        {"a wing whose stats the server rolled",
         [](PowerEstimateTest& t, const Player& p) {
             // The 500 for the wing leaves 9500 to pay for the reroll. The reroll needs a wing
             // that is already owned, so the purchase comes first, and with no stat locked all of
             // them are open to the roll.
             t.Currency(p, "GE", 10000);
             t.Buy(p, "wing_01", 500);
             // the last outcome of each draw: rank A at its top sub-rank
             EXPECT_EQ(t.Call(p, "resetWingStat",
                              {{"targetWingId", "wing_01"}, {"isLockOwnedStat1", false}, {"isLockOwnedStat2", false},
                               {"isLockEquipmentStat1", false}, {"isLockEquipmentStat2", false}, {"isLockEquipmentStat3", false},
                               {"lockStatCount", 0}})["error"],
                       false);
         }},
        {"an equipped attack rune the server upgraded",
         [](PowerEstimateTest& t, const Player& p) {
             t.Own(p, "rune_attack_01", "Rune", 1, json::object());
             t.Currency(p, "RD", 1000);
             // The rune is put in a slot through the server's own call before it is upgraded. The
             // draw queue is not filled here, so a roll made by the upgrade gets its last outcome.
             EXPECT_EQ(t.Call(p, "saveRuneEquipSlot", {{"runeIdList", json::array({"rune_attack_01"})}})["error"], false);
             EXPECT_EQ(t.Call(p, "upgradeRune", {{"runeId", "rune_attack_01"}})["isUpgradeSuccess"], true);
         }},
        {"an aura the server reinforced",
         [attempts](PowerEstimateTest& t, const Player& p) {
             t.Own(p, "aura_01", "Aura", 3, {{"ReinforceLevel", "0"}});
             // Two queued zeros stand ready for the two tries that the request reports. The reply
             // is not compared, so a refused merge would show up only as a bound that failed to
             // rise.
             t.draws = {0, 0};
             t.Call(p, "mergeAura", {{"auraUpgradeInfoList", json::array({attempts("aura_01", 2, 2)})}, {"QA", false}});
         }},
        {"a bought costume",
         [](PowerEstimateTest& t, const Player& p) {
             // The costume is bought and not equipped by any further call; owning it is expected
             // to be enough to raise the estimate.
             t.Currency(p, "GE", 10000);
             t.Buy(p, "costume_body_01", 3000);
         }},
        {"an equipped orb the server levelled",
         [](PowerEstimateTest& t, const Player& p) {
             // The orb has to be held, named in the equipped list and backed by gold before it can
             // be levelled. Its custom values are texts, and the stored level "1" is the level
             // that the request gives as prevLevel.
             t.Own(p, "orb_01", "Orb", 1, {{"Lv", "1"}, {"PrmtLv", "1"}, {"ML", "false"}});
             t.Keep(p, "inventory_data", [](json& inventory) {
                 inventory["Gold"] = "1000000000";
                 inventory["OrbIdList"] = nlohmann::json::array({"orb_01"});
             });
             t.Call(p, "levelUpOrbReinforce",
                    {{"OrbReinforceLvUpReqList", json::array({{{"id", "orb_01"}, {"prevLevel", 1}, {"currLevel", 5}}})}});
         }},
        {"an accessory the server granted",
         [](PowerEstimateTest& t, const Player& p) {
             // The accessory is granted as a first item, so no earlier accessory is named. This
             // function answers with a capital "Error" holding a number, unlike the boolean
             // "error" of the wing and rune calls above.
             EXPECT_EQ(t.Call(p, "grantAccessory",
                              {{"isQA", false}, {"openAccessoryId", "Accessory_Necklace_01"}, {"prevAccessoryId", ""},
                               {"isFirstItem", true}})["Error"],
                       0);
         }},
        {"an enchant slot the server rolled and the player confirmed",
         [](PowerEstimateTest& t, const Player& p) {
             // Builds a whole scroll inventory that differs only in the number of weapon scrolls.
             // The kept record gets 1 and the request sends 0, the count after the roll has used
             // the scroll.
             auto scrolls = [](int count) {
                 return json{{"TimeStamp", 0}, {"IsNewWeaponScrollObtained", false}, {"IsNewClassScrollObtained", false},
                             {"IsNewMercenaryScrollObtained", false},
                             {"OwnedScrollList", json::array({{{"Id", "WeaponScroll_01"}, {"Count", count}}})}};
             };
             t.Keep(p, "scroll_inventory", [&](json& kept) { kept = scrolls(1); }); // a scroll the server granted
             t.Currency(p, "RD", 5000);
             // Assigning replaces the whole queue, so draws left over from an entry that ran
             // before on the same fixture cannot shift these three.
             t.draws = {0, 4, 0}; // the weapon's first option (attack), the top of rank X (1.05), a success
             EXPECT_EQ(t.Call(p, "updateEnchantStatSlot",
                              {{"IsQA", false}, {"rank", "X"}, {"enchantEquipment", "weapon"}, {"scrollInventory", scrolls(0)},
                               {"topRankedEquipment", ""}})["isSucceed"],
                       true);
             // The roll and its confirmation are two calls, and the confirmation takes no
             // argument: it applies to the roll that the server remembers.
             EXPECT_EQ(t.Call(p, "confirmEnchantStat")["error"], false);
         }},
        {"an attack torch the server raised",
         [](PowerEstimateTest& t, const Player& p) {
             t.Keep(p, "important_item_inventory", [](json& items) { items["SkyEmber"] = 1000; });
             EXPECT_EQ(t.Call(p, "reinforceKnightRoadTorch",
                              {{"isQa", false}, {"TorchReinforceInfo", json::array({{{"option", "ATTACK"}, {"levelUpCount", 10}}})}})["error"],
                       0);
         }},
        {"a knight-road promotion the server granted",
         [](PowerEstimateTest& t, const Player& p) {
             // The five torches take 19 levels each, 95 in all, and the 9500 embers come to 100
             // for each level. The promotion is asked for after the torches are raised, in the
             // same entry.
             t.Keep(p, "important_item_inventory", [](json& items) { items["SkyEmber"] = 9500; });
             json torches = json::array();
             for (const char* option : {"ATTACK", "CIRITICAL_ATTACK", "BASE_GOLD", "BOSS_DAMAGEUP", "SKILL_DAMAGEUP"})
                 torches.push_back({{"option", option}, {"levelUpCount", 19}});
             EXPECT_EQ(t.Call(p, "reinforceKnightRoadTorch", {{"isQa", false}, {"TorchReinforceInfo", torches}})["error"], 0);
             EXPECT_EQ(t.Call(p, "levelUpKnightRoadPromotion", {{"isQa", false}})["promotionLevel"], 2);
         }},
        {"an equipped echo the kept inventory holds",
         [](PowerEstimateTest& t, const Player& p) {
             // Both lists are needed. An echo that is only named as equipped counts nothing, as
             // the test of claimed figures shows, so the owned list has to hold it as well.
             t.Keep(p, "inventory_data", [](json& inventory) {
                 inventory["OwnedEchoList"] = json::array({{{"id", "Echo_01"}, {"level", 10}, {"count", 1}}});
                 inventory["EquippedEchoList"] = nlohmann::json::array({"Echo_01"});
             });
         }},
    };
    return systems;
}

TEST_F(PowerEstimateTest, ItemsTheServerMadeAndRaisedRaiseTheEstimate) {
    const Player plain = Join("plain");
    const BigInteger plainBound = Bound(plain);
    int n = 0;
    for (const System& system : Systems()) {
        // Each entry gets a player of its own, so an estimate that ignored one system would fail
        // under that system's name and could not be hidden by the gain from another.
        const Player holder = Join("holder" + std::to_string(n++));
        // the device's own figures claim nothing: what counts is what the server holds
        system.make(*this, holder);
        EXPECT_GT(Bound(holder), plainBound) << system.name;
    }
}

// A sync holds the DPS it ranks under the estimate of what the server holds as it stands: a change to
// any of it since the player's sync before (an item, the slots, the knight road, the kept inventory,
// the bonus stat, a stat level of the sent record) moves the bound the next sync holds it under.
TEST_F(PowerEstimateTest, ASyncHoldsTheDpsUnderTheEstimateOfWhatChangedSinceTheSyncBefore) {
    // Sends the kept user record back unchanged with the largest 32-bit DPS, so the value that
    // gets stored is the server's bound and not the claim. For the hero written by Join,
    // 2147483647 goes in and 644861 is stored. The record can be dereferenced without a check
    // because Join has written it.
    auto syncedDps = [&](const Player& p) {
        json user = json::parse(s->WithStore([&](server::Store& st) { return *server::ReadOnlyValue(st, p.id, "user_data"); }));
        const json reply = Call(p, "syncPlayerDataV2",
                                {{"localCacheLost", false}, {"userData", user.dump()}, {"progressValue", 0}, {"stageProgress", 1},
                                 {"dps", std::numeric_limits<std::int32_t>::max()}, {"killedMobsForCurrentStage", 0},
                                 {"syncOrigin", "test"}, {"userEnchantScrollData", "{}"}});
        EXPECT_EQ(reply["error"], false) << reply.dump();
        return s->WithStore([&](server::Store& st) {
            auto q = st.Prepare("SELECT dps FROM stage_statistics WHERE player_id = ?");
            q.Bind(1, p.id);
            // A missing row gives -1, which no expected bound equals, so a sync that stored
            // nothing fails the comparison.
            return q.Step() ? q.Int(0) : -1;
        });
    };
    auto bound = [&](const Player& p) {
        return s->WithStore([&](server::Store& st) { return server::SyncedDpsBound(st, s->titleData(), p.id); });
    };
    // This is a copy, so the two entries added below do not end up in the static list that the
    // other tests read.
    std::vector<System> changes = Systems();
    changes.push_back({"the bonus stat", [](PowerEstimateTest& t, const Player& p) { t.Currency(p, "BS", 40); }});
    // The level is changed in the kept record, and syncedDps sends that record back, so the kept
    // and the sent figures agree on 150.
    changes.push_back({"a stat level of the sent record", [](PowerEstimateTest& t, const Player& p) {
                           t.Keep(p, "user_data", [](json& user) { user["BaseAttackLevel"] = 150; });
                       }});
    int n = 0;
    for (const System& change : changes) {
        SCOPED_TRACE(change.name);
        const Player p = Join("syncing" + std::to_string(n++));
        const std::int64_t before = bound(p);
        EXPECT_EQ(syncedDps(p), before);
        // The second sync with nothing changed must give the same figure. It also gives the server
        // every chance to remember an estimate, so if the sync after the change reused an old one,
        // it would store the value from before and fail the last check.
        EXPECT_EQ(syncedDps(p), before) << "nothing changed";
        change.make(*this, p);
        const std::int64_t after = bound(p);
        EXPECT_GT(after, before);
        EXPECT_EQ(syncedDps(p), after);
    }
}

// The estimate's exact figures for players of every size, which a faster fold must keep: a new player's,
// heroes whose numbers stay in 64 bits, pass them on the way or start beyond them, and every system's
// items together with companions, relics and the bonus stat. Each bound is the same whether the
// estimate reads the kept records or the caller holds them.
TEST_F(PowerEstimateTest, TheEstimatesFiguresStayAsTheFoldGaveThem) {
    // A null grow stands for a player with no kept hero. The bound is a decimal text because most
    // of the figures do not fit in 64 bits.
    struct Case {
        const char* name;
        std::function<void(PowerEstimateTest&, const Player&)> grow;
        const char* bound;
        std::int64_t synced;
        std::int64_t guildRaid;
    };
    // The inner lambda captures the level and the gear by value because it is called after this
    // one has returned.
    auto hero = [](int level, int gear) {
        return [=](PowerEstimateTest& t, const Player& p) {
            t.With([&](server::Store& st) { testsupport::WriteKeptHero(st, p.id, level, gear); });
        };
    };
    // Puts the entries of Systems on one player, in list order. The name is wrapped in a
    // string_view so that the text is compared and not the address of the literal.
    auto everything = [](PowerEstimateTest& t, const Player& p) {
        // the promotion raises the torches itself
        for (const System& system : Systems())
            if (std::string_view(system.name) != "an attack torch the server raised") system.make(t, p);
        t.Currency(p, "BS", 40);
        t.Keep(p, "inventory_data", [](json& inventory) {
            inventory["OwnedMercenaryList"] = json::array({{{"id", "mercenary_02"}, {"level", 30}, {"count", 1}}});
            inventory["OwnedPetList"] = json::array({{{"id", "pet_02"}, {"level", 12}, {"count", 1}},
                                                     {{"id", "pet_04"}, {"level", 3}, {"count", 1}}});
            // One pet is listed twice on purpose of the fixed figure: the expected bounds include
            // whatever a repeated id counts for, so a change in how duplicates are handled shows
            // up here.
            inventory["PetIdList"] = json::array({"pet_02", "pet_04", "pet_02"});
            inventory["OwnedRelicList"] = json::array({{{"id", "relic_02"}, {"level", 20}, {"count", 1}},
                                                       {{"id", "relic_03"}, {"level", 5}, {"count", 1}}});
            inventory["OwnedLegendaryRelicList"] = json::array({{{"id", "legendary_relic_02"}, {"level", 4}, {"count", 1}}});
        });
        t.Keep(p, "user_data", [](json& user) { user["AttackBuffTier"] = 4; });
    };
    // The expected values are literals, so a change of the formulas or of the title data behind
    // them needs new figures here. They cross the 64-bit limit of 19 digits: the hero at level 60
    // has a bound of 12 digits, and the one at level 100 has 28.
    const Case cases[] = {
        {"a new player", nullptr, "1080", 85941, 672000},
        {"a hero at level 20, its gear at 1", hero(20, 1), "424300", 145676, 1170400},
        {"a hero at level 60, its gear at 10", hero(60, 10), "534730234262", 286144, 2340800},
        {"a hero at level 100, its gear at 1", hero(100, 1), "2027811073943468602613476968", 644861, 5236000},
        {"a hero at level 300, its gear at 50", hero(300, 50), "275234141383406822831390057065714393821624817742522396183276768", 1453821, 11704000},
        {"a hero at level 1000, its gear at 200", hero(1000, 200),
         "163516917903630592597074444090411215726489810641812885518653629901959869071060703510623316277868"
         "900273694659867666203918265023075146646820616632037512833753653126773999913", 3935406, 31600800},
        {"every system's items on a hero at level 100", everything, "2093926265576378434154850435088625061628690", 990570, 8008000},
        {"every system's items on a hero at level 1000",
         [&](PowerEstimateTest& t, const Player& p) {
             // The hero is written after the items, and they still count: the synced bound is
             // 4260667, against 3935406 for the same hero without them.
             everything(t, p);
             hero(1000, 200)(t, p);
         },
         "218514177365092975964976139664116759798439631064361872390674961139051860682608928453123133836944"
         "91731595931975228679853131436744493355131440412561027592777261999280388458145690865039652", 4260667, 34249600},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player p;
        if (c.grow) {
            p = Join("grown" + std::to_string(n++));
            c.grow(*this, p);
        } else {
            // Signs in directly because Join would write a kept hero, and this case needs the
            // records as a new account has them.
            auto reply = SignIn(*s, "new");
            ASSERT_TRUE(reply.ok) << reply.error.message;
            p = {reply.data["SessionTicket"].get<std::string>(), reply.data["PlayerId"].get<std::string>()};
        }
        s->WithStore([&](server::Store& st) {
            const server::TitleData& title = s->titleData();
            game::ServerUserModel user;
            game::ServerInventoryModel inventory;
            // A record that is not there is read as an empty object, which leaves the model at its
            // defaults.
            game::FromJson(user, server::ReadOnlyValue(st, p.id, "user_data").value_or("{}"));
            game::FromJson(inventory, server::ReadOnlyValue(st, p.id, "inventory_data").value_or("{}"));
            EXPECT_EQ(server::DamagePerSecondBound(st, title, p.id).ToString(), c.bound);
            EXPECT_EQ(server::SyncedDpsBound(st, title, p.id), c.synced);
            // This overload gets the two models from the caller and must agree with the one above,
            // which reads the same records from the store itself.
            EXPECT_EQ(server::SyncedDpsBound(st, title, p.id, user, inventory), c.synced);
            EXPECT_EQ(server::GuildRaidScoreBound(st, title, p.id, "no guild", 60), c.guildRaid);
            return 0;
        });
    }
}

// Two members send the same score, which is exactly the most that the holder's estimate allows. It
// must be kept for the holder and refused for the claimant, whose own limit is lower.
TEST_F(PowerEstimateTest, ARaidMembersDamageIsHeldUnderTheEstimateOfWhatTheServerHolds) {
    const Player host = Join("host");
    const Player claimant = Join("claimant");
    const Player holder = Join("holder");
    With([&](server::Store& st) { testsupport::WriteKeptHero(st, host.id); });
    Keep(claimant, "user_data", ClaimEverything);
    ASSERT_EQ(Call(holder, "grantAccessory",
                   {{"isQA", false}, {"openAccessoryId", "Accessory_Necklace_01"}, {"prevAccessoryId", ""}, {"isFirstItem", true}})["Error"],
              0);
    const std::int64_t index = Call(host, "raidOpen")["raidIndex"];
    for (const Player* p : {&claimant, &holder}) Call(*p, "raidJoin", {{"hostPlayerId", host.id}, {"hostRaidIndex", index}});
    constexpr int kFloor = 30; // a boss the kept heroes do not fell
    ASSERT_EQ(Call(host, "raidStart", {{"floor", kFloor}})["error"], false);
    // The clock moves between the start and the reports, so the run lasts 30 seconds. The limit
    // computed below uses the same 30, and the two have to be changed together.
    clock.now += std::chrono::seconds(30);
    auto run = [&](const Player& p) { return Bound(p) * BigInteger(30 + server::kRunSlackSeconds) * BigInteger(server::kPowerMargin); };
    const BigInteger honest = run(holder);
    // These two checks guard the setup. If the accessory gave no lead, both reports would be
    // within the limit, and if the score reached the boss's health, the health could decide the
    // result in place of the estimate.
    ASSERT_GT(honest, run(claimant)) << "the accessory's attack";
    ASSERT_LT(honest, testsupport::SampleRaidBossHp(kFloor)) << "the report stays under the floor's health";
    for (const Player* p : {&claimant, &holder})
        Call(*p, "raidLeave", {{"willGetReward", true}, {"skillUseCount", 0}, {"score", honest.ToString()}});
    // A score over the limit is dropped to 0 and not cut down to the limit.
    EXPECT_EQ(KeptScore(claimant), "0") << "beyond what the claimant holds";
    // The score equals the limit, so this also fixes that the limit itself is still accepted.
    EXPECT_EQ(KeptScore(holder), honest.ToString());
}

} // namespace
