/*
 * Opens the support portal in two steps: the backend is asked for a token, then the token is
 * appended to the configured address and the result is opened as a URL. OpenSupportPortal checks
 * the address and the session before it makes the call, and the answer arrives later in one of two
 * handlers. Failures after the address check end in Fail, which logs the reason and hands `then`
 * to the alert. The class stores nothing between calls, so the handlers carry the address and
 * `then` as their own copies.
 */
#include "game/shell/SupportLinkSender.h"

#include <algorithm>

#include "engine/Application.h"
#include "game/backend/BackendClient.h"
#include "game/backend/FeatureReply.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/shell/Debug.h"
#include "game/shell/DeploymentSettings.h"
#include "game/shell/Sha256.h"
#include "game/shell/UIManager.h"
#include "services/ServiceRegistry.h"

namespace game {

namespace {

// The token goes into the address as it comes: three base64url parts, nothing that could end the query.
constexpr size_t kMaxTokenBytes = 8 * 1024;

// Two dots make three parts: "a.b.c" passes, "a.b" has one dot and fails, and "a.b.c=" fails on
// the '=' sign.
bool WellFormedToken(const std::string& token) {
    if (token.empty() || token.size() > kMaxTokenBytes || std::count(token.begin(), token.end(), '.') != 2) return false;
    return std::all_of(token.begin(), token.end(), [](char ch) {
        return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '-' ||
               ch == '_' || ch == '.';
    });
}

} // namespace

// An empty `server` is sent as an empty string; no field is dropped here.
Json SupportLinkSender::Argument(const SupportRequestData& request) {
    return Json{{"appLanguage", request.appLanguage},
                {"deviceId", Sha256Hex(engine::Application::deviceUniqueIdentifier())},
                {"deviceModel", engine::Application::deviceModel()},
                {"systemLanguage", std::string(engine::SystemLanguageName(engine::Application::systemLanguage()))},
                {"operatingSystem", engine::Application::operatingSystem()},
                {"server", request.server}};
}

void SupportLinkSender::OpenSupportPortal(const SupportRequestData& request, std::function<void()> then) {
    // kFinderPath begins with a slash, so trailing slashes are cut to avoid a double one. An
    // address made only of slashes becomes empty and counts as not configured.
    std::string address = DeploymentSettings::Text(kPortalAddressSetting);
    while (!address.empty() && address.back() == '/') address.pop_back();
    if (address.empty()) {
        // this edition has no help desk configured: said plainly, not as an error with a code
        Debug::LogWarning("SupportLinkSender.OpenSupportPortal: no support portal address is set");
        // The empty cancel action selects the one-button alert, and `true` puts it above the
        // loading overlay.
        if (UIManager* ui = UIManager::Instance()) return ui->ShowAlertLocalized(kNoPortalMessage, std::move(then), {}, true);
        if (then) then();
        return;
    }
    if (!BackendClient::IsClientLoggedIn()) return Fail("not signed in", std::move(then));

    ExecuteCloudScriptRequest call;
    call.FunctionName = kFunctionName;
    call.FunctionParameter = Argument(request);
    call.GeneratePlayStreamEvent = true;
    // This has to come before `call` is moved into ExecuteCloudScript.
    if (ServerNetworkManager* live = ServerNetworkManager::Instance()) live->DevRevisionCheck(call);
    // exactly one of the two handlers runs, and neither when the call is refused at once
    const auto refused = BackendClient::ExecuteCloudScript(
        std::move(call),
        [address, then](const ExecuteCloudScriptResult& result) {
            const Json& r = result.FunctionResult;
            if (result.Error) return Fail("the backend failed: " + result.Error->Error, then);
            if (auto reason = FeatureReply::BooleanError(r)) return Fail("refused: " + *reason, then);
            // only a plain success carries a link
            if (!r.is_object() || r.find("error") == r.end() || r.at("error") != false)
                return Fail("the answer is no success", then);
            // The order of the tests matters: get_ref is reached only when the field exists and is
            // a string.
            auto token = r.find("token");
            if (token == r.end() || !token->is_string() || !WellFormedToken(token->get_ref<const std::string&>()))
                return Fail("the answer holds no token", then);
            // The token is appended without escaping, which relies on the character check in
            // WellFormedToken.
            services::ServiceRegistry::Urls().OpenURL(address + kFinderPath + token->get<std::string>());
            if (then) then();
        },
        [then](const BackendError& error) { Fail("the call failed: " + error.name, then); });
    // The handlers captured `then` by copy, so the parameter still holds the callback and can be
    // moved here.
    if (refused) Fail("the call was refused: " + refused->name, std::move(then));
}

void SupportLinkSender::Fail(const std::string& why, std::function<void()> then) {
    Debug::LogWarning("SupportLinkSender.OpenSupportPortal: " + why);
    if (UIManager* ui = UIManager::Instance()) {
        ui->ShowAlertLocalized("message_etc", std::move(then), {}, true, false, kFailureCode);
        return;
    }
    // Without a UIManager there is no alert to confirm, so the callback runs at once.
    if (then) then();
}

} // namespace game
