// E-mail accounts, the ids linked to an account and the push token. An address signs in like any other id (kept as a
// hash of its lower-case form); its password is kept only as an Argon2id hash.
#include <algorithm>
#include <cctype>

#include "engine/Log.h"
#include "server/AccountMail.h"
#include "server/Accounts.h"
#include "server/Crypto.h"
#include "server/Endpoints.h"
#include "server/Server.h"

namespace server {

using services::BackendErrorCode;
using nlohmann::json;

namespace {

constexpr size_t kMaxEmailBytes = 254;
constexpr size_t kMinPasswordBytes = 6;
constexpr size_t kMaxPasswordBytes = 100;
constexpr size_t kRefreshTokenBytes = 32;
// The remembered sign-ins one e-mail account keeps; the oldest give way.
constexpr int kMaxRefreshTokens = 10;
constexpr size_t kRecoveryCodeBytes = 6;
constexpr std::int64_t kRecoveryCodeSeconds = 3600;

// One "@" with text before it and a dotted domain after it; no spaces or control characters.
std::string EmailParam(const json& body) {
    std::string email = TextParam(body, "Email");
    const size_t at = email.find('@');
    const bool shaped = !email.empty() && email.size() <= kMaxEmailBytes && at != std::string::npos && at > 0 &&
                        email.find('@', at + 1) == std::string::npos && email.find('.', at + 2) != std::string::npos &&
                        email.back() != '.' &&
                        std::none_of(email.begin(), email.end(), [](unsigned char ch) { return ch <= 0x20 || ch == 0x7F; });
    if (!shaped) throw ApiError(BackendErrorCode::InvalidEmailOrPassword, "The e-mail address is not valid");
    std::transform(email.begin(), email.end(), email.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return email;
}

std::string PasswordParam(const json& body) {
    std::string password = TextParam(body, "Password");
    if (password.size() < kMinPasswordBytes || password.size() > kMaxPasswordBytes)
        throw ApiError(BackendErrorCode::InvalidEmailOrPassword, "The password must be 6 to 100 bytes");
    return password;
}

// Links an id of the kind to the signed-in player. An id that signs in another player is refused, unless
// force is asked and the caller proved it owns the id (a platform token valid for it): a bare custom id
// is no proof, and taking it would take the other account.
json Link(Call& c, std::string_view kind, const char* idKey, bool proven) {
    const std::string id = LoginIdParam(c.body, idKey);
    const bool force = BoolParam(c.body, "ForceLink");
    auto holder = FindLogin(c.store, kind, id);
    if (holder && *holder == c.playerId) return json::object();
    if (holder && !(force && proven))
        throw ApiError(BackendErrorCode::LinkedIdentifierAlreadyClaimed, "The id is linked to another account");
    MoveLogin(c.store, kind, id, c.playerId);
    return json::object();
}

// The e-mail account a remembered sign-in belongs to; AccountNotFound for a token that is unknown or
// was revoked.
std::string RefreshTokenOwner(Call& c) {
    const std::string token = TextParam(c.body, "RefreshToken");
    if (token.empty() || token.size() > 2 * kRefreshTokenBytes)
        throw ApiError(BackendErrorCode::InvalidParams, "RefreshToken must be a text of at most 64 bytes");
    auto st = c.store.Prepare("SELECT email_player_id FROM refresh_tokens WHERE token_hash = ?");
    st.Bind(1, Sha256Hex(token));
    if (!st.Step()) throw ApiError(BackendErrorCode::AccountNotFound, "User not found");
    return st.Text(0);
}

// The player of an address with a password, or none.
std::optional<std::string> EmailAccount(Store& store, const std::string& email) {
    auto playerId = FindLogin(store, LoginKind::Email, email);
    if (!playerId || !PasswordHash(store, *playerId)) return std::nullopt;
    return playerId;
}

// Every remembered sign-in and session of the account ends (a new password).
void EndSignIns(Store& store, const std::string& playerId) {
    store.Prepare("DELETE FROM refresh_tokens WHERE email_player_id = ?").Bind(1, playerId).Run();
    store.Prepare("DELETE FROM sessions WHERE player_id = ?").Bind(1, playerId).Run();
}

// The account an e-mail account covers (the one its remembered sign-ins reach), or none.
std::optional<std::string> EmailTarget(Store& store, const std::string& emailPlayerId) {
    auto st = store.Prepare("SELECT target_player_id FROM email_links WHERE email_player_id = ?");
    st.Bind(1, emailPlayerId);
    if (!st.Step()) return std::nullopt;
    return st.Text(0);
}

} // namespace

// A new account reached by e-mail and password, signed in at once.
json RegisterWithEmail(Call& c) {
    const std::string email = EmailParam(c.body);
    const std::string password = PasswordParam(c.body);
    if (FindLogin(c.store, LoginKind::Email, email))
        throw ApiError(BackendErrorCode::EmailAddressNotAvailable, "The e-mail address is already in use");
    CountNewAccount(c);
    const std::string playerId = CreatePlayer(c.store, c.title, c.nowSeconds());
    AddLogin(c.store, LoginKind::Email, email, playerId);
    SetPassword(c.store, playerId, RequestPasswordHash(c, password));
    return CompleteSignIn(c, playerId, true);
}

// An unknown address and a wrong password get the same answer after the same work, so that no one
// learns which addresses exist. An account, and a client address, with too many failures in the window
// are refused before any password is checked, known or not.
json LoginWithEmailAddress(Call& c) {
    const std::string email = EmailParam(c.body);
    const std::string password = TextParam(c.body, "Password");
    PasswordGate* gate = c.passwordWork ? c.passwordWork->gate : nullptr;
    const std::string accountKey = "account:" + Sha256Hex(email);
    const std::string addressKey = c.clientAddress.empty() ? std::string() : "address:" + c.clientAddress;
    if (gate) {
        std::int64_t wait = gate->RefusedFor(accountKey, c.options.failedSignInsPerAccount, c.nowSeconds());
        if (!addressKey.empty())
            wait = std::max(wait, gate->RefusedFor(addressKey, c.options.failedSignInsPerAddress, c.nowSeconds()));
        if (wait > 0)
            throw ApiError(BackendErrorCode::RequestRateLimitExceeded,
                           "Too many failed sign-ins; try again in " + std::to_string(wait) + " s", static_cast<int>(wait));
    }
    auto playerId = FindLogin(c.store, LoginKind::Email, email);
    auto hash = playerId ? PasswordHash(c.store, *playerId) : std::nullopt;
    if (!RequestPasswordMatches(c, hash, password) || !hash) {
        if (gate) {
            const std::int64_t window = c.options.failedSignInWindow.count();
            gate->Failed(accountKey, window, c.nowSeconds());
            if (!addressKey.empty()) gate->Failed(addressKey, window, c.nowSeconds());
        }
        throw ApiError(BackendErrorCode::InvalidEmailOrPassword, "The e-mail address or the password is wrong");
    }
    if (gate) gate->Succeeded(accountKey);
    return CompleteSignIn(c, *playerId, false);
}

// With a platform token the custom id is the platform's user id, linked as the platform sign-in finds it.
json LinkCustomID(Call& c) {
    if (PlatformTokenParam(c, "CustomId", false)) return Link(c, LoginKind::Platform, "CustomId", true);
    return Link(c, LoginKind::CustomId, "CustomId", false);
}
// Only the platform's sign-in service can vouch that the id is this player's.
json LinkGameCenterAccount(Call& c) {
    PlatformTokenParam(c, "GameCenterId", true);
    return Link(c, LoginKind::GameCenter, "GameCenterId", true);
}

json UnlinkCustomID(Call& c) {
    const std::string id = LoginIdParam(c.body, "CustomId");
    if (!RemoveLogin(c.store, LoginKind::CustomId, id, c.playerId))
        throw ApiError(BackendErrorCode::AccountNotLinked, "The custom id is not linked to this account");
    return json::object();
}

// A remembered sign-in for the signed-in e-mail account: a random token, kept only as its hash, that
// reaches the account the e-mail account covers. It is a secret of the device that asked for it.
json IssueEmailRefreshToken(Call& c) {
    if (!PasswordHash(c.store, c.playerId))
        throw ApiError(BackendErrorCode::InvalidParams, "Only an e-mail account's own sign-in gets a refresh token");
    const std::string token = RandomHex(kRefreshTokenBytes);
    c.store.Prepare("INSERT INTO refresh_tokens (token_hash, email_player_id, created_at) VALUES (?, ?, ?)")
        .Bind(1, Sha256Hex(token))
        .Bind(2, c.playerId)
        .Bind(3, c.nowSeconds())
        .Run();
    c.store
        .Prepare("DELETE FROM refresh_tokens WHERE email_player_id = ? AND token_hash NOT IN (SELECT token_hash FROM "
                 "refresh_tokens WHERE email_player_id = ? ORDER BY created_at DESC, rowid DESC LIMIT ?)")
        .Bind(1, c.playerId)
        .Bind(2, c.playerId)
        .Bind(3, kMaxRefreshTokens)
        .Run();
    return {{"RefreshToken", token}};
}

// Signs in to the account the token's e-mail account covers; AccountNotFound while it covers none.
json LoginWithRefreshToken(Call& c) {
    const std::string owner = RefreshTokenOwner(c);
    auto target = EmailTarget(c.store, owner);
    if (!target) throw ApiError(BackendErrorCode::AccountNotFound, "User not found");
    return CompleteSignIn(c, *target, false);
}

// The token's e-mail account now covers the signed-in account. Without force, an e-mail account that
// covers another account is refused.
json LinkEmailRefreshToken(Call& c) {
    const std::string owner = RefreshTokenOwner(c);
    const bool force = BoolParam(c.body, "ForceLink");
    auto target = EmailTarget(c.store, owner);
    if (target && *target == c.playerId) return json::object();
    if (target && !force)
        throw ApiError(BackendErrorCode::LinkedIdentifierAlreadyClaimed, "The e-mail account covers another account");
    c.store
        .Prepare("INSERT INTO email_links (email_player_id, target_player_id) VALUES (?, ?) "
                 "ON CONFLICT (email_player_id) DO UPDATE SET target_player_id = excluded.target_player_id")
        .Bind(1, owner)
        .Bind(2, c.playerId)
        .Run();
    return json::object();
}

// Forgets a remembered sign-in; an unknown token is no error, so the answer tells nothing.
json RevokeRefreshToken(Call& c) {
    const std::string token = TextParam(c.body, "RefreshToken");
    c.store.Prepare("DELETE FROM refresh_tokens WHERE token_hash = ?").Bind(1, Sha256Hex(token)).Run();
    return json::object();
}

// Every well-formed address gets the same answer; only an e-mail account's address is sent a code, which
// ResetPasswordWithCode takes within the hour.
json SendAccountRecoveryEmail(Call& c) {
    const std::string email = EmailParam(c.body);
    TextParam(c.body, "TitleId");
    // counted before the address is looked up, so that the answer still tells no one which addresses exist
    const bool perAddress = c.clientAddress.empty() || CountRequest(c.store, "recovery-from:" + c.clientAddress,
                                                                    c.options.recoveryMailsPerAddressHour, 3600,
                                                                    c.nowSeconds());
    if (!perAddress || !CountRequest(c.store, "recovery-to:" + Sha256Hex(email), c.options.recoveryMailsPerEmailHour,
                                     3600, c.nowSeconds()))
        throw ApiError(BackendErrorCode::RequestRateLimitExceeded, "Too many recovery mails asked for; try again later");
    auto playerId = EmailAccount(c.store, email);
    if (!playerId) return json::object();
    const std::string code = RandomHex(kRecoveryCodeBytes);
    c.store
        .Prepare("INSERT INTO password_resets (player_id, code_hash, expires_at) VALUES (?, ?, ?) "
                 "ON CONFLICT (player_id) DO UPDATE SET code_hash = excluded.code_hash, expires_at = excluded.expires_at")
        .Bind(1, *playerId)
        .Bind(2, Sha256Hex(code))
        .Bind(3, c.nowSeconds() + kRecoveryCodeSeconds)
        .Run();
    const OutgoingMail mail{email, "Your password recovery code",
                            "Your recovery code is " + code + ". It is valid for one hour."};
    if (!c.options.mailSender)
        engine::Log::Write(engine::LogType::Warning, "SendAccountRecoveryEmail: no mail service; no mail was sent");
    else if (!c.options.mailSender->Send(mail))
        engine::Log::Write(engine::LogType::Warning, "SendAccountRecoveryEmail: the mail service took no mail");
    return json::object();
}

// A new password with the mailed code; a wrong or old code and an unknown address get the same refusal.
// The new password ends every remembered sign-in and session of the account.
json ResetPasswordWithCode(Call& c) {
    const std::string email = EmailParam(c.body);
    const std::string code = TextParam(c.body, "RecoveryCode");
    const std::string password = PasswordParam(c.body);
    auto playerId = EmailAccount(c.store, email);
    bool matches = false;
    if (playerId) {
        auto st = c.store.Prepare("SELECT code_hash FROM password_resets WHERE player_id = ? AND expires_at > ?");
        st.Bind(1, *playerId).Bind(2, c.nowSeconds());
        matches = st.Step() && st.Text(0) == Sha256Hex(code);
    }
    if (!matches) throw ApiError(BackendErrorCode::InvalidEmailOrPassword, "The e-mail address or the code is wrong");
    c.store.Prepare("DELETE FROM password_resets WHERE player_id = ?").Bind(1, *playerId).Run();
    SetPassword(c.store, *playerId, RequestPasswordHash(c, password));
    EndSignIns(c.store, *playerId);
    if (c.heldSessions && !c.heldSessions->empty()) c.heldSessions->EndFor(*playerId);
    return json::object();
}

// The device's push token, kept for a push service; none exists here, so no confirmation push is sent.
json AndroidDevicePushNotificationRegistration(Call& c) {
    const std::string token = TextParam(c.body, "DeviceToken");
    if (token.empty() || token.size() > 4096)
        throw ApiError(BackendErrorCode::InvalidParams, "DeviceToken must be a text of at most 4096 bytes");
    BoolParam(c.body, "SendPushNotificationConfirmation");
    TextParam(c.body, "ConfirmationMessage");
    c.store
        .Prepare("INSERT INTO push_tokens (player_id, platform, token, registered_at) VALUES (?, 'android', ?, ?) "
                 "ON CONFLICT (player_id, platform, token) DO UPDATE SET registered_at = excluded.registered_at")
        .Bind(1, c.playerId)
        .Bind(2, token)
        .Bind(3, c.nowSeconds())
        .Run();
    return json::object();
}

} // namespace server
