// The guild raid on the server: rooms of one guild's members (up to the guild's member cap), five
// entries a day, no entry for a member who joined the guild more recently than the guild function
// cool time, rooms opened and joined only inside the daily play window, weekly seasons (from Monday,
// UTC). Each member reports its own score at its end, checked against what a run can collect; once the
// room has reported, the scores of the members who did not dodge add to the guild's score of the room's
// season. At the first refresh of a new season each member who scored in the last one receives the
// rewards of the guild's last position (gems, guild tokens, and the guild's experience once per guild).
#include <algorithm>
#include <string>

#include "game/model/ArenaModel.h"
#include "game/model/GuildModel.h"
#include "game/model/SettingModel.h"
#include "server/Accounts.h"
#include "server/functions/BattleModeState.h"
#include "server/functions/Functions.h"
#include "server/functions/PowerEstimate.h"
#include "server/functions/RaidRooms.h"
#include "server/functions/Rewards.h"
#include "server/functions/Social.h"
#include "server/functions/TitleRules.h"

namespace server {

namespace {

using nlohmann::json;

constexpr std::int64_t kGuildRaid = 1;
constexpr std::int64_t kDaySeconds = 86400;
constexpr int kRankingRows = 100;
// Far above what ten seconds of hits can score (each hit gives a few hundred points at most).
constexpr std::int64_t kMaxRunScore = 1'000'000;

json Refused(const std::string& reason) { return {{"error", true}, {"reasonOfError", reason}}; }

bool Qa(FunctionCall& f) { return ObjectArgs(f).value("QA", false); }

std::int64_t SeasonAt(std::int64_t seconds) { return (seconds / kDaySeconds + 3) / 7; }

std::int64_t GuildLevel(Store& store, const std::string& group) {
    auto st = store.Prepare("SELECT level FROM guilds WHERE group_id = ?");
    st.Bind(1, group);
    return st.Step() ? st.Int(0) : 1;
}

std::int64_t SeasonScore(Store& store, const std::string& group, std::int64_t season) {
    auto st = store.Prepare("SELECT score FROM guild_raid_scores WHERE group_id = ? AND season = ?");
    st.Bind(1, group).Bind(2, season);
    return st.Step() ? st.Int(0) : -1;
}

// The guild's place in the season, from 0; none without a score.
std::optional<std::int64_t> SeasonPosition(Store& store, const std::string& group, std::int64_t season) {
    const std::int64_t score = SeasonScore(store, group, season);
    if (score < 0) return std::nullopt;
    auto st = store.Prepare("SELECT COUNT(*) FROM guild_raid_scores WHERE season = ? AND (score > ? OR (score = ? AND group_id < ?))");
    st.Bind(1, season).Bind(2, score).Bind(3, score).Bind(4, group);
    return st.Step() ? st.Int(0) : 0;
}

void SettleGuildRaid(Call& c, const RaidRoom& room, const std::vector<RaidMember>& members) {
    std::int64_t total = 0;
    for (const RaidMember& m : members) {
        if (!m.atStart || m.state != RaidMemberState::Reported || !m.wantsReward) continue;
        const std::int64_t score = std::stoll(m.score);
        total += score;
        c.store
            .Prepare("INSERT INTO guild_raid_player_scores (player_id, group_id, season, score) VALUES (?1, ?2, ?3, ?4) "
                     "ON CONFLICT (player_id, group_id, season) DO UPDATE SET score = guild_raid_player_scores.score + ?4")
            .Bind(1, m.playerId)
            .Bind(2, room.group)
            .Bind(3, room.season)
            .Bind(4, score)
            .Run();
    }
    c.store
        .Prepare("INSERT INTO guild_raid_scores (group_id, season, score) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT (group_id, season) DO UPDATE SET score = guild_raid_scores.score + ?3")
        .Bind(1, room.group)
        .Bind(2, room.season)
        .Bind(3, total)
        .Run();
}

struct Membership {
    std::string group;
    std::int64_t joinedAt = 0;
};

std::optional<Membership> MembershipOf(Call& c) {
    auto st = c.store.Prepare("SELECT group_id, joined_at FROM guild_members WHERE player_id = ?");
    st.Bind(1, c.playerId);
    if (!st.Step()) return std::nullopt;
    return Membership{st.Text(0), st.Int(1)};
}

// The daily play window: from GuildRaidPlusOffsetMinute minutes after UTC midnight to
// GuildRaidMinusOffsetMinute minutes before the next.
bool InPlayWindow(std::int64_t nowSeconds, const game::SettingModel& setting) {
    const std::int64_t minute = ((nowSeconds % kDaySeconds) + kDaySeconds) % kDaySeconds / 60;
    return minute >= setting.GuildRaidPlusOffsetMinute && minute < 1440 - setting.GuildRaidMinusOffsetMinute;
}

std::optional<std::string> EntryRefusal(Call& c, const Membership& m, const game::SettingModel& setting) {
    if (!InPlayWindow(c.nowSeconds(), setting)) return "guild_raid_closed";
    if (c.nowSeconds() - m.joinedAt < setting.GuilFunctionCoolTime) return "guild_join_time_not_enough";
    if (RaidEntriesLeft(c, c.playerId, kGuildRaid) <= 0) return "guild_raid_no_entry";
    return std::nullopt;
}

// A reward list's entry at a position from 0; 0 past its end.
std::int64_t At(const std::vector<int32_t>& list, std::int64_t position) {
    return position >= 0 && position < static_cast<std::int64_t>(list.size()) ? list[static_cast<size_t>(position)] : 0;
}

bool Claim(Call& c, const std::string& claimant, std::int64_t season) {
    auto st = c.store.Prepare("SELECT 1 FROM guild_raid_claims WHERE claimant = ? AND season = ?");
    st.Bind(1, claimant).Bind(2, season);
    if (st.Step()) return false;
    c.store.Prepare("INSERT INTO guild_raid_claims (claimant, season) VALUES (?, ?)").Bind(1, claimant).Bind(2, season).Run();
    return true;
}

json Report(FunctionCall& f, bool asHost, const char* scoreKey) {
    Call& c = f.call;
    const json& args = ObjectArgs(f);
    auto flag = args.find("willGetReward");
    if (flag != args.end() && !flag->is_boolean()) throw ScriptError("InvalidParams", "willGetReward must be true or false");
    const bool wantsReward = flag != args.end() && flag->get<bool>();
    auto room = CurrentRaidRoom(c, kGuildRaid, SettleGuildRaid);
    if (!room || (room->host == c.playerId) != asHost) return Refused("raid_not_open");
    // the host's own score is the first of its participant scores; each member reports its own
    std::optional<std::int64_t> score;
    if (asHost) {
        auto list = args.find(scoreKey);
        if (list != args.end() && list->is_array() && !list->empty()) score = IntegerArg(json{{"s", (*list)[0]}}, "s", 0, kMaxRunScore);
        else if (list == args.end() || (list->is_array() && list->empty())) score = 0;
    } else {
        score = args.contains(scoreKey) ? IntegerArg(args, scoreKey, 0, kMaxRunScore) : std::optional<std::int64_t>(0);
    }
    if (!score) f.Log("Warning", "a score beyond what a run can collect is ignored", args.value(scoreKey, json()));
    // nor more than the member's power gathers in the time since the room's start
    if (score && *score > 0 &&
        (!room->Started() ||
         *score > GuildRaidScoreBound(c.store, c.title, c.playerId, room->group,
                                      std::min(c.nowSeconds() - room->startedAt, kRaidReportWindow)))) {
        f.Log("Warning", "a score beyond what the player's power gathers in the run is ignored", *score);
        score.reset();
    }
    ReportRaidMember(c, *room, std::to_string(score.value_or(0)), wantsReward && room->Started(), SettleGuildRaid);
    const auto now = LoadRaidRoom(c.store, room->host, room->index);
    return {{"error", false}, {"settled", now && now->settled}};
}

} // namespace

// {"QA"} -> the day's entries, the season, the guild's position (from 0) and score, the last season's
// result with the rewards it pays now, and the season's ranking rows as JSON text.
json GuildRaidRefresh(FunctionCall& f) {
    Call& c = f.call;
    const game::SettingModel setting = RemoteSettings(c.title, Qa(f));
    (void)CurrentRaidRoom(c, kGuildRaid, SettleGuildRaid);
    const std::int64_t season = SeasonAt(c.nowSeconds());
    json out{{"error", false},
             {"dailyLimitLeft", RaidEntriesLeft(c, c.playerId, kGuildRaid)},
             {"currentSeason", season},
             {"score", 0},
             {"minAndroidVersion", setting.MinAndroidVersion},
             {"miniOSVersion", setting.MiniOSVersion}};
    std::int64_t gems = 0, exp = 0, tokens = 0;
    if (auto group = GuildGroupOf(c.store, c.playerId)) {
        if (auto position = SeasonPosition(c.store, *group, season)) {
            out["position"] = *position;
            out["score"] = SeasonScore(c.store, *group, season);
        }
        if (auto last = SeasonPosition(c.store, *group, season - 1)) {
            out["lastSeasonPosition"] = *last;
            out["lastSeasonScore"] = SeasonScore(c.store, *group, season - 1);
            auto st = c.store.Prepare("SELECT score FROM guild_raid_player_scores WHERE player_id = ? AND group_id = ? AND season = ?");
            st.Bind(1, c.playerId).Bind(2, *group).Bind(3, season - 1);
            if (st.Step() && st.Int(0) > 0 && Claim(c, c.playerId, season - 1)) {
                gems = At(setting.GuildRaidInfoList, *last);
                tokens = At(setting.GuildRaidTokenInfoList, *last);
                AddCurrency(c, "GE", gems, "guild raid season reward");
                if (tokens > 0) AddCurrency(c, "GT", tokens, "guild raid season reward");
                exp = At(setting.GuildRaidExpInfoList, *last);
                if (exp > 0 && Claim(c, "guild:" + *group, season - 1))
                    c.store.Prepare("UPDATE guilds SET exp = exp + ? WHERE group_id = ?").Bind(1, exp).Bind(2, *group).Run();
                else
                    exp = 0; // the guild was paid its experience by an earlier member's refresh
            }
        }
    }
    out["lastSeasonRewardGem"] = gems;
    out["lastSeasonRewardExp"] = exp;
    out["lastSeasonRewardGuildToken"] = tokens;
    std::vector<game::ArenaRankModel> rows;
    auto st = c.store.Prepare("SELECT g.name, s.score FROM guild_raid_scores s JOIN guilds g ON g.group_id = s.group_id "
                              "WHERE s.season = ? ORDER BY s.score DESC, s.group_id LIMIT ?");
    st.Bind(1, season).Bind(2, kRankingRows);
    while (st.Step()) {
        game::ArenaRankModel row;
        row.name = st.Text(0);
        row.score = static_cast<std::int32_t>(std::min<std::int64_t>(st.Int(1), INT32_MAX));
        row.position = static_cast<std::int32_t>(rows.size()) + 1;
        rows.push_back(std::move(row));
    }
    json list = json::array();
    for (const auto& row : rows) list.push_back(json::parse(game::ToJson(row)));
    out["guildRankList"] = list.dump();
    return out;
}

// {"QA"} -> {"raidIndex"}: a room of the player's guild with the player as host.
json GuildRaidOpen(FunctionCall& f) {
    Call& c = f.call;
    const game::SettingModel setting = RemoteSettings(c.title, Qa(f));
    auto m = MembershipOf(c);
    if (!m) return Refused("not_guild_member");
    if (CurrentRaidRoom(c, kGuildRaid, SettleGuildRaid)) return Refused("already_in_raid");
    if (auto refusal = EntryRefusal(c, *m, setting)) return Refused(*refusal);
    return {{"error", false}, {"raidIndex", OpenRaidRoom(c, kGuildRaid, m->group, SeasonAt(c.nowSeconds()))}};
}

// {"hostPlayerId", "hostGuildRaidIndex", "QA"}: into an open room of the player's own guild.
json GuildRaidJoin(FunctionCall& f) {
    Call& c = f.call;
    const json& args = ObjectArgs(f);
    const game::SettingModel setting = RemoteSettings(c.title, Qa(f));
    auto host = args.find("hostPlayerId");
    const auto index = IntegerArg(args, "hostGuildRaidIndex", INT32_MIN, INT32_MAX);
    if (host == args.end() || !host->is_string() || !index)
        throw ScriptError("InvalidParams", "hostPlayerId (text) and hostGuildRaidIndex (32-bit integer) are required");
    auto m = MembershipOf(c);
    if (!m) return Refused("not_guild_member");
    auto room = LoadRaidRoom(c.store, host->get<std::string>(), *index);
    if (!room || room->type != kGuildRaid || room->group != m->group || room->settled || room->Started() ||
        c.nowSeconds() - room->openedAt >= kRaidRoomLapse || room->host == c.playerId)
        return Refused("raid_not_open");
    if (CurrentRaidRoom(c, kGuildRaid, SettleGuildRaid)) return Refused("already_in_raid");
    const std::int64_t cap = game::GuildMemberCap(static_cast<int32_t>(GuildLevel(c.store, m->group)), setting.GuildMemberCountList);
    if (RaidRoomHeadcount(c.store, *room) >= cap) return Refused("raid_full");
    if (auto refusal = EntryRefusal(c, *m, setting)) return Refused(*refusal);
    AddRaidMember(c, *room);
    return {{"error", false}};
}

// none: the host starts the room's battle.
json GuildRaidStart(FunctionCall& f) {
    Call& c = f.call;
    (void)ObjectArgs(f);
    auto room = CurrentRaidRoom(c, kGuildRaid, SettleGuildRaid);
    if (!room || room->host != c.playerId || room->Started()) return Refused("raid_not_open");
    StartRaidRoom(c, *room, 1);
    return {{"error", false}};
}

// {"willGetReward", "score", "participantList", "participantScoreList", "season", "skillUseCount",
// "checkTimeStampForChanges"}: the host's end; only its own score (the first of the list) is taken,
// every member reports its own.
json GuildRaidEnd(FunctionCall& f) { return Report(f, true, "participantScoreList"); }
// {"willGetReward", "season", "personalScore", "skillUseCount"}: a member's end or leave.
json GuildRaidLeave(FunctionCall& f) { return Report(f, false, "personalScore"); }

} // namespace server
