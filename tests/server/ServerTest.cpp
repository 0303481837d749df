/*
 * Drives a server::Server in process by direct calls: requests go in through Handle, HandleText or
 * the SignIn and Script helpers, and the checks read the reply's data or its error code. What a
 * reply does not show is read, or set up, through WithStore, which hands the test the server's own
 * store. The servers are built from Options with a ManualClock, so time moves when a test moves it
 * and stamps can be compared exactly. Where a restart matters, one server is destroyed before the
 * next opens the same file in a temporary directory. The Store tests at the end use the database
 * layer alone, mainly the statements it keeps for reuse.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>

#include "ServerTestSupport.h"
#include "game/model/RecordJson.h"
#include "game/model/ServerInventoryModel.h"
#include "game/model/ServerUserModel.h"
#include "server/Accounts.h"
#include "server/Store.h"
#include "services/backend/BackendErrors.h"
#include "support/TempDir.h"

namespace {

using namespace servertest;
using services::BackendErrorCode;

// The table name is joined into the SQL because a parameter can stand for a value but not for a
// table, so pass only names written in the test. A count(*) query gives one row even for an empty
// table, so a single Step is enough before reading column 0.
int Count(server::Server& s, const char* table) {
    return s.WithStore([&](server::Store& store) {
        auto st = store.Prepare(std::string("SELECT count(*) FROM ") + table);
        st.Step();
        return static_cast<int>(st.Int(0));
    });
}

// The same custom id must lead to the same player with a fresh ticket, and another id to another
// player. The final count of 2 after three sign-ins shows that the repeated one added no row.
TEST(Server, CustomIdSignInCreatesAPlayerOnceAndReturnsItsCombinedData) {
    ManualClock clock;
    server::Server s(Options(clock));
    auto first = SignIn(s, "device-1");
    ASSERT_TRUE(first.ok) << first.error.message;
    const json& d = first.data;
    EXPECT_TRUE(d["NewlyCreated"].get<bool>());
    EXPECT_EQ(d["SessionTicket"].get<std::string>().size(), 64u);
    const std::string playerId = d["PlayerId"];
    EXPECT_EQ(playerId.size(), 16u);
    const json& info = d["InfoResultPayload"];
    EXPECT_EQ(info["AccountInfo"]["PlayerId"], playerId);
    EXPECT_TRUE(info["UserReadOnlyData"].contains("user_data"));
    EXPECT_TRUE(info["UserReadOnlyData"].contains("inventory_data"));
    // The mark is missing at creation and appears only once defaultPlayerSetting has run, so a
    // client can tell a fresh account from one already set up.
    EXPECT_FALSE(info["UserReadOnlyData"].contains("is_default_settings_applied"));
    EXPECT_TRUE(info["TitleData"]["setting_json"].is_string());
    EXPECT_TRUE(info["PlayerProfile"]["Tags"].is_array());
    EXPECT_TRUE(info["UserVirtualCurrency"].is_object());

    auto again = SignIn(s, "device-1");
    ASSERT_TRUE(again.ok);
    EXPECT_FALSE(again.data["NewlyCreated"].get<bool>());
    EXPECT_EQ(again.data["PlayerId"], playerId);
    EXPECT_NE(again.data["SessionTicket"], d["SessionTicket"]);
    EXPECT_TRUE(again.data.contains("LastLoginTime"));

    auto other = SignIn(s, "device-2");
    EXPECT_NE(other.data["PlayerId"], playerId);
    EXPECT_EQ(Count(s, "players"), 2);
}

TEST(Server, TheStartingKitHoldsTheFirstGearAndIsStampedWithTheCreationTime) {
    ManualClock clock;
    server::Server s(Options(clock));
    auto reply = SignIn(s, "kit");
    ASSERT_TRUE(reply.ok);
    const json& data = reply.data["InfoResultPayload"]["UserReadOnlyData"];
    json inventory = json::parse(data["inventory_data"]["Value"].get<std::string>());
    json user = json::parse(data["user_data"]["Value"].get<std::string>());
    // Whole seconds of the manual clock, the same unit as the kit's TimeStamp. The clock stands
    // still during sign-in, so the checks can ask for equality and need no tolerance.
    const auto created = std::chrono::duration_cast<std::chrono::seconds>(clock.now.time_since_epoch()).count();
    EXPECT_EQ(inventory["TimeStamp"], created);
    EXPECT_EQ(user["TimeStamp"], created);
    // The ids are searched for in the dumped text, so the check holds wherever in the record an
    // item sits; it proves presence, not place or count.
    const std::string text = inventory.dump();
    for (const char* id : {"class_01", "weapon_01", "mercenary_01", "Echo_01", "pet_01"})
        EXPECT_NE(text.find(id), std::string::npos) << id;
    EXPECT_NE(user.dump().find("skill_01"), std::string::npos);
    // every balance the device reads starts at 0, so a new player's gems are known at once
    const json& money = reply.data["InfoResultPayload"]["UserVirtualCurrency"];
    // The fallback of -1 tells a missing currency from one that is there with 0: a code left out
    // of the reply fails here.
    for (const char* code : {"GE", "FE", "VP", "RD"}) EXPECT_EQ(money.value(code, -1), 0) << code;
    // the kit is what the game's own save records read
    game::ServerUserModel userRecord;
    // Parsing with the game's own models catches a kit that is valid JSON but has a shape the game
    // can't load. The model holds TimeStamp as a double, which represents whole epoch seconds
    // exactly.
    game::ServerInventoryModel inventoryRecord;
    EXPECT_TRUE(game::FromJson(userRecord, data["user_data"]["Value"].get<std::string>()));
    EXPECT_TRUE(game::FromJson(inventoryRecord, data["inventory_data"]["Value"].get<std::string>()));
    EXPECT_EQ(inventoryRecord.TimeStamp, static_cast<double>(created));
}

// Wrong values and wrong types both count as bad parameters, while a well-formed id without an
// account gives AccountNotFound. Leaving CreateAccount out acts like false: the second case gets
// the same code as the first.
TEST(Server, SignInFailuresUseTheirCodes) {
    ManualClock clock;
    server::Server s(Options(clock));
    struct Case {
        const char* endpoint;
        json body;
        BackendErrorCode code;
    } cases[] = {
        {"/Client/LoginWithCustomID", {{"CustomId", "nobody"}, {"CreateAccount", false}}, BackendErrorCode::AccountNotFound},
        {"/Client/LoginWithCustomID", {{"CustomId", "nobody"}}, BackendErrorCode::AccountNotFound},
        {"/Client/LoginWithCustomID", {{"CustomId", ""}, {"CreateAccount", true}}, BackendErrorCode::InvalidParams},
        {"/Client/LoginWithCustomID", {{"CustomId", 12}, {"CreateAccount", true}}, BackendErrorCode::InvalidParams},
        {"/Client/LoginWithCustomID", {{"CustomId", std::string(101, 'x')}, {"CreateAccount", true}},
         BackendErrorCode::InvalidParams},
        {"/Client/LoginWithCustomID", {{"CustomId", "x"}, {"CreateAccount", "yes"}}, BackendErrorCode::InvalidParams},
        {"/Client/LoginWithAndroidDeviceID", {{"CustomId", "x"}, {"CreateAccount", true}}, BackendErrorCode::InvalidParams},
        {"/Client/Nothing", json::object(), BackendErrorCode::UnknownEndpoint},
    };
    // The ticket is empty in each call, since signing in can't require a session. Code and name
    // are checked apart because the reply carries both.
    for (const auto& c : cases) {
        auto reply = s.Handle(c.endpoint, c.body, "");
        EXPECT_FALSE(reply.ok) << c.body.dump();
        EXPECT_EQ(reply.error.code, static_cast<int>(c.code)) << c.body.dump();
        EXPECT_EQ(reply.error.name, services::BackendErrorName(c.code));
        EXPECT_FALSE(reply.error.message.empty());
    }
    // Several refused bodies ask for CreateAccount true, so a player row written before the
    // parameters were checked would show up here.
    EXPECT_EQ(Count(s, "players"), 0);
}

TEST(Server, BannedAndDeletedAccountsAreRefusedAtSignInAndOnTheirSessions) {
    ManualClock clock;
    server::Server s(Options(clock));
    auto reply = SignIn(s, "rogue");
    const std::string ticket = reply.data["SessionTicket"], id = reply.data["PlayerId"];
    // The flag is set straight in the table, after the ticket was issued. The script call below
    // must still be refused, so the ban has to reach a session that is already open and not just
    // the next sign-in.
    s.WithStore([&](server::Store& store) {
        store.Prepare("UPDATE players SET banned = 1 WHERE player_id = ?").Bind(1, id).Run();
    });
    EXPECT_EQ(SignIn(s, "rogue").error.code, 1002);
    EXPECT_EQ(Script(s, ticket, "checkDeveloper").error.code, 1002);
    // The ban is lifted in the same statement that marks the deletion; code 1322 can then come
    // only from the deleted flag.
    s.WithStore([&](server::Store& store) {
        store.Prepare("UPDATE players SET banned = 0, deleted = 1 WHERE player_id = ?").Bind(1, id).Run();
    });
    EXPECT_EQ(SignIn(s, "rogue").error.code, 1322);
}

TEST(Server, TimesAreWrittenInUtcToTheMillisecond) {
    using namespace std::chrono;
    // The cases sit on the edges of the conversion: the epoch, a leap day at its last millisecond,
    // fields that need leading zeros, and a year near the end of what a 64-bit count of
    // nanoseconds can hold. 7ms + 900us must print as .007, so the rest is cut off and not rounded
    // up to .008. The 1969 time lies before the epoch, where the count is negative and the day
    // must be rounded down, not towards zero.
    const struct {
        system_clock::time_point at;
        const char* text;
    } cases[] = {
        {sys_days{1970y / 1 / 1}, "1970-01-01T00:00:00.000Z"},
        {sys_days{2024y / 2 / 29} + 23h + 59min + 59s + 999ms, "2024-02-29T23:59:59.999Z"},
        {sys_days{2026y / 12 / 27} + 1h + 7ms + 900us, "2026-12-27T01:00:00.007Z"},
        {sys_days{1969y / 12 / 31} + 9h + 5s + 40ms, "1969-12-31T09:00:05.040Z"},
        {sys_days{2000y / 10 / 9} + 10h + 10min + 10s + 100ms, "2000-10-09T10:10:10.100Z"},
        {sys_days{2261y / 12 / 31} + 23h, "2261-12-31T23:00:00.000Z"},
    };
    for (const auto& c : cases) EXPECT_EQ(server::IsoUtc(c.at), c.text);
}

TEST(Server, SessionsAreNeededForScriptsAndExpireAfterTheirLifetime) {
    ManualClock clock;
    server::Server s(Options(clock));
    const std::string ticket = SignIn(s, "p").data["SessionTicket"];
    // Three ways for a ticket to be wrong: empty, too short, and a real ticket with one more
    // character, which would pass if only its beginning were compared.
    for (const std::string& bad : {std::string(), std::string("0123"), ticket + "0"}) {
        auto reply = Script(s, bad, "checkDeveloper");
        EXPECT_FALSE(reply.ok);
        EXPECT_EQ(reply.error.code, 1074);
        EXPECT_EQ(reply.error.name, "NotAuthenticated");
        EXPECT_EQ(reply.error.message, "Must be logged in to call this method");
    }
    EXPECT_TRUE(Script(s, ticket, "checkDeveloper").ok);
    // The limit is tested from both sides. At 23:59:59 after sign-in the ticket works, and one
    // second later, at exactly 24 hours, it is refused. The call made just before the end does not
    // extend the session.
    clock.now += std::chrono::hours(24) - std::chrono::seconds(1);
    EXPECT_TRUE(Script(s, ticket, "checkDeveloper").ok);
    clock.now += std::chrono::seconds(1);
    EXPECT_EQ(Script(s, ticket, "checkDeveloper").error.code, 1074);
}

TEST(Server, CloudScriptEnvelopeCarriesTheResultWithServerTimeOrTheScriptError) {
    ManualClock clock;
    server::Server s(Options(clock));
    const std::string ticket = SignIn(s, "p").data["SessionTicket"];
    auto reply = Script(s, ticket, "checkDeveloper");
    ASSERT_TRUE(reply.ok);
    const json& d = reply.data;
    EXPECT_EQ(d["FunctionName"], "checkDeveloper");
    EXPECT_TRUE(d["Logs"].is_array());
    EXPECT_TRUE(d["ExecutionTimeSeconds"].is_number());
    EXPECT_FALSE(d.contains("Error"));
    // The whole object is compared, so an extra field in the result fails too. The serverUtcTime
    // is the manual clock's start, as nothing has advanced it.
    EXPECT_EQ(d["FunctionResult"], (json{{"error", false}, {"isDeveloper", false},
                                          {"serverUtcTime", "2026-12-27T01:00:00.000Z"}}));

    // An unknown function is a failure of the script, not of the request: the reply is still ok,
    // and the error stands inside the data beside a null FunctionResult. A caller that looks at ok
    // alone would miss it.
    auto missing = Script(s, ticket, "noSuchFunction");
    ASSERT_TRUE(missing.ok);
    EXPECT_TRUE(missing.data["FunctionResult"].is_null());
    EXPECT_EQ(missing.data["Error"]["Error"], "CloudScriptNotFound");
    EXPECT_TRUE(services::BackendErrorByName("CloudScriptNotFound").has_value());

    // Here the request itself is malformed (no name, a number as the name, a text as the
    // revision), so the reply carries the error and no envelope is built.
    for (json body : {json{{"FunctionParameter", 1}}, json{{"FunctionName", 3}},
                      json{{"FunctionName", "checkDeveloper"}, {"SpecificRevision", "x"}}}) {
        auto bad = s.Handle("/Client/ExecuteCloudScript", body, ticket);
        EXPECT_EQ(bad.error.code, static_cast<int>(BackendErrorCode::InvalidParams)) << body.dump();
    }
}

TEST(Server, DefaultPlayerSettingMarksTheDefaultsAppliedAndNeverResetsProgress) {
    ManualClock clock;
    server::Server s(Options(clock));
    auto signIn = SignIn(s, "p");
    const std::string ticket = signIn.data["SessionTicket"];
    // Kept as the raw text, since the script must hand back the stored string unchanged and not a
    // re-serialized equivalent.
    const std::string storedUser = signIn.data["InfoResultPayload"]["UserReadOnlyData"]["user_data"]["Value"];
    auto reply = Script(s, ticket, "defaultPlayerSetting");
    ASSERT_TRUE(reply.ok);
    const json& r = reply.data["FunctionResult"];
    EXPECT_EQ(r["error"], false);
    EXPECT_EQ(r["userData"], storedUser);
    EXPECT_TRUE(r["inventoryData"].is_string());

    const std::string id = signIn.data["PlayerId"];
    // Stands in for play since the first call by rewriting the stored record directly. The second
    // call must return this text; if it wrote the defaults again, the player's progress would be
    // lost.
    s.WithStore([&](server::Store& store) {
        store.Prepare("UPDATE read_only_data SET value = '{\"StageProgress\":40}' WHERE player_id = ? AND key = 'user_data'")
            .Bind(1, id)
            .Run();
    });
    EXPECT_EQ(Script(s, ticket, "defaultPlayerSetting").data["FunctionResult"]["userData"], "{\"StageProgress\":40}");
    // A new sign-in reads the data back, so both the mark and the untouched progress are shown to
    // be stored, not just returned by the script.
    auto later = SignIn(s, "p");
    const json& data = later.data["InfoResultPayload"]["UserReadOnlyData"];
    EXPECT_EQ(data["is_default_settings_applied"]["Value"], "true");
    EXPECT_EQ(data["user_data"]["Value"], "{\"StageProgress\":40}");
}

TEST(Server, TimeAndPublicTitleDataNeedNoSessionAndServeOnlyTheAllowList) {
    ManualClock clock;
    server::Server s(Options(clock));
    EXPECT_EQ(s.Handle("/Client/GetTime", json::object(), "").data, (json{{"Time", "2026-12-27T01:00:00.000Z"}}));
    // Four keys are asked for and two come back: a key off the list and a key that does not exist
    // are left out in the same way, without an error that would tell them apart.
    auto reply = s.Handle("/Client/GetTitleData", {{"Keys", {"setting_json", "balance_rune", "game_event", "nothing"}}}, "");
    ASSERT_TRUE(reply.ok);
    const json& data = reply.data["Data"];
    EXPECT_EQ(data.size(), 2u);
    EXPECT_TRUE(data["setting_json"].is_string());
    EXPECT_TRUE(data.contains("game_event"));
    EXPECT_FALSE(data.contains("balance_rune"));
    // Without Keys the reply covers the public entries, and the allow list must hold on this path
    // as well as for named keys.
    auto all = s.Handle("/Client/GetTitleData", json::object(), "");
    EXPECT_TRUE(all.data["Data"].contains("setting_json"));
    EXPECT_FALSE(all.data["Data"].contains("balance_monster"));
    EXPECT_EQ(s.Handle("/Client/GetTitleData", {{"Keys", "setting_json"}}, "").error.code,
              static_cast<int>(BackendErrorCode::InvalidParams));
}

TEST(Server, MalformedOrOversizedBodiesAreRefusedAndChangeNothing) {
    ManualClock clock;
    auto options = Options(clock);
    // Small enough for the 300-character id to exceed it, yet large enough for the other bodies.
    // The nested brackets come to 130 bytes, so it is not their size that gets them refused.
    options.maxRequestBytes = 256;
    server::Server s(options);
    const std::string signIn = R"({"CustomId":"abc","CreateAccount":true})";
    struct Case {
        std::string body;
        BackendErrorCode code;
    } cases[] = {
        {"{\"CustomId\":\"abc\",", BackendErrorCode::JsonParseError},
        {"[1,2]", BackendErrorCode::InvalidRequest},
        {"\"text\"", BackendErrorCode::InvalidRequest},
        {std::string(65, '[') + std::string(65, ']'), BackendErrorCode::InvalidRequest},
        {std::string("{\"CustomId\":\"a\0b\"}", 18), BackendErrorCode::JsonParseError},
        {"{\"CustomId\":\"" + std::string(300, 'x') + "\",\"CreateAccount\":true}", BackendErrorCode::RequestTooLarge},
    };
    // HandleText is used because these bodies must arrive as raw text; Handle takes JSON that is
    // already parsed. The body with a zero byte is built with its length, 18, since a plain C
    // string would end at that byte.
    for (const auto& c : cases) {
        auto reply = s.HandleText("/Client/LoginWithCustomID", c.body, "");
        EXPECT_FALSE(reply.ok);
        EXPECT_EQ(reply.error.code, static_cast<int>(c.code)) << c.body;
    }
    EXPECT_EQ(Count(s, "players"), 0);
    // The same server then accepts a proper body, so the refusals left it working and the count of
    // 0 before was not due to sign-in being broken.
    EXPECT_TRUE(s.HandleText("/Client/LoginWithCustomID", signIn, "").ok);
    EXPECT_EQ(Count(s, "players"), 1);
}

TEST(Server, StateOutlivesARestartAndNoTicketOrSignInIdIsStoredInTheClear) {
    ManualClock clock;
    testsupport::TempDir dir;
    const auto file = dir / "world.db";
    std::string ticket, playerId;
    {
        // The inner block ends this server and closes its file before the next one opens it, so
        // whatever the second server knows was read from disk.
        server::Server s(Options(clock, file));
        auto reply = SignIn(s, "secret-custom-id");
        ticket = reply.data["SessionTicket"];
        playerId = reply.data["PlayerId"];
        ASSERT_TRUE(Script(s, ticket, "defaultPlayerSetting").ok);
    }
    {
        server::Server s(Options(clock, file));
        EXPECT_EQ(s.WithStore([](server::Store& store) { return store.SchemaVersion(); }),
                  server::Store::LatestSchemaVersion());
        EXPECT_TRUE(Script(s, ticket, "checkDeveloper").ok);
        // With creation turned off, the sign-in can succeed only if the account was found in the
        // file.
        auto again = SignIn(s, "secret-custom-id", false);
        ASSERT_TRUE(again.ok);
        EXPECT_EQ(again.data["PlayerId"], playerId);
        EXPECT_EQ(again.data["InfoResultPayload"]["UserReadOnlyData"]["is_default_settings_applied"]["Value"], "true");
    }
    std::string bytes;
    // In SQLite's write-ahead mode recent pages may lie in the -wal file, so both files are
    // searched. A -wal file that is gone after a clean close simply adds no bytes.
    for (const char* name : {"world.db", "world.db-wal"}) {
        std::ifstream in(dir / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        bytes += text.str();
    }
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find(ticket), std::string::npos);
    EXPECT_EQ(bytes.find("secret-custom-id"), std::string::npos);
    // The player id is stored as it is and must be found. This shows that the search reads the
    // real data, so not finding the ticket and the custom id means something.
    EXPECT_NE(bytes.find(playerId), std::string::npos);
}

// The server knows the sessions it opened or read, by their tickets; one that ended since, though still
// known, is refused all the same, whichever way the server came to know it.
TEST(Server, AKnownSessionPushedOutByNewerOnesIsRefused) {
    ManualClock clock;
    testsupport::TempDir dir;
    std::string before;
    {
        // This server is gone before the next one starts, so its ticket is known to the second
        // server only from the store.
        server::Server earlier(Options(clock, dir / "world.db"));
        before = SignIn(earlier, "pushed-out").data["SessionTicket"];
    }
    server::Server s(Options(clock, dir / "world.db"));
    const std::string opened = SignIn(s, "pushed-out").data["SessionTicket"];
    // the first read from the store, the second opened by this server
    for (const auto& ticket : {before, opened}) ASSERT_TRUE(Script(s, ticket, "checkDeveloper").ok);
    // Exactly as many new sign-ins as an account may hold sessions leave no place for the two
    // older ones. The clock does not move, so the refusals below can't come from expiry.
    for (int i = 0; i < server::kSessionsPerAccount; ++i) ASSERT_TRUE(SignIn(s, "pushed-out").ok);
    for (const auto& ticket : {before, opened}) {
        auto refused = Script(s, ticket, "checkDeveloper");
        EXPECT_FALSE(refused.ok);
        EXPECT_EQ(refused.error.code, static_cast<int>(BackendErrorCode::NotAuthenticated));
    }
}

TEST(Server, ADatabaseFromANewerServerOrNoDatabaseAtAllIsRefused) {
    ManualClock clock;
    testsupport::TempDir dir;
    {
        server::Store store(dir / "new.db");
        // The store first creates a complete, valid database; only its version number is then
        // raised beyond what this server knows. The refusal is thus about the version and not
        // about damage.
        store.Exec("PRAGMA user_version = 999");
    }
    EXPECT_THROW(server::Server(Options(clock, dir / "new.db")), server::StoreError);
    {
        std::ofstream junk(dir / "junk.db", std::ios::binary);
        junk << std::string(4096, 'j');
    }
    EXPECT_THROW(server::Server(Options(clock, dir / "junk.db")), server::StoreError);
    // Refusing is not enough: the file must be left byte for byte as it was, because a wrong path
    // could point at somebody's unrelated file.
    std::ifstream kept(dir / "junk.db", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), std::string(4096, 'j'));
}

// Values written together are stored as each written alone: new keys and kept ones, more of them than
// one statement writes, a long text and an empty one.
TEST(Server, ReadOnlyValuesWrittenTogetherAreStoredAsEachWrittenAlone) {
    ManualClock clock;
    server::Server s(Options(clock));
    const std::string playerId = SignIn(s, "values").data["PlayerId"].get<std::string>();
    s.WithStore([&](server::Store& st) {
        std::map<std::string, std::pair<std::string, std::int64_t>> expected;
        // Gives k2 a value and time before the batches, so the batch of two has to insert k1 and
        // update k2 in one go.
        server::SetReadOnlyValue(st, playerId, "k2", "before", 5);
        expected["k2"] = {"before", 5};
        const std::vector<std::string> keys = {"k1", "k2", "k3", "k4", "k5", "k6"};
        // Each round writes the first n keys with time 10 + n, so keys from earlier rounds are
        // overwritten and one new key joins. In round 4, for example, k1 to k3 are updated, k4 is
        // new with an empty text, k3 holds 5000 times 'e', and all four carry time 14.
        for (size_t n = 1; n <= keys.size(); ++n) {
            std::vector<std::string> texts;
            for (size_t i = 0; i < n; ++i)
                texts.push_back(i == 2   ? std::string(5000, 'a' + n)
                                : i == 3 ? ""
                                         : keys[i] + "/" + std::to_string(n));
            std::vector<server::ReadOnlyWrite> values;
            for (size_t i = 0; i < n; ++i) {
                values.push_back({keys[i], texts[i]});
                expected[keys[i]] = {texts[i], static_cast<std::int64_t>(10 + n)};
            }
            server::SetReadOnlyValues(st, playerId, values, static_cast<std::int64_t>(10 + n));
            std::map<std::string, std::pair<std::string, std::int64_t>> stored;
            // The account also holds the records made at sign-in; only the two-character keys
            // starting with k belong to this comparison.
            for (const server::DataEntry& e : server::ReadOnlyData(st, playerId))
                if (e.key.size() == 2 && e.key[0] == 'k') stored[e.key] = {e.value, e.updatedAt};
            EXPECT_EQ(stored, expected) << n << " written together";
        }
        return 0;
    });
}

} // namespace

namespace {

TEST(Store, KeptStatementsServeNestedUseAndStartCleanEachTime) {
    server::Store store(":memory:");
    store.Exec("CREATE TABLE t (n INTEGER)");
    for (int i = 1; i <= 3; ++i) store.Prepare("INSERT INTO t (n) VALUES (?)").Bind(1, i).Run();
    const char* query = "SELECT n FROM t WHERE n >= ? ORDER BY n";
    int pairs = 0;
    auto outer = store.Prepare(query);
    outer.Bind(1, 2);
    while (outer.Step()) {
        auto inner = store.Prepare(query); // the same text while the outer one is still reading
        // Both statements have the same text and are in use at once. If the store handed out one
        // statement for both, binding and stepping the inner one would disturb the outer one's
        // place in its rows.
        inner.Bind(1, outer.Int(0));
        while (inner.Step()) ++pairs;
    }
    EXPECT_EQ(pairs, 3); // (2: 2, 3) and (3: 3)
    auto again = store.Prepare(query);
    again.Bind(1, 1);
    int rows = 0;
    while (again.Step()) ++rows;
    EXPECT_EQ(rows, 3);
    {
        // The transaction goes out of scope without a commit, so its destructor has to undo the
        // DELETE before the count below runs.
        server::Transaction undone(store);
        store.Prepare("DELETE FROM t").Run();
    }
    auto count = store.Prepare("SELECT count(*) FROM t");
    ASSERT_TRUE(count.Step());
    EXPECT_EQ(count.Int(0), 3) << "a transaction not committed is rolled back";
}

// A kept statement keeps its values from one use to the next; a use that leaves a parameter unbound must
// still see it null, as on a fresh statement, whatever the number of parameters.
TEST(Store, AParameterAUseLeavesUnboundIsNullAsOnAFreshStatement) {
    server::Store store(":memory:");
    // Few parameters, exactly 64, and more than 64, so that the handling of unbound parameters is
    // tried on both sides of a 64-bit word's width.
    for (int parameters : {2, 64, 70}) {
        std::string sql = "SELECT ";
        // For two parameters this builds SELECT ?1 IS NULL, ?2 IS NULL, so column i reports on
        // parameter i + 1, and the marks read "vv" when both are bound and "vn" when only the
        // first is.
        for (int i = 1; i <= parameters; ++i) sql += (i > 1 ? ", ?" : "?") + std::to_string(i) + " IS NULL";
        auto nulls = [&](server::Statement& st) {
            EXPECT_TRUE(st.Step());
            std::string marks;
            for (int i = 0; i < parameters; ++i) marks += st.Int(i) ? 'n' : 'v';
            return marks;
        };
        const std::string allBound(static_cast<size_t>(parameters), 'v');
        std::string firstBound(static_cast<size_t>(parameters), 'n');
        firstBound[0] = 'v';
        {
            auto st = store.Prepare(sql);
            // Even parameters get an empty text, which must count as a value: an empty string is
            // not null in SQLite.
            for (int i = 1; i <= parameters; ++i) st.Bind(i, i % 2 ? std::string_view("text") : std::string_view(""));
            EXPECT_EQ(nulls(st), allBound) << parameters;
        }
        {
            auto st = store.Prepare(sql);
            // The block above has released its statement, so the same text can be served by the
            // kept one. Only the first parameter is bound now; a value left from the first use
            // would show as 'v' further on.
            st.Bind(1, 7);
            EXPECT_EQ(nulls(st), firstBound) << parameters << " parameters, the second use";
            // Reset must drop the bindings as well as rewind. SQLite's own sqlite3_reset keeps
            // them, so rewinding alone would leave parameter 1 bound.
            st.Reset();
            EXPECT_EQ(nulls(st), std::string(static_cast<size_t>(parameters), 'n')) << parameters << " after a reset";
        }
    }
}

// A bound text is the statement's own from its binding on: the caller's buffer may change or go before
// the statement runs, and a parameter bound again, longer or shorter, holds only its newest text.
TEST(Store, ABoundTextIsTheStatementsOwnUntilItIsBoundAgain) {
    server::Store store(":memory:");
    store.Exec("CREATE TABLE t (a TEXT, b TEXT)");
    // Long and short texts alternate, so each use rebinds the parameters with a text of another
    // length; a leftover tail or an old length would show in the read below.
    const std::string texts[] = {"", "short", std::string(70, 'L'), "x", std::string(6000, 'R'), "after"};
    for (const std::string& text : texts) {
        {
            auto insert = store.Prepare("INSERT INTO t (a, b) VALUES (?, ?)");
            std::string gone = text;
            insert.Bind(1, gone);
            // This argument is a temporary that is destroyed at the end of the line, well before
            // Run.
            insert.Bind(2, std::string(text) + "!");
            // The buffer is first overwritten with other characters and then given up, so a
            // statement that kept only a pointer to it would insert something other than the text.
            gone.assign(gone.size() + 3, '?');
            gone.clear();
            gone.shrink_to_fit();
            insert.Run();
        }
        auto read = store.Prepare("SELECT a, b FROM t WHERE rowid = last_insert_rowid()");
        ASSERT_TRUE(read.Step());
        EXPECT_EQ(read.Text(0), text);
        EXPECT_EQ(read.Text(1), text + "!");
    }
    // the same text in nested use: each statement holds its own
    auto outer = store.Prepare("SELECT count(*) FROM t WHERE a = ?");
    // Both statements are bound before either is stepped, so the two texts have to exist side by
    // side.
    outer.Bind(1, "short");
    auto inner = store.Prepare("SELECT count(*) FROM t WHERE a = ?");
    inner.Bind(1, "x");
    ASSERT_TRUE(outer.Step());
    ASSERT_TRUE(inner.Step());
    EXPECT_EQ(outer.Int(0), 1);
    EXPECT_EQ(inner.Int(0), 1);
}

// The writes a table's count sees: every way a row comes in or changes moves it, rolled back or not, and
// writes to other tables leave it (the server's batches skip the due deletions' query while it stands).
TEST(Store, ATablesWriteCountMovesAtEveryRowWrittenToItAndOnlyToIt) {
    server::Store store(":memory:");
    store.Exec("CREATE TABLE watched (id TEXT PRIMARY KEY, n INTEGER NOT NULL)");
    store.Exec("CREATE TABLE other (id TEXT PRIMARY KEY)");
    // The pointer is asked for once and then read again and again: it refers to the live count, so
    // *writes shows later writes without another call to the store.
    const std::uint64_t* writes = store.WritesTo("watched");
    ASSERT_NE(writes, nullptr);
    EXPECT_EQ(store.WritesTo("watched"), writes) << "one count a table";
    struct Case {
        const char* sql;
        bool moves;
    };
    // The cases run in order on one table and build on each other. The first inserts row 'a',
    // which the conflict cases need in order to conflict and the last one needs in order to have
    // something to delete. Statements that touch no row, such as DO NOTHING or an UPDATE without a
    // match, must leave the count alone.
    const Case cases[] = {
        {"INSERT INTO watched (id, n) VALUES ('a', 1)", true},
        {"INSERT INTO other (id) VALUES ('a')", false},
        {"INSERT INTO watched (id, n) VALUES ('a', 2) ON CONFLICT (id) DO UPDATE SET n = excluded.n", true},
        {"INSERT INTO watched (id, n) VALUES ('a', 3) ON CONFLICT (id) DO NOTHING", false},
        {"INSERT OR REPLACE INTO watched (id, n) VALUES ('a', 4)", true},
        {"UPDATE watched SET n = n + 1", true},
        {"UPDATE watched SET n = 0 WHERE id = 'none'", false},
        {"SELECT n FROM watched", false},
        {"DELETE FROM watched WHERE id = 'a'", true},
    };
    for (const Case& c : cases) {
        const std::uint64_t before = *writes;
        store.Prepare(c.sql).Run();
        // Only whether the count moved is compared, not by how much, so callers should test it for
        // change and not take it as a number of rows.
        EXPECT_EQ(*writes != before, c.moves) << c.sql;
    }
    const std::uint64_t before = *writes;
    {
        // The insert is undone at the end of the block, but the count does not go back. That errs
        // on the careful side: a reader may repeat a query for nothing, but an unchanged count
        // still means that no row was written.
        server::Transaction undone(store);
        store.Prepare("INSERT INTO watched (id, n) VALUES ('b', 1)").Run();
    }
    EXPECT_NE(*writes, before) << "a write rolled back counts too";
}

// A text built at run time may lie where another lay before: the statement kept for the first must not
// serve the second.
TEST(Store, AStatementTextWrittenOverInPlaceGetsItsOwnStatement) {
    server::Store store(":memory:");
    std::string sql = "SELECT 1";
    const char* at = sql.data();
    // The text returns to '1' after '2', so a statement kept from earlier has to be matched by its
    // content as well.
    for (char n : {'1', '2', '1', '3'}) {
        sql.back() = n;
        // Replacing one character keeps the length, so the string stays where it was. The check
        // makes sure of this, since with a moved buffer the test would no longer cover two texts
        // at one address.
        ASSERT_EQ(sql.data(), at);
        auto st = store.Prepare(sql);
        ASSERT_TRUE(st.Step());
        EXPECT_EQ(st.Int(0), n - '0');
    }
}

} // namespace
