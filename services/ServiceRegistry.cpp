/*
 * Holds one owned service per interface in a single static Slots. Asking for a service returns
 * what its slot holds, creating the default first if the slot is empty, and Set puts another
 * implementation in its place. ResetToLocal empties the slots, so defaults are built again on
 * demand.
 */
#include "services/ServiceRegistry.h"

#include "services/LocalAnalyticsService.h"
#include "services/LocalCommunityService.h"
#include "services/LocalConsentService.h"
#include "services/LocalInputMappingService.h"
#include "services/LocalPushService.h"
#include "services/LocalRewardedAdService.h"
#include "services/LocalSignInService.h"
#include "services/LocalStoreService.h"
#include "services/LocalUrlService.h"
#include "services/MainThread.h"

namespace services {

namespace {

// The slots own their services through the interface type, so each interface needs a virtual
// destructor.
struct Slots {
    std::unique_ptr<ConsentService> consent;
    std::unique_ptr<RewardedAdService> ads;
    std::unique_ptr<AnalyticsService> analytics;
    std::unique_ptr<PushService> push;
    std::unique_ptr<SignInService> signIn;
    std::unique_ptr<CommunityService> community;
    std::unique_ptr<InputMappingService> inputMapping;
    std::unique_ptr<UrlService> urls;
    std::unique_ptr<StoreService> store;
    std::unique_ptr<BackendService> backend;
};

// Built on first call, so it is ready even when another static's initialiser asks for a service.
Slots& slots() {
    static Slots s;
    return s;
}

// each slot is filled with its stand-in on first ask
template <class Local, class Interface> Interface& Get(std::unique_ptr<Interface>& slot) {
    if (!slot) slot = std::make_unique<Local>();
    return *slot;
}

} // namespace

ConsentService& ServiceRegistry::Consent() { return Get<LocalConsentService>(slots().consent); }
RewardedAdService& ServiceRegistry::Ads() { return Get<LocalRewardedAdService>(slots().ads); }
AnalyticsService& ServiceRegistry::Analytics() { return Get<LocalAnalyticsService>(slots().analytics); }
PushService& ServiceRegistry::Push() { return Get<LocalPushService>(slots().push); }
SignInService& ServiceRegistry::SignIn() { return Get<LocalSignInService>(slots().signIn); }
CommunityService& ServiceRegistry::Community() { return Get<LocalCommunityService>(slots().community); }
InputMappingService& ServiceRegistry::InputMapping() {
    return Get<LocalInputMappingService>(slots().inputMapping);
}
UrlService& ServiceRegistry::Urls() { return Get<LocalUrlService>(slots().urls); }
StoreService& StoreRegistry::Store() { return Get<LocalStoreService>(slots().store); }
BackendService& ServiceRegistry::Backend() { return Get<NoBackendService>(slots().backend); }

// The overload is chosen by the pointer's interface type. The previous service is destroyed here,
// so references obtained earlier must not be used afterwards. Setting an empty pointer makes the
// next request create the default again.
void ServiceRegistry::Set(std::unique_ptr<ConsentService> s) { slots().consent = std::move(s); }
void ServiceRegistry::Set(std::unique_ptr<RewardedAdService> s) { slots().ads = std::move(s); }
void ServiceRegistry::Set(std::unique_ptr<AnalyticsService> s) { slots().analytics = std::move(s); }
void ServiceRegistry::Set(std::unique_ptr<PushService> s) { slots().push = std::move(s); }
void ServiceRegistry::Set(std::unique_ptr<SignInService> s) { slots().signIn = std::move(s); }
void ServiceRegistry::Set(std::unique_ptr<CommunityService> s) { slots().community = std::move(s); }
void ServiceRegistry::Set(std::unique_ptr<InputMappingService> s) { slots().inputMapping = std::move(s); }
void ServiceRegistry::Set(std::unique_ptr<UrlService> s) { slots().urls = std::move(s); }
void StoreRegistry::Set(std::unique_ptr<StoreService> s) { slots().store = std::move(s); }
void ServiceRegistry::Set(std::unique_ptr<BackendService> s) { slots().backend = std::move(s); }

void ServiceRegistry::ResetToLocal() {
    // Dropped first, because some posted callbacks are not tied to a Lifetime and would still
    // report to their callers after the services are gone.
    MainThread::Clear();
    // Destroys every service at once, the store and backend included; settings and counters start
    // afresh with the next request.
    slots() = Slots{};
}

} // namespace services
