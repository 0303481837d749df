/*
 * Turns game progress into analytics events and keeps track of what was already sent. First-step
 * events are remembered in the device's Prefs, while summon and ad milestones are remembered as
 * the highest value sent in the live UserModel. Value events keep no memory and get their name
 * from EventNameFor.
 */
#include "game/shell/AnalyticsController.h"

#include <algorithm>

#include "engine/Prefs.h"
#include "engine/Ref.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/shell/Format.h"
#include "services/ServiceRegistry.h"

namespace game {

namespace {
engine::Ref<AnalyticsController> liveController;
constexpr size_t kEventSuffix = 6; // "_event"
} // namespace

AnalyticsController* AnalyticsController::Instance() { return liveController.get(); }

void AnalyticsController::Awake() { liveController = this; }

void AnalyticsController::OnDestroy() {
    // Only the current instance clears the reference, so destroying an older controller does not
    // drop a newer one that has already woken.
    if (liveController.get() == this) liveController.reset();
}

void AnalyticsController::SingleEventPush(EVENTNAME eventName) {
    std::string name = EnumName(eventName);
    std::string key = "EVENTNAME_" + name;
    // The key's presence alone marks the event as sent; the stored 1 is not read here.
    if (engine::Prefs::HasKey(key)) return;
    services::ServiceRegistry::Analytics().LogEvent(name);
    engine::Prefs::SetInt(key, 1); // saved with the store's next save
}

// Examples: total_gem_event becomes "total_gem", Stage_Clear with 12 becomes "Stage_Clear_12", and
// growth_event with 30 becomes "growth30_event". The first and last cases cut or insert at
// kEventSuffix, so they suit only names ending in "_event".
std::string AnalyticsController::EventNameFor(EVENTNAME eventName, std::int64_t value) {
    std::string name = EnumName(eventName);
    switch (eventName) {
    case EVENTNAME::total_gem_event:
    case EVENTNAME::acquired_gem_event:
    case EVENTNAME::use_gem_event:
        return name.substr(0, name.size() - kEventSuffix);
    case EVENTNAME::Main_Tutorial:
    case EVENTNAME::New_User_Reward:
    case EVENTNAME::Stage_Clear:
        return name + "_" + std::to_string(value);
    case EVENTNAME::growth_event:
        return name.insert(name.size() - kEventSuffix, std::to_string(value));
    default:
        return name;
    }
}

void AnalyticsController::SingleEventPush(EVENTNAME eventName, std::int64_t value, bool) {
    services::ServiceRegistry::Analytics().LogEvent(EventNameFor(eventName, value));
}

void AnalyticsController::SummonEvent(int count) {
    UserModel* user = ServerNetworkManager::LiveUser();
    if (!user) return;
    int m = std::min(count, 300);
    if (user->LastSummonLogCount >= m) return;
    auto log = [user](int v) {
        if (user->LastSummonLogCount >= v) return;
        services::ServiceRegistry::Analytics().LogEvent(Format("Gacha_{0}", v));
        user->LastSummonLogCount = v;
    };
    // Milestones must ascend, because log skips values at or below the last one sent. With a count
    // of 75 and 30 already logged, this sends 50 and 70 and leaves the mark at 70.
    for (int milestone : {10, 30, 50, 70, 100, 150, 200, 250})
        if (m >= milestone) log(milestone);
    if (count >= 300) log(300);
}

void AnalyticsController::AdRewardEvent(int count) {
    auto* backend = ServerNetworkManager::Instance();
    UserModel* user = ServerNetworkManager::LiveUser();
    // The mark stays untouched on this exit, so ads watched meanwhile are not recorded as logged.
    if (!backend || !user || !backend->PurchasedBasicPackageList().empty()) return;
    int m = std::min(count, 100);
    if (user->LastFreeGemRewardLogCount >= m) return;
    auto log = [user](int v) {
        if (user->LastFreeGemRewardLogCount >= v) return;
        services::ServiceRegistry::Analytics().LogEvent(Format("Reward_{0}", v));
        user->LastFreeGemRewardLogCount = v;
    };
    // Ascending for the same reason as in SummonEvent: a count of 25 from a mark of 0 sends 5, 10,
    // 15 and 20.
    for (int milestone : {5, 10, 15, 20, 30, 50, 70})
        if (m >= milestone) log(milestone);
    if (count >= 100) log(100);
}

void AnalyticsController::AdRewardValueLog(const services::AdValue& adValue) {
    services::ServiceRegistry::Analytics().LogEvent("paid_ad_impression", "valuemicros", adValue.valueMicros);
}

} // namespace game
