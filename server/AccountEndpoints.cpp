// E-mail accounts, the ids linked to an account and the push token. An address signs in like any other id (kept as a
// hash of its lower-case form); its password is kept only as an Argon2id hash.
#include <algorithm>
#include <cctype>

#include "server/Accounts.h"
#include "server/Endpoints.h"
#include "server/Server.h"

namespace server {

using services::BackendErrorCode;
using nlohmann::json;

namespace {

constexpr size_t kMaxEmailBytes = 254;
constexpr size_t kMinPasswordBytes = 6;
constexpr size_t kMaxPasswordBytes = 100;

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

// Links an id of the kind to the signed-in player. Without force, an id that signs in another player
// is refused; with force it moves here.
json Link(Call& c, std::string_view kind, const char* idKey) {
    const std::string id = LoginIdParam(c.body, idKey);
    const bool force = BoolParam(c.body, "ForceLink");
    auto holder = FindLogin(c.store, kind, id);
    if (holder && *holder == c.playerId) return json::object();
    if (holder && !force)
        throw ApiError(BackendErrorCode::LinkedIdentifierAlreadyClaimed, "The id is linked to another account");
    MoveLogin(c.store, kind, id, c.playerId);
    return json::object();
}

} // namespace

// A new account reached by e-mail and password, signed in at once.
json RegisterWithEmail(Call& c) {
    const std::string email = EmailParam(c.body);
    const std::string password = PasswordParam(c.body);
    if (FindLogin(c.store, LoginKind::Email, email))
        throw ApiError(BackendErrorCode::EmailAddressNotAvailable, "The e-mail address is already in use");
    const std::string playerId = CreatePlayer(c.store, c.title, c.nowSeconds());
    AddLogin(c.store, LoginKind::Email, email, playerId);
    SetPassword(c.store, playerId, HashPassword(password, c.options.cheapPasswordHashing));
    return CompleteSignIn(c, playerId, true);
}

// An unknown address and a wrong password get the same answer, so that no one learns which addresses exist.
json LoginWithEmailAddress(Call& c) {
    const std::string email = EmailParam(c.body);
    const std::string password = TextParam(c.body, "Password");
    auto playerId = FindLogin(c.store, LoginKind::Email, email);
    auto hash = playerId ? PasswordHash(c.store, *playerId) : std::nullopt;
    if (!hash || !PasswordMatches(*hash, password))
        throw ApiError(BackendErrorCode::InvalidEmailOrPassword, "The e-mail address or the password is wrong");
    return CompleteSignIn(c, *playerId, false);
}

// With a platform token the custom id is the platform's user id, linked as the platform sign-in finds it.
json LinkCustomID(Call& c) {
    if (PlatformTokenParam(c, "CustomId", false)) return Link(c, LoginKind::Platform, "CustomId");
    return Link(c, LoginKind::CustomId, "CustomId");
}
// Only the platform's sign-in service can vouch that the id is this player's.
json LinkGameCenterAccount(Call& c) {
    PlatformTokenParam(c, "GameCenterId", true);
    return Link(c, LoginKind::GameCenter, "GameCenterId");
}

json UnlinkCustomID(Call& c) {
    const std::string id = LoginIdParam(c.body, "CustomId");
    if (!RemoveLogin(c.store, LoginKind::CustomId, id, c.playerId))
        throw ApiError(BackendErrorCode::AccountNotLinked, "The custom id is not linked to this account");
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
