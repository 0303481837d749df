// The server's estimate of a player's power against the device's own stat engine: for an honest device
// of any strength, the DPS its engine computes from its records never passes the estimate the server
// folds from its synced copy of them, and the estimate follows the records.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/SceneObject.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/NumberProcess.h"
#include "game/model/InventoryModel.h"
#include "game/model/UserModel.h"
#include "server/Accounts.h"
#include "server/functions/PowerEstimate.h"
#include "support/ServerItems.h"
#include "support/ServerWorld.h"

namespace {

using game::BigInteger;

// Compares two figures for one player: the DPS that NumberProcess computes from the live user and
// inventory, and the bound the server folds from its store. The tests change records, sync, and
// then read both figures, so a comparison means something only after a successful sync. One test
// raises levels on the device and lets the sync carry them up; the other plants items in the
// server's store and signs in again to bring them down. Besides the inequality, both check that
// the figures move, because a bound that is merely huge would satisfy it too.
class PowerBoundTest : public testsupport::ServerWorld {
protected:
    // Builds a new Numbers object per call, so no figure carries over from an earlier case.
    // Setting hands it the live records and Refresh computes from them; DPS is read last because
    // it is the result of that pass.
    BigInteger DeviceDps() {
        auto& numbers = engine::SceneObject::Create("Numbers").AddComponent<game::NumberProcess>();
        numbers.Setting(client.user, client.inventory);
        numbers.Refresh();
        return numbers.DPS;
    }
    // Reads what the store holds now, so a change made on the device shows here only after Sync.
    // The lookup goes by player id, taken from the client before the store is entered.
    BigInteger ServerBound() {
        const std::string playerId = client.User()->PlayerId;
        return backend.server().WithStore([&](server::Store& st) {
            return server::DamagePerSecondBound(st, backend.server().titleData(), playerId);
        });
    }
};

TEST_F(PowerBoundTest, AnHonestDevicesDpsNeverPassesTheServersEstimateOfItsSyncedRecords) {
    ASSERT_EQ(SignIn(), std::nullopt);
    struct Case {
        const char* what;
        std::function<void(game::UserModel&, game::InventoryModel&)> grow;
    };
    // The cases run in order on one signed-in player, so their changes pile up. A new case has to
    // be stronger than the one before it, or the growth check in the loop fails.
    const Case cases[] = {
        {"the starting kit", [](game::UserModel&, game::InventoryModel&) {}},
        {"stats at level 200",
         [](game::UserModel& u, game::InventoryModel&) {
             // Pointers to the fields let one loop write the levels in place; a list of plain
             // values would change copies.
             for (int32_t* level : {&u.Upgrade.BaseAttackLevel, &u.Upgrade.CriticalAttackLevel, &u.Upgrade.CriticalChanceLevel,
                                    &u.Upgrade.SuperAttackLevel, &u.Upgrade.SuperChanceLevel})
                 *level = 200;
         }},
        {"every stat and tier at the caps, the gear at level 150, the buffs on",
         [](game::UserModel& u, game::InventoryModel& inventory) {
             for (int32_t* level :
                  {&u.Upgrade.BaseAttackLevel, &u.Upgrade.CriticalAttackLevel, &u.Upgrade.CriticalChanceLevel,
                   &u.Upgrade.SuperAttackLevel, &u.Upgrade.SuperChanceLevel, &u.Upgrade.UltimateAttackLevel,
                   &u.Upgrade.UltimateChanceLevel, &u.Upgrade.HyperAttackLevel, &u.Upgrade.HyperChanceLevel,
                   &u.Upgrade.ExceedAttackLevel, &u.Upgrade.ExceedChanceLevel, &u.Upgrade.UnlimitedAttackLevel,
                   &u.Upgrade.UnlimitedChanceLevel})
                 *level = 1000;
             for (auto& tier : u.BasicAttackUpgrade) tier.Level(1000);
             u.AttackBuffTier = 6;
             u.SpeedBuffTier = 1;
             // The selected gear and the pet slots may be null; an empty one is left out and adds
             // nothing to either figure.
             if (inventory.SelectedWeapon) inventory.SelectedWeapon->Level = 150;
             if (inventory.SelectedClass) inventory.SelectedClass->Level = 150;
             for (auto& pet : inventory.SelectedPetList)
                 if (pet) pet->Level = 50;
         }},
    };
    // Starts at zero, so the first bound must be positive. Afterwards it holds the previous case's
    // bound, and an equal bound fails as well, which catches an estimate that ignores the changed
    // records.
    BigInteger weaker = 0;
    for (const Case& c : cases) {
        c.grow(*client.User(), *client.Inventory());
        // Must come before both readings: without it the server would fold the old levels while
        // the device counts the new ones. A failed sync ends the test, since the later cases build
        // on this state.
        ASSERT_EQ(Sync(), std::nullopt) << c.what;
        const BigInteger device = DeviceDps();
        const BigInteger bound = ServerBound();
        // A device figure of zero would pass the comparison below without proving anything.
        EXPECT_GT(device, BigInteger(0)) << c.what;
        EXPECT_LE(device, bound) << c.what << ": the device's " << device.ToString() << " over " << bound.ToString();
        EXPECT_GT(bound, weaker) << c.what << ": the estimate grows with the records";
        weaker = bound;
    }
}

TEST_F(PowerBoundTest, TheItemsTheServerHoldsRaiseBothTheDevicesDpsAndTheEstimateAndTheDeviceStaysUnder) {
    ASSERT_EQ(SignIn(), std::nullopt);
    ASSERT_EQ(Sync(), std::nullopt);
    const BigInteger deviceBefore = DeviceDps();
    // Taken after a sync, like the later pair, so the difference between the pairs comes from the
    // planted items.
    const BigInteger boundBefore = ServerBound();

    // one item of each system as the server's functions leave it, and the records they keep
    const std::string playerId = client.User()->PlayerId;
    backend.server().WithStore([&](server::Store& st) {
        using testsupport::InsertOwnedItem;
        // Item data values are text, so the wing's stats go in as a JSON document dumped to a
        // string, just as the levels below are written "5" and not 5.
        const nlohmann::json wingStats = {{"Stat1Rank", "A"}, {"Stat1SubRank", 3}, {"Stat2Rank", "E"}, {"Stat2SubRank", 0}};
        InsertOwnedItem(st, playerId, "held-wing", "wing_01", "Wing", 1, {{"OwnedStatInfo", wingStats.dump()}});
        InsertOwnedItem(st, playerId, "held-body", "wing_body", "WingBody", 1, {{"Level", "5"}});
        InsertOwnedItem(st, playerId, "held-rune", "rune_attack_01", "Rune", 1, {{"Level", "3"}});
        InsertOwnedItem(st, playerId, "held-aura", "aura_01", "Aura", 2, {{"ReinforceLevel", "4"}});
        InsertOwnedItem(st, playerId, "held-costume", "costume_body_01", "Costume_Body", 1);
        InsertOwnedItem(st, playerId, "held-orb", "orb_01", "Orb", 1, {{"Lv", "5"}, {"PrmtLv", "2"}, {"ML", "false"}});
        InsertOwnedItem(st, playerId, "held-accessory", "Accessory_Necklace_01", "Accessory", 1, {{"Level", "10"}});
        // The slot names the rune inserted above by its item id; the two strings must stay equal
        // for the slot to point at an owned rune.
        server::SetReadOnlyValue(st, playerId, "rune_slot", R"(["rune_attack_01"])", 0);
        server::SetReadOnlyValue(
            st, playerId, "enchant_stat_slot",
            R"({"statSlotData":[{"enchantEquipment":"Weapon","rank":"X","enchantOptionList":[{"buffTypeId":"ATTACK","buffValue":"105.00"}]}]})",
            0);
        server::SetReadOnlyValue(st, playerId, "knightroad_Progress",
                                 R"({"ownedTorchList":[{"option":"ATTACK","level":10}],"promotionLevel":1})", 0);
        // Reads, extends and writes back the record, so the fields stored by the earlier sync
        // survive. A player without the record starts from an empty object, which keeps the parse
        // from failing.
        nlohmann::json inventory = nlohmann::json::parse(server::ReadOnlyValue(st, playerId, "inventory_data").value_or("{}"));
        inventory["OrbIdList"] = nlohmann::json::array({"orb_01"});
        inventory["OwnedEchoList"] = nlohmann::json::array({{{"id", "Echo_01"}, {"level", 10}, {"count", 1}}});
        // Equips the same id that the owned list just received; the orb list likewise repeats the
        // id of the orb item inserted above.
        inventory["EquippedEchoList"] = nlohmann::json::array({"Echo_01"});
        server::SetReadOnlyValue(st, playerId, "inventory_data", inventory.dump(), 0);
        return 0;
    });
    // the device reads them at its next sign-in
    SignOut();
    ASSERT_EQ(SignIn(), std::nullopt);
    ASSERT_EQ(Sync(), std::nullopt);
    const BigInteger device = DeviceDps();
    const BigInteger bound = ServerBound();
    // Both increases are needed: if the device overlooked the items, its unchanged DPS would still
    // lie under the bound and the last check would prove nothing.
    EXPECT_GT(device, deviceBefore) << "the device counts what it holds";
    EXPECT_GT(bound, boundBefore) << "so does the server";
    EXPECT_LE(device, bound) << "the device's " << device.ToString() << " over " << bound.ToString();
}

} // namespace
