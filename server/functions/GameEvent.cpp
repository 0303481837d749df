// The live events on the server: each player's stored progress (boards, positions, the day's rolls,
// milestones and pass levels claimed) as the device reads it at sign-in and at each reload, and every
// purchase, claim, roll and reset. The server rolls the dice, the bingo cells and the reels itself,
// counts the tickets by the UTC clock and the stack points from the plays it served, and grants the
// rewards; what the device sends is a claim it bounds.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "game/model/EnchantScrollIds.h"
#include "game/model/EventMainModel.h"
#include "game/outgame/NetWorkErrorCode.h"
#include "server/Accounts.h"
#include "game/live/EventDailyMissionModel.h"
#include "game/shell/DateText.h"
#include "server/functions/Arguments.h"
#include "server/functions/Catalog.h"
#include "server/functions/ImportantItems.h"
#include "server/functions/Mail.h"
#include "server/functions/Functions.h"
#include "server/functions/Rewards.h"
#include "server/functions/ScrollInventory.h"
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
// The most kills the hunt can make in an hour. The stage keeps twelve monsters, and a felled one lies
// 3.5 s (its flight and its respawn) before it can fall again: at most 12,343 an hour, whatever the hero
// (a new player's hunt on full auto makes about 7,700, a hero that fells each at its first hit about
// what bench_battle's StageKillRate measures); the bound keeps a margin above the stage's own ceiling.
constexpr std::int64_t kKillsPerHour = 15000;

std::int64_t Seconds(const game::UtcTime& t) { return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count(); }

struct KillTokens {
    std::int64_t earned = 0;
    std::int64_t spent = 0;
    std::int64_t at = 0;
};

// The player's token account of the event, counted on up to now: the device's figure (what it holds and
// what the server already spent for it) is taken only as far as the kills the hunt could have made while
// the event ran since the last count, and never above the event's cap of tokens held.
KillTokens CountKillTokens(Call& c, const game::EventMainModel& event, const std::string& eventId, std::int64_t held,
                           const char* key) {
    KillTokens account;
    const json kept = json::parse(ReadOnlyValue(c.store, c.playerId, key).value_or("{}"), nullptr, false);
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

void SaveKillTokens(Call& c, const std::string& eventId, const KillTokens& account, const char* key) {
    SetReadOnlyValue(c.store, c.playerId, key,
                     json{{"event", eventId}, {"earned", account.earned}, {"spent", account.spent}, {"at", account.at}}.dump(),
                     c.nowSeconds());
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

// ---- rewards --------------------------------------------------------------------------------------------

// How a reward row's count is answered: the total now held (the device sets its amount to it) or the
// amount added (the device adds it).
enum class RewardForm { Total, Added };

// A costume, a wing or an enchant scroll: an item, not a currency.
bool IsItemReward(game::GameItemType type) {
    using game::GameItemType;
    switch (type) {
    case GameItemType::COSTUME_WEAPON:
    case GameItemType::COSTUME_BODY:
    case GameItemType::WING:
    case GameItemType::ENCHANT_SCROLL_WEAPON:
    case GameItemType::ENCHANT_SCROLL_CLASS:
    case GameItemType::ENCHANT_SCROLL_MERCENARY: return true;
    default: return false;
    }
}

bool IsOwnedOnce(game::GameItemType type) {
    using game::GameItemType;
    return type == GameItemType::COSTUME_WEAPON || type == GameItemType::COSTUME_BODY || type == GameItemType::WING;
}

std::string TwoDigits(std::int32_t number) {
    std::string digits = std::to_string(number < 0 ? 0 : number);
    return digits.size() < 2 ? "0" + digits : digits;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return text;
}

// The item an event's costume, wing or enchant-scroll reward names by its number: the catalog's own id
// of the costume or wing (the rows name costumes "Costume_Weapon_07", the catalog "costume_weapon_07"),
// none when the catalog holds no such item, or the scroll's id ("WeaponScroll_07"), none when the scroll
// table holds no such scroll; none for any other kind.
std::string RewardItemId(Call& c, const game::ItemData& reward) {
    using game::GameItemType;
    const std::string number = TwoDigits(reward.Id);
    const int scrollKind = reward.ItemType == GameItemType::ENCHANT_SCROLL_WEAPON     ? 0
                           : reward.ItemType == GameItemType::ENCHANT_SCROLL_CLASS     ? 1
                           : reward.ItemType == GameItemType::ENCHANT_SCROLL_MERCENARY ? 2
                                                                                       : -1;
    if (scrollKind >= 0) {
        const std::string scroll = game::EnchantScrollId(scrollKind, reward.Id);
        return KnownScroll(c, scroll) ? scroll : std::string();
    }
    const std::string wanted = reward.ItemType == GameItemType::COSTUME_WEAPON ? "costume_weapon_" + number
                               : reward.ItemType == GameItemType::COSTUME_BODY ? "costume_body_" + number
                               : reward.ItemType == GameItemType::WING         ? "wing_" + number
                                                                               : std::string();
    if (wanted.empty()) return {};
    for (const json& item : c.title.catalog)
        if (item.is_object() && item.contains("ItemId") && item["ItemId"].is_string() && Lower(item["ItemId"].get<std::string>()) == wanted)
            return item["ItemId"].get<std::string>();
    return {};
}

// A costume or wing the player holds already: it is given once.
bool OwnsRewardItem(Call& c, const game::ItemData& reward) {
    if (!IsOwnedOnce(reward.ItemType)) return false;
    const std::string item = RewardItemId(c, reward);
    return !item.empty() && args::FindOwned(c, "item_id", item).has_value();
}

// Grants one reward of an event row and answers it as {"reward_type", "reward_id", "reward_count"}; null
// for a kind the events do not pay (nothing is granted then). Gems, feathers and latent-ability stones
// are backend balances, sky stones and embers the server's own; enhance and echo stones are the device's,
// written down as pending grants, and the enchant scrolls go into the kept scroll inventory, both always
// answered as the amount added; a costume or wing is a catalog item given once (none when owned already).
json GrantReward(Call& c, const game::ItemData& reward, RewardForm form, const std::string& origin) {
    using game::GameItemType;
    if (reward.ItemType == GameItemType::None || reward.Count <= 0) return nullptr;
    std::int64_t shown = reward.Count;
    switch (reward.ItemType) {
    case GameItemType::GEM:
    case GameItemType::FEATHER:
    case GameItemType::LATENT_ABILITY_STONE: {
        const char* code = reward.ItemType == GameItemType::GEM ? "GE" : reward.ItemType == GameItemType::FEATHER ? "FE" : "LA";
        AddCurrency(c, code, reward.Count, origin);
        if (form == RewardForm::Total) shown = CurrencyAmount(c.store, c.playerId, code);
        break;
    }
    case GameItemType::SKY_STONE:
    case GameItemType::SKY_EMBER: {
        const bool stone = reward.ItemType == GameItemType::SKY_STONE;
        Grant(c, origin, stone ? "celestial_gem" : "sky_ember", {}, reward.Count);
        if (form == RewardForm::Total) shown = ImportantItem(c, stone ? kSkyStone : kSkyEmber);
        break;
    }
    case GameItemType::ENHANCE_STONE: RecordPendingGrant(c, origin, "enhance_stone", std::to_string(reward.Count)); break;
    case GameItemType::ECHO_STONE: RecordPendingGrant(c, origin, "echo_stone", std::to_string(reward.Count)); break;
    default: {
        // a costume, a wing or an enchant scroll: the item of the catalog or of the scroll table
        const std::string item = RewardItemId(c, reward);
        if (item.empty() || OwnsRewardItem(c, reward)) return nullptr; // a costume or wing is given once
        if (reward.ItemType == GameItemType::WING) {
            GrantCatalogItem(c, item, c.options.randomBelow);
            shown = 1;
        } else if (IsOwnedOnce(reward.ItemType)) {
            if (GrantItemById(c, item, 1) != GrantResult::Granted) return nullptr;
            shown = 1;
        } else if (GrantScrolls(c, item, reward.Count) != GrantResult::Granted) {
            return nullptr; // the scrolls the server keeps, which the device adds on its side as well
        }
        break;
    }
    }
    return {{"reward_type", game::EnumName(reward.ItemType)}, {"reward_id", reward.Id}, {"reward_count", shown}};
}

// Whether the events pay this kind of reward (the rows of other kinds are refused, never half paid):
// the currencies, and the costumes, wings and enchant scrolls the title holds.
bool PaidReward(game::GameItemType type) {
    using game::GameItemType;
    switch (type) {
    case GameItemType::GEM:
    case GameItemType::FEATHER:
    case GameItemType::LATENT_ABILITY_STONE:
    case GameItemType::SKY_STONE:
    case GameItemType::SKY_EMBER:
    case GameItemType::ENHANCE_STONE:
    case GameItemType::ECHO_STONE:
    case GameItemType::COSTUME_WEAPON:
    case GameItemType::COSTUME_BODY:
    case GameItemType::WING:
    case GameItemType::ENCHANT_SCROLL_WEAPON:
    case GameItemType::ENCHANT_SCROLL_CLASS:
    case GameItemType::ENCHANT_SCROLL_MERCENARY: return true;
    default: return false;
    }
}

// ---- the configured events ------------------------------------------------------------------------------

struct ConfiguredEvent {
    game::EventMainModel main;
    std::vector<game::EventItemsModel> rows;
};

// The event of that id with its rows as the configuration holds them; none when absent or unreadable.
std::optional<ConfiguredEvent> FindEvent(const json& config, const std::string& eventId) {
    if (!config.is_object() || !config.contains("EventMain") || !config["EventMain"].is_array()) return std::nullopt;
    std::optional<ConfiguredEvent> found;
    for (const json& row : config["EventMain"]) {
        game::EventMainModel candidate;
        if (!game::FromJsonValue(candidate, row) || game::EnumName(candidate.event_ID) != eventId ||
            candidate.event_ID == game::Event_ID::None)
            continue;
        const auto items = config.find(eventId);
        if (items == config.end() || !items->is_array()) return std::nullopt;
        ConfiguredEvent event{candidate, {}};
        for (const json& item : *items) {
            game::EventItemsModel parsed;
            if (!game::FromJsonValue(parsed, item)) return std::nullopt;
            event.rows.push_back(std::move(parsed));
        }
        found = std::move(event);
    }
    return found;
}

// ---- stored progress ------------------------------------------------------------------------------------

std::string ProgressKey(const std::string& eventId) { return "event_progress_" + eventId; }

// The player's progress in the event as stored, or an empty object when none is kept for this run of
// the event (a new start time begins afresh).
json LoadProgress(Call& c, const game::EventMainModel& event) {
    const std::string eventId = game::EnumName(event.event_ID);
    json kept = ParseBoundedJson(ReadOnlyValue(c.store, c.playerId, ProgressKey(eventId)).value_or("{}"));
    const std::int64_t start = event.startTime ? Seconds(*event.startTime) : 0;
    if (!kept.is_object() || kept.value("start", std::int64_t{-1}) != start) return {{"start", start}};
    return kept;
}

void SaveProgress(Call& c, const game::EventMainModel& event, const json& progress) {
    SetReadOnlyValue(c.store, c.playerId, ProgressKey(game::EnumName(event.event_ID)), progress.dump(), c.nowSeconds());
}

std::int64_t Number(const json& object, const char* key) {
    if (!object.is_object()) return 0;
    auto it = object.find(key);
    return it != object.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

// ---- the dice and bingo tickets -------------------------------------------------------------------------

// The rolls made today: the stored count belongs to the day it was made.
std::int64_t RollsToday(const json& progress, std::int64_t today) {
    return Number(progress, "day") == today ? std::max<std::int64_t>(Number(progress, "rolls"), 0) : 0;
}

// The tickets held now by the UTC clock: the day's base and the charges so far (each `interval` seconds
// from midnight, at most `cap`), less the day's rolls; none outside the event's window.
std::int64_t TicketsNow(Call& c, const game::EventMainModel& event, std::int64_t rollsToday) {
    const auto now = std::chrono::time_point_cast<std::chrono::microseconds>(c.now);
    if (!event.startTime || !event.endTime || now < *event.startTime || now >= *event.endTime) return 0;
    const std::int64_t s = c.nowSeconds() % 86400;
    const std::int64_t interval = event.Values[2], cap = std::max(event.Values[1], 0);
    const std::int64_t charged = interval > 0 ? std::min<std::int64_t>(s / interval, cap) : 0;
    return std::max<std::int64_t>(std::max(event.Values[0], 0) + charged - rollsToday, 0);
}

std::vector<std::int64_t> Board(const json& progress) {
    std::vector<std::int64_t> board(25, 0);
    if (progress.contains("board") && progress["board"].is_array() && progress["board"].size() == 25)
        for (size_t i = 0; i < 25; ++i)
            board[i] = progress["board"][i].is_number_integer() && progress["board"][i].get<std::int64_t>() > 0 ? 1 : 0;
    return board;
}

// The completed lines of a board: five rows, five columns and the two diagonals.
int BingoLines(const std::vector<std::int64_t>& board) {
    auto full = [&](int first, int step) {
        for (int k = 0; k < 5; ++k)
            if (board[static_cast<size_t>(first + k * step)] == 0) return false;
        return true;
    };
    int lines = 0;
    for (int i = 0; i < 5; ++i) lines += full(5 * i, 1) + full(i, 5);
    return lines + full(0, 6) + full(4, 4);
}

// ---- the stack points -----------------------------------------------------------------------------------

// A stack event's points come from the plays of the event it accompanies, all counted here: a spin of
// the slot machine, a lap of the dice board, a bingo line (twelve for every board reset).
std::int64_t CompanionPoints(Call& c, const json& config, game::Event_ID stack) {
    using game::Event_ID;
    const char* companion = stack == Event_ID::DefaultEventSlotStack   ? "DefaultEventSlot"
                            : stack == Event_ID::DefaultDiceEventStack ? "DefaultDiceEvent"
                            : stack == Event_ID::BingoEventStack       ? "BingoEvent"
                                                                       : nullptr;
    const auto event = companion ? FindEvent(config, companion) : std::nullopt;
    if (!event) return 0;
    const json progress = LoadProgress(c, event->main);
    switch (stack) {
    case Event_ID::DefaultEventSlotStack: return Number(progress, "spins");
    case Event_ID::DefaultDiceEventStack: return Number(progress, "laps");
    default: return 12 * Number(progress, "boards") + BingoLines(Board(progress));
    }
}

// The points of a stack currency: the three stack events may share one, as the device holds one
// amount per currency.
std::int64_t StackPoints(Call& c, const json& config, game::EVENT_COST kind) {
    std::int64_t points = 0;
    for (const char* id : {"DefaultEventSlotStack", "DefaultDiceEventStack", "BingoEventStack"}) {
        const auto stack = FindEvent(config, id);
        if (stack && !stack->rows.empty() && stack->rows.front().event_Cost.Type == kind)
            points += CompanionPoints(c, config, stack->main.event_ID);
    }
    return points;
}

// The stack an event's plays feed, with its currency and points now, to answer beside a play.
void AnswerStack(Call& c, const json& config, const char* stackId, json& reply) {
    const auto stack = FindEvent(config, stackId);
    if (!stack || stack->rows.empty()) return;
    const game::EVENT_COST kind = stack->rows.front().event_Cost.Type;
    reply["stack_Type"] = game::EnumName(kind);
    reply["stack_count"] = StackPoints(c, config, kind);
}

// ---- slot tickets ---------------------------------------------------------------------------------------

// Whether a mission's synced progress is one the day could have made by now: no more minutes played
// than have passed since midnight, no more kills than the hunt could make in them. The other counts are
// taken as synced.
bool CountableToday(game::EventDailyMissionType type, std::int64_t value, std::int64_t secondsToday) {
    switch (type) {
    case game::EventDailyMissionType::PLAY_TIME: return value <= secondsToday / 60 + 1;
    case game::EventDailyMissionType::MONSTER_KILL: return value <= kKillsPerHour * secondsToday / 3600 + 1;
    default: return true;
    }
}

// The slot tickets the event daily missions paid: each mission the synced progress marks received
// today, finished and in the table, is credited once a day with its reward in the slot's currency.
void CreditSlotTickets(Call& c, bool qa, game::EVENT_COST ticket, json& progress) {
    const auto doc = c.title.title.find(qa ? "qa_event_daily_mission" : "event_daily_mission");
    const json table = doc == c.title.title.end() ? json() : ParseBoundedJson(doc->second);
    const json user = ParseBoundedJson(ReadOnlyValue(c.store, c.playerId, "user_data").value_or("{}"));
    if (!table.is_object() || !table.contains("DefaultEventSlot") || !table["DefaultEventSlot"].is_array() ||
        !user.is_object() || !user.contains("EventDailyMission") || !user["EventDailyMission"].is_object())
        return;
    const json& missions = user["EventDailyMission"];
    const std::int64_t today = c.nowSeconds() / 86400;
    const std::string todayText = game::datetext::FormatDate(std::chrono::sys_days{std::chrono::days{today}});
    if (missions.value("LastDate", "") != todayText || !missions.contains("Progresses") || !missions["Progresses"].is_array())
        return;
    json credited = progress.value("credited", json::object());
    if (!credited.is_object() || Number(credited, "day") != today) credited = {{"day", today}, {"idx", json::array()}};
    for (const json& row : missions["Progresses"]) {
        if (!row.is_object() || !row.value("IsReceive", false)) continue;
        const std::int64_t idx = Number(row, "Idx");
        const auto& done = credited["idx"];
        if (std::find(done.begin(), done.end(), json(idx)) != done.end()) continue;
        for (const json& mission : table["DefaultEventSlot"]) {
            game::EventDailyMissionModel model;
            if (!game::FromJsonValue(model, mission) || model.Index != idx) continue;
            if (model.RewardEventCost == ticket && model.Value > 0 && Number(row, "Value") >= model.Value &&
                CountableToday(model.MissionType, Number(row, "Value"), c.nowSeconds() % 86400)) {
                progress["earned"] = Number(progress, "earned") + std::max(model.RewardCount, 0);
                credited["idx"].push_back(idx);
            }
            break;
        }
    }
    progress["credited"] = std::move(credited);
}
// The values the device reads for an event, in its order: the stored progress, or a fresh one for a
// player who has not played it yet; null for the slot machine, which keeps none.
json StoredProgress(Call& c, const json& config, const game::EventMainModel& event, std::int64_t today) {
    using game::Event_ID;
    const json progress = LoadProgress(c, event);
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
    case Event_ID::BingoEventStack:
        return json::array({progress.contains("received") && progress["received"].is_array() ? progress["received"] : json::array()});
    case Event_ID::DefaultDiceEvent: return json::array({Number(progress, "position"), RollsToday(progress, today), today});
    case Event_ID::BingoEvent: return json::array({json(Board(progress)), RollsToday(progress, today), today});
    case Event_ID::DungeonPass: {
        // the passes bought in the store since the event began, and the levels claimed on each track
        json values = DungeonPassProgress(c, event.startTime ? Seconds(*event.startTime) : 0);
        values[1] = Number(progress, "normal");
        values[3] = Number(progress, "special");
        values[5] = Number(progress, "premium");
        return values;
    }
    default: (void)config; return nullptr;
    }
}

} // namespace

// {"QA"}: {"error": 0, "eventProcess": {"eventProcesses": [{"Key": event id, "Value": [...]}]}} for every
// configured event inside its event or shop window, with the player's stored progress.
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
            json values = StoredProgress(c, config, event, today);
            if (!values.is_null()) processes.push_back({{"Key", game::EnumName(event.event_ID)}, {"Value", std::move(values)}});
        }
    }
    return {{"error", 0}, {"eventProcess", {{"eventProcesses", std::move(processes)}}}};
}

namespace {

using game::NetWorkErrorCode;

// What every purchase, claim and roll brings: the event with its rows, the positions asked, the amount
// the device says it holds, and the configuration.
struct Purchase {
    FunctionCall& f;
    Call& c;
    json config;
    ConfiguredEvent event;
    std::vector<std::int64_t> positions;
    std::int64_t sent = 0;
    bool qa = false;
};

bool EventRunning(Call& c, const game::EventMainModel& event) {
    return Within(event.startTime, event.endTime, std::chrono::time_point_cast<std::chrono::microseconds>(c.now));
}

bool EventOrShopOpen(Call& c, const game::EventMainModel& event) {
    const auto now = std::chrono::time_point_cast<std::chrono::microseconds>(c.now);
    return Within(event.startTime, event.endTime, now) || Within(event.shopStartTime, event.shopEndTime, now);
}

json Answer(const game::EventItemsModel& row, std::int64_t costCount, json outValues, json rewards) {
    return {{"error", 0},
            {"cost_Type", game::EnumName(row.event_Cost.Type)},
            {"cost_count", costCount},
            {"outValues", std::move(outValues)},
            {"rewardItems", std::move(rewards)}};
}

// The rewards of one row, granted; the row must pay only kinds the events pay.
json GrantRow(Call& c, const game::EventItemsModel& row, RewardForm form, const std::string& origin) {
    json rewards = json::array();
    for (const game::ItemData& reward : row.ItemDatas)
        if (json granted = GrantReward(c, reward, form, origin); !granted.is_null()) rewards.push_back(std::move(granted));
    return rewards;
}

bool RowPaid(Call& c, const game::EventItemsModel& row) {
    bool any = false;
    for (const game::ItemData& reward : row.ItemDatas) {
        if (reward.ItemType == game::GameItemType::None || reward.Count <= 0) continue;
        if (!PaidReward(reward.ItemType)) return false;
        // an item the title does not hold is a setting the server refuses
        if (IsItemReward(reward.ItemType) && RewardItemId(c, reward).empty()) return false;
        any = true;
    }
    return any;
}

// A row paying a costume or wing the player holds already.
bool RowOwned(Call& c, const game::EventItemsModel& row) {
    return std::any_of(row.ItemDatas.begin(), row.ItemDatas.end(), [&](const game::ItemData& reward) { return OwnsRewardItem(c, reward); });
}

// A row whose first reward is a costume or a wing: an exchange the day's allowance does not count.
bool OnceRow(const game::EventItemsModel& row) { return IsOwnedOnce(row.ItemDatas[0].ItemType); }

// A roll of the dice: the server throws the die and moves the piece; a lap past the start is a point of
// the dice's stack. The position the device sends is not used.
json RollDice(Purchase& p) {
    Call& c = p.c;
    const auto& rows = p.event.rows;
    if (!EventRunning(c, p.event.main)) return Failed(NetWorkErrorCode::GAMEEVENT_EVENTTIMEOVER);
    json progress = LoadProgress(c, p.event.main);
    const std::int64_t today = c.nowSeconds() / 86400;
    const std::int64_t rolls = RollsToday(progress, today);
    const std::int64_t tickets = TicketsNow(c, p.event.main, rolls);
    if (tickets <= 0) return Failed(NetWorkErrorCode::GAMEEVENT_NOTHAVECOST);
    const auto n = static_cast<std::int64_t>(rows.size());
    const std::int64_t from = std::clamp<std::int64_t>(Number(progress, "position"), 0, n - 1);
    const std::int64_t face = 1 + args::Draw(c, 6);
    const std::int64_t target = (from + face) % n;
    json rewards = GrantRow(c, rows[static_cast<size_t>(target)], RewardForm::Total, "event dice");
    progress["position"] = target;
    progress["day"] = today;
    progress["rolls"] = rolls + 1;
    if (target < from) progress["laps"] = Number(progress, "laps") + 1;
    SaveProgress(c, p.event.main, progress);
    json reply = Answer(rows.front(), tickets - 1, json::array({target, rolls + 1, today}), std::move(rewards));
    reply["eventSubId"] = json::array({target});
    reply["diceNumber"] = face;
    AnswerStack(c, p.config, "DefaultDiceEventStack", reply);
    return reply;
}

// A roll of the bingo: the server draws the cell among the open ones and marks it.
json RollBingo(Purchase& p) {
    Call& c = p.c;
    const auto& rows = p.event.rows;
    if (rows.size() != 25) return Failed(NetWorkErrorCode::GAMEEVENT_NOTFINDTABLE);
    if (!EventRunning(c, p.event.main)) return Failed(NetWorkErrorCode::GAMEEVENT_EVENTTIMEOVER);
    json progress = LoadProgress(c, p.event.main);
    const std::int64_t today = c.nowSeconds() / 86400;
    const std::int64_t rolls = RollsToday(progress, today);
    const std::int64_t tickets = TicketsNow(c, p.event.main, rolls);
    if (tickets <= 0) return Failed(NetWorkErrorCode::GAMEEVENT_NOTHAVECOST);
    std::vector<std::int64_t> board = Board(progress);
    std::vector<size_t> open;
    for (size_t i = 0; i < board.size(); ++i)
        if (board[i] == 0) open.push_back(i);
    if (open.empty()) return Failed(NetWorkErrorCode::ARGS_SETTING_ERROR); // a full board waits for its reset
    const size_t cell = open[args::Draw(c, static_cast<std::uint32_t>(open.size()))];
    board[cell] = 1;
    json rewards = GrantRow(c, rows[cell], RewardForm::Total, "event bingo");
    progress["board"] = board;
    progress["day"] = today;
    progress["rolls"] = rolls + 1;
    SaveProgress(c, p.event.main, progress);
    json reply = Answer(rows.front(), tickets - 1, json::array({json(board), rolls + 1, today}), std::move(rewards));
    reply["eventSubId"] = json::array({cell});
    AnswerStack(c, p.config, "BingoEventStack", reply);
    return reply;
}

constexpr size_t kSlotReels = 3;

// A spin: the server draws one symbol per reel and pays each reel's reward; every spin is a point of
// the slot's stack. The tickets are the daily missions' rewards the server credited, less the spins.
json SpinSlot(Purchase& p) {
    Call& c = p.c;
    const auto& rows = p.event.rows;
    if (!EventRunning(c, p.event.main)) return Failed(NetWorkErrorCode::GAMEEVENT_EVENTTIMEOVER);
    json progress = LoadProgress(c, p.event.main);
    CreditSlotTickets(c, p.qa, rows.front().event_Cost.Type, progress);
    const std::int64_t tickets = Number(progress, "earned") - Number(progress, "spins");
    if (tickets <= 0) {
        SaveProgress(c, p.event.main, progress);
        return Failed(NetWorkErrorCode::GAMEEVENT_NOTHAVECOST);
    }
    json symbols = json::array(), rewards = json::array(), received = json::array();
    for (size_t reel = 0; reel < kSlotReels; ++reel) {
        const size_t symbol = args::Draw(c, static_cast<std::uint32_t>(rows.size()));
        symbols.push_back(symbol);
        for (json& granted : GrantRow(c, rows[symbol], RewardForm::Total, "event slot")) {
            received.push_back(rows[symbol].ItemDatas[0].Count);
            rewards.push_back(std::move(granted));
            break; // a symbol pays its first reward
        }
    }
    progress["spins"] = Number(progress, "spins") + 1;
    SaveProgress(c, p.event.main, progress);
    json reply = Answer(rows.front(), tickets - 1, std::move(received), std::move(rewards));
    reply["eventSubId"] = std::move(symbols);
    AnswerStack(c, p.config, "DefaultEventSlotStack", reply);
    return reply;
}

// A milestone of a stack event, claimed once when the points the server counted reach it.
json ClaimStack(Purchase& p) {
    Call& c = p.c;
    if (p.positions.size() != 1) return Failed(NetWorkErrorCode::ARGS_SETTING_ERROR);
    const game::EventItemsModel& row = p.event.rows[static_cast<size_t>(p.positions[0])];
    if (!EventOrShopOpen(c, p.event.main)) return Failed(NetWorkErrorCode::GAMEEVENT_EVENTTIMEOVER);
    if (!RowPaid(c, row)) return Failed(NetWorkErrorCode::GAMEEVENT_NOTFINDTABLE);
    if (RowOwned(c, row)) return Failed(NetWorkErrorCode::GAMEEVENT_ALREADY_RECEIVE);
    json progress = LoadProgress(c, p.event.main);
    json received = progress.contains("received") && progress["received"].is_array() ? progress["received"] : json::array();
    if (std::find(received.begin(), received.end(), json(row.idx)) != received.end())
        return Failed(NetWorkErrorCode::GAMEEVENT_ALREADY_RECEIVE);
    const std::int64_t points = StackPoints(c, p.config, row.event_Cost.Type);
    if (points < row.event_Cost.Value) return Failed(NetWorkErrorCode::GAMEEVENT_NOT_ENOUGHCOST);
    json rewards = GrantRow(c, row, RewardForm::Total, "event stack");
    received.push_back(row.idx);
    progress["received"] = received;
    SaveProgress(c, p.event.main, progress);
    return Answer(row, points, json::array({received}), std::move(rewards));
}

// Key of the pass points' account, counted like the kill tokens: one point a kill.
constexpr const char* kDungeonPassPoints = "event_dungeon_pass_points";

// The levels of the pass: every position asked must be a level of an open track above the one claimed
// and within the points; the highest claimed of each track moves up, and the rewards are answered as
// the amounts added.
json ClaimDungeonPass(Purchase& p) {
    Call& c = p.c;
    if (!EventOrShopOpen(c, p.event.main)) return Failed(NetWorkErrorCode::GAMEEVENT_EVENTTIMEOVER);
    const std::string eventId = game::EnumName(p.event.main.event_ID);
    // the points are counted as the kill tokens are: no more than the hunt could have made
    game::EventMainModel bounded = p.event.main;
    bounded.Values[1] = std::numeric_limits<std::int32_t>::max();
    KillTokens account = CountKillTokens(c, bounded, eventId, p.sent, kDungeonPassPoints);
    const std::int64_t points = std::min(account.earned, p.sent);
    SaveKillTokens(c, eventId, account, kDungeonPassPoints);
    json progress = LoadProgress(c, p.event.main);
    const json passes = DungeonPassProgress(c, p.event.main.startTime ? Seconds(*p.event.main.startTime) : 0);
    std::int64_t claimed[3] = {Number(progress, "normal"), Number(progress, "special"), Number(progress, "premium")};
    const bool open[3] = {true, passes[2].get<std::int64_t>() > 0, passes[4].get<std::int64_t>() > 0};
    std::int64_t next[3] = {claimed[0], claimed[1], claimed[2]};
    std::vector<const game::EventItemsModel*> rows;
    for (size_t i = 0; i < p.positions.size(); ++i)
        if (std::find(p.positions.begin() + static_cast<std::ptrdiff_t>(i) + 1, p.positions.end(), p.positions[i]) != p.positions.end())
            return Failed(NetWorkErrorCode::ARGS_SETTING_ERROR);
    for (std::int64_t position : p.positions) {
        const game::EventItemsModel& row = p.event.rows[static_cast<size_t>(position)];
        const int track = row.idx <= 100 ? 0 : row.idx <= 200 ? 1 : 2;
        if (!open[track]) return Failed(NetWorkErrorCode::GAMEEVENT_NOTHAVECOST);
        if (row.idx <= claimed[track]) return Failed(NetWorkErrorCode::GAMEEVENT_ALREADY_RECEIVE);
        if (points < row.event_Cost.Value) return Failed(NetWorkErrorCode::GAMEEVENT_NOT_ENOUGHCOST);
        if (!RowPaid(c, row)) return Failed(NetWorkErrorCode::GAMEEVENT_NOTFINDTABLE);
        if (RowOwned(c, row)) return Failed(NetWorkErrorCode::GAMEEVENT_ALREADY_RECEIVE);
        next[track] = std::max<std::int64_t>(next[track], row.idx);
        rows.push_back(&row);
    }
    json rewards = json::array();
    for (const game::EventItemsModel* row : rows)
        for (json& granted : GrantRow(c, *row, RewardForm::Added, "event dungeon pass")) rewards.push_back(std::move(granted));
    progress["normal"] = next[0];
    progress["special"] = next[1];
    progress["premium"] = next[2];
    SaveProgress(c, p.event.main, progress);
    json values = passes;
    values[1] = next[0];
    values[3] = next[1];
    values[5] = next[2];
    return Answer(*rows.front(), points, std::move(values), std::move(rewards));
}

// One exchange of the kill-count event's shop while its event or shop window is open. The tokens are the
// server's account: the count the device sends is a claim, taken only as far as the kills the hunt could
// have made while the event ran, and the exchange spends from the account. The price, the day's
// allowance of currency exchanges and the reward are the server's; "outValues": [exchanges left today,
// today's day number].
json ExchangeKillTokens(Purchase& p) {
    Call& c = p.c;
    const std::string eventId = game::EnumName(p.event.main.event_ID);
    if (!EventOrShopOpen(c, p.event.main)) return Failed(NetWorkErrorCode::GAMEEVENT_EVENTTIMEOVER);
    const game::EventItemsModel& item = p.event.rows[static_cast<size_t>(p.positions[0])];
    if (item.event_Cost.Type != game::EVENT_COST::MonKillCount) return Failed(NetWorkErrorCode::GAMEEVENT_NOTFINDTABLE);
    KillTokens account = CountKillTokens(c, p.event.main, eventId, p.sent, kKillCountTokens);
    // never more than the server counted, nor than the device says it holds
    const std::int64_t tokens = std::min(account.earned - account.spent, p.sent);
    if (tokens < item.event_Cost.Value) {
        SaveKillTokens(c, eventId, account, kKillCountTokens);
        // the tokens the server counts, for the device to show in place of its own
        json refused = Failed(NetWorkErrorCode::GAMEEVENT_NOT_ENOUGHCOST);
        refused["cost_Type"] = game::EnumName(item.event_Cost.Type);
        refused["cost_count"] = tokens;
        return refused;
    }
    // the currencies and scrolls share the day's allowance; a costume or a wing is given once, outside it
    if (!RowPaid(c, item)) return Failed(NetWorkErrorCode::GAMEEVENT_NOTFINDTABLE);
    if (RowOwned(c, item)) return Failed(NetWorkErrorCode::GAMEEVENT_ALREADY_RECEIVE);
    // the hunt's exchange never sells a wing
    if (item.ItemDatas[0].ItemType == game::GameItemType::WING) return Failed(NetWorkErrorCode::GAMEEVENT_NOTFINDTABLE);
    const bool once = OnceRow(item);
    const std::int64_t today = c.nowSeconds() / 86400;
    json made = ParseBoundedJson(ReadOnlyValue(c.store, c.playerId, kKillCountExchanges).value_or("{}"));
    const bool todays = made.is_object() && made.value("event", "") == eventId && made.value("day", std::int64_t{-1}) == today;
    const std::int64_t count = todays ? made.value("count", std::int64_t{0}) : 0;
    const std::int64_t left = p.event.main.Values[0] - count;
    if (!once && left <= 0) return Failed(NetWorkErrorCode::GAMEEVENT_NOWDAY_NOTBUY);

    json rewards = GrantRow(c, item, RewardForm::Total, "event exchange");
    if (!once)
        SetReadOnlyValue(c.store, c.playerId, kKillCountExchanges,
                         json{{"event", eventId}, {"day", today}, {"count", count + 1}}.dump(), c.nowSeconds());
    account.spent += item.event_Cost.Value;
    SaveKillTokens(c, eventId, account, kKillCountTokens);
    return Answer(item, tokens - item.event_Cost.Value, json::array({std::max<std::int64_t>(once ? left : left - 1, 0), today}),
                  std::move(rewards));
}


} // namespace

// {"eventID", "eventSubId": [positions in the event's rows], "intput_Cost_Count", "isConsumable", "QA"}:
// a purchase, claim or roll of a configured event inside its window: the kill-count exchange, a dice or
// bingo roll, a slot spin, a stack milestone or dungeon-pass levels. The price, the draw, the day's
// allowance and the rewards are the server's. {"error": 0, "cost_Type", "cost_count" (that currency's
// amount now), "outValues" (the event's values), "rewardItems": [{"reward_type", "reward_id",
// "reward_count"}]}, with "eventSubId" (the cells or symbols the server drew), "diceNumber" and
// "stack_Type"/"stack_count" (the points of the stack the play feeds) for the plays; else {"error": a
// NetWorkErrorCode} and nothing changed.
json PurchargeEventItem(FunctionCall& f) {
    using game::Event_ID;
    Call& c = f.call;
    const json& a = args::Object(f.args);
    const std::string eventId = args::TextIn(a, "eventID");
    const json& list = args::ListIn(a, "eventSubId", 300);
    Purchase p{f, c, EventConfig(c, QaFlag(a)), {}, {}, args::IntegerIn(a, "intput_Cost_Count", 0, std::numeric_limits<std::int64_t>::max()), QaFlag(a)};
    if (!p.config.is_object()) return Failed(NetWorkErrorCode::GAMEEVENT_NOTFINDTABLE);
    auto event = FindEvent(p.config, eventId);
    if (!event || event->rows.empty()) return Failed(NetWorkErrorCode::GAMEEVENT_NOTFINDTABLE);
    p.event = std::move(*event);
    for (const json& entry : list) {
        const std::int64_t position = entry.is_number_integer() ? entry.get<std::int64_t>() : -1;
        if (position < 0 || position >= static_cast<std::int64_t>(p.event.rows.size()))
            return Failed(NetWorkErrorCode::GAMEEVENT_NOTFINDTABLE);
        p.positions.push_back(position);
    }
    json reply;
    switch (p.event.main.event_ID) {
    case Event_ID::DefaultEventKillCount: reply = ExchangeKillTokens(p); break;
    case Event_ID::DefaultDiceEvent: reply = RollDice(p); break;
    case Event_ID::BingoEvent: reply = RollBingo(p); break;
    case Event_ID::DefaultEventSlot: reply = SpinSlot(p); break;
    case Event_ID::DefaultEventSlotStack:
    case Event_ID::DefaultDiceEventStack:
    case Event_ID::BingoEventStack: reply = ClaimStack(p); break;
    case Event_ID::DungeonPass: reply = ClaimDungeonPass(p); break;
    default: return Failed(NetWorkErrorCode::GAMEEVENT_NOTFINDTABLE);
    }
    f.Log("Info", "purchargeEventItem", {{"eventID", eventId}, {"positions", p.positions}, {"sent", p.sent}, {"error", reply.value("error", 0)}});
    return reply;
}

// {"eventID", "QA"}: a new board for the bingo once all its twelve lines are complete; the board's
// lines stay counted for its stack. {"error": 0, "outValues": [board, rolls today, today]}; no other
// event resets.
json ResetEvent(FunctionCall& f) {
    Call& c = f.call;
    const json& a = args::Object(f.args);
    const std::string eventId = args::TextIn(a, "eventID");
    const json config = EventConfig(c, QaFlag(a));
    const auto event = FindEvent(config, eventId);
    if (!event || event->main.event_ID != game::Event_ID::BingoEvent) return Failed(NetWorkErrorCode::GAMEEVENT_NOTFINDTABLE);
    if (!EventOrShopOpen(c, event->main)) return Failed(NetWorkErrorCode::GAMEEVENT_EVENTTIMEOVER);
    json progress = LoadProgress(c, event->main);
    if (BingoLines(Board(progress)) < 12) return Failed(NetWorkErrorCode::ARGS_SETTING_ERROR);
    const std::int64_t today = c.nowSeconds() / 86400;
    progress["board"] = std::vector<std::int64_t>(25, 0);
    progress["boards"] = Number(progress, "boards") + 1;
    SaveProgress(c, event->main, progress);
    f.Log("Info", "resetEvent", {{"eventID", eventId}, {"boards", progress["boards"]}});
    return {{"error", 0}, {"outValues", json::array({json(std::vector<std::int64_t>(25, 0)), RollsToday(progress, today), today})}};
}

} // namespace server
