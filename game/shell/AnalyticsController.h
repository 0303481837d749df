// The game's funnel and monetisation events to the analytics service: once-per-device first steps,
// events named after the value reached, and the revenue of each paid ad impression.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "game/shell/Enum.h"
#include "services/RewardedAdService.h"

namespace game {

class AnalyticsController : public engine::Behaviour {
public:
    enum class EVENTNAME {
        tutorial_event = 0,
        nickname_event = 1,
        firstplay_event = 2,
        firstbosskill_event = 3,
        growth_event = 4,
        total_gem_event = 5,
        acquired_gem_event = 6,
        use_gem_event = 7,
        Main_Tutorial = 8,
        New_User_Reward = 9,
        Special_Daily_Reward = 10,
        NewbiePackage_Daily_Reward = 11,
        Stage_Clear = 12,
    };

    /// Set when the component wakes.
    static AnalyticsController* Instance();

    /// Once per device: remembered under "EVENTNAME_" + the name.
    void SingleEventPush(EVENTNAME eventName);
    /// Named by the value, sent every time; the gem events carry their amount in the call but not in
    /// the event (the parameter's name is not settled).
    void SingleEventPush(EVENTNAME eventName, std::int64_t value, bool isExistParam);
    /// Summon milestones ("Gacha_{0}": 10, 30, 50, 70, 100, 150, 200, 250, 300) reached by the player's
    /// total summons; each sent once per player (remembered in the profile's LastSummonLogCount).
    void SummonEvent(int count);
    /// Rewarded-ad milestones ("Reward_{0}": 5, 10, 15, 20, 30, 50, 70, 100) reached by the ads watched;
    /// once per player, and never for a player who owns a basic package.
    void AdRewardEvent(int count);
    /// "paid_ad_impression" with "valuemicros".
    void AdRewardValueLog(const services::AdValue& adValue);

    /// The name SingleEventPush(eventName, value, ...) sends.
    static std::string EventNameFor(EVENTNAME eventName, std::int64_t value);

protected:
    void Awake() override;
    void OnDestroy() override;
};

HALBERD_ENUM_NAMES(AnalyticsController::EVENTNAME, tutorial_event, nickname_event, firstplay_event,
                   firstbosskill_event, growth_event, total_gem_event, acquired_gem_event, use_gem_event,
                   Main_Tutorial, New_User_Reward, Special_Daily_Reward, NewbiePackage_Daily_Reward, Stage_Clear)

} // namespace game
