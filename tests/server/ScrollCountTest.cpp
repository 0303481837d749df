// The enchant scrolls the server counts: a logged stage drop only for the scroll its stage drops, within
// the stages the player can have reached and the drops the time allows; mailed and bought scrolls in the
// kept record; and the count kept through a server restart and read by a second device, never the
// device's word beyond it.
#include <gtest/gtest.h>

#include <memory>

#include "server/Accounts.h"
#include "server/functions/Mail.h"
#include "support/TempDir.h"
#include "ServerTestSupport.h"

namespace {

using namespace servertest;

class ScrollCountTest : public ::testing::Test {
protected:
    void Start(const std::filesystem::path& database = testsupport::TestWorldDatabase()) {
        s = std::make_unique<server::Server>(Options(clock, database));
        auto reply = SignIn(*s, "scroll-hunter");
        ASSERT_TRUE(reply.ok) << reply.error.message;
        ticket = reply.data["SessionTicket"].get<std::string>();
        playerId = reply.data["PlayerId"].get<std::string>();
    }
    json Run(const char* function, json argument) { return FunctionResult(*s, ticket, function, std::move(argument)); }
    void Drop(const std::string& id, int stage) {
        Run("logEnchantScrollDrops", {{"dropInfo", "Dropped Item : " + id + " / Stage : " + std::to_string(stage) + " / "},
                                      {"scrollInventoryFullInfo", "Full Inventory {  }"}});
    }
    json Kept() {
        return s->WithStore([&](server::Store& st) {
            return json::parse(server::ReadOnlyValue(st, playerId, "scroll_inventory").value_or("{}"));
        });
    }
    int Held(const std::string& id) {
        for (const json& row : Kept().value("OwnedScrollList", json::array()))
            if (row.value("Id", "") == id) return row.value("Count", 0);
        return 0;
    }
    static json Upload(std::initializer_list<std::pair<const char*, int>> scrolls) {
        json list = json::array();
        for (const auto& [id, count] : scrolls) list.push_back({{"Id", id}, {"Count", count}});
        return {{"TimeStamp", 1000}, {"IsNewWeaponScrollObtained", false}, {"IsNewClassScrollObtained", false},
                {"IsNewMercenaryScrollObtained", false}, {"OwnedScrollList", list}};
    }

    ManualClock clock;
    std::unique_ptr<server::Server> s;
    std::string ticket, playerId;
};

TEST_F(ScrollCountTest, ALoggedDropCountsOnlyTheStagesScrollWithinReachAndTime) {
    Start();
    Drop("WeaponScroll_01", 15);
    EXPECT_EQ(Held("WeaponScroll_01"), 0) << "a new player cannot be at stage 15 yet";

    clock.now += std::chrono::minutes(10); // ten minutes of hunting: room for two drops at 0.002 a kill
    struct Case {
        const char* name;
        std::string dropInfo;
        const char* id;
        int held;
    } cases[] = {
        {"the weapon X scroll of stage 15", "Dropped Item : WeaponScroll_01 / Stage : 15 / ", "WeaponScroll_01", 1},
        {"a Y scroll where stage 15 drops X", "Dropped Item : WeaponScroll_02 / Stage : 15 / ", "WeaponScroll_02", 0},
        {"a stage before scrolls drop", "Dropped Item : ClassScroll_01 / Stage : 5 / ", "ClassScroll_01", 0},
        {"a stage past the last", "Dropped Item : WeaponScroll_03 / Stage : 9999 / ", "WeaponScroll_03", 0},
        {"a merge on the device", "Dropped Item : 합성 / Stage : 0 / ", "WeaponScroll_01", 1},
        {"a text of another form", "Dropped Item : ClassScroll_02 / Stage : 25", "ClassScroll_02", 0},
        {"a stage given twice", "Dropped Item : ClassScroll_02 / Stage : 25 / Stage : 25 / ", "ClassScroll_02", 0},
        {"the class Y scroll of stage 25", "Dropped Item : ClassScroll_02 / Stage : 25 / ", "ClassScroll_02", 1},
    };
    for (const Case& c : cases) {
        Run("logEnchantScrollDrops", {{"dropInfo", c.dropInfo}, {"scrollInventoryFullInfo", "Full Inventory {  }"}});
        EXPECT_EQ(Held(c.id), c.held) << c.name;
    }
    EXPECT_TRUE(Kept()["IsNewClassScrollObtained"].get<bool>()) << "the first class scroll is marked new";

    // the two drops used the room: more at once count nothing, an hour later at most an hour's 7.2
    for (int i = 0; i < 20; ++i) Drop("WeaponScroll_01", 15);
    EXPECT_EQ(Held("WeaponScroll_01"), 1);
    clock.now += std::chrono::hours(3);
    for (int i = 0; i < 20; ++i) Drop("WeaponScroll_01", 15);
    EXPECT_EQ(Held("WeaponScroll_01"), 8);
}

TEST_F(ScrollCountTest, TheCountSurvivesARestartAndASecondDeviceReadsIt) {
    testsupport::TempDir dir;
    Start(dir.path() / "world.db");
    clock.now += std::chrono::hours(2);
    // an operator's mail of six weapon scrolls, taken, and a counted stage drop
    s->WithStore([&](server::Store& st) {
        const json body = json::object();
        server::Call c{st, s->titleData(), s->options(), clock.now, playerId, body};
        server::SendMail(c, false, "mail_gift", "WeaponScroll_01", "6", 86400);
        return 0;
    });
    ASSERT_EQ(Run("requestAttachedItemAll", nullptr)["error"], false);
    Drop("WeaponScroll_01", 12);
    ASSERT_EQ(Held("WeaponScroll_01"), 7);
    // the honest device merges five into one of rank Y; a hostile one then claims a thousand more
    Run("updateEnchantScrollInventory", Upload({{"WeaponScroll_01", 2}, {"WeaponScroll_02", 1}}));
    Run("updateEnchantScrollInventory", Upload({{"WeaponScroll_01", 1000}, {"WeaponScroll_02", 1000}}));
    EXPECT_EQ(Held("WeaponScroll_01"), 2);
    EXPECT_EQ(Held("WeaponScroll_02"), 1);

    s.reset(); // the server stops and starts again on its file
    s = std::make_unique<server::Server>(Options(clock, dir.path() / "world.db"));
    auto second = SignIn(*s, "scroll-hunter"); // a second device of the same player
    ASSERT_TRUE(second.ok) << second.error.message;
    ticket = second.data["SessionTicket"].get<std::string>();
    const auto& readOnly = second.data["InfoResultPayload"]["UserReadOnlyData"];
    ASSERT_TRUE(readOnly.contains("scroll_inventory"));
    const json read = json::parse(readOnly["scroll_inventory"]["Value"].get<std::string>());
    EXPECT_EQ(read["OwnedScrollList"], (json::array({{{"Id", "WeaponScroll_01"}, {"Count", 2}}, {{"Id", "WeaponScroll_02"}, {"Count", 1}}})));
}

} // namespace
