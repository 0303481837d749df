// The contract of every endpoint and cloud function: the request keys it takes, the reply keys it gives,
// and each failure in the form the client judges it. A new endpoint or function needs its line here.
#include <gtest/gtest.h>

#include <set>

#include "game/outgame/NetWorkErrorCode.h"
#include "server/Accounts.h"
#include "server/Crypto.h"
#include "server/Endpoints.h"
#include "server/functions/Catalog.h"
#include "server/functions/Functions.h"
#include "ServerTestSupport.h"
#include "support/ServerItems.h"
#include "server/functions/ShopReceipt.h"

namespace {

using namespace servertest;

// Gives the top-level keys as a set, so replies compare without regard to order, and a surplus key
// fails a contract just as a missing one does. Anything that is not an object yields the empty
// set; this is why functions that answer with a bare boolean or integer have {} as their result
// keys.
std::set<std::string> Keys(const json& object) {
    std::set<std::string> out;
    if (object.is_object())
        for (const auto& [key, value] : object.items()) out.insert(key);
    return out;
}

// One row of the endpoint table: a request that must succeed, the keys of its reply, and
// variations that must be refused. The rows are filled by position, so a new field belongs at the
// end with a default; put in the middle, it would shift the values of the existing rows.
struct EndpointContract {
    const char* endpoint;
    // True sends a ticket with the request and also makes the test repeat the same request without
    // one, which must then be refused. False sends an empty ticket, as for the sign-in endpoints
    // that hand the ticket out.
    bool session;
    json request;
    // Compared for equality with the keys of the reply's data. An empty set means that the
    // endpoint answers success with no data of its own.
    std::set<std::string> replyKeys;
    // refused requests and the code each gets
    std::vector<std::pair<json, int>> failures;
    // the session is an e-mail account's
    bool emailSession = false;
};

// One row of the function table, filled by position like the endpoint rows. The trailing values
// are easy to misread: "false, true" means not refused and an integer error, "false, true, false,
// -10000" adds the code expected, and a further "Error" names the key it stands under. A row with
// none of them expects a boolean "error" that is false.
struct FunctionContract {
    const char* function;
    // Sent as the call's argument. A null here is a real case and not a gap in the table:
    // checkDeveloper, for one, must answer normally without an argument.
    json argument;
    // reply convention 1: an object with a boolean "error", "reasonOfError" on failure
    std::set<std::string> resultKeys;
    // arguments refused as a script error, by error name
    std::vector<std::pair<json, std::string>> scriptErrors;
    // answered with "error" true for the contract's fresh player (the function's own refusal)
    bool refusedHere = false;
    // reply convention 3 instead: an integer "error", 0 on success
    bool integerError = false;
    // the whole result is a bare boolean
    bool bareBoolean = false;
    // the integer "error" the contract's fresh player gets (the function's own refusal)
    int integerCode = 0;
    // the key of the integer code (the accessory replies spell it "Error")
    const char* errorKey = "error";
    // the whole result is the integer code
    bool bareInteger = false;
};

// Each test gets its own server, and within a test the rows share it. What one row creates, spends
// or links is therefore there for the rows after it. The clock is declared before the server
// because the server's options are built from it.
class Contract : public ::testing::Test {
protected:
    ManualClock clock;
    server::Server s{Options(clock)};
};

// The rows run against one server in table order, and after a row's success come its refusals. The
// set-up before the table prepares what a request alone cannot bring about: a refresh token
// already issued and linked, and a recovery code whose plain text the test knows.
TEST_F(Contract, EveryEndpointTakesItsRequestKeysAndGivesItsReplyKeys) {
    // an e-mail account with a remembered sign-in that covers it, and a recovery code waiting
    auto email = s.Handle("/Client/RegisterWithEmail", {{"Email", "contract@example.com"}, {"Password", "secret1"}}, "");
    const std::string emailTicket = email.data["SessionTicket"], emailPlayer = email.data["PlayerId"];
    // The token is issued here and linked in the next call, because the LoginWithRefreshToken row
    // can only sign in with a token that an account already holds. The value is also needed while
    // the table is being built, so it cannot come from the table's own IssueEmailRefreshToken row.
    const std::string refreshToken =
        s.Handle("/Client/IssueEmailRefreshToken", json::object(), emailTicket).data["RefreshToken"];
    ASSERT_TRUE(s.Handle("/Client/LinkEmailRefreshToken", {{"RefreshToken", refreshToken}}, emailTicket).ok);
    s.WithStore([&](server::Store& store) {
        // The table keeps only the code's SHA-256, so the row is written with the hash of the code
        // that the ResetPasswordWithCode request sends in plain. The expiry is 2 to the power of
        // 40, 1099511627776, far enough ahead for the code to be valid whenever its row runs. The
        // shift needs the 64-bit operand, since a 32-bit int cannot be shifted by 40.
        store.Prepare("INSERT INTO password_resets (player_id, code_hash, expires_at) VALUES (?, ?, ?)")
            .Bind(1, emailPlayer)
            .Bind(2, server::Sha256Hex("0123456789AB"))
            .Bind(3, std::int64_t{1} << 40)
            .Run();
        return 0;
    });
    // A token that no account holds. Signing in with it or linking it is refused with 1001, while
    // RevokeRefreshToken answers success, so a client that revokes a token the server does not
    // know sees no error.
    const std::string unknownToken(64, '0');
    // The first row creates the account "contract" with this request. The LinkCustomID row relies
    // on that later: linking "contract" to the session's player is refused with 1012 because the
    // id already belongs to someone else.
    const json signIn{{"CustomId", "contract"}, {"CreateAccount", true}};
    // The secret that the two device sign-ins register on first use. A different secret of the
    // same length for the same device is refused with 1003, while one of the wrong form, "short",
    // gets 1000, so the two failures stay distinct for the client.
    const std::string secret(64, 'd');
    // The reply keys when the sign-in has just made the account. A sign-in to an account that
    // already existed also carries LastLoginTime, so the LoginWithEmailAddress and
    // LoginWithRefreshToken rows spell out their own sets.
    const std::set<std::string> signInKeys{"SessionTicket", "PlayerId", "NewlyCreated", "InfoResultPayload"};
    // Row order matters. RegisterWithEmail creates the knight account that LoginWithEmailAddress
    // enters, and both use other letter case on purpose, since addresses are matched without
    // regard to it. LinkCustomID comes before UnlinkCustomID, and the Game Center sign-in as G:1
    // before the link of G:1 that must fail with 1012. In the PurchaseItem row the refusals differ
    // by one field at a time: the wrong price gives 1087, the wrong currency 1086, an unknown item
    // 1047 and a price sent as text 1000.
    const std::vector<EndpointContract> contracts = {
        {"/Client/LoginWithCustomID", false, signIn, signInKeys,
         {{{{"CustomId", "other"}}, 1001}, {{{"CustomId", ""}}, 1000}, {{{"CreateAccount", true}}, 1000},
          {{{"CustomId", "x"}, {"InfoRequestParameters", 3}}, 1000}}},
        {"/Client/LoginWithAndroidDeviceID", false,
         {{"AndroidDeviceId", "a1"}, {"DeviceSecret", secret}, {"OS", "14"}, {"AndroidDevice", "Pixel"},
          {"CreateAccount", true}},
         signInKeys,
         {{{{"AndroidDeviceId", "a2"}, {"DeviceSecret", secret}}, 1001},
          {{{"AndroidDeviceId", "a1"}}, 1000},
          {{{"AndroidDeviceId", "a1"}, {"DeviceSecret", "short"}}, 1000},
          {{{"AndroidDeviceId", "a1"}, {"DeviceSecret", std::string(64, 'e')}}, 1003}}},
        {"/Client/LoginWithIOSDeviceID", false,
         {{"DeviceId", "i1"}, {"DeviceSecret", secret}, {"OS", "17"}, {"DeviceModel", "iPhone"}, {"CreateAccount", true}},
         signInKeys,
         {{{{"DeviceId", "i2"}, {"DeviceSecret", secret}}, 1001},
          {{{"DeviceId", "i1"}, {"DeviceSecret", std::string(64, 'e')}}, 1003}}},
        {"/Client/LoginWithGameCenter", false,
         {{"PlayerId", "G:1"}, {"PlatformToken", PlatformToken("G:1", clock)}, {"CreateAccount", true}}, signInKeys,
         {{{{"PlayerId", "G:2"}, {"PlatformToken", PlatformToken("G:2", clock)}}, 1001},
          {{{"PlayerId", "G:1"}}, 1000},
          {{{"PlayerId", "G:1"}, {"PlatformToken", PlatformToken("G:2", clock)}}, 1003}}},
        {"/Client/RegisterWithEmail", false, {{"Email", "knight@example.com"}, {"Password", "secret1"}}, signInKeys,
         {{{{"Email", "KNIGHT@example.com"}, {"Password", "secret2"}}, 1006},
          {{{"Email", "no-at.example.com"}, {"Password", "secret1"}}, 1142},
          {{{"Email", "a@b.c"}, {"Password", "short"}}, 1142}}},
        {"/Client/LoginWithEmailAddress", false, {{"Email", "Knight@Example.com"}, {"Password", "secret1"}},
         {"SessionTicket", "PlayerId", "NewlyCreated", "InfoResultPayload", "LastLoginTime"},
         {{{{"Email", "knight@example.com"}, {"Password", "wrong!"}}, 1142},
          {{{"Email", "nobody@example.com"}, {"Password", "secret1"}}, 1142}}},
        {"/Client/GetTime", false, json::object(), {"Time"}, {}},
        {"/Client/GetTitleData", false, {{"Keys", {"setting_json"}}}, {"Data"}, {{{{"Keys", {1}}}, 1000}}},
        {"/Client/GetUserReadOnlyData", true, {{"Keys", {"user_data"}}}, {"Data", "DataVersion"},
         {{{{"Keys", "user_data"}}, 1000}}},
        {"/Client/GetCatalogItems", true, json::object(), {"Catalog"}, {{{{"CatalogVersion", "none"}}, 1000}}},
        {"/Client/GetUserInventory", true, json::object(), {"Inventory", "VirtualCurrency", "VirtualCurrencyRechargeTimes"},
         {}},
        {"/Client/GetDropTables", true, {{"TableIDs", {"gacha_orb_01"}}}, {"Tables"}, {{json::object(), 1000}}},
        {"/Client/PurchaseItem", true,
         {{"ItemId", "bundle_gacha_rune_01"}, {"VirtualCurrency", "GE"}, {"Price", 100}}, {"Items"},
         {{{{"ItemId", "wing_01"}, {"VirtualCurrency", "GE"}, {"Price", 500}}, 1059},
          // a free time-limited package before its offer's timer ran out
          {{{"ItemId", "bundle_package_time_limit_01_free"}, {"VirtualCurrency", "GE"}, {"Price", 0}}, 1087},
          {{{"ItemId", "wing_01"}, {"VirtualCurrency", "GE"}, {"Price", 5}}, 1087},
          {{{"ItemId", "wing_01"}, {"VirtualCurrency", "FE"}, {"Price", 500}}, 1086},
          {{{"ItemId", "none"}, {"VirtualCurrency", "GE"}, {"Price", 0}}, 1047},
          {{{"ItemId", "wing_01"}, {"VirtualCurrency", "GE"}, {"Price", "500"}}, 1000}}},
        {"/Client/LinkCustomID", true, {{"CustomId", "linked-id"}, {"ForceLink", false}}, {},
         {{{{"CustomId", "contract"}}, 1012}, {json::object(), 1000}}},
        {"/Client/UnlinkCustomID", true, {{"CustomId", "linked-id"}}, {}, {{{{"CustomId", "never-linked"}}, 1014}}},
        {"/Client/IssueEmailRefreshToken", true, json::object(), {"RefreshToken"}, {}, true},
        {"/Client/LoginWithRefreshToken", false, {{"RefreshToken", refreshToken}},
         {"SessionTicket", "PlayerId", "NewlyCreated", "InfoResultPayload", "LastLoginTime"},
         {{{{"RefreshToken", unknownToken}}, 1001}, {json::object(), 1000}, {{{"RefreshToken", 5}}, 1000}}},
        {"/Client/LinkEmailRefreshToken", true, {{"RefreshToken", refreshToken}, {"ForceLink", true}}, {},
         {{{{"RefreshToken", unknownToken}}, 1001}, {json::object(), 1000}}},
        {"/Client/RevokeRefreshToken", false, {{"RefreshToken", unknownToken}}, {}, {{{{"RefreshToken", 5}}, 1000}}},
        {"/Client/ResetPasswordWithCode", false,
         {{"Email", "contract@example.com"}, {"RecoveryCode", "0123456789AB"}, {"Password", "secret2"}}, {},
         {{{{"Email", "contract@example.com"}, {"RecoveryCode", "0123456789AB"}, {"Password", "secret3"}}, 1142},
          {{{"Email", "contract@example.com"}, {"RecoveryCode", "x"}, {"Password", "short"}}, 1142}}},
        {"/Client/SendAccountRecoveryEmail", false, {{"Email", "contract@example.com"}, {"TitleId", "A1B2"}}, {},
         {{{{"Email", "no-at.example.com"}}, 1142}, {json::object(), 1142}}},
        {"/Client/LinkGameCenterAccount", true, {{"GameCenterId", "G:9"}, {"PlatformToken", PlatformToken("G:9", clock)}},
         {},
         {{{{"GameCenterId", "G:1"}, {"PlatformToken", PlatformToken("G:1", clock)}}, 1012},
          {{{"GameCenterId", "G:8"}}, 1000}}},
        {"/Client/AndroidDevicePushNotificationRegistration", true,
         {{"DeviceToken", "fcm-token"}, {"SendPushNotificationConfirmation", true},
          {"ConfirmationMessage", "Push notifications registered successfully"}},
         {}, {{json::object(), 1000}}},
        {"/Client/UpdateUserTitleDisplayName", true, {{"DisplayName", "Knight"}}, {"DisplayName", "GemBalance"},
         {{json::object(), 1000}, {{{"DisplayName", std::string(26, 'k')}}, 1000}}},
        {"/Client/SetProfileLanguage", true, {{"Language", "ko"}}, {}, {{json::object(), 1000}}},
        {"/Client/GetLeaderboard", true, {{"StatisticName", "star"}, {"StartPosition", 0}, {"MaxResultsCount", 10}},
         {"Leaderboard", "Version"},
         {{{{"StatisticName", "stars"}}, 1000}, {{{"StatisticName", "star"}, {"MaxResultsCount", 101}}, 1000}}},
        {"/Client/GetLeaderboardAroundPlayer", true, {{"StatisticName", "dps_02"}, {"MaxResultsCount", 1}},
         {"Leaderboard", "Version"}, {{json::object(), 1000}, {{{"StatisticName", "star"}, {"Version", -1}}, 1000}}},
        {"/Client/GetChatAuthToken", true, {{"ChatApplicationId", "chat-app"}}, {"AuthToken"}, {{json::object(), 1000}}},
        {"/Client/GetTitleNews", true, {{"Count", 5}}, {"News"}, {{{{"Count", "five"}}, 1000}}},
        {"/Client/RedeemCoupon", true, {{"CouponCode", "HALB-ERD0-2027"}}, {"GrantedItems"},
         {{{{"CouponCode", "HALB-ERD0-2027"}}, 1401}, {{{"CouponCode", "NOPE-NOPE-NOPE"}}, 1400},
          {{{"CouponCode", "WINT-ER00-2026"}}, 1402}, {json::object(), 1000}}},
        {"/Client/ExecuteCloudScript", true, {{"FunctionName", "checkDeveloper"}},
         {"FunctionName", "Revision", "FunctionResult", "Logs", "ExecutionTimeSeconds"},
         {{json::object(), 1000}, {{{"FunctionName", "checkDeveloper"}, {"GeneratePlayStreamEvent", "yes"}}, 1000}}},
    };
    // The rows that need a session run as this separate account. It cannot be the account
    // "contract", because signing that one in here would make the first row a second sign-in, with
    // LastLoginTime among the reply keys.
    auto session = SignIn(s, "contract-session").data;
    auto ticket = session["SessionTicket"].get<std::string>();
    s.WithStore([&](server::Store& store) {
        // Pays for the PurchaseItem row, whose bundle costs 100 GE. That purchase runs before its
        // refusals, and wing_01 at its right price of 500 is then out of reach and must answer
        // 1059; a much larger gift would turn that refusal into a purchase.
        return server::ChangeBalance(store, session["PlayerId"].get<std::string>(), "GE", 100);
    });
    std::set<std::string> covered;
    for (const auto& c : contracts) {
        covered.insert(c.endpoint);
        // The ticket follows from two fields: none for an open endpoint, the e-mail account's
        // where emailSession is set, and the ordinary account's otherwise. IssueEmailRefreshToken
        // is the row that sets emailSession.
        const std::string sessionTicket = !c.session ? "" : c.emailSession ? emailTicket : ticket;
        auto reply = s.Handle(c.endpoint, c.request, sessionTicket);
        // Stops the test at the first row that fails, because later rows build on what earlier
        // ones did and would only report errors that follow from it.
        ASSERT_TRUE(reply.ok) << c.endpoint << ": " << reply.error.message;
        EXPECT_EQ(Keys(reply.data), c.replyKeys) << c.endpoint << " " << reply.data.dump().substr(0, 300);
        // The request is the one that has just succeeded, so the missing ticket is the only
        // difference and must be what 1074 answers. The message is compared word for word as well
        // as the code.
        if (c.session) {
            auto refused = s.Handle(c.endpoint, c.request, "");
            EXPECT_EQ(refused.error.code, 1074) << c.endpoint;
            EXPECT_EQ(refused.error.message, "Must be logged in to call this method");
        }
        // The refusals run after the success because several exist only through it: the coupon
        // counts as used (1401), the address as registered (1006), and the recovery code as spent,
        // so that the same code with another password gets 1142. Moving this loop before the
        // success would break those rows.
        for (const auto& [request, code] : c.failures) {
            auto failed = s.Handle(c.endpoint, request, sessionTicket);
            EXPECT_FALSE(failed.ok) << c.endpoint << " " << request.dump();
            EXPECT_EQ(failed.error.code, code) << c.endpoint << " " << request.dump();
            // The server sends a name as well as a number, and the client's own table has to turn
            // that name into the same code. The lookup gives an optional, so a name the client
            // does not know compares unequal and fails here too.
            EXPECT_EQ(services::BackendErrorByName(failed.error.name), static_cast<services::BackendErrorCode>(code));
        }
    }
    // Closes the table against the server's own list: an endpoint that the server offers without a
    // row above fails by name, even though nothing else in the test would notice it.
    for (auto path : server::EndpointPaths()) EXPECT_TRUE(covered.contains(std::string(path))) << path << " has no contract";
}

// One player calls the whole list in order, so the functions are tested on a state that grows from
// row to row. The set-up gives that player currency, items, a fought angel and event tokens; what
// the player lacks, such as a guild, sky stones or a growth package, is just as deliberate, since
// many rows expect the refusal that follows from it.
TEST_F(Contract, EveryCloudFunctionTakesItsArgumentAndAnswersInItsConvention) {
    // The smallest successful answer: no payload, only the outcome and the server's time.
    // Functions that merely record or set something share it, whether their "error" is a boolean
    // or an integer.
    const std::set<std::string> reported{"error", "serverUtcTime"};
    // Shared by refreshLastDevice and refreshLastDeviceQA, so the two have to answer with the same
    // keys; a key added to one alone fails here.
    const std::set<std::string> deviceKeys{"error",        "serverUtcTime", "minAndroidVersionCode", "miniOSVersionCode",
                                           "minLoginCode", "IsMaintenance", "willOtherClose",
                                           "otherWasPlayingRecently", "needClose"};
    auto signedIn = SignIn(s, "contract-functions").data;
    const std::string ticket = signedIn["SessionTicket"];
    // The journal batches need owned items and balances.
    s.WithStore([&](server::Store& store) {
        const std::string player = signedIn["PlayerId"].get<std::string>();
        // The amounts cover the purchases below and what the batches spend after them. Of the 4000
        // GE, the wing takes 500 and the costume 3000, which leaves 500 for the rerolls and the
        // raid tickets. Of the 1000 FE, the wing body takes 100 and the upgrade batch 400.
        server::ChangeBalance(store, player, "GE", 4000);
        return server::ChangeBalance(store, player, "FE", 1000);
    });
    std::string costumeInstance;
    // The order is part of the set-up: costumeInstance is overwritten on each pass, so the costume
    // has to come last for its instance id to be the one kept. Adding an item at the end would
    // point the costume rerolls at the wrong instance.
    for (const char* item : {"wing_01", "costume_body_01"}) {
        // The price sent must equal the catalog's, or the purchase is refused; hence the choice
        // between 500 and 3000 by item.
        auto bought = s.Handle("/Client/PurchaseItem", {{"ItemId", item}, {"VirtualCurrency", "GE"},
                                                        {"Price", std::string(item) == "wing_01" ? 500 : 3000}}, ticket);
        ASSERT_TRUE(bought.ok) << item << ": " << bought.error.message;
        costumeInstance = bought.data["Items"][0]["ItemInstanceId"].get<std::string>();
    }
    // The wing body is paid in FE, unlike the two items above. Owning it is needed by the upgrade
    // rows, and it is also the reason why the openWingBody row expects a refusal.
    ASSERT_TRUE(s.Handle("/Client/PurchaseItem", {{"ItemId", "wing_body"}, {"VirtualCurrency", "FE"}, {"Price", 100}}, ticket).ok);
    // A batch with one wing reroll as the client reports it: the wing, its price in gems, and the
    // ranks rolled for the owned and equipment bonuses. wing_01 has to be a wing the player owns,
    // which the purchase above sees to.
    const json rerolls = json::array({{{"targetWingId", "wing_01"}, {"requiredGem", 50}, {"error", false},
                                       {"WingOwnedStatBonusInfo", {{"Stat1Rank", "D"}, {"Stat1SubRank", 1}, {"Stat2Rank", "E"}, {"Stat2SubRank", 0}}},
                                       {"WingEquipmentStatBonusInfo", {{"Stat1Rank", "E"}, {"Stat2Rank", "E"}, {"Stat3Rank", "E"}}}}});
    // One successful step of the wing body from level 0 to 1 for 400 feathers. previousLevel fits
    // a body that was just bought and not yet upgraded, so no earlier row may raise it; the single
    // upgradeWingBody call stands in a later table for that reason.
    const json upgrades = json::array({{{"error", false}, {"previousLevel", 0}, {"updatedLevel", 1}, {"isUpgradeSuccess", true},
                                        {"requiredFeather", 400}}});
    // The entry names the bought costume by its instance id, not by its item id. Its "error" is
    // the text "NONE_ERROR", whereas the two wing batches above carry a boolean false.
    const json costumeRerolls = json::array({{{"itemInstanceId", costumeInstance}, {"retSpendType", "GE"}, {"retSpendValue", 200},
                                              {"retAddBuff", {{"AddBuffType", "ATTACK"}, {"AddBuffValueRating", 1}, {"AddBuffValue", 100}}},
                                              {"error", "NONE_ERROR"}}});
    const json hotTime{{"HotTimeItemLimitContainerList", json::array()}};
    // The client's balances before a purgatory battle, shared by the purgatoryEnd and
    // purgatorySweep rows. Gold and Heart travel as decimal text and EnhanceStone as a number; the
    // mixture is part of the request's form.
    const json beforeAmount{{"Gold", "0"}, {"Heart", "0"}, {"EnhanceStone", 0}};
    // Uriel was fought before: a rank to sweep at.
    s.WithStore([&](server::Store& store) {
        // The insert names no columns, so its eleven values must follow the table's own column
        // order, and a column added to battle_mode_state breaks this line. The mode's name has to
        // match the "Uriel" that the sweepArenaOfFallenAngel row sends.
        store.Prepare("INSERT INTO battle_mode_state VALUES (?, 'fallen_angel_uriel', 0, 0, 0, 1, 9000, -1, 0, 0, 0)")
            .Bind(1, signedIn["PlayerId"].get<std::string>())
            .Run();
        return 0;
    });
    // The kill-count exchange spends from the server's count of the player's tokens.
    s.WithStore([&](server::Store& store) {
        // 500 earned and 0 spent is exactly the 500 that the purchargeEventItem row pays, so a
        // second exchange would find nothing left. The event name in the record has to be the same
        // as that row's eventID.
        server::SetReadOnlyValue(store, signedIn["PlayerId"].get<std::string>(), "event_kill_count_tokens",
                                 R"({"event": "DefaultEventKillCount", "earned": 500, "spent": 0, "at": 0})", 0);
        return 0;
    });
    // The gear functions need an aura and an orb of the player's own.
    s.WithStore([&](server::Store& store) {
        // Five copies of each are needed: the mergeOrb row reports a count of 5 for orb_01, and
        // mergeRune hands in five of rune_attack_01 at once. The instance ids get a prefix and the
        // item id, which keeps the three apart for one player.
        for (const char* id : {"aura_01", "orb_01", "rune_attack_01"})
            testsupport::InsertOwnedItem(store, signedIn["PlayerId"].get<std::string>(), std::string("contract-") + id, id,
                                         std::string(id) == "orb_01" ? "Orb" : std::string(id) == "aura_01" ? "Aura" : "Rune", 5);
        return 0;
    });
    // The keys common to the tower's answers. towerDeploy and towerAdvanceWithNoBattle give
    // exactly these, with the floor, the sums collected so far and the current rates.
    const std::set<std::string> towerKeys{"error", "collectedGems", "collectedFeathers", "collectedLatentAbilityStones",
                                          "currentFloor", "secondLeft", "rewardRate", "rewardFeatherRate",
                                          "rewardLatentAbilityStoneRate", "defenceRecords", "serverUtcTime"};
    // Refresh and retreat start from copies of the common set and add their own keys, so a key
    // added to towerKeys is expected of all four answers. Both share the deploy cooldown and the
    // daily limit; only retreat reports what was paid out.
    std::set<std::string> towerRefreshKeys = towerKeys, towerRetreatKeys = towerKeys;
    towerRefreshKeys.insert({"cooldownLeft", "cooldownDeployLeft", "dailyLimitLeft", "minAndroidVersion", "miniOSVersion"});
    towerRetreatKeys.insert({"rewardGem", "rewardFeather", "rewardLatentAbilityStone", "cooldownDeployLeft", "dailyLimitLeft"});
    // The form of a function's own refusal under the first convention. It differs from a script
    // error: the call succeeds, "error" is true, and reasonOfError says why. Rows that use it also
    // set refusedHere.
    const std::set<std::string> refused{"error", "reasonOfError", "serverUtcTime"};
    // Rows depend on the ones above them. registDeletePlayerAccount is followed at once by the
    // cancel, so the player is not left marked for deletion. runeDungeonStart comes before its
    // end, purgatoryStart stands twice because the end uses up the first entry before the sweep,
    // mergeOrb counts five orbs before levelUpOrbPromotion spends two, and addChatBlockList adds
    // the id that removeChatBlockList takes out. confirmStorePurchase buys the bundle for which
    // requestGemBonus then asks. A new row belongs after whatever it needs and must not spend what
    // later rows count on.
    std::vector<FunctionContract> contracts = {
        {"checkDeveloper", nullptr, {"error", "isDeveloper", "serverUtcTime"}, {}},
        {"defaultPlayerSetting", nullptr, {"error", "userData", "inventoryData", "serverUtcTime"}, {}},
        {"syncPlayerDataV2",
         {{"localCacheLost", false}, {"userData", "{}"}, {"progressValue", 0}, {"stageProgress", 0}, {"dps", 0},
          {"killedMobsForCurrentStage", 0}, {"syncOrigin", "contract"}, {"userEnchantScrollData", "{}"}},
         {"error", "isSyncVersionWrong", "syncVersion", "serverUtcTime"},
         {{nullptr, "InvalidParams"}, {{{"userData", 5}}, "InvalidParams"}}},
        {"syncPlayerInventoryData", {{"gemsChange", 0}, {"unsyncedGemChangeVersion", -1}, {"inventoryData", "{}"}},
         {"error", "isSyncVersionWrong", "syncVersion", "serverUtcTime", "gemBalance"},
         {{nullptr, "InvalidParams"}, {{{"gemsChange", 1.5}, {"unsyncedGemChangeVersion", 0}, {"inventoryData", "{}"}}, "InvalidParams"}}},
        {"setEmailLink", {{"idToCovered", ""}}, reported, {{nullptr, "InvalidParams"}, {{{"idToCovered", 5}}, "InvalidParams"}}},
        {"pushNotificationSetting", {{"isPushOff", false}, {"isPushNightOff", true}}, reported,
         {{nullptr, "InvalidParams"}, {{{"isPushOff", 1}, {"isPushNightOff", true}}, "InvalidParams"}}},
        {"joinToCheckDeletePlayerAccount", json::object(), {"error", "isDelete", "serverUtcTime"}, {}, false, true},
        {"registDeletePlayerAccount", json::object(), reported, {}, false, true},
        {"cancelDeletePlayerAccount", json::object(), reported, {}, false, true},
        {"netErrorLog", {{"error", 1}, {"reasonOfError", "r"}, {"errLog", "log"}}, reported, {{nullptr, "InvalidParams"}}},
        {"clientErrorLog", {{"device", "m_1"}, {"logs", json::array()}, {"errMsg", "e"}, {"stack", "s"}}, reported,
         {{nullptr, "InvalidParams"}}},
        {"gatchAchievementLog", {{"errLog", "x"}}, reported, {{nullptr, "InvalidParams"}}},
        {"achievementRewardLog", {{"errLog", "x"}}, reported, {{nullptr, "InvalidParams"}}},
        {"leaveLogBatchMerge", json::array({{{"Id", "a"}, {"BeforeCount", 2}, {"AfterCount", 1}}}), reported,
         {{nullptr, "InvalidParams"}}},
        {"uiPopupUpgradeLog", {{"prvChangeData", json::object()}, {"aftChangeData", json::object()}}, reported,
         {{nullptr, "InvalidParams"}}},
        {"guideMissionRewardLog", {{"logMessage", "x"}}, reported, {{nullptr, "InvalidParams"}}},
        {"purchaseGoldBundleLog", {{"logMessage", "x"}}, reported, {{nullptr, "InvalidParams"}}},
        {"getDailyRewardInfo", {{"isNewDaily", false}, {"isSpecialDaily", true}, {"isNewbiePackageDaily", false}, {"QA", false}},
         {"error", "dailyRewardTable", "userDailyRewardCount", "dailyRewardTicket", "serverUtcTime"},
         {{json::array(), "InvalidParams"}, {{{"isNewDaily", "true"}}, "InvalidParams"}}},
        {"getDailyReward", {{"isNewDaily", false}, {"isSpecialDaily", true}, {"isNewbiePackageDaily", false}, {"QA", false}},
         {"error", "itemId", "count", "serverUtcTime"}, {{json::array(), "InvalidParams"}}},
        {"refreshDailyPlaytime", {{"playtime", 0}, {"lastTimeDay", "2026-12-27"}}, {"error", "playtimeReward", "serverUtcTime"},
         {{nullptr, "InvalidParams"}, {{{"playtime", "0"}, {"lastTimeDay", "2026-12-27"}}, "InvalidParams"}}, false, true},
        {"receivePlaytimeReward",
         {{"rewardCount", 0}, {"rewardIndexes", json::array()}, {"playtime", 0}, {"lastTimeDay", "2026-12-27"}, {"QA", false}},
         {"error", "position", "addGemAmount", "addFeatherAmount", "serverUtcTime"},
         {{nullptr, "InvalidParams"},
          {{{"rewardCount", 1}, {"rewardIndexes", json::array()}, {"playtime", 0}, {"lastTimeDay", "2026-12-27"}}, "InvalidParams"}},
         false, true},
        {"requestFreeGemDailyLeftLimit", nullptr, {"error", "leftLimit", "serverUtcTime"}, {}},
        {"getFreeGemAds", nullptr, {"error", "gemCount", "nextFreeGemAdsTimeStamp", "leftLimit", "serverUtcTime"}, {}},
        // the contract's fresh player is at stage 0, owns no growth package and has no VIP points
        {"requestGrowthSupportFree", {{"growthSupportRewardId", "growth_support_00_10"}, {"index", 10}, {"QA", false}},
         {"error", "reasonOfError", "serverUtcTime"}, {{nullptr, "InvalidParams"}}, true},
        {"requestGrowthSupport",
         {{"growthSupportRewardId", "growth_support_01_10"}, {"index", 10}, {"packageNumber", 1}, {"QA", false}},
         {"error", "reasonOfError", "serverUtcTime"}, {{{{"index", 10}}, "InvalidParams"}}, true},
        {"requestVIPReward", json::object(), {"error", "reasonOfError", "serverUtcTime"}, {{json::array(), "InvalidParams"}}, true},
        {"requestSupplyBox", nullptr, {"error", "minPassed", "serverUtcTime"}, {}},
        {"requestSupplyBoxResult",
         {{"prvGold", "0"}, {"nowGold", "0"}, {"minsPassedServer", 0}, {"minsPassedLocal", 0}, {"finalSupplyBoxIncome", "0"},
          {"receiveGold", "0"}},
         {"error", "serverUtcTime"},
         {{nullptr, "InvalidParams"},
          {{{"prvGold", "0"}, {"nowGold", "0"}, {"minsPassedServer", 0}, {"minsPassedLocal", 0}, {"finalSupplyBoxIncome", "0"},
            {"receiveGold", "-5"}},
           "InvalidParams"}}},
        {"requestAttendanceEventInfo", {{"QA", false}}, {"error", "attendanceEventInfo", "lastAttendanceTimeStamp", "serverUtcTime"},
         {{json::array(), "InvalidParams"}}},
        {"requestAttendanceEventReward", {{"selectedRewardIndex", 0}, {"QA", false}},
         {"error", "itemId", "itemCode", "count", "lastAttendanceTimeStamp", "serverUtcTime"}, {{nullptr, "InvalidParams"}}},
        {"updateLocTimeValAndHotTimeDrops", {{"localTimeValue", 9}, {"HotTimeItemLimitContainerList", json::array()}},
         {"error", "currentFeatherAmount", "currentRuneDustAmount", "currentLatentAbilityStoneAmount", "serverUtcTime"},
         {{nullptr, "InvalidParams"}, {{{"localTimeValue", 40}}, "InvalidParams"}}},
        {"logHotTimeEventDrops", {{"dropInfo", "Dropped Item : gem / Count : 3 / Stage : 120"}}, {"error", "serverUtcTime"},
         {{nullptr, "InvalidParams"}}},
        {"timeNamingGetCurrentReward", {{"isQa", false}, {"indexes", {1}}},
         {"error", "granted", "rewards", "serverUtcTime"}, {{nullptr, "InvalidParams"}, {{{"indexes", 1}}, "InvalidParams"}}},
        {"setNamingTitle", {{"isQa", false}, {"index", -1}}, {"error", "serverUtcTime", "titleKey"},
         {{nullptr, "InvalidParams"}, {{{"index", "1"}}, "InvalidParams"}}},
        // the chain's second row pays gold
        {"guideMissionReward", {{"isQa", false}, {"position", 1}}, {"count", "error", "itemType", "serverUtcTime"},
         {{nullptr, "InvalidParams"}, {{{"position", "1"}}, "InvalidParams"}}},
        // the contract player's first mail holds the welcome gems
        {"requestAttachedItem", {{"mailId", 1}}, {"error", "itemId", "count", "serverUtcTime"},
         {{nullptr, "InvalidParams"}, {{{"mailId", "1"}}, "InvalidParams"}}},
        {"requestAttachedItemAll", nullptr, {"error", "receiveItemList", "serverUtcTime"}, {}},
        {"requestDeleteMail", {{"mailId", 99}}, reported, {{nullptr, "InvalidParams"}}},
        {"requestAttachedItemSystemMailItemAll", nullptr, {"error", "receiveItemList", "updatedSystemPost", "serverUtcTime"}, {}},
        {"requestDeleteSystemMail", {{"mailId", 99}}, {"error", "updatedSystemPost", "serverUtcTime"},
         {{nullptr, "InvalidParams"}}},
        {"oneTimeReward", {{"id", "YT10"}}, {"error", "rewardGem", "rewardGold", "serverUtcTime"},
         {{nullptr, "InvalidParams"}, {{{"id", 5}}, "InvalidParams"}}},
        {"refreshLastDevice", {{"isForLogin", true}, {"deviceTag", "Pixel_a1"}}, deviceKeys,
         {{nullptr, "InvalidParams"}, {{{"isForLogin", 1}, {"deviceTag", "t"}}, "InvalidParams"},
          {{{"isForLogin", true}, {"deviceTag", ""}}, "InvalidParams"}}},
        {"refreshLastDeviceQA", {{"isForLogin", false}, {"deviceTag", "Pixel_a1"}}, deviceKeys,
         {{{{"isForLogin", false}}, "InvalidParams"}}},
        {"updateVirtualServer", {{"serverId", "02"}}, {"error", "serverId", "serverUtcTime"},
         {{nullptr, "InvalidParams"}, {{{"serverId", "2"}}, "InvalidParams"}, {{{"serverId", 2}}, "InvalidParams"}}},
        {"getGameEventInfo", {{"QA", false}}, {"error", "eventProcess", "serverUtcTime"}, {}, false, true},
        {"purchargeEventItem",
         {{"eventID", "DefaultEventKillCount"}, {"eventSubId", {0}}, {"intput_Cost_Count", 500}, {"isConsumable", true},
          {"QA", false}},
         {"error", "cost_Type", "cost_count", "outValues", "rewardItems", "serverUtcTime"},
         {{nullptr, "InvalidParams"},
          {{{"eventID", "DefaultEventKillCount"}, {"eventSubId", {0}}, {"intput_Cost_Count", -1}}, "InvalidParams"}},
         false, true},
        {"resetEvent", {{"eventID", "BingoEvent"}, {"QA", false}}, {"error", "serverUtcTime"},
         {{nullptr, "InvalidParams"}, {{{"eventID", 6}}, "InvalidParams"}}, false, true, false, -10000},
        // the packaged comeback event ended before the contract's day
        {"requestComebackEventReward", nullptr, {"error", "reasonOfError", "serverUtcTime"}, {}, true},
        {"resetWingStat_Simplify", {{"history", rerolls}, {"QA", false}}, {"error", "requiredGem", "wingStatList", "serverUtcTime"},
         {{nullptr, "InvalidParams"}, {{{"history", json::array()}}, "InvalidParams"}}},
        {"upgradeWingBody_Simplify",
         {{"history", upgrades}, {"QA", false}, {"hotTimeFeather", 0}, {"HotTimeItemLimitContainerList", json::array()}},
         {"error", "remainingFeather", "updatedLevel", "upgradeResults", "serverUtcTime"},
         {{nullptr, "InvalidParams"}, {{{"history", upgrades}}, "InvalidParams"}}},
        {"getSupportPortalToken",
         {{"appLanguage", "en"}, {"deviceId", std::string(64, 'a')}, {"deviceModel", "Pixel 8"},
          {"systemLanguage", "English"}, {"operatingSystem", "Android OS 14"}, {"server", "Android, DEFAULT"}},
         {"error", "token", "serverUtcTime"},
         {{nullptr, "InvalidParams"}, {{{"appLanguage", "en"}}, "InvalidParams"}}},
        {"refreshCostumeAddBuff_Simplify",
         {{"history", costumeRerolls}, {"QA", false}, {"hotTimeLatentAbilityStone", 0}, {"HotTimeItemLimitContainerList", json::array()}},
         {"error", "remainCostValue", "addBuffList", "serverUtcTime"},
         {{nullptr, "InvalidParams"}, {{{"history", {{{"itemInstanceId", costumeInstance}}}}}, "InvalidParams"}},
         false, true},
        {"runeDungeonRefresh", {{"QA", false}}, {"error", "dailyLimitLeft", "unlockedRuneFloor", "clearedRuneFloor", "serverUtcTime"},
         {{json::array(), "InvalidParams"}}},
        {"runeDungeonStart", {{"QA", false}}, reported, {{json::array(), "InvalidParams"}}},
        {"runeDungeonEnd", {{"didWin", false}, {"floor", 1}, {"QA", false}},
         {"error", "requiredGem", "rewardRunes", "isNew", "rewardRuneDust", "serverUtcTime"}, {{json::array(), "InvalidParams"}}},
        {"runeDungeonSweep", {{"floor", 1}, {"loopNumber", 1}, {"QA", false}}, {"error", "reasonOfError", "serverUtcTime"},
         {{json::array(), "InvalidParams"}}, true},
        {"runeDungeonFloorUnlock",
         {{"targetFloor", 2}, {"QA", false}, {"hotTimeRuneDust", 0}, {"HotTimeItemLimitContainerList", json::array()}},
         {"error", "reasonOfError", "serverUtcTime"}, {{json::array(), "InvalidParams"}}, true},
        {"refreshPurgatory", {{"QA", false}}, {"error", "leftEnterCount", "clearedFloor", "serverUtcTime"},
         {{json::array(), "InvalidParams"}}, false, true},
        {"purgatoryStart", {{"QA", false}, {"floor", 0}, {"Count", 1}}, reported, {{json::array(), "InvalidParams"}}, false, true},
        {"purgatoryEnd", {{"isWin", true}, {"QA", false}, {"floor", 0}, {"beforeAmount", beforeAmount}},
         {"error", "RewardItemId", "RewardItemCount", "FirstClearItemId", "FirstClearItemCount", "exEnterCost", "serverUtcTime"},
         {{json::array(), "InvalidParams"}}, false, true},
        // a sweep of the floor just cleared
        {"purgatoryStart", {{"QA", false}, {"floor", 0}, {"Count", 1}}, reported, {}, false, true},
        {"purgatorySweep", {{"QA", false}, {"floor", 0}, {"beforeAmount", beforeAmount}, {"count", 1}},
         {"error", "RewardItemId", "RewardItemCount", "exEnterCost", "serverUtcTime"}, {{json::array(), "InvalidParams"}}, false, true},
        {"refreshArenaOfFallenAngel", {{"QA", false}, {"FallenAngelType", "Mechael"}, {"resetDate", "12/27/2026"}},
         {"error", "scoreRank", "leftEnterCount", "rewardCount", "currentCurrency", "keyOfAngel", "serverUtcTime"}, {}, false, true},
        {"startArenaOfFallenAngel", {{"QA", false}, {"FallenAngelType", "Mechael"}}, reported, {}, false, true},
        {"endArenaOfFallenAngel",
         {{"QA", false}, {"FallenAngelType", "Mechael"}, {"score", 0}, {"scoreRank", 0}, {"damage", "0"}, {"didQuit", true}},
         {"error", "rewardCount", "serverUtcTime"}, {}, false, true},
        {"sweepArenaOfFallenAngel", {{"QA", false}, {"FallenAngelType", "Uriel"}, {"clearCount", 1}},
         {"error", "leftEnterCount", "rewardCount", "serverUtcTime"}, {}, false, true},
        {"mergeAura", {{"auraUpgradeInfoList", json::array({{{"ItemId", "aura_01"}, {"ReinforceTryCount", 1}, {"AddReinforceLevel", 1}}})}, {"QA", false}},
         {"error", "consumeItem", "serverUtcTime"},
         {{nullptr, "InvalidParams"}, {{{"auraUpgradeInfoList", json::array()}}, "InvalidParams"}}},
        // not at its cap
        {"consumeAura", {{"auraItemId", "aura_01"}}, {"error", "reasonOfError", "balanceChange", "serverUtcTime"},
         {{nullptr, "InvalidParams"}}, true},
        {"consumeAllAura", nullptr, {"error", "balanceChange", "serverUtcTime"}, {}},
        {"leaveLogBatchRefund", {{"batchRefundData", json::array({{{"Id", "aura_01"}, {"refundGem", 100}}})}, {"totalRefundGem", 100}, {"beforeGem", 0}},
         reported, {{nullptr, "InvalidParams"}}},
        {"levelUpOrbReinforce", {{"OrbReinforceLvUpReqList", json::array({{{"id", "orb_01"}, {"prevLevel", 1}, {"currLevel", 2}}})}},
         {"error", "orbLvUpInfolist", "serverUtcTime"}, {{nullptr, "InvalidParams"}}, false, true},
        // the contract's five copies of orb_01, before the promotion spends two
        {"mergeOrb", {{"UpdateInfos", json::array({{{"Id", "orb_01"}, {"Count", 5}, {"IsNew", false}}})}}, {},
         {{nullptr, "InvalidParams"}, {{{"UpdateInfos", json::array({{{"Id", "orb_01"}}})}}, "InvalidParams"}}, false, false, false, 0, "error",
         true},
        {"levelUpOrbPromotion", {{"IsQA", false}, {"Id", "orb_01"}, {"Level", 1}, {"Count", 0}},
         {"error", "id", "level", "count", "serverUtcTime"}, {{nullptr, "InvalidParams"}}, false, true},
        {"orbMergeLock", {{"IsQA", false}, {"Id", "orb_01"}, {"MergeLock", true}}, {"error", "id", "mergeLock", "serverUtcTime"},
         {{nullptr, "InvalidParams"}, {{{"Id", "orb_01"}, {"MergeLock", 1}}, "InvalidParams"}}, false, true},
        // enchant scrolls, accessories and the knight road, for a player without scrolls, sky stones or embers
        {"getEnchantSlotData", nullptr, reported, {}},
        {"updateEnchantScrollInventory",
         {{"TimeStamp", 0}, {"IsNewWeaponScrollObtained", false}, {"IsNewClassScrollObtained", false},
          {"IsNewMercenaryScrollObtained", false}, {"OwnedScrollList", json::array()}},
         reported,
         {{nullptr, "InvalidParams"},
          {{{"TimeStamp", 0}, {"IsNewWeaponScrollObtained", false}, {"IsNewClassScrollObtained", false},
            {"IsNewMercenaryScrollObtained", false}, {"OwnedScrollList", json::array({{{"Id", "WeaponScroll_01"}, {"Count", -1}}})}},
           "InvalidParams"}}},
        {"logEnchantScrollDrops", {{"dropInfo", "Dropped Item : WeaponScroll_01 / Stage : 3 / "}, {"scrollInventoryFullInfo", "Full Inventory {  }"}},
         reported, {{nullptr, "InvalidParams"}}},
        {"updateEnchantStatSlot",
         {{"IsQA", false}, {"hotTimeRuneDust", 0}, {"rank", "X"}, {"enchantEquipment", "weapon"}, {"topRankedEquipment", ""},
          {"scrollInventory", {{"TimeStamp", 0}, {"IsNewWeaponScrollObtained", false}, {"IsNewClassScrollObtained", false},
                               {"IsNewMercenaryScrollObtained", false}, {"OwnedScrollList", json::array()}}}},
         refused, {{nullptr, "InvalidParams"}}, true},
        {"confirmEnchantStat", nullptr, refused, {}, true},
        {"grantAccessory", {{"isQA", false}, {"openAccessoryId", "Accessory_Necklace_01"}, {"prevAccessoryId", ""}, {"isFirstItem", true}},
         {"Error", "ItemInstance", "serverUtcTime"}, {{nullptr, "InvalidParams"}}, false, true, false, 0, "Error"},
        {"levelUpAccessory", {{"isQA", false}, {"id", "Accessory_Necklace_01"}, {"levelUpCount", 1}}, {"Error", "serverUtcTime"},
         {{nullptr, "InvalidParams"}, {{{"id", "Accessory_Necklace_01"}, {"levelUpCount", 0}}, "InvalidParams"}}, false, true, false,
         static_cast<int>(game::NetWorkErrorCode::NOT_ENOUGH_COST), "Error"},
        {"reinforceKnightRoadTorch", {{"isQa", false}, {"TorchReinforceInfo", json::array({{{"option", "ATTACK"}, {"levelUpCount", 1}}})}},
         reported, {{nullptr, "InvalidParams"}, {{{"TorchReinforceInfo", json::array()}}, "InvalidParams"}}, false, true, false,
         static_cast<int>(game::NetWorkErrorCode::NOT_ENOUGH_COST)},
        {"levelUpKnightRoadPromotion", {{"isQa", false}}, reported, {{json::array(), "InvalidParams"}}, false, true, false,
         static_cast<int>(game::NetWorkErrorCode::NOT_OPEN_CONTENT)},
        // the guild and moderation functions, for a player in no guild and without the moderator right
        {"guildCreate",
         {{"guildName", "Contract"}, {"guildFlagIndex", 0}, {"guildNotice", ""}, {"isPrivate", false},
          {"requiredStageProgress", 1}, {"guildMasterName", "c"}, {"guildMasterStageProgress", 1}},
         refused, {{{{"guildName", 5}}, "InvalidParams"}}, true},
        {"guildDelete", nullptr, refused, {}, true},
        {"guildMasterTransfer", {{"newGuildMasterId", "NONE"}}, refused, {{{{"newGuildMasterId", 1}}, "InvalidParams"}}, true},
        {"guildGetApplicantList", nullptr, refused, {}, true},
        {"guildApplicantAccept", {{"applicantId", "NONE"}, {"isQa", false}}, refused, {}, true},
        {"guildApplicantRefuse", {{"applicantId", "NONE"}}, refused, {}, true},
        {"guildGetKickList", nullptr, refused, {}, true},
        {"guildKickMember", {{"memberId", "NONE"}, {"memberName", "n"}}, refused, {}, true},
        {"guildKickCancel", {{"memberId", "NONE"}}, refused, {}, true},
        {"guildSettingEdit", {{"guildNotice", ""}, {"guildFlagIndex", 0}, {"requiredStageProgress", 1}, {"isPrivate", false}},
         refused, {{{{"isPrivate", 1}}, "InvalidParams"}}, true},
        {"guildJoin", {{"guildId", "NONE"}, {"userName", "n"}, {"userStageProgress", 1}, {"isQa", false}}, refused, {}, true},
        {"guildPrivateJoin", {{"guildId", "NONE"}, {"userName", "n"}, {"userStageProgress", 1}}, refused, {}, true},
        {"guildPrivateJoinCancel", {{"guildId", "NONE"}}, {"error", "applyGuildList", "serverUtcTime"}, {}},
        {"guildLeave", nullptr, refused, {}, true},
        {"guildSearchWithId", {{"guildId", "NONE"}, {"isQa", false}}, refused, {}, true},
        {"guildGetRecommendation", {{"QA", false}},
         {"error", "guildList", "applyGuildList", "leftGuildJoinTime", "serverUtcTime"}, {}},
        {"guildRefresh", {{"userName", "n"}, {"userStageProgress", 1}, {"skipUpdateCache", false}, {"isQa", false}},
         {"error", "guildManagementData", "memberList", "applicantList", "serverTimeStamp", "serverUtcTime"}, {}},
        {"guildFreeDonate", {{"QA", false}}, refused, {}, true},
        {"guildDonate", {{"donateAmount", 100}, {"QA", false}}, refused, {{{{"donateAmount", "100"}}, "InvalidParams"}}, true},
        {"guildUpgradeRelic", {{"targetGuildRelicId", "guild_relic_01"}, {"upgradeCount", 1}}, refused,
         {{{{"targetGuildRelicId", "guild_relic_01"}, {"upgradeCount", 0}}, "InvalidParams"}}, true},
        {"developerGrant", {{"grant", "gem"}, {"max", false}}, refused, {}, true},
        {"guildGetRank", nullptr,
         {"error", "guildRankList", "guildNameList", "guildManagementData", "myGuildRank", "myGuildScore", "serverUtcTime"}, {}},
        {"requestChatBan", {{"targetPlayfabId", "NONE"}, {"chatLog", "\n"}}, refused, {{nullptr, "InvalidParams"}}, true},
        {"requestChatBanCancel", {{"targetPlayfabId", "NONE"}}, refused, {{nullptr, "InvalidParams"}}, true},
        {"requestChatLog", {{"targetPlayfabId", "NONE"}}, refused, {{nullptr, "InvalidParams"}}, true},
        {"addChatBlockList", {{"targetId", "BLOCKED"}, {"targetNickname", "n"}},
         {"error", "updatedChatBlockData", "serverUtcTime"}, {{nullptr, "InvalidParams"}}},
        {"removeChatBlockList", {{"targetId", "BLOCKED"}}, {"error", "updatedChatBlockData", "serverUtcTime"},
         {{nullptr, "InvalidParams"}}},
        {"confirmStorePurchase",
         {{"productId", "bundle_gem_01"}, {"receipt", server::IssueStoreReceipt(kStoreKey, "bundle_gem_01", "contract-1")}},
         {"error", "grantedItems", "serverUtcTime"},
         {{nullptr, "InvalidParams"}, {{{"productId", "bundle_gem_01"}, {"receipt", 5}}, "InvalidParams"}}},
        {"requestGemBonus", {{"purchasedGemBundleId", "bundle_gem_01"}},
         {"error", "updatedPurchasedGemBundleList", "bonusGemAmount", "serverUtcTime"},
         {{nullptr, "InvalidParams"}, {{{"purchasedGemBundleId", 1}}, "InvalidParams"}}},
        {"checkLimitedPackageAvailable", {{"targetPackageId", "bundle_package_basic_02"}}, reported,
         {{nullptr, "InvalidParams"}}},
        {"checkDailyWeeklyPackageAvailableV2", nullptr,
         {"error", "dailyPackage1Avail", "dailyPackage3Avail", "weeklyPackage1Avail", "weeklyPackage3Avail", "serverUtcTime"},
         {}},
        {"useDailyWeeklyPackageIfAvailV2", {{"targetPackageId", "bundle_package_daily"}, {"askForUsing", false}}, reported,
         {{nullptr, "InvalidParams"}, {{{"targetPackageId", "bundle_package_daily"}, {"askForUsing", "yes"}}, "InvalidParams"}}},
        {"addTimePackageProgress", {{"isQA", false}, {"packageId", "bundle_package_time_limit_01"}},
         {"error", "TargetTime", "serverUtcTime"}, {{nullptr, "InvalidParams"}}, false, true},
        {"checkTimePackageFree", {{"packageId", "bundle_package_time_limit_01"}}, {}, {{nullptr, "InvalidParams"}}, false,
         false, true},
        {"updatePurchaseDungeonPass", {{"isQA", false}, {"pid", "bundle_dungeon_pass_sepcial"}},
         {"error", "reasonOfError", "serverUtcTime"}, {{nullptr, "InvalidParams"}}, true},
        {"n_ArenaRefresh", {{"QA", false}},
         {"error", "starLastVersion", "arenaLastVersion", "minAndroidVersion", "miniOSVersion", "IsMaintenance",
          "MaintenanceEndTime", "serverUtcTime"},
         {{json::array(), "InvalidParams"}, {{{"QA", 1}}, "InvalidParams"}}, false, true},
        {"n_GetArenaReward", {{"QA", false}, {"starLastVersion", 0}, {"arenaLastVersion", 0}},
         {"error", "arenaPlayingInfo", "arenaData", "nowHightRank", "prvHightRank", "serverUtcTime"},
         {{{{"QA", false}}, "InvalidParams"}}, false, true},
        {"n_BuyTicketBuyCount", {{"QA", false}}, {"error", "arenaPlayingInfo", "requiredGem", "serverUtcTime"},
         {{nullptr, "InvalidParams"}}, false, true},
        // nobody of that id to fight, no battle started to end
        {"n_ArenaStart", {{"opponentId", "nobody"}, {"QA", false}}, {"error", "serverUtcTime"},
         {{{{"QA", false}}, "InvalidParams"}}, false, true, false, -10209},
        {"n_ArenaEndPlayer", {{"didWin", true}, {"userId", "nobody"}, {"QA", false}}, {"error", "serverUtcTime"},
         {{{{"didWin", 1}, {"userId", "x"}}, "InvalidParams"}}, false, true, false, -10203},
        {"n_ArenaEndEnemy", {{"didWin", true}, {"userId", "nobody"}, {"QA", false}}, {"error", "serverUtcTime"},
         {{{{"didWin", true}}, "InvalidParams"}}, false, true, false, -10203},
        {"towerRefresh", {{"QA", false}}, towerRefreshKeys, {{json::array(), "InvalidParams"}, {{{"QA", "no"}}, "InvalidParams"}}},
        {"towerRefreshFloors", {{"QA", false}}, {"error", "floorPlayers", "serverUtcTime"}, {{json::array(), "InvalidParams"}}},
        {"towerDeploy", {{"QA", false}}, towerKeys, {{json::array(), "InvalidParams"}}},
        {"towerAdvanceWithNoBattle", {{"QA", false}}, towerKeys, {{json::array(), "InvalidParams"}}},
        {"towerBattleStart", {{"opponentId", "nobody"}, {"QA", false}}, {"error", "reasonOfError", "serverUtcTime"},
         {{{{"QA", false}}, "InvalidParams"}}, true},
        {"towerBattleEnd", {{"isWin", true}, {"QA", false}}, {"error", "reasonOfError", "serverUtcTime"},
         {{{{"isWin", "true"}}, "InvalidParams"}}, true},
        {"towerRetreat", {{"QA", false}}, towerRetreatKeys, {{json::array(), "InvalidParams"}}},
    };
    // mergeRune consumes five runes, and the player owns exactly five of this one. A list with a
    // single rune is the malformed argument in the same row.
    const json fiveRunes = json::array({"rune_attack_01", "rune_attack_01", "rune_attack_01", "rune_attack_01", "rune_attack_01"});
    // The slot row comes first, while the player still has all five runes, and the merge after it.
    // That merge may succeed or fail by chance, so the contract checks only that isSuccess and
    // newRuneId are present, not their values. The last two rows are well-formed requests that the
    // function itself refuses.
    const std::vector<FunctionContract> runeContracts = {
        {"saveRuneEquipSlot", {{"runeIdList", json::array({"rune_attack_01"})}}, reported,
         {{nullptr, "InvalidParams"}, {{{"runeIdList", "rune_attack_01"}}, "InvalidParams"}}},
        {"mergeRune", {{"selectedRuneIdList", fiveRunes}}, {"error", "isSuccess", "newRuneId", "serverUtcTime"},
         {{nullptr, "InvalidParams"}, {{{"selectedRuneIdList", json::array({"rune_attack_01"})}}, "InvalidParams"}}},
        // no rune dust
        {"upgradeRune", {{"runeId", "rune_attack_01"}, {"hotTimeRuneDust", 0}}, {"error", "reasonOfError", "serverUtcTime"},
         {{nullptr, "InvalidParams"}, {{{"runeId", 5}}, "InvalidParams"}}, true},
        // no conversion price for the rank
        {"convertRune", {{"selectedRuneId", "rune_attack_01"}, {"hotTimeRuneDust", 0}}, {"error", "reasonOfError", "serverUtcTime"},
         {{nullptr, "InvalidParams"}}, true},
    };
    // Appended rather than run on their own, so the rows of the smaller tables go through the same
    // checks and count towards the same coverage. They run after the whole main table, for the
    // same player.
    contracts.insert(contracts.end(), runeContracts.begin(), runeContracts.end());
    // A single reroll without locks: lockStatCount is 0 and the five lock flags are false. The
    // count and the flags say the same thing twice, and the request is valid only while they
    // agree.
    const json noLocks{{"targetWingId", "wing_01"},         {"lockStatCount", 0},           {"isLockOwnedStat1", false},
                       {"isLockOwnedStat2", false},         {"isLockEquipmentStat1", false}, {"isLockEquipmentStat2", false},
                       {"isLockEquipmentStat3", false},     {"QA", false}};
    // The same request with a count of 1 and still no flag set. It must be refused as
    // InvalidParams, since the number of locks would otherwise be whatever the client claims.
    json miscounted = noLocks;
    miscounted["lockStatCount"] = 1;
    // A complete reroll request for the costume bought above. costumeType, itemId and
    // ItemInstanceId all describe the same body costume, and the function has to find them in
    // agreement.
    const json costumeReroll{{"isQA", false},           {"costumeType", "Body"},      {"ItemInstanceId", costumeInstance},
                             {"LA_Value", 0},           {"itemId", "costume_body_01"}, {"removeBuffList", json::array()},
                             {"hotTimeLatentAbilityStone", 0}, {"HotTimeItemLimitContainerList", json::array()}};
    // Changes only the type, so the request now calls a body costume a hat. The refusal shows that
    // the type is checked against the item and not taken as sent.
    json hat = costumeReroll;
    hat["costumeType"] = "Hat";
    // These run after the batch forms of the same actions. The body is already at level 1 by then,
    // and upgradeWingBody tries one more step; its outcome may go either way, so the row asks for
    // the keys isUpgradeSuccess and updatedLevel and leaves their values open.
    const std::vector<FunctionContract> wingContracts = {
        {"resetWingStat", noLocks, reported, {{nullptr, "InvalidParams"}, {miscounted, "InvalidParams"}}},
        // the contract's player bought the body
        {"openWingBody", {{"QA", false}}, {"error", "reasonOfError", "serverUtcTime"}, {{nullptr, "InvalidParams"}}, true},
        {"upgradeWingBody", {{"QA", false}, {"hotTimeFeather", 0}},
         {"error", "remainingFeather", "isUpgradeSuccess", "updatedLevel", "serverUtcTime"}, {{nullptr, "InvalidParams"}}},
        {"refreshCostumeAddBuff", costumeReroll, {"error", "customData", "remainCostValue", "serverUtcTime"},
         {{nullptr, "InvalidParams"}, {hat, "InvalidParams"}}, false, true},
    };
    contracts.insert(contracts.end(), wingContracts.begin(), wingContracts.end());
    // Gold and heart weights are sent as text and the gem and ticket weights as numbers, the same
    // mixture as in the purgatory balances.
    const json raidWeights{{"goldRewardWeight", "0"}, {"heartRewardWeight", "0"}, {"gemRewardWeight", 0}, {"raidTicketRewardWeight", 0}};
    const std::set<std::string> raidRefreshKeys{"error", "ticketRaid", "gemBalance", "dailyLimitLeft", "hourPassed", "dayPassed", "currentTimestampHour",
                                               "currentTimestampDay", "minAndroidVersion", "miniOSVersion", "raidRewards",
                                               "serverUtcTime"};
    // What the host gets when a raid ends. Only raidEnd is expected to answer so here; raidLeave
    // comes after it, when the raid is already over, and gets the refusal form instead.
    const std::set<std::string> raidReportKeys{"error", "settled", "isWin", "raidRewards", "serverUtcTime"};
    const std::set<std::string> refusedKeys{"error", "reasonOfError", "serverUtcTime"};
    // The first rows tell one story: the player opens a room, fails to join that of a host who
    // does not exist, starts the raid alone, ends it, and is refused when leaving afterwards.
    // Changing their order changes the answers. purchaseRaidTicket accepts 100 and refuses 0 and
    // 10001, values that are outside the range, as well as an amount sent as text.
    const std::vector<FunctionContract> raidContracts = {
        {"raidRefresh", raidWeights, raidRefreshKeys, {{json::array(), "InvalidParams"}}},
        // a room of one: opened, started and ended by its host
        {"raidOpen", nullptr, {"error", "raidIndex", "serverUtcTime"}, {{json::array(), "InvalidParams"}}},
        {"raidJoin", {{"hostPlayerId", "nobody"}, {"hostRaidIndex", 1}}, refusedKeys,
         {{{{"hostPlayerId", 5}, {"hostRaidIndex", 1}}, "InvalidParams"}}, true},
        {"raidStart", {{"floor", 1}}, {"error", "serverUtcTime"}, {{json::array(), "InvalidParams"}}},
        {"raidEnd", {{"willGetReward", true}, {"skillUseCount", 0}, {"score", "0"}}, raidReportKeys,
         {{{{"willGetReward", "yes"}}, "InvalidParams"}}},
        {"raidLeave", {{"willGetReward", false}, {"skillUseCount", 0}, {"score", "0"}}, refusedKeys, {}, true},
        {"purchaseRaidTicket", {{"amount", 100}}, {"error", "ticketRaid", "gemBalance", "serverUtcTime"},
         {{{{"amount", 0}}, "InvalidParams"}, {{{"amount", 10001}}, "InvalidParams"}, {{{"amount", "100"}}, "InvalidParams"}}},
        {"guildRaidRefresh", {{"QA", false}},
         {"error", "dailyLimitLeft", "currentSeason", "score", "minAndroidVersion", "miniOSVersion", "lastSeasonRewardGem",
          "lastSeasonRewardExp", "lastSeasonRewardGuildToken", "guildRankList", "serverUtcTime"},
         {{json::array(), "InvalidParams"}}},
        // the contract's player has no guild
        {"guildRaidOpen", {{"QA", false}}, refusedKeys, {{json::array(), "InvalidParams"}}, true},
        {"guildRaidJoin", {{"hostPlayerId", "nobody"}, {"hostGuildRaidIndex", 1}, {"QA", false}}, refusedKeys,
         {{{{"hostPlayerId", "nobody"}}, "InvalidParams"}}, true},
        {"guildRaidStart", nullptr, refusedKeys, {{json::array(), "InvalidParams"}}, true},
        {"guildRaidEnd",
         {{"willGetReward", true}, {"score", 0}, {"participantList", json::array()}, {"participantScoreList", json::array()},
          {"season", 0}, {"skillUseCount", 0}, {"checkTimeStampForChanges", true}},
         refusedKeys, {{{{"willGetReward", 1}}, "InvalidParams"}}, true},
        {"guildRaidLeave", {{"willGetReward", true}, {"season", 0}, {"personalScore", 0}, {"skillUseCount", 0}}, refusedKeys,
         {{{{"willGetReward", 1}}, "InvalidParams"}}, true},
    };
    // The last table to be added; rows inserted into contracts after this point but before the
    // loop would still run, and later than everything above.
    contracts.insert(contracts.end(), raidContracts.begin(), raidContracts.end());
    // Filled with the function names as the rows run and compared with the server's list at the
    // end. A name that stands twice, such as purgatoryStart, simply counts once.
    std::set<std::string> covered;
    // a battle is won only some time after its start: the server's clock moves on before each end
    const std::set<std::string> battleEnds{"runeDungeonEnd", "purgatoryEnd", "n_ArenaEndPlayer", "towerBattleEnd"};
    for (const auto& c : contracts) {
        covered.insert(c.function);
        // The minute is added before the call and never taken back, so later rows run at a later
        // time. Each of the four names has one row, which makes four minutes in all. A new
        // function that ends a won battle belongs in battleEnds, or its win comes at the very
        // moment of its start.
        if (battleEnds.count(c.function)) clock.now += std::chrono::minutes(1);
        auto reply = Script(s, ticket, c.function, c.argument);
        // An ok reply says only that the call reached the function. A script error arrives inside
        // an ok reply under the key "Error", which is why the next line looks for that separately.
        ASSERT_TRUE(reply.ok) << c.function;
        EXPECT_FALSE(reply.data.contains("Error")) << c.function << " " << reply.data.dump();
        const json& result = reply.data["FunctionResult"];
        EXPECT_EQ(Keys(result), c.resultKeys) << c.function << " " << result.dump().substr(0, 200);
        // The two bare forms have to be decided first. Below them the result is read by key, and
        // the constant operator[] works only on an object that has that key; a bare true or number
        // would throw there.
        if (c.bareBoolean) {
            EXPECT_TRUE(result.is_boolean()) << c.function;
        } else if (c.bareInteger) {
            EXPECT_EQ(result, c.integerCode) << c.function;
        } else if (c.integerError) {
            // The expected code is 0 unless the row names another, so a row either proves success
            // or pins one exact refusal. errorKey is "error" except for the accessory functions,
            // which write "Error".
            EXPECT_EQ(result[c.errorKey], c.integerCode) << c.function;
        } else {
            // Asserted before the value is read, because get<bool> throws on an integer. It also
            // catches a function that answers in the integer convention while its row promises a
            // boolean.
            ASSERT_TRUE(result["error"].is_boolean()) << c.function;
            // Compares both ways: a function that unexpectedly succeeds for this player fails the
            // contract just as one that unexpectedly refuses.
            EXPECT_EQ(result["error"].get<bool>(), c.refusedHere) << c.function;
        }
        // The malformed arguments follow the good call and go to the same player, so they must be
        // turned down for their form alone. They are null, an array where an object belongs, or an
        // object with a missing, mistyped or out-of-range field.
        for (const auto& [argument, name] : c.scriptErrors) {
            auto failed = Script(s, ticket, c.function, argument);
            ASSERT_TRUE(failed.ok);
            // the client turns the script error's name into the backend error of that code
            EXPECT_EQ(failed.data["Error"]["Error"], name) << c.function;
            EXPECT_TRUE(failed.data["Error"]["Message"].is_string());
            // Holds for a null result and also for a missing key, since reading a key from a
            // non-constant JSON object inserts null. Either way the client finds no result beside
            // the error.
            EXPECT_TRUE(failed.data["FunctionResult"].is_null());
            // The client looks the name up in its own table, so a script error is useful to it
            // only if that lookup finds a value.
            EXPECT_TRUE(services::BackendErrorByName(name).has_value()) << name;
        }
    }
    // Asks the server for the functions it offers and fails by name for one without a row, so a
    // new function cannot be added without stating its contract.
    for (auto name : server::CloudFunctionNames()) EXPECT_TRUE(covered.contains(std::string(name))) << name << " has no contract";
}

} // namespace
