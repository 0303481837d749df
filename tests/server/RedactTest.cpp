#include <gtest/gtest.h>

#include "server/Redact.h"

namespace {

using nlohmann::json;

TEST(Redact, SecretMembersLoseTheirValuesAtAnyDepthAndInsideJsonTexts) {
    const std::string ticket(64, 'A');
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
    json log = json::parse(out["errLog"].get<std::string>());
    EXPECT_EQ(log["SessionTicket"], "***");
    EXPECT_EQ(log["FunctionName"], "syncPlayerDataV2");
    EXPECT_TRUE(out["AuthKey"].is_null());
}

TEST(Redact, PlainTextsLoseQuotedSecretsAndTicketShapedRuns) {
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

TEST(Redact, SecretNamesAreRecognisedWhateverTheirCase) {
    for (const char* name : {"password", "SessionTicket", "chatAuthToken", "DeveloperSecretKey", "custom_id", "AuthKey",
                             "AndroidDeviceId"})
        EXPECT_TRUE(server::IsSecretKey(name)) << name;
    for (const char* name : {"FunctionName", "errLog", "device", "PlayerId", "Keys"})
        EXPECT_FALSE(server::IsSecretKey(name)) << name;
}

} // namespace
