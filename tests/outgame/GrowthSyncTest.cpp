// Growth decided on the device against the real server: the changes travel with the next sync and are
// what the next sign-in reads back.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/SceneObject.h"
#include "game/outgame/LocalServerCache.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/RecordLookup.h"
#include "server/Accounts.h"
#include "support/OwnedItem.h"
#include "support/ServerWorld.h"

namespace {

using namespace game;

class GrowthSyncTest : public testsupport::ServerWorld {
protected:
    GrowthSyncTest() {
        controller = &engine::SceneObject::Create("Outgame").AddComponent<OutgameController>();
        Frame(); // the controller starts as the scene does, before the sign-in
    }

    void SignInAgain() {
        client.Logout();
        BackendClient::ForgetAllCredentials();
        ASSERT_EQ(SignIn("growth-device"), std::nullopt);
    }
    void Sync() {
        bool completed = false;
        controller->SyncPlayerData(true, "UIPopupUpgrade", [&] { completed = true; });
        for (int i = 0; i < 120 && !completed; ++i) Frame();
        ASSERT_TRUE(completed);
    }
    std::int64_t BackendGems(const std::string& playerId) {
        return backend.server().WithStore([&](server::Store& st) { return server::CurrencyAmount(st, playerId, "GE"); });
    }

    OutgameController* controller = nullptr;
};

TEST_F(GrowthSyncTest, AStatRaiseAndARelicRefundSyncedAreThereAfterARestart) {
    ASSERT_EQ(SignIn("growth-device"), std::nullopt);
    const std::string id = client.User()->PlayerId;
    // A maxed legendary relic with three spare copies, as a summon would have left it and a sync kept it.
    auto relic = testsupport::OwnItem<LegendaryRelicModel>(client.inventory->LegendaryRelicList, "legendary_relic_01");
    relic->Level = relic->MaxLevel();
    relic->Count = 4;
    client.inventory->Gold = BigInteger(1000000000);
    backend.server().WithStore([&](server::Store& st) {
        server::SetReadOnlyValue(st, id, "inventory_data", ToJson(*ServerInventoryModel::FromLocalModel(*client.inventory)), 0);
        return 0;
    });
    Sync();

    const int32_t level = client.user->Upgrade.BaseAttackLevel;
    const BigInteger price = client.user->Upgrade.BaseAttackLevelupPrice();
    bool raised = false;
    controller->UpgradeStat(UpgradeType::ATTACK_POWER, [&] { raised = true; });
    ASSERT_TRUE(raised);
    std::optional<int32_t> refunded;
    controller->RefundLegendaryRelic("legendary_relic_01", [&](int32_t gems) { refunded = gems; });
    ASSERT_TRUE(refunded);
    ASSERT_GT(*refunded, 1000) << "more than the server's base gain allowance";
    Sync();
    EXPECT_EQ(BackendGems(id), *refunded) << "the refund's gems are settled in full";

    LocalServerCache::Delete(id); // only the backend's copy is left
    client.user->Upgrade.BaseAttackLevel = 1;
    relic->Count = 9;
    SignInAgain();
    EXPECT_EQ(client.User()->Upgrade.BaseAttackLevel, level + 1);
    EXPECT_EQ(client.Inventory()->Gold, BigInteger(1000000000) - price);
    auto kept = lookup::FindById(client.Inventory()->LegendaryRelicList, "legendary_relic_01");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->Count, 1);
    EXPECT_EQ(kept->Level, kept->MaxLevel());
}

} // namespace
