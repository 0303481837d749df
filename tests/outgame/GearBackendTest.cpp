// Gear growth confirmed by the backend, end to end on the embedded server: the aura reinforce queue
// (rolled on the device, stored in "UpgradeAura", flushed on its timers, replayed at the next sign-in,
// the backend's state read back when a merge is refused) and the orb level-up batch (paid in gold on
// the device, confirmed once the taps pause, rolled back with the gold when refused).
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/SceneObject.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameGearBackend.h"
#include "support/ServerItems.h"
#include "support/ServerWorld.h"

namespace {

using nlohmann::json;

// The tests compare two copies of the same gear: the device's, read through client, and the
// backend's, read with SQL through WithStore. Own and SetStored change only the backend's copy,
// and the device learns of it at the next Reload. Leaving Reload out is how the tests make the two
// sides disagree.
class GearBackendTest : public testsupport::ServerWorld {
protected:
    GearBackendTest() {
        engine::SceneObject::Create("Outgame").AddComponent<game::OutgameController>();
        Frame();
    }

    // A failed ASSERT leaves only this helper, not the test that called it. The device id is the
    // same on each call, so signing in again reaches the player whose items were stored before.
    void SignedIn() { ASSERT_EQ(SignIn("gear-device"), std::nullopt); }
    // Fetches the instance on each call instead of keeping a reference, because one test destroys
    // the component and carries on afterwards.
    game::OutgameGearBackend& Gear() { return *game::OutgameGearBackend::Instance(); }

    // An item the backend holds for the player, as a grant would leave it.
    void Own(const std::string& id, const char* itemClass, std::int64_t uses, json custom) {
        // Needs a signed-in user for the player id. The instance id is "test-" plus the item id,
        // the key by which SetStored and Stored find the row again.
        const std::string player = client.User()->PlayerId;
        backend.server().WithStore([&](server::Store& st) {
            testsupport::InsertOwnedItem(st, player, "test-" + id, id, itemClass, uses, custom);
            return 0;
        });
    }
    // Another device changed the item behind this one's back.
    void SetStored(const std::string& id, std::int64_t uses, json custom) {
        // Touches only a row that Own has inserted; for another id the UPDATE matches nothing and
        // passes silently. It replaces the whole custom_data, so keys left out of the argument are
        // gone.
        backend.server().WithStore([&](server::Store& st) {
            st.Prepare("UPDATE items SET remaining_uses = ?, custom_data = ? WHERE instance_id = ?")
                .Bind(1, uses)
                .Bind(2, custom.dump())
                .Bind(3, "test-" + id)
                .Run();
            return 0;
        });
    }
    std::pair<std::int64_t, json> Stored(const std::string& id) {
        return backend.server().WithStore([&](server::Store& st) {
            auto q = st.Prepare("SELECT remaining_uses, custom_data FROM items WHERE instance_id = ?");
            q.Bind(1, "test-" + id);
            EXPECT_TRUE(q.Step());
            return std::make_pair(q.Int(0), json::parse(q.Text(1)));
        });
    }
    // Counts the batches recorded for a function. A refused merge isn't among them, so 0 does not
    // by itself prove that nothing was sent.
    std::int64_t Batches(const char* function) {
        return backend.server().WithStore([&](server::Store& st) {
            auto q = st.Prepare("SELECT COUNT(*) FROM journal_batches WHERE function = ?");
            q.Bind(1, function);
            q.Step();
            return q.Int(0);
        });
    }
    void Reload() {
        bool done = false;
        // The failure callback is empty, so a failed load shows up as done still being false after
        // 30 frames.
        client.GetInventory([&] { done = true; }, [] {});
        for (int i = 0; i < 30 && !done; ++i) Frame();
        ASSERT_TRUE(done);
    }
    // Null when the device doesn't know the aura. The tests dereference the result directly, so
    // they need a Reload or a sign-in after Own.
    std::shared_ptr<game::AuraInstanceModel> Aura(const std::string& id) {
        for (const auto& aura : client.OwnedAuraList())
            if (aura->ItemId == id) return aura;
        return nullptr;
    }
    // The counter's address is kept in the callback, which runs when the merge is answered, so the
    // counter has to outlive that answer and not just the tap.
    void Tap(const std::string& id, int* inventoryCalls = nullptr) {
        Gear().AddUpgradeAura(id, {}, [inventoryCalls] {
            if (inventoryCalls) ++*inventoryCalls;
        });
    }
    static bool Queued() { return engine::Prefs::HasKey(game::OutgameGearBackend::kUpgradeAuraKey); }
};

TEST_F(GearBackendTest, AuraTapsAreSentAsOneMergeOnceThePlayerPauses) {
    SignedIn();
    Own("aura_01", "Aura", 12, {{"ReinforceLevel", "0"}});
    Reload();
    Gear().reinforceDraw = [] { return 0; }; // every attempt with a rate succeeds
    int inventoryCalls = 0;
    for (int i = 0; i < 5; ++i) {
        Tap("aura_01", &inventoryCalls);
        Advance(0.1);
    }
    // The device counts one higher than the stored ReinforceLevel: "0" reads as level 1, and five
    // successes make 6. Each tap also takes one use, so 12 become 7.
    EXPECT_EQ(Aura("aura_01")->ReinfoceLevel, 6) << "applied on the device at each tap";
    EXPECT_EQ(Aura("aura_01")->RemainingUses, 7);
    ASSERT_TRUE(Queued());
    json stored = json::parse(engine::Prefs::GetString(game::OutgameGearBackend::kUpgradeAuraKey));
    // The five taps are kept as one entry that adds up the tries and the levels gained, not as
    // five entries.
    EXPECT_EQ(stored, (json{{"datas", json::array({{{"ItemId", "aura_01"}, {"ReinforceTryCount", 5}, {"AddReinforceLevel", 5}}})}}));
    // The loop already let 0.1 s pass after the last tap, so this brings the pause to 0.25 s,
    // still too short to send.
    Advance(0.15);
    EXPECT_EQ(Batches("mergeAura"), 0) << "0.25 s since the last tap";

    // Steps frame by frame and stops as soon as the merge is out. A longer Advance could run past
    // the answer, and the tap below would no longer meet a merge under way.
    for (int i = 0; i < 12 && !Gear().IsAuraUpgradeNet; ++i) Frame();
    ASSERT_TRUE(Gear().IsAuraUpgradeNet);
    EXPECT_FALSE(Queued()) << "discarded as it leaves";
    Tap("aura_01");
    EXPECT_EQ(Aura("aura_01")->RemainingUses, 7) << "a tap while the merge is out is ignored";
    for (int i = 0; i < 60 && Gear().IsAuraUpgradeNet; ++i) Frame();
    EXPECT_EQ(Batches("mergeAura"), 1);
    // the server rolled the five attempts itself: the device holds its result, not the preview
    const auto [uses, custom] = Stored("aura_01");
    // The uses agree with the preview because each try costs one whatever the roll; only the level
    // can differ.
    EXPECT_EQ(uses, 7);
    const int level = std::stoi(custom["ReinforceLevel"].get<std::string>());
    EXPECT_GE(level, 1) << "the level-1 attempt always succeeds";
    // The stored level plus one, as above. It may be lower than the 6 shown before, since the
    // backend's rolls replace the device's.
    EXPECT_EQ(Aura("aura_01")->ReinfoceLevel, level + 1);
    // Five taps shared one merge, so the inventory callback runs once and not once per tap.
    EXPECT_EQ(inventoryCalls, 1);

    Tap("aura_01");
    EXPECT_TRUE(Queued()) << "the first tap after the answer starts a new queue";
    EXPECT_TRUE(Gear().auraUpgradePrc);
}

TEST_F(GearBackendTest, TappingWithoutAPauseSendsTheQueueThirtySecondsAfterTheFirstTap) {
    SignedIn();
    Own("aura_03", "Aura", 1000, {{"ReinforceLevel", "0"}});
    Reload();
    Gear().reinforceDraw = [] { return 9999; }; // only a rate of 10,000 succeeds
    // The taps come 0.2 s apart, less than the pause that sends the queue, so only the limit
    // counted from the first tap can send it. 148 taps take 29.6 s, just under that limit.
    for (int i = 0; i < 148; ++i) {
        Tap("aura_03");
        Advance(0.2);
    }
    EXPECT_EQ(Batches("mergeAura"), 0) << "29.6 s";
    for (int i = 0; i < 3; ++i) {
        Tap("aura_03");
        Advance(0.2);
    }
    ASSERT_EQ(Batches("mergeAura"), 1) << "30.2 s: sent at 30 s and answered; the taps since wait for their own pause";
    const auto [uses, custom] = Stored("aura_03");
    // Taps fall at 0, 0.2, 0.4 s and so on, so 150 of them come before 30 s and the 151st lands on
    // it. Whether that one still joins the batch depends on which is handled first, so both counts
    // are accepted.
    EXPECT_GE(1000 - uses, 150);
    EXPECT_LE(1000 - uses, 151);
    EXPECT_GE(std::stoi(custom["ReinforceLevel"].get<std::string>()), 1) << "the server's roll: the level-1 attempt always succeeds";
}

TEST_F(GearBackendTest, AQueueLeftByARunThatEndedIsSentAtTheNextSignIn) {
    SignedIn();
    Own("aura_01", "Aura", 6, {{"ReinforceLevel", "0"}});
    Reload();
    Gear().reinforceDraw = [] { return 0; };
    // No time is advanced between the taps, so the queue can't be flushed before the component is
    // destroyed.
    for (int i = 0; i < 3; ++i) Tap("aura_01");
    ASSERT_TRUE(Queued());

    // The run ends while collecting: only the stored queue survives.
    engine::Destroy(Gear());
    SignOut();
    Frame();
    SignedIn();
    // Waits for the batch to appear on the backend. The extra 0.2 s below gives the answer time to
    // reach the device, whose aura is checked next.
    for (int i = 0; i < 60 && Batches("mergeAura") == 0; ++i) Frame();
    Advance(0.2);
    EXPECT_EQ(Batches("mergeAura"), 1);
    EXPECT_FALSE(Queued());
    const auto [uses, custom] = Stored("aura_01");
    EXPECT_EQ(uses, 3);
    EXPECT_EQ(Aura("aura_01")->ReinfoceLevel, std::stoi(custom["ReinforceLevel"].get<std::string>()) + 1) << "the server's roll";
    EXPECT_EQ(Aura("aura_01")->RemainingUses, 3);
    EXPECT_FALSE(Gear().IsAuraUpgradeNet);
}

TEST_F(GearBackendTest, AMergeTheBackendRefusesChangesNothingThereAndTheDeviceReadsItsAurasBack) {
    SignedIn();
    Own("aura_01", "Aura", 6, {{"ReinforceLevel", "0"}});
    Reload();
    // Changed after Reload, so the device still believes in 6 uses and accepts four taps, while
    // the backend has only 2 to take.
    SetStored("aura_01", 2, {{"ReinforceLevel", "0"}});
    Gear().reinforceDraw = [] { return 0; };
    int inventoryCalls = 0;
    for (int i = 0; i < 4; ++i) Tap("aura_01", &inventoryCalls);
    EXPECT_EQ(Aura("aura_01")->ReinfoceLevel, 5);
    // The echo is off just while a refusal is expected and goes back on at once, so that messages
    // from the later steps are not hidden.
    engine::Log::SetEcho(false);
    Advance(1.5);
    engine::Log::SetEcho(true);
    EXPECT_FALSE(Gear().IsAuraUpgradeNet);
    EXPECT_EQ(Batches("mergeAura"), 0);
    EXPECT_EQ(Stored("aura_01"), std::make_pair(std::int64_t{2}, json{{"ReinforceLevel", "0"}}));
    // Stored level 0 reads as 1 again: the four previewed levels are dropped, and the uses follow
    // the backend's 2 instead of the 6 loaded earlier.
    EXPECT_EQ(Aura("aura_01")->ReinfoceLevel, 1) << "the backend's state";
    EXPECT_EQ(Aura("aura_01")->RemainingUses, 2);
    EXPECT_EQ(inventoryCalls, 0);
    EXPECT_FALSE(Queued()) << "a refused batch is not resent";
}

// Each tap passes the same hook, which counts the rows that are rolled back and then hands the
// step to ApplyOrbLevelUpStep. The replies of accepted batches collect in confirmed, so an empty
// list together with a failed row marks a refusal.
class OrbBatchTest : public GearBackendTest {
protected:
    void SignedInWithOrb(int level) {
        SignedIn();
        auto row = std::make_shared<game::OrbInfoModel>();
        row->Id = "orb_01";
        row->AttackPower = 10;
        row->GoldLevelupCost = game::BigInteger(1000);
        balance.OrbInfo.Add(row);
        Own("orb_01", "Orb", 1, {{"Lv", std::to_string(level)}, {"PrmtLv", "1"}, {"ML", "false"}});
        Reload();
        ASSERT_EQ(client.OwnedOrbList().size(), 1u);
        // The device and the backend start with the same million. The tests measure what was paid,
        // or given back, against this number.
        client.Inventory()->Gold = game::BigInteger(1000000);
        // the gold was synced: the server pays the level-ups from its copy of it
        const std::string player = client.User()->PlayerId;
        backend.server().WithStore([&](server::Store& st) {
            // Reads the stored object, changes only Gold and writes it back, so the other keys are
            // kept. A player without saved inventory data starts from an empty object.
            json kept = json::parse(server::ReadOnlyValue(st, player, "inventory_data").value_or("{}"));
            kept["Gold"] = "1000000";
            server::SetReadOnlyValue(st, player, "inventory_data", kept.dump(), 0);
            return 0;
        });
        hook = [this](game::OrbReinforceLvUpReq& entry, bool isFailure) {
            if (isFailure) ++failedRows;
            Gear().ApplyOrbLevelUpStep(entry, isFailure);
        };
    }
    // The callbacks capture this, so they write to the fixture's members and stay valid after the
    // tap has returned.
    void TapOrb() {
        Gear().AddUpgradeOrb("orb_01", hook, [this](const game::OrbReinforceLvUpRes& reply) { confirmed.push_back(reply); });
    }
    // Takes the first orb, which is the right one because the setup asserts that exactly one is
    // owned.
    game::OrbModel& Orb() { return *client.OwnedOrbList().front(); }

    game::OutgameGearBackend::OrbStepHook hook;
    std::vector<game::OrbReinforceLvUpRes> confirmed;
    int failedRows = 0;
};

TEST_F(OrbBatchTest, LevelUpsAreConfirmedInOneBatchOnceTheTapsPause) {
    SignedInWithOrb(3);
    for (int i = 0; i < 5; ++i) {
        TapOrb();
        // Half a second between taps is not enough of a pause to send the batch, so all five steps
        // are still waiting after the loop.
        Advance(0.5);
    }
    EXPECT_EQ(Orb().Level, 8);
    ASSERT_EQ(Gear()._orbReinforceLvUpReqList.size(), 1u);
    // The first tap fixes prevLevel and the later ones move only currLevel, so a single row covers
    // 3 to 8.
    EXPECT_EQ(Gear()._orbReinforceLvUpReqList[0].prevLevel, 3);
    EXPECT_EQ(Gear()._orbReinforceLvUpReqList[0].currLevel, 8);
    EXPECT_TRUE(Gear()._orbReinforceLvUpReqList.size() == 1 && confirmed.empty());
    // Copied before the batch is answered, so the last check does not depend on what the counter
    // holds by then.
    const game::BigInteger paid = Gear().OrbLvUpConsumeGold;
    EXPECT_EQ(client.Inventory()->Gold, game::BigInteger(1000000) - paid);
    Advance(3);
    ASSERT_EQ(confirmed.size(), 1u);
    ASSERT_EQ(confirmed[0].orbLvUpInfolist.size(), 1u);
    EXPECT_EQ(confirmed[0].orbLvUpInfolist[0].currLevel, 8);
    EXPECT_EQ(Stored("orb_01").second["Lv"], "8");
    EXPECT_TRUE(Gear()._orbReinforceLvUpReqList.empty());
    EXPECT_FALSE(Gear().OrbUpgradePrc());
    EXPECT_EQ(client.Inventory()->Gold, game::BigInteger(1000000) - paid) << "the gold stays paid";
}

TEST_F(OrbBatchTest, ARefusedBatchGivesTheGoldBackAndRestoresTheLevels) {
    SignedInWithOrb(1);
    // The device is not told and still stands at level 1, so its batch claims a rise from 1 to 3
    // for an orb that the backend holds at 5.
    SetStored("orb_01", 1, {{"Lv", "5"}, {"PrmtLv", "1"}});
    TapOrb();
    TapOrb();
    EXPECT_EQ(Orb().Level, 3);
    engine::Log::SetEcho(false);
    Advance(3);
    engine::Log::SetEcho(true);
    EXPECT_TRUE(confirmed.empty());
    // The rollback returns to the level from before the first tap, not to the backend's 5. This
    // differs from a refused aura merge, which reads the backend's state back.
    EXPECT_EQ(Orb().Level, 1);
    EXPECT_EQ(client.Inventory()->Gold, game::BigInteger(1000000)) << "exactly what the steps cost";
    EXPECT_EQ(Gear().OrbLvUpConsumeGold, game::BigInteger(0));
    // Two taps were merged into one row, so the hook runs once for the failure and has to undo
    // both steps in that call.
    EXPECT_EQ(failedRows, 1);
    EXPECT_EQ(Stored("orb_01").second["Lv"], "5");
    EXPECT_FALSE(Gear().OrbUpgradePrc());
    TapOrb();
    EXPECT_EQ(Orb().Level, 2) << "taps work again after the rollback";
}

// Rune dust is kept twice, as the currency "RD" in the store and as RuneDust in the device's
// inventory. The upgrade test sets them apart on purpose to see which one decides.
class RuneTest : public GearBackendTest {
protected:
    void SignedInWithRune(std::int64_t copies, std::int64_t dust) {
        SignedIn();
        // The rune is stored without a Level, which counts as level 1: one successful upgrade
        // makes it 2.
        Own("rune_attack_01", "Rune", copies, json::object());
        const std::string player = client.User()->PlayerId;
        backend.server().WithStore([&](server::Store& st) {
            server::SetCurrencyAmount(st, player, "RD", dust);
            return 0;
        });
        // Comes after both writes, so that a single load brings the copies and the dust to the
        // device.
        Reload();
        ASSERT_NE(Rune("rune_attack_01"), nullptr);
    }
    std::shared_ptr<game::RuneInstanceModel> Rune(const std::string& id) {
        for (const auto& rune : client.OwnedRuneList())
            if (rune->RuneId == id) return rune;
        return nullptr;
    }
    std::int64_t StoredDust() {
        const std::string player = client.User()->PlayerId;
        return backend.server().WithStore([&](server::Store& st) { return server::CurrencyAmount(st, player, "RD"); });
    }
    // Empty until slots have been saved, which lets a test tell "never sent" from an empty list
    // that was saved.
    std::optional<std::string> StoredSlots() {
        const std::string player = client.User()->PlayerId;
        return backend.server().WithStore([&](server::Store& st) { return server::ReadOnlyValue(st, player, "rune_slot"); });
    }
};

TEST_F(RuneTest, AnUpgradeIsRolledByTheBackendAndPaidFromItsRuneDust) {
    SignedInWithRune(2, 100);
    EXPECT_EQ(client.Inventory()->RuneDust, 100);
    // Stays empty if the callback never runs, so a refusal by the backend differs from an upgrade
    // that was rolled and lost.
    std::optional<bool> upgraded;
    Gear().UpgradeRune("rune_attack_01", [&](const std::string&, bool success) { upgraded = success; });
    Advance(3);
    ASSERT_EQ(upgraded, true) << "level 1 always succeeds";
    EXPECT_EQ(Rune("rune_attack_01")->Level, 2);
    // The first upgrade costs 10 dust, and the device and the store must agree on the 90 left.
    EXPECT_EQ(client.Inventory()->RuneDust, 90);
    EXPECT_EQ(StoredDust(), 90);
    EXPECT_EQ(Stored("rune_attack_01").second["Level"], "2");
    EXPECT_FALSE(client.IsUsingRuneDust());

    // The device believes it has the dust, the backend knows better: nothing changes.
    const std::string player = client.User()->PlayerId;
    backend.server().WithStore([&](server::Store& st) {
        server::SetCurrencyAmount(st, player, "RD", 5);
        return 0;
    });
    // Still true from the first upgrade; without the reset the check for no callback could not
    // pass.
    upgraded.reset();
    engine::Log::SetEcho(false);
    Gear().UpgradeRune("rune_attack_01", [&](const std::string&, bool success) { upgraded = success; });
    Advance(3);
    engine::Log::SetEcho(true);
    EXPECT_EQ(upgraded, std::nullopt);
    EXPECT_EQ(Rune("rune_attack_01")->Level, 2);
    EXPECT_EQ(StoredDust(), 5);
    EXPECT_EQ(Stored("rune_attack_01").second["Level"], "2");
}

TEST_F(RuneTest, AMergeTakesTheCopiesPutInAndGivesARuneOfTheNextRank) {
    SignedInWithRune(6, 0);
    std::string made;
    bool isNew = false;
    // One entry stands for one copy, so the same id five times puts in five of the 6 copies and
    // leaves 1.
    const std::vector<std::string> five(5, "rune_attack_01");
    Gear().MergeRune(five,
                     [&](const std::string& id, const std::string&, int32_t rank, game::RuneType, bool, bool fresh) {
                         made = id;
                         isNew = fresh;
                         // This check counts only if the callback runs. If it doesn't, made stays
                         // empty and the assertion below stops the test.
                         EXPECT_EQ(rank, 2);
                     },
                     false);
    Advance(2);
    // Either of the two ids is a valid result, so the later checks look the new rune up by the id
    // that was reported.
    ASSERT_TRUE(made == "rune_attack_02" || made == "rune_super_02") << made;
    EXPECT_TRUE(isNew);
    EXPECT_EQ(Rune("rune_attack_01")->Count, 1);
    EXPECT_EQ(Rune(made)->Count, 1);
    EXPECT_EQ(Stored("rune_attack_01").first, 1);

    // Emptied first, since the second merge must leave it untouched when only one copy remains.
    made.clear();
    engine::Log::SetEcho(false);
    Gear().MergeRune(five, [&](const std::string& id, const std::string&, int32_t, game::RuneType, bool, bool) { made = id; }, false);
    Advance(2);
    engine::Log::SetEcho(true);
    EXPECT_TRUE(made.empty()) << "one copy left for five";
    EXPECT_EQ(Rune("rune_attack_01")->Count, 1);
}

TEST_F(RuneTest, SlotsAreSavedOnlyForOwnedRunesAndNotTwiceWithinTheCooldown) {
    SignedInWithRune(1, 0);
    Advance(2); // the cooldown stamp starts at 0 s of the run
    // One rune that is not owned rejects the whole list; the owned one beside it isn't saved on
    // its own.
    Gear().SaveRuneEquipInfo({"rune_attack_01", "rune_gold_01"});
    // The rune is owned here, so the number of entries is what rejects this list.
    Gear().SaveRuneEquipInfo(std::vector<std::string>(7, "rune_attack_01"));
    Advance(1);
    EXPECT_EQ(StoredSlots(), std::nullopt) << "a rune not owned, or seven slots: nothing is sent";

    Gear().SaveRuneEquipInfo({"rune_attack_01"});
    Advance(1);
    EXPECT_EQ(StoredSlots(), std::optional<std::string>("[\"rune_attack_01\"]"));
    EXPECT_TRUE(Rune("rune_attack_01")->IsEquipment);
    // With a single rune equipped the bonus equals that rune's own value.
    EXPECT_FLOAT_EQ(client.User()->RuneAttackBonous, Rune("rune_attack_01")->StatValue());

    // An empty list would take the rune off. The previous save succeeded during the last second,
    // so this call and its check fall within about 1.2 s of it, inside the cooldown.
    Gear().SaveRuneEquipInfo({});
    Advance(0.2);
    EXPECT_TRUE(Rune("rune_attack_01")->IsEquipment) << "within 2 s of the last success";
}

class WingCostumeTest : public GearBackendTest {
protected:
    void Money(const char* code, std::int64_t amount) {
        const std::string player = client.User()->PlayerId;
        backend.server().WithStore([&](server::Store& st) {
            server::SetCurrencyAmount(st, player, code, amount);
            return 0;
        });
    }
    std::int64_t StoredMoney(const char* code) {
        const std::string player = client.User()->PlayerId;
        return backend.server().WithStore([&](server::Store& st) { return server::CurrencyAmount(st, player, code); });
    }
    // Searches by item id because the backend creates this item itself, without the "test-"
    // instance id of Own. It returns false and leaves *level alone when there is no such item; an
    // item without a Level counts as 0.
    bool WingBody(std::int64_t* level) {
        return backend.server().WithStore([&](server::Store& st) {
            auto q = st.Prepare("SELECT custom_data FROM items WHERE item_id = 'wing_body'");
            if (!q.Step()) return false;
            *level = std::stoll(json::parse(q.Text(0)).value("Level", "0"));
            return true;
        });
    }
};

TEST_F(WingCostumeTest, TheWingBodyOpensAndUpgradesOnTheBackendAndARefusalChangesNothing) {
    SignedIn();
    for (const char* wing : {"wing_01", "wing_02", "wing_03"}) Own(wing, "Wing", 1, json::object());
    Money("FE", 1000);
    Reload();
    ASSERT_GE(client.PurchasedWingList().size(), 3u);
    ASSERT_EQ(client.Inventory()->Feather, 1000);
    bool opened = false;
    Gear().OpenWingBody([&] { opened = true; });
    Advance(1);
    ASSERT_TRUE(opened);
    // Starts at -1 so that the 0 expected below must have been read from the store.
    std::int64_t level = -1;
    ASSERT_TRUE(WingBody(&level));
    EXPECT_EQ(level, 0);
    // Opening costs 400 of the 1000 feathers, and the first upgrade another 400, which leaves 200.
    EXPECT_EQ(client.Inventory()->Feather, 600);
    EXPECT_EQ(StoredMoney("FE"), 600);
    EXPECT_TRUE(client.WingBodyInfo()->IsOpen);

    std::optional<bool> upgraded;
    Gear().UpgradeWingBody([&](bool success) { upgraded = success; });
    Advance(2);
    ASSERT_EQ(upgraded, true) << "level 0 always succeeds";
    EXPECT_EQ(client.WingBodyInfo()->Level, 1);
    ASSERT_TRUE(WingBody(&level));
    EXPECT_EQ(level, 1);
    EXPECT_EQ(StoredMoney("FE"), 200);
    EXPECT_FALSE(client.IsUsingFeather());

    // The device still counts 200 feathers; the backend holds fewer than the price.
    client.Inventory()->Feather = 400;
    upgraded.reset();
    engine::Log::SetEcho(false);
    Gear().UpgradeWingBody([&](bool success) { upgraded = success; });
    Advance(2);
    engine::Log::SetEcho(true);
    EXPECT_EQ(upgraded, std::nullopt);
    EXPECT_EQ(client.WingBodyInfo()->Level, 1);
    ASSERT_TRUE(WingBody(&level));
    EXPECT_EQ(level, 1);
    EXPECT_EQ(StoredMoney("FE"), 200);
    EXPECT_FALSE(client.IsUsingFeather()) << "cleared by the refusal too";
}

TEST_F(WingCostumeTest, AWingRerollIsPricedByItsLocksAndTheInventoryBringsTheNewRanks) {
    SignedIn();
    Own("wing_01", "Wing", 1, json::object());
    Money("GE", 100);
    Reload();
    // Shared by both attempts: the refused one must leave it false, or the later assertion would
    // prove nothing.
    bool rerolled = false;
    engine::Log::SetEcho(false);
    Gear().ResetWingStat("wing_01", {true, true, true, true, true}, [&] { rerolled = true; });
    Advance(2);
    engine::Log::SetEcho(true);
    EXPECT_FALSE(rerolled) << "five locks cost 800 gems";
    EXPECT_EQ(StoredMoney("GE"), 100);
    EXPECT_FALSE(Stored("wing_01").second.contains("OwnedStatInfo"));

    Gear().ResetWingStat("wing_01", {false, false, false, false, false}, [&] { rerolled = true; });
    Advance(2);
    ASSERT_TRUE(rerolled);
    // Without locks the reroll takes 50 of the 100 gems.
    EXPECT_EQ(StoredMoney("GE"), 50);
    EXPECT_EQ(client.Inventory()->Gem(), 50) << "the reload brings the backend's gems";
    // OwnedStatInfo is JSON text stored as a string inside the custom data, so it has to be parsed
    // a second time.
    const json owned = json::parse(Stored("wing_01").second["OwnedStatInfo"].get<std::string>());
    EXPECT_TRUE(owned.contains("Stat1Rank") && owned.contains("Stat2SubRank")) << owned;
}

TEST_F(WingCostumeTest, ACostumeRerollSetsTheBackendsBuffAndGemsOrReportsItsCode) {
    SignedIn();
    Own("costume_body_01", "Costume_Body", 1, json::object());
    Money("GE", 300);
    Reload();
    ASSERT_NE(client.GetCostumeInstanceModel(game::COSTUMETYPE::Body, "costume_body_01"), nullptr);
    std::optional<bool> done;
    Gear().RefreshCostumeAddBuff(game::COSTUMETYPE::Body, "costume_body_01", [&](bool ok) { done = ok; });
    Advance(2);
    ASSERT_EQ(done, true);
    // One reroll costs 200 of the 300 gems. The 100 left are too few for the second attempt below.
    EXPECT_EQ(StoredMoney("GE"), 100);
    EXPECT_EQ(client.Inventory()->Gem(), 100);
    // Kept whole, so the refused reroll can be checked against every stored key and not just the
    // buff's type.
    const json custom = Stored("costume_body_01").second;
    const auto* costume = client.GetCostumeInstanceModel(game::COSTUMETYPE::Body, "costume_body_01");
    EXPECT_EQ(game::EnumName(costume->AddBuff.AddBuffType), custom["AddBuffType"].get<std::string>());
    EXPECT_EQ(std::to_string(costume->AddBuff.AddBuffValueRating), custom["AddBuffRating"].get<std::string>());
    EXPECT_FALSE(client.IsUsingLAStone());

    done.reset();
    // Copied by value, because costume points at the device's live model and would show a changed
    // buff on both sides of the comparison.
    const auto before = costume->AddBuff.AddBuffType;
    Gear().RefreshCostumeAddBuff(game::COSTUMETYPE::Body, "costume_body_01", [&](bool ok) { done = ok; });
    Advance(2);
    // The callback does run here and reports false, unlike a refused rune or wing body upgrade,
    // which reports nothing.
    EXPECT_EQ(done, false) << "200 gems for a reroll, 100 left";
    EXPECT_EQ(StoredMoney("GE"), 100);
    EXPECT_EQ(Stored("costume_body_01").second, custom);
    EXPECT_EQ(costume->AddBuff.AddBuffType, before);
}

TEST_F(GearBackendTest, AnOrbMergeIsTakenByTheBackendOrRefusedWithItsCode) {
    SignedIn();
    Own("orb_01", "Orb", 11, {{"Lv", "2"}});
    // Count is the total after the merge, not the change: the first request turns 11 copies of
    // orb_01 into 1 and pays for 2 of orb_02, five copies each.
    auto info = [](const char* id, int32_t count, bool isNew) {
        game::OrbUpdateInfo entry;
        entry.Id = id;
        entry.Count = count;
        entry.IsNew = isNew;
        return entry;
    };
    // Calls the request directly, without the batching of AddUpgradeOrb. An empty result means
    // that no answer came within 30 frames, so it can't pass for a refusal.
    auto merge = [&](std::vector<game::OrbUpdateInfo> infos) {
        std::optional<bool> taken;
        game::GearRequests::MergeOrb(client, infos, [&](bool ok) { taken = ok; }, 0);
        for (int i = 0; i < 30 && !taken; ++i) Frame();
        return taken;
    };
    EXPECT_EQ(merge({info("orb_01", 1, false), info("orb_02", 2, true)}), true);
    EXPECT_EQ(Stored("orb_01").first, 1);
    EXPECT_TRUE(backend.Sent("mergeOrb").back()["FunctionParameter"].contains("UpdateInfos"));
    EXPECT_FALSE(backend.Sent("mergeOrb").back()["FunctionParameter"].contains("IsQA")) << "no QA key";

    // This asks for a third orb_02 in exchange for the single orb_01 left, which falls short of
    // the five copies needed.
    EXPECT_EQ(merge({info("orb_01", 0, false), info("orb_02", 3, false)}), false) << "copies out of nothing";
    EXPECT_EQ(Stored("orb_01").first, 1);
}

} // namespace
