// The account requests of the backend client against the real server: e-mail accounts on two devices,
// the recovery, platform links, the deletion with its wait, and the push registration.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/Prefs.h"
#include "game/backend/AccountRequests.h"
#include "game/backend/AccountSignInToken.h"
#include "game/backend/BackendClient.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/DeviceSecret.h"
#include "services/LocalSignInService.h"
#include "support/ServerWorld.h"

namespace {

using namespace game;
using namespace std::chrono_literals;

class AccountTest : public testsupport::ServerWorld {
protected:
    /// Runs frames until `done` or 120 frames.
    template <class F> void RunUntil(F done) {
        for (int i = 0; i < 120 && !done(); ++i) Frame();
    }
    /// nullopt on success, else the code.
    std::optional<int> Email(const std::string& email, const std::string& password, bool carry) {
        bool done = false;
        std::optional<int> failure;
        LoginWIthEmail(client, email, password, carry, [&] { done = true; }, [&](int code) {
            failure = code;
            done = true;
        });
        RunUntil([&] { return done; });
        return done ? failure : std::optional<int>(-999);
    }
    // Same results as Email: nullopt, the code of the refusal, or -999 when nothing came back.
    std::optional<int> Create(const std::string& email, const std::string& password) {
        bool done = false;
        std::optional<int> failure;
        CreatePlayerWithEmail(client, email, password, [&] { done = true; }, [&](int code) {
            failure = code;
            done = true;
        });
        RunUntil([&] { return done; });
        return done ? failure : std::optional<int>(-999);
    }
    // Reads the player without checking that there is one, so call it after a successful sign-in.
    // It returns a copy, which the tests keep to compare across later sign-ins.
    static std::string SignedInPlayer() { return BackendClient::SignedInPlayer()->PlayerId; }
    /// Another device: its own key and secret, and no remembered sign-in.
    void UseAnotherDevice(const std::string& key) {
        SignOut();
        AccountSignInToken::Clear();
        DeviceSecret::ResetForTests();
        client.AuthKey = key;
    }
};

TEST_F(AccountTest, AnEmailAccountCarriesADevicesDataAndReachesItFromASecondDevice) {
    ASSERT_EQ(SignIn("device-one"), std::nullopt);
    const std::string deviceOne = client.User()->PlayerId;

    ASSERT_EQ(Create("hero@example.com", "password1"), std::nullopt);
    const std::string emailAccount = SignedInPlayer();
    // Creating the e-mail account signs in to a new player, apart from the guest account of the
    // device. The two are joined later, by the sign-in that carries the data.
    EXPECT_NE(emailAccount, deviceOne);
    EXPECT_EQ(engine::Prefs::GetString("WINEM"), "hero@example.com");
    EXPECT_TRUE(AccountSignInToken::Has());
    EXPECT_EQ(engine::Prefs::GetString("WINTP").find("_Email"), std::string::npos)
        << "no key made of a player id that others see";

    // device one carries its data over: the e-mail account now covers device one's account
    ASSERT_EQ(Email("hero@example.com", "password1", true), std::nullopt);
    EXPECT_EQ(SignedInPlayer(), deviceOne);

    UseAnotherDevice("device-two");
    // The refusal of a wrong password must also leave no remembered sign-in behind, or the next
    // start would use it.
    EXPECT_EQ(Email("hero@example.com", "wrong-password", false), 1142);
    EXPECT_FALSE(AccountSignInToken::Has());
    // The address is written in other letters than at the registration and still finds the
    // account, so case doesn't count in it.
    ASSERT_EQ(Email("HERO@example.com", "password1", false), std::nullopt);
    EXPECT_EQ(SignedInPlayer(), deviceOne) << "the second device reaches the covered account";

    // the Windows edition's next start signs in with the remembered sign-in alone
    ApplicationEx::EditorControllerData().PlatformType = PlatformType::MS;
    SignOut();
    ASSERT_EQ(SignIn("device-two"), std::nullopt);
    EXPECT_EQ(client.User()->PlayerId, deviceOne);
    EXPECT_TRUE(client.IsEmailLinked());

    // a remembered sign-in the backend revoked is forgotten, so that the next start can ask again
    const std::string token = AccountSignInToken::Get();
    // Sent straight to the server, past the client, which therefore doesn't know of it and still
    // offers the revoked token at its next start.
    backend.server().Handle("/Client/RevokeRefreshToken", {{"RefreshToken", token}}, "");
    SignOut();
    // This start fails, and it is also the one that clears the token. If the token stayed, later
    // starts would fail in the same way.
    EXPECT_EQ(SignIn("device-two"), "notFound");
    EXPECT_FALSE(AccountSignInToken::Has());
}

TEST_F(AccountTest, ARegistrationRefusedKeepsNothingAndTheRecoveryAnswersAlike) {
    ASSERT_EQ(Create("taken@example.com", "password1"), std::nullopt);
    // The first registration left a remembered sign-in. Without clearing it, the check after the
    // refused one would find that token and not show what the refusal did.
    AccountSignInToken::Clear();
    // The same address in capitals counts as taken, in line with the sign-in, which ignores case
    // too.
    EXPECT_EQ(Create("TAKEN@example.com", "password2"), 1006);
    EXPECT_FALSE(AccountSignInToken::Has());

    // One address has an account and the other has none. Both must reach the success callback,
    // since an error for the second would tell a stranger which addresses are registered; the
    // error callback does nothing, so an error shows as no answer.
    for (const char* address : {"taken@example.com", "nobody@example.com"}) {
        bool answered = false;
        FindPassword(address, [&](const Json&) { answered = true; }, [](const BackendError&) {});
        RunUntil([&] { return answered; });
        EXPECT_TRUE(answered) << address;
    }
}

TEST_F(AccountTest, APlatformIdLinkedToTheGuestAccountSignsInToIt) {
    ASSERT_EQ(SignIn("guest-device"), std::nullopt);
    const std::string guest = client.User()->PlayerId;
    // The cast to a reference throws if another sign-in service is registered, which ends the test
    // here and not later with a confusing result.
    auto& platform = dynamic_cast<services::LocalSignInService&>(services::ServiceRegistry::SignIn());
    // The id has to be set before the authentication, which gives the local user the token used
    // further down.
    platform.SetAccountId("platform-user-1");
    bool authenticated = false;
    platform.AuthenticateLocalUser([&](bool) { authenticated = true; });
    RunUntil([&] { return authenticated; });
    backend.IssuePlatformTokens();

    // 0 means still waiting, 1 linked and -1 refused, so that one variable serves both callbacks
    // and the wait.
    int outcome = 0;
    LinkAccountWithCustomAuthkey(client, "platform-user-1", [&] { outcome = 1; }, [&] { outcome = -1; });
    RunUntil([&] { return outcome != 0; });
    ASSERT_EQ(outcome, 1);
    // After the link the client signs in with the platform id in place of the device's key.
    EXPECT_EQ(client.AuthKey, "platform-user-1");
    // Asks the server itself, with the id and its token, so that the answer doesn't rest on
    // anything the client remembers. It has to be the guest's player and not a new one.
    auto viaPlatform = backend.server().Handle(
        "/Client/LoginWithCustomID",
        {{"CustomId", "platform-user-1"}, {"PlatformToken", platform.localUser().token}}, "");
    ASSERT_TRUE(viaPlatform.ok) << viaPlatform.error.message;
    EXPECT_EQ(viaPlatform.data["PlayerId"], guest);

    // another account cannot take the id without force
    UseAnotherDevice("other-device");
    ASSERT_EQ(SignIn("other-device"), std::nullopt);
    // Back to waiting. With the 1 of the first link still in it, RunUntil would return at once and
    // the refusal would never be seen.
    outcome = 0;
    LinkAccountWithCustomAuthkey(client, "platform-user-1", [&] { outcome = 1; }, [&] { outcome = -1; });
    RunUntil([&] { return outcome != 0; });
    EXPECT_EQ(outcome, -1);
}

TEST_F(AccountTest, ADeletionIsCheckedCancelledAndAfterItsWeekTheSignInAnswersDeleted) {
    ASSERT_EQ(SignIn("leaving"), std::nullopt);
    // One answer to the question whether a deletion is pending. The flag done sets a real answer
    // apart from the zeros of one that never came, and failure holds the code of a refused
    // request.
    struct Check {
        bool done = false, isDelete = false;
        int remaining = 0, registered = 0, failure = 0;
    };
    auto check = [&] {
        Check c;
        JoinToCheckDeletePlayerAccount(
            client,
            [&](bool isDelete, int32_t remaining, int32_t registered) {
                c = {true, isDelete, remaining, registered, 0};
            },
            [&](int32_t code) { c = {true, false, 0, 0, code}; });
        RunUntil([&] { return c.done; });
        return c;
    };
    // Sends the registration of a deletion, or its cancellation when cancel is true. The result is
    // 0 on success or the code of the failure; 1 means that no answer came.
    auto send = [&](bool cancel) {
        int result = 1;
        auto ok = [&] { result = 0; };
        auto fail = [&](int32_t code) { result = code; };
        if (cancel) CancelDeletePlayerAccount(client, ok, fail);
        else RegistDeletePlayerAccount(client, ok, fail);
        RunUntil([&] { return result != 1; });
        return result;
    };
    Check none = check();
    EXPECT_TRUE(none.done && !none.isDelete);
    // With no deletion registered both times are -1, which can't be mistaken for a wait that has
    // just run out.
    EXPECT_EQ(none.remaining, -1);
    EXPECT_EQ(none.registered, -1);

    ASSERT_EQ(send(false), 0);
    // Taken before the clock is moved, as the server reports the moment of the registration and
    // not that of the question.
    const int registeredAt = static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(serverNow.time_since_epoch()).count());
    serverNow += 2h;
    Check pending = check();
    EXPECT_TRUE(pending.isDelete);
    // A week of 604800 seconds less the two hours gone by leaves 597600.
    EXPECT_EQ(pending.remaining, 7 * 86400 - 7200);
    EXPECT_EQ(pending.registered, registeredAt);
    ASSERT_EQ(send(true), 0);
    EXPECT_FALSE(check().isDelete);

    // Registered anew after the cancellation, so the week is counted from here and the two hours
    // from before don't shorten it.
    ASSERT_EQ(send(false), 0);
    // Exactly the week and not a second more: the sign-in must already be refused when the wait
    // has just run out.
    serverNow += 7 * 24h;
    SignOut();
    EXPECT_EQ(SignIn("leaving"), "delete");
}

TEST_F(AccountTest, APushTokenBeforeTheLoginIsRegisteredWithinThirtySecondsOfIt) {
    // The settings are shared by the whole process. The destructor puts the title back on every
    // way out of the test, also when an ASSERT returns early.
    struct KeepTitle {
        std::string kept = BackendClient::Settings().TitleId;
        ~KeepTitle() { BackendClient::Settings().TitleId = kept; }
    } keepTitle;
    if (BackendClient::Settings().TitleId.empty()) BackendClient::Settings().TitleId = "A1B2";
    client.PushToken = "push-token-1";
    // Asked for before there is a session, the registration has to wait: nothing may be sent until
    // the login, and then exactly one request within 30 seconds.
    RegisterForPush(client);
    Advance(1);
    EXPECT_TRUE(backend.Sent("/Client/AndroidDevicePushNotificationRegistration").empty());
    ASSERT_EQ(SignIn("pushed"), std::nullopt);
    Advance(30);
    ASSERT_EQ(backend.Sent("/Client/AndroidDevicePushNotificationRegistration").size(), 1u);
    EXPECT_EQ(engine::Prefs::GetInt("push_registered"), 1);

    // after the login only the first failure is tried again, once
    backend.answerInstead = [](const std::string& endpoint, const Json&) -> std::optional<services::BackendReply> {
        if (endpoint != "/Client/AndroidDevicePushNotificationRegistration") return std::nullopt;
        services::BackendReply down;
        down.error = {2, "ConnectionError", "down"};
        return down;
    };
    RegisterForPush(client);
    Advance(1);
    RegisterForPush(client);
    // Long enough for a retry to fall due, and for a second one to show up if there were one.
    Advance(65);
    // One request from the login, two from the calls just made and one retry make 4. A retry for
    // each failure would give 5.
    EXPECT_EQ(backend.Sent("/Client/AndroidDevicePushNotificationRegistration").size(), 4u);
}

} // namespace
