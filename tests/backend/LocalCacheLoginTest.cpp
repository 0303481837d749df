// The login's choice between the device's local cache and the backend's copy, through the real server.
#include <gtest/gtest.h>

#include "engine/Prefs.h"
#include "engine/SceneObject.h"
#include "game/backend/BackendClient.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/ServerInventoryModel.h"
#include "game/model/ServerUserModel.h"
#include "game/outgame/LocalServerCache.h"
#include "game/outgame/OutgameController.h"
#include "support/ServerWorld.h"

namespace {

using namespace game;

// A first sign-in gives the player records on the backend; the tests then leave different values
// in the device's cache and sign in again, so the values the client ends up with show which copy
// was taken.
class LocalCacheLoginTest : public testsupport::ServerWorld {
protected:
    /// Signs in, then writes a cache whose records carry `stamp` and the given progress.
    std::string PlayAndCache(double stamp, int32_t stage, int64_t gold) {
        EXPECT_EQ(SignIn("cache-device"), std::nullopt);
        const std::string id = client.User()->PlayerId;
        auto user = ServerUserModel::FromLocalModel(*client.user);
        user->TimeStamp = stamp;
        user->StageProgress = stage;
        user->SelectedStage = stage;
        auto inventory = ServerInventoryModel::FromLocalModel(*client.inventory);
        inventory->TimeStamp = stamp;
        // The server-shaped record holds gold as decimal text, while the client's model compares
        // as a BigInteger.
        inventory->Gold = std::to_string(gold);
        // The third record, the scrolls, gets stamp 0 and no list, so the tests turn on the user
        // and inventory records alone.
        LocalServerCache::Write(id, ToJson(*inventory), ToJson(*user), "{\"TimeStamp\":0}", true);
        return id;
    }
    // A failed ASSERT leaves only this helper, so the calling test still runs its own checks
    // afterwards.
    void SignInAgain() {
        client.Logout();
        BackendClient::ForgetAllCredentials();
        ASSERT_EQ(SignIn("cache-device"), std::nullopt);
    }
    // This reads the client's record, so it equals the backend's stamp only straight after a
    // sign-in that took the backend's copy.
    double BackendStamp() const { return client.User()->TimeStamp; }
};

TEST_F(LocalCacheLoginTest, ANewerCacheWinsOverTheBackendsCopy) {
    const std::string id = PlayAndCache(4'000'000'000.0, 9, 987654321);
    // The flag is static and the sign-in inside PlayAndCache may have touched it, so it is cleared
    // just before the sign-in under test.
    ServerNetworkManager::localCacheUsed = false;
    SignInAgain();
    EXPECT_EQ(client.User()->StageProgress, 9);
    EXPECT_EQ(client.Inventory()->Gold, BigInteger(987654321));
    EXPECT_TRUE(ServerNetworkManager::localCacheUsed);
    EXPECT_TRUE(LocalServerCache::Exists(id)) << "the cache stays until the next save rewrites it";
}

TEST_F(LocalCacheLoginTest, AnOlderOrEquallyOldCacheLosesToTheBackendsCopy) {
    ASSERT_EQ(SignIn("cache-device"), std::nullopt);
    const double backend = BackendStamp();
    const int32_t stage = client.User()->StageProgress;
    const BigInteger gold = client.Inventory()->Gold;
    // A tie goes to the backend, so the cache must be strictly newer: with a backend stamp of
    // 1000, caches of 999 and 1000 both lose.
    for (double stamp : {backend - 1, backend}) {
        client.Logout();
        BackendClient::ForgetAllCredentials();
        PlayAndCache(stamp, stage + 50, 5);
        ServerNetworkManager::localCacheUsed = false;
        SignInAgain();
        EXPECT_EQ(client.User()->StageProgress, stage) << stamp;
        EXPECT_EQ(client.Inventory()->Gold, gold) << stamp;
        EXPECT_FALSE(ServerNetworkManager::localCacheUsed) << stamp;
    }
}

TEST_F(LocalCacheLoginTest, ADamagedCacheIsSetAsideAndTheBackendsCopyIsUsed) {
    const std::string id = PlayAndCache(4'000'000'000.0, 9, 987654321);
    const std::string userKey = std::string(LocalServerCache::kUser) + id;
    const std::string firstKey = std::string(LocalServerCache::kInventoryFirst) + id;
    engine::Prefs::SetString(userKey, engine::Prefs::GetString(userKey).substr(0, 40));
    // Only the first inventory half is damaged here, yet both halves are set aside, since one half
    // is no use without the other. With the user entry that makes 1 + 2 = 3.
    engine::Prefs::SetString(firstKey, "{\"Gold\":[");
    const int32_t backendStage = 1;

    ServerNetworkManager::localCacheUsed = false;
    SignInAgain();
    EXPECT_EQ(client.User()->StageProgress, backendStage);
    EXPECT_NE(client.Inventory()->Gold, BigInteger(987654321));
    EXPECT_FALSE(ServerNetworkManager::localCacheUsed);
    EXPECT_EQ(LocalServerCache::SetAsideCount(), 3) << "the user entry and both inventory halves";
    EXPECT_FALSE(engine::Prefs::HasKey(userKey));
    // The damaged text moves to its old key with a prefix in front, so it leaves the login's path
    // without being lost.
    EXPECT_TRUE(engine::Prefs::HasKey(std::string(LocalServerCache::kSetAsidePrefix) + userKey));
}

TEST_F(LocalCacheLoginTest, TheControllersSyncPutsTheDevicesProgressOnTheBackend) {
    auto& controller = engine::SceneObject::Create("Outgame").AddComponent<OutgameController>();
    Frame(); // the controller starts as the scene does, before the sign-in
    ASSERT_EQ(SignIn("cache-device"), std::nullopt);
    const std::string id = client.User()->PlayerId;
    // The new stage exists only in the client's memory at this point; the sync has to carry it to
    // the backend.
    client.user->StageProgress = 7;
    client.user->SelectedStage = 7;
    bool completed = false;
    controller.SyncPlayerData(true, "OnSyncButtonClick", [&] { completed = true; });
    for (int i = 0; i < 120 && !completed; ++i) Frame();
    ASSERT_TRUE(completed);

    LocalServerCache::Delete(id); // only the backend's copy is left
    // Memory is put back to 1 and the cache is gone, so a 7 after the sign-in can have come only
    // from the backend.
    client.user->StageProgress = 1;
    SignInAgain();
    EXPECT_EQ(client.User()->StageProgress, 7);
}

} // namespace
