/*
 * Checks how title documents are loaded from a directory and served to players, and how the
 * reports that clients send are stored. Loading is tested on temporary directories with good and
 * damaged files, and on the sample data. The signed-in tests share a server and one player's
 * ticket: reads go through Handle, reports through Script, and the stored result is then read
 * straight from the report_log table. The report tests depend on row order, since the newest row
 * is taken to be the call just made.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "server/Server.h"
#include "server/TitleData.h"
#include "server/functions/Functions.h"
#include "server/functions/GemEarnings.h"
#include "support/TempDir.h"
#include "ServerTestSupport.h"

namespace {

using namespace servertest;

// Returns the number of stored reports and copies the newest one, by highest id, into whichever
// strings the caller passes. With an empty table the strings keep their old contents, so a caller
// that reuses one should check the count as well.
int ReportRows(server::Server& s, std::string* lastBody = nullptr, std::string* lastFunction = nullptr) {
    return s.WithStore([&](server::Store& store) {
        auto last = store.Prepare("SELECT function, body FROM report_log ORDER BY id DESC LIMIT 1");
        if (last.Step()) {
            if (lastFunction) *lastFunction = last.Text(0);
            if (lastBody) *lastBody = last.Text(1);
        }
        auto st = store.Prepare("SELECT count(*) FROM report_log");
        st.Step();
        return static_cast<int>(st.Int(0));
    });
}

// Creates the parent directories first, since ofstream makes none, and writes in binary mode so
// that the bytes on disk are exactly those of the text.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

TEST(TitleContent, QaEditionsFindEveryPrefixedKeyAndDamagedFilesAreSkipped) {
    testsupport::TempDir root;
    Write(root / "title/setting_json.json", "{\"a\":1}");
    Write(root / "title/game_event.json", "{\"live\":true}");
    // game_event exists in both places, so the live text stays under its own key and this one goes
    // to qa_game_event. setting_json has no edition here, so qa_setting_json falls back to the
    // live text; only_qa has no live text and gets just the prefixed key.
    Write(root / "title/qa/game_event.json", "{\"qa\":true}");
    Write(root / "title/qa/only_qa.json", "[]");
    Write(root / "title/notes.txt", "not a document");
    std::filesystem::create_directories(root / "title/folder.json");
    // One byte over the limit, so a comparison that is off by one would let the file through.
    Write(root / "title/huge.json", std::string(server::kMaxDocumentBytes + 1, ' '));
    Write(root / "server/catalog.json", "{\"Catalog\": [{\"ItemId\": \"a\"}, {\"ItemId\": 5}, 7]}");
    Write(root / "server/drop_tables.json", "{\"Tables\": {\"t\": [], \"bad\": 3}}");
    std::filesystem::create_symlink(root / "missing.json", root / "title/dangling.json");

    const server::TitleData data = server::LoadTitleData(root.path());
    EXPECT_EQ(data.title.at("setting_json"), "{\"a\":1}");
    EXPECT_EQ(data.title.at("qa_setting_json"), "{\"a\":1}");
    EXPECT_EQ(data.title.at("game_event"), "{\"live\":true}");
    EXPECT_EQ(data.title.at("qa_game_event"), "{\"qa\":true}");
    EXPECT_EQ(data.title.at("qa_only_qa"), "[]");
    EXPECT_FALSE(data.title.contains("only_qa"));
    for (const char* skipped : {"notes", "folder", "huge", "dangling"}) EXPECT_FALSE(data.title.contains(skipped)) << skipped;
    EXPECT_EQ(data.catalog.size(), 1u);
    EXPECT_TRUE(data.dropTables.contains("t"));
    EXPECT_FALSE(data.dropTables.contains("bad"));
    EXPECT_GE(data.problems.size(), 5u); // folder, huge, dangling, two catalog items, one drop table

    const server::TitleData none = server::LoadTitleData(root / "nothing-here");
    EXPECT_TRUE(none.title.empty());
    EXPECT_TRUE(none.catalog.empty());
}

// FirstCount and SecondCount have the same signature and result type, so only the function's own
// address can keep their cached results apart in Derived.
int FirstCount(const server::TitleData&) { return 1; }
int SecondCount(const server::TitleData&) { return 2; }

// The rules' forms of the documents are made once per title: each title keeps those of its own
// documents, and two forms of one kind are kept apart.
TEST(TitleContent, DerivedFormsAreEachTitlesOwn) {
    testsupport::TempDir one, two;
    Write(one / "title/balance_achievement.json", R"({"AchievementInfo": [{"Id": "a", "MaxLevel": 3, "GemReward": 5}]})");
    Write(two / "title/balance_achievement.json", R"({"AchievementInfo": [{"Id": "a", "MaxLevel": 9, "GemReward": 7}]})");
    const server::TitleData first = server::LoadTitleData(one.path());
    const server::TitleData second = server::LoadTitleData(two.path());
    EXPECT_EQ(server::AchievementRows(first).at("a").lastLevel, 3);
    EXPECT_EQ(server::AchievementRows(second).at("a").lastLevel, 9);
    EXPECT_EQ(server::AchievementRows(second).at("a").gemReward, 7);
    // Reading the first title again after the second shows that the second title's rows did not
    // replace the first's: 5 is still the reward, not 7.
    EXPECT_EQ(server::AchievementRows(first).at("a").gemReward, 5);
    EXPECT_EQ(server::Derived(first, &FirstCount), 1);
    EXPECT_EQ(server::Derived(first, &SecondCount), 2);
    EXPECT_EQ(server::Derived(first, &FirstCount), 1);
}

class SignedIn : public ::testing::Test {
protected:
    ManualClock clock;
    server::Server s{Options(clock)};
    std::string ticket;
    void SetUp() override {
        auto reply = SignIn(s, "content");
        ASSERT_TRUE(reply.ok);
        ticket = reply.data["SessionTicket"];
    }
};

TEST_F(SignedIn, PlayerReadsNeedASessionAndServeTheOwnPlayerOnly) {
    // One request body serves the four endpoints. It carries TableIDs so that GetDropTables is
    // refused for the missing ticket and not for a missing list.
    for (const char* endpoint : {"/Client/GetUserReadOnlyData", "/Client/GetCatalogItems", "/Client/GetUserInventory",
                                 "/Client/GetDropTables"})
        EXPECT_EQ(s.Handle(endpoint, {{"TableIDs", {"gacha_orb_01"}}}, "").error.code, 1074) << endpoint;

    auto data = s.Handle("/Client/GetUserReadOnlyData", {{"Keys", {"user_data", "nothing"}}}, ticket);
    ASSERT_TRUE(data.ok);
    // The unknown key "nothing" is left out of the reply rather than sent as null or treated as an
    // error.
    EXPECT_EQ(data.data["Data"].size(), 1u);
    EXPECT_TRUE(data.data["Data"]["user_data"]["Value"].is_string());
    // the starting kit's two records and the two mailboxes
    EXPECT_EQ(s.Handle("/Client/GetUserReadOnlyData", json::object(), ticket).data["Data"].size(), 4u);

    auto catalog = s.Handle("/Client/GetCatalogItems", json::object(), ticket);
    ASSERT_TRUE(catalog.ok);
    ASSERT_FALSE(catalog.data["Catalog"].empty());
    EXPECT_EQ(catalog.data["Catalog"][0]["ItemId"], "bundle_gem_01");
    EXPECT_FALSE(s.Handle("/Client/GetCatalogItems", {{"CatalogVersion", "old"}}, ticket).ok);

    auto inventory = s.Handle("/Client/GetUserInventory", json::object(), ticket);
    ASSERT_TRUE(inventory.ok);
    EXPECT_EQ(inventory.data["Inventory"], json::array());
    EXPECT_TRUE(inventory.data["VirtualCurrency"].is_object());

    auto drops = s.Handle("/Client/GetDropTables", {{"TableIDs", {"gacha_orb_01", "gacha_orb_99"}}}, ticket);
    ASSERT_TRUE(drops.ok);
    EXPECT_EQ(drops.data["Tables"].size(), 1u);
    const json& table = drops.data["Tables"]["gacha_orb_01"];
    EXPECT_EQ(table["TableId"], "gacha_orb_01");
    EXPECT_EQ(table["Nodes"][0], (json{{"ResultItem", "orb_01"}, {"ResultItemType", 0}, {"Weight", 700}}));
    EXPECT_EQ(s.Handle("/Client/GetDropTables", json::object(), ticket).error.code, 1000);
    EXPECT_EQ(s.Handle("/Client/GetDropTables", {{"TableIDs", {1}}}, ticket).error.code, 1000);
}

TEST_F(SignedIn, EveryReportFunctionLandsInTheLogWithItsSecretsRedacted) {
    const std::string secretTicket(64, 'F');
    // The secrets sit in different places: the ticket is inside JSON text that is itself a string
    // field, and a1b2c3 is the tail of the device name after the underscore. Redaction that looked
    // only at the argument's own keys would miss the first.
    struct Case {
        const char* function;
        json argument;
    } cases[] = {
        {"netErrorLog", {{"error", 1074}, {"reasonOfError", "NotAuthenticated"},
                         {"errLog", json{{"SessionTicket", secretTicket}}.dump()}}},
        {"clientErrorLog", {{"device", "Pixel 7_a1b2c3"}, {"logs", {"one", "two"}}, {"errMsg", "boom"}, {"stack", ""}}},
        {"gatchAchievementLog", {{"errLog", "summon 11"}}},
        {"achievementRewardLog", {{"errLog", "reward"}}},
        {"leaveLogBatchMerge", json::array({{{"Id", "weapon_01"}, {"BeforeCount", 5}, {"AfterCount", 1}}})},
        {"uiPopupUpgradeLog", {{"prvChangeData", {{"Gold", "10"}}}, {"aftChangeData", {{"Gold", "5"}}}}},
        {"guideMissionRewardLog", {{"logMessage", "mission 3, password=\"x\""}}},
        {"purchaseGoldBundleLog", {{"logMessage", "bundle_gold_01"}}},
    };
    int rows = 0;
    for (const auto& c : cases) {
        auto reply = Script(s, ticket, c.function, c.argument);
        ASSERT_TRUE(reply.ok) << c.function;
        EXPECT_FALSE(reply.data.contains("Error")) << c.function;
        EXPECT_EQ(reply.data["FunctionResult"]["error"], false);
        EXPECT_TRUE(reply.data["FunctionResult"].contains("serverUtcTime"));
        std::string body, function;
        // Comparing with the running count proves that a call adds exactly one row, and so that
        // the body read here belongs to this call.
        EXPECT_EQ(ReportRows(s, &body, &function), ++rows);
        EXPECT_EQ(function, c.function);
        EXPECT_EQ(body.find(secretTicket), std::string::npos);
        EXPECT_EQ(body.find("a1b2c3"), std::string::npos) << body;
    }
    std::string body;
    ReportRows(s, &body);
    EXPECT_EQ(json::parse(body)["logMessage"], "bundle_gold_01");

    // A call without an argument still gets an ok reply; the failure is carried inside it as a
    // script error with one log entry, and nothing is stored.
    auto empty = Script(s, ticket, "netErrorLog");
    ASSERT_TRUE(empty.ok);
    EXPECT_EQ(empty.data["Error"]["Error"], "InvalidParams");
    ASSERT_EQ(empty.data["Logs"].size(), 1u);
    EXPECT_EQ(empty.data["Logs"][0]["Level"], "Error");
    EXPECT_EQ(empty.data["Logs"][0]["Data"]["apiError"]["error"], "InvalidParams");
    EXPECT_EQ(ReportRows(s), rows);
}

TEST_F(SignedIn, ReportsAreCappedInSizeAndInNumberPerPlayer) {
    const std::string big(70 * 1024, 'x');
    ASSERT_TRUE(Script(s, ticket, "netErrorLog", {{"error", 1}, {"reasonOfError", "r"}, {"errLog", big}}).ok);
    std::string body;
    ReportRows(s, &body);
    // 70 * 1024 is 71680 characters against a cap of 65536; the 16 bytes on top leave room for the
    // mark "...(cut)", which is 8 long.
    EXPECT_LE(body.size(), 64u * 1024 + 16);
    EXPECT_NE(body.find("...(cut)"), std::string::npos);

    for (int i = 0; i < 1005; ++i) Script(s, ticket, "gatchAchievementLog", {{"errLog", std::to_string(i)}});
    // With the large report above, 1006 reports were sent and 1000 remain. The newest is the last
    // one sent, 1004, so a full log drops older reports instead of refusing new ones.
    EXPECT_EQ(ReportRows(s, &body), 1000);
    EXPECT_EQ(json::parse(body)["errLog"], "1004");
}

// A report's redaction grows with its size: it is made before the request's turn at the writer, so that
// one client's large reports hold up no one else's writes.
TEST(Reports, EveryReportIsRedactedBeforeItsTurnAtTheWriter) {
    for (const char* name : {"logHotTimeEventDrops", "netErrorLog", "clientErrorLog", "gatchAchievementLog",
                             "achievementRewardLog", "leaveLogBatchMerge", "uiPopupUpgradeLog", "guideMissionRewardLog",
                             "purchaseGoldBundleLog", "leaveLogBatchRefund", "logEnchantScrollDrops"}) {
        ASSERT_NE(server::FindCloudFunction(name), nullptr) << name;
        const server::CloudPrework prework = server::FindCloudPrework(name);
        ASSERT_NE(prework, nullptr) << name;
        // A prework result is optional: a value is the prepared report, and none for a null
        // argument leaves the refusal to the function.
        EXPECT_TRUE(prework(json{{"errLog", "\"password\":\"a\""}}).has_value()) << name;
        EXPECT_FALSE(prework(nullptr).has_value()) << name << ": nothing to report is refused by the function itself";
    }
}

TEST(TitleContent, TheSampleCatalogAndDropTablesLoadWithoutProblems) {
    const server::TitleData data = server::LoadTitleData(DataRoot());
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(data.problems.empty()) << data.problems.front();
    EXPECT_EQ(data.catalogVersion, "main");
    EXPECT_GE(data.catalog.size(), 10u);
    EXPECT_TRUE(data.dropTables.contains("gacha_orb_01"));
    EXPECT_TRUE(data.tables.contains("new_player"));
    EXPECT_TRUE(data.title.contains("qa_balance_rune"));
}

} // namespace
