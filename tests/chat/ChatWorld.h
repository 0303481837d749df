// A world of several players on one embedded server: the server's chat service in the registry, a
// backend transport to the same server for the game's own client, players signed in straight on the
// server (with their chat tokens and display names), and bare chat clients that record what they hear.
#pragma once

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "game/backend/BackendClient.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/chat/ChatManager.h"
#include "game/shell/LanguageManager.h"
#include "server/Accounts.h"
#include "server/Server.h"
#include "server/chat/EmbeddedChatService.h"
#include "services/MainThread.h"
#include "services/ServiceRegistry.h"
#include "services/chat/ChatClient.h"
#include "support/FakeBackend.h"
#include "support/PopupWorld.h"
#include "support/TestWorld.h"
#include "paths/BuildPaths.h"

namespace chattest {

using nlohmann::json;

/// The game's backend calls answered by the shared server, on the next frame.
class SharedServerBackend final : public services::BackendService {
public:
    explicit SharedServerBackend(std::shared_ptr<server::Server> server) : server_(std::move(server)) {}
    void Call(const std::string& endpoint, json request, const std::string& ticket,
              std::function<void(services::BackendReply)> onReply) override {
        endpoints.push_back(endpoint);
        const bool refused = failing.count(endpoint) > 0 ||
                             (request.is_object() && request.contains("FunctionName") &&
                              failing.count(request["FunctionName"].get<std::string>()) > 0);
        services::BackendReply reply = refused ? testsupport::FakeBackend::Fail(500, "InternalServerError", "refused")
                                               : server_->Handle(endpoint, request, ticket);
        if (onReply) services::MainThread::Post([reply, onReply] { onReply(reply); });
    }

    /// The endpoints asked, in order.
    std::vector<std::string> endpoints;
    /// Cloud functions and endpoints answered with a transport failure.
    std::set<std::string> failing;

private:
    std::shared_ptr<server::Server> server_;
};

struct Player {
    std::string id, ticket, token, name;
};

/// A bare chat client of the service, as another player's game would hold it.
class Peer final : public services::ChatListener {
public:
    Peer() : client(*this) {}
    void DebugReturn(int level, const std::string& message) override { debug.push_back(std::to_string(level) + " " + message); }
    void OnConnected() override { connected = true; }
    void OnDisconnected() override { connected = false; }
    void OnSubscribed(const std::vector<std::string>& c) override { subscribed.insert(subscribed.end(), c.begin(), c.end()); }
    void OnUnsubscribed(const std::vector<std::string>&) override {}
    void OnGetMessages(const std::string&, const std::vector<services::ChatMessage>& m) override {
        received.insert(received.end(), m.begin(), m.end());
    }
    void OnUserSubscribed(const std::string& channel, const std::string& user) override { joins.push_back(channel + " " + user); }
    void OnUserUnsubscribed(const std::string& channel, const std::string& user) override { leaves.push_back(channel + " " + user); }

    void Connect(const Player& p, const std::string& username = "") {
        client.SetAuthValues(p.id, {{"username", username.empty() ? p.id : username}, {"token", p.token}});
        client.ConnectUsingSettings(game::ServerNetworkManager::GetChatApplicationId(), "1.0", "asia");
        client.Service();
    }

    services::ChatClient client;
    bool connected = false;
    std::vector<std::string> debug, subscribed, joins, leaves;
    std::vector<services::ChatMessage> received;
};

/// The world on a test-world base: the plain one, or the popup world when screens are tapped.
template <class Base> class ChatWorldOn : public Base {
protected:
    /// A test world may allow the test builds' developer commands.
    explicit ChatWorldOn(bool allowDeveloperCommands = false) {
        server::ServerOptions options;
        options.allowDeveloperCommands = allowDeveloperCommands;
        options.dataRoot = buildpaths::DataDir();
        options.clock = [this] { return serverNow; };
        options.cheapPasswordHashing = true;
        // the tests pass days on the server's clock without signing in again
        options.sessionLifetime = std::chrono::hours(24 * 30);
        world = std::make_shared<server::Server>(std::move(options));
        chatService = &services::ChatServices::Use<server::EmbeddedChatService>(world);
        backend = &services::ServiceRegistry::Use<SharedServerBackend>(world);
    }
    ~ChatWorldOn() override {
        game::BackendClient::ForgetAllCredentials();
        services::ChatServices::Reset();
    }

    /// A new player with a display name and a chat token; stage 1 in the world's statistics.
    Player NewPlayer(const std::string& customId, const std::string& name) {
        auto signIn = world->Handle("/Client/LoginWithCustomID", {{"CustomId", customId}, {"CreateAccount", true}}, "");
        Player p;
        p.id = signIn.data["PlayerId"];
        p.ticket = signIn.data["SessionTicket"];
        p.name = name;
        world->Handle("/Client/UpdateUserTitleDisplayName", {{"DisplayName", name}}, p.ticket);
        p.token = world->Handle("/Client/GetChatAuthToken", {{"ChatApplicationId", game::ServerNetworkManager::GetChatApplicationId()}}, p.ticket)
                      .data["AuthToken"];
        world->WithStore([&](server::Store& st) {
            st.Prepare("INSERT INTO stage_statistics (player_id, server_id, stage_progress, killed_mobs, progress_value, "
                       "dps, updated_at) VALUES (?, '', 1, 0, 0, 0, 0)")
                .Bind(1, p.id)
                .Run();
            return 0;
        });
        return p;
    }

    json Script(const Player& p, const std::string& function, json argument = nullptr) {
        auto reply = world->Handle("/Client/ExecuteCloudScript", {{"FunctionName", function}, {"FunctionParameter", argument}},
                                   p.ticket);
        return reply.data["FunctionResult"];
    }

    void SetReadOnly(const Player& p, const std::string& key, const std::string& value) {
        world->WithStore([&](server::Store& st) {
            server::SetReadOnlyValue(st, p.id, key, value, 0);
            return 0;
        });
    }

    /// The game's own client signed in as the player: the backend client with its records, the chat client.
    game::ChatManager& GameClient(const Player& p, const std::string& serverId = "01") {
        auto& managers = engine::SceneObject::Create("Managers");
        managers.AddComponent<game::LanguageManager>();
        client = &managers.AddComponent<game::ServerNetworkManager>();
        client->setting = std::make_shared<game::SettingModel>();
        client->user = std::make_shared<game::UserModel>();
        client->user->PlayerId = p.id;
        client->user->NickName = p.name;
        client->user->ServerId = serverId;
        client->inventory = std::make_shared<game::InventoryModel>();
        client->chatBlockInfo = std::make_shared<game::ChatBlockInfoListModel>();
        client->isLoggedIn = true;
        client->ChatAuthKey = p.token;
        game::BackendClient::SignedInPlayer()->PlayerId = p.id;
        game::BackendClient::SignedInPlayer()->SessionTicket = p.ticket;
        auto& chat = managers.AddComponent<game::ChatManager>();
        this->Frame();
        return chat;
    }

    /// Frames, with every peer pumped as its own game would.
    void Frames(int count, std::initializer_list<Peer*> peers = {}) {
        for (int i = 0; i < count; ++i) {
            this->Frame();
            for (Peer* peer : peers) peer->client.Service();
        }
    }

    std::chrono::system_clock::time_point serverNow =
        std::chrono::sys_days{std::chrono::year{2026} / 12 / 27} + std::chrono::hours(1);
    std::shared_ptr<server::Server> world;
    server::EmbeddedChatService* chatService = nullptr;
    SharedServerBackend* backend = nullptr;
    game::ServerNetworkManager* client = nullptr;
};

using ChatWorld = ChatWorldOn<testsupport::TestWorld>;

} // namespace chattest
