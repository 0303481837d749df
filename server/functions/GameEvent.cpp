// The live events' progress as the device reads it at sign-in and at each reload, and the one event
// purchase served: the kill-count event's exchange. The other kinds' purchases, claims, rolls and resets
// are not served yet, so their progress is the fresh one: untouched boards and passes, no milestone.
#include <algorithm>
#include <chrono>
#include <limits>
#include <string>

#include "game/model/EventMainModel.h"
#include "game/outgame/NetWorkErrorCode.h"
#include "server/Accounts.h"
#include "server/functions/Arguments.h"
#include "server/functions/Functions.h"
#include "server/functions/Rewards.h"
#include "server/functions/Shop.h"
#include "server/JsonText.h"

namespace server {

namespace {

using nlohmann::json;

// The day's exchanges of the kill-count event already made, kept as {"event", "day", "count"}.
constexpr const char* kKillCountExchanges = "event_kill_count_exchanges";
// The server's account of the kill-count event's tokens: {"event", "earned", "spent", "at"} ("at": the
// time up to which kills were counted).
constexpr const char* kKillCountTokens = "event_kill_count_tokens";
// The most kills the hunt can make in an hour: a kill a second is beyond the fastest stage clear.
constexpr std::int64_t kKillsPerHour = 3600;

std::int64_t Seconds(const game::UtcTime& t) { return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count(); }

struct KillTokens {
    std::int64_t earned = 0;
    std::int64_t spent = 0;
    std::int64_t at = 0;
};

// The player's token account of the event, counted on up to now: the device's figure (what it holds and
// what the server already spent for it) is taken only as far as the kills the hunt could have made while
// the event ran since the last count, and never above the event's cap of tokens held.
KillTokens CountKillTokens(Call& c, const game::EventMainModel& event, const std::string& eventId, std::int64_t held) {
    KillTokens account;
    const json kept = json::parse(ReadOnlyValue(c.store, c.playerId, kKillCountTokens).value_or("{}"), nullptr, false);
    const auto player = LoadPlayer(c.store, c.playerId);
    account.at = std::max(event.startTime ? Seconds(*event.startTime) : 0, player ? player->createdAt : 0);
    if (kept.is_object() && kept.value("event", "") == eventId) {
        account.earned = std::max<std::int64_t>(kept.value("earned", std::int64_t{0}), 0);
        account.spent = std::clamp<std::int64_t>(kept.value("spent", std::int64_t{0}), 0, account.earned);
        account.at = std::max(account.at, kept.value("at", std::int64_t{0}));
    }
    const std::int64_t until = std::min(c.nowSeconds(), event.endTime ? Seconds(*event.endTime) : 0);
    const std::int64_t claimed = held > std::numeric_limits<std::int64_t>::max() - account.spent ? held : held + account.spent;
    if (until > account.at && claimed > account.earned) {
        const std::int64_t possible = kKillsPerHour * std::min<std::int64_t>(until - account.at, 366 * 86400) / 3600;
        std::int64_t earned = account.earned + std::min(claimed - account.earned, possible);
        const std::int64_t cap = event.Values[1];
        if (cap > 0) earned = std::min(earned, account.spent + cap);
        // the kills counted now are behind: the clock moves on only by the time they took
        const std::int64_t gained = earned - account.earned;
        account.at = gained >= possible ? until : account.at + (gained * 3600 + kKillsPerHour - 1) / kKillsPerHour;
        account.earned = earned;
    }
    return account;
}

void SaveKillTokens(Call& c, const std::string& eventId, const KillTokens& account) {
    SetReadOnlyValue(c.store, c.playerId, kKillCountTokens,
                     json{{"event", eventId}, {"earned", account.earned}, {"spent", account.spent}, {"at", account.at}}.dump(),
                     c.nowSeconds());
}

// The values a player who has not played the event yet has, in the order the device reads them.
json FreshProgress(Call& c, const game::EventMainModel& event, std::int64_t today) {
    using game::Event_ID;
    switch (event.event_ID) {
    case Event_ID::DefaultEventKillCount: {
        // the day's allowance less the exchanges made today
        json made = ParseBoundedJson(ReadOnlyValue(c.store, c.playerId, kKillCountExchanges).value_or("{}"));
        const bool todays = made.is_object() && made.value("event", "") == game::EnumName(event.event_ID) &&
                            made.value("day", std::int64_t{-1}) == today;
        const std::int64_t count = todays ? made.value("count", std::int64_t{0}) : 0;
        return json::array({std::max<std::int64_t>(event.Values[0] - count, 0), todays ? today : 0});
    }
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

// The events' configuration document of the title ("qa_game_event" on the QA editions); null when absent.
json EventConfig(Call& c, bool qa) {
    auto doc = c.title.title.find(qa ? "qa_game_event" : "game_event");
    return doc == c.title.title.end() ? json() : json::parse(doc->second, nullptr, false);
}

bool QaFlag(const json& args) { return args.is_object() && args.contains("QA") && args["QA"].is_boolean() && args["QA"].get<bool>(); }

json Failed(game::NetWorkErrorCode code) { return {{"error", static_cast<int>(code)}}; }

// The backend's currency of an event reward, or empty for an amount the device keeps.
std::string_view BackendCurrency(game::GameItemType type) {
    switch (type) {
    case game::GameItemType::GEM: return "GE";
    case game::GameItemType::FEATHER: return "FE";
    case game::GameItemType::LATENT_ABILITY_STONE: return "LA";
    default: return {};
    }
}

const char* DeviceItemId(game::GameItemType type) {
    switch (type) {
    case game::GameItemType::ENHANCE_STONE: return "enhance_stone";
    case game::GameItemType::SKY_STONE: return "sky_stone";
    case game::GameItemType::SKY_EMBER: return "sky_ember";
    case game::GameItemType::ECHO_STONE: return "echo_stone";
    default: return nullptr;
    }
}

} // namespace

// {"QA"}: {"error": 0, "eventProcess": {"eventProcesses": [{"Key": event id, "Value": [...]}]}} for every
// configured event inside its event or shop window.
json GetGameEventInfo(FunctionCall& f) {
    Call& c = f.call;
    json processes = json::array();
    const json config = EventConfig(c, QaFlag(f.args));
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

namespace server {

// {"eventID", "eventSubId": [a position in the event's rows], "intput_Cost_Count", "isConsumable", "QA"}:
// one exchange of the kill-count event's shop while its event or shop window is open. The tokens are the
// server's account: the count the device sends is a claim, taken only as far as the kills the hunt could
// have made while the event ran, and the exchange spends from the account. The price, the day's
// allowance of currency exchanges and the reward are the server's. {"error": 0, "cost_Type",
// "cost_count" (the tokens left), "outValues": [exchanges left today, today's day number], "rewardItems":
// [{"reward_type", "reward_id", "reward_count"}]}: the total held for a currency the backend keeps, the
// amount added for one the device keeps; else {"error": a NetWorkErrorCode}.
json PurchargeEventItem(FunctionCall& f) {
    using game::NetWorkErrorCode;
    Call& c = f.call;
    const json& a = args::Object(f.args);
    const std::string eventId = args::TextIn(a, "eventID");
    const json& positions = args::ListIn(a, "eventSubId", 1);
    const std::int64_t position = positions[0].is_number_integer() ? positions[0].get<std::int64_t>() : -1;
    const std::int64_t sent = args::IntegerIn(a, "intput_Cost_Count", 0, std::numeric_limits<std::int64_t>::max());
    const json config = EventConfig(c, QaFlag(a));
    if (!config.is_object() || !config.contains("EventMain") || !config["EventMain"].is_array())
        return Failed(NetWorkErrorCode::GAMEEVENT_NOTFINDTABLE);
    std::optional<game::EventMainModel> event;
    for (const json& row : config["EventMain"]) {
        game::EventMainModel candidate;
        if (game::FromJsonValue(candidate, row) && game::EnumName(candidate.event_ID) == eventId) event = candidate;
    }
    const json* rows = config.contains(eventId) && config[eventId].is_array() ? &config[eventId] : nullptr;
    if (!event || event->event_ID != game::Event_ID::DefaultEventKillCount || !rows || position < 0 ||
        position >= static_cast<std::int64_t>(rows->size()))
        return Failed(NetWorkErrorCode::GAMEEVENT_NOTFINDTABLE);
    const auto now = std::chrono::time_point_cast<std::chrono::microseconds>(c.now);
    if (!Within(event->startTime, event->endTime, now) && !Within(event->shopStartTime, event->shopEndTime, now))
        return Failed(NetWorkErrorCode::GAMEEVENT_EVENTTIMEOVER);
    game::EventItemsModel item;
    if (!game::FromJsonValue(item, (*rows)[static_cast<size_t>(position)]) || item.event_Cost.Type != game::EVENT_COST::MonKillCount)
        return Failed(NetWorkErrorCode::GAMEEVENT_NOTFINDTABLE);
    KillTokens account = CountKillTokens(c, *event, eventId, sent);
    // never more than the server counted, nor than the device says it holds
    const std::int64_t tokens = std::min(account.earned - account.spent, sent);
    if (tokens < item.event_Cost.Value) {
        SaveKillTokens(c, eventId, account);
        return Failed(NetWorkErrorCode::GAMEEVENT_NOT_ENOUGHCOST);
    }
    const game::ItemData& first = item.ItemDatas[0];
    // only currency exchanges are served; they share the day's allowance
    if (BackendCurrency(first.ItemType).empty() && !DeviceItemId(first.ItemType))
        return Failed(NetWorkErrorCode::GAMEEVENT_NOTFINDTABLE);
    const std::int64_t today = c.nowSeconds() / 86400;
    json made = ParseBoundedJson(ReadOnlyValue(c.store, c.playerId, kKillCountExchanges).value_or("{}"));
    const bool todays = made.is_object() && made.value("event", "") == eventId && made.value("day", std::int64_t{-1}) == today;
    const std::int64_t count = todays ? made.value("count", std::int64_t{0}) : 0;
    const std::int64_t left = event->Values[0] - count;
    if (left <= 0) return Failed(NetWorkErrorCode::GAMEEVENT_NOWDAY_NOTBUY);

    json rewards = json::array();
    for (const game::ItemData& reward : item.ItemDatas) {
        if (reward.ItemType == game::GameItemType::None || reward.Count <= 0) continue;
        std::int64_t shown = reward.Count;
        if (std::string_view code = BackendCurrency(reward.ItemType); !code.empty()) {
            AddCurrency(c, code, reward.Count, "event exchange");
            shown = CurrencyAmount(c.store, c.playerId, code);
        } else if (const char* id = DeviceItemId(reward.ItemType)) {
            RecordPendingGrant(c, "event exchange", id, std::to_string(reward.Count));
        } else {
            continue;
        }
        rewards.push_back({{"reward_type", game::EnumName(reward.ItemType)}, {"reward_id", reward.Id}, {"reward_count", shown}});
    }
    SetReadOnlyValue(c.store, c.playerId, kKillCountExchanges,
                     json{{"event", eventId}, {"day", today}, {"count", count + 1}}.dump(), c.nowSeconds());
    account.spent += item.event_Cost.Value;
    SaveKillTokens(c, eventId, account);
    f.Log("Info", "purchargeEventItem", {{"eventID", eventId}, {"position", position}, {"sent", sent}, {"cost", item.event_Cost.Value}});
    return {{"error", 0},
            {"cost_Type", game::EnumName(item.event_Cost.Type)},
            {"cost_count", tokens - item.event_Cost.Value},
            {"outValues", json::array({left - 1, today})},
            {"rewardItems", std::move(rewards)}};
}

} // namespace server
