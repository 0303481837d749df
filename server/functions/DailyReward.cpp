// The daily-reward calendars: what each of the four kinds grants day by day (the server's table
// "daily_rewards"), how many days of it the player has claimed and the claims open now. A calendar
// opens one claim a UTC day while it has days left; the ordinary daily calendar starts over once every
// day of it was claimed; the newbie-package calendar opens only for a player who bought the package.
#include <array>
#include <string_view>

#include "game/model/DailyRewardListModel.h"
#include "server/functions/Functions.h"
#include "server/functions/Rewards.h"

namespace server {

namespace {

using nlohmann::json;

constexpr std::int64_t kDaySeconds = 86400;
constexpr std::array<std::string_view, 4> kKinds{"Daily", "NewUser", "Special", "NewbiePackage"};
constexpr int kDaily = 0;
constexpr int kNewbiePackage = 3;
constexpr const char* kNewbiePackageId = "bundle_package_newbie";

json Refused(const char* reason) { return {{"error", true}, {"reasonOfError", reason}}; }

// The kind the three flags name: none set is the ordinary calendar, more than one names no kind.
std::optional<int> KindOf(const json& args) {
    int kind = kDaily, set = 0;
    const std::array<std::pair<const char*, int>, 3> flags{
        {{"isNewDaily", 1}, {"isSpecialDaily", 2}, {"isNewbiePackageDaily", kNewbiePackage}}};
    for (const auto& [key, value] : flags) {
        auto it = args.find(key);
        if (it == args.end() || it->is_null()) continue;
        if (!it->is_boolean()) throw ScriptError("InvalidParams", std::string(key) + " must be true or false");
        if (it->get<bool>()) {
            kind = value;
            ++set;
        }
    }
    if (set > 1) return std::nullopt;
    return kind;
}

// The days of a kind as the device reads them; none when the table lacks the kind or it is damaged.
std::optional<game::DailyRewardListModel> Days(FunctionCall& f, int kind) {
    auto doc = f.call.title.tables.find("daily_rewards");
    if (doc == f.call.title.tables.end()) return std::nullopt;
    const json table = json::parse(doc->second, nullptr, false);
    auto days = table.is_object() ? table.find(std::string(kKinds[static_cast<size_t>(kind)])) : table.end();
    if (days == table.end() || !days->is_array() || days->empty()) return std::nullopt;
    game::DailyRewardListModel model;
    if (auto status = game::FromJson(model, json{{"DailyRewardList", *days}}.dump()); !status) {
        f.Log("Error", "daily_rewards: " + std::string(kKinds[static_cast<size_t>(kind)]) + ": " + status.error);
        return std::nullopt;
    }
    return model;
}

struct Calendar {
    std::int64_t claimed = 0;     // days claimed in the running round
    std::int64_t tickets = 0;     // claims open now
    std::int64_t ticketDay = -1;  // the UTC day of the last opened claim
};

Calendar LoadCalendar(Call& c, int kind) {
    auto st = c.store.Prepare("SELECT claimed, tickets, ticket_day FROM daily_reward_state WHERE player_id = ? AND kind = ?");
    st.Bind(1, c.playerId).Bind(2, kind);
    if (!st.Step()) return {};
    return {st.Int(0), st.Int(1), st.Int(2)};
}

void SaveCalendar(Call& c, int kind, const Calendar& calendar) {
    c.store
        .Prepare("INSERT INTO daily_reward_state (player_id, kind, claimed, tickets, ticket_day) VALUES (?, ?, ?, ?, ?) "
                 "ON CONFLICT (player_id, kind) DO UPDATE SET claimed = excluded.claimed, tickets = excluded.tickets, "
                 "ticket_day = excluded.ticket_day")
        .Bind(1, c.playerId)
        .Bind(2, kind)
        .Bind(3, calendar.claimed)
        .Bind(4, calendar.tickets)
        .Bind(5, calendar.ticketDay)
        .Run();
}

bool Owns(Call& c, const char* itemId) {
    auto st = c.store.Prepare("SELECT 1 FROM items WHERE player_id = ? AND item_id = ? LIMIT 1");
    st.Bind(1, c.playerId).Bind(2, itemId);
    return st.Step();
}

// Opens today's claim when the calendar is due one. Claims do not pile up: a day left unclaimed is
// still the one open the next day.
void OpenTodaysClaim(Call& c, int kind, std::int64_t days, Calendar& calendar) {
    const std::int64_t today = c.nowSeconds() / kDaySeconds;
    if (calendar.ticketDay >= today) return;
    if (calendar.tickets > 0) {
        calendar.ticketDay = today;
        return;
    }
    if (kind == kNewbiePackage && !Owns(c, kNewbiePackageId)) return;
    if (calendar.claimed >= days) {
        if (kind != kDaily) return;
        calendar.claimed = 0;
    }
    calendar.tickets = 1;
    calendar.ticketDay = today;
}

// The argument object of both functions (none reads as the ordinary calendar).
const json& FlagArgs(FunctionCall& f, const char* function) {
    static const json kNoFlags = json::object();
    if (!f.args.is_null() && !f.args.is_object()) throw ScriptError("InvalidParams", std::string(function) + " needs an argument object");
    const json& args = f.args.is_object() ? f.args : kNoFlags;
    if (auto qa = args.find("QA"); qa != args.end() && !qa->is_null() && !qa->is_boolean())
        throw ScriptError("InvalidParams", "QA must be true or false");
    return args;
}

} // namespace

// {"isNewDaily", "isSpecialDaily", "isNewbiePackageDaily", "QA"} -> {"dailyRewardTable" (a JSON text of
// the kind's days), "userDailyRewardCount" (the position of the last claimed day, -1 before the first),
// "dailyRewardTicket"}.
json GetDailyRewardInfo(FunctionCall& f) {
    Call& c = f.call;
    const auto kind = KindOf(FlagArgs(f, "getDailyRewardInfo"));
    if (!kind) return Refused("not_open_type");
    const auto days = Days(f, *kind);
    if (!days) return Refused("not_open_type");

    Calendar calendar = LoadCalendar(c, *kind);
    const Calendar before = calendar;
    OpenTodaysClaim(c, *kind, static_cast<std::int64_t>(days->DailyRewardList.size()), calendar);
    if (calendar.claimed != before.claimed || calendar.tickets != before.tickets || calendar.ticketDay != before.ticketDay)
        SaveCalendar(c, *kind, calendar);
    return {{"error", false},
            {"dailyRewardTable", game::ToJson(*days)},
            {"userDailyRewardCount", calendar.claimed - 1},
            {"dailyRewardTicket", calendar.tickets}};
}

// The same flags -> {"itemId", "count"}: takes the claim open today and pays the next day of the
// kind's calendar (a backend currency into its balance, anything else as a pending grant for the sync).
json GetDailyReward(FunctionCall& f) {
    Call& c = f.call;
    const auto kind = KindOf(FlagArgs(f, "getDailyReward"));
    if (!kind) return Refused("not_open_type");
    const auto days = Days(f, *kind);
    if (!days) return Refused("not_open_type");
    Calendar calendar = LoadCalendar(c, *kind);
    OpenTodaysClaim(c, *kind, static_cast<std::int64_t>(days->DailyRewardList.size()), calendar);
    if (calendar.tickets < 1 || calendar.claimed < 0 ||
        calendar.claimed >= static_cast<std::int64_t>(days->DailyRewardList.size())) {
        SaveCalendar(c, *kind, calendar);
        return Refused("no_ticket");
    }
    const game::DailyRewardModel& day = days->DailyRewardList[static_cast<size_t>(calendar.claimed)];
    calendar.tickets -= 1;
    calendar.claimed += 1;
    SaveCalendar(c, *kind, calendar);
    Grant(c, "daily reward " + std::string(kKinds[static_cast<size_t>(*kind)]), day.ItemId, day.ItemCode, day.ItemCount);
    return {{"error", false}, {"itemId", day.ItemId}, {"count", day.ItemCount}};
}

} // namespace server
