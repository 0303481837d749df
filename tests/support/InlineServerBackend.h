// The real server library as the game's backend in tests, run on the game's thread: each call is served
// at once and its reply posted to services::MainThread, so it arrives on the next frame, the same in
// every run. Header only: the test programs that use it link the server.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/backend/BackendClient.h"
#include "game/outgame/OutgameController.h"
#include "server/PlatformToken.h"
#include "server/functions/ShopReceipt.h"
#include "server/Server.h"
#include "services/LocalSignInService.h"
#include "services/LocalStoreService.h"
#include "services/MainThread.h"
#include "services/ServiceRegistry.h"
#include "services/backend/BackendService.h"
#include "paths/BuildPaths.h"

namespace testsupport {

class InlineServerBackend final : public services::BackendService {
public:
    /// A server on the packaged data with its world in memory; `clock` none: the system clock. With
    /// `sampleRivals` the sample rivals are made at its start; `adjust` changes the options last (a world
    /// set up as an operator might leave it).
    explicit InlineServerBackend(server::Clock clock = {}, bool sampleRivals = false,
                                 const std::function<void(server::ServerOptions&)>& adjust = {}) {
        server::ServerOptions options;
        options.database = ":memory:";
        options.dataRoot = buildpaths::DataDir();
        if (clock) options.clock = std::move(clock);
        options.platformTokenKey = kPlatformKey;
        options.storeReceiptKey = kStoreKey;
        options.supportPortal = server::RandomSupportPortalKeys();
        options.sampleRivals = sampleRivals;
        if (adjust) adjust(options);
        clock_ = options.clock;
        server_ = std::make_unique<server::Server>(std::move(options));
    }

    /// The stand-in platform sign-in hands out tokens this server accepts, an hour from its clock.
    void IssuePlatformTokens() {
        auto* local = dynamic_cast<services::LocalSignInService*>(&services::ServiceRegistry::SignIn());
        if (!local) return;
        local->SetTokenIssuer([clock = clock_](const std::string& id) {
            const auto now = clock ? clock() : std::chrono::system_clock::now();
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
            return server::IssuePlatformToken(kPlatformKey, id, seconds + 3600);
        });
    }

    /// The stand-in store signs its orders under the key this server checks; returns it to be steered.
    services::LocalStoreService& IssueStoreReceipts() {
        auto* local = dynamic_cast<services::LocalStoreService*>(&services::StoreRegistry::Store());
        if (!local) local = &services::StoreRegistry::Use<services::LocalStoreService>();
        local->SetReceiptIssuer([](const std::string& product, const std::string& order) {
            return server::IssueStoreReceipt(kStoreKey, product, order);
        });
        return *local;
    }

    /// Set by a test to answer a call itself (a failure in the middle of a chain); none: the server answers.
    std::function<std::optional<services::BackendReply>(const std::string& endpoint, const nlohmann::json& request)>
        answerInstead;

    void Call(const std::string& endpoint, nlohmann::json request, const std::string& sessionTicket,
              std::function<void(services::BackendReply)> onReply) override {
        sent_.push_back({endpoint == "/Client/ExecuteCloudScript" ? request.value("FunctionName", "") : endpoint,
                         request});
        std::optional<services::BackendReply> instead = answerInstead ? answerInstead(endpoint, request) : std::nullopt;
        services::BackendReply reply = instead ? std::move(*instead) : server_->Handle(endpoint, request, sessionTicket);
        ++calls_;
        if (!onReply) return;
        services::MainThread::Post(lifetime_.Bind([reply = std::move(reply), onReply = std::move(onReply)] {
            onReply(reply);
        }));
    }

    server::Server& server() { return *server_; }
    int calls() const { return calls_; }
    /// The requests made to a cloud function (by its name) or to an endpoint, in order.
    std::vector<nlohmann::json> Sent(const std::string& functionOrEndpoint) const {
        std::vector<nlohmann::json> out;
        for (const auto& [name, request] : sent_)
            if (name == functionOrEndpoint) out.push_back(request);
        return out;
    }
    /// The cloud functions and endpoints called, in order.
    std::vector<std::string> SentNames() const {
        std::vector<std::string> out;
        for (const auto& entry : sent_) out.push_back(entry.first);
        return out;
    }

private:
    static constexpr const char* kPlatformKey = "inline-test-platform-key";
    static constexpr const char* kStoreKey = "inline-test-store-key";
    server::Clock clock_;
    std::unique_ptr<server::Server> server_;
    services::Lifetime lifetime_;
    int calls_ = 0;
    std::vector<std::pair<std::string, nlohmann::json>> sent_;
};

/// Puts a fresh server on the packaged data, on a fixed clock, into the backend slot and forgets any
/// earlier sign-in; the main scene then signs in unattended (the device's key, no opening story, an
/// automatic name): what a test needs before it loads the main scene.
inline InlineServerBackend& UseTestServer() {
    game::BackendClient::ForgetAllCredentials();
    game::OutgameController::unattendedSignIn = true;
    InlineServerBackend& backend = services::ServiceRegistry::Use<InlineServerBackend>([] {
        return std::chrono::system_clock::time_point(std::chrono::sys_days{std::chrono::year{2026} / 12 / 27}) +
               std::chrono::hours(1);
    });
    backend.IssuePlatformTokens();
    return backend;
}

} // namespace testsupport
