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
#include "server/functions/PowerEstimate.h"
#include "support/ServerWorld.h"

namespace {

using game::BigInteger;

class PowerBoundTest : public testsupport::ServerWorld {
protected:
    BigInteger DeviceDps() {
        auto& numbers = engine::SceneObject::Create("Numbers").AddComponent<game::NumberProcess>();
        numbers.Setting(client.user, client.inventory);
        numbers.Refresh();
        return numbers.DPS;
    }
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
    const Case cases[] = {
        {"the starting kit", [](game::UserModel&, game::InventoryModel&) {}},
        {"stats at level 200",
         [](game::UserModel& u, game::InventoryModel&) {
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
             if (inventory.SelectedWeapon) inventory.SelectedWeapon->Level = 150;
             if (inventory.SelectedClass) inventory.SelectedClass->Level = 150;
             for (auto& pet : inventory.SelectedPetList)
                 if (pet) pet->Level = 50;
         }},
    };
    BigInteger weaker = 0;
    for (const Case& c : cases) {
        c.grow(*client.User(), *client.Inventory());
        ASSERT_EQ(Sync(), std::nullopt) << c.what;
        const BigInteger device = DeviceDps();
        const BigInteger bound = ServerBound();
        EXPECT_GT(device, BigInteger(0)) << c.what;
        EXPECT_LE(device, bound) << c.what << ": the device's " << device.ToString() << " over " << bound.ToString();
        EXPECT_GT(bound, weaker) << c.what << ": the estimate grows with the records";
        weaker = bound;
    }
}

} // namespace
