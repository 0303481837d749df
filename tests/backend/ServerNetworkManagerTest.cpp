#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "game/backend/ServerNetworkManager.h"
#include "support/TestWorld.h"

using namespace game;

namespace {

class ServerNetworkManagerTest : public testsupport::TestWorld {};

TEST_F(ServerNetworkManagerTest, InstanceIsFoundInTheSceneAndForgottenWithIt) {
    EXPECT_EQ(ServerNetworkManager::Instance(), nullptr);
    EXPECT_EQ(ServerNetworkManager::LiveInventory(), nullptr);
    auto& object = engine::SceneObject::Create("Backend");
    auto& backend = object.AddComponent<ServerNetworkManager>();
    EXPECT_EQ(ServerNetworkManager::Instance(), &backend);
    engine::Destroy(object);
    EXPECT_EQ(ServerNetworkManager::Instance(), nullptr);
}

TEST_F(ServerNetworkManagerTest, StartsWithoutRecordsAndWithAnEmptyLedger) {
    auto& backend = engine::SceneObject::Create("Backend").AddComponent<ServerNetworkManager>();
    EXPECT_EQ(backend.User(), nullptr);
    EXPECT_EQ(backend.Inventory(), nullptr);
    EXPECT_EQ(backend.Setting(), nullptr);
    EXPECT_EQ(backend.UnsyncedGem, 0);
    EXPECT_EQ(backend.AcquiredGem(), 0);
    EXPECT_EQ(backend.UsedGem(), 0);
    EXPECT_FALSE(backend.IsUsingFeather() || backend.IsUsingLAStone() || backend.IsUsingRuneDust());
    EXPECT_TRUE(backend.PurchasedLimitedPackageList().empty());
    backend.UnsyncedGem = 7;
    EXPECT_EQ(backend.TotalGem(), 7);
    backend.inventory = std::make_shared<InventoryModel>();
    EXPECT_EQ(backend.TotalGem(), 6); // not loaded yet: -1
    backend.inventory->Gem(100);
    EXPECT_EQ(backend.TotalGem(), 107);
    backend.UnsyncedGem = -2147483647;
    backend.inventory->Gem(-10);
    EXPECT_EQ(backend.TotalGem(), 2147483639); // wraps like the stored 32-bit counts
}

TEST_F(ServerNetworkManagerTest, QaOnTheTwoTestEnvironments) {
    struct Case {
        ProjectType type;
        bool qa;
    } cases[] = {{ProjectType::DevServer_Dev, false},
                 {ProjectType::DevServer_QA, true},
                 {ProjectType::LiveServer_Qa, true},
                 {ProjectType::LiveServer_Live, false}};
    for (const auto& c : cases) {
        ServerNetworkManager::EditorControllerData().ProjectType = c.type;
        EXPECT_EQ(ServerNetworkManager::isQA(), c.qa) << EnumName(c.type);
    }
}

} // namespace
