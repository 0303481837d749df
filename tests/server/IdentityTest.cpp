/*
 * Drives a server inside the test process through its request paths and checks what it keeps about
 * a player's identity: display names, chat tokens, profile language, linked custom ids, password
 * hashes and push switches. A test signs a player in, hands the session ticket to Handle or
 * Script, and compares the JSON reply or the numeric error code. Where a reply can't show the
 * outcome, the test reads the store through WithStore. googletest builds a new fixture for each
 * test, so no test sees another's players.
 */
#include <gtest/gtest.h>

#include "server/Accounts.h"
#include "ServerTestSupport.h"

namespace {

using namespace servertest;

class Identity : public ::testing::Test {
protected:
    // Declared before the server, so it exists when Options takes it and is destroyed after the
    // server.
    ManualClock clock;
    server::Server s{Options(clock)};
    std::string Ticket(const std::string& customId) { return SignIn(s, customId).data["SessionTicket"]; }
};

TEST_F(Identity, DisplayNamesAreUniqueCountedInCharactersAndShownAtSignIn) {
    const std::string first = Ticket("first"), second = Ticket("second");
    const std::string korean = "\xEA\xB8\xB0\xEC\x82\xAC"; // two Hangul syllables, six bytes
    // Three characters in nine bytes. A minimum of three counted in bytes would already accept the
    // two syllables above, which take six.
    const std::string name = korean + "\xEB\x8B\x98";          // three: the shortest name
    auto set = [&](const std::string& ticket, const std::string& name) {
        return s.Handle("/Client/UpdateUserTitleDisplayName", {{"DisplayName", name}}, ticket);
    };
    EXPECT_EQ(set(first, korean).error.code, 1000) << "two characters are too few, whatever their bytes";
    ASSERT_TRUE(set(first, name).ok);
    EXPECT_EQ(set(first, name).data["DisplayName"], name) << "the own name again is no clash";
    auto clash = set(second, name);
    EXPECT_EQ(clash.error.code, 1058);
    EXPECT_EQ(clash.error.name, "NameNotAvailable");
    std::string longest;
    for (int i = 0; i < 12; ++i) longest += korean; // 24 characters, 72 bytes
    // 24 characters and one more make 25, which is accepted; the 26 of the next check are refused.
    // In bytes these are 73 and 78, so a limit of 25 bytes would refuse both.
    EXPECT_TRUE(set(second, longest + "k").ok);
    EXPECT_EQ(set(second, longest + korean).error.code, 1000);
    // Eight characters are well within the length limits, so it is the tab that gets this name
    // refused.
    EXPECT_EQ(set(second, "tab\tname").error.code, 1000);

    auto again = SignIn(s, "first");
    EXPECT_EQ(again.data["InfoResultPayload"]["AccountInfo"]["TitleInfo"]["DisplayName"], name);
    EXPECT_EQ(again.data["InfoResultPayload"]["PlayerProfile"]["DisplayName"], name);
}

TEST_F(Identity, ChatTokensNameTheirPlayerForTheirApplicationUntilTheyExpire) {
    auto signIn = SignIn(s, "talker");
    const std::string ticket = signIn.data["SessionTicket"], playerId = signIn.data["PlayerId"];
    auto reply = s.Handle("/Client/GetChatAuthToken", {{"ChatApplicationId", "app-1"}}, ticket);
    ASSERT_TRUE(reply.ok);
    const std::string token = reply.data["AuthToken"];
    EXPECT_EQ(token.size(), 64u);
    // Asks the store directly, with the test clock's time in whole seconds, so moving the clock is
    // enough to age a token. The result converts to false when no player matches.
    auto holder = [&](const std::string& t, const std::string& app) {
        return s.WithStore([&](server::Store& store) {
            const auto now = std::chrono::duration_cast<std::chrono::seconds>(clock.now.time_since_epoch()).count();
            return server::ChatTokenPlayer(store, t, app, now);
        });
    };
    EXPECT_EQ(holder(token, "app-1"), playerId);
    EXPECT_FALSE(holder(token, "app-2"));
    EXPECT_FALSE(holder(ticket, "app-1")) << "a session ticket is no chat token";
    EXPECT_FALSE(holder("", "app-1"));
    // Exactly 24 hours after issue the token no longer counts: the end of its lifetime is
    // exclusive.
    clock.now += std::chrono::hours(24);
    EXPECT_FALSE(holder(token, "app-1"));
}

TEST_F(Identity, TheProfileLanguageIsKept) {
    auto signIn = SignIn(s, "speaker");
    const std::string ticket = signIn.data["SessionTicket"], playerId = signIn.data["PlayerId"];
    ASSERT_TRUE(s.Handle("/Client/SetProfileLanguage", {{"Language", "zh-Hant"}}, ticket).ok);
    // Seventeen characters are refused, and the refused value must not replace the stored one,
    // which the query below still finds.
    EXPECT_EQ(s.Handle("/Client/SetProfileLanguage", {{"Language", std::string(17, 'a')}}, ticket).error.code, 1000);
    EXPECT_EQ(s.WithStore([&](server::Store& store) {
        auto st = store.Prepare("SELECT language FROM players WHERE player_id = ?");
        // Parameters are numbered from 1, result columns from 0.
        st.Bind(1, playerId);
        st.Step();
        return st.Text(0);
    }),
              "zh-Hant");
}

} // namespace

namespace {

using namespace servertest;

// An e-mail account's custom id "<id>_Email" is the key to that account: another account may not take it
// by forcing the link, for naming the id proves nothing (the e-mail road carries data over with the
// account's remembered sign-in instead, "/Client/LinkEmailRefreshToken").
TEST_F(Identity, AForcedLinkOfABareCustomIdNeverTakesItFromItsAccount) {
    auto registered = s.Handle("/Client/RegisterWithEmail", {{"Email", "hero@example.com"}, {"Password", "s3cret!"}}, "");
    ASSERT_TRUE(registered.ok) << registered.error.message;
    const std::string emailPlayer = registered.data["PlayerId"];
    const std::string emailKey = emailPlayer + "_Email";
    // The account links the key with its own ticket first, so the id already has a holder when the
    // other device asks for it.
    ASSERT_TRUE(s.Handle("/Client/LinkCustomID", {{"CustomId", emailKey}}, registered.data["SessionTicket"].get<std::string>()).ok);

    auto device = SignIn(s, "device-key");
    const std::string deviceTicket = device.data["SessionTicket"];
    // Both requests get the same error, with ForceLink and without. The sign-in by key is repeated
    // after each attempt, since the error code alone would not show that the link stayed in place.
    for (const json& request : {json{{"CustomId", emailKey}}, json{{"CustomId", emailKey}, {"ForceLink", true}}}) {
        EXPECT_EQ(s.Handle("/Client/LinkCustomID", request, deviceTicket).error.code, 1012) << request.dump();
        auto viaKey = s.Handle("/Client/LoginWithCustomID", {{"CustomId", emailKey}}, "");
        ASSERT_TRUE(viaKey.ok);
        EXPECT_EQ(viaKey.data["PlayerId"], emailPlayer) << "the id still signs in its own account";
    }
    // Another account's ticket can't remove the link either; if it could, an unlink followed by a
    // plain link would take the id after all.
    EXPECT_EQ(s.Handle("/Client/UnlinkCustomID", {{"CustomId", emailKey}}, deviceTicket).error.code, 1014);

    // The address was registered in lower case, so this sign-in also shows that its case is
    // ignored.
    auto viaEmail = s.Handle("/Client/LoginWithEmailAddress", {{"Email", "HERO@example.com"}, {"Password", "s3cret!"}}, "");
    ASSERT_TRUE(viaEmail.ok);
    EXPECT_EQ(viaEmail.data["PlayerId"], emailPlayer);
    EXPECT_EQ(s.Handle("/Client/LoginWithEmailAddress", {{"Email", "hero@example.com"}, {"Password", "s3cret?"}}, "")
                  .error.code,
              1142);
}

TEST_F(Identity, PasswordsAreStoredOnlyAsArgon2Hashes) {
    ASSERT_TRUE(s.Handle("/Client/RegisterWithEmail", {{"Email", "pw@example.com"}, {"Password", "plain-password"}}, "").ok);
    const std::string stored = s.WithStore([](server::Store& store) {
        // The query needs no WHERE: this test's server has seen a single registration, so the
        // first row is the one wanted.
        auto st = store.Prepare("SELECT password_hash FROM passwords");
        st.Step();
        return st.Text(0);
    });
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
    EXPECT_EQ(stored.rfind("$argon2id$", 0), 0u) << stored;
    EXPECT_EQ(stored.find("plain-password"), std::string::npos);
    EXPECT_TRUE(server::PasswordMatches(stored, "plain-password"));
    // Differs from the right password in the last letter only.
    EXPECT_FALSE(server::PasswordMatches(stored, "plain-passwore"));
}

} // namespace

namespace {

using namespace servertest;

// What the first sign-in on a device uploads comes back at the next sign-in as the sign-in reads it.
TEST_F(Identity, PushSwitchesReturnAsOptionInfoAndProfileTags) {
    const std::string ticket = Ticket("pushy");
    ASSERT_FALSE(Script(s, ticket, "pushNotificationSetting", {{"isPushOff", false}, {"isPushNightOff", true}})
                     .data.contains("Error"));
    auto again = SignIn(s, "pushy");
    const json& info = again.data["InfoResultPayload"];
    // The Value is JSON kept as text, under other key names than the request's: isPushOff comes
    // back as PushOff. Parsing it keeps spacing and key order out of the comparison.
    EXPECT_EQ(json::parse(info["UserReadOnlyData"]["OptionInfo"]["Value"].get<std::string>()),
              (json{{"PushOff", false}, {"PushNightOff", true}}));
    // A switch gives a tag only when it is true; PushOff is false here and so is missing.
    EXPECT_EQ(info["PlayerProfile"]["Tags"], json::array({{{"TagValue", "PushNightOff"}}}));
    // Both switches flip, so the tags have to be replaced: adding to the old ones would leave
    // PushNightOff beside PushOff. The ticket of the first sign-in still serves after the second.
    ASSERT_FALSE(Script(s, ticket, "pushNotificationSetting", {{"isPushOff", true}, {"isPushNightOff", false}})
                     .data.contains("Error"));
    EXPECT_EQ(SignIn(s, "pushy").data["InfoResultPayload"]["PlayerProfile"]["Tags"],
              json::array({{{"TagValue", "PushOff"}}}));
}

} // namespace
