// The backend's side of gear growth: aura merges and refunds, orb level-up batches, promotions and merge
// locks. Each report is checked against what the player owns and the balance tables; a refused one
// changes nothing.
#include <gtest/gtest.h>

#include <map>

#include "ServerTestSupport.h"
#include "server/Accounts.h"
#include "server/functions/Catalog.h"
#include "support/ServerItems.h"

namespace {

using namespace servertest;

// Fixture that signs one account in to an in-process server and then works from two sides: items
// and balances are planted straight in the store, while the calls under test go through the script
// entry with the session ticket. GoogleTest builds a new fixture for each test, so no item, lock
// or gem count carries over from one to the next.
class GearGrowthTest : public ::testing::Test {
protected:
    // The body may already use `s`, because the member initialisers, which build the clock and
    // then the server, run before it.
    GearGrowthTest() {
        auto reply = SignIn(s, "gear-grower");
        ticket = reply.data["SessionTicket"].get<std::string>();
        playerId = reply.data["PlayerId"].get<std::string>();
    }
    // Plants an item without passing any server rule, so a test can start at any level and count.
    // The instance id is "i-" plus the item id; the raw UPDATE statements and the costume reroll
    // further down rely on that pattern, and owning the same id twice would reuse one instance id.
    void Own(const std::string& id, const char* itemClass, std::int64_t uses, json custom) {
        s.WithStore([&](server::Store& store) {
            testsupport::InsertOwnedItem(store, playerId, "i-" + id, id, itemClass, uses, custom);
            return 0;
        });
    }
    // Folds the two reply shapes into one value: the error object if the script reported one, else
    // the function's result. That is why a malformed argument is read as result["Error"] ==
    // "InvalidParams", while a rule refusal has whatever shape the function itself answers with.
    // The ok check is an EXPECT, since an ASSERT cannot be used in a function that returns a
    // value.
    json Result(const std::string& function, json argument) {
        auto reply = Script(s, ticket, function, std::move(argument));
        EXPECT_TRUE(reply.ok) << reply.error.message;
        return reply.data.contains("Error") ? reply.data["Error"] : reply.data["FunctionResult"];
    }
    // Reads the item back through the client's inventory call, so the tests compare what a device
    // would see. An item that is not held gives null.
    json Item(const std::string& id) {
        // Copying the array into a local keeps it alive for the whole loop, whatever becomes of
        // the reply it came from.
        const json inventory = s.Handle("/Client/GetUserInventory", json::object(), ticket).data["Inventory"];
        for (const auto& item : inventory)
            if (item["ItemId"] == id) return item;
        return nullptr;
    }
    std::int64_t Gems() {
        return s.WithStore([&](server::Store& store) { return server::Balance(store, playerId, "GE"); });
    }
    // One entry of an aura report. `tries` is what the device asks to spend; `gained` is only its
    // claim, which must not exceed `tries` but does not decide the level reached.
    static json Attempts(const char* id, int tries, int gained) {
        return {{"ItemId", id}, {"ReinforceTryCount", tries}, {"AddReinforceLevel", gained}};
    }

    // Every draw is 0: an attempt whose rate is above 0 succeeds.
    static server::ServerOptions Seeded(ManualClock& clock) {
        // Static, because it runs inside the default initialiser of `s`, before the fixture is
        // complete; it may touch only the clock handed to it.
        auto options = Options(clock);
        // Besides making rolls succeed, a draw of 0 picks the first candidate of a pool, which is
        // what lets later tests name the exact rune or buff they expect.
        options.randomBelow = [](std::uint32_t) { return 0u; };
        return options;
    }

    // Must stay declared above `s`: members are built in declaration order, and the server's
    // options are made from this clock.
    ManualClock clock;
    server::Server s{Seeded(clock)};
    std::string ticket, playerId;
};

TEST_F(GearGrowthTest, AnAuraMergeRollsTheAttemptsOnTheServerAndRefusesAttemptsWithoutCopies) {
    // The stored level counts from 0, so "0" is level 1. Of the six copies one has to stay, which
    // leaves five to spend at one per attempt.
    Own("aura_01", "Aura", 6, {{"ReinforceLevel", "0"}});
    Own("aura_03", "Aura", 3, {{"ReinforceLevel", "14"}}); // at level 15, whose rate is 0
    const json before01 = Item("aura_01"), before03 = Item("aura_03");
    // The rows cover both kinds of limit, per entry and per aura. In the second row, for instance,
    // 3 + 3 attempts need six spare copies where five exist, though either entry alone would pass.
    struct Case {
        json list;
        const char* why;
    } refused[] = {
        {json::array({Attempts("aura_01", 6, 0)}), "six attempts need seven copies"},
        {json::array({Attempts("aura_01", 3, 2), Attempts("aura_01", 3, 0)}), "the attempts add up per aura"},
        {json::array({Attempts("aura_01", 1, 2)}), "more levels than attempts"},
        {json::array({Attempts("aura_01", 5, 5), Attempts("aura_01", 0, 0)}), "an entry without an attempt"},
        {json::array({Attempts("aura_02", 1, 0)}), "an aura not owned"},
        {json::array({Attempts("aura_01", 1, 1), Attempts("aura_02", 1, 1)}), "one bad entry refuses the batch"},
        {json::array(), "an empty batch"},
    };
    // Both auras are compared whole after each row, custom data included, so a batch that was
    // applied halfway before its refusal would show up here.
    for (const auto& c : refused) {
        const json result = Result("mergeAura", {{"auraUpgradeInfoList", c.list}, {"QA", false}});
        EXPECT_EQ(result["Error"], "InvalidParams") << c.why;
        EXPECT_EQ(Item("aura_01"), before01) << c.why;
        EXPECT_EQ(Item("aura_03"), before03) << c.why;
    }

    // the device claims 3 levels of 4 attempts; the server's draws make all 4 from level 1
    const json merged = Result("mergeAura", {{"auraUpgradeInfoList", json::array({Attempts("aura_01", 3, 2), Attempts("aura_01", 1, 1)})},
                                             {"QA", false}});
    // Two entries for one aura come back as a single row. ASSERT stops the test here because the
    // next line reads element 0.
    ASSERT_EQ(merged["consumeItem"].size(), 1u) << merged;
    // Traced: 3 + 1 = 4 attempts, all successful, take the copies from 6 to 2 and the stored level
    // from 0 to 4. Following the device's claim would have given 3.
    EXPECT_EQ(merged["consumeItem"][0], (json{{"ItemId", "aura_01"}, {"RemainingUses", 2}, {"ReinforceLevel", 4}}));
    EXPECT_EQ(Item("aura_01")["RemainingUses"], 2);
    // The level is a string in the custom data but a number in the reply; both forms are part of
    // what callers read.
    EXPECT_EQ(Item("aura_01")["CustomData"]["ReinforceLevel"], "4");

    // a rate of 0 gives no level whatever the device claims
    EXPECT_EQ(Result("mergeAura", {{"auraUpgradeInfoList", json::array({Attempts("aura_03", 2, 2)})}})["consumeItem"][0],
              (json{{"ItemId", "aura_03"}, {"RemainingUses", 1}, {"ReinforceLevel", 14}}));

    // Up to the cap of 15 and no further: attempts at the cap are not made and keep their copies.
    Own("aura_02", "Aura", 20, {{"ReinforceLevel", "13"}});
    // From stored level 13 the first attempt reaches 14, which is level 15 and the cap. The other
    // three of the four are dropped, so 20 - 1 = 19 copies remain.
    EXPECT_EQ(Result("mergeAura", {{"auraUpgradeInfoList", json::array({Attempts("aura_02", 4, 1)})}})["consumeItem"][0],
              (json{{"ItemId", "aura_02"}, {"RemainingUses", 19}, {"ReinforceLevel", 14}}));
}

TEST_F(GearGrowthTest, OnlyAnAuraAtItsCapRefundsItsSpareCopies) {
    // Three auras, one for each case: at its cap with three spare copies, below its cap with four,
    // and without a cap with one. Only the first may pay out.
    Own("aura_01", "Aura", 4, {{"ReinforceLevel", "9"}}); // level 10, the cap
    Own("aura_02", "Aura", 5, {{"ReinforceLevel", "0"}});
    Own("aura_03", "Aura", 2, {{"ReinforceLevel", "30"}}); // no cap
    // Refusals here use a lower-case "error" flag with a reason, unlike the "Error" of malformed
    // arguments, and still carry a balanceChange of 0.
    const json early = Result("consumeAura", {{"auraItemId", "aura_02"}});
    EXPECT_EQ(early["error"], true);
    EXPECT_EQ(early["reasonOfError"], "not_refundable");
    EXPECT_EQ(early["balanceChange"], 0);
    EXPECT_EQ(Result("consumeAura", {{"auraItemId", "aura_09"}})["reasonOfError"], "not_owned");
    EXPECT_EQ(Gems(), 0);

    // Takes no argument: the server picks the auras itself and passes over those that do not
    // qualify instead of refusing the call.
    const json refunded = Result("consumeAllAura", nullptr);
    EXPECT_EQ(refunded["error"], false);
    // Three spare copies at 100 gems each. The exact sum also shows that the spare copies of
    // aura_02 and aura_03 earned nothing.
    EXPECT_EQ(refunded["balanceChange"], 3 * 100);
    EXPECT_EQ(Gems(), 300);
    EXPECT_EQ(Item("aura_01")["RemainingUses"], 1);
    EXPECT_EQ(Item("aura_02")["RemainingUses"], 5);
    // The aura is still at its cap, but its single copy is not spare. The same reason therefore
    // stands for two situations: below the cap, and nothing left to give.
    EXPECT_EQ(Result("consumeAura", {{"auraItemId", "aura_01"}})["reasonOfError"], "not_refundable") << "one copy always stays";
}

TEST_F(GearGrowthTest, AnOrbLevelUpBatchMustStartAtTheStoredLevel) {
    // Custom values are stored as strings, numbers and flags alike, so the later check compares
    // with "7" and not 7.
    Own("orb_01", "Orb", 1, {{"Lv", "3"}, {"PrmtLv", "1"}, {"ML", "false"}});
    const json before = Item("orb_01");
    // An entry states a step from prevLevel to currLevel. The server follows the steps per orb
    // from the stored level, so both ends matter and not just the target.
    auto batch = [&](json list) { return Result("levelUpOrbReinforce", {{"OrbReinforceLvUpReqList", std::move(list)}}); };
    // In the third row the first entry brings the orb to 5, so a second one starting at 3 breaks
    // the chain. In the last row the first entry is fine by itself, and must still be undone or
    // held back when the second is refused.
    struct Case {
        json list;
        int code;
        const char* why;
    } refused[] = {
        {json::array({{{"id", "orb_01"}, {"prevLevel", 2}, {"currLevel", 7}}}), -10000, "the chain starts below the stored level"},
        {json::array({{{"id", "orb_01"}, {"prevLevel", 3}, {"currLevel", 3}}}), -10000, "no level gained"},
        {json::array({{{"id", "orb_01"}, {"prevLevel", 3}, {"currLevel", 5}}, {{"id", "orb_01"}, {"prevLevel", 3}, {"currLevel", 6}}}),
         -10000, "a second entry must go on from the first"},
        {json::array({{{"id", "orb_01"}, {"prevLevel", 3}, {"currLevel", 5}}, {{"id", "orb_02"}, {"prevLevel", 1}, {"currLevel", 2}}}),
         -10010, "an orb not owned"},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(batch(c.list)["error"], c.code) << c.why;
        EXPECT_EQ(Item("orb_01"), before) << c.why;
    }
    // Gold lives as a string inside the read-only "inventory_data" record. The record is read,
    // changed and written back so its other keys survive; an account without one starts from an
    // empty object, since an empty text would not parse.
    s.WithStore([&](server::Store& store) {
        json kit = json::parse(server::ReadOnlyValue(store, playerId, "inventory_data").value_or("{}"));
        kit["Gold"] = "1000000"; // the synced gold pays the level-ups
        server::SetReadOnlyValue(store, playerId, "inventory_data", kit.dump(), 0);
        return 0;
    });
    // Starts at the stored level 3 and rises by four in one entry; steps need not be single
    // levels.
    const json done = batch(json::array({{{"id", "orb_01"}, {"prevLevel", 3}, {"currLevel", 7}}}));
    EXPECT_EQ(done["error"], 0);
    EXPECT_EQ(done["orbLvUpInfolist"], (json::array({{{"id", "orb_01"}, {"currLevel", 7}}})));
    EXPECT_EQ(Item("orb_01")["CustomData"]["Lv"], "7");
    // The orb now stands at 7, so a report that starts at 3 no longer joins on. This is what keeps
    // a resent batch from being applied a second time.
    EXPECT_EQ(batch(json::array({{{"id", "orb_01"}, {"prevLevel", 3}, {"currLevel", 8}}}))["error"], -10000) << "the same report twice";
}

TEST_F(GearGrowthTest, APromotionSpendsSpareCopiesOneStepAtATime) {
    // Four copies mean three spare ones, because the copy in use is not spent. The first promotion
    // takes two and leaves one spare, too few for the next.
    Own("orb_01", "Orb", 4, {{"Lv", "1"}, {"PrmtLv", "1"}});
    // "Level" is the promotion the device believes the orb holds, not the one it wants. "Count" is
    // sent as 0 and the price is charged all the same.
    auto promote = [&](int level) { return Result("levelUpOrbPromotion", {{"IsQA", false}, {"Id", "orb_01"}, {"Level", level}, {"Count", 0}}); };
    // The orb holds promotion 1, so naming 2 fails before any price is looked at. The same call
    // further down, once 2 is held, gets past this and fails on the copies instead, with -10011.
    EXPECT_EQ(promote(2)["error"], -10000) << "a promotion the orb does not hold";
    const json done = promote(1);
    EXPECT_EQ(done["error"], 0);
    EXPECT_EQ(done["level"], 2) << "one step above the promotion held";
    EXPECT_EQ(done["count"], 2) << "two spare copies paid";
    EXPECT_EQ(promote(2)["error"], -10011) << "one spare copy left, three needed";
    // Still 4 - 2 = 2: the refused second promotion took nothing.
    EXPECT_EQ(Item("orb_01")["RemainingUses"], 2);
    EXPECT_EQ(Item("orb_01")["CustomData"]["PrmtLv"], "2");

    // The orb was planted without an "ML" entry, so the lock call has to add it to the custom data
    // as the string "true".
    EXPECT_EQ(Result("orbMergeLock", {{"IsQA", false}, {"Id", "orb_01"}, {"MergeLock", true}})["mergeLock"], true);
    EXPECT_EQ(Item("orb_01")["CustomData"]["ML"], "true");
    EXPECT_EQ(Result("orbMergeLock", {{"IsQA", false}, {"Id", "orb_09"}, {"MergeLock", true}})["error"], -10010);
}

TEST_F(GearGrowthTest, AnOrbMergeAddsUpGradeByGradeAtEachOrbsMergeCount) {
    // Eleven copies are ten to merge plus the one that stays, which comes to exactly two merges of
    // five.
    Own("orb_01", "Orb", 11, {{"Lv", "3"}});
    Own("orb_02", "Orb", 1, json::object());
    // "Count" is the number of copies left after the merge, not the number spent. The server works
    // out the spending from the difference to what it holds.
    auto info = [](const char* id, int count, bool isNew = false) { return json{{"Id", id}, {"Count", count}, {"IsNew", isNew}}; };
    auto merge = [&](json list) { return Result("mergeOrb", {{"UpdateInfos", std::move(list)}}); };
    const json before01 = Item("orb_01"), before02 = Item("orb_02");
    // five copies of a grade make one of the next
    struct Case {
        json list;
        // Held as json because the expected value is a number for a broken merge rule and a string
        // for malformed arguments.
        json code;
        const char* why;
    } refused[] = {
        {json::array({info("orb_01", 5)}), -10000, "six copies gone: no whole merge"},
        {json::array({info("orb_01", 7), info("orb_02", 2)}), -10000, "four copies make nothing"},
        {json::array({info("orb_01", 6), info("orb_02", 3)}), -10000, "one orb paid for, two made"},
        {json::array({info("orb_02", 2)}), -10000, "a copy out of nothing"},
        {json::array({info("orb_01", 1), info("orb_02", 3), info("orb_09", 1, true)}), -10012, "no such orb"},
        {json::array({info("orb_01", 6), info("orb_01", 6)}), "InvalidParams", "an orb listed twice"},
    };
    // Traced for the first three rows: 11 - 5 = 6 copies is no multiple of five; 11 - 7 = 4 makes
    // nothing; 11 - 6 = 5 makes one orb_02, but going from 1 to 3 claims two.
    for (const auto& c : refused) {
        const json result = Result("mergeOrb", {{"UpdateInfos", c.list}});
        // mergeOrb answers with a bare number, and only malformed arguments come back as an
        // object. Asking for a key on the number would fail, so the type is tested first.
        EXPECT_EQ(result.is_object() ? result["Error"] : result, c.code) << c.why;
        EXPECT_EQ(Item("orb_01"), before01) << c.why;
        EXPECT_EQ(Item("orb_02"), before02) << c.why;
    }

    // Ten orb_01 make two orb_02, so 1 + 2 = 3. Success is a bare 0 and not an object.
    EXPECT_EQ(merge(json::array({info("orb_01", 1), info("orb_02", 3)})), 0);
    EXPECT_EQ(Item("orb_01")["RemainingUses"], 1);
    EXPECT_EQ(Item("orb_01")["CustomData"]["Lv"], "3") << "the merge leaves the level";
    EXPECT_EQ(Item("orb_02")["RemainingUses"], 3);

    // through two grades: ten orb_01 make two orb_02, and five orb_02 a new orb_03
    s.WithStore([&](server::Store& store) {
        // Refills orb_01 to eleven through the instance id that Own gave it. orb_02 keeps the 3
        // copies of the merge before, and the next refusal depends on that.
        store.Prepare("UPDATE items SET remaining_uses = 11 WHERE instance_id = 'i-orb_01'").Run();
        return 0;
    });
    // 3 held and 2 made are five orb_02; turning all five into an orb_03 would leave 0, and the
    // last copy of an orb the player holds may not go.
    EXPECT_EQ(merge(json::array({info("orb_01", 1), info("orb_02", 0), info("orb_03", 1, true)})), -10000) << "the orb_02 in use is kept";
    s.WithStore([&](server::Store& store) {
        // With one more copy the sum is 4 + 2 - 5 = 1, so the same report as before is now
        // accepted.
        store.Prepare("UPDATE items SET remaining_uses = 4 WHERE instance_id = 'i-orb_02'").Run();
        return 0;
    });
    EXPECT_EQ(merge(json::array({info("orb_01", 1), info("orb_02", 1), info("orb_03", 1, true)})), 0);
    EXPECT_EQ(Item("orb_02")["RemainingUses"], 1);
    // The player held no orb_03 until now, so the merge had to create the item and not just raise
    // a count.
    EXPECT_EQ(Item("orb_03")["RemainingUses"], 1);

    Result("orbMergeLock", {{"IsQA", false}, {"Id", "orb_03"}, {"MergeLock", true}});
    s.WithStore([&](server::Store& store) {
        // Six copies make the next report add up: 6 - 5 = 1 orb_02 left and 1 + 1 = 2 orb_03. The
        // refusal then comes from the lock and not from the counts.
        store.Prepare("UPDATE items SET remaining_uses = 6 WHERE instance_id = 'i-orb_02'").Run();
        return 0;
    });
    Result("orbMergeLock", {{"IsQA", false}, {"Id", "orb_02"}, {"MergeLock", true}});
    EXPECT_EQ(merge(json::array({info("orb_02", 1), info("orb_03", 2)})), -10000) << "a merge-locked orb gives no copies";
    EXPECT_EQ(Item("orb_02")["RemainingUses"], 6);
}

} // namespace

namespace {

// Inherits the signed-in account and the server whose draws are 0, so a rune merge with a rate
// above 0 succeeds in the tests built on it.
class RuneMergeTest : public GearGrowthTest {
protected:
    // A merge names one id per copy, so taking five copies of a rune means sending its id five
    // times.
    json Merge(std::vector<std::string> ids) { return Result("mergeRune", {{"selectedRuneIdList", ids}}); }
    // A rune with no item row counts as 0, the same as a row whose copies are used up.
    json Stored(const std::string& id) {
        const json item = Item(id);
        return item.is_null() ? json(0) : item["RemainingUses"];
    }
};

TEST_F(RuneMergeTest, AMergeTakesFiveCopiesOfOneRankBelowTheTopAndRefusesTheRest) {
    // The counts fit the refusals: seven leave two after one merge, two gold runes are one short
    // of the three asked for, and six of the top rank are enough copies, so only the rank can stop
    // that merge.
    Own("rune_attack_01", "Rune", 7, json::object());
    Own("rune_gold_01", "Rune", 2, json::object());
    Own("rune_attack_02", "Rune", 1, json::object());
    Own("rune_ultimate_03", "Rune", 6, json::object());
    const std::vector<std::string> five(5, "rune_attack_01");
    // A null reason marks the row turned down as malformed, since a list must have five ids; the
    // other rows pass that stage and get a reasonOfError. The gold row mixes two runes of one rank
    // and fails only for lack of copies, so mixing as such is allowed.
    struct Case {
        std::vector<std::string> ids;
        json reason;
        const char* why;
    } refused[] = {
        {{"rune_attack_01", "rune_attack_01", "rune_attack_01", "rune_attack_01"}, nullptr, "four copies"},
        {{"rune_attack_01", "rune_attack_01", "rune_attack_01", "rune_attack_01", "rune_attack_02"}, "ranks_differ", "two ranks"},
        {{"rune_gold_01", "rune_gold_01", "rune_gold_01", "rune_attack_01", "rune_attack_01"}, "not_enough_rune", "two gold runes for three"},
        {std::vector<std::string>(5, "rune_ultimate_03"), "max_rank", "the top rank merges no further"},
        {std::vector<std::string>(5, "rune_nothing_01"), "ranks_differ", "no such rune"},
    };
    for (const auto& c : refused) {
        const json result = Merge(c.ids);
        // value() with a default turns a missing key into "", so a reply of the wrong shape fails
        // the comparison instead of throwing.
        if (c.reason.is_null())
            EXPECT_EQ(result.value("Error", ""), "InvalidParams") << c.why;
        else
            EXPECT_EQ(result.value("reasonOfError", ""), c.reason) << c.why;
        EXPECT_EQ(Stored("rune_attack_01"), 7) << c.why;
        EXPECT_EQ(Stored("rune_ultimate_03"), 6) << c.why;
    }
    const json made = Merge(five);
    EXPECT_EQ(made["isSuccess"], true) << "every draw is 0: the rank's rate holds";
    const std::string id = made.value("newRuneId", "");
    // The id ends in the new rank, while the kind is drawn from that rank's pool. Either kind is
    // accepted, so the check does not hang on the order of the pool.
    EXPECT_TRUE(id == "rune_attack_02" || id == "rune_super_02") << id;
    EXPECT_EQ(Stored("rune_attack_01"), 2);
}

// The shipped settings open two slots at rune-dungeon floor 1, four at floor 2 and six at floor 3.
TEST_F(RuneMergeTest, TheSlotsHoldNoMoreRunesThanTheUnlockedFloorsOpenAndOneOfEachType) {
    // Six types, with the attack rune held in two ranks, so a duplicate type can be sent using
    // only runes the player owns.
    for (const char* id : {"rune_gold_01", "rune_attack_01", "rune_critical_01", "rune_attack_02", "rune_super_02",
                           "rune_ultimate_03", "rune_hyper_03"})
        Own(id, "Rune", 1, json::object());
    auto save = [&](std::vector<std::string> ids) { return Result("saveRuneEquipSlot", {{"runeIdList", ids}}); };
    // Returns the record as raw text, or "" if nothing was ever saved. Comparing text also pins
    // the order of the slots.
    auto kept = [&] {
        return s.WithStore([&](server::Store& st) { return server::ReadOnlyValue(st, playerId, "rune_slot").value_or(""); });
    };
    // Writes the dungeon progress directly instead of playing floors. The upsert lets it be called
    // again: a second call changes only `unlocked`. The numbered parameters let the floor be bound
    // once and used in both the insert and the update.
    auto unlock = [&](int floor) {
        s.WithStore([&](server::Store& st) {
            st.Prepare("INSERT INTO battle_mode_state (player_id, mode, day, entries, unlocked, cleared, best, open_since, "
                       "open_floor, open_count, open_cost) VALUES (?1, 'rune_dungeon', 0, 0, ?2, 0, 0, -1, 0, 0, 0) "
                       "ON CONFLICT (player_id, mode) DO UPDATE SET unlocked = ?2")
                .Bind(1, playerId)
                .Bind(2, floor)
                .Run();
            return 0;
        });
    };
    const std::vector<std::string> six{"rune_gold_01", "rune_attack_01", "rune_critical_01", "rune_super_02",
                                       "rune_ultimate_03", "rune_hyper_03"};
    EXPECT_EQ(save(six).value("reasonOfError", ""), "slot_locked") << "a new player has two slots";
    EXPECT_EQ(kept(), "");
    EXPECT_EQ(save({"rune_attack_01", "rune_attack_02"}).value("reasonOfError", ""), "rune_type_twice");
    EXPECT_EQ(kept(), "");
    // Two runes of two types fill the two starting slots. This saved pair is what the next refusal
    // must leave in place.
    EXPECT_EQ(save({"rune_gold_01", "rune_attack_02"})["error"], false);
    unlock(2);
    // Five runes for four slots: the call is refused whole and not cut down to the first four, as
    // the unchanged record on the next line shows.
    EXPECT_EQ(save({six[0], six[1], six[2], six[3], six[4]}).value("reasonOfError", ""), "slot_locked") << "four at floor 2";
    EXPECT_EQ(kept(), json({"rune_gold_01", "rune_attack_02"}).dump());
    unlock(3);
    EXPECT_EQ(save(six)["error"], false);
    EXPECT_EQ(kept(), json(six).dump());
}

// Every draw is the highest below its bound: a roll at any rate below 100 % fails.
class FailingRuneMergeTest : public RuneMergeTest {};

// Uses a second server with its own account, because the draw function is fixed when a server is
// built and the fixture's one always draws 0.
TEST_F(FailingRuneMergeTest, AFailedRollGivesARuneOfTheSameRankAndStillTakesTheCopies) {
    server::ServerOptions options = Options(clock);
    // The guard for a bound of 0 is needed because 0 - 1 would wrap to the largest unsigned value.
    options.randomBelow = [](std::uint32_t bound) { return bound > 0 ? bound - 1 : 0u; };
    server::Server failing{std::move(options)};
    auto reply = SignIn(failing, "rune-merger");
    const std::string player = reply.data["PlayerId"].get<std::string>();
    const std::string session = reply.data["SessionTicket"].get<std::string>();
    // Exactly five copies each. Runes have no copy that must stay, so both counts can go down to
    // 0.
    failing.WithStore([&](server::Store& store) {
        testsupport::InsertOwnedItem(store, player, "i-rune_attack_02", "rune_attack_02", "Rune", 5, json::object());
        testsupport::InsertOwnedItem(store, player, "i-rune_attack_01", "rune_attack_01", "Rune", 5, json::object());
        return 0;
    });
    struct Case {
        const char* rune;
        bool success;
        const char* rankOfResult;
    } cases[] = {{"rune_attack_01", true, "_02"}, {"rune_attack_02", false, "_02"}};
    // The order is harmless because the first merge yields rune_super_02. Had it yielded
    // rune_attack_02, the second merge would start with six copies and leave one.
    for (const auto& c : cases) {
        const json result = Script(failing, session, "mergeRune", {{"selectedRuneIdList", std::vector<std::string>(5, c.rune)}}).data["FunctionResult"];
        // rank 1 merges at 100 %, rank 2 at 50 %: only the second roll fails
        EXPECT_EQ(result["isSuccess"], c.success) << c.rune;
        const std::string made = result.value("newRuneId", "");
        // Needed before the substr: on a shorter id, size() - 3 would wrap around and the call
        // would throw.
        ASSERT_GE(made.size(), 3u) << c.rune;
        EXPECT_EQ(made.substr(made.size() - 3), c.rankOfResult) << c.rune;
    }
    const json inventory = failing.Handle("/Client/GetUserInventory", json::object(), session).data["Inventory"];
    std::map<std::string, json> uses;
    // Looking up a missing id later gives null, which is not equal to 0. The two zero checks
    // therefore also show that a used-up rune stays listed with 0 copies.
    for (const auto& item : inventory) uses[item["ItemId"].get<std::string>()] = item["RemainingUses"];
    // the last rune of each pool is drawn: rune_super_02 both times
    EXPECT_EQ(uses["rune_attack_01"], 0) << "five taken by the merge that succeeded";
    EXPECT_EQ(uses["rune_attack_02"], 0) << "five taken by the roll that failed";
    // One from the merge that succeeded and one as the consolation of the merge that failed.
    EXPECT_EQ(uses["rune_super_02"], 2);
}

TEST_F(RuneMergeTest, AConvertWantsASpareCopyOfAConvertibleRankAndItsPrice) {
    Own("rune_attack_01", "Rune", 3, json::object());
    Own("rune_attack_02", "Rune", 1, json::object());
    Own("rune_super_02", "Rune", 2, json::object());
    // Claims no hot-time dust, so the price has to come from the stored balance alone.
    auto convert = [&](const char* id) { return Result("convertRune", {{"selectedRuneId", id}, {"hotTimeRuneDust", 0}}); };
    // Each row breaks one rule: rank 1 fails in spite of three copies, rune_attack_02 has the rank
    // but a single copy, and rune_super_02 has both but no dust to pay with.
    struct Case {
        const char* rune;
        const char* reason;
    } refused[] = {
        {"rune_attack_01", "rank_below_convert"},
        {"rune_attack_02", "no_spare_copy"},
        {"rune_super_02", "not_enough_rune_dust"},
    };
    for (const auto& c : refused) EXPECT_EQ(convert(c.rune).value("reasonOfError", ""), c.reason) << c.rune;
    EXPECT_EQ(Stored("rune_super_02"), 2);
    s.WithStore([&](server::Store& store) {
        server::ChangeBalance(store, playerId, "RD", 150);
        return 0;
    });
    const json made = convert("rune_super_02");
    EXPECT_EQ(made.value("newRuneId", ""), "rune_attack_02") << "another rune of the rank";
    // 150 dust granted and 50 left, so the price was 100.
    EXPECT_EQ(made["remainingRuneDust"], 50) << "rank 2 costs the table's second price";
    EXPECT_EQ(Stored("rune_super_02"), 1);
}

} // namespace

namespace {

// A device may report a long merge in several calls, so the server has to credit the copies made
// in a grade the call does not mention.
TEST_F(GearGrowthTest, AMergeSentInPartsCarriesTheMadeCopiesToTheGradeItLeavesOut) {
    Own("orb_01", "Orb", 11, json::object());
    auto info = [](const char* id, int count, bool isNew = false) { return json{{"Id", id}, {"Count", count}, {"IsNew", isNew}}; };
    // the first part gives ten orb_01: two orb_02 come to the grade the part leaves out
    EXPECT_EQ(Result("mergeOrb", {{"UpdateInfos", json::array({info("orb_01", 1)})}}), 0);
    EXPECT_EQ(Item("orb_01")["RemainingUses"], 1);
    // The player held no orb_02, and no entry named it: the ten orb_01 given are enough for the
    // server to create the item with two copies.
    EXPECT_EQ(Item("orb_02")["RemainingUses"], 2);
    // the next part names orb_02 with what the device counted, the carried copies included
    EXPECT_EQ(Result("mergeOrb", {{"UpdateInfos", json::array({info("orb_02", 2, true)})}}), 0) << "nothing more changes";
    // The entry states a total that already matches, so nothing is added. Reading it as two more
    // copies would give four.
    EXPECT_EQ(Item("orb_02")["RemainingUses"], 2);
}

} // namespace

namespace {

// The direct costume reroll draws its kind among the kinds the costumes the server holds leave open,
// whatever the device lists as excluded; every draw here is the first candidate.
TEST_F(GearGrowthTest, ACostumeRerollExcludesTheKindsTheHeldCostumesFilledNotTheDevicesList) {
    // A thousand gems cover the rerolls below; the balances checked after them, 800 and 600, put
    // the price at 200 each.
    s.WithStore([&](server::Store& store) {
        server::SetCurrencyAmount(store, playerId, "GE", 1000);
        return 0;
    });
    Own("costume_body_01", "Costume_Body", 1, json::object());
    // Sends the costume by item id and by instance id, and the instance id follows the "i-"
    // pattern that Own uses.
    auto reroll = [&](const std::string& itemId, json removeBuffList) {
        return Result("refreshCostumeAddBuff", {{"isQA", false},
                                                {"costumeType", "Body"},
                                                {"ItemInstanceId", "i-" + itemId},
                                                {"LA_Value", 0},
                                                {"itemId", itemId},
                                                {"removeBuffList", std::move(removeBuffList)},
                                                {"hotTimeLatentAbilityStone", 0},
                                                {"HotTimeItemLimitContainerList", json::array()}});
    };
    // a costume the player does not hold: refused, nothing paid
    EXPECT_EQ(reroll("costume_body_02", json::array())["error"], -10010);
    EXPECT_EQ(Item("costume_body_01")["CustomData"], json::object());
    EXPECT_EQ(Gems(), 1000);

    // the device excludes every kind but the last to pick it: nothing is filled, the first kind is drawn
    json drawn = reroll("costume_body_01", json::array({"ATTACK", "BASE_GOLD", "CIRITICAL_ATTACK", "SKILL_1"}));
    // ASSERT, because the lines after it read customData, which only a successful reply is sure to
    // carry.
    ASSERT_EQ(drawn["error"], 0) << drawn.dump();
    EXPECT_EQ(drawn["customData"]["AddBuffType"], "ATTACK");
    EXPECT_EQ(Gems(), 800);

    // with another body costume holding it too, the attack buff is at the table's limit (two): it is
    // excluded though the device lists nothing
    Own("costume_body_02", "Costume_Body", 1, {{"AddBuffType", "ATTACK"}, {"AddBuffRating", "1"}, {"AddBuffValue", "1"}});
    // ATTACK is held by costume_body_01 since the first reroll and by costume_body_02 as planted,
    // which makes two. The costume being rerolled counts with its own current buff, so the first
    // open kind is BASE_GOLD.
    drawn = reroll("costume_body_01", json::array());
    ASSERT_EQ(drawn["error"], 0) << drawn.dump();
    EXPECT_EQ(drawn["customData"]["AddBuffType"], "BASE_GOLD");
    // The stored costume is checked as well as the reply: the new kind has replaced the old one on
    // the item itself.
    EXPECT_EQ(Item("costume_body_01")["CustomData"]["AddBuffType"], "BASE_GOLD");
    EXPECT_EQ(Gems(), 600);
}

} // namespace
