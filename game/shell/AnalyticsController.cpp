#include "game/shell/AnalyticsController.h"

#include "engine/Prefs.h"
#include "engine/Ref.h"
#include "services/ServiceRegistry.h"

namespace game {

namespace {
engine::Ref<AnalyticsController> liveController;
constexpr size_t kEventSuffix = 6; // "_event"
} // namespace

AnalyticsController* AnalyticsController::Instance() { return liveController.get(); }

void AnalyticsController::Awake() { liveController = this; }

void AnalyticsController::OnDestroy() {
    if (liveController.get() == this) liveController.reset();
}

void AnalyticsController::SingleEventPush(EVENTNAME eventName) {
    std::string name = EnumName(eventName);
    std::string key = "EVENTNAME_" + name;
    if (engine::Prefs::HasKey(key)) return;
    services::ServiceRegistry::Analytics().LogEvent(name);
    engine::Prefs::SetInt(key, 1); // saved with the store's next save
}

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

void AnalyticsController::AdRewardValueLog(const services::AdValue& adValue) {
    services::ServiceRegistry::Analytics().LogEvent("paid_ad_impression", "valuemicros", adValue.valueMicros);
}

} // namespace game
