// The last-device rule, the live settings a device check carries, the virtual server and the comeback reward.
#include <gtest/gtest.h>

#include "server/Accounts.h"
#include "ServerTestSupport.h"

namespace {

using namespace servertest;
using namespace std::chrono_literals;

// Each test gets a fresh server with one player signed in. The devices in these tests are just
// different tags sent under that player's ticket, so a takeover needs no second sign-in.
class DeviceRule : public ::testing::Test {
protected:
    ManualClock clock;
    server::Server s{Options(clock)};
    std::string ticket = SignIn(s, "device-rule").data["SessionTicket"];

    // The function name is a parameter so that the QA twin can go through the same checks.
    // forLogin separates a device that is starting, which may take over, from the periodic check
    // of one already playing, which may not.
    json Refresh(const std::string& tag, bool forLogin, const char* function = "refreshLastDevice") {
        auto reply = Script(s, ticket, function, {{"isForLogin", forLogin}, {"deviceTag", tag}});
        EXPECT_TRUE(reply.ok);
        EXPECT_FALSE(reply.data.contains("Error")) << reply.data.dump();
        return reply.data["FunctionResult"];
    }
    // An absent flag reads as false, so three times false also covers an answer that leaves them
    // out.
    static std::tuple<bool, bool, bool> Flags(const json& r) {
        return {r.value("willOtherClose", false), r.value("otherWasPlayingRecently", false), r.value("needClose", false)};
    }
    // Signs in only to learn the player's id; the new ticket is dropped and the tests go on with
    // the old one. A key that was never written reads as an empty string.
    std::string ReadOnly(const std::string& key) {
        const std::string id = SignIn(s, "device-rule").data["PlayerId"];
        return s.WithStore([&](server::Store& store) { return server::ReadOnlyValue(store, id, key).value_or(""); });
    }
};

TEST_F(DeviceRule, ASecondDeviceTakesOverAndTheFirstIsToldToClose) {
    EXPECT_EQ(Flags(Refresh("Pixel_a", true)), std::make_tuple(false, false, false)) << "the first device";
    clock.now += 10s;
    EXPECT_EQ(Flags(Refresh("Pixel_a", false)), std::make_tuple(false, false, false)) << "the playing device";
    EXPECT_EQ(ReadOnly("last_device_tag"), "Pixel_a");

    clock.now += 25s; // within two check periods (2 x 15 s) of the first device's last check
    // The first device last checked 25 s ago, less than the 30 s of two periods, so it counts as
    // playing recently as well as due to close.
    EXPECT_EQ(Flags(Refresh("Galaxy_b", true)), std::make_tuple(true, true, false));
    EXPECT_EQ(ReadOnly("last_device_tag"), "Galaxy_b");
    EXPECT_EQ(Flags(Refresh("Pixel_a", false)), std::make_tuple(false, false, true)) << "the replaced device closes";
    EXPECT_EQ(Flags(Refresh("Pixel_a", false)), std::make_tuple(false, false, true)) << "at every further check";
    EXPECT_EQ(Flags(Refresh("Galaxy_b", false)), std::make_tuple(false, false, false));
    EXPECT_EQ(ReadOnly("last_device_tag"), "Galaxy_b") << "a refused device changes nothing";

    // a device seen long ago may still run: it will be told to close, but nobody waits for it
    clock.now += 10min;
    // Galaxy_b's last check is now 600 s old, far beyond 30 s: it is still told to close but no
    // longer counts as recent.
    EXPECT_EQ(Flags(Refresh("Pixel_a", true)), std::make_tuple(true, false, false)) << "signing in again takes over";
    clock.now += 2 * 24h;
    // After two days the old ticket has lapsed, so the check below needs a new one. Pixel_a is
    // still the recorded device, yet its age alone turns both flags about the other device off.
    ticket = SignIn(s, "device-rule").data["SessionTicket"];
    EXPECT_EQ(Flags(Refresh("Galaxy_b", true)), std::make_tuple(false, false, false)) << "no session can be left";
    // Dividing by 1s gives a whole number of seconds since the epoch, the form in which the time
    // is stored.
    EXPECT_EQ(ReadOnly("last_device_timestamp"), std::to_string(clock.now.time_since_epoch() / 1s));
}

TEST_F(DeviceRule, TheQaFunctionKeepsTheSameRuleAndEveryAnswerCarriesTheLiveSettings) {
    EXPECT_EQ(Flags(Refresh("Pixel_a", true, "refreshLastDeviceQA")), std::make_tuple(false, false, false));
    EXPECT_EQ(Flags(Refresh("Galaxy_b", true, "refreshLastDeviceQA")), std::make_tuple(true, true, false));
    // Galaxy_b has just taken over, so this is a device being told to close; its answer must carry
    // the settings as well.
    const json answer = Refresh("Pixel_a", false, "refreshLastDeviceQA");
    EXPECT_EQ(Flags(answer), std::make_tuple(false, false, true));
    EXPECT_EQ(answer["minAndroidVersionCode"], "0.0.0");
    EXPECT_EQ(answer["minLoginCode"], 1);
    EXPECT_EQ(answer["IsMaintenance"], false);

    // the operator switches maintenance on and raises the minimum version without a restart
    s.WithStore([](server::Store& store) {
        // Each value column holds JSON text, so strings need their own quotes inside the SQL ones,
        // while true stands bare. Two rows must have no effect: noSuchKey, which is valid JSON
        // under a key the settings do not have, and minLoginCode, whose text does not parse.
        store.Exec("INSERT INTO server_settings (key, value) VALUES ('IsMaintenance', 'true'), "
                   "('MaintenanceEndTime', '\"2026-12-27T03:00:00Z\"'), ('minAndroidVersionCode', '\"1.2.10\"'), "
                   "('noSuchKey', '1'), ('minLoginCode', 'not json')");
    });
    const json live = Refresh("Galaxy_b", false);
    EXPECT_EQ(live["IsMaintenance"], true);
    EXPECT_EQ(live["MaintenanceEndTime"], "2026-12-27T03:00:00Z");
    EXPECT_EQ(live["minAndroidVersionCode"], "1.2.10");
    EXPECT_EQ(live["minLoginCode"], 1) << "a damaged row leaves the document's value";
    EXPECT_FALSE(live.contains("noSuchKey"));
}

TEST_F(DeviceRule, TheVirtualServerIsTheOneProfileTagNamingServer) {
    // Reads the tags from a new sign-in, so they are what the server has stored and not an echo of
    // the move.
    auto tags = [&] {
        json payload = SignIn(s, "device-rule").data["InfoResultPayload"]["PlayerProfile"]["Tags"];
        std::vector<std::string> out;
        for (const auto& t : payload) out.push_back(t["TagValue"]);
        return out;
    };
    // Takes json and not a string so that null can be sent too. A refused move shows as a null
    // FunctionResult.
    auto move = [&](json id) { return Script(s, ticket, "updateVirtualServer", {{"serverId", id}}).data["FunctionResult"]; };
    EXPECT_EQ(move("07")["serverId"], "07");
    // Comparing the whole list shows that a move replaces the tag: after "07" and then "" only
    // "Server" is left, with no Server07 beside it.
    EXPECT_EQ(tags(), std::vector<std::string>{"Server07"});
    EXPECT_EQ(move("")["serverId"], "");
    EXPECT_EQ(tags(), std::vector<std::string>{"Server"});
    // One digit, a letter, three digits and no string at all: of the ids tried here, only two
    // digits or the empty string are accepted.
    for (const json& bad : {json("7"), json("0a"), json("003"), json(nullptr)})
        EXPECT_TRUE(move(bad).is_null()) << bad.dump();
    EXPECT_EQ(tags(), std::vector<std::string>{"Server"});
}

TEST(ComebackReward, OncePerEventForAPlayerAwayBeforeTheWindow) {
    ManualClock clock;
    // the packaged event: StandardTimeStampDay 20424, OffDays 14, EndEventTimeStampDay 20514
    auto day = [](int d) { return std::chrono::system_clock::time_point(std::chrono::sys_days(std::chrono::days(d))); };
    clock.now = day(20400);
    server::Server s{Options(clock)};
    std::string away = SignIn(s, "away").data["SessionTicket"];
    // The device check, not the sign-in, is what records the player as seen. Day 20400 lies before
    // the window's first day, 20424 - 14 = 20410, so this player counts as away.
    Script(s, away, "refreshLastDevice", {{"isForLogin", true}, {"deviceTag", "Pixel_a"}});
    clock.now = day(20411); // seen after the window opened on day 20424 - 14
    std::string late = SignIn(s, "late").data["SessionTicket"];
    Script(s, late, "refreshLastDevice", {{"isForLogin", true}, {"deviceTag", "Pixel_b"}});

    clock.now = day(20500);
    // The old tickets are 100 and 89 days old, so both players sign in again. This must not count
    // as being seen, or "away" would lose the reward before claiming it.
    away = SignIn(s, "away").data["SessionTicket"];
    late = SignIn(s, "late").data["SessionTicket"];
    auto claim = [&](const std::string& t) { return Script(s, t, "requestComebackEventReward").data["FunctionResult"]; };
    // Created inside the event and never checked in from a device, so there is no earlier visit to
    // have been away from.
    const std::string fresh = SignIn(s, "fresh").data["SessionTicket"];
    const json claimed = claim(away);
    EXPECT_EQ(claimed["error"], false);
    EXPECT_EQ(claim(away)["reasonOfError"], "already_received");
    // the mail the device shows is one the server holds and pays, once
    const std::string awayPlayer = SignIn(s, "away").data["PlayerId"];
    away = SignIn(s, "away").data["SessionTicket"];
    auto gems = [&] { return s.WithStore([&](server::Store& st) { return server::CurrencyAmount(st, awayPlayer, "GE"); }); };
    // Taken after the claim and before the mail is opened: the gems must arrive with the
    // attachment and not with the claim itself. Comparing with this balance also keeps the test
    // free of the amount a new player starts with.
    const std::int64_t before = gems();
    const json taken = Script(s, away, "requestAttachedItem", {{"mailId", claimed["mailId"]}}).data["FunctionResult"];
    EXPECT_EQ(taken["error"], false) << taken.dump();
    EXPECT_EQ(gems(), before + 3000);
    // A mail that has been paid is no longer found, so repeating the request cannot pay twice.
    EXPECT_EQ(Script(s, away, "requestAttachedItem", {{"mailId", claimed["mailId"]}}).data["FunctionResult"]["reasonOfError"],
              "mail_not_found");
    EXPECT_EQ(claim(late)["reasonOfError"], "not_eligible") << "seen after the window opened";
    EXPECT_EQ(claim(fresh)["reasonOfError"], "not_eligible") << "a new player was not away";
    const std::string awayId = SignIn(s, "away").data["PlayerId"];
    const std::string pending = s.WithStore(
        [&](server::Store& store) { return server::ReadOnlyValue(store, awayId, "comeback_reward").value_or(""); });
    // The stored value is JSON text and is still there after the mail was taken.
    EXPECT_EQ(json::parse(pending)["RewardGemAmount"], 3000);

    // The end day itself is already outside the event. This player was refused as not_eligible on
    // day 20500 and now gets no_event, so the event's dates are checked before the player's
    // absence.
    clock.now = day(20514);
    late = SignIn(s, "late").data["SessionTicket"];
    EXPECT_EQ(claim(late)["reasonOfError"], "no_event") << "the event has ended";
}

} // namespace

namespace {

using namespace servertest;

TEST(DeviceSignIn, ADeviceIdSignsInOnlyWithItsSecretAndNoSecretIsKeptInClear) {
    ManualClock clock;
    server::Server s{Options(clock)};
    const std::string secret = "4f1b7acb84fe889a37647f736b3551ff5b37870e1179daf3ca4368cf7d85eb50";
    // With nullopt the secret's field is left out of the request altogether. CreateAccount is
    // always true, so no refusal below can come from an unknown account. The last argument is
    // empty because there is no session yet.
    auto signIn = [&](const char* endpoint, const char* idKey, const std::string& id, std::optional<std::string> key) {
        json request{{idKey, id}, {"CreateAccount", true}, {"TitleId", "A1B2"}};
        if (key) request["DeviceSecret"] = *key;
        return s.Handle(endpoint, request, "");
    };
    for (auto [endpoint, idKey] : {std::pair{"/Client/LoginWithAndroidDeviceID", "AndroidDeviceId"},
                                   std::pair{"/Client/LoginWithIOSDeviceID", "DeviceId"}}) {
        auto first = signIn(endpoint, idKey, "known-device", secret);
        ASSERT_TRUE(first.ok) << endpoint;
        // Both passes use the same device id, and the second also creates an account: an Android
        // id and an iOS id with the same text are separate keys.
        EXPECT_TRUE(first.data["NewlyCreated"].get<bool>());
        auto again = signIn(endpoint, idKey, "known-device", secret);
        ASSERT_TRUE(again.ok);
        EXPECT_EQ(again.data["PlayerId"], first.data["PlayerId"]);

        // A missing secret and a wrong one have different codes, 1000 and 1003. The wrong one
        // below has the 64 characters of the real one, so its length is not what gives it away.
        EXPECT_EQ(signIn(endpoint, idKey, "known-device", std::nullopt).error.code, 1000) << "the id alone";
        auto forged = signIn(endpoint, idKey, "known-device", std::string(64, '0'));
        EXPECT_EQ(forged.error.code, 1003) << "someone else's secret";
        EXPECT_FALSE(forged.data.contains("SessionTicket"));
    }

    // an id kept before secrets existed is claimed by the first secret it comes with, then needs it
    s.WithStore([](server::Store& store) {
        // Adds a login straight to the store with no secret, the state of an account from before
        // secrets existed.
        const std::string id = server::CreatePlayer(store, server::TitleData{}, 1);
        server::AddLogin(store, server::LoginKind::AndroidDevice, "old-device", id);
    });
    EXPECT_TRUE(signIn("/Client/LoginWithAndroidDeviceID", "AndroidDeviceId", "old-device", secret).ok);
    // The sign-in above bound the first secret to the id, so a different one is now refused.
    EXPECT_EQ(signIn("/Client/LoginWithAndroidDeviceID", "AndroidDeviceId", "old-device", std::string(64, '1')).error.code,
              1003);

    // neither the secret nor the id is in the database in clear
    const std::string everything = s.WithStore([](server::Store& store) {
        std::string all;
        // In SQL, joining text with NULL gives NULL, so without coalesce a login that has no
        // secret would drop out of the search as a whole.
        auto st = store.Prepare("SELECT kind || login_hash || player_id || coalesce(secret_hash, '') FROM logins");
        while (st.Step()) all += st.Text(0);
        return all;
    });
    EXPECT_EQ(everything.find(secret), std::string::npos);
    EXPECT_EQ(everything.find("known-device"), std::string::npos);
}

} // namespace

namespace {

using namespace servertest;

TEST(PlatformSignIn, OnlyATokenOfTheSignInServiceMakesAPlatformIdAKey) {
    ManualClock clock;
    server::Server s{Options(clock)};
    // Here too the token's field is left out when there is none, and CreateAccount is always true,
    // so a refusal is about the token and not about an unknown id.
    auto signIn = [&](const char* endpoint, const char* idKey, const std::string& id, std::optional<std::string> token) {
        json request{{idKey, id}, {"CreateAccount", true}};
        if (token) request["PlatformToken"] = *token;
        return s.Handle(endpoint, request, "");
    };
    for (auto [endpoint, idKey] : {std::pair{"/Client/LoginWithGameCenter", "PlayerId"},
                                   std::pair{"/Client/LoginWithCustomID", "CustomId"}}) {
        auto first = signIn(endpoint, idKey, "G:shown-to-all", PlatformToken("G:shown-to-all", clock));
        ASSERT_TRUE(first.ok) << endpoint;
        EXPECT_EQ(signIn(endpoint, idKey, "G:shown-to-all", PlatformToken("G:shown-to-all", clock)).data["PlayerId"],
                  first.data["PlayerId"]);

        // A token is its expiry in seconds, a dot and a MAC. The pieces are taken from a valid
        // token, so each forgery below differs from it in one respect.
        const std::string good = PlatformToken("G:shown-to-all", clock);
        const std::string expiry = good.substr(0, good.find('.'));
        const std::string forgedMac = expiry + "." + std::string(64, 'a');
        // Moves the expiry one day, 86400 s, later but keeps the MAC, which must fail because the
        // MAC covers the expiry.
        const std::string longer = std::to_string(std::stoll(expiry) + 86400) + good.substr(good.find('.'));
        // In order: a token for another id, an invented MAC, a changed expiry, text without a dot,
        // an empty expiry, and a token made with another key. The last has an expiry far in the
        // future, so only its key can be the reason for refusal.
        for (const std::string& bad : {PlatformToken("G:other", clock), forgedMac, longer, std::string("x"),
                                       std::string(".") + good, server::IssuePlatformToken("guessed key", "G:shown-to-all", 4102444800)}) {
            auto refused = signIn(endpoint, idKey, "G:shown-to-all", bad);
            EXPECT_EQ(refused.error.code, 1003) << endpoint << " " << bad;
        }
        // Outlives the token taken above, which was valid until now. The next pass issues its own
        // tokens from the moved clock, so it is not affected.
        clock.now += std::chrono::hours(2);
        EXPECT_EQ(signIn(endpoint, idKey, "G:shown-to-all", good).error.code, 1003) << "expired";
    }
    // without a token the game-platform sign-in is refused, and the custom id reaches another account
    EXPECT_EQ(signIn("/Client/LoginWithGameCenter", "PlayerId", "G:shown-to-all", std::nullopt).error.code, 1000);
    auto plain = signIn("/Client/LoginWithCustomID", "CustomId", "G:shown-to-all", std::nullopt);
    ASSERT_TRUE(plain.ok);
    // The loop has already signed in at this endpoint with the same id and a token. A new account
    // here shows that an unproved id never reaches the proved one, though the text is the same.
    EXPECT_TRUE(plain.data["NewlyCreated"].get<bool>());

    // linking the platform id needs the token too, and then the platform sign-in finds the linked account
    const std::string ticket = plain.data["SessionTicket"];
    // Links to the account of the plain custom id, whose session ticket goes along; the sign-in
    // with G:bound further down must find this player.
    EXPECT_TRUE(s.Handle("/Client/LinkCustomID", {{"CustomId", "G:bound"}, {"PlatformToken", PlatformToken("G:bound", clock)}},
                         ticket)
                    .ok);
    // The token is valid, but for another id than the one being linked.
    EXPECT_EQ(s.Handle("/Client/LinkCustomID", {{"CustomId", "G:x"}, {"PlatformToken", PlatformToken("G:y", clock)}}, ticket)
                  .error.code,
              1003);
    // the QA editions' key, the id followed by "_qa", goes with the token of the id: a QA account of its own
    auto qa = signIn("/Client/LoginWithCustomID", "CustomId", "G:bound_qa", PlatformToken("G:bound", clock));
    ASSERT_TRUE(qa.ok);
    // G:bound is already linked to the plain account, so a different player shows that the suffix
    // stays part of the key although the token names the id without it.
    EXPECT_NE(qa.data["PlayerId"], plain.data["PlayerId"]);
    auto found = signIn("/Client/LoginWithCustomID", "CustomId", "G:bound", PlatformToken("G:bound", clock));
    ASSERT_TRUE(found.ok);
    EXPECT_EQ(found.data["PlayerId"], plain.data["PlayerId"]);

    // a server with no key accepts no token
    server::ServerOptions keyless = Options(clock);
    // The key is taken out of the options before the server is built from them; the clock is
    // shared with the first server.
    keyless.platformTokenKey.clear();
    server::Server other{keyless};
    // The token is current and made for this very id, so the refusal comes from this server's
    // settings and not from the token.
    EXPECT_EQ(other.Handle("/Client/LoginWithGameCenter",
                           {{"PlayerId", "G:1"}, {"PlatformToken", PlatformToken("G:1", clock)}, {"CreateAccount", true}}, "")
                  .error.code,
              1003);
}

} // namespace
