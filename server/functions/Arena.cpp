// The arena on the server: the season and day calendar, tickets refilled on the server's clock, the
// entry caps, the open hours, one open battle per player with its opponent recorded at the start and
// checked at the end, the points on the season, day and all-season boards, the rewards of the last
// season and day and of a new best rank, and the defence result of the player met.
#include <algorithm>

#include "game/model/ArenaRecords.h"
#include "game/model/SettingModel.h"
#include "server/Accounts.h"
#include "server/functions/AchievementCounts.h"
#include "server/functions/BattleModeState.h"
#include "server/functions/Catalog.h"
#include "server/functions/Functions.h"
#include "server/functions/Leaderboard.h"

namespace server {

namespace {

using nlohmann::json;
using game::ARENATYPE;
using game::ArenaPlayingInfo;

constexpr std::int32_t kNotEnoughGem = -10007;
constexpr std::int32_t kNotOpenContent = -10008;
constexpr std::int32_t kBattleOpen = -10000;         // ARGS_SETTING_ERROR: a battle is already set up
constexpr std::int32_t kNoUserData = -10202;         // ARENA_NOT_FIND_USERDATA
constexpr std::int32_t kNoStartedOpponent = -10203;  // ARENA_NOT_ARGS_OPPONENT
constexpr std::int32_t kNoTicket = -10204;           // ARENA_NOT_ENOUGH_TICKECTCOUNT
constexpr std::int32_t kNoEntry = -10205;            // ARENA_NOT_ENOUGH_ARENAENTERCOUNT
constexpr std::int32_t kOverBuyCount = -10207;       // ARENA_OVER_BUYCOUNT
constexpr std::int32_t kNoOpponent = -10209;         // ARENA_NOT_FIND_OPPONENT
constexpr std::int32_t kNoRank = 100000;

struct ArenaRules {
    game::Arena_Data data;
    std::int64_t firstSeasonDay = 0;
    std::int64_t seasonDays = 7;
    std::int64_t openBattleSeconds = 180;
    std::int64_t winPoint = 30;
    std::int64_t losePoint = 15;
    std::vector<std::int64_t> streakBonus;
};

ArenaRules RulesOf(const Call& c) {
    ArenaRules rules;
    auto it = c.title.tables.find("arena");
    const json doc = it == c.title.tables.end() ? json::object() : json::parse(it->second, nullptr, false);
    if (!doc.is_object()) return rules;
    auto integer = [&](const char* key, std::int64_t fallback) {
        auto v = doc.find(key);
        return v != doc.end() && v->is_number_integer() ? v->get<std::int64_t>() : fallback;
    };
    rules.firstSeasonDay = integer("firstSeasonDay", 0);
    rules.seasonDays = std::max<std::int64_t>(1, integer("seasonDays", 7));
    rules.openBattleSeconds = integer("openBattleSeconds", 180);
    rules.winPoint = integer("winPoint", 30);
    rules.losePoint = integer("losePoint", 15);
    if (auto v = doc.find("arenaData"); v != doc.end()) (void)game::FromJsonValue(rules.data, *v);
    if (auto v = doc.find("streakBonus"); v != doc.end() && v->is_array())
        for (const auto& n : *v) rules.streakBonus.push_back(n.is_number_integer() ? n.get<std::int64_t>() : 0);
    return rules;
}

game::SettingModel SettingsOf(const Call& c) {
    game::SettingModel setting;
    if (auto it = c.title.title.find("setting_json"); it != c.title.title.end()) (void)game::FromJson(setting, it->second);
    return setting;
}

struct ArenaState {
    bool exists = false;
    ArenaPlayingInfo info;
    std::string opponent;
    std::int64_t startedAt = 0;
    std::int64_t step = 0; // 1 after the player's end step
    bool won = false;
    std::int64_t rewardedSeason = 0;
    std::int64_t rewardedDay = 0;
};

ArenaState Load(Call& c, const std::string& playerId) {
    ArenaState s;
    auto st = c.store.Prepare("SELECT playing_info, battle_opponent, battle_started_at, battle_step, battle_won, "
                              "rewarded_season, rewarded_day FROM arena_state WHERE player_id = ?");
    st.Bind(1, playerId);
    if (!st.Step()) return s;
    // a damaged state is read as far as it goes; the record's own defaults fill the rest
    s.exists = true;
    (void)game::FromJson(s.info, st.Text(0));
    s.opponent = st.Text(1);
    s.startedAt = st.Int(2);
    s.step = st.Int(3);
    s.won = st.Int(4) != 0;
    s.rewardedSeason = st.Int(5);
    s.rewardedDay = st.Int(6);
    return s;
}

void Save(Call& c, const std::string& playerId, const ArenaState& s) {
    c.store
        .Prepare("INSERT INTO arena_state (player_id, playing_info, battle_opponent, battle_started_at, battle_step, "
                 "battle_won, rewarded_season, rewarded_day) VALUES (?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (player_id) DO "
                 "UPDATE SET playing_info = excluded.playing_info, battle_opponent = excluded.battle_opponent, "
                 "battle_started_at = excluded.battle_started_at, battle_step = excluded.battle_step, "
                 "battle_won = excluded.battle_won, rewarded_season = excluded.rewarded_season, "
                 "rewarded_day = excluded.rewarded_day")
        .Bind(1, playerId)
        .Bind(2, game::ToJson(s.info))
        .Bind(3, s.opponent)
        .Bind(4, s.startedAt)
        .Bind(5, s.step)
        .Bind(6, s.won ? 1 : 0)
        .Bind(7, s.rewardedSeason)
        .Bind(8, s.rewardedDay)
        .Run();
}

// The state brought to today: a new season starts with placement games, a new day with fresh entries
// and purchases; tickets refill by the server's clock; a battle left open too long is dropped.
ArenaState Current(Call& c, const ArenaRules& rules) {
    ArenaState s = Load(c, c.playerId);
    const std::int64_t day = DayIndex(c);
    const std::int64_t season = SeasonOf(day, rules.firstSeasonDay, rules.seasonDays);
    ArenaPlayingInfo& info = s.info;
    if (!s.exists) {
        info.ArenaTicketCount = rules.data.maxTicketCount;
        info.TicketChargeTime = static_cast<std::int32_t>(c.nowSeconds());
        s.rewardedSeason = season - 1;
        s.rewardedDay = day - 1;
    }
    if (!s.exists || info.ArenaSeason != season) {
        info.LastSeasonRank = s.exists ? info.HightestRank : kNoRank;
        info.ArenaType = static_cast<std::int32_t>(ARENATYPE::PLACEMENT);
        info.ArenaSeason = static_cast<std::int32_t>(season);
        info.PlacementPlayingCount = 0;
        info.PlacementPlayingOpponentIds.clear();
        info.PrvHightestRank = info.HightestRank;
        info.HightestRank = kNoRank;
        info.ContinueWinCount = info.ContinueDefeatCount = 0;
    }
    if (!s.exists || info.ArenaDayIdx != day) {
        info.ArenaDayIdx = static_cast<std::int32_t>(day);
        info.PlacementArenaDailyIdx = static_cast<std::int32_t>(day);
        info.EnterArenaBattleCount = info.GemChargeCount = 0;
        info.TodayWinCount = info.TodayDefeatCount = 0;
    }
    const std::int64_t seasonStart = rules.firstSeasonDay + (season - 1) * rules.seasonDays;
    info.ArenaDayCount = static_cast<std::int32_t>(std::max<std::int64_t>(1, day - seasonStart + 1));
    info.DefaultServerInitTime = IsoUtc(std::chrono::system_clock::time_point(std::chrono::hours(24 * seasonStart)));
    game::RefillArenaTickets(info, rules.data, c.nowSeconds());
    if (!s.opponent.empty() && c.nowSeconds() - s.startedAt > rules.openBattleSeconds) {
        s.opponent.clear();
        s.step = 0;
    }
    s.exists = true;
    return s;
}

bool IsOpenNow(const Call& c) {
    const game::SettingModel setting = SettingsOf(c);
    const std::int64_t minute = (c.nowSeconds() % 86400 + 86400) % 86400 / 60;
    return minute >= setting.ArenaPlusOffsetMinute && minute < 1440 - setting.ArenaMinusOffsetMinute;
}

json Fail(std::int32_t code) { return {{"error", code}}; }

json InfoJson(const ArenaPlayingInfo& info) { return game::ToJsonValue(info); }

StatisticName Board(Call& c, const char* base) { return {base, ServerIdOf(c)}; }

// The reward of the tier a zero-based position falls in (tiers by their last position), or none.
std::optional<game::EventRewardItem> TierReward(const std::vector<game::Arena_Data::CSeasonReward>& tiers,
                                                std::int64_t position) {
    for (const auto& tier : tiers) {
        if (position > tier.Rank) continue;
        game::EventRewardItem item;
        item.rewardtype = tier.Reward.itemType == "FEATHER" ? game::GameItemType::FEATHER : game::GameItemType::GEM;
        item.reward_id = tier.Reward.itemId;
        item.reward_count = tier.Reward.itemCount;
        if (item.reward_count <= 0) return std::nullopt;
        return item;
    }
    return std::nullopt;
}

void Grant(Call& c, const std::optional<game::EventRewardItem>& item) {
    if (!item) return;
    ChangeBalance(c.store, c.playerId, item->rewardtype == game::GameItemType::FEATHER ? "FE" : "GE", item->reward_count);
}

// The reward of a finished board the player stood on with points.
std::optional<game::EventRewardItem> BoardReward(Call& c, const char* base, std::int64_t version,
                                                 const std::vector<game::Arena_Data::CSeasonReward>& tiers) {
    const StatisticName board = Board(c, base);
    auto value = StatisticValue(c, board, version, c.playerId);
    if (!value || *value <= 0) return std::nullopt;
    const auto around = AroundPlayer(c, board, version, c.playerId, 1);
    if (around.empty()) return std::nullopt;
    return TierReward(tiers, around.front().position);
}

std::int64_t SeasonPosition(Call& c, const ArenaPlayingInfo& info) {
    const StatisticName star = Board(c, "star");
    auto value = StatisticValue(c, star, info.ArenaSeason, c.playerId);
    if (!value || *value <= 0) return kNoRank;
    const auto around = AroundPlayer(c, star, info.ArenaSeason, c.playerId, 1);
    return around.empty() ? kNoRank : around.front().position;
}

bool QaArg(const json& args) {
    auto it = args.find("QA");
    if (it != args.end() && !it->is_boolean()) throw ScriptError("InvalidParams", "QA must be true or false");
    return it != args.end() && it->get<bool>();
}

const json& ArgsOf(FunctionCall& f, const char* function) {
    if (!f.args.is_object()) throw ScriptError("InvalidParams", std::string(function) + " needs an argument object");
    QaArg(f.args);
    return f.args;
}

std::string TextArgOf(const json& args, const char* key) {
    auto it = args.find(key);
    if (it == args.end() || !it->is_string()) throw ScriptError("InvalidParams", std::string("the text ") + key + " is required");
    return it->get<std::string>();
}

bool BoolArgOf(const json& args, const char* key) {
    auto it = args.find(key);
    if (it == args.end() || !it->is_boolean()) throw ScriptError("InvalidParams", std::string(key) + " must be true or false");
    return it->get<bool>();
}

void AddPoints(Call& c, const char* base, std::int64_t version, std::int64_t delta) {
    const StatisticName board = Board(c, base);
    const std::int64_t before = StatisticValue(c, board, version, c.playerId).value_or(0);
    SetStatistic(c, board, version, c.playerId, before + delta);
}

} // namespace

json ArenaRefresh(FunctionCall& f) {
    Call& c = f.call;
    ArgsOf(f, "n_ArenaRefresh");
    const ArenaRules rules = RulesOf(c);
    Save(c, c.playerId, Current(c, rules));
    const game::SettingModel setting = SettingsOf(c);
    auto doc = c.title.title.find("setting_json");
    const json settings = doc == c.title.title.end() ? json::object() : json::parse(doc->second, nullptr, false);
    const json live = LiveSettings(c, settings.is_object() ? settings : json::object());
    return {{"error", 0},
            {"starLastVersion", CurrentStatisticVersion(c, "star")},
            {"arenaLastVersion", CurrentStatisticVersion(c, "arena")},
            {"minAndroidVersion", setting.MinAndroidVersion},
            {"miniOSVersion", setting.MiniOSVersion},
            {"IsMaintenance", live.value("IsMaintenance", false)},
            {"MaintenanceEndTime", live.contains("MaintenanceEndTime") && live["MaintenanceEndTime"].is_string()
                                       ? live["MaintenanceEndTime"].get<std::string>()
                                       : std::string()}};
}

// {"starLastVersion", "arenaLastVersion"} are the client's word only for the log: the server grants the
// rewards of the boards it has finished itself, once each.
json GetArenaReward(FunctionCall& f) {
    Call& c = f.call;
    const json& args = ArgsOf(f, "n_GetArenaReward");
    for (const char* key : {"starLastVersion", "arenaLastVersion"})
        if (auto it = args.find(key); it == args.end() || !it->is_number_integer())
            throw ScriptError("InvalidParams", std::string("the integer ") + key + " is required");
    const ArenaRules rules = RulesOf(c);
    ArenaState s = Current(c, rules);
    json out{{"error", 0}};
    const std::int64_t season = s.info.ArenaSeason;
    if (s.rewardedSeason < season - 1) {
        auto reward = BoardReward(c, "star", season - 1, rules.data.SeasonReward);
        Grant(c, reward);
        if (reward) out["starReward"] = game::ToJsonValue(*reward);
        s.rewardedSeason = season - 1;
    }
    const std::int64_t day = s.info.ArenaDayIdx;
    if (s.rewardedDay < day - 1) {
        auto reward = BoardReward(c, "arena", day - 1, rules.data.DailyReward);
        Grant(c, reward);
        if (reward) out["arenaDayReward"] = game::ToJsonValue(*reward);
        s.rewardedDay = day - 1;
    }
    const std::int64_t now = SeasonPosition(c, s.info);
    const std::int32_t previous = s.info.HightestRank;
    if (now < previous) {
        s.info.PrvHightestRank = previous;
        s.info.HightestRank = static_cast<std::int32_t>(now);
        // a tier is paid the first time the season's best rank reaches it
        const auto tier = [&](std::int64_t position) {
            const auto& tiers = rules.data.RankUpReward;
            for (size_t i = 0; i < tiers.size(); ++i)
                if (position <= tiers[i].Rank) return static_cast<std::int64_t>(i);
            return std::int64_t{-1};
        };
        const std::int64_t reached = tier(now), before = tier(previous);
        if (reached >= 0 && (before < 0 || reached < before)) {
            auto reward = TierReward(rules.data.RankUpReward, now);
            Grant(c, reward);
            if (reward) out["hightRankReward"] = game::ToJsonValue(*reward);
        }
    }
    out["nowHightRank"] = s.info.HightestRank;
    out["prvHightRank"] = previous;
    Save(c, c.playerId, s);
    out["arenaPlayingInfo"] = InfoJson(s.info);
    out["arenaData"] = game::ToJsonValue(rules.data);
    return out;
}

json BuyTicketBuyCount(FunctionCall& f) {
    Call& c = f.call;
    ArgsOf(f, "n_BuyTicketBuyCount");
    const ArenaRules rules = RulesOf(c);
    ArenaState s = Current(c, rules);
    if (s.info.GemChargeCount >= rules.data.maxGemTicketCount) return Fail(kOverBuyCount);
    const std::int64_t price = rules.data.ticketBuyGemCount;
    if (Balance(c.store, c.playerId, "GE") < price) return Fail(kNotEnoughGem);
    ChangeBalance(c.store, c.playerId, "GE", -price);
    s.info.GemChargeCount += 1;
    s.info.ArenaTicketCount += rules.data.maxTicketCount;
    Save(c, c.playerId, s);
    return {{"error", 0}, {"arenaPlayingInfo", InfoJson(s.info)}, {"requiredGem", price}};
}

namespace {

// The device picks its opponent from the rows its own server's boards served it for matching: a player
// ranked there, or a sample rival, which stands on every server's boards.
bool IsOnTheSameBoards(Call& c, const std::string& opponentId) {
    if (!WasServedAsArenaRival(c, opponentId)) return false;
    auto st = c.store.Prepare("SELECT 1 FROM stage_statistics WHERE player_id = ?1 AND (server_id = ?2 OR player_id IN "
                              "(SELECT player_id FROM players WHERE sample > 0))");
    st.Bind(1, opponentId).Bind(2, ServerIdOf(c));
    return st.Step();
}

} // namespace

// {"opponentId"}: spends a ticket and an entry, and opens the player's one battle against that opponent,
// a player ranked on the player's own server whom the arena's matching served the player.
json ArenaStart(FunctionCall& f) {
    Call& c = f.call;
    const json& args = ArgsOf(f, "n_ArenaStart");
    const std::string opponentId = TextArgOf(args, "opponentId");
    const ArenaRules rules = RulesOf(c);
    ArenaState s = Current(c, rules);
    if (!IsOpenNow(c) || !rules.data.isArenaOpen) return Fail(kNotOpenContent);
    if (!s.opponent.empty()) return Fail(kBattleOpen);
    if (opponentId.empty() || opponentId == c.playerId || !LoadPlayer(c.store, opponentId) ||
        !IsOnTheSameBoards(c, opponentId))
        return Fail(kNoOpponent);
    const auto userData = ReadOnlyValue(c.store, opponentId, "user_data");
    const auto inventoryData = ReadOnlyValue(c.store, opponentId, "inventory_data");
    if (!userData || !inventoryData) return Fail(kNoUserData);
    const bool placement = s.info.ArenaBattleType() == ARENATYPE::PLACEMENT;
    const std::int64_t played = placement ? s.info.PlacementPlayingCount : s.info.EnterArenaBattleCount;
    const std::int64_t entries = placement ? rules.data.maxArenaEnterCount
                                           : rules.data.maxArenaEnterCount +
                                                 static_cast<std::int64_t>(s.info.GemChargeCount) * rules.data.maxTicketCount;
    if (played >= entries) return Fail(kNoEntry);
    if (s.info.ArenaTicketCount <= 0) return Fail(kNoTicket);
    // a full stack starts its refill interval when its first ticket is spent
    if (s.info.ArenaTicketCount >= rules.data.maxTicketCount) s.info.TicketChargeTime = static_cast<std::int32_t>(c.nowSeconds());
    s.info.ArenaTicketCount -= 1;
    if (placement) {
        s.info.PlacementPlayingCount += 1;
        s.info.PlacementPlayingOpponentIds.push_back(opponentId);
    } else {
        s.info.EnterArenaBattleCount += 1;
    }
    s.opponent = opponentId;
    s.startedAt = c.nowSeconds();
    s.step = 0;
    Save(c, c.playerId, s);
    return {{"error", 0},
            {"arenaPlayingInfo", InfoJson(s.info)},
            {"opponentUserData", *userData},
            {"opponentInventoryData", *inventoryData},
            {"opponentBonusStat", CurrencyAmount(c.store, opponentId, "BS")}};
}

// {"didWin", "userId" (the player)}: the player's side of the open battle: points on the season, day and
// all-season boards, the streaks, and the end of placement.
json ArenaEndPlayer(FunctionCall& f) {
    Call& c = f.call;
    const json& args = ArgsOf(f, "n_ArenaEndPlayer");
    const bool didWin = BoolArgOf(args, "didWin");
    if (TextArgOf(args, "userId") != c.playerId) return Fail(kNoStartedOpponent);
    const ArenaRules rules = RulesOf(c);
    ArenaState s = Current(c, rules);
    if (s.opponent.empty() || s.step != 0) return Fail(kNoStartedOpponent);
    // no duel is won sooner than its timings allow: the battle stays open for its real end
    if (didWin && c.nowSeconds() - s.startedAt < kFastestDuelWinSeconds) return Fail(kBattleOpen);
    ArenaPlayingInfo& info = s.info;
    std::int64_t bonus = 0;
    if (didWin) {
        info.ContinueWinCount += 1;
        info.ContinueDefeatCount = 0;
        info.TodayWinCount += 1;
        if (!rules.streakBonus.empty())
            bonus = rules.streakBonus[std::min<size_t>(static_cast<size_t>(info.ContinueWinCount), rules.streakBonus.size() - 1)];
    } else {
        info.ContinueDefeatCount += 1;
        info.ContinueWinCount = 0;
        info.TodayDefeatCount += 1;
    }
    const std::int64_t point = didWin ? rules.winPoint : rules.losePoint;
    const std::int64_t delta = didWin ? point + bonus : -point;
    AddPoints(c, "star", info.ArenaSeason, delta);
    AddPoints(c, "arena", info.ArenaDayIdx, delta);
    AddPoints(c, "arena_all_season", 0, didWin ? point + bonus : 0);
    if (info.ArenaBattleType() == ARENATYPE::PLACEMENT && info.PlacementPlayingCount >= rules.data.maxArenaEnterCount)
        info.ArenaType = static_cast<std::int32_t>(ARENATYPE::ARENA);
    s.step = 1;
    s.won = didWin;
    Save(c, c.playerId, s);
    // the arena achievements count the battles the server ended
    CountProgress(c, didWin ? "arena_wins" : "arena_losses");
    CountToday(c, "arena_games");
    return {{"error", 0},
            {"arenaPlayingInfo", InfoJson(info)},
            {"win", didWin},
            {"point", point},
            {"continue_Win_Point", bonus}};
}

// {"didWin", "userId" (the opponent)}: closes the open battle after the player's step, only for the
// opponent recorded at its start, and keeps the defence result on the opponent's side.
json ArenaEndEnemy(FunctionCall& f) {
    Call& c = f.call;
    const json& args = ArgsOf(f, "n_ArenaEndEnemy");
    BoolArgOf(args, "didWin");
    const std::string userId = TextArgOf(args, "userId");
    const ArenaRules rules = RulesOf(c);
    ArenaState s = Current(c, rules);
    if (s.opponent.empty() || s.step != 1 || userId != s.opponent) return Fail(kNoStartedOpponent);
    // the result the player's step booked decides, whatever this step's flag says
    c.store.Prepare("INSERT INTO arena_defences (defender_id, attacker_id, defender_won, at) VALUES (?, ?, ?, ?)")
        .Bind(1, s.opponent)
        .Bind(2, c.playerId)
        .Bind(3, s.won ? 0 : 1)
        .Bind(4, c.nowSeconds())
        .Run();
    s.opponent.clear();
    s.step = 0;
    Save(c, c.playerId, s);
    return {{"error", 0}, {"arenaPlayingInfo", InfoJson(s.info)}, {"win", s.won}, {"point", 0}, {"continue_Win_Point", 0}};
}

} // namespace server
