// The test builds' developer grants as the server decides them: only a world that allows them and only a
// player the operator gave the right gets one, at the server's own amounts; every other asker is refused
// and the world stays as it was.
#include <gtest/gtest.h>

#include "ChatWorld.h"
#include "server/Accounts.h"

namespace {

using namespace chattest;

// What a grant could change: the balances and the kept inventory record.
std::string Holdings(server::Server& world, const Player& p) {
    return world.WithStore([&](server::Store& st) {
        return std::to_string(server::CurrencyAmount(st, p.id, "GE")) + "/" + std::to_string(server::CurrencyAmount(st, p.id, "FE")) +
               "/" + server::ReadOnlyValue(st, p.id, "inventory_data").value_or("");
    });
}

class DeveloperGrants : public ChatWorld {
protected:
    DeveloperGrants() : ChatWorld(true) {}
};

class DeveloperGrantsClosedWorld : public ChatWorld {};

TEST_F(DeveloperGrantsClosedWorld, AWorldThatDoesNotAllowThemRefusesEvenAPlayerWithTheRight) {
    const Player dev = NewPlayer("dev-device", "Dev");
    SetReadOnly(dev, "is_developer", "true");
    const std::string before = Holdings(*world, dev);
    const json reply = Script(dev, "developerGrant", {{"grant", "gem"}, {"max", true}});
    EXPECT_EQ(reply.value("error", false), true);
    EXPECT_EQ(reply.value("reasonOfError", ""), "not_allowed");
    EXPECT_EQ(Holdings(*world, dev), before);
}

TEST_F(DeveloperGrants, OnlyAPlayerWithTheRightIsGrantedTheServersAmounts) {
    const Player player = NewPlayer("player-device", "Player");
    const Player dev = NewPlayer("dev-device", "Dev");
    SetReadOnly(dev, "is_developer", "true");
    SetReadOnly(player, "is_developer", "no");
    // a normal player's commands, every grant: refused, nothing changes
    const std::string before = Holdings(*world, player);
    for (const char* grant : {"gem", "feather", "raid", "heart", "gold", "buff"})
        for (bool max : {false, true}) {
            const json reply = Script(player, "developerGrant", {{"grant", grant}, {"max", max}});
            EXPECT_EQ(reply.value("reasonOfError", ""), "not_allowed") << grant;
        }
    EXPECT_EQ(Holdings(*world, player), before);

    struct Case {
        const char* grant;
        bool max;
        const char* key;
        json value;
    };
    const Case cases[] = {
        {"gem", false, "balance", 300000},
        {"gem", true, "balance", 90300000},
        {"feather", true, "balance", 90000000},
        {"heart", false, "factor", "10000"},
        {"gold", true, "factor", "10000000000000000"},
    };
    for (const Case& c : cases) {
        const json reply = Script(dev, "developerGrant", {{"grant", c.grant}, {"max", c.max}});
        EXPECT_EQ(reply.value("error", true), false) << c.grant;
        EXPECT_EQ(reply[c.key], c.value) << c.grant;
    }
    const json unknown = Script(dev, "developerGrant", {{"grant", "diamonds"}, {"amount", 5}});
    EXPECT_EQ(unknown.value("reasonOfError", ""), "unknown_grant");
    EXPECT_EQ(Holdings(*world, dev).rfind("90300000/90000000/", 0), 0u) << "the amount sent is not read";
}

} // namespace
