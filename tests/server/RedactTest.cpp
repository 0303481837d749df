/*
 * Checks how secrets are masked before text or JSON is kept, through the four functions of
 * server/Redact.h that it calls. Redact takes a JSON value and returns one of the same structure,
 * RedactText works on loose text that need not parse, and RedactReport turns a JSON value into
 * text no longer than a bound plus its cut mark. IsSecretKey is the test by member name. The tests
 * share no state, and they look as closely at what must survive as at what must go.
 */
#include <gtest/gtest.h>

#include "server/Redact.h"

namespace {

using nlohmann::json;

TEST(Redact, SecretMembersLoseTheirValuesAtAnyDepthAndInsideJsonTexts) {
    const std::string ticket(64, 'A');
    // In nlohmann::json a braced list becomes an object only when each element is a pair starting
    // with a string. So "list" is an array of two objects, while "nested" is an object.
    json in{{"CustomId", "device-7"},
            {"InfoRequestParameters", {{"GetTitleData", true}}},
            {"nested", {{"Password", "hunter2"}, {"list", {{{"chat_token", "t"}}, {{"keep", 1}}}}}},
            {"errLog", json{{"SessionTicket", ticket}, {"FunctionName", "syncPlayerDataV2"}}.dump()},
            {"empty", nullptr},
            {"AuthKey", nullptr}};
    json out = server::Redact(in);
    EXPECT_EQ(out["CustomId"], "***");
    EXPECT_EQ(out["InfoRequestParameters"]["GetTitleData"], true);
    EXPECT_EQ(out["nested"]["Password"], "***");
    EXPECT_EQ(out["nested"]["list"][0]["chat_token"], "***");
    EXPECT_EQ(out["nested"]["list"][1]["keep"], 1);
    // The member is a string holding JSON, so it must still be a string that parses after masking;
    // otherwise get or parse throws and the test fails.
    json log = json::parse(out["errLog"].get<std::string>());
    EXPECT_EQ(log["SessionTicket"], "***");
    EXPECT_EQ(log["FunctionName"], "syncPlayerDataV2");
    // A null under a secret name stays null instead of becoming the mask.
    EXPECT_TRUE(out["AuthKey"].is_null());
}

TEST(Redact, PlainTextsLoseQuotedSecretsAndTicketShapedRuns) {
    // 64 hex digits with no name beside them, so only the shape of the run can give the ticket
    // away. The 8 digits of "cafe1234" are too short to count.
    const std::string ticket = "0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF";
    struct Case {
        std::string in, out;
    } cases[] = {
        {"url(0001):/Client/LoginWithCustomID, info : {\"CustomId\":\"abc\",\"CreateAccount\":true",
         "url(0001):/Client/LoginWithCustomID, info : {\"CustomId\":\"***\",\"CreateAccount\":true"},
        {"ticket " + ticket + " expired", "ticket *** expired"},
        {"escaped {\\\"Password\\\":\\\"pw\\\"} end", "escaped {\\\"Password\\\":\\\"***\\\"} end"},
        {"short cafe1234 stays", "short cafe1234 stays"},
        {"\"Password\" without a value", "\"Password\" without a value"},
        {"unterminated \"token\":\"abc", "unterminated \"token\":\"***"},
    };
    for (const auto& c : cases) EXPECT_EQ(server::RedactText(c.in), c.out) << c.in;
}

TEST(Redact, EverySecretOfAPlainTextIsMaskedWhereverItStands) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"\"password\":\"a\" then \"password\":\"b\"", "\"password\":\"***\" then \"password\":\"***\""},
        {"log: {\"Password\":\"a\",\"keep\":\"k\",\"authKey\":\"b\",\"TOKEN\":\"c\"}",
         "log: {\"Password\":\"***\",\"keep\":\"k\",\"authKey\":\"***\",\"TOKEN\":\"***\"}"},
        {"adjacent \"token\":\"a\"\"token\":\"b\"", "adjacent \"token\":\"***\"\"token\":\"***\""},
        {"spaced \"Password\" : \"a\", \"Password\" :\"b\"", "spaced \"Password\" : \"***\", \"Password\" :\"***\""},
        {"escaped {\\\"Password\\\":\\\"a\\\",\\\"AuthKey\\\":\\\"b\\\"}",
         "escaped {\\\"Password\\\":\\\"***\\\",\\\"AuthKey\\\":\\\"***\\\"}"},
        // a value that only names a secret is kept, the secret after it is not
        {"x \"note\":\"password\",\"password\":\"p\"", "x \"note\":\"password\",\"password\":\"***\""},
        // a stray quote before a pair does not shift the names onto the values
        {"say \"hi \"password\":\"p\", \"keep\":\"k\", \"secret\":\"s\"",
         "say \"hi \"password\":\"***\", \"keep\":\"k\", \"secret\":\"***\""},
        // numbers and bare words are values too; null stays
        {"pin \"Password\":123456,\"AuthKey\":null,\"level\":3}", "pin \"Password\":***,\"AuthKey\":null,\"level\":3}"},
        {"many " + std::string("\"token\":\"t\" ") + "\"token\":\"t\" \"token\":\"t\"",
         "many \"token\":\"***\" \"token\":\"***\" \"token\":\"***\""},
        {"cut \"password\":\"a\" and \"password\":\"unterminated", "cut \"password\":\"***\" and \"password\":\"***"},
    };
    // Whole strings are compared, so spacing, escaping and neighbouring members must come through
    // unchanged. A bare 123456 becomes *** without quotes, while a quoted value keeps its quotes.
    for (const auto& c : cases) EXPECT_EQ(server::RedactText(c.in), c.out) << c.in;
}

TEST(Redact, AReportIsRedactedAndCutWithinItsBound) {
    // 'c' is a hex digit and the 'x' and 'y' around it below are not, so the ticket stays a run of
    // exactly 64.
    const std::string ticket(64, 'c');
    // a short report stays whole JSON
    const json small{{"errLog", "\"password\":\"a\" and \"password\":\"b\""}, {"SessionTicket", ticket}};
    const json back = json::parse(server::RedactReport(small, 1024));
    EXPECT_EQ(back["errLog"], "\"password\":\"***\" and \"password\":\"***\"");
    EXPECT_EQ(back["SessionTicket"], "***");
    // a large one is cut to the bound; a ticket the cut falls in is not left in part
    const std::string filler(1000 - 20, 'x');
    // In compact JSON the text before the filler takes 11 bytes, so the ticket starts at 11 + 980
    // = 991 and a plain cut at 1000 would leave nine of its characters.
    const json large{{"errLog", filler + ticket + std::string(1 << 20, 'y')}};
    const std::string kept = server::RedactReport(large, 1000);
    // The 8 bytes over the bound are the length of "...(cut)".
    EXPECT_LE(kept.size(), 1000u + 8u);
    EXPECT_TRUE(kept.ends_with("...(cut)")) << kept.substr(kept.size() - 20);
    EXPECT_EQ(kept.find("cccc"), std::string::npos) << kept.substr(kept.size() - 40);
    EXPECT_NE(kept.find("xxxx"), std::string::npos);
    // the secrets of the part kept are masked, also past many members
    json members = json::object();
    // Object keys are sorted as text: m0, m1, m10, m100, m1000 and so on. Within the first 4096
    // bytes, the members after m0 therefore have values starting with p1, which is what the search
    // below looks for.
    for (int i = 0; i < 5000; ++i) members["m" + std::to_string(i)] = {{"Password", "p" + std::to_string(i)}};
    const std::string cut = server::RedactReport(members, 4096);
    EXPECT_LE(cut.size(), 4096u + 8u);
    EXPECT_EQ(cut.find("\"p1"), std::string::npos) << cut.substr(0, 200);
}

TEST(Redact, SecretNamesAreRecognisedWhateverTheirCase) {
    for (const char* name : {"password", "SessionTicket", "chatAuthToken", "DeveloperSecretKey", "custom_id", "AuthKey",
                             "AndroidDeviceId"})
        EXPECT_TRUE(server::IsSecretKey(name)) << name;
    // Parts of a secret name are not enough: "device" and "Keys" pass as harmless although
    // "AndroidDeviceId" and "AuthKey" do not, and "PlayerId" is kept where "custom_id" is masked.
    for (const char* name : {"FunctionName", "errLog", "device", "PlayerId", "Keys"})
        EXPECT_FALSE(server::IsSecretKey(name)) << name;
}

} // namespace
