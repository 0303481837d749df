// The tower on the server: deployments on the floors with their length, the deploy and challenge
// cooldowns and the deployments a day, the gems, feathers and stones gathered by the hour on each
// floor, the one open battle whose recorded opponent the end checks, the climb and the swap of floors
// a won battle makes, and each side's battle log.
#include <algorithm>
#include <cmath>

#include "game/model/SettingModel.h"
#include "game/model/TowerModel.h"
#include "server/Accounts.h"
#include "server/functions/BattleModeState.h"
#include "server/functions/Catalog.h"
#include "server/functions/Functions.h"
#include "server/functions/Leaderboard.h"
#include "server/JsonText.h"

namespace server {

namespace {

using nlohmann::json;

constexpr size_t kBattleLogLength = 20;

// The tower's tuning, with the values used when the title gives none. Times are in seconds; the
// rate and size lists hold floor 1 at index 0.
struct TowerRules {
    std::int64_t deploySeconds = 8 * 3600;
    std::int64_t challengeCooldownSeconds = 300;
    std::int64_t deployCooldownSeconds = 600;
    std::int64_t dailyDeploys = 3;
    std::int64_t openBattleSeconds = 180;
    std::vector<double> gems, feathers, stones;
    std::vector<std::int32_t> sizes;
    std::int64_t maxFloor = 15;

    // Floor 2 reads rates[1]. Floor 0 (not deployed) and floors past the list earn 0.
    double Rate(const std::vector<double>& rates, std::int64_t floor) const {
        return floor >= 1 && static_cast<size_t>(floor) <= rates.size() ? rates[static_cast<size_t>(floor - 1)] : 0;
    }
    /// Places on a floor; none (-1) or a floor past the list holds any number.
    std::int64_t Capacity(std::int64_t floor) const {
        return floor >= 1 && static_cast<size_t>(floor) <= sizes.size() ? sizes[static_cast<size_t>(floor - 1)] : -1;
    }
};

// Combines two sources: floor count and places come from setting_json, timings and hourly rates
// from the "tower" table. It is rebuilt for each request that needs it.
TowerRules RulesOf(const Call& c) {
    TowerRules rules;
    game::SettingModel setting;
    if (auto it = c.title.title.find("setting_json"); it != c.title.title.end()) (void)game::FromJson(setting, it->second);
    rules.sizes = setting.TowerSizes;
    // At least one floor, whatever the settings say, since a deployment starts on floor 1.
    rules.maxFloor = std::max<std::int64_t>(1, setting.MaxTowerFloor);
    auto it = c.title.tables.find("tower");
    // Parsing without exceptions turns damaged text into a discarded value, which is not an
    // object. The defaults then stand and the empty rate lists pay nothing.
    const json doc = it == c.title.tables.end() ? json::object() : json::parse(it->second, nullptr, false);
    if (!doc.is_object()) return rules;
    // A missing or non-integer value keeps the fallback; a negative one becomes 0.
    auto integer = [&](const char* key, std::int64_t fallback) {
        auto v = doc.find(key);
        return v != doc.end() && v->is_number_integer() ? std::max<std::int64_t>(0, v->get<std::int64_t>()) : fallback;
    };
    // An entry that is not a number becomes 0 instead of being skipped, because skipping it would
    // shift the rates of the floors after it.
    auto rates = [&](const char* key) {
        std::vector<double> out;
        if (auto v = doc.find(key); v != doc.end() && v->is_array())
            for (const auto& n : *v) out.push_back(n.is_number() ? std::max(0.0, n.get<double>()) : 0.0);
        return out;
    };
    rules.deploySeconds = integer("deploySeconds", rules.deploySeconds);
    rules.challengeCooldownSeconds = integer("challengeCooldownSeconds", rules.challengeCooldownSeconds);
    rules.deployCooldownSeconds = integer("deployCooldownSeconds", rules.deployCooldownSeconds);
    rules.dailyDeploys = integer("dailyDeploys", rules.dailyDeploys);
    rules.openBattleSeconds = integer("openBattleSeconds", rules.openBattleSeconds);
    rules.gems = rates("gemsPerHour");
    rules.feathers = rates("feathersPerHour");
    rules.stones = rates("stonesPerHour");
    return rules;
}

// One player's row in tower_state. Floor 0 means not deployed, an empty battleOpponent means no
// open battle, and skipFloor 0 means no pass to climb. The gathered amounts keep their fractions
// until the retreat.
struct TowerState {
    std::int64_t floor = 0;
    std::int64_t endsAt = 0;
    std::int64_t floorSince = 0;
    double gems = 0, feathers = 0, stones = 0;
    std::int64_t challengeReadyAt = 0, deployReadyAt = 0;
    std::int64_t dailyDay = 0, dailyDeploys = 0;
    std::string battleOpponent;
    std::int64_t battleStartedAt = 0;
    std::int64_t skipFloor = 0;
    json log = json::array();
};

// Reads the row as stored, without bringing it up to the present; Current does that. A player
// without a row gets the defaults, that is, not deployed. The column numbers follow the order of
// the SELECT.
TowerState Load(Call& c, const std::string& playerId) {
    TowerState s;
    auto st = c.store.Prepare(
        "SELECT floor, ends_at, floor_since, collected_gems, collected_feathers, collected_stones, challenge_ready_at, "
        "deploy_ready_at, daily_day, daily_deploys, battle_opponent, battle_started_at, skip_floor, battle_log "
        "FROM tower_state WHERE player_id = ?");
    st.Bind(1, playerId);
    if (!st.Step()) return s;
    s.floor = st.Int(0);
    s.endsAt = st.Int(1);
    s.floorSince = st.Int(2);
    s.gems = st.Real(3);
    s.feathers = st.Real(4);
    s.stones = st.Real(5);
    s.challengeReadyAt = st.Int(6);
    s.deployReadyAt = st.Int(7);
    s.dailyDay = st.Int(8);
    s.dailyDeploys = st.Int(9);
    s.battleOpponent = st.Text(10);
    s.battleStartedAt = st.Int(11);
    s.skipFloor = st.Int(12);
    s.log = ParseBoundedJson(st.Text(13));
    // AddLog pushes onto this value, so anything but an array is replaced by an empty one.
    if (!s.log.is_array()) s.log = json::array();
    return s;
}

// Writes the whole row, not just what changed, so the state passed in must come from a load of the
// same player. The numbered placeholders let the insert and the update share one set of bindings.
void Save(Call& c, const std::string& playerId, const TowerState& s) {
    c.store
        .Prepare("INSERT INTO tower_state (player_id, floor, ends_at, floor_since, collected_gems, collected_feathers, "
                 "collected_stones, challenge_ready_at, deploy_ready_at, daily_day, daily_deploys, battle_opponent, "
                 "battle_started_at, skip_floor, battle_log) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, "
                 "?14, ?15) ON CONFLICT (player_id) DO UPDATE SET floor = ?2, ends_at = ?3, floor_since = ?4, "
                 "collected_gems = ?5, collected_feathers = ?6, collected_stones = ?7, challenge_ready_at = ?8, "
                 "deploy_ready_at = ?9, daily_day = ?10, daily_deploys = ?11, battle_opponent = ?12, "
                 "battle_started_at = ?13, skip_floor = ?14, battle_log = ?15")
        .Bind(1, playerId)
        .Bind(2, s.floor)
        .Bind(3, s.endsAt)
        .Bind(4, s.floorSince)
        .Bind(5, s.gems)
        .Bind(6, s.feathers)
        .Bind(7, s.stones)
        .Bind(8, s.challengeReadyAt)
        .Bind(9, s.deployReadyAt)
        .Bind(10, s.dailyDay)
        .Bind(11, s.dailyDeploys)
        .Bind(12, s.battleOpponent)
        .Bind(13, s.battleStartedAt)
        .Bind(14, s.skipFloor)
        .Bind(15, s.log.dump())
        .Run();
}

// What the floor paid by the hour up to now, or up to the deployment's end.
void Accrue(TowerState& s, const TowerRules& rules, std::int64_t now) {
    if (s.floor <= 0) return;
    // Pay stops at the deployment's end. At 10 gems an hour, with 8 hours deployed and a refresh
    // after 9, until is the 8-hour mark and 80 gems are added.
    const std::int64_t until = std::min(now, s.endsAt);
    if (until > s.floorSince) {
        const double hours = static_cast<double>(until - s.floorSince) / 3600.0;
        s.gems += rules.Rate(rules.gems, s.floor) * hours;
        s.feathers += rules.Rate(rules.feathers, s.floor) * hours;
        s.stones += rules.Rate(rules.stones, s.floor) * hours;
    }
    // Moves the stamp past the time just paid, so a second call at the same moment adds nothing;
    // the max keeps it from going backwards.
    s.floorSince = std::max(s.floorSince, until);
}

// Brings a player's state up to now in memory: pay gathered, daily count reset, stale battle
// dropped. Nothing is stored until the caller saves. Leaving it unsaved loses nothing, as the next
// call works out the same from the old stamps. It must run before a floor changes, because Accrue
// pays by the floor the state holds.
TowerState Current(Call& c, const TowerRules& rules, const std::string& playerId) {
    TowerState s = Load(c, playerId);
    Accrue(s, rules, c.nowSeconds());
    if (s.dailyDay != DayIndex(c)) {
        s.dailyDay = DayIndex(c);
        s.dailyDeploys = 0;
    }
    // Without this, a player who never reports an end would be refused new battles as
    // unfinished_last_battle. With 180 s allowed, the battle is still open at 180 and gone at 181.
    if (!s.battleOpponent.empty() && c.nowSeconds() - s.battleStartedAt > rules.openBattleSeconds) s.battleOpponent.clear();
    return s;
}

// Rounds down to hundredths so the answer does not show more than was gathered; to_string still
// prints six places, so 12.349 becomes "12.340000".
std::string Decimal(double value) {
    std::string text = std::to_string(std::floor(value * 100) / 100);
    return text;
}

// Numbers go out as text here. The shown rates are cut to whole units, so 2.5 an hour reads "2"
// while Accrue pays the full 2.5. The battle log is JSON text inside the JSON answer, or an empty
// string without entries.
json TowerKeys(const TowerState& s, const TowerRules& rules, std::int64_t now) {
    const std::int64_t left = s.floor > 0 ? std::max<std::int64_t>(0, s.endsAt - now) : 0;
    return {{"collectedGems", Decimal(s.gems)},
            {"collectedFeathers", Decimal(s.feathers)},
            {"collectedLatentAbilityStones", Decimal(s.stones)},
            {"currentFloor", std::to_string(s.floor)},
            {"secondLeft", std::to_string(left)},
            {"rewardRate", std::to_string(static_cast<std::int64_t>(rules.Rate(rules.gems, s.floor)))},
            {"rewardFeatherRate", std::to_string(static_cast<std::int64_t>(rules.Rate(rules.feathers, s.floor)))},
            {"rewardLatentAbilityStoneRate", std::to_string(static_cast<std::int64_t>(rules.Rate(rules.stones, s.floor)))},
            {"defenceRecords", s.log.empty() ? std::string() : s.log.dump()}};
}

// The state answer of the refresh and the retreat: the tower keys with the deploy cooldown and the
// deployments left today; the refresh adds the challenge cooldown.
json StateAnswer(const TowerState& s, const TowerRules& rules, std::int64_t now, bool withChallengeCooldown) {
    json out = TowerKeys(s, rules, now);
    out["error"] = false;
    if (withChallengeCooldown) out["cooldownLeft"] = std::max<std::int64_t>(0, s.challengeReadyAt - now);
    out["cooldownDeployLeft"] = std::max<std::int64_t>(0, s.deployReadyAt - now);
    // Held at 0 for when the title's limit is lowered below the deployments already made today.
    out["dailyLimitLeft"] = std::max<std::int64_t>(0, rules.dailyDeploys - s.dailyDeploys);
    return out;
}

json Refused(const char* reason) { return {{"error", true}, {"reasonOfError", reason}}; }

// Keys of b replace those of a.
json Merge(json a, const json& b) {
    for (const auto& [k, v] : b.items()) a[k] = v;
    return a;
}

// Checks only the form of the arguments: none or an object, with QA a boolean if present. Either
// value of QA passes, and so does leaving it out.
void QaOnly(FunctionCall& f, const char* function) {
    if (!f.args.is_null() && !f.args.is_object())
        throw ScriptError("InvalidParams", std::string(function) + " needs an argument object");
    if (f.args.is_object())
        if (auto it = f.args.find("QA"); it != f.args.end() && !it->is_boolean())
            throw ScriptError("InvalidParams", "QA must be true or false");
}

// Banned and deleted players are left out, so they take no place when a floor's capacity is
// checked. Players whose deployment has ended still count, because their floor stays set until
// they retreat.
std::vector<std::string> PlayersOnFloor(Call& c, std::int64_t floor) {
    std::vector<std::string> out;
    auto st = c.store.Prepare("SELECT t.player_id FROM tower_state t JOIN players p USING (player_id) "
                              "WHERE t.floor = ? AND p.banned = 0 AND p.deleted = 0 ORDER BY t.player_id");
    st.Bind(1, floor);
    while (st.Step()) out.push_back(st.Text(0));
    return out;
}

// True from the very second of endsAt. The floor stays set after the end, so both parts of the
// test are needed.
bool IsCompleted(const TowerState& s, std::int64_t now) { return s.floor > 0 && s.endsAt <= now; }

void AddLog(TowerState& s, const std::string& name, bool win, bool isDefense, std::int64_t floor, std::int64_t now) {
    // The time is kept in whole minutes: 150 s is stored as 2. Entries go in at the back and the
    // oldest leave from the front.
    s.log.push_back({{"Name", name}, {"Win", win}, {"IsDefense", isDefense}, {"Floor", floor}, {"TimeStamp", now / 60}});
    while (s.log.size() > kBattleLogLength) s.log.erase(s.log.begin());
}

std::string NameOf(Call& c, const std::string& playerId) {
    auto row = LoadPlayer(c.store, playerId);
    return row ? row->displayName : std::string();
}

} // namespace

json TowerRefresh(FunctionCall& f) {
    QaOnly(f, "towerRefresh");
    Call& c = f.call;
    const TowerRules rules = RulesOf(c);
    TowerState s = Current(c, rules, c.playerId);
    Save(c, c.playerId, s);
    // Read again here because TowerRules does not carry the two client versions.
    game::SettingModel setting;
    if (auto it = c.title.title.find("setting_json"); it != c.title.title.end()) (void)game::FromJson(setting, it->second);
    json out = StateAnswer(s, rules, c.nowSeconds(), true);
    out["minAndroidVersion"] = setting.MinAndroidVersion;
    out["miniOSVersion"] = setting.MiniOSVersion;
    return out;
}

json TowerRefreshFloors(FunctionCall& f) {
    QaOnly(f, "towerRefreshFloors");
    Call& c = f.call;
    const TowerRules rules = RulesOf(c);
    json floors = json::array();
    // Each floor adds an object, even when nobody is on it, so that index 0 of the list stays
    // floor 1.
    for (std::int64_t floor = 1; floor <= rules.maxFloor; ++floor) {
        json players = json::object();
        for (const auto& id : PlayersOnFloor(c, floor)) {
            json tags = json::array();
            for (const auto& tag : ProfileTags(c.store, id)) tags.push_back({{"TagValue", tag}});
            players[id] = {{"DisplayName", NameOf(c, id)}, {"Tags", std::move(tags)}};
        }
        floors.push_back(std::move(players));
    }
    // The floor list is sent as JSON text, not as a nested array.
    return {{"error", false}, {"floorPlayers", floors.dump()}};
}

json TowerDeploy(FunctionCall& f) {
    QaOnly(f, "towerDeploy");
    Call& c = f.call;
    const TowerRules rules = RulesOf(c);
    TowerState s = Current(c, rules, c.playerId);
    const std::int64_t now = c.nowSeconds();
    // The refusals are tested in this order and the first that applies is the answer. None of them
    // saves, so a refused request leaves the row as it was.
    if (s.floor > 0) return Refused("already_deployed");
    if (s.deployReadyAt > now) return Refused("left_cooldown");
    if (s.dailyDeploys >= rules.dailyDeploys) return Refused("exceeded_daily_limit");
    // A capacity of -1 means unlimited and skips the count of players.
    const std::int64_t capacity = rules.Capacity(1);
    if (capacity >= 0 && static_cast<std::int64_t>(PlayersOnFloor(c, 1).size()) >= capacity) return Refused("floor_full");
    s.floor = 1;
    s.endsAt = now + rules.deploySeconds;
    // Pay starts here; with an older stamp, Accrue would also pay for the time before this
    // deployment.
    s.floorSince = now;
    s.gems = s.feathers = s.stones = 0;
    s.dailyDeploys += 1;
    s.skipFloor = 0;
    s.battleOpponent.clear();
    Save(c, c.playerId, s);
    return Merge({{"error", false}}, TowerKeys(s, rules, now));
}

json TowerRetreat(FunctionCall& f) {
    QaOnly(f, "towerRetreat");
    Call& c = f.call;
    const TowerRules rules = RulesOf(c);
    TowerState s = Current(c, rules, c.playerId);
    const std::int64_t now = c.nowSeconds();
    // Being on a floor is the only condition, so a retreat works before the deployment's end as
    // well as after it.
    if (s.floor <= 0) return Refused("not_deployed");
    // Only whole units are paid: 12.9 gathered gems pay 12, and the 0.9 goes when the amounts are
    // zeroed below.
    const auto gems = static_cast<std::int64_t>(std::floor(s.gems));
    const auto feathers = static_cast<std::int64_t>(std::floor(s.feathers));
    const auto stones = static_cast<std::int64_t>(std::floor(s.stones));
    if (gems > 0) ChangeBalance(c.store, c.playerId, "GE", gems);
    if (feathers > 0) ChangeBalance(c.store, c.playerId, "FE", feathers);
    if (stones > 0) ChangeBalance(c.store, c.playerId, "LA", stones);
    s.floor = 0;
    s.gems = s.feathers = s.stones = 0;
    // The cooldown runs from the retreat, not from the deployment's end.
    s.deployReadyAt = now + rules.deployCooldownSeconds;
    s.battleOpponent.clear();
    s.skipFloor = 0;
    Save(c, c.playerId, s);
    // Built after the reset, so it shows floor 0 and nothing gathered; what was paid travels in
    // the reward keys below.
    json out = StateAnswer(s, rules, now, false);
    out["rewardGem"] = gems;
    out["rewardFeather"] = feathers;
    out["rewardLatentAbilityStone"] = stones;
    return out;
}

// A climb without a fight: to a floor with a free place, or past a defender whose deployment ended.
json TowerAdvanceWithNoBattle(FunctionCall& f) {
    QaOnly(f, "towerAdvanceWithNoBattle");
    Call& c = f.call;
    const TowerRules rules = RulesOf(c);
    TowerState s = Current(c, rules, c.playerId);
    const std::int64_t now = c.nowSeconds();
    // An ended deployment can no longer climb and gets the same answer as none at all.
    if (s.floor <= 0 || IsCompleted(s, now)) return Refused("not_deployed");
    const std::int64_t next = s.floor + 1;
    if (next > rules.maxFloor) return Refused("top_floor");
    const std::int64_t capacity = rules.Capacity(next);
    const bool freePlace = capacity < 0 || static_cast<std::int64_t>(PlayersOnFloor(c, next).size()) < capacity;
    // A full floor opens only to a pass that TowerBattleStart gave for exactly this floor. It is
    // needed because the ended defender still counts as holding a place.
    if (!freePlace && s.skipFloor != next) return Refused("floor_full");
    s.floor = next;
    // Current has already paid the old floor up to now, so the new floor's rate starts from this
    // stamp. endsAt is untouched: climbing does not lengthen the deployment.
    s.floorSince = now;
    s.skipFloor = 0;
    s.battleOpponent.clear();
    Save(c, c.playerId, s);
    return Merge({{"error", false}}, TowerKeys(s, rules, now));
}

// {"opponentId"}: opens the one battle against a defender of the floor above; a defender whose
// deployment ended is passed without a fight.
json TowerBattleStart(FunctionCall& f) {
    QaOnly(f, "towerBattleStart");
    Call& c = f.call;
    if (!f.args.is_object() || !f.args.contains("opponentId") || !f.args["opponentId"].is_string())
        throw ScriptError("InvalidParams", "the text opponentId is required");
    const std::string opponentId = f.args["opponentId"].get<std::string>();
    const TowerRules rules = RulesOf(c);
    TowerState s = Current(c, rules, c.playerId);
    const std::int64_t now = c.nowSeconds();
    if (s.floor <= 0 || IsCompleted(s, now)) return Refused("not_deployed");
    if (s.challengeReadyAt > now) return Refused("left_cooldown");
    // Current has already dropped a battle past its time, so what is left here is still running.
    if (!s.battleOpponent.empty()) return Refused("unfinished_last_battle");
    if (opponentId == c.playerId) return Refused("opponent_moved");
    // Brought up to now for the checks only and not saved.
    const TowerState defender = Current(c, rules, opponentId);
    // An unknown or retreated opponent has floor 0 and fails here too, as the floor above the
    // challenger's is at least 2.
    if (defender.floor != s.floor + 1) return Refused("opponent_moved");
    if (IsCompleted(defender, now)) {
        // Grants the pass without moving anyone: the climb itself is made by
        // TowerAdvanceWithNoBattle. No battle opens and no challenge cooldown starts.
        s.skipFloor = defender.floor;
        Save(c, c.playerId, s);
        return {{"error", false}, {"canSkipBecauseOpponentFinished", "True"}};
    }
    const auto userData = ReadOnlyValue(c.store, opponentId, "user_data");
    const auto inventoryData = ReadOnlyValue(c.store, opponentId, "inventory_data");
    // Tested before the battle is recorded, so an opponent without the records to fight against
    // leaves no open battle behind.
    if (!userData || !inventoryData) return Refused("opponent_moved");
    s.battleOpponent = opponentId;
    s.battleStartedAt = now;
    Save(c, c.playerId, s);
    return {{"error", false},
            {"canSkipBecauseOpponentFinished", "False"},
            {"opponentUserData", *userData},
            {"opponentInventoryData", *inventoryData},
            {"opponentBonusStat", std::to_string(CurrencyAmount(c.store, opponentId, "BS"))}};
}

// {"isWin"}: ends the open battle against its recorded opponent: a win swaps the two floors; both sides
// log the fight, and the challenger waits out the challenge cooldown.
json TowerBattleEnd(FunctionCall& f) {
    QaOnly(f, "towerBattleEnd");
    Call& c = f.call;
    if (!f.args.is_object() || !f.args.contains("isWin") || !f.args["isWin"].is_boolean())
        throw ScriptError("InvalidParams", "isWin must be true or false");
    const bool isWin = f.args["isWin"].get<bool>();
    const TowerRules rules = RulesOf(c);
    TowerState s = Current(c, rules, c.playerId);
    const std::int64_t now = c.nowSeconds();
    // Also the answer to an end that comes too late, because Current has cleared the expired
    // battle by then.
    if (s.battleOpponent.empty()) return Refused("no_battle");
    // no duel is won sooner than its timings allow: the battle stays open for its real end
    if (isWin && now - s.battleStartedAt < kFastestDuelWinSeconds) return Refused("too_short_battle");
    // A copy, because s.battleOpponent is cleared below while the id is still needed to save the
    // defender.
    const std::string opponentId = s.battleOpponent;
    TowerState defender = Current(c, rules, opponentId);
    const std::int64_t fought = s.floor + 1;
    // The defender may have retreated, moved or run out of time since the battle opened. The win
    // is then still logged, but the floors stay as they are.
    if (isWin && s.floor > 0 && defender.floor == fought && !IsCompleted(defender, now)) {
        // A challenger on floor 2 who beats a defender on 3 ends on 3, and the defender on 2.
        // Current paid both for their old floors up to now, so both stamps restart here, while
        // each keeps its own endsAt.
        defender.floor = s.floor;
        defender.floorSince = now;
        s.floor = fought;
        s.floorSince = now;
    }
    AddLog(s, NameOf(c, opponentId), isWin, false, fought, now);
    // The same fight from the other side: the challenger's name, the opposite result and the
    // defense mark.
    AddLog(defender, NameOf(c, c.playerId), !isWin, true, fought, now);
    s.battleOpponent.clear();
    // Set after a win and a loss alike, and only for the challenger.
    s.challengeReadyAt = now + rules.challengeCooldownSeconds;
    // The defender's row is saved even when no floors were swapped, since it holds the new log
    // entry.
    Save(c, opponentId, defender);
    Save(c, c.playerId, s);
    return {{"error", false}};
}

} // namespace server
