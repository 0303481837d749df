// The live events' progress as the device reads it at sign-in and at each reload. No event function that
// changes progress (purchases, claims, rolls, resets) is served yet, so every player's progress is the
// fresh one: the day's allowance of exchanges, untouched boards and passes, no milestone received.
#include <chrono>
#include <string>

#include "game/model/EventMainModel.h"
#include "server/functions/Functions.h"
#include "server/functions/Shop.h"

namespace server {

namespace {

using nlohmann::json;

// The values a player who has not played the event yet has, in the order the device reads them.
json FreshProgress(Call& c, const game::EventMainModel& event, std::int64_t today) {
    using game::Event_ID;
    switch (event.event_ID) {
    case Event_ID::DefaultEventKillCount: return json::array({event.Values[0], 0});
    case Event_ID::DefaultEventSlotStack:
    case Event_ID::DefaultDiceEventStack:
    case Event_ID::BingoEventStack: return json::array({json::array()});
    case Event_ID::DefaultDiceEvent: return json::array({0, 0, today});
    case Event_ID::BingoEvent: return json::array({json(std::vector<int>(25, 0)), 0, today});
    case Event_ID::DungeonPass: {
        // the passes bought in the store since the event began
        const auto start = event.startTime ? std::chrono::duration_cast<std::chrono::seconds>(event.startTime->time_since_epoch()).count() : 0;
        return DungeonPassProgress(c, start);
    }
    default: return nullptr; // the slot machine keeps no values
    }
}

bool Within(const std::optional<game::UtcTime>& from, const std::optional<game::UtcTime>& to, game::UtcTime now) {
    return from && to && *from <= now && now < *to;
}

} // namespace

// {"QA"}: {"error": 0, "eventProcess": {"eventProcesses": [{"Key": event id, "Value": [...]}]}} for every
// configured event inside its event or shop window.
json GetGameEventInfo(FunctionCall& f) {
    Call& c = f.call;
    const bool qa = f.args.is_object() && f.args.contains("QA") && f.args["QA"].is_boolean() && f.args["QA"].get<bool>();
    json processes = json::array();
    auto doc = c.title.title.find(qa ? "qa_game_event" : "game_event");
    const json config = doc == c.title.title.end() ? json() : json::parse(doc->second, nullptr, false);
    const auto now = std::chrono::time_point_cast<std::chrono::microseconds>(c.now);
    const std::int64_t today = c.nowSeconds() / 86400;
    if (config.is_object() && config.contains("EventMain") && config["EventMain"].is_array()) {
        for (const json& row : config["EventMain"]) {
            game::EventMainModel event;
            if (!game::FromJsonValue(event, row)) {
                f.Log("Error", "getGameEventInfo: an unreadable event row is left out", row);
                continue;
            }
            if (!Within(event.startTime, event.endTime, now) && !Within(event.shopStartTime, event.shopEndTime, now))
                continue;
            json values = FreshProgress(c, event, today);
            if (!values.is_null()) processes.push_back({{"Key", game::EnumName(event.event_ID)}, {"Value", std::move(values)}});
        }
    }
    return {{"error", 0}, {"eventProcess", {{"eventProcesses", std::move(processes)}}}};
}

} // namespace server
