// What keeps one client from growing the server's storage or its mail without bound, and the deep texts
// that no reader of a JSON value may walk.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/model/JsonDepth.h"
#include "game/model/RecordJson.h"
#include "server/AccountMail.h"
#include "server/Accounts.h"
#include "server/JsonText.h"
#include "server/Redact.h"
#include "services/backend/BackendErrors.h"
#include "ServerTestSupport.h"

namespace {

using namespace servertest;
using namespace std::chrono_literals;

std::string Nested(int depth, const std::string& inside = "1") {
    return std::string(static_cast<size_t>(depth), '[') + inside + std::string(static_cast<size_t>(depth), ']');
}

TEST(JsonText, TextsNestedDeeperThanTheWalksCanGoAreRefusedNotParsed) {
    struct Case {
        std::string text;
        bool parsed;
    } cases[] = {{Nested(game::kMaxJsonTextNesting), true},
                 {Nested(game::kMaxJsonTextNesting + 1), false},
                 {Nested(20000), false},
                 // brackets inside strings are text, not nesting
                 {"[\"" + std::string(20000, '[') + "\"]", true},
                 {"{\"a\":" + Nested(game::kMaxJsonTextNesting - 1) + "}", true},
                 {"[1,", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(!server::ParseBoundedJson(c.text).is_discarded(), c.parsed) << c.text.substr(0, 40);
        std::string error;
        EXPECT_EQ(game::ParseJsonText(c.text, "record", &error).has_value(), c.parsed) << c.text.substr(0, 40);
        EXPECT_EQ(error.empty(), c.parsed) << error;
    }
}

TEST(Redact, ATextNestedTooDeepIsMaskedAsPlainText) {
    const std::string ticket(64, 'A');
    const std::string deep = Nested(20000, "{\"SessionTicket\":\"" + ticket + "\"}");
    const std::string out = server::RedactText(deep);
    EXPECT_EQ(out.find(ticket), std::string::npos);
    EXPECT_NE(out.find("\"SessionTicket\":\"***\""), std::string::npos);
    // inside a value, the same
    const nlohmann::json redacted = server::Redact(nlohmann::json{{"text", deep}});
    EXPECT_EQ(redacted.dump().find(ticket), std::string::npos);
}

class Limits : public ::testing::Test {
protected:
    struct Mailbox final : server::MailSender {
        int sent = 0;
        bool Send(const server::OutgoingMail&) override { return ++sent, true; }
    };
    ManualClock clock;
    std::shared_ptr<Mailbox> mailbox = std::make_shared<Mailbox>();
    std::unique_ptr<server::Server> s = Make();

    std::unique_ptr<server::Server> Make() {
        auto options = Options(clock);
        options.mailSender = mailbox;
        return std::make_unique<server::Server>(options);
    }
    services::BackendReply SignInFrom(const std::string& address, const std::string& customId) {
        return s->Handle("/Client/LoginWithCustomID", {{"CustomId", customId}, {"CreateAccount", true}}, "", address);
    }
    services::BackendReply Recover(const std::string& address, const std::string& email) {
        return s->Handle("/Client/SendAccountRecoveryEmail", {{"Email", email}}, "", address);
    }
    bool Live(const std::string& ticket) { return Script(*s, ticket, "checkDeveloper").ok; }
};

TEST_F(Limits, AnAccountKeepsItsNewestSessionsOnly) {
    std::vector<std::string> tickets;
    for (int i = 0; i < server::kSessionsPerAccount + 2; ++i) {
        auto reply = SignIn(*s, "many-sign-ins");
        ASSERT_TRUE(reply.ok) << reply.error.message;
        tickets.push_back(reply.data["SessionTicket"]);
    }
    for (size_t i = 0; i < tickets.size(); ++i) EXPECT_EQ(Live(tickets[i]), i >= 2) << "sign-in " << i;
    const int rows = s->WithStore([](server::Store& store) {
        auto st = store.Prepare("SELECT COUNT(*) FROM sessions");
        st.Step();
        return static_cast<int>(st.Int(0));
    });
    EXPECT_EQ(rows, server::kSessionsPerAccount);
    // another account's sign-ins end none of these
    ASSERT_TRUE(SignIn(*s, "someone-else").ok);
    EXPECT_TRUE(Live(tickets.back()));
}

// A sign-in drops every session of the server that ran out, whichever account held it, and the account
// signing in keeps its newest ones, those that ran out no longer among them.
TEST_F(Limits, ASignInDropsTheSessionsThatRanOutAndKeepsTheAccountsNewest) {
    auto signIns = [&](const std::string& id, int count) {
        std::vector<std::string> tickets;
        for (int i = 0; i < count; ++i) tickets.push_back(SignIn(*s, id).data["SessionTicket"]);
        return tickets;
    };
    auto rows = [&] {
        return s->WithStore([](server::Store& store) {
            auto st = store.Prepare("SELECT COUNT(*) FROM sessions");
            st.Step();
            return static_cast<int>(st.Int(0));
        });
    };
    const auto away = signIns("away", 2);
    const auto mixed = signIns("mixed", 4);
    clock.now += 20h;
    auto later = signIns("mixed", 3);
    EXPECT_EQ(rows(), 2 + server::kSessionsPerAccount);
    clock.now += 5h; // the first day's sessions ran out
    later.push_back(SignIn(*s, "mixed").data["SessionTicket"]);
    EXPECT_EQ(rows(), 4) << "only the second day's sessions of the account are left";
    for (const auto& ticket : later) EXPECT_TRUE(Live(ticket));
    for (const auto& ticket : mixed) EXPECT_FALSE(Live(ticket));
    for (const auto& ticket : away) EXPECT_FALSE(Live(ticket));
    // an account back after its sessions ran out starts again with one
    clock.now += 25h;
    const std::string back = SignIn(*s, "away").data["SessionTicket"];
    EXPECT_EQ(rows(), 1);
    EXPECT_TRUE(Live(back));
}

TEST_F(Limits, NewAccountsAreCountedPerAddressAndHour) {
    const int allowed = s->options().accountsPerAddressHour;
    for (int i = 0; i < allowed; ++i) ASSERT_TRUE(SignInFrom("192.0.2.1", "a" + std::to_string(i)).ok) << i;
    const auto refused = SignInFrom("192.0.2.1", "one-more");
    EXPECT_EQ(refused.error.code, static_cast<int>(services::BackendErrorCode::RequestRateLimitExceeded));
    EXPECT_EQ(refused.error.name, "RequestRateLimitExceeded");
    // signing in to an account made before is no new account; nor is the device's own backend counted
    EXPECT_TRUE(SignInFrom("192.0.2.1", "a0").ok);
    EXPECT_TRUE(SignInFrom("", "on-the-device").ok);
    EXPECT_TRUE(SignInFrom("192.0.2.2", "elsewhere").ok);
    EXPECT_EQ(s->Handle("/Client/RegisterWithEmail", {{"Email", "x@example.com"}, {"Password", "password"}}, "", "192.0.2.1")
                  .error.code,
              1199);
    clock.now += 1h;
    EXPECT_TRUE(SignInFrom("192.0.2.1", "one-more").ok) << "a new hour, a new allowance";
    // the count is kept in the world, not in the process
    for (int i = 1; i < allowed; ++i) ASSERT_TRUE(SignInFrom("192.0.2.1", "b" + std::to_string(i)).ok) << i;
    EXPECT_EQ(SignInFrom("192.0.2.1", "past-it").error.code, 1199);
}

TEST_F(Limits, RecoveryMailsAreCountedPerMailAddressAndPerClientAddress) {
    ASSERT_TRUE(s->Handle("/Client/RegisterWithEmail", {{"Email", "hero@example.com"}, {"Password", "password"}}, "").ok);
    const int perEmail = s->options().recoveryMailsPerEmailHour;
    for (int i = 0; i < perEmail; ++i) ASSERT_TRUE(Recover("192.0.2.1", "hero@example.com").ok) << i;
    EXPECT_EQ(mailbox->sent, perEmail);
    EXPECT_EQ(Recover("192.0.2.9", "HERO@example.com").error.code, 1199) << "another client, the same mailbox";
    EXPECT_EQ(Recover("", "hero@example.com").error.code, 1199) << "the device's own backend too";
    EXPECT_EQ(mailbox->sent, perEmail);
    // unknown addresses are counted alike, so the refusal tells nothing of which exist
    const int perClient = s->options().recoveryMailsPerAddressHour;
    for (int i = perEmail; i < perClient; ++i)
        ASSERT_TRUE(Recover("192.0.2.1", "nobody" + std::to_string(i) + "@example.com").ok) << i;
    EXPECT_EQ(Recover("192.0.2.1", "another@example.com").error.code, 1199);
    clock.now += 1h;
    EXPECT_TRUE(Recover("192.0.2.1", "hero@example.com").ok);
    EXPECT_EQ(mailbox->sent, perEmail + 1);
}

TEST_F(Limits, ADeepTextInAReportIsKeptWithoutWalkingIt) {
    auto signedIn = SignIn(*s, "reporter");
    ASSERT_TRUE(signedIn.ok);
    const std::string ticket = signedIn.data["SessionTicket"];
    for (const char* function : {"netErrorLog", "clientErrorLog", "uiPopupUpgradeLog"}) {
        auto reply = Script(*s, ticket, function, {{"text", Nested(20000)}});
        ASSERT_TRUE(reply.ok) << function << ": " << reply.error.message;
    }
    EXPECT_TRUE(s->Handle("/Client/GetTime", json::object(), "").ok);
}

} // namespace
