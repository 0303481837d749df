// The customer-support link: the token the server signs for the session's player, its claims and
// brand, its expiry, the checks on the device's facts, and the token helpers themselves.
#include <gtest/gtest.h>

#include <sodium.h>

#include <fstream>
#include <string>
#include <vector>

#include "server/functions/SupportToken.h"
#include "ServerTestSupport.h"
#include "support/TempDir.h"

namespace {

using namespace servertest;
using nlohmann::ordered_json;

// Seconds between a token's iat and exp claims, and the linkLifetime expected of settings whose
// file names none. With an iat of T, a token still passes at T + 299 and fails at T + 300.
constexpr std::int64_t kLifetime = 300;

// HMAC-SHA-256 by the other library the server links, as base64url: a second opinion on the signature.
std::string Hs256(const std::string& key, const std::string& signingInput) {
    // sodium_init returns 1 when the library is already set up, so only a negative result is a
    // failure and calling it for each signature does no harm.
    EXPECT_GE(sodium_init(), 0);
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256_state state;
    // The key goes in as the bytes of its text, not decoded from hex: 32 characters make a 32-byte
    // key. The init, update and final calls take a key of whatever length, where the one-shot call
    // wants a fixed size.
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()), key.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(signingInput.data()), signingInput.size());
    crypto_auth_hmacsha256_final(&state, mac);
    // The length is given because a MAC may hold zero bytes, at which a plain C string would end
    // early.
    return server::Base64Url(std::string(reinterpret_cast<const char*>(mac), sizeof mac));
}

// A set of facts the server accepts. Tests alter a member of a copy, so a refusal can be put down
// to that change.
json DeviceFacts(const std::string& language = "ko") {
    return {{"appLanguage", language},         {"deviceId", std::string(64, 'c')},
            {"deviceModel", "Galaxy S24"},     {"systemLanguage", "Korean"},
            {"operatingSystem", "Android OS 14 / API-34"}, {"server", "Android, DEFAULT"}};
}

class SupportLink : public ::testing::Test {
protected:
    // The display name is set so that the NickName claim differs from the player id, and its
    // Korean letters take the claim through non-ASCII text.
    SupportLink() {
        auto signedIn = SignIn(s, "support-player").data;
        ticket = signedIn["SessionTicket"];
        playerId = signedIn["PlayerId"];
        EXPECT_TRUE(s.Handle("/Client/UpdateUserTitleDisplayName", {{"DisplayName", "기사 Knight"}}, ticket).ok);
    }
    // The clock stands still unless a test moves it, so this equals the iat of a token just
    // signed, to the second.
    std::int64_t Now() const {
        return std::chrono::duration_cast<std::chrono::seconds>(clock.now.time_since_epoch()).count();
    }
    // the function's result; null for a script error
    json Ask(const json& argument) { return Script(s, ticket, "getSupportPortalToken", argument).data["FunctionResult"]; }
    // After a script error the result is null; indexing it turns it into an object with a null
    // error, so the expectation fails and an empty string comes back instead of an exception.
    std::string Token(const json& argument) {
        json result = Ask(argument);
        EXPECT_EQ(result["error"], false) << result.dump();
        return result.value("token", std::string());
    }

    ManualClock clock;
    // Members are built in the order they are declared, so the clock has to stand above the server
    // whose options take it.
    server::Server s{Options(clock)};
    const std::string key = TestSupportPortal().secretKey;
    std::string ticket;
    std::string playerId;
};

TEST_F(SupportLink, TheTokenChecksOutWithTheServersKeyAndCarriesTheClaimsInOrder) {
    const std::string token = Token(DeviceFacts());
    auto claims = server::VerifySupportToken(key, token, Now());
    ASSERT_TRUE(claims.has_value());
    // An ordered_json keeps the order of insertion, where a plain json would sort the names and
    // lose the order under test.
    const ordered_json expected{{"access_key", "0123456789abcdef"},
                                {"brand_key1", "brand-ko"},
                                {"userId", playerId},
                                {"userName", playerId},
                                {"deviceId", std::string(64, 'c')},
                                {"deviceModel", "Galaxy S24"},
                                {"systemLanguage", "Korean"},
                                {"operatingSystem", "Android OS 14 / API-34"},
                                {"applicationLanguage", "ko"},
                                {"NickName", "기사 Knight"},
                                {"Server", "Android, DEFAULT"},
                                {"iat", Now()},
                                {"exp", Now() + kLifetime}};
    // Comparing the printed texts catches a missing, extra or moved claim alike.
    EXPECT_EQ(claims->dump(), expected.dump());
}

TEST_F(SupportLink, TheSignatureIsHmacSha256OfHeaderAndClaimsWithTheKeysBytes) {
    const std::string token = Token(DeviceFacts());
    const size_t last = token.rfind('.');
    // The signature covers everything before the last dot, the dot between header and claims
    // included.
    EXPECT_EQ(token.substr(last + 1), Hs256(key, token.substr(0, last)));
    EXPECT_EQ(server::FromBase64Url(token.substr(0, token.find('.'))), R"({"alg":"HS256","typ":"JWT"})");
}

TEST_F(SupportLink, TheBrandFollowsTheGameLanguageAndAnEmptyServerIsLeftOut) {
    // French and English both get the global brand, while applicationLanguage still carries the
    // language as sent.
    const std::pair<const char*, const char*> cases[] = {
        {"ko", "brand-ko"}, {"zh_chs", "brand-zh-chs"}, {"zh_cht", "brand-zh-cht"},
        {"ja", "brand-ja"}, {"fr", "brand-global"},     {"en", "brand-global"}};
    for (const auto& [language, brand] : cases) {
        auto claims = server::VerifySupportToken(key, Token(DeviceFacts(language)), Now());
        ASSERT_TRUE(claims) << language;
        EXPECT_EQ((*claims)["brand_key1"], brand) << language;
        EXPECT_EQ((*claims)["applicationLanguage"], language);
    }
    json facts = DeviceFacts();
    // An empty server is accepted, unlike an empty systemLanguage; the claim is dropped rather
    // than sent empty.
    facts["server"] = "";
    auto claims = server::VerifySupportToken(key, Token(facts), Now());
    ASSERT_TRUE(claims);
    EXPECT_FALSE(claims->contains("Server"));
    EXPECT_TRUE(claims->contains("NickName"));
}

TEST_F(SupportLink, TheIdentityComesFromTheSessionNeverFromTheArgument) {
    // The extra members are ignored, not refused: Token expects an answer without an error.
    json facts = DeviceFacts();
    facts["userId"] = "SOMEONE-ELSE";
    facts["NickName"] = "impostor";
    facts["brandKey1"] = "other-brand";
    auto claims = server::VerifySupportToken(key, Token(facts), Now());
    ASSERT_TRUE(claims);
    EXPECT_EQ((*claims)["userId"], playerId);
    EXPECT_EQ((*claims)["userName"], playerId);
    EXPECT_EQ((*claims)["NickName"], "기사 Knight");
    EXPECT_EQ((*claims)["brand_key1"], "brand-ko");
    // and no session, no token
    auto anonymous = Script(s, "", "getSupportPortalToken", DeviceFacts());
    // Without a session the call itself fails. Facts of the wrong form are different: the call
    // stays ok and the error sits in its data.
    EXPECT_FALSE(anonymous.ok);
    EXPECT_EQ(anonymous.error.name, "NotAuthenticated");
}

TEST_F(SupportLink, ExpiredChangedOrForeignTokensFailTheCheck) {
    const std::string token = Token(DeviceFacts());
    EXPECT_TRUE(server::VerifySupportToken(key, token, Now() + kLifetime - 1));
    // The expiry second is already too late, so the check is now < exp.
    EXPECT_FALSE(server::VerifySupportToken(key, token, Now() + kLifetime));
    EXPECT_FALSE(server::VerifySupportToken("ffeeddccbbaa99887766554433221100", token, Now()));
    // HMAC would accept an empty key, so the verifier has to turn it down itself.
    EXPECT_FALSE(server::VerifySupportToken("", token, Now()));

    const size_t first = token.find('.');
    const size_t last = token.rfind('.');
    const std::string header = token.substr(0, first);
    const std::string signature = token.substr(last + 1);
    auto claims = *server::VerifySupportToken(key, token, Now());
    // Only the user changes and exp stays in the future, so expiry cannot be what refuses this
    // token.
    claims["userId"] = "SOMEONE-ELSE";
    const std::string otherClaims = server::Base64Url(claims.dump());
    const std::string payload = token.substr(first + 1, last - first - 1);
    const std::string noAlgorithm = server::Base64Url(R"({"alg":"none","typ":"JWT"})");
    const std::string otherAlgorithm = server::Base64Url(R"({"alg":"HS512","typ":"JWT"})");
    std::string flipped = token;
    // first + 5 is the fifth character of the claims part. Swapping between A and B changes it
    // whatever it was.
    flipped[first + 5] = flipped[first + 5] == 'A' ? 'B' : 'A';
    // The two re-signed entries carry a correct HMAC under the right key, so only a check of the
    // header's alg can refuse them. The later ones break the form: a short signature, a fourth
    // part, two parts, padding, empty parts.
    const std::vector<std::string> bad = {
        header + "." + otherClaims + "." + signature, // claims changed under the old signature
        flipped,
        noAlgorithm + "." + payload + ".", // unsigned
        noAlgorithm + "." + payload + "." + Hs256(key, noAlgorithm + "." + payload),
        otherAlgorithm + "." + payload + "." + Hs256(key, otherAlgorithm + "." + payload),
        header + "." + payload + "." + signature.substr(1),
        token + ".",
        token.substr(0, last),
        token + "=",
        "",
        "..",
        "not a token",
    };
    for (const auto& t : bad) EXPECT_FALSE(server::VerifySupportToken(key, t, Now())) << t;
}

TEST_F(SupportLink, DeviceFactsOfTheWrongFormAreRefused) {
    // A null value stands for a member left out. The overlong texts are one character above their
    // limits: 201 for deviceModel, 65 for server.
    const std::pair<const char*, json> cases[] = {
        {"appLanguage", nullptr},
        {"appLanguage", "KO"},
        {"appLanguage", "ko\"&x"},
        {"deviceId", "raw-device-id"},
        {"deviceId", std::string(64, 'C')},
        {"deviceModel", "Pixel\n8"},
        {"deviceModel", std::string(201, 'm')},
        {"deviceModel", 8},
        {"systemLanguage", "Korean1"},
        {"systemLanguage", ""},
        {"operatingSystem", std::string("Android\x7f")},
        {"server", std::string(65, 's')},
    };
    for (const auto& [member, value] : cases) {
        json facts = DeviceFacts();
        if (value.is_null()) facts.erase(member);
        else facts[member] = value;
        auto reply = Script(s, ticket, "getSupportPortalToken", facts);
        // The error is raised inside the script, so the call is ok and FunctionResult is null.
        ASSERT_TRUE(reply.ok);
        EXPECT_EQ(reply.data["Error"]["Error"], "InvalidParams") << member << " " << value.dump();
        EXPECT_TRUE(reply.data["FunctionResult"].is_null());
    }
    // the limits themselves pass
    json facts = DeviceFacts();
    facts["deviceModel"] = std::string(200, 'm');
    facts["server"] = std::string(64, 's');
    EXPECT_EQ(Ask(facts)["error"], false);
}

TEST_F(SupportLink, WithoutTheKeysTheLinkIsRefused) {
    auto options = Options(clock);
    options.supportPortal = {};
    server::Server keyless(options);
    // The fixture's ticket belongs to the other server, so the player signs in here anew.
    const std::string otherTicket = SignIn(keyless, "support-keyless").data["SessionTicket"];
    const json result = Script(keyless, otherTicket, "getSupportPortalToken", DeviceFacts()).data["FunctionResult"];
    // The time is copied from the answer itself: the comparison fixes the set of members and the
    // reason, not the time.
    EXPECT_EQ(result, (json{{"error", true}, {"reasonOfError", "support_portal_unavailable"},
                            {"serverUtcTime", result["serverUtcTime"]}}));
    EXPECT_THROW(server::SignSupportToken("", ordered_json::object()), std::invalid_argument);
}

TEST(SupportToken, Base64UrlRoundTripsAndRefusesOtherAlphabets) {
    // The lengths run through every remainder modulo 3. The last bytes split into the values 62,
    // 63, 62, 63, the two characters in which this alphabet differs from ordinary base64.
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""}, {"f", "Zg"}, {"fo", "Zm8"}, {"foo", "Zm9v"}, {"foob", "Zm9vYg"}, {"fooba", "Zm9vYmE"},
        {"foobar", "Zm9vYmFy"}, {"\xfb\xff\xbf", "-_-_"}};
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(server::Base64Url(bytes), text);
        EXPECT_EQ(server::FromBase64Url(text), bytes) << text;
    }
    // "Z" holds six bits, too few for a byte. "Zh" and "Zm9" have non-zero bits left over after
    // their last byte, so accepting them would give the same bytes a second spelling beside "Zg"
    // and "Zm8".
    for (const char* bad : {"Zg==", "+/+/", "Z", "Zh", "Zm9", "Zm 9v"}) EXPECT_FALSE(server::FromBase64Url(bad)) << bad;
}

TEST(SupportToken, TheSettingsFileNeedsKeysOfThePortalsForm) {
    testsupport::TempDir dir;
    auto read = [&](const std::string& text) {
        const auto file = dir.path() / "portal.json";
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // it is read.
        std::ofstream(file) << text;
        std::string error;
        auto settings = server::ReadSupportPortalSettings(file, error);
        // Exactly one of the two is given: settings with an empty error, or no settings and a
        // reason.
        EXPECT_EQ(settings.has_value(), error.empty()) << error;
        return std::make_pair(settings, error);
    };
    auto [good, none] = read(R"({"AccessKey": "0123456789abcdef", "SecretKey": "00112233445566778899aabbccddeeff",
                                 "BrandKeyKo": "kr", "BrandKeyDefault": "global"})");
    ASSERT_TRUE(good);
    EXPECT_EQ(good->BrandKey("ko"), "kr");
    // A language with a brand key of its own does not fall back when the file omits it: ja gives
    // an empty text, while de, which has none, gets the default.
    EXPECT_EQ(good->BrandKey("ja"), "");
    EXPECT_EQ(good->BrandKey("de"), "global");
    EXPECT_EQ(good->linkLifetime, std::chrono::seconds(kLifetime));
    const char* bad[] = {
        R"({"AccessKey": "0123456789abcdef"})",
        R"({"AccessKey": "0123456789ABCDEF", "SecretKey": "00112233445566778899aabbccddeeff"})",
        R"({"AccessKey": "0123456789abcdef", "SecretKey": "short"})",
        R"({"AccessKey": "0123456789abcdef", "SecretKey": "00112233445566778899aabbccddeeff", "BrandKeyJa": 5})",
        R"([1, 2])",
        "not json",
    };
    for (const char* text : bad) {
        auto [settings, error] = read(text);
        EXPECT_FALSE(settings) << text;
        // the reason never quotes the secret
        EXPECT_EQ(error.find("00112233445566778899aabbccddeeff"), std::string::npos);
    }
    std::string error;
    EXPECT_FALSE(server::ReadSupportPortalSettings(dir.path() / "missing.json", error));
    EXPECT_FALSE(error.empty());

    const auto a = server::RandomSupportPortalKeys();
    const auto b = server::RandomSupportPortalKeys();
    // Two calls must differ, so a constant key would fail here.
    EXPECT_NE(a.secretKey, b.secretKey);
    std::ofstream(dir.path() / "random.json")
        << json{{"AccessKey", a.accessKey}, {"SecretKey", a.secretKey}}.dump();
    // fresh keys are of the portal's form
    EXPECT_TRUE(server::ReadSupportPortalSettings(dir.path() / "random.json", error)) << error;
}

} // namespace
