/*
 * Keeps the live component reachable through Instance and opens the lounge: as a web address on
 * the PC editions, through the community service elsewhere. Start configures that service, which
 * HomeMenu relies on for the banner. DayFirstOpenHomeMenu wraps HomeMenu with a flag that lasts as
 * long as the component.
 */
#include "game/shell/CommunityLoungeManager.h"

#include "engine/Ref.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/CommonUtil.h"
#include "game/shell/Debug.h"
#include "game/shell/DeploymentSettings.h"
#include "services/ServiceRegistry.h"

namespace game {

namespace {
engine::Ref<CommunityLoungeManager> liveManager;

bool IsPcEdition() { return CommonUtil::isAndroidGPG() || ApplicationEx::platform() == APP_PLATFORM::Windows; }
} // namespace

CommunityLoungeManager* CommunityLoungeManager::Instance() { return liveManager.get(); }

void CommunityLoungeManager::Awake() { liveManager = this; }

void CommunityLoungeManager::OnDestroy() {
    // A newer component may have woken before this one is destroyed; the test keeps its reference
    // in place.
    if (liveManager.get() == this) liveManager.reset();
}

void CommunityLoungeManager::Start() {
    // Narrower than IsPcEdition: the Android edition on a desktop system still gets the service
    // initialized, although HomeMenu opens the web page there.
    if (ApplicationEx::isEditor() || ApplicationEx::platform() == APP_PLATFORM::Windows) return;
    auto& community = services::ServiceRegistry::Community();
    community.Initialize({DeploymentSettings::Text("CommunityLoungeId"), DeploymentSettings::Text("CommunityClientId"),
                          DeploymentSettings::Text("CommunityClientSecret")});
    community.SetPostFromScreenshotEnabled(false);
    community.SetInGameMenuCodeHandler([](const std::string& code) {
        services::ServiceRegistry::Community().Terminate();
        Debug::Log("CallInGameMenuCode : " + code);
    });
}

void CommunityLoungeManager::HomeMenu() {
    if (ApplicationEx::isEditor()) return;
    if (IsPcEdition()) {
        std::string address = DeploymentSettings::Text("CommunityLoungeWebAddress");
        if (address.empty()) {
            Debug::LogWarning("CommunityLoungeManager: no lounge web address is configured");
            return;
        }
        services::ServiceRegistry::Urls().OpenURL(address);
        return;
    }
    services::ServiceRegistry::Community().ShowHomeBanner();
}

void CommunityLoungeManager::DayFirstOpenHomeMenu() {
    if (isFirstHomeMenuView) return;
    if (!IsPcEdition()) HomeMenu();
    // Set on the PC editions too, where nothing opened, so the next call returns at once.
    isFirstHomeMenuView = true;
}

} // namespace game
