/*
 * Drives the server's account requests in process, through Handle and the script helper, and
 * checks replies, stored rows and mails for deletion, display names, password recovery, sign-in
 * limits and remembered sign-ins. Time passes only when a test moves its manual clock, so waits
 * and windows are checked to the second without sleeping. The fixture's mails land in an in-memory
 * mailbox, from which a test reads the recovery code and sends it back. The tests after the
 * fixture's build their own server, to count password work, to write mails into a folder, or to
 * speak SMTP to a one-session relay on a thread of its own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "server/AccountMail.h"
#include "server/Accounts.h"
#include "ServerTestSupport.h"

namespace {

using namespace servertest;
using namespace std::chrono_literals;

// The mails handed to the mail service, as to and body.
struct Mailbox final : server::MailSender {
    std::vector<std::pair<std::string, std::string>> mails;
    // Reports success to the server, so the fixture's tests never see a failed delivery. The
    // newest mail is at the back.
    bool Send(const server::OutgoingMail& mail) override {
        mails.emplace_back(mail.to, mail.body);
        return true;
    }
};

// The sender is shared, not given away: the test keeps its own pointer and reads through it what
// the server has sent.
server::ServerOptions WithMail(ManualClock& clock, std::shared_ptr<server::MailSender> sender) {
    server::ServerOptions options = Options(clock);
    options.mailSender = std::move(sender);
    return options;
}

// Member order matters here. The server is built from the clock and the mailbox, so both are
// declared before it; they are built first and destroyed after it.
class Account : public ::testing::Test {
protected:
    ManualClock clock;
    std::shared_ptr<Mailbox> mailbox = std::make_shared<Mailbox>();
    // An alias into the mailbox, not a copy, so it shows each mail as soon as the server hands it
    // over.
    std::vector<std::pair<std::string, std::string>>& mails = mailbox->mails;
    server::Server s{WithMail(clock, mailbox)};

    // Takes the reply of a sign-in or registration that succeeded: the key is read from a const
    // object, where it must exist.
    std::string Ticket(const services::BackendReply& reply) { return reply.data["SessionTicket"]; }
    json Check(const std::string& ticket) { return Script(s, ticket, "joinToCheckDeletePlayerAccount", json::object()).data["FunctionResult"]; }
    // A table name cannot be a bound parameter in SQL, so it is joined into the text while the
    // player id is bound. The table must have a player_id column. COUNT(*) yields a row even when
    // nothing matches, so one Step is enough.
    int Rows(const std::string& table, const std::string& playerId) {
        return s.WithStore([&](server::Store& store) {
            auto st = store.Prepare("SELECT COUNT(*) FROM " + table + " WHERE player_id = ?");
            st.Bind(1, playerId);
            st.Step();
            return static_cast<int>(st.Int(0));
        });
    }
    services::BackendReply Register(const std::string& email, const std::string& password) {
        return s.Handle("/Client/RegisterWithEmail", {{"Email", email}, {"Password", password}}, "");
    }
    // A refused request gives an empty string instead of throwing, since the reply is read with a
    // default.
    std::string IssueToken(const std::string& ticket) {
        return s.Handle("/Client/IssueEmailRefreshToken", json::object(), ticket).data.value("RefreshToken", "");
    }
    services::BackendReply TokenSignIn(const std::string& token) {
        return s.Handle("/Client/LoginWithRefreshToken", {{"RefreshToken", token}}, "");
    }
};

TEST_F(Account, ADeletionWaitsItsWeekMayBeCancelledAndThenDeletesTheAccountForGood) {
    auto doomed = SignIn(s, "doomed");
    // The ticket and the id are kept from the first sign-in because the account can no longer be
    // asked for them once it is deleted.
    const std::string ticket = Ticket(doomed), playerId = doomed.data["PlayerId"];
    ASSERT_TRUE(s.Handle("/Client/UpdateUserTitleDisplayName", {{"DisplayName", "Doomed"}}, ticket).ok);
    EXPECT_EQ(Check(ticket)["isDelete"], false);
    EXPECT_FALSE(Check(ticket).contains("remainingTime"));

    // Taken before the registration, yet equal to the time the server records, because the clock
    // stands still between the two.
    const auto registeredAt = std::chrono::duration_cast<std::chrono::seconds>(clock.now.time_since_epoch()).count();
    EXPECT_EQ(Script(s, ticket, "registDeletePlayerAccount", json::object()).data["FunctionResult"]["error"], 0);
    clock.now += 1h;
    // a second registration keeps the first one's day
    EXPECT_EQ(Script(s, ticket, "registDeletePlayerAccount", json::object()).data["FunctionResult"]["error"], 0);
    // The wait is 604800 s and one hour has gone, so 601200 s remain. Had the second registration
    // started the wait anew, the full 604800 would be left and the recorded time would be an hour
    // later.
    json pending = Check(ticket);
    EXPECT_EQ(pending["isDelete"], true);
    EXPECT_EQ(pending["remainingTime"], 7 * 86400 - 3600);
    EXPECT_EQ(pending["deleteRigistTime"], registeredAt);

    EXPECT_EQ(Script(s, ticket, "cancelDeletePlayerAccount", json::object()).data["FunctionResult"]["error"], 0);
    // Far past the day the cancelled registration would have come due, so a deletion that was
    // merely hidden from the check would show here.
    clock.now += 30 * 24h;
    ASSERT_TRUE(SignIn(s, "doomed").ok) << "a cancelled deletion never comes";
    EXPECT_EQ(Check(Ticket(SignIn(s, "doomed")))["isDelete"], false);

    Script(s, Ticket(SignIn(s, "doomed")), "registDeletePlayerAccount", json::object());
    // Tests both sides of the limit: at 604799 s the account still signs in, at exactly 604800 s
    // it is gone.
    clock.now += 7 * 24h - 1s;
    ASSERT_TRUE(SignIn(s, "doomed").ok) << "one second before its day the account is still there";
    clock.now += 1s;
    auto late = SignIn(s, "doomed");
    EXPECT_EQ(late.error.code, 1322);
    EXPECT_EQ(late.error.name, "AccountDeleted");
    // Nothing is called between the refused sign-in and these counts, so by the time of the
    // refusal the player's rows are already removed.
    EXPECT_EQ(Rows("read_only_data", playerId), 0);
    EXPECT_EQ(Rows("currencies", playerId), 0);
    EXPECT_EQ(Rows("items", playerId), 0);
    EXPECT_EQ(Rows("sessions", playerId), 0);
    EXPECT_EQ(s.Handle("/Client/GetUserReadOnlyData", json::object(), ticket).error.code, 1074)
        << "its sessions end with it";
    // Asks for the old name in another letter case. Names clash whatever their case, so this
    // succeeds only if the deleted account no longer holds its name.
    EXPECT_TRUE(s.Handle("/Client/UpdateUserTitleDisplayName", {{"DisplayName", "doomed"}}, Ticket(SignIn(s, "heir"))).ok)
        << "its name is free again";
}

TEST_F(Account, TheOperatorSetsTheDeletionsWait) {
    // The setting is written after the server was built and before the registration, so a value
    // read once at start-up would fail this test. It is stored as text, in seconds.
    s.WithStore([](server::Store& store) {
        store.Prepare("INSERT INTO server_settings (key, value) VALUES ('account_deletion_wait_seconds', '3600')").Run();
        return 0;
    });
    const std::string ticket = Ticket(SignIn(s, "hasty"));
    Script(s, ticket, "registDeletePlayerAccount", json::object());
    EXPECT_EQ(Check(ticket)["remainingTime"], 3600);
    clock.now += 1h;
    EXPECT_EQ(SignIn(s, "hasty").error.code, 1322);
}

TEST_F(Account, AGuildMemberCannotRegisterTheDeletionNorIsDeletedWhileInAGuild) {
    const std::string ticket = Ticket(SignIn(s, "member"));
    // Signing in again under the same name returns the same player. The first ticket is used
    // further on, so the test also relies on a second sign-in leaving the first session alive.
    const std::string playerId = SignIn(s, "member").data["PlayerId"];
    // Membership is written straight into the table, so the test needs no guild and none of the
    // guild requests. The returned 0 is unused.
    auto join = [&] {
        s.WithStore([&](server::Store& store) {
            store.Prepare("INSERT INTO guild_members (player_id, group_id, joined_at) VALUES (?, 'g1', 0)").Bind(1, playerId).Run();
            return 0;
        });
    };
    auto leave = [&] {
        s.WithStore([&](server::Store& store) {
            store.Prepare("DELETE FROM guild_members WHERE player_id = ?").Bind(1, playerId).Run();
            return 0;
        });
    };
    join();
    EXPECT_EQ(Script(s, ticket, "registDeletePlayerAccount", json::object()).data["FunctionResult"]["error"], -10401);
    EXPECT_EQ(Check(ticket)["isDelete"], false) << "nothing was registered";

    leave();
    EXPECT_EQ(Script(s, ticket, "registDeletePlayerAccount", json::object()).data["FunctionResult"]["error"], 0);
    // one who got into a guild during the wait stays until out of it
    join();
    // One day past the seven-day wait. The deletion is due but held back by the membership, and
    // the remaining time reads 0 rather than minus 86400.
    clock.now += 8 * 24h;
    ASSERT_TRUE(SignIn(s, "member").ok);
    EXPECT_EQ(Rows("guild_members", playerId), 1);
    EXPECT_EQ(Check(Ticket(SignIn(s, "member")))["remainingTime"], 0);
    // No new registration is made: the one from eight days ago is still pending and takes effect
    // at the first sign-in outside a guild.
    leave();
    EXPECT_EQ(SignIn(s, "member").error.code, 1322);
}

TEST_F(Account, DisplayNamesAreOneWhateverTheirLetterCase) {
    const auto firstSignIn = SignIn(s, "first");
    const std::string first = Ticket(firstSignIn), second = Ticket(SignIn(s, "second"));
    auto set = [&](const std::string& ticket, const std::string& name) {
        return s.Handle("/Client/UpdateUserTitleDisplayName", {{"DisplayName", name}}, ticket).error.code;
    };
    ASSERT_EQ(set(first, "Knight"), 0);
    for (const char* clash : {"Knight", "knight", "KNIGHT", "kNiGhT"}) EXPECT_EQ(set(second, clash), 1058) << clash;
    // One letter more than the taken name is enough, so whole names are compared and not their
    // beginnings.
    EXPECT_EQ(set(second, "Knights"), 0);
    // Puts the balance directly in the store, so that the rename below cannot fail for want of
    // currency and tests the name rule alone.
    s.WithStore([&](server::Store& st) {
        server::SetCurrencyAmount(st, firstSignIn.data["PlayerId"].get<std::string>(), "GE", 500);
        return 0;
    });
    EXPECT_EQ(set(first, "KNIGHT"), 0) << "the holder may change the case of its own name (for the change's price)";
}

TEST_F(Account, TheRecoveryAnswersAlikeForEveryAddressAndMailsACodeOnlyToAnAccount) {
    auto registered = Register("hero@example.com", "old-password");
    ASSERT_TRUE(registered.ok);
    const std::string token = IssueToken(Ticket(registered));
    // The link has to come before the token is used, as a token that covers no account is refused.
    // The sign-in after it proves the token worked, which gives the refusal at the end its
    // meaning.
    ASSERT_TRUE(s.Handle("/Client/LinkEmailRefreshToken", {{"RefreshToken", token}}, Ticket(registered)).ok);
    ASSERT_TRUE(TokenSignIn(token).ok);
    // The address is asked for in other letter case than it was registered in, and the mail still
    // goes to the lower-case one.
    auto known = s.Handle("/Client/SendAccountRecoveryEmail", {{"Email", "HERO@example.com"}}, "");
    auto unknown = s.Handle("/Client/SendAccountRecoveryEmail", {{"Email", "nobody@example.com"}}, "");
    ASSERT_TRUE(known.ok);
    ASSERT_TRUE(unknown.ok);
    // The two replies must be equal in full. The difference shows only in the mailbox, which holds
    // one mail for the two requests.
    EXPECT_EQ(known.data, unknown.data);
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].first, "hero@example.com");
    const std::string body = mails[0].second;
    // The code is the 12 characters after the first "is " of the body. Words put before it that
    // contain "is ", such as "This ", would shift the cut.
    const std::string code = body.substr(body.find("is ") + 3, 12);

    auto reset = [&](const std::string& email, const std::string& c) {
        return s.Handle("/Client/ResetPasswordWithCode",
                        {{"Email", email}, {"RecoveryCode", c}, {"Password", "new-password"}}, "")
            .error.code;
    };
    // Neither a wrong code nor the right code under another address uses the code up, since the
    // correct attempt after both still succeeds. All the refusals share one error code.
    EXPECT_EQ(reset("hero@example.com", "000000000000"), 1142);
    EXPECT_EQ(reset("nobody@example.com", code), 1142);
    EXPECT_EQ(reset("hero@example.com", code), 0);
    EXPECT_EQ(reset("hero@example.com", code), 1142) << "a code serves once";
    auto login = [&](const std::string& password) {
        return s.Handle("/Client/LoginWithEmailAddress", {{"Email", "hero@example.com"}, {"Password", password}}, "")
            .error.code;
    };
    EXPECT_EQ(login("old-password"), 1142);
    EXPECT_EQ(login("new-password"), 0);
    EXPECT_EQ(TokenSignIn(token).error.code, 1001) << "a new password ends the remembered sign-ins";

    Register("late@example.com", "password");
    s.Handle("/Client/SendAccountRecoveryEmail", {{"Email", "late@example.com"}}, "");
    // Exactly one hour, so the code is already refused at the limit itself and not just after it.
    clock.now += 1h;
    const std::string lateBody = mails.back().second;
    EXPECT_EQ(reset("late@example.com", lateBody.substr(lateBody.find("is ") + 3, 12)), 1142) << "an hour old";
}

// Guessing is slowed where it is tried: an account, and a client address, with too many failed sign-ins
// in the window are refused, even the right password, until it ends; an unknown address counts the same.
TEST_F(Account, FailedSignInsAreRefusedPerAccountAndPerAddressUntilTheirWindowEnds) {
    ASSERT_TRUE(Register("hero@example.com", "right-password").ok);
    auto login = [&](const std::string& email, const std::string& password, const std::string& address) {
        return s.Handle("/Client/LoginWithEmailAddress", {{"Email", email}, {"Password", password}}, "", address);
    };
    // Ten failures come from ten different client addresses, so none of those nears its own limit
    // and the eleventh try is refused on the account's count alone. It comes from a fresh address
    // with the right password. The unregistered e-mail must behave the same, or the limit would
    // reveal which accounts exist.
    for (const std::string email : {"hero@example.com", "nobody@example.com"}) {
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(login(email, "wrong-password", "10.0.0." + std::to_string(i)).error.name, "InvalidEmailOrPassword") << email;
        const auto refused = login(email, "right-password", "10.0.1.1");
        EXPECT_EQ(refused.error.name, "RequestRateLimitExceeded") << email;
        // The hint must be usable: more than zero, and no longer than the window of 900 s.
        EXPECT_GT(refused.data.value("retryAfterSeconds", 0), 0);
        EXPECT_LE(refused.data.value("retryAfterSeconds", 0), 15 * 60);
    }
    clock.now += 15min;
    EXPECT_TRUE(login("hero@example.com", "right-password", "10.0.1.1").ok);

    // The reverse case: fifty unknown e-mails fail once each, so no account nears its limit while
    // the shared client address collects fifty failures. The next try from it is refused even for
    // a valid account.
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(login("guess" + std::to_string(i) + "@example.com", "wrong-password", "192.0.2.7").error.name,
                  "InvalidEmailOrPassword");
    EXPECT_EQ(login("hero@example.com", "right-password", "192.0.2.7").error.name, "RequestRateLimitExceeded");
    EXPECT_TRUE(login("hero@example.com", "right-password", "192.0.2.8").ok) << "another address still signs in";
}

// An unknown address is checked against a dummy hash: the same work as a wrong password, so that the
// answer's time tells no one which addresses exist.
TEST(AccountTiming, AnUnknownAddressCostsTheSamePasswordWorkAsAKnownOne) {
    ManualClock clock;
    // Declared before the server because the hook holds a reference to it and must not outlive it.
    int checks = 0;
    auto options = Options(clock);
    options.requestSteps = [&](std::string_view, server::RequestStep step) {
        if (step == server::RequestStep::PasswordWork) ++checks;
    };
    server::Server s(options);
    ASSERT_TRUE(s.Handle("/Client/RegisterWithEmail", {{"Email", "hero@example.com"}, {"Password", "right-password"}}, "").ok);
    for (const char* email : {"hero@example.com", "nobody@example.com"}) {
        // Clears what the registration or the previous round counted, so that the count below
        // belongs to a single sign-in.
        checks = 0;
        const auto reply = s.Handle("/Client/LoginWithEmailAddress", {{"Email", email}, {"Password", "wrong-password"}}, "");
        EXPECT_EQ(reply.error.name, "InvalidEmailOrPassword") << email;
        EXPECT_EQ(reply.error.message, "The e-mail address or the password is wrong");
        EXPECT_EQ(checks, 1) << email;
    }
}

// An e-mail account reaches the account it covers through remembered sign-ins: random tokens of the
// devices that signed in with the password, never an id others could know.
TEST_F(Account, RememberedSignInsReachTheCoveredAccountUntilRevoked) {
    auto email = Register("knight@example.com", "password");
    const std::string emailTicket = Ticket(email), emailPlayer = email.data["PlayerId"];
    EXPECT_EQ(s.Handle("/Client/IssueEmailRefreshToken", json::object(), Ticket(SignIn(s, "plain"))).error.code, 1000)
        << "only an e-mail account's own sign-in gets one";
    const std::string token = IssueToken(emailTicket);
    ASSERT_EQ(token.size(), 64u);
    EXPECT_EQ(TokenSignIn(token).error.code, 1001) << "it covers no account yet";
    ASSERT_TRUE(s.Handle("/Client/LinkEmailRefreshToken", {{"RefreshToken", token}}, emailTicket).ok);
    EXPECT_EQ(TokenSignIn(token).data["PlayerId"], emailPlayer);

    auto device = SignIn(s, "device");
    const std::string deviceTicket = Ticket(device), devicePlayer = device.data["PlayerId"];
    // The token already covers the e-mail account's own player. Another player cannot take it over
    // unless the request carries ForceLink, as the next one does.
    EXPECT_EQ(s.Handle("/Client/LinkEmailRefreshToken", {{"RefreshToken", token}}, deviceTicket).error.code, 1012);
    ASSERT_TRUE(s.Handle("/Client/LinkEmailRefreshToken", {{"RefreshToken", token}, {"ForceLink", true}}, deviceTicket).ok);
    // Issued after the forced link and never linked itself. That it still reaches the device's
    // player shows the link is kept for the e-mail account, not for each token.
    const std::string second = IssueToken(Ticket(s.Handle("/Client/LoginWithEmailAddress",
                                                           {{"Email", "knight@example.com"}, {"Password", "password"}}, "")));
    EXPECT_EQ(TokenSignIn(token).data["PlayerId"], devicePlayer);
    EXPECT_EQ(TokenSignIn(second).data["PlayerId"], devicePlayer) << "every device of the e-mail account goes along";

    EXPECT_TRUE(s.Handle("/Client/RevokeRefreshToken", {{"RefreshToken", token}}, "").ok);
    EXPECT_EQ(TokenSignIn(token).error.code, 1001);
    // Revoking ends one token only; the other device stays signed in.
    EXPECT_EQ(TokenSignIn(second).data["PlayerId"], devicePlayer);
    EXPECT_TRUE(s.Handle("/Client/RevokeRefreshToken", {{"RefreshToken", "unknown"}}, "").ok) << "tells nothing";
    // Searches the hash column for the token as the client holds it. A match would mean the token
    // was stored in the clear.
    EXPECT_EQ(s.WithStore([&](server::Store& store) {
        auto st = store.Prepare("SELECT COUNT(*) FROM refresh_tokens WHERE token_hash = ?");
        st.Bind(1, second);
        st.Step();
        return st.Int(0);
    }),
              0)
        << "tokens are kept only as hashes";
}

} // namespace

// The outbox: one file per mail that only its owner may read, holding the recovery code for a developer.
TEST(AccountOutbox, TheRecoveryMailIsAFileOnlyItsOwnerMayRead) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's folder.
    // Clearing it first removes what an earlier process with the same id may have left, which
    // would upset the file count.
    const fs::path folder = fs::path(::testing::TempDir()) / ("outbox-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    ManualClock clock;
    // Neither the folder nor the one inside it exists at this point, so the sender has to create
    // the whole path.
    auto outbox = std::make_shared<server::OutboxMailSender>(folder / "outbox");
    server::Server s{WithMail(clock, outbox)};
    ASSERT_TRUE(s.Handle("/Client/RegisterWithEmail", {{"Email", "hero@example.com"}, {"Password", "password"}}, "").ok);
    ASSERT_TRUE(s.Handle("/Client/SendAccountRecoveryEmail", {{"Email", "hero@example.com"}}, "").ok);
    ASSERT_TRUE(s.Handle("/Client/SendAccountRecoveryEmail", {{"Email", "nobody@example.com"}}, "").ok);

    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(outbox->folder())) files.push_back(entry.path());
    ASSERT_EQ(files.size(), 1u) << "only an account's address is sent a mail";
    // The mask leaves just the permission bits, which must be exactly 0700 for the folder and 0600
    // for the mail.
    EXPECT_EQ(fs::status(outbox->folder()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(files[0]).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    std::stringstream text;
    text << std::ifstream(files[0]).rdbuf();
    // Searching backwards from position 0 can match only at the start, so this tests how the file
    // begins and fixes the order of the headers.
    EXPECT_EQ(text.str().rfind("To: hero@example.com\nSubject: Your password recovery code\nDate: ", 0), 0u) << text.str();
    const size_t at = text.str().find("Your recovery code is ");
    ASSERT_NE(at, std::string::npos);
    // The phrase searched for is 22 characters long and the code follows it directly. Using that
    // code to reset the password proves it is the valid one and not just text of the right shape.
    const std::string code = text.str().substr(at + 22, 12);
    EXPECT_EQ(s.Handle("/Client/ResetPasswordWithCode",
                       {{"Email", "hero@example.com"}, {"RecoveryCode", code}, {"Password", "new-password"}}, "")
                  .error.code,
              0);

    // a line break in a header value starts no header of its own
    ASSERT_TRUE(outbox->Send({"a@example.com\nBcc: b@example.com", "hi\r\nX: y", "body"}));
    // Counts the mails the checks really ran on. Without it, the loop would pass even if the mail
    // had not been written or its address had been dropped.
    size_t withBreak = 0;
    for (const auto& entry : fs::directory_iterator(outbox->folder())) {
        std::stringstream mail;
        mail << std::ifstream(entry.path()).rdbuf();
        if (mail.str().find("a@example.com") == std::string::npos) continue;
        ++withBreak;
        EXPECT_EQ(mail.str().find("\nBcc:"), std::string::npos);
        EXPECT_EQ(mail.str().find("\nX:"), std::string::npos);
    }
    EXPECT_EQ(withBreak, 1u);
    fs::remove_all(folder);
}

namespace {

// A socket bound to a free port of 127.0.0.1, and that port.
int BoundLoopbackSocket(int& port) {
    // The caller owns the returned descriptor and must close it.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and bind picks a free one. getsockname then reads back which it
    // was, in network byte order.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

// A relay that takes one mail on 127.0.0.1 and keeps what it was told.
class FakeRelay {
public:
    // The socket listens before the thread starts, so a client may connect as soon as the
    // constructor returns: the system queues the connection until accept takes it.
    FakeRelay() {
        listener_ = BoundLoopbackSocket(port_);
        ::listen(listener_, 1);
        thread_ = std::thread([this] { Serve(); });
    }
    ~FakeRelay() {
        ::shutdown(listener_, SHUT_RDWR); // a relay never called on stops waiting
        // Joined before the socket is closed, so the descriptor cannot be reused while the thread
        // still waits on it.
        thread_.join();
        ::close(listener_);
    }
    int port() const { return port_; }
    /// Everything the client sent, once the session ended.
    std::string Session() {
        // The join makes reading the text possible without a lock, as the thread that writes it
        // has ended. It blocks until a client has connected and finished, so call it after the
        // mail was sent.
        thread_.join();
        // Puts a joinable thread back, because the destructor joins again and joining a finished,
        // already joined thread throws.
        thread_ = std::thread([] {});
        return said_;
    }

private:
    // Serves one client and then ends. It answers just enough SMTP to get a mail through: a
    // greeting, a reply for each command line, and one for the whole message.
    void Serve() {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) return;
        // The flag turns writing to a client that hung up into an error, where a signal would end
        // the test process.
        auto reply = [client](const std::string& line) { ::send(client, line.data(), line.size(), MSG_NOSIGNAL); };
        reply("220 relay\r\n");
        // Bytes not yet dealt with. A read may stop anywhere: after "MAIL FROM:<a>\r\nRC" the
        // first line is answered and "RC" waits here for the rest.
        std::string pending;
        bool inData = false;
        char buffer[1024];
        for (;;) {
            const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            said_.append(buffer, static_cast<size_t>(n));
            pending.append(buffer, static_cast<size_t>(n));
            size_t end;
            if (inData) {
                // The message ends with a dot alone on its line. It is looked for in all the kept
                // bytes, so an end mark split over two reads is still found; its 5 characters are
                // then removed with the message.
                if ((end = pending.find("\r\n.\r\n")) == std::string::npos) continue;
                inData = false;
                pending.erase(0, end + 5);
                reply("250 queued\r\n");
            }
            // Stops at DATA as well as when no full line is left, so that lines of the message are
            // not answered as commands.
            while (!inData && (end = pending.find("\r\n")) != std::string::npos) {
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 2);
                if (line.rfind("DATA", 0) == 0) {
                    inData = true;
                    reply("354 go on\r\n");
                } else if (line.rfind("QUIT", 0) == 0) {
                    reply("221 bye\r\n");
                    ::close(client);
                    return;
                } else {
                    reply("250 ok\r\n");
                }
            }
        }
        ::close(client);
    }

    int listener_ = -1;
    int port_ = 0;
    std::string said_;
    std::thread thread_;
};

TEST(AccountRelay, TheRecoveryMailIsHandedToTheSmtpRelay) {
    // Declared first so that it outlives the sender and the server that connect to it.
    FakeRelay relay;
    ManualClock clock;
    auto smtp = std::make_shared<server::SmtpMailSender>("smtp://127.0.0.1:" + std::to_string(relay.port()),
                                                         "game@example.com");
    server::Server s{WithMail(clock, smtp)};
    ASSERT_TRUE(s.Handle("/Client/RegisterWithEmail", {{"Email", "hero@example.com"}, {"Password", "password"}}, "").ok);
    ASSERT_TRUE(s.Handle("/Client/SendAccountRecoveryEmail", {{"Email", "hero@example.com"}}, "").ok);
    // The count is read after the flush, so the test does not depend on when the mail goes out
    // relative to the request.
    smtp->Flush();
    EXPECT_EQ(smtp->delivered(), 1);
    const std::string session = relay.Session();
    EXPECT_NE(session.find("MAIL FROM:<game@example.com>"), std::string::npos) << session;
    EXPECT_NE(session.find("RCPT TO:<hero@example.com>"), std::string::npos) << session;
    // The line breaks around it show that the subject stands as a header line of its own.
    EXPECT_NE(session.find("\r\nSubject: Your password recovery code\r\n"), std::string::npos) << session;
    EXPECT_NE(session.find("Your recovery code is "), std::string::npos) << session;
}

TEST(AccountRelay, ARelayThatIsNotThereLosesTheMailWithoutHoldingTheRequest) {
    ManualClock clock;
    // a port nothing listens on
    int port = 0;
    ::close(BoundLoopbackSocket(port));
    // The port was free a moment ago and its socket is closed again, so connecting on the loopback
    // address is refused quickly instead of waiting for a timeout.
    auto smtp = std::make_shared<server::SmtpMailSender>("smtp://127.0.0.1:" + std::to_string(port),
                                                         "game@example.com");
    server::Server s{WithMail(clock, smtp)};
    ASSERT_TRUE(s.Handle("/Client/RegisterWithEmail", {{"Email", "hero@example.com"}, {"Password", "password"}}, "").ok);
    // The request succeeds although the mail cannot be delivered; the failure shows only in the
    // sender's count, which stays 0.
    EXPECT_TRUE(s.Handle("/Client/SendAccountRecoveryEmail", {{"Email", "hero@example.com"}}, "").ok);
    smtp->Flush();
    EXPECT_EQ(smtp->delivered(), 0);
}

} // namespace
