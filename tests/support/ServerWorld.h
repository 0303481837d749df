// A test world whose backend is the real server library (on the game's thread, a database in memory, the
// packaged data, a server clock the test sets), with the main scene's backend client and balance tables.
// SignIn runs the backend sign-in to its end. Header only: the test programs that use it link the server.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "engine/SceneObject.h"
#include "game/backend/BackendClient.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "server/Accounts.h"
#include "services/ServiceRegistry.h"
#include "support/InlineServerBackend.h"
#include "support/TestWorld.h"

namespace testsupport {

class ServerWorld : public TestWorld {
protected:
    /// With `sampleRivals` the server makes its sample rivals.
    explicit ServerWorld(bool sampleRivals = false)
        : backend(services::ServiceRegistry::Use<InlineServerBackend>([this] { return serverNow; }, sampleRivals)),
          client(engine::SceneObject::Create("Managers").AddComponent<game::ServerNetworkManager>()),
          balance(engine::SceneObject::Create("BalanceInfoManager").AddComponent<game::BalanceInfoManager>()) {}
    ~ServerWorld() override { game::BackendClient::ForgetAllCredentials(); }

    /// Signs in with the key; nullopt on success, else the failure reason.
    std::optional<std::string> SignIn(const std::string& authKey = "device-under-test") {
        client.AuthKey = authKey;
        return RunLogin(client, [this] { Frame(); });
    }

public:
    /// Runs the client's sign-in, a frame at a time, to its end: nullopt on success, else the reason.
    template <class StepFrame> static std::optional<std::string> RunLogin(game::ServerNetworkManager& client,
                                                                         StepFrame frame) {
        bool done = false;
        std::optional<std::string> failure;
        client.Login([&] { done = true; },
                     [&](const std::string& reason) {
                         failure = reason;
                         done = true;
                     });
        for (int i = 0; i < 120 && !done; ++i) frame();
        if (!done) failure = "the sign-in did not end";
        return failure;
    }

protected:
    /// The signed-in player's gem balance on the backend, confirmed on the device as the inventory read
    /// would confirm it.
    void SeedGems(std::int64_t amount) {
        const std::string playerId = client.User()->PlayerId;
        backend.server().WithStore([&](server::Store& st) {
            server::SetCurrencyAmount(st, playerId, "GE", amount);
            return 0;
        });
        client.Inventory()->Gem(static_cast<int32_t>(amount));
    }
    std::int64_t BackendGems() {
        const std::string playerId = client.User()->PlayerId;
        return backend.server().WithStore([&](server::Store& st) { return server::CurrencyAmount(st, playerId, "GE"); });
    }
    /// Runs the client's player-data sync to its end: nullopt on success, else the reason.
    std::optional<std::string> Sync(const std::string& origin = "OnSyncButtonClick") {
        std::optional<std::string> failure;
        bool done = false;
        client.SyncPlayerData(false, origin, [&] { done = true; },
                              [&](const std::string& reason) {
                                  failure = reason;
                                  done = true;
                              });
        for (int i = 0; i < 60 && !done; ++i) Frame();
        if (!done) return "the sync did not end";
        return failure;
    }
    /// Signs out so that the next SignIn reads the player's records afresh.
    void SignOut() {
        client.Logout();
        game::BackendClient::ForgetAllCredentials();
    }

    std::chrono::system_clock::time_point serverNow =
        std::chrono::sys_days{std::chrono::year{2026} / 12 / 27} + std::chrono::hours(1);
    InlineServerBackend& backend;
    game::ServerNetworkManager& client;
    game::BalanceInfoManager& balance;
};

} // namespace testsupport
