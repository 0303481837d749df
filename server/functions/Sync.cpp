// The player-data sync: the device pushes its user record (with the progress figures and the scroll
// record), then its inventory record with the gems it changed. The server keeps the records only from
// the player's signed-in device and at the player's sync version, keeps levels and counts within the
// balance caps, and settles the gem change into the "GE" balance through the gem ledger: a gain only out
// of the gems the server counted as earned (GemEarnings.h).
#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <vector>

#include "game/model/ServerInventoryModel.h"
#include "game/model/ServerScrollInventoryModel.h"
#include "game/model/ServerUserModel.h"
#include "game/model/RecordCopy.h"
#include "game/model/RecordText.h"
#include "game/model/RecordTextRead.h"
#include "game/model/SettingModel.h"
#include "game/shell/BigInteger.h"
#include "game/shell/Numbers.h"
#include "server/Accounts.h"
#include "server/Server.h"
#include "server/functions/AchievementCounts.h"
#include "server/functions/Functions.h"
#include "server/functions/GemEarnings.h"
#include "server/functions/KeptRecords.h"
#include "server/functions/GearBounds.h"
#include "server/functions/Growth.h"
#include "server/functions/Rewards.h"
#include "server/functions/Leaderboard.h"
#include "server/functions/PowerEstimate.h"
#include "server/functions/ScrollInventory.h"
#include "server/functions/SummonOdds.h"
#include "server/functions/SyncAllowances.h"

namespace server {

namespace {

using nlohmann::json;

constexpr const char* kGem = "GE";
// The device counts the kills on its best stage up to this.
constexpr std::int64_t kMaxKillCountForBestStage = 99999;
// The level cap of the levels a title leaves without one.
constexpr std::int32_t kUnsetLevelCap = 100000;
// The fastest the stage rules let a device clear stages: a kill opens the next stage's boss at once, so a
// stage takes at least the boss's coming and the blows that fell it. One a second is a wide margin over
// that, so an honest device is never held back.
constexpr std::int64_t kFastestStageClearSeconds = 1;
// Stages a new player may rank beyond that rate, once: the device's clock and the order of its syncs.
constexpr std::int64_t kStageGrowthAllowance = 5;
// The stages time not spent rising keeps for later: a day's.
constexpr std::int64_t kStageBank = 24 * 3600 / kFastestStageClearSeconds;

struct SyncState {
    std::int64_t syncVersion = 0;
    std::int64_t gemChangeVersion = -1; // none accepted yet
    std::int64_t gemLastRequested = 0; // the change the last sync settled
    std::string lastSession;           // the session that made the last sync
    std::string lastDeviceTag;         // the device that was playing when it was made
};

// The reply of every sync call: the version the device should hold next.
json Answer(std::int64_t syncVersion) {
    // set member by member: a brace list builds each pair as a tree of its own first
    json answer = json::object();
    answer["error"] = false;
    answer["isSyncVersionWrong"] = false;
    answer["syncVersion"] = syncVersion;
    return answer;
}

// How the record one version behind came: not a resend, a resend through the session that made the last
// sync, or a resend from the same device after it started again.
enum class Resend { None, SameSession, Restarted };

json Refusal(const std::string& reason, bool versionWrong, std::int64_t syncVersion) {
    return {{"error", true}, {"reasonOfError", reason}, {"isSyncVersionWrong", versionWrong}, {"syncVersion", syncVersion}};
}

template <class Record> std::optional<Record> ReadRecordText(const std::string& text) {
    Record record;
    if (!game::FromJsonText(record, text)) return std::nullopt;
    return record;
}

// The sync state's columns from `first` on.
SyncState ReadSyncState(const Statement& row, int first) {
    return {row.Int(first), row.Int(first + 1), row.Int(first + 2), row.Text(first + 3), row.Text(first + 4)};
}

// The sync state of the player's first sync: the version starts at the kept user record's (`kept`).
SyncState StartSyncState(Call& c, const game::ServerUserModel* kept) {
    SyncState fresh;
    if (kept) fresh.syncVersion = kept->SyncVersion;
    // gem_settled_at is the time budget's clock that earlier servers kept: no longer read.
    c.store.Prepare("INSERT INTO sync_state (player_id, sync_version, gem_change_version, gem_settled_at) VALUES (?, ?, ?, 0)")
        .Bind(1, c.playerId)
        .Bind(2, fresh.syncVersion)
        .Bind(3, fresh.gemChangeVersion)
        .Run();
    return fresh;
}

// The player's sync state, made on the first sync.
SyncState LoadSyncState(Call& c) {
    auto st =
        c.store.Prepare("SELECT sync_version, gem_change_version, gem_last_requested, last_session_hash, "
                        "last_device_tag FROM sync_state WHERE player_id = ?");
    st.Bind(1, c.playerId);
    if (st.Step()) return ReadSyncState(st, 0);
    st.Reset();
    return StartSyncState(c, ReadKeptRecord<game::ServerUserModel>(c, "user_data").get());
}

// A record one version behind whose last sync's answer never reached the device, which still holds what
// it sent then and what it did since: from the session that made that sync, or from the device that was
// playing then, signed in again after it stopped before the answer came (its newer local copy still
// holds the old version). Another device would have had to take the account over, and its own sync
// would have moved the version on.
Resend LostAnswerResend(Call& c, const SyncState& state, std::int64_t recordVersion) {
    if (state.syncVersion <= 0 || recordVersion != state.syncVersion - 1) return Resend::None;
    if (!state.lastSession.empty() && state.lastSession == c.sessionHash) return Resend::SameSession;
    const auto playing = ReadOnlyValue(c.store, c.playerId, "last_device_tag");
    if (!state.lastDeviceTag.empty() && playing && *playing == state.lastDeviceTag) return Resend::Restarted;
    return Resend::None;
}

// Only the player's newest sign-in may write: a device whose session was overtaken by another
// device's sign-in holds stale records.
bool IsSignedInDevice(Call& c) {
    if (c.newestSession) return *c.newestSession;
    auto st = c.store.Prepare(
        "SELECT ticket_hash FROM sessions WHERE player_id = ? AND expires_at > ? ORDER BY rowid DESC LIMIT 1");
    st.Bind(1, c.playerId).Bind(2, c.nowSeconds());
    return st.Step() && st.Text(0) == c.sessionHash;
}

const json& Args(FunctionCall& f, const char* function) {
    if (!f.args.is_object()) throw ScriptError("InvalidParams", std::string(function) + " needs an argument object");
    return f.args;
}

// The text as the arguments hold it: a record's text is not copied to be checked.
const std::string& TextArg(const json& args, const char* key) {
    auto it = args.find(key);
    if (it == args.end() || !it->is_string()) throw ScriptError("InvalidParams", std::string("the text ") + key + " is required");
    return it->get_ref<const std::string&>();
}

std::int64_t IntegerArg(const json& args, const char* key) {
    auto it = args.find(key);
    if (it == args.end() || !it->is_number_integer() || it->get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
        it->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())
        throw ScriptError("InvalidParams", std::string("the 32-bit integer ") + key + " is required");
    return it->get<std::int64_t>();
}

const game::SettingModel& Caps(const Call& c) { return TitleSettings(c.title); }

// Levels and counts the device may report: never negative, and never above a balance cap that the
// settings name (a cap of 0 is one the title does not set).
class Bounds {
public:
    void Level(std::int64_t value, std::int32_t cap, const char* what) {
        if (value < 0 || (cap > 0 && value > cap)) Fail(what, value);
    }
    void Count(std::int64_t value, const char* what) {
        if (value < 0) Fail(what, value);
    }
    void Count(std::int64_t value, std::int64_t cap, const char* what) {
        if (value < 0 || value > cap) Fail(what, value);
    }
    // An amount kept as a decimal text: absent, or a whole number not below 0 ("NaN", "-1", "1e9" are not).
    void Amount(const std::optional<std::string>& text, const char* what) {
        if (!text) return;
        const auto value = game::BigInteger::Parse(*text);
        if (!value || *value < 0) {
            if (!problem_) problem_ = std::string(what) + " \"" + text->substr(0, 32) + "\"";
        }
    }
    template <class List> void Levels(const List& list, std::int32_t cap, const char* what) {
        for (const auto& row : list) Level(row.Level, cap, what);
    }
    template <class List> void Owned(const List& list, std::int32_t cap, const char* what) {
        for (const auto& row : list) {
            Level(row.level, cap, what);
            Count(row.count, what);
        }
    }
    const std::optional<std::string>& problem() const { return problem_; }

private:
    void Fail(const char* what, std::int64_t value) {
        if (!problem_) problem_ = std::string(what) + " " + std::to_string(value);
    }
    std::optional<std::string> problem_;
};

std::optional<std::string> CheckUser(const game::ServerUserModel& u, const game::SettingModel& s) {
    Bounds b;
    for (std::int32_t level : {u.BaseAttackLevel, u.CriticalAttackLevel, u.SuperAttackLevel, u.UltimateAttackLevel,
                               u.HyperAttackLevel, u.ExceedAttackLevel, u.UnlimitedAttackLevel})
        b.Level(level, s.MaxStatLevel, "attack level");
    // Chance levels stop where the chance is full, below the stat level cap; the orb summon and VIP levels
    // are held under the same cap (the broadest the title sets; a title without one keeps a fixed one).
    const std::int32_t broadest = s.MaxStatLevel > 0 ? s.MaxStatLevel : kUnsetLevelCap;
    for (std::int32_t level : {u.CriticalChanceLevel, u.SuperChanceLevel, u.UltimateChanceLevel, u.HyperChanceLevel,
                               u.ExceedChanceLevel, u.UnlimitedChanceLevel, u.OrbGachaLevel, u.VIPLevel})
        b.Level(level, broadest, "level");
    // a summon steps its kind's level only below the kind's cap (pets: 10)
    b.Level(u.WeaponGachaLevel, s.MaxSummonLevel, "weapon summon level");
    b.Level(u.ClassGachaLevel, s.MaxSummonLevel, "class summon level");
    b.Level(u.MercenaryGachaLevel, s.MaxMercenarySummonLevel, "mercenary summon level");
    b.Level(u.EchoGachaLevel, s.MaxEchoSummonLevel, "echo summon level");
    b.Level(u.PetGachaLevel, 10, "pet summon level");
    b.Levels(u.BasicAttackUpgrade, s.MaxBasicAttackStatLevel, "basic attack level");
    b.Levels(u.SkillInfo, s.MaxSkillLevel, "skill level");
    b.Levels(u.SkillExInfo, s.MaxSkillLevel, "extra skill level");
    b.Levels(u.EnchantSkillInfo, s.MaxEnchantSkillLevel, "enchant skill level");
    b.Levels(u.MercenarySkillInfo, s.MaxMercenarySkillLevel, "mercenary skill level");
    b.Level(u.StageProgress, 0, "stage progress");
    b.Count(u.KillCountForBestStage, kMaxKillCountForBestStage, "kill count");
    b.Count(u.EchoKillCount, "echo kill count");
    return b.problem();
}

std::optional<std::string> CheckInventory(const game::ServerInventoryModel& r, const game::SettingModel& s) {
    Bounds b;
    b.Owned(r.OwnedClassList, s.MaxItemLevel, "class level");
    b.Owned(r.OwnedWeaponList, s.MaxItemLevel, "weapon level");
    b.Owned(r.OwnedMercenaryList, s.MaxMercenaryLevel, "mercenary level");
    b.Owned(r.OwnedRelicList, 0, "relic level");
    b.Owned(r.OwnedLegendaryRelicList, 0, "legendary relic level");
    b.Owned(r.OwnedPetList, s.MaxPetLevel, "pet level");
    b.Owned(r.OwnedTrophyList, s.MaxTrophyLevel, "trophy level");
    b.Owned(r.OwnedEchoList, s.MaxEchoLevel, "echo level");
    b.Amount(r.Gold, "gold");
    b.Amount(r.Heart, "hearts");
    b.Amount(r.EnhanceStone, "enhance stones");
    b.Amount(r.EchoStone, "echo stones");
    b.Count(r.AcquiredGem, "acquired gems");
    b.Count(r.UsedGem, "used gems");
    return b.problem();
}

// Achievement levels are claimed on the device and paid in its gem change, as far as the server's own
// counts reach (AchievementCounts.h): a level only rises and never passes the table's last one, so a
// claimed level cannot be sent lower and claimed again.
std::optional<std::string> CheckAchievements(Call& c, const game::ServerUserModel* kept, const game::ServerUserModel& sent) {
    const std::map<std::string, AchievementRow>& rows = AchievementRows(c.title);
    // the kept rows by id, those of one id in the kept record's order
    using Row = game::ServerAchievementModel;
    struct ById {
        bool operator()(const Row* a, const std::string& id) const { return a->Id < id; }
        bool operator()(const std::string& id, const Row* a) const { return id < a->Id; }
    };
    std::vector<const Row*> keptRows;
    if (kept) {
        for (const Row& k : kept->AchievementInfo) keptRows.push_back(&k);
        std::stable_sort(keptRows.begin(), keptRows.end(), [](const Row* a, const Row* b) { return a->Id < b->Id; });
    }
    for (const game::ServerAchievementModel& a : sent.AchievementInfo) {
        if (a.Level < 0) return "achievement " + a.Id + " level " + std::to_string(a.Level);
        if (auto row = rows.find(a.Id); row != rows.end() && row->second.lastLevel >= 0 && a.Level > row->second.lastLevel)
            return "achievement " + a.Id + " level " + std::to_string(a.Level) + " above " +
                   std::to_string(row->second.lastLevel);
        const auto [from, to] = std::equal_range(keptRows.begin(), keptRows.end(), a.Id, ById{});
        for (auto before = from; before != to; ++before)
            if (a.Level < (*before)->Level)
                return "achievement " + a.Id + " level fell from " + std::to_string((*before)->Level) + " to " +
                       std::to_string(a.Level);
    }
    return std::nullopt;
}

// What the hunt may have dropped and the sync did not take yet: the copies of the stages up to the
// ranked one, filling from the hunt's kept stamp (a new player starts with `huntedCopyAllowance` of them)
// at the rate those stages' drops allow, up to a day's.
struct HuntBound {
    HuntRates rates;
    TimedAllowance allowance;
};

HuntBound ReadHuntBound(Call& c) {
    std::int64_t stage = 1;
    auto st = c.store.Prepare("SELECT stage_progress FROM stage_statistics WHERE player_id = ?");
    st.Bind(1, c.playerId);
    if (st.Step()) stage = std::max<std::int64_t>(st.Int(0), 1);
    HuntBound bound{HuntRatesUpTo(c.title, stage), {}};
    const std::int64_t perHour = bound.rates.copiesPerHour;
    bound.allowance = {0, perHour, perHour * 24};
    if (auto stamp = ReadAllowanceStamp(c, kHuntedCopiesStampKey)) {
        bound.allowance.at = *stamp;
    } else if (perHour > 0) {
        // the first copies, as if they had filled before the player's start (or this server's first count)
        const auto player = LoadPlayer(c.store, c.playerId);
        const std::int64_t first = std::max<std::int64_t>(c.options.huntedCopyAllowance, 0);
        bound.allowance.at = (player ? player->createdAt : c.nowSeconds()) - (first * 3600 + perHour - 1) / perHour;
    }
    return bound;
}

// Copies the server granted (rewards) since the kept record count as held already: they cost no gems.
void AddGrantedCopies(game::ServerInventoryModel& kept, const std::vector<PendingGrant>& grants) {
    for (const PendingGrant& grant : grants) {
        const auto copies = game::ParseInt64(grant.amount);
        if (!copies || *copies <= 0 || *copies > std::numeric_limits<std::int32_t>::max()) continue;
        const auto n = static_cast<std::int32_t>(*copies);
        const std::string& id = grant.itemId;
        auto has = [&](const char* part) { return id.find(part) != std::string::npos; };
        if (has("weapon_")) kept.OwnedWeaponList.push_back({{}, id, 0, n, false});
        else if (has("class_")) kept.OwnedClassList.push_back({{}, id, 0, n, false});
        else if (has("pet_")) kept.OwnedPetList.push_back({{}, id, 0, n});
        else if (has("mercenary_")) kept.OwnedMercenaryList.push_back({{}, id, 0, n, false});
        else if (has("relic_") && id.size() <= 9) kept.OwnedRelicList.push_back({{}, id, 0, n, false});
        else if (has("legendary_relic_")) kept.OwnedLegendaryRelicList.push_back({{}, id, 0, n, false});
    }
}

// Copies summoned on the device are paid in gems: the copies a record adds over the kept one (and over
// what the server granted since), less what the hunt may have dropped, must cost no more than the device
// can have spent since its last settled change, which is its reported spend plus what it earned
// meanwhile. A change whose version did not grow spent nothing. `summoned` is what the record added,
// `cost` what it costs, `hunted` the copies taken as the hunt's.
std::optional<std::string> CheckSummons(Call& c, const SyncState& state, const game::ServerInventoryModel* kept,
                                        const game::ServerInventoryModel& sent, std::int64_t change, std::int64_t version,
                                        const game::SettingModel& caps, const std::vector<PendingGrant>& granted,
                                        const HuntBound& hunt, std::vector<SummonedKind>& summoned,
                                        std::int64_t& cost, std::int64_t& hunted) {
    // the granted copies go on a copy: the kept record itself stays as read
    std::optional<game::ServerInventoryModel> withGrants;
    if (!granted.empty()) {
        withGrants.emplace();
        if (kept) *withGrants = *kept;
        AddGrantedCopies(*withGrants, granted);
        kept = &*withGrants;
    }
    summoned = SummonedCopies(kept, sent, hunt.allowance.Room(c.nowSeconds()), hunt.rates.highestNumber);
    hunted = 0;
    for (const SummonedKind& kind : summoned) hunted += kind.hunted;
    cost = SummonedCopiesCost(summoned, caps);
    if (cost == 0) return std::nullopt;
    const std::int64_t spendable = version > state.gemChangeVersion ? EarnedGemRoom(c) - change : 0;
    if (cost <= spendable) return std::nullopt;
    return "summoned copies worth " + std::to_string(cost) + " gems, at most " + std::to_string(spendable) + " spent";
}

// The gems a sync spent beyond the balance: held against the gains of later syncs, so that a gem spent
// on the device and again by a server-priced purchase is paid for once all the same.
constexpr std::string_view kGemDebtKey = "gem_debt";

std::int64_t GemDebt(Call& c) {
    const auto text = ReadOnlyValue(c.store, c.playerId, kGemDebtKey);
    const auto debt = text ? game::ParseInt64(*text) : std::nullopt;
    return debt ? std::max<std::int64_t>(*debt, 0) : 0;
}

void SetGemDebt(Call& c, std::int64_t debt) {
    SetReadOnlyValue(c.store, c.playerId, kGemDebtKey, std::to_string(std::max<std::int64_t>(debt, 0)), c.nowSeconds());
}

// Settles the device's gem change into the balance and writes the ledger row. A gain is bounded by
// what the server counted as earned and not settled yet (and the relic refunds); what the gain and the
// summoned copies took of it is drawn, so that it pays once; a spend below a zero balance is held as a
// debt that later gains pay first; a change whose version did not grow was settled before (its answer
// was lost) and is not applied again.
void SettleGems(Call& c, SyncState& state, std::int64_t requested, std::int64_t version, std::int64_t settledBefore,
                std::int64_t refundAllowance, std::int64_t summonCost) {
    state.gemLastRequested = requested;
    const std::int64_t change = requested - settledBefore;
    // copies summoned with no gem change draw on the earnings all the same
    if (change == 0 && summonCost == 0) return;
    const std::int64_t before = CurrencyAmount(c.store, c.playerId, kGem);
    std::int64_t applied = change;
    std::string note = settledBefore != 0 ? "less what the unanswered sync settled" : "";
    if (version <= state.gemChangeVersion) {
        applied = 0;
        note = "version did not grow";
    } else {
        if (change > 0) {
            const std::int64_t bound = EarnedGemRoom(c) + refundAllowance;
            if (applied > bound) {
                applied = bound;
                note = "gain above what the device earned";
            }
        }
        // the part of the gain and of the summons' price that only earnings pay
        const std::int64_t earned = applied - std::max<std::int64_t>(refundAllowance, 0) + summonCost;
        if (applied > 0) {
            if (const std::int64_t debt = GemDebt(c); debt > 0) {
                const std::int64_t paid = std::min(debt, applied);
                applied -= paid;
                SetGemDebt(c, debt - paid);
                note = "gain paid a debt of " + std::to_string(paid);
            }
        }
        if (before + applied < 0) {
            const std::int64_t shortfall = -(before + applied);
            SetGemDebt(c, GemDebt(c) + shortfall);
            applied = -before;
            note = "spend below a zero balance: " + std::to_string(shortfall) + " held as a debt";
        }
        state.gemChangeVersion = version;
        DrawEarnedGems(c, earned);
    }
    const std::int64_t after = before + applied;
    if (applied != 0) SetCurrencyAmount(c.store, c.playerId, kGem, after);
    c.store
        .Prepare("INSERT INTO gem_ledger (player_id, at, change_version, requested, applied, balance_before, "
                 "balance_after, note) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
        .Bind(1, c.playerId)
        .Bind(2, c.nowSeconds())
        .Bind(3, version)
        .Bind(4, requested)
        .Bind(5, applied)
        .Bind(6, before)
        .Bind(7, after)
        .Bind(8, note)
        .Run();
}

// The player's row of the stage statistics as it stands.
struct StatisticsRow {
    std::string serverId;
    std::int64_t stage = 0, killed = 0, progress = 0, dps = 0, updatedAt = 0;
    bool operator==(const StatisticsRow&) const = default;
};

// The row's columns from `first` on; none where they are null.
std::optional<StatisticsRow> ReadStatistics(const Statement& row, int first) {
    if (row.IsNull(first)) return std::nullopt;
    return StatisticsRow{row.Text(first),    row.Int(first + 1), row.Int(first + 2),
                         row.Int(first + 3), row.Int(first + 4), row.Int(first + 5)};
}

// The stage the boards, the guild's requirement and the growth milestones read: the device's best stage,
// never past the last stage of the worlds, and risen from the figure written before by no more than the
// stages the device can have cleared since the stage last rose (kept stamp; from the start for a new
// player).
std::int64_t RankedStage(Call& c, std::int64_t sent, const std::optional<StatisticsRow>& kept) {
    const std::int64_t now = c.nowSeconds();
    std::optional<std::int64_t> stamp = ReadAllowanceStamp(c, kRankedStageStampKey);
    if (!stamp) {
        // before the stamp was kept: from the row's last write (the player's start for a new one)
        std::int64_t since = now;
        if (kept) since = kept->updatedAt;
        else if (auto player = LoadPlayer(c.store, c.playerId)) since = player->createdAt;
        stamp = since - kStageGrowthAllowance * kFastestStageClearSeconds;
    }
    const TimedAllowance rise{*stamp, 3600 / kFastestStageClearSeconds, kStageBank};
    const std::int64_t from = kept ? kept->stage : 1;
    const std::int64_t ranked = std::min({sent, from + rise.Room(now), LastStage(Caps(c))});
    if (ranked > from) WriteAllowanceStamp(c, kRankedStageStampKey, rise.StampAfter(ranked - from, now));
    return ranked;
}

} // namespace

std::int64_t ReachableStage(Call& c) {
    auto st = c.store.Prepare("SELECT stage_progress, updated_at FROM stage_statistics WHERE player_id = ?");
    st.Bind(1, c.playerId);
    std::optional<StatisticsRow> kept;
    if (st.Step()) kept = StatisticsRow{{}, st.Int(0), 0, 0, 0, st.Int(1)};
    return RankedStage(c, std::numeric_limits<std::int64_t>::max(), kept);
}

namespace {

// The columns of the statistics row in the order the update below names them.
constexpr std::array<const char*, 6> kStatisticsColumns = {
    "server_id", "stage_progress", "killed_mobs", "progress_value", "dps", "updated_at"};

// Moves the kept row to `row`, setting only the columns that changed: a board's index whose columns
// stay (the DPS board's, while the gear stays) is left as it is.
void UpdateStatistics(Call& c, const StatisticsRow& kept, const StatisticsRow& row) {
    // the statement of each set of changed columns, one bit a column
    static const std::array<std::string, 64> statements = [] {
        std::array<std::string, 64> texts;
        for (unsigned set = 1; set < texts.size(); ++set) {
            std::string& sql = texts[set] = "UPDATE stage_statistics SET ";
            const char* comma = "";
            for (size_t i = 0; i < kStatisticsColumns.size(); ++i)
                if (set & (1u << i)) {
                    sql += comma;
                    sql += kStatisticsColumns[i];
                    sql += " = ?";
                    comma = ", ";
                }
            sql += " WHERE player_id = ?";
        }
        return texts;
    }();
    const std::array<bool, 6> changed = {kept.serverId != row.serverId, kept.stage != row.stage,
                                         kept.killed != row.killed,     kept.progress != row.progress,
                                         kept.dps != row.dps,           kept.updatedAt != row.updatedAt};
    unsigned set = 0;
    for (size_t i = 0; i < changed.size(); ++i)
        if (changed[i]) set |= 1u << i;
    auto st = c.store.Prepare(statements[set]);
    int n = 0;
    if (changed[0]) st.Bind(++n, row.serverId);
    const std::array<std::int64_t, 5> figures = {row.stage, row.killed, row.progress, row.dps, row.updatedAt};
    for (size_t i = 0; i < figures.size(); ++i)
        if (changed[i + 1]) st.Bind(++n, figures[i]);
    st.Bind(++n, c.playerId).Run();
}

// `user` is the user record just kept, `inventory` the kept inventory record, `kept` the row as it stands
// and `serverId` the virtual server the player ranks on.
void WriteStatistics(Call& c, const game::ServerUserModel& user, std::int64_t dps,
                     const std::shared_ptr<const game::ServerInventoryModel>& inventory,
                     const std::optional<StatisticsRow>& kept, const std::string& serverId) {
    const std::int64_t progress =
        static_cast<std::int64_t>(user.ProgressPoint()) + (inventory ? inventory->ProgressPoint() : 0);
    const std::int64_t dpsBound = SyncedDpsBound(c.store, c.title, c.playerId, user, inventory);
    const StatisticsRow row{serverId,
                            RankedStage(c, user.StageProgress, kept),
                            user.KillCountForBestStage,
                            progress,
                            std::min(dps, dpsBound),
                            c.nowSeconds()};
    // the same figures again within the second leave the row as it is
    if (kept == row) return;
    if (kept) return UpdateStatistics(c, *kept, row);
    c.store
        .Prepare("INSERT INTO stage_statistics (player_id, server_id, stage_progress, killed_mobs, progress_value, dps, "
                 "updated_at) VALUES (?, ?, ?, ?, ?, ?, ?) ON CONFLICT (player_id) DO UPDATE SET "
                 "server_id = excluded.server_id, stage_progress = excluded.stage_progress, "
                 "killed_mobs = excluded.killed_mobs, progress_value = excluded.progress_value, dps = excluded.dps, "
                 "updated_at = excluded.updated_at")
        .Bind(1, c.playerId)
        .Bind(2, row.serverId)
        .Bind(3, row.stage)
        .Bind(4, row.killed)
        .Bind(5, row.progress)
        .Bind(6, row.dps)
        .Bind(7, row.updatedAt)
        .Run();
}

// The records of a sync as read from its texts; a record whose text is not one is none. The user record
// is read where the sync keeps it, so that no copy of it is moved on.
struct SentUserRecords {
    std::shared_ptr<game::ServerUserModel> user;
    std::optional<game::ServerScrollInventoryModel> scroll;
};

SentUserRecords ReadSentUserRecords(const std::string& userText, const std::string& scrollText) {
    SentUserRecords sent{std::make_shared<game::ServerUserModel>(),
                         ReadRecordText<game::ServerScrollInventoryModel>(scrollText)};
    if (!game::FromJsonText(*sent.user, userText)) sent.user.reset();
    return sent;
}
struct SentInventoryRecord {
    std::optional<game::ServerInventoryModel> inventory;
};

const std::string* TextMember(const json& args, const char* key) {
    if (!args.is_object()) return nullptr;
    auto it = args.find(key);
    return it != args.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
}

} // namespace

std::any ReadSyncPlayerDataV2(const json& args) {
    const auto user = TextMember(args, "userData");
    const auto scroll = TextMember(args, "userEnchantScrollData");
    if (!user || !scroll) return {};
    return Prepared(ReadSentUserRecords(*user, *scroll));
}

std::any ReadSyncPlayerInventoryData(const json& args) {
    const auto inventory = TextMember(args, "inventoryData");
    if (!inventory) return {};
    return Prepared(SentInventoryRecord{ReadRecordText<game::ServerInventoryModel>(*inventory)});
}

namespace {

// What a user-record sync reads of the player's rows, by one statement: the sync state (none before the
// first sync), the kept user and inventory records, the earned-gem document, the stage statistics and
// the virtual server the player ranks on.
struct UserSyncRows {
    std::optional<SyncState> state;
    KeptRead<game::ServerUserModel> user;
    KeptRead<game::ServerInventoryModel> inventory;
    KeptValue earnings;
    std::optional<StatisticsRow> statistics;
    std::string serverId;
};

UserSyncRows ReadUserSyncRows(Call& c) {
    auto st = c.store.Prepare(
        "SELECT s.sync_version, s.gem_change_version, s.gem_last_requested, s.last_session_hash, "
        "s.last_device_tag, u.value, u.updated_at, i.value, i.updated_at, g.value, g.updated_at, "
        "t.server_id, t.stage_progress, t.killed_mobs, t.progress_value, t.dps, t.updated_at, "
        "(SELECT tag FROM profile_tags WHERE player_id = p.player_id AND instr(tag, 'Server') > 0 "
        "ORDER BY tag LIMIT 1) "
        "FROM (SELECT CAST(? AS TEXT) AS player_id) p "
        "LEFT JOIN sync_state s ON s.player_id = p.player_id "
        "LEFT JOIN read_only_data u ON u.player_id = p.player_id AND u.key = 'user_data' "
        "LEFT JOIN read_only_data i ON i.player_id = p.player_id AND i.key = 'inventory_data' "
        "LEFT JOIN read_only_data g ON g.player_id = p.player_id AND g.key = 'gem_earnings' "
        "LEFT JOIN stage_statistics t ON t.player_id = p.player_id");
    st.Bind(1, c.playerId);
    UserSyncRows rows;
    if (!st.Step()) return rows;
    if (!st.IsNull(0)) rows.state = ReadSyncState(st, 0);
    rows.user = ReadKept<game::ServerUserModel>(c, "user_data", st, 5);
    rows.inventory = ReadKept<game::ServerInventoryModel>(c, "inventory_data", st, 7);
    if (!st.IsNull(9)) rows.earnings = {st.Text(9), st.Int(10)};
    rows.statistics = ReadStatistics(st, 11);
    if (!st.IsNull(17)) rows.serverId = ServerIdOfTag(st.Text(17));
    return rows;
}

// The sent records, as read before the turn or else now.
SentUserRecords SentRecords(Call& c, const std::string& userText, const std::string& scrollText) {
    if (auto read = TakePrepared<SentUserRecords>(c)) return std::move(*read);
    return ReadSentUserRecords(userText, scrollText);
}

std::optional<game::ServerInventoryModel> SentInventory(Call& c, const std::string& inventoryText) {
    if (auto read = TakePrepared<SentInventoryRecord>(c)) return std::move(read->inventory);
    return ReadRecordText<game::ServerInventoryModel>(inventoryText);
}

} // namespace

// {"localCacheLost", "userData", "progressValue", "stageProgress", "dps", "killedMobsForCurrentStage",
// "syncOrigin", "userEnchantScrollData"}: keeps the user and scroll records and the stage statistics.
// The progress figures are recomputed from the records; the DPS is the device's own figure, held under
// the margin of what the kept records can deal (PowerEstimate.h).
json SyncPlayerDataV2(FunctionCall& f) {
    Call& c = f.call;
    const json& args = Args(f, "syncPlayerDataV2");
    const std::string& userText = TextArg(args, "userData");
    const std::string& scrollText = TextArg(args, "userEnchantScrollData");
    const std::int64_t dps = IntegerArg(args, "dps");
    for (const char* key : {"progressValue", "stageProgress", "killedMobsForCurrentStage"}) IntegerArg(args, key);
    TextArg(args, "syncOrigin");
    BoolParam(args, "localCacheLost");

    UserSyncRows read = ReadUserSyncRows(c);
    // the kept record, read once for the state, the checks, the count and the write
    const std::shared_ptr<const game::ServerUserModel>& kept = read.user.found.record;
    SyncState state = read.state ? std::move(*read.state) : StartSyncState(c, kept.get());
    if (!IsSignedInDevice(c)) return Refusal("data_collision", false, state.syncVersion);
    SentUserRecords sent = SentRecords(c, userText, scrollText);
    std::shared_ptr<game::ServerUserModel>& user = sent.user;
    const std::optional<game::ServerScrollInventoryModel>& scroll = sent.scroll;
    if (!user || !scroll) return Refusal("invalid_data", false, state.syncVersion);
    if (user->SyncVersion != state.syncVersion && LostAnswerResend(c, state, user->SyncVersion) == Resend::None)
        return Refusal("data_collision", true, state.syncVersion);
    user->SyncVersion = state.syncVersion;
    auto problem = CheckUser(*user, Caps(c));
    if (!problem) problem = CheckAchievements(c, kept.get(), *user);
    if (problem) {
        f.Log("Info", "syncPlayerDataV2 refused: " + *problem);
        return Refusal("invalid_data", false, state.syncVersion);
    }
    std::optional<EarnedGemsWrite> earned = CountEarnedGems(c, std::move(read.earnings), kept.get(), *user);

    // A device restoring from the kept record must count its gem changes on from the settled ones.
    user->UnsyncedGemChangeCount =
        static_cast<std::int32_t>(std::max<std::int64_t>(user->UnsyncedGemChangeCount, state.gemChangeVersion));
    const std::shared_ptr<const game::ServerUserModel> synced = std::move(user);
    std::optional<PrintedRecord<game::ServerUserModel>> printed =
        PrintKeptRecord(c, "user_data", synced, read.user);
    // the scrolls as far as the server's own count bounds them; a kept record that does not read stays
    const std::optional<game::ServerScrollInventoryModel> scrollBound = BoundScrollUpload(c, *scroll);
    const std::string scrollKept = scrollBound ? game::ToJsonText(*scrollBound) : std::string();
    // the rows the sync writes, by one statement
    std::array<ReadOnlyWrite, 3> rows;
    size_t written = 0;
    if (earned) rows[written++] = {kEarnedGemsKey, earned->text};
    if (printed) rows[written++] = printed->Value();
    if (scrollBound) rows[written++] = {"scroll_inventory", scrollKept};
    SetReadOnlyValues(c.store, c.playerId, std::span(rows).first(written), c.nowSeconds());
    if (earned) HoldEarnedGems(c, std::move(*earned));
    if (printed) HoldWritten(c, std::move(*printed));
    WriteStatistics(c, *synced, dps, read.inventory.found.record, read.statistics, read.serverId);
    return Answer(state.syncVersion);
}

// {"gemsChange", "unsyncedGemChangeVersion", "inventoryData"}: settles the gem change and keeps the
// inventory record; both kept records then carry the next sync version.
json SyncPlayerInventoryData(FunctionCall& f) {
    Call& c = f.call;
    const json& args = Args(f, "syncPlayerInventoryData");
    const std::string& inventoryText = TextArg(args, "inventoryData");
    const std::int64_t change = IntegerArg(args, "gemsChange");
    const std::int64_t version = IntegerArg(args, "unsyncedGemChangeVersion");

    SyncState state = LoadSyncState(c);
    if (!IsSignedInDevice(c)) return Refusal("data_collision", false, state.syncVersion);
    auto inventory = SentInventory(c, inventoryText);
    if (!inventory) return Refusal("invalid_data", false, state.syncVersion);
    const Resend resend =
        inventory->SyncVersion == state.syncVersion ? Resend::None : LostAnswerResend(c, state, inventory->SyncVersion);
    const bool retry = resend != Resend::None;
    if (inventory->SyncVersion != state.syncVersion && !retry)
        return Refusal("data_collision", true, state.syncVersion);
    const game::SettingModel& caps = Caps(c);
    // The device still counts what the unanswered sync settled; only the rest is new.
    const std::int64_t settledBefore = retry ? state.gemLastRequested : 0;
    // Refunds of maxed relics give gems back for the copies they take: those come on top of the earnings,
    // and what they gave may have paid for summons as well.
    const RelicCaps& relicCaps = ReadRelicCaps(c.title);
    const auto kept = ReadKeptRecord<game::ServerInventoryModel>(c, "inventory_data");
    const std::int64_t refunds = RefundAllowance(relicCaps, caps, kept.get(), *inventory);
    auto problem = CheckInventory(*inventory, caps);
    if (!problem) problem = CheckRelicLevels(relicCaps, *inventory);
    const std::vector<PendingGrant> granted = OpenPendingGrants(c);
    std::int64_t summonCost = 0, hunted = 0;
    std::vector<SummonedKind> summoned;
    const HuntBound hunt = ReadHuntBound(c);
    if (!problem)
        problem = CheckSummons(c, state, kept.get(), *inventory, change - settledBefore - refunds, version, caps,
                               granted, hunt, summoned, summonCost, hunted);
    // the copies summoned on the device within what the pulls paid could draw
    SummonOutcomeCheck outcomes;
    if (!problem) {
        const std::int64_t spent = version > state.gemChangeVersion ? settledBefore - change : 0;
        outcomes = CheckSummonOutcomes(c, summoned, spent);
        problem = outcomes.problem;
    }
    if (problem) {
        f.Log("Info", "syncPlayerInventoryData refused: " + *problem);
        return Refusal("invalid_data", false, state.syncVersion);
    }

    const std::int64_t gemsBefore = CurrencyAmount(c.store, c.playerId, kGem);
    SettleGems(c, state, change, version, settledBefore, refunds, summonCost);
    // the summons and relic upgrades the achievements count, by what the settled gems paid
    CountSyncedGrowth(c, relicCaps, kept ? &*kept : nullptr, *inventory,
                      gemsBefore - CurrencyAmount(c.store, c.playerId, kGem));
    // The record now holds what the server granted since the kept one.
    SettlePendingGrants(c, granted);
    // the hunt's copies this record took are spent: they come back only with time
    if (hunted > 0) WriteAllowanceStamp(c, kHuntedCopiesStampKey, hunt.allowance.StampAfter(hunted, c.nowSeconds()));
    if (outcomes.record) SetReadOnlyValue(c.store, c.playerId, kSummonOutcomesKey, *outcomes.record, c.nowSeconds());
    const std::int64_t next = state.syncVersion + 1;
    // The change is in the balance now: the kept record holds nothing unsynced.
    inventory->UnsyncedGem = 0;
    // Raid tickets are the server's, bought, granted and spent by its functions: the device's figure
    // is not taken.
    inventory->TicketRaid = kept ? kept->TicketRaid : std::optional<std::string>("0");
    inventory->SyncVersion = next;
    WriteKeptRecord(c, "inventory_data", std::make_shared<const game::ServerInventoryModel>(std::move(*inventory)));
    // the kept user record moves on in a copy of its own
    if (const auto keptUser = ReadKeptRecord<game::ServerUserModel>(c, "user_data")) {
        auto user = std::make_shared<game::ServerUserModel>(game::CopyRecord(*keptUser));
        user->SyncVersion = next;
        user->UnsyncedGemChangeCount =
            static_cast<std::int32_t>(std::max<std::int64_t>(user->UnsyncedGemChangeCount, state.gemChangeVersion));
        WriteKeptRecord<game::ServerUserModel>(c, "user_data", std::move(user));
    }
    c.store
        .Prepare("UPDATE sync_state SET sync_version = ?, gem_change_version = ?, gem_last_requested = ?, "
                 "last_session_hash = ?, last_device_tag = ? WHERE player_id = ?")
        .Bind(1, next)
        .Bind(2, state.gemChangeVersion)
        .Bind(3, state.gemLastRequested)
        .Bind(4, c.sessionHash)
        .Bind(5, ReadOnlyValue(c.store, c.playerId, "last_device_tag").value_or(""))
        .Bind(6, c.playerId)
        .Run();
    json answer = Answer(next);
    // A device that started again read its gems back from the balance, which holds what the unanswered
    // sync settled: it must not add that part to its own count a second time.
    if (resend == Resend::Restarted) answer["gemsSettledBefore"] = settledBefore;
    // The balance as settled: a bounded gain, or a retry after the device read its balance again, leaves
    // the device's own sum wrong.
    answer["gemBalance"] = CurrencyAmount(c.store, c.playerId, kGem);
    return answer;
}

} // namespace server
