// A server on the packaged data with a manual clock, and short ways to call it.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server/PlatformToken.h"
#include "server/Server.h"
#include "paths/BuildPaths.h"
#include "support/PostgresCluster.h"

namespace servertest {

using nlohmann::json;

inline std::filesystem::path DataRoot() { return buildpaths::DataDir(); }

/// The key the tests' platform sign-in service shares with the server.
inline constexpr const char* kPlatformKey = "the platform sign-in service's test key";

/// The key the tests' store signs its receipts with.
inline constexpr const char* kStoreKey = "the store's test key";

/// The support portal's keys and brands of the tests' server.
inline server::SupportPortalSettings TestSupportPortal() {
    server::SupportPortalSettings portal;
    portal.accessKey = "0123456789abcdef";
    portal.secretKey = "00112233445566778899aabbccddeeff";
    portal.brandKeyKo = "brand-ko";
    portal.brandKeyZhChs = "brand-zh-chs";
    portal.brandKeyZhCht = "brand-zh-cht";
    portal.brandKeyJa = "brand-ja";
    portal.brandKeyDefault = "brand-global";
    return portal;
}

struct ManualClock {
    std::chrono::system_clock::time_point now =
        std::chrono::sys_days{std::chrono::year{2026} / 12 / 27} + std::chrono::hours(1);
    server::Clock clock() {
        return [this] { return now; };
    }
};

/// A private memory world, or a PostgreSQL world when the environment names a server to test on.
inline server::ServerOptions Options(ManualClock& clock, std::filesystem::path database = testsupport::TestWorldDatabase()) {
    server::ServerOptions options;
    options.database = std::move(database);
    options.dataRoot = DataRoot();
    options.clock = clock.clock();
    options.cheapPasswordHashing = true;
    options.platformTokenKey = kPlatformKey;
    options.storeReceiptKey = kStoreKey;
    options.supportPortal = TestSupportPortal();
    return options;
}

/// A token of the platform sign-in service for the id, valid for an hour from `now`.
inline std::string PlatformToken(const std::string& id, const ManualClock& clock) {
    return server::IssuePlatformToken(kPlatformKey, id,
                                      std::chrono::duration_cast<std::chrono::seconds>(clock.now.time_since_epoch()).count() + 3600);
}

inline json FullInfo() {
    return {{"GetUserAccountInfo", true}, {"GetUserReadOnlyData", true}, {"GetUserVirtualCurrency", true},
            {"GetUserData", true},        {"GetUserInventory", true},    {"GetTitleData", true},
            {"GetPlayerProfile", true},   {"ProfileConstraints", {{"ShowTags", true}}}};
}

inline services::BackendReply SignIn(server::Server& s, const std::string& customId, bool create = true) {
    return s.Handle("/Client/LoginWithCustomID",
                    {{"CustomId", customId}, {"CreateAccount", create}, {"TitleId", "A1B2"},
                     {"InfoRequestParameters", FullInfo()}},
                    "");
}

inline services::BackendReply Script(server::Server& s, const std::string& ticket, const std::string& function,
                                  json argument = nullptr) {
    return s.Handle("/Client/ExecuteCloudScript",
                    {{"FunctionName", function}, {"FunctionParameter", std::move(argument)},
                     {"GeneratePlayStreamEvent", true}},
                    ticket);
}

/// A cloud function's result; a failed call or a script error fails the test.
inline json FunctionResult(server::Server& s, const std::string& ticket, const char* function, json argument) {
    auto reply = Script(s, ticket, function, std::move(argument));
    EXPECT_TRUE(reply.ok) << function;
    EXPECT_FALSE(reply.data.contains("Error")) << function << " " << reply.data.dump();
    return reply.data["FunctionResult"];
}

/// The score the server kept for the player's last reported raid run; "none" without one.
inline std::string KeptRaidScore(server::Server& s, const std::string& playerId) {
    return s.WithStore([&](server::Store& st) {
        auto q = st.Prepare("SELECT score FROM raid_members WHERE player_id = ? AND state = 1 ORDER BY rowid DESC");
        q.Bind(1, playerId);
        return q.Step() ? q.Text(0) : std::string("none");
    });
}

} // namespace servertest
