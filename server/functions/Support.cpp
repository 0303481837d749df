// The customer-support link ("getSupportPortalToken"): a token the support portal trusts to file the
// player's request without a login. The server vouches for who the player is (the session's player and
// the name the server holds) and for the portal brand of the game language; the device only tells its
// own facts, which are checked for form before they go into the token.
#include <algorithm>

#include "server/Accounts.h"
#include "server/Server.h"
#include "server/functions/Functions.h"
#include "server/functions/SupportToken.h"

namespace server {

using nlohmann::json;

namespace {

constexpr size_t kMaxDeviceTextBytes = 200;
constexpr size_t kMaxServerTextBytes = 64;

bool NoControlCharacters(const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](unsigned char ch) { return ch < 0x20 || ch == 0x7F; });
}

bool LanguageCode(const std::string& text) {
    return !text.empty() && text.size() <= 16 &&
           std::all_of(text.begin(), text.end(), [](char ch) { return (ch >= 'a' && ch <= 'z') || ch == '_'; });
}

bool LanguageName(const std::string& text) {
    return !text.empty() && text.size() <= 32 &&
           std::all_of(text.begin(), text.end(), [](char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); });
}

// The device's id leaves the device only as its SHA-256: the id itself signs some editions in.
bool DeviceIdHash(const std::string& text) {
    return text.size() == 64 &&
           std::all_of(text.begin(), text.end(), [](char ch) { return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f'); });
}

bool DeviceText(const std::string& text) { return text.size() <= kMaxDeviceTextBytes && NoControlCharacters(text); }

bool ServerText(const std::string& text) { return text.size() <= kMaxServerTextBytes && NoControlCharacters(text); }

std::string Argument(const json& args, const char* key, bool (*valid)(const std::string&)) {
    auto it = args.find(key);
    if (it == args.end() || !it->is_string() || !valid(it->get_ref<const std::string&>()))
        throw ScriptError("InvalidParams", std::string("getSupportPortalToken: ") + key + " is missing or not of its form");
    return it->get<std::string>();
}

} // namespace

nlohmann::json GetSupportPortalToken(FunctionCall& f) {
    Call& c = f.call;
    if (!f.args.is_object()) throw ScriptError("InvalidParams", "getSupportPortalToken needs the device's facts");
    const std::string appLanguage = Argument(f.args, "appLanguage", LanguageCode);
    const std::string deviceId = Argument(f.args, "deviceId", DeviceIdHash);
    const std::string deviceModel = Argument(f.args, "deviceModel", DeviceText);
    const std::string systemLanguage = Argument(f.args, "systemLanguage", LanguageName);
    const std::string operatingSystem = Argument(f.args, "operatingSystem", DeviceText);
    const std::string serverText = Argument(f.args, "server", ServerText);

    const SupportPortalSettings& portal = c.options.supportPortal;
    if (portal.secretKey.empty()) return {{"error", true}, {"reasonOfError", "support_portal_unavailable"}};
    auto player = LoadPlayer(c.store, c.playerId);
    if (!player) throw ScriptError("AccountNotFound", "getSupportPortalToken: no such player");

    nlohmann::ordered_json claims{{"access_key", portal.accessKey},
                                  {"brand_key1", portal.BrandKey(appLanguage)},
                                  {"userId", c.playerId},
                                  {"userName", c.playerId},
                                  {"deviceId", deviceId},
                                  {"deviceModel", deviceModel},
                                  {"systemLanguage", systemLanguage},
                                  {"operatingSystem", operatingSystem},
                                  {"applicationLanguage", appLanguage},
                                  {"NickName", player->displayName}};
    if (!serverText.empty()) claims["Server"] = serverText;
    const std::int64_t now = c.nowSeconds();
    claims["iat"] = now;
    claims["exp"] = now + portal.linkLifetime.count();
    return {{"error", false}, {"token", SignSupportToken(portal.secretKey, claims)}};
}

} // namespace server
