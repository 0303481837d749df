/*
 * Turns the game's outside links into opened pages. Awake publishes the object as the instance and
 * reads the addresses from the deployment settings; the Open methods then pick one address each,
 * most of them passing it to OpenPage, which checks the scheme before the URL service gets it.
 * Help goes to UrlList instead.
 */
#include "game/outgame/PageOpenController.h"

#include "engine/Application.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/Debug.h"
#include "game/shell/DeploymentSettings.h"
#include "game/shell/UrlList.h"
#include "services/ServiceRegistry.h"

namespace game {

void PageOpenController::Awake() {
    instance_ = engine::Ref<PageOpenController>(*this);
    cafeURL = DeploymentSettings::Text("cafeURL");
    marketiOS = DeploymentSettings::Text("marketiOS");
    marketAndroid = DeploymentSettings::Text("marketAndroid");
    marketGalaxyStore = DeploymentSettings::Text("marketGalaxyStore");
    marketMsStore = DeploymentSettings::Text("marketMsStore");
    discordURL = DeploymentSettings::Text("discordURL");
}

void PageOpenController::OnDestroy() {
    // Clears the instance only while it is still this object; a later controller that has replaced
    // it in Awake stays registered.
    if (instance_.get() == this) instance_ = {};
}

bool PageOpenController::OpenPage(const std::string& url) {
    if (!url.starts_with("https://") && !url.starts_with("http://")) {
        Debug::LogWarning(url.empty() ? "PageOpenController: no address for this page"
                                      : "PageOpenController: not a web address, not opened: " + url);
        return false;
    }
    services::ServiceRegistry::Urls().OpenURL(url);
    return true;
}

std::string PageOpenController::MarketPage() const {
    switch (engine::Application::platform()) {
    case engine::RuntimePlatform::IPhonePlayer: return marketiOS;
    case engine::RuntimePlatform::Android:
        // On Android the edition decides: the GALAXY platform type gets the Galaxy store page, any
        // other type the regular Android one.
        return ApplicationEx::EditorControllerData().PlatformType == PlatformType::GALAXY ? marketGalaxyStore
                                                                                           : marketAndroid;
    // the desktop builds run outside the desktop store's runtime, so they have no store page to open
    default: return {};
    }
}

void PageOpenController::OpenMarketPage() {
    Debug::Log("PageOpenController.OpenMarketPage");
    // An empty page means the platform has no store page or its setting is blank; testing it here
    // avoids the warning OpenPage would log.
    if (const std::string page = MarketPage(); !page.empty()) OpenPage(page);
}

void PageOpenController::OpenReview() {
    Debug::Log("PageOpenController.OpenReview");
    // no in-app review request here: the review is written on the store page
    if (const std::string page = MarketPage(); !page.empty()) OpenPage(page);
}

void PageOpenController::OpenPrivacy() {
    // The link lookup yields an optional value, so a missing entry opens nothing.
    if (auto page = UrlList::GetLinkByEnum(UrlList::ProbabilityType::PrivacyPolicy)) OpenPage(*page);
}

void PageOpenController::OpenRefundPolicyPage() {
    Debug::Log("PageOpenController.OpenRefundPolicyPage");
    if (auto page = UrlList::GetLinkByEnum(UrlList::ProbabilityType::Refund)) OpenPage(*page);
}

void PageOpenController::OpenHelp() { UrlList::OpenCustomerCenter(); }

void PageOpenController::OpenCafe() {
    Debug::Log("PageOpenController.OpenCafe");
    // no lounge address configured: nothing opens
    if (!cafeURL.empty()) OpenPage(cafeURL);
}

void PageOpenController::OpenFanPage() {
    Debug::Log("PageOpenController.OpenFanPage");
    if (!discordURL.empty()) OpenPage(discordURL);
}

} // namespace game
