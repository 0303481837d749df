// The raid on the server: the day's entries (past the free ones a raid needs raid tickets), rooms of up
// to 12 players opened by a host and joined by the others, the start that takes each member's entry,
// and the end: each member reports its own damage, checked against the floor boss's health, and once
// the room has reported the server decides the win from the summed damage and rolls and pays each
// winner's reward (gems into the balance, hearts and trophies as grants the next sync carries). The
// device shows what the server granted.
#include <algorithm>
#include <cmath>
#include <string>

#include "game/model/GrowthPrices.h"
#include "game/model/ServerInventoryModel.h"
#include "game/model/SettingModel.h"
#include "game/raid/RaidBoss.h"
#include "game/shell/BigInteger.h"
#include "server/Accounts.h"
#include "server/functions/AchievementCounts.h"
#include "server/functions/BattleModeState.h"
#include "server/functions/Functions.h"
#include "server/functions/PowerEstimate.h"
#include "server/functions/RaidRooms.h"
#include "server/functions/Rewards.h"
#include "server/functions/TitleRules.h"
#include "server/JsonText.h"

namespace server {

namespace {

using nlohmann::json;
using game::BigInteger;

constexpr std::int64_t kRaid = 0;
constexpr std::int64_t kRoomCap = 12;
constexpr std::int64_t kHourSeconds = 3600;
constexpr std::int64_t kDaySeconds = 86400;
// The most raid tickets one purchase buys (the dialog's maximum).
constexpr std::int64_t kMostTicketsBought = 10000;

json Refused(const std::string& reason) { return {{"error", true}, {"reasonOfError", reason}}; }

bool BoolArg(const json& args, const char* key) {
    auto it = args.find(key);
    if (it == args.end() || it->is_null()) return false;
    if (!it->is_boolean()) throw ScriptError("InvalidParams", std::string(key) + " must be true or false");
    return it->get<bool>();
}

// The tickets a raid past the free entries takes: 50 for each entry past them.
std::int64_t TicketsNeeded(std::int64_t left) { return left > 0 ? 0 : 50 * (1 - left); }

json KeptInventory(Call& c) {
    auto kept = ReadOnlyValue(c.store, c.playerId, "inventory_data");
    json inventory = kept ? ParseBoundedJson(*kept) : json();
    return inventory.is_object() ? inventory : json::object();
}

std::int64_t WholeNumber(const json& value) {
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_string()) {
        auto n = BigInteger::Parse(value.get<std::string>());
        if (n && *n >= 0 && *n <= BigInteger(INT64_MAX)) return game::TruncateToInt64(n->ToDouble());
    }
    return 0;
}

std::int64_t Tickets(Call& c) { return WholeNumber(KeptInventory(c).value("TicketRaid", json(0))); }

// Adds to (or, negative, takes from) the tickets of the kept inventory record, never below 0; the
// device changes its own by the same. Nothing without a kept record.
void ChangeTickets(Call& c, std::int64_t change) {
    json inventory = KeptInventory(c);
    if (inventory.empty() || change == 0) return;
    const std::int64_t had = WholeNumber(inventory.value("TicketRaid", json(0)));
    const std::int64_t now = std::max<std::int64_t>(had + change, 0);
    inventory["TicketRaid"] = inventory.value("TicketRaid", json(0)).is_string() ? json(std::to_string(now)) : json(now);
    SetReadOnlyValue(c.store, c.playerId, "inventory_data", inventory.dump(), c.nowSeconds());
}

void TakeTickets(Call& c, std::int64_t tickets) {
    if (tickets > 0) ChangeTickets(c, -tickets);
}

// The idle reward a day of the selected trophies of one kind pays, from the kept records and the trophy
// table: each trophy's effect power plus its level less one, as the device counts it.
std::int64_t TrophyDailyReward(Call& c, game::growthprice::TrophyKind kind) {
    auto text = ReadOnlyValue(c.store, c.playerId, "inventory_data");
    game::ServerInventoryModel record;
    if (!text || !game::FromJson(record, *text) || !record.TrophyIdList) return 0;
    const json& growth = TitleDocument(c.title, "balance_inventory_growth");
    const json rows = growth.value("TrophyInfo", json::array());
    std::int64_t total = 0;
    for (const std::string& id : *record.TrophyIdList) {
        if (game::growthprice::TrophyKindOf(id) != kind) continue;
        auto owned = std::find_if(record.OwnedTrophyList.begin(), record.OwnedTrophyList.end(),
                                  [&](const auto& t) { return t.id == id && t.count > 0; });
        if (owned == record.OwnedTrophyList.end()) continue;
        for (const json& row : rows)
            if (row.is_object() && row.value("Id", "") == id) {
                const double power = std::atof(row.value("EffectPower", "0").c_str());
                const double each = std::isfinite(power) ? power + (static_cast<double>(owned->level) - 1) : 0;
                total += std::clamp<std::int64_t>(static_cast<std::int64_t>(each), 0, 1000000);
                break;
            }
    }
    return total;
}

std::optional<std::string> EntryRefusal(Call& c) {
    const std::int64_t left = RaidEntriesLeft(c, c.playerId, kRaid);
    if (Tickets(c) < TicketsNeeded(left)) return "not_enough_ticket";
    return std::nullopt;
}

double Listed(const std::vector<float>& list, std::int64_t index, double fallback) {
    if (list.empty()) return fallback;
    return list[static_cast<size_t>(std::clamp<std::int64_t>(index, 0, static_cast<std::int64_t>(list.size()) - 1))];
}

std::int64_t Number(const json& row, const char* key, std::int64_t fallback) {
    auto it = row.find(key);
    if (it == row.end()) return fallback;
    if (it->is_number_integer()) return it->get<std::int64_t>();
    if (it->is_string()) {
        try {
            return std::stoll(it->get<std::string>());
        } catch (const std::exception&) {
            return fallback;
        }
    }
    return fallback;
}

// The trophy a won floor drops, weighted by the rows' summon power; none when no row covers the floor.
std::optional<std::string> DrawTrophy(Call& c, std::int64_t floor) {
    const json& growth = TitleDocument(c.title, "balance_inventory_growth");
    auto rows = growth.find("TrophyInfo");
    if (rows == growth.end() || !rows->is_array()) return std::nullopt;
    std::vector<std::pair<std::string, std::int64_t>> covering;
    std::int64_t total = 0;
    for (const json& row : *rows) {
        if (!row.is_object() || !row.contains("Id") || !row["Id"].is_string()) continue;
        const std::int64_t first = Number(row, "FirstAppearFloor", 1), last = Number(row, "LastAppearFloor", -1);
        const std::int64_t power = std::max<std::int64_t>(Number(row, "SummonPower", 0), 0);
        if (first > floor || (last != -1 && last < floor) || power == 0) continue;
        covering.emplace_back(row["Id"].get<std::string>(), power);
        total += power;
    }
    if (total <= 0 || total > UINT32_MAX) return std::nullopt;
    std::int64_t s = 1 + DrawBelow(c, static_cast<std::uint32_t>(total));
    for (const auto& [id, power] : covering)
        if ((s -= power) <= 0) return id;
    return covering.back().first;
}

// One winner's reward: gems, hearts or a trophy by the remote chances, scaled by the room's size,
// and the tickets an entry past the free ones costs.
json RollReward(Call& c, const game::SettingModel& s, std::int64_t floor, std::int64_t players, std::int64_t leftAtStart) {
    std::int64_t a = 1, b = 0, t = 0;
    if (s.RaidRewardChances.size() >= 3) {
        a = std::max(s.RaidRewardChances[0], 0), b = std::max(s.RaidRewardChances[1], 0), t = std::max(s.RaidRewardChances[2], 0);
        if (a + b + t <= 0) a = 1, b = 0, t = 0;
    }
    const std::int64_t k = std::max<std::int64_t>(1, std::min<std::int64_t>(players, static_cast<std::int64_t>(s.RaidRewardMultipler.size())));
    const float m = static_cast<float>(Listed(s.RaidRewardMultipler, k - 1, 1.0));
    std::int64_t r = DrawBelow(c, static_cast<std::uint32_t>(a + b + t));
    std::int64_t tickets = 0;
    if (leftAtStart <= 0) {
        const float rate = static_cast<float>(Listed(s.RaidTicketPaybackRate, k - 1, 1.0));
        tickets = static_cast<std::int64_t>(std::floor(rate * static_cast<float>(TicketsNeeded(leftAtStart))));
    }
    json reward{{"usedTicket", tickets}};
    if (r >= a + b) {
        if (auto trophy = DrawTrophy(c, floor)) {
            const auto count = static_cast<std::int64_t>(m);
            if (count > 0) RecordPendingGrant(c, "raid", *trophy, std::to_string(count));
            reward["itemId"] = *trophy;
            reward["count"] = std::to_string(count);
            return reward;
        }
        r = 0; // no trophy covers the floor: the gems instead
    }
    if (r < a) {
        const float f = static_cast<float>(floor);
        const float gems = floor <= 199 ? m * (static_cast<float>(s.RaidGemReward) * f)
                                        : m * (((f - 199) * s.Raid200F_GEM_Rating + 199) * static_cast<float>(s.RaidGemReward));
        const auto g = static_cast<std::int64_t>(gems);
        AddCurrency(c, "GE", g, "raid reward");
        reward["itemId"] = "gem";
        reward["count"] = std::to_string(g);
        return reward;
    }
    BigInteger hearts = BigInteger(floor) * BigInteger(s.RaidHeartReward);
    hearts = hearts * BigInteger(static_cast<std::int64_t>(std::floor(m * 10000.0f))) / BigInteger(10000);
    if (hearts > 0) RecordPendingGrant(c, "raid", "heart", hearts.ToString());
    reward["itemId"] = "heart";
    reward["count"] = hearts.ToString();
    return reward;
}

// The floor's boss health, from the title's base.
BigInteger BossHp(Call& c, std::int64_t floor) {
    return game::RaidBossMaxHp(static_cast<std::int32_t>(floor), RemoteSettings(c.title, false).RaidBossBaseHp);
}

void SettleRaid(Call& c, const RaidRoom& room, const std::vector<RaidMember>& members) {
    BigInteger total = 0;
    std::int64_t players = 0;
    for (const RaidMember& m : members) {
        if (!m.atStart) continue;
        ++players;
        if (auto score = BigInteger::Parse(m.score)) total += *score;
    }
    if (total < BossHp(c, room.floor)) return;
    const game::SettingModel setting = RemoteSettings(c.title, false);
    for (const RaidMember& m : members) {
        if (!m.atStart) continue;
        Call member = CallFor(c, m.playerId);
        // the won raids the titles and the event missions count
        CountProgress(member, "raid_wins");
        CountToday(member, "raid_wins");
        if (m.state != RaidMemberState::Reported || !m.wantsReward) continue;
        json reward = RollReward(member, setting, room.floor, players, m.leftAtStart);
        TakeTickets(member, reward["usedTicket"].get<std::int64_t>());
        RecordRaidReward(c, m.playerId, room, reward);
    }
}

// Whether the room (settled now or before) was won, from its members' accepted damage.
bool RoomWon(Call& c, const RaidRoom& room) {
    BigInteger total = 0;
    for (const RaidMember& m : RaidMembers(c.store, room))
        if (auto score = BigInteger::Parse(m.score); m.atStart && score) total += *score;
    return total >= BossHp(c, room.floor);
}

// The most damage the member can have dealt since the room's start, the report window at most.
BigInteger DamageBound(Call& c, const RaidRoom& room) {
    if (!room.Started()) return 0;
    return RunDamageBound(c, c.playerId, std::min(c.nowSeconds() - room.startedAt, kRaidReportWindow));
}

// The end of a member's raid: its damage, unless above what the floor's boss can take or what the
// member's power can deal in the time since the start, is kept.
json Report(FunctionCall& f, bool asHost) {
    Call& c = f.call;
    const json& args = ObjectArgs(f);
    const bool wantsReward = BoolArg(args, "willGetReward");
    auto room = CurrentRaidRoom(c, kRaid, SettleRaid);
    if (!room || (room->host == c.playerId) != asHost) return Refused("raid_not_open");
    std::string score = "0";
    if (auto it = args.find("score"); it != args.end() && !it->is_null()) {
        std::optional<BigInteger> value;
        if (it->is_string()) value = BigInteger::Parse(it->get<std::string>());
        else if (it->is_number_integer()) value = BigInteger(it->get<std::int64_t>());
        if (!value || *value < 0 || *value > BossHp(c, room->floor))
            f.Log("Warning", "a damage beyond what the floor allows is ignored", *it);
        else if (*value > 0 && *value > DamageBound(c, *room))
            f.Log("Warning", "a damage beyond what the player's power deals in the run is ignored", *it);
        else
            score = value->ToString();
    }
    ReportRaidMember(c, *room, score, wantsReward && room->Started(), SettleRaid);
    const auto now = LoadRaidRoom(c.store, room->host, room->index);
    const bool settled = now && now->settled && now->Started();
    // damage only adds up: a room whose accepted damage reaches the boss's health is won before it settles
    json out{{"error", false}, {"settled", settled}, {"isWin", now && now->Started() && RoomWon(c, *now)}};
    out["raidRewards"] = TakeRaidRewards(c, kRaid);
    return out;
}

} // namespace

// {"goldRewardWeight", "heartRewardWeight", "gemRewardWeight", "raidTicketRewardWeight"} -> the day's
// entries left, the whole hours and days since the last refresh, and the rewards of rooms that settled
// since the device was last told.
json RaidRefresh(FunctionCall& f) {
    Call& c = f.call;
    const json& args = ObjectArgs(f);
    (void)CurrentRaidRoom(c, kRaid, SettleRaid);
    const std::int64_t hour = c.nowSeconds() / kHourSeconds, day = c.nowSeconds() / kDaySeconds;
    std::int64_t lastHour = hour, lastDay = day;
    {
        auto st = c.store.Prepare("SELECT refresh_hour, refresh_day FROM raid_refresh WHERE player_id = ?");
        st.Bind(1, c.playerId);
        if (st.Step()) lastHour = st.Int(0), lastDay = st.Int(1);
    }
    c.store
        .Prepare("INSERT INTO raid_refresh (player_id, refresh_hour, refresh_day) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT (player_id) DO UPDATE SET refresh_hour = ?2, refresh_day = ?3")
        .Bind(1, c.playerId)
        .Bind(2, hour)
        .Bind(3, day)
        .Run();
    // The trophies' idle gems and tickets of the days passed are the server's to pay: by its own copy of
    // the records, never more than the device's figure.
    const std::int64_t days = std::max<std::int64_t>(day - lastDay, 0);
    if (days > 0) {
        auto weight = [&](const char* key) {
            auto it = args.find(key);
            return it != args.end() && it->is_number_integer() ? std::max<std::int64_t>(it->get<std::int64_t>(), 0) : 0;
        };
        const std::int64_t gems = std::min(weight("gemRewardWeight"), TrophyDailyReward(c, game::growthprice::TrophyKind::Gem)) * days;
        const std::int64_t tickets = std::min(weight("raidTicketRewardWeight"), TrophyDailyReward(c, game::growthprice::TrophyKind::RaidTicket)) * days;
        if (gems > 0) AddCurrency(c, "GE", gems, "trophy idle reward");
        if (tickets > 0) ChangeTickets(c, tickets);
    }
    const game::SettingModel setting = RemoteSettings(c.title, false);
    return {{"error", false},
            {"ticketRaid", Tickets(c)},
            {"gemBalance", CurrencyAmount(c.store, c.playerId, "GE")},
            {"dailyLimitLeft", RaidEntriesLeft(c, c.playerId, kRaid)},
            {"hourPassed", std::max<std::int64_t>(hour - lastHour, 0)},
            {"dayPassed", std::max<std::int64_t>(day - lastDay, 0)},
            {"currentTimestampHour", hour},
            {"currentTimestampDay", day},
            {"minAndroidVersion", setting.MinAndroidVersion},
            {"miniOSVersion", setting.MiniOSVersion},
            {"raidRewards", TakeRaidRewards(c, kRaid)}};
}

// none -> {"raidIndex"}: a new room with the player as its host.
json RaidOpen(FunctionCall& f) {
    Call& c = f.call;
    (void)ObjectArgs(f);
    if (CurrentRaidRoom(c, kRaid, SettleRaid)) return Refused("already_in_raid");
    if (auto refusal = EntryRefusal(c)) return Refused(*refusal);
    return {{"error", false}, {"raidIndex", OpenRaidRoom(c, kRaid, "", 0)}};
}

// {"hostPlayerId", "hostRaidIndex"}: into an open room not yet started and not full.
json RaidJoin(FunctionCall& f) {
    Call& c = f.call;
    const json& args = ObjectArgs(f);
    auto host = args.find("hostPlayerId");
    const auto index = IntegerArg(args, "hostRaidIndex", INT32_MIN, INT32_MAX);
    if (host == args.end() || !host->is_string() || !index)
        throw ScriptError("InvalidParams", "hostPlayerId (text) and hostRaidIndex (32-bit integer) are required");
    auto room = LoadRaidRoom(c.store, host->get<std::string>(), *index);
    if (!room || room->type != kRaid || room->settled || room->Started() ||
        c.nowSeconds() - room->openedAt >= kRaidRoomLapse || room->host == c.playerId)
        return Refused("raid_not_open");
    if (CurrentRaidRoom(c, kRaid, SettleRaid)) return Refused("already_in_raid");
    if (RaidRoomHeadcount(c.store, *room) >= kRoomCap) return Refused("raid_full");
    if (auto refusal = EntryRefusal(c)) return Refused(*refusal);
    AddRaidMember(c, *room);
    return {{"error", false}};
}

// {"floor"} (the room's floor; 1 when left out): the host starts the room's battle.
json RaidStart(FunctionCall& f) {
    Call& c = f.call;
    const json& args = ObjectArgs(f);
    const game::SettingModel setting = RemoteSettings(c.title, false);
    std::int64_t floor = 1;
    if (args.contains("floor")) {
        auto given = IntegerArg(args, "floor", 1, std::max(setting.RaidMaxFloor, 1));
        if (!given) return Refused("raid_floor_wrong");
        floor = *given;
    }
    auto room = CurrentRaidRoom(c, kRaid, SettleRaid);
    if (!room || room->host != c.playerId || room->Started()) return Refused("raid_not_open");
    StartRaidRoom(c, *room, floor);
    return {{"error", false}};
}

// {"amount"} (1 to 10,000): raid tickets for gems, one gem each. The gems leave the balance here and
// the tickets join the kept record; the device shows the same.
json PurchaseRaidTicket(FunctionCall& f) {
    Call& c = f.call;
    const json& args = ObjectArgs(f);
    const auto amount = IntegerArg(args, "amount", 1, kMostTicketsBought);
    if (!amount) throw ScriptError("InvalidParams", "amount (a whole number from 1 to 10000) is required");
    if (KeptInventory(c).empty()) return Refused("invalid_data");
    if (CurrencyAmount(c.store, c.playerId, "GE") < *amount) return Refused("not_enough_gem");
    AddCurrency(c, "GE", -*amount, "raid tickets");
    ChangeTickets(c, *amount);
    return {{"error", false}, {"ticketRaid", Tickets(c)}, {"gemBalance", CurrencyAmount(c.store, c.playerId, "GE")}};
}

// {"willGetReward", "skillUseCount", "score"}: the host's end.
json RaidEnd(FunctionCall& f) { return Report(f, true); }
// {"willGetReward", "skillUseCount", "score"}: a member's end or leave.
json RaidLeave(FunctionCall& f) { return Report(f, false); }

} // namespace server
