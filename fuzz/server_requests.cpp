// Arbitrary bytes into the backend server's request reader: the first byte picks the endpoint, the rest
// is the request body as it arrives over HTTP (signed in, so the player's endpoints and the cloud
// functions run too). Every body gets a reply, an error reply carries a code and a name, and a refused
// request leaves the player's records as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "server/Server.h"
#include "paths/BuildPaths.h"

namespace {

constexpr std::string_view kEndpoints[] = {
    "/Client/LoginWithCustomID", "/Client/LoginWithAndroidDeviceID", "/Client/LoginWithIOSDeviceID",
    "/Client/LoginWithGameCenter", "/Client/GetTime",                "/Client/GetTitleData",
    "/Client/GetUserReadOnlyData", "/Client/GetCatalogItems",        "/Client/GetUserInventory",
    "/Client/GetDropTables",       "/Client/ExecuteCloudScript",     "/Client/Unknown",
    "/Client/RegisterWithEmail",   "/Client/LoginWithEmailAddress",  "/Client/LinkCustomID",
    "/Client/UnlinkCustomID",      "/Client/LinkGameCenterAccount",  "/Client/UpdateUserTitleDisplayName",
    "/Client/SetProfileLanguage",  "/Client/GetChatAuthToken",
};

struct World {
    std::unique_ptr<server::Server> server;
    std::string ticket;
    std::string playerId;
    int uses = 0;

    void Start() {
        server::ServerOptions options;
        options.dataRoot = buildpaths::DataDir();
        options.cheapPasswordHashing = true; // an e-mail registration per input must stay quick
        server = std::make_unique<server::Server>(options);
        auto reply = server->Handle("/Client/LoginWithCustomID", {{"CustomId", "fuzz"}, {"CreateAccount", true}}, "");
        if (!reply.ok) std::abort();
        ticket = reply.data["SessionTicket"];
        playerId = reply.data["PlayerId"];
        uses = 0;
    }

    std::string Records() {
        return server->WithStore([&](server::Store& store) {
            auto st = store.Prepare("SELECT group_concat(key || '=' || value, ';') FROM read_only_data WHERE player_id = ?");
            st.Bind(1, playerId);
            return st.Step() ? st.Text(0) : std::string();
        });
    }
};

World& TheWorld() {
    static World* world = [] {
        engine::Log::SetEcho(false);
        auto* w = new World();
        w->Start();
        return w;
    }();
    return *world;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    World& world = TheWorld();
    // every sign-in may make a player: a fresh world now and then keeps the memory flat
    if (++world.uses > 2000) world.Start();
    const std::string_view endpoint = kEndpoints[data[0] % std::size(kEndpoints)];
    const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string before = world.Records();
    services::BackendReply reply = world.server->HandleText(endpoint, body, world.ticket);
    if (!reply.ok) {
        if (reply.error.code == 0 || reply.error.name.empty()) std::abort();
        if (world.Records() != before) std::abort(); // a refused request changed the player's records
    } else if (!reply.data.is_object()) {
        std::abort();
    }
    return 0;
}
