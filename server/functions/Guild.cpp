// The guilds of the world. A guild is kept under its group id, which never changes (its chat channel is
// "guild_" + group id); its guild id is its master's player id and moves with a master transfer. Names
// are unique with letter case folded. The server holds every right: only the master manages, only
// members donate, chat in the guild's channel and upgrade its relics, paid in their own guild tokens.
// Refusals answer {"error": true, "reasonOfError"} before anything is written.
#include <algorithm>

#include <unicode/unistr.h>

#include "engine/Utf8.h"
#include "game/chat/ChatText.h"
#include "game/model/GuildModel.h"
#include "game/model/GuildRelicModel.h"
#include "game/model/SettingModel.h"
#include "game/model/NicknameRules.h"
#include "server/Accounts.h"
#include "server/Crypto.h"
#include "server/functions/Functions.h"
#include "server/functions/Rewards.h"
#include "server/functions/Social.h"

namespace server {

namespace {

using nlohmann::json;

// Timestamps divided by this give a day number, so donation limits turn over at whole multiples of
// 86400 seconds: second 172799 is day 1, second 172800 is day 2.
constexpr std::int64_t kDaySeconds = 86400;
// Both text limits are compared with engine::utf8::Length, not with the byte size of the
// std::string.
constexpr size_t kMaxNameCharacters = 12;
constexpr size_t kMaxNoticeCharacters = 100;
// Counted per player over all guilds, not per guild.
constexpr size_t kMaxApplications = 5;
constexpr int kRankingRows = 100;
constexpr int kRecommendations = 10;

// A refusal is an ordinary reply that the caller returns. Arguments of the wrong type take the
// other way out and throw ScriptError.
json Refused(const std::string& reason) { return {{"error", true}, {"reasonOfError", reason}}; }

// Gives the argument readers an object to search even when the call came with null, a list or a
// plain value. The static empty object outlives the call, so returning a reference to it is valid.
const json& Args(FunctionCall& f) {
    static const json empty = json::object();
    return f.args.is_object() ? f.args : empty;
}
// A missing key and an explicit null both read as empty text, so a caller that needs a value finds
// out through its own lookup or length check. Any other type throws.
std::string TextArg(FunctionCall& f, const char* key) {
    const json& a = Args(f);
    auto it = a.find(key);
    if (it == a.end() || it->is_null()) return {};
    if (!it->is_string()) throw ScriptError("InvalidParams", std::string(key) + " must be a text");
    return it->get<std::string>();
}
// A missing or null value gives the fallback. A number written with a fraction part, such as 3.0,
// is stored by the json library as a float and therefore throws.
std::int64_t IntArg(FunctionCall& f, const char* key, std::int64_t fallback = 0) {
    const json& a = Args(f);
    auto it = a.find(key);
    if (it == a.end() || it->is_null()) return fallback;
    if (!it->is_number_integer()) throw ScriptError("InvalidParams", std::string(key) + " must be a whole number");
    return it->get<std::int64_t>();
}
// Missing and null mean false. The numbers 0 and 1 are not taken for booleans and throw.
bool BoolArg(FunctionCall& f, const char* key) {
    const json& a = Args(f);
    auto it = a.find(key);
    if (it == a.end() || it->is_null()) return false;
    if (!it->is_boolean()) throw ScriptError("InvalidParams", std::string(key) + " must be true or false");
    return it->get<bool>();
}

// Read from the title data anew on each call. Without a "setting_json" entry the model keeps its
// default values, and the result of FromJson is dropped on purpose, so a document that does not
// read refuses no call here.
game::SettingModel Settings(Call& c) {
    game::SettingModel setting;
    if (auto it = c.title.title.find("setting_json"); it != c.title.title.end()) (void)game::FromJson(setting, it->second);
    return setting;
}

// The key that makes names unique: "Dragon" and "DRAGON" both fold to "dragon". GuildCreate uses
// it for the duplicate check and for the stored name_key, and the two must keep using the same
// folding or duplicates slip past the check.
std::string NameKey(const std::string& name) {
    std::string out;
    icu::UnicodeString::fromUTF8(name).foldCase().toUTF8String(out);
    return out;
}

// A copy of one row of guilds; changing it changes nothing in the store until it is written back.
// ReadGuild fills it by position, so the order of the fields matters. GuildCreate relies on the
// defaults for the level, experience and score of a new guild.
struct Guild {
    std::string groupId, guildId, name, notice, masterName;
    std::int64_t flag = 0, required = 1, level = 1, exp = 0, score = 0;
    bool isPrivate = false;
};

// The column order is tied to the indexes in ReadGuild. The trailing space lets callers append a
// WHERE or ORDER BY clause directly.
constexpr const char* kGuildColumns =
    "SELECT group_id, guild_id, name, notice, master_name, flag_index, required_stage, level, exp, score, is_private "
    "FROM guilds ";

// Expects a statement built from kGuildColumns and standing on a row. The values follow the
// declaration order of Guild: five texts, five numbers, then the private flag, stored as 0 or 1.
Guild ReadGuild(Statement& st) {
    return {st.Text(0), st.Text(1), st.Text(2),           st.Text(3),        st.Text(4), st.Int(5),
            st.Int(6),  st.Int(7),  st.Int(8),            st.Int(9),         st.Int(10) != 0};
}

// The clause becomes part of the SQL text, so it must be a literal from this code; anything from a
// request belongs in value, which is bound. Gives none when no row matches.
std::optional<Guild> GuildWhere(Store& store, const char* where, const std::string& value) {
    auto st = store.Prepare(std::string(kGuildColumns) + where);
    st.Bind(1, value);
    if (!st.Step()) return std::nullopt;
    return ReadGuild(st);
}
std::optional<Guild> GuildByGroup(Store& s, const std::string& group) { return GuildWhere(s, "WHERE group_id = ?", group); }
// For ids that come from a request. Since a master transfer changes the guild id, rows that must
// keep pointing at a guild store the group id instead.
std::optional<Guild> GuildById(Store& s, const std::string& id) { return GuildWhere(s, "WHERE guild_id = ?", id); }
// Goes through the membership row, so a master is found the same way as any other member. None
// means the player has no guild.
std::optional<Guild> GuildOf(Store& s, const std::string& player) {
    auto group = GuildGroupOf(s, player);
    return group ? GuildByGroup(s, *group) : std::nullopt;
}

// The next level's experience: 100 a level.
std::int64_t NextExp(std::int64_t level) { return 100 * std::max<std::int64_t>(level, 1); }

// COUNT yields one row even for a group without members, so the result of Step needs no check and
// the answer is then 0.
std::int64_t MemberCount(Store& s, const std::string& group) {
    auto st = s.Prepare("SELECT COUNT(*) FROM guild_members WHERE group_id = ?");
    st.Bind(1, group).Step();
    return st.Int(0);
}

// The cap depends on the guild's level and the list in the settings, so it is worked out at each
// check and not stored with the guild.
std::int64_t MemberCap(const Guild& g, const game::SettingModel& setting) {
    return game::GuildMemberCap(static_cast<int32_t>(g.level), setting.GuildMemberCountList);
}

// Oldest kick first; the player id settles kicks of the same second so that the order stays stable
// between calls.
json KickList(Store& s, const std::string& group) {
    json list = json::array();
    auto st = s.Prepare("SELECT player_id, name FROM guild_kicks WHERE group_id = ? ORDER BY at, player_id");
    st.Bind(1, group);
    while (st.Step()) list.push_back({{"Id", st.Text(0)}, {"Name", st.Text(1)}});
    return {{"KickMemberList", list}};
}

// The guild's own fields come from the copy passed in and only the kicked list is read from the
// store, so the caller must pass a copy that matches the stored row.
json Management(Store& s, const Guild& g) {
    return {{"GroupId", g.groupId},
            {"GuildId", g.guildId},
            {"GuildName", g.name},
            {"GuildNotice", g.notice},
            {"GuildFlagIndex", g.flag},
            {"IsPrivate", g.isPrivate},
            {"RequiredStageProgress", g.required},
            {"GuildKickMemberData", KickList(s, g.groupId)}};
}

// Members in order of joining, with the player id settling ties. The division for LastTimeStamp
// rounds down: 7199 seconds give 1 hour, 7200 give 2.
json Members(Store& s, const std::string& group) {
    json list = json::array();
    auto st = s.Prepare("SELECT player_id, name, stage_progress, last_seen, contribution, raid_score FROM guild_members "
                        "WHERE group_id = ? ORDER BY joined_at, player_id");
    st.Bind(1, group);
    while (st.Step())
        list.push_back({{"Id", st.Text(0)},
                        {"Name", st.Text(1)},
                        {"StageProgress", st.Int(2)},
                        // the game counts a member's last-active time in whole hours
                        {"LastTimeStamp", st.Int(3) / 3600},
                        {"TotalContribution", st.Int(4)},
                        {"RaidScore", st.Int(5)}});
    return {{"MemberCacheDataList", list}};
}

// Name and stage are those saved when the player applied or last repeated the application, not the
// present ones.
json Applicants(Store& s, const std::string& group) {
    json list = json::array();
    auto st = s.Prepare("SELECT player_id, name, stage_progress FROM guild_applicants WHERE group_id = ? ORDER BY at, player_id");
    st.Bind(1, group);
    while (st.Step()) list.push_back({{"Id", st.Text(0)}, {"Name", st.Text(1)}, {"StageProgress", st.Int(2)}});
    return {{"ApplicantList", list}};
}

// Applications are stored by group id and joined to guilds for the answer, so the list shows a
// guild's current guild id even after its master changed. GuildPrivateJoin also counts this list
// against kMaxApplications.
json Applications(Store& s, const std::string& player) {
    json list = json::array();
    auto st = s.Prepare("SELECT g.guild_id FROM guild_applicants a JOIN guilds g ON g.group_id = a.group_id "
                        "WHERE a.player_id = ? ORDER BY a.at, g.guild_id");
    st.Bind(1, player);
    while (st.Step()) list.push_back(st.Text(0));
    return {{"ApplyGuildList", list}};
}

// The ranking counts from 0, as the recommendation rows read it.
json Recommendation(Store& s, const Guild& g, std::int64_t ranking) {
    // The member count costs a query of its own for each row built, which matters when this is
    // called in a loop.
    return {{"GuildId", g.guildId},
            {"GuildName", g.name},
            {"GuildNotice", g.notice},
            {"GuildRanking", ranking},
            {"GuildLevel", g.level},
            {"GuildRequiredStageProgress", g.required},
            {"GuildFlagIndex", g.flag},
            {"GuildMemberCount", MemberCount(s, g.groupId)},
            {"IsPrivate", g.isPrivate}};
}

// The guild's place in the ranking, counted from 0.
std::int64_t RankOf(Store& s, const Guild& g) {
    // Counts the guilds ahead of this one: those with a higher score, and those with the same
    // score that are older. With scores 500, 300 and 300 the older 300 gets 1 and the younger gets
    // 2. The order must agree with the ORDER BY in GuildGetRank.
    auto st = s.Prepare("SELECT COUNT(*) FROM guilds WHERE score > ?1 OR (score = ?1 AND created_at < "
                        "(SELECT created_at FROM guilds WHERE group_id = ?2))");
    st.Bind(1, g.score).Bind(2, g.groupId).Step();
    return st.Int(0);
}

// The player's name as the world knows it; the name the device sends only for a player without one.
std::string PlayerName(Store& s, const std::string& player, const std::string& sent) {
    // Whichever name is chosen, the stored one or the sent one, it passes through CleanName.
    auto row = LoadPlayer(s, player);
    return CleanName(row && !row->displayName.empty() ? row->displayName : sent);
}

// The best stage the server knows from the player's synced records (never the device's figure).
std::int64_t StageOf(Store& s, const std::string& player) {
    // MAX over no rows still yields one row, holding NULL, hence the IsNull test. A player without
    // records counts as stage 0, which is below the lowest stage SettingsFault lets a guild
    // require (1), so JoinFault turns them away.
    auto st = s.Prepare("SELECT MAX(stage_progress) FROM stage_statistics WHERE player_id = ?");
    st.Bind(1, player);
    return st.Step() && !st.IsNull(0) ? st.Int(0) : 0;
}

// The defaults describe a player without a row: day -1 matches no real day, and a leftAt of 0
// means the player never left a guild.
struct PlayerState {
    std::int64_t donationDay = -1, freeDonations = 0, gemDonations = 0, leftAt = 0;
};
// Reads the state of the calling player only. The counters it returns are those of today.
PlayerState StateOf(Call& c) {
    PlayerState p;
    auto st = c.store.Prepare("SELECT donation_day, free_donations, gem_donations, left_at FROM guild_player_state "
                              "WHERE player_id = ?");
    st.Bind(1, c.playerId);
    if (st.Step()) p = {st.Int(0), st.Int(1), st.Int(2), st.Int(3)};
    // A new day is noticed here on reading, with no job that clears counters. If the row says day
    // 100 with 3 gem donations and today is day 101, the copy says 0; the row itself changes at
    // the next SaveState.
    if (p.donationDay != c.nowSeconds() / kDaySeconds) p.freeDonations = p.gemDonations = 0;
    return p;
}
// Writes the whole row, inserting or replacing it, and stamps it with the current day;
// p.donationDay is not used. Callers must therefore fill in leftAt as well, or the rejoin wait is
// lost.
void SaveState(Call& c, const std::string& player, const PlayerState& p) {
    c.store
        .Prepare("INSERT INTO guild_player_state (player_id, donation_day, free_donations, gem_donations, left_at) "
                 "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (player_id) DO UPDATE SET donation_day = ?2, "
                 "free_donations = ?3, gem_donations = ?4, left_at = ?5")
        .Bind(1, player)
        .Bind(2, c.nowSeconds() / kDaySeconds)
        .Bind(3, p.freeDonations)
        .Bind(4, p.gemDonations)
        .Bind(5, p.leftAt)
        .Run();
}
// Starts the rejoin wait after a leave or a kick. In a kick the player is not the caller, so
// StateOf, which looks up c.playerId, cannot serve here.
void MarkLeft(Call& c, const std::string& player) {
    PlayerState p;
    auto st = c.store.Prepare("SELECT donation_day, free_donations, gem_donations FROM guild_player_state WHERE player_id = ?");
    st.Bind(1, player);
    if (st.Step()) p = {st.Int(0), st.Int(1), st.Int(2), 0};
    p.leftAt = c.nowSeconds();
    SaveState(c, player, p);
}

// Seconds until the calling player may join or found a guild again, never below 0. Having left at
// 1000 with a cool time of 3600, the player still waits 2600 at second 2000.
std::int64_t RejoinWait(Call& c, const game::SettingModel& setting) {
    const PlayerState p = StateOf(c);
    if (p.leftAt == 0) return 0;
    return std::max<std::int64_t>(0, p.leftAt + setting.GuildReJoinCoolTime - c.nowSeconds());
}

// Does no checks: callers must first make sure that the player has no guild and, when joining an
// existing one, that there is room. joined_at starts the wait before donating that Donate
// enforces.
void AddMember(Call& c, const std::string& group, const std::string& player, const std::string& name) {
    // Drops the player's applications to every guild, so that no other master is left with an
    // applicant who has already found a guild.
    c.store.Prepare("DELETE FROM guild_applicants WHERE player_id = ?").Bind(1, player).Run();
    c.store
        .Prepare("INSERT INTO guild_members (player_id, group_id, name, stage_progress, last_seen, joined_at) "
                 "VALUES (?, ?, ?, ?, ?, ?)")
        .Bind(1, player)
        .Bind(2, group)
        .Bind(3, name)
        .Bind(4, StageOf(c.store, player))
        .Bind(5, c.nowSeconds())
        .Bind(6, c.nowSeconds())
        .Run();
}

// The checks of a guild's texts and settings; the reason of the first that fails, or none.
// A guild never asks for a stage past the last stage of the worlds.
std::optional<std::string> SettingsFault(const std::string& notice, std::int64_t flag, std::int64_t required,
                                         const game::SettingModel& setting) {
    // The notice must arrive already stripped of rich text and put on one line, since the length
    // is measured on what gets stored.
    if (engine::utf8::Length(notice) > kMaxNoticeCharacters) return "guild_notice_too_long";
    if (flag < 0 || flag > 99) return "invalid_guild_flag";
    // The product is taken in 64 bits so that large settings cannot overflow it. With 100 stages a
    // world and a last world index of 5, 500 is accepted and 501 refused.
    if (required < 1 || required > std::int64_t{setting.MaxStageInWorld} * setting.LastWorldIndex) return "invalid_required_stage";
    return std::nullopt;
}

// Members who may act on their guild, and its master.
struct Membership {
    // A copy taken when the call began; later writes to the guild do not show in it.
    Guild guild;
    bool master = false;
};
// Mastership is not stored as a flag on the member: the master is whoever's player id equals the
// guild id. The functions kept for the master test both for no membership and for master being
// false.
std::optional<Membership> MembershipOf(Call& c) {
    auto g = GuildOf(c.store, c.playerId);
    if (!g) return std::nullopt;
    return Membership{*g, g->guildId == c.playerId};
}

// The guild relics' rows of "balance_inventory_growth"; rows that do not read are left out.
std::vector<game::GuildRelicInfoModel> RelicRows(Call& c) {
    // An empty list covers a missing document, one that does not parse and one without the
    // expected array; GuildUpgradeRelic then answers "relic_not_found".
    std::vector<game::GuildRelicInfoModel> rows;
    auto doc = c.title.title.find("balance_inventory_growth");
    if (doc == c.title.title.end()) return rows;
    // With exceptions switched off, broken text gives a discarded value, which is not an object
    // and so fails the next test.
    const json table = json::parse(doc->second, nullptr, false);
    if (!table.is_object() || !table.contains("GuildRelicInfo") || !table["GuildRelicInfo"].is_array()) return rows;
    for (const auto& entry : table["GuildRelicInfo"]) {
        game::GuildRelicInfoModel row;
        if (entry.is_object() && game::FromJsonValue(row, entry)) rows.push_back(std::move(row));
    }
    return rows;
}

// What is left for today. The maximum with 0 keeps the answer from going negative if the limit is
// lowered after the player has donated: 3 used against a new limit of 2 gives 0. The single free
// donation matches the check in Donate.
json DonationCounters(Call& c, const game::SettingModel& setting) {
    const PlayerState p = StateOf(c);
    return {{"dailyLimitFreeDonateLeft", std::max<std::int64_t>(0, 1 - p.freeDonations)},
            {"dailyLimitDonateLeft", std::max<std::int64_t>(0, setting.LimitGuildDonate - p.gemDonations)}};
}

} // namespace

// Membership is the basis of every right checked here. The code counts on a player having at most
// one row in guild_members, as it reads just the first.
std::optional<std::string> GuildGroupOf(Store& store, const std::string& playerId) {
    auto st = store.Prepare("SELECT group_id FROM guild_members WHERE player_id = ?");
    st.Bind(1, playerId);
    if (!st.Step()) return std::nullopt;
    return st.Text(0);
}

// Channels without the "guild_" prefix are not judged here and pass. For the others the whole name
// must match the player's own group, so a player without a guild follows none of them.
bool MayFollowChannel(Store& store, const std::string& playerId, const std::string& channel) {
    if (channel.rfind("guild_", 0) != 0) return true;
    auto group = GuildGroupOf(store, playerId);
    return group && channel == "guild_" + *group;
}

// All checks come first, then the price is taken, the guild row written and the founder added as
// its first member. The reply is built from the local copy, so the fields set below must match
// what is inserted.
json GuildCreate(FunctionCall& f) {
    Call& c = f.call;
    const game::SettingModel setting = Settings(c);
    const std::string name = TextArg(f, "guildName");
    const std::string notice = game::chattext::OneLine(game::chattext::RemoveRichText(TextArg(f, "guildNotice")));
    const std::int64_t flag = IntArg(f, "guildFlagIndex");
    const std::int64_t required = IntArg(f, "requiredStageProgress", 1);
    const bool isPrivate = BoolArg(f, "isPrivate");
    if (GuildGroupOf(c.store, c.playerId)) return Refused("already_in_guild");
    const size_t length = engine::utf8::Length(name);
    // Besides the allowed characters, a name needs 2 to 12 of them and at least one that is
    // neither a space nor a tab.
    if (length < 2 || length > kMaxNameCharacters || !game::nickname::HasOnlyNameCharacters(name) ||
        name.find_first_not_of(" \t") == std::string::npos)
        return Refused("invalid_guild_name");
    if (auto fault = SettingsFault(notice, flag, required, setting)) return Refused(*fault);
    if (RejoinWait(c, setting) > 0) return Refused("guild_rejoin_time_not_enough");
    {
        auto st = c.store.Prepare("SELECT 1 FROM guilds WHERE name_key = ?");
        st.Bind(1, NameKey(name));
        if (st.Step()) return Refused("guild_name_duplicated");
    }
    const std::int64_t price = setting.GuildCreatePrice;
    const std::int64_t gems = CurrencyAmount(c.store, c.playerId, "GE");
    // Gems equal to the price are enough and leave a balance of 0.
    if (gems < price) return Refused("not_enough_gem");
    SetCurrencyAmount(c.store, c.playerId, "GE", gems - price);
    Guild g;
    // Random and not derived from the founder, so it can stay the same when the guild passes to
    // another master.
    g.groupId = RandomHex(8);
    g.guildId = c.playerId;
    g.name = name;
    g.notice = notice;
    g.flag = flag;
    g.required = required;
    g.isPrivate = isPrivate;
    g.masterName = PlayerName(c.store, c.playerId, TextArg(f, "guildMasterName"));
    c.store
        .Prepare("INSERT INTO guilds (group_id, guild_id, name, name_key, notice, flag_index, is_private, required_stage, "
                 "master_name, created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .Bind(1, g.groupId)
        .Bind(2, g.guildId)
        .Bind(3, g.name)
        .Bind(4, NameKey(g.name))
        .Bind(5, g.notice)
        .Bind(6, g.flag)
        .Bind(7, g.isPrivate ? 1 : 0)
        .Bind(8, g.required)
        .Bind(9, g.masterName)
        .Bind(10, c.nowSeconds())
        .Run();
    // The founder is an ordinary row in guild_members too; without it MembershipOf would not find
    // the guild for its own master. This also drops any applications the founder had pending.
    AddMember(c, g.groupId, c.playerId, g.masterName);
    return {{"error", false},
            {"guildManagementData", Management(c.store, g)},
            {"guildMemberData", Members(c.store, g.groupId)},
            {"requiredGem", price}};
}

// The master has to be the last member left, so deleting a guild never puts anyone else out of it.
json GuildDelete(FunctionCall& f) {
    Call& c = f.call;
    auto m = MembershipOf(c);
    if (!m || !m->master) return Refused("not_guild_master");
    if (MemberCount(c.store, m->guild.groupId) > 1) return Refused("guild_member_left");
    // The table names are fixed literals, as a name cannot be bound; the group id is bound. A new
    // table keyed by group id has to be added here, or its rows outlive the guild.
    for (const char* table : {"guild_members", "guild_applicants", "guild_kicks", "guild_relics", "guilds"})
        c.store.Prepare(std::string("DELETE FROM ") + table + " WHERE group_id = ?").Bind(1, m->guild.groupId).Run();
    return {{"error", false}};
}

// Only the guild row changes. Members, relics, kicks, applications and the chat channel hang on
// the group id and carry over untouched, and the old master stays as a plain member.
json GuildMasterTransfer(FunctionCall& f) {
    Call& c = f.call;
    const std::string target = TextArg(f, "newGuildMasterId");
    auto m = MembershipOf(c);
    if (!m || !m->master) return Refused("not_guild_master");
    // GuildGroupOf gives an optional; when the target has no guild it is empty and compares
    // unequal to any group id, so that case is refused as well.
    if (target == c.playerId || GuildGroupOf(c.store, target) != m->guild.groupId) return Refused("not_guild_member");
    c.store.Prepare("UPDATE guilds SET guild_id = ?, master_name = (SELECT name FROM guild_members WHERE player_id = ?) "
                    "WHERE group_id = ?")
        .Bind(1, target)
        .Bind(2, target)
        .Bind(3, m->guild.groupId)
        .Run();
    return {{"error", false}, {"guildId", target}};
}

json GuildGetApplicantList(FunctionCall& f) {
    Call& c = f.call;
    auto m = MembershipOf(c);
    if (!m || !m->master) return Refused("not_guild_master");
    return {{"error", false}, {"applicantList", Applicants(c.store, m->guild.groupId)}};
}

// Accepts only a player who has an application stored for this very guild, and takes the name from
// that application, not from the request.
json GuildApplicantAccept(FunctionCall& f) {
    Call& c = f.call;
    const std::string applicant = TextArg(f, "applicantId");
    auto m = MembershipOf(c);
    if (!m || !m->master) return Refused("not_guild_master");
    auto st = c.store.Prepare("SELECT name FROM guild_applicants WHERE group_id = ? AND player_id = ?");
    st.Bind(1, m->guild.groupId).Bind(2, applicant);
    if (!st.Step()) return Refused("applicant_not_exist");
    const std::string name = st.Text(0);
    // Time may have passed since the application. If the player belongs to a guild by now, their
    // leftover applications are deleted along with the refusal, so they vanish from the master's
    // list.
    if (GuildGroupOf(c.store, applicant)) {
        c.store.Prepare("DELETE FROM guild_applicants WHERE player_id = ?").Bind(1, applicant).Run();
        return Refused("already_in_guild");
    }
    // The room is checked again because the guild may have filled up since the player applied.
    // With a cap of 20, the 20th member is let in and the 21st refused.
    if (MemberCount(c.store, m->guild.groupId) >= MemberCap(m->guild, Settings(c))) return Refused("guild_member_full");
    AddMember(c, m->guild.groupId, applicant, name);
    return {{"error", false},
            {"applicantList", Applicants(c.store, m->guild.groupId)},
            {"memberCacheDataList", Members(c.store, m->guild.groupId)}};
}

// Refusing an applicant who is no longer listed deletes nothing and still answers with the current
// list. A refused player is not put on the kicked list and may apply again.
json GuildApplicantRefuse(FunctionCall& f) {
    Call& c = f.call;
    const std::string applicant = TextArg(f, "applicantId");
    auto m = MembershipOf(c);
    if (!m || !m->master) return Refused("not_guild_master");
    c.store.Prepare("DELETE FROM guild_applicants WHERE group_id = ? AND player_id = ?")
        .Bind(1, m->guild.groupId)
        .Bind(2, applicant)
        .Run();
    return {{"error", false}, {"applicantList", Applicants(c.store, m->guild.groupId)}};
}

json GuildGetKickList(FunctionCall& f) {
    Call& c = f.call;
    auto m = MembershipOf(c);
    if (!m || !m->master) return Refused("not_guild_master");
    return {{"error", false}, {"kickList", KickList(c.store, m->guild.groupId)}};
}

// The row in guild_kicks bars the player from this guild until GuildKickCancel removes it; a
// repeated kick renews its name and time. The master cannot be kicked, as the request may not name
// the caller.
json GuildKickMember(FunctionCall& f) {
    Call& c = f.call;
    const std::string member = TextArg(f, "memberId");
    auto m = MembershipOf(c);
    if (!m || !m->master) return Refused("not_guild_master");
    if (member == c.playerId || GuildGroupOf(c.store, member) != m->guild.groupId) return Refused("not_guild_member");
    // the kicked list names the member as the guild knew them, not as the request says
    c.store
        .Prepare("INSERT INTO guild_kicks (group_id, player_id, name, at) "
                 "SELECT group_id, player_id, name, ? FROM guild_members WHERE player_id = ? "
                 "ON CONFLICT (group_id, player_id) DO UPDATE SET name = excluded.name, at = excluded.at")
        .Bind(1, c.nowSeconds())
        .Bind(2, member)
        .Run();
    // Must come after the insert above, which copies the member's group and name out of this row.
    c.store.Prepare("DELETE FROM guild_members WHERE player_id = ?").Bind(1, member).Run();
    MarkLeft(c, member);
    return {{"error", false}, {"memberCacheDataList", Members(c.store, m->guild.groupId)}};
}

// Lifts the bar on joining this guild but does not touch the rejoin wait that the kick started,
// nor does it make the player a member again.
json GuildKickCancel(FunctionCall& f) {
    Call& c = f.call;
    const std::string member = TextArg(f, "memberId");
    auto m = MembershipOf(c);
    if (!m || !m->master) return Refused("not_guild_master");
    c.store.Prepare("DELETE FROM guild_kicks WHERE group_id = ? AND player_id = ?").Bind(1, m->guild.groupId).Bind(2, member).Run();
    return {{"error", false}};
}

// Replaces all four settings at once, so a key left out is reset and not kept: the notice becomes
// empty, the flag 0, the required stage 1 and the guild public. The name cannot be changed here.
json GuildSettingEdit(FunctionCall& f) {
    Call& c = f.call;
    const std::string notice = game::chattext::OneLine(game::chattext::RemoveRichText(TextArg(f, "guildNotice")));
    const std::int64_t flag = IntArg(f, "guildFlagIndex");
    const std::int64_t required = IntArg(f, "requiredStageProgress", 1);
    const bool isPrivate = BoolArg(f, "isPrivate");
    auto m = MembershipOf(c);
    if (!m || !m->master) return Refused("not_guild_master");
    if (auto fault = SettingsFault(notice, flag, required, Settings(c))) return Refused(*fault);
    c.store
        .Prepare("UPDATE guilds SET notice = ?, flag_index = ?, required_stage = ?, is_private = ? WHERE group_id = ?")
        .Bind(1, notice)
        .Bind(2, flag)
        .Bind(3, required)
        .Bind(4, isPrivate ? 1 : 0)
        .Bind(5, m->guild.groupId)
        .Run();
    return {{"error", false}};
}

namespace {

// Why the player may not join (or apply to) the guild, or none.
std::optional<std::string> JoinFault(Call& c, const Guild& g, const game::SettingModel& setting) {
    // Reports the first obstacle in this order. Whether the guild is private is left to the
    // callers, since GuildJoin and GuildPrivateJoin want opposite answers.
    if (GuildGroupOf(c.store, c.playerId)) return "already_in_guild";
    auto kicked = c.store.Prepare("SELECT 1 FROM guild_kicks WHERE group_id = ? AND player_id = ?");
    kicked.Bind(1, g.groupId).Bind(2, c.playerId);
    if (kicked.Step()) return "guild_kicked";
    if (RejoinWait(c, setting) > 0) return "guild_rejoin_time_not_enough";
    // Reaching the required stage exactly is enough.
    if (StageOf(c.store, c.playerId) < g.required) return "not_enough_stage_progress";
    if (MemberCount(c.store, g.groupId) >= MemberCap(g, setting)) return "guild_member_full";
    return std::nullopt;
}

} // namespace

// Entry to public guilds without the master's consent; private ones are sent away here and go
// through GuildPrivateJoin and GuildApplicantAccept.
json GuildJoin(FunctionCall& f) {
    Call& c = f.call;
    const game::SettingModel setting = Settings(c);
    auto g = GuildById(c.store, TextArg(f, "guildId"));
    if (!g) return Refused("guild_not_found");
    if (g->isPrivate) return Refused("guild_private");
    if (auto fault = JoinFault(c, *g, setting)) return Refused(*fault);
    AddMember(c, g->groupId, c.playerId, PlayerName(c.store, c.playerId, TextArg(f, "userName")));
    // The guild was read before the player was added, which does no harm as AddMember leaves the
    // guilds row alone. The member list is read afterwards and includes the newcomer.
    json reply = {{"error", false},
                  {"guildManagementData", Management(c.store, *g)},
                  {"memberCacheDataList", Members(c.store, g->groupId)},
                  {"guildLevel", g->level},
                  {"guildExp", g->exp},
                  {"guildNextExp", NextExp(g->level)}};
    // Merges the two counters into the top level of the reply instead of nesting them.
    reply.update(DonationCounters(c, setting));
    return reply;
}

// Leaves an application and adds no member; membership comes with GuildApplicantAccept.
json GuildPrivateJoin(FunctionCall& f) {
    Call& c = f.call;
    const game::SettingModel setting = Settings(c);
    auto g = GuildById(c.store, TextArg(f, "guildId"));
    if (!g) return Refused("guild_not_found");
    if (!g->isPrivate) return Refused("guild_not_private");
    if (auto fault = JoinFault(c, *g, setting)) return Refused(*fault);
    // With 4 applications pending a fifth is taken; with 5 the call is refused.
    if (Applications(c.store, c.playerId)["ApplyGuildList"].size() >= kMaxApplications) return Refused("apply_limit");
    // Applying again to the same guild renews the row's name, stage and time instead of adding a
    // second one, which also moves the player to the end of the master's list.
    c.store
        .Prepare("INSERT INTO guild_applicants (group_id, player_id, name, stage_progress, at) VALUES (?, ?, ?, ?, ?) "
                 "ON CONFLICT (group_id, player_id) DO UPDATE SET name = excluded.name, "
                 "stage_progress = excluded.stage_progress, at = excluded.at")
        .Bind(1, g->groupId)
        .Bind(2, c.playerId)
        .Bind(3, PlayerName(c.store, c.playerId, TextArg(f, "userName")))
        .Bind(4, StageOf(c.store, c.playerId))
        .Bind(5, c.nowSeconds())
        .Run();
    return {{"error", false}, {"applyGuildList", Applications(c.store, c.playerId)}};
}

// An unknown guild or an application that is already gone is no error; the reply with the
// remaining applications is the same.
json GuildPrivateJoinCancel(FunctionCall& f) {
    Call& c = f.call;
    if (auto g = GuildById(c.store, TextArg(f, "guildId")))
        c.store.Prepare("DELETE FROM guild_applicants WHERE group_id = ? AND player_id = ?").Bind(1, g->groupId).Bind(2, c.playerId).Run();
    return {{"error", false}, {"applyGuildList", Applications(c.store, c.playerId)}};
}

// A master has to hand the guild over first or delete it, otherwise the guild id would name
// someone who is not a member. The member's contribution goes with the row, while the guild keeps
// its experience and score.
json GuildLeave(FunctionCall& f) {
    Call& c = f.call;
    auto m = MembershipOf(c);
    if (!m) return Refused("not_guild_member");
    if (m->master) return Refused("guild_master_cannot_leave");
    c.store.Prepare("DELETE FROM guild_members WHERE player_id = ?").Bind(1, c.playerId).Run();
    MarkLeft(c, c.playerId);
    return {{"error", false}};
}

// Answers with a list of one row in the same shape as the recommendations.
json GuildSearchWithId(FunctionCall& f) {
    Call& c = f.call;
    auto g = GuildById(c.store, TextArg(f, "guildId"));
    if (!g) return Refused("guild_not_found");
    return {{"error", false},
            {"targetGuildData", {{"GuildDataList", json::array({Recommendation(c.store, *g, RankOf(c.store, *g))})}}},
            {"applyGuildList", Applications(c.store, c.playerId)}};
}

// Looks through at most 200 guilds, highest level first, and stops once 10 fit. Private guilds are
// included and marked as such.
json GuildGetRecommendation(FunctionCall& f) {
    Call& c = f.call;
    const game::SettingModel setting = Settings(c);
    json list = json::array();
    auto st = c.store.Prepare(std::string(kGuildColumns) + "ORDER BY level DESC, score DESC, created_at LIMIT 200");
    auto own = GuildGroupOf(c.store, c.playerId);
    while (st.Step() && list.size() < static_cast<size_t>(kRecommendations)) {
        Guild g = ReadGuild(st);
        // Own and full guilds are skipped here and not in the query, since the cap comes from the
        // settings; this is why more candidates are read than are needed.
        if (own && g.groupId == *own) continue;
        if (MemberCount(c.store, g.groupId) >= MemberCap(g, setting)) continue;
        list.push_back(Recommendation(c.store, g, RankOf(c.store, g)));
    }
    json reply = {{"error", false},
                  {"guildList", {{"GuildDataList", list}}},
                  {"applyGuildList", Applications(c.store, c.playerId)},
                  {"leftGuildJoinTime", RejoinWait(c, setting)}};
    // The key is left out of the reply when the player has no guild.
    if (auto g = GuildOf(c.store, c.playerId)) reply["myGuildId"] = g->guildId;
    return reply;
}

json GuildRefresh(FunctionCall& f) {
    Call& c = f.call;
    const game::SettingModel setting = Settings(c);
    auto m = MembershipOf(c);
    json reply = {{"error", false}, {"serverTimeStamp", c.nowSeconds()}};
    // Having no guild is a normal answer and not an error: the lists are present but empty, and
    // the level, experience and donation keys are absent.
    if (!m) {
        reply["guildManagementData"] = nullptr;
        reply["memberList"] = {{"MemberCacheDataList", json::array()}};
        reply["applicantList"] = {{"ApplicantList", json::array()}};
        return reply;
    }
    // This call is what keeps a member's last-active time and stage up to date. It runs before the
    // member list is read so that the caller's own row in the reply is already fresh.
    c.store.Prepare("UPDATE guild_members SET last_seen = ?, stage_progress = ? WHERE player_id = ?")
        .Bind(1, c.nowSeconds())
        .Bind(2, StageOf(c.store, c.playerId))
        .Bind(3, c.playerId)
        .Run();
    reply["guildManagementData"] = Management(c.store, m->guild);
    reply["memberList"] = Members(c.store, m->guild.groupId);
    // the applicants are the master's to see
    reply["applicantList"] = m->master ? Applicants(c.store, m->guild.groupId) : json{{"ApplicantList", json::array()}};
    reply["guildLevel"] = m->guild.level;
    reply["guildExp"] = m->guild.exp;
    reply["guildNextExp"] = NextExp(m->guild.level);
    reply.update(DonationCounters(c, setting));
    return reply;
}

namespace {

// Shared by the free and the gem donation. The order is checks, payment, the player's counter,
// then the guild's experience and the member's contribution.
json Donate(FunctionCall& f, bool withGems) {
    Call& c = f.call;
    const game::SettingModel setting = Settings(c);
    const std::int64_t amount = withGems ? IntArg(f, "donateAmount") : 0;
    auto m = MembershipOf(c);
    if (!m) return Refused("not_guild_member");
    // members who joined lately wait before donating, so that hopping between guilds earns nothing
    if (!m->master) {
        // The master is exempt from the wait. The row is known to exist because MembershipOf found
        // the guild through it.
        auto st = c.store.Prepare("SELECT joined_at FROM guild_members WHERE player_id = ?");
        st.Bind(1, c.playerId).Step();
        if (c.nowSeconds() - st.Int(0) < setting.GuilFunctionCoolTime) return Refused("guild_join_time_not_enough");
    }
    PlayerState p = StateOf(c);
    if (withGems) {
        // Whole hundreds only, so that the division below loses nothing: 250 is refused, 300
        // accepted if the maximum allows it.
        if (amount <= 0 || amount % 100 != 0 || amount > setting.MaxGuildDonateValue) return Refused("invalid_donate_amount");
        // The limit is on the number of gem donations in a day, not on the gems given.
        if (p.gemDonations >= setting.LimitGuildDonate) return Refused("donate_limit");
        const std::int64_t gems = CurrencyAmount(c.store, c.playerId, "GE");
        if (gems < amount) return Refused("not_enough_gem");
        SetCurrencyAmount(c.store, c.playerId, "GE", gems - amount);
        ++p.gemDonations;
    } else {
        if (p.freeDonations >= 1) return Refused("donate_limit");
        ++p.freeDonations;
    }
    SaveState(c, c.playerId, p);
    // Experience is paid per hundred gems: 500 gems at a DonateEXPReward of 10 give 5 * 10 = 50.
    const std::int64_t added = withGems ? amount / 100 * setting.DonateEXPReward : setting.FreeDonateEXPReward;
    Guild g = m->guild;
    g.exp += added;
    g.score += added;
    // One donation can raise several levels. At level 1 with 90 experience, 250 more make 340: 100
    // go for level 2, 200 for level 3, and 40 remain of the 300 needed next. At the top level
    // experience just adds up. The score is not reduced by levelling, so it keeps ranking guilds
    // by all they received.
    while (g.level < setting.GuildMaxLevel && g.exp >= NextExp(g.level)) {
        g.exp -= NextExp(g.level);
        ++g.level;
    }
    c.store.Prepare("UPDATE guilds SET level = ?, exp = ?, score = ? WHERE group_id = ?")
        .Bind(1, g.level)
        .Bind(2, g.exp)
        .Bind(3, g.score)
        .Bind(4, g.groupId)
        .Run();
    c.store.Prepare("UPDATE guild_members SET contribution = contribution + ? WHERE player_id = ?")
        .Bind(1, added)
        .Bind(2, c.playerId)
        .Run();
    return {{"error", false}, {"guildLevel", g.level}, {"guildExp", g.exp}, {"guildNextExp", NextExp(g.level)}, {"addedExp", added}};
}

} // namespace

json GuildFreeDonate(FunctionCall& f) { return Donate(f, false); }
json GuildDonate(FunctionCall& f) { return Donate(f, true); }

// Any member may upgrade, paying from their own balance, while the relic's level belongs to the
// whole guild.
json GuildUpgradeRelic(FunctionCall& f) {
    Call& c = f.call;
    const std::string relicId = TextArg(f, "targetGuildRelicId");
    const std::int64_t count = IntArg(f, "upgradeCount", 1);
    // Thrown and not refused, like other malformed arguments. The bound also keeps the price
    // product small.
    if (count < 1 || count > 100) throw ScriptError("InvalidParams", "upgradeCount must be 1 to 100");
    auto m = MembershipOf(c);
    if (!m) return Refused("not_guild_member");
    const std::vector<game::GuildRelicInfoModel> rows = RelicRows(c);
    auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.Id == relicId; });
    if (row == rows.end() || row->Price < 0) return Refused("relic_not_found");
    // A relic that the guild never upgraded has no row and counts as level 0.
    std::int64_t level = 0;
    {
        auto st = c.store.Prepare("SELECT level FROM guild_relics WHERE group_id = ? AND relic_id = ?");
        st.Bind(1, m->guild.groupId).Bind(2, relicId);
        if (st.Step()) level = st.Int(0);
    }
    // All or nothing: at level 8 of 10, a count of 2 is accepted and a count of 3 refused, with no
    // partial upgrade.
    if (level + count > row->MaxLevel) return Refused("relic_max_level");
    // The price per level is flat and does not rise with the level; 3 levels at 50 cost 150. It is
    // computed in 64 bits.
    const std::int64_t price = std::int64_t{row->Price} * count;
    // the guild tokens are the player's server-held balance "GT", which the device reads back
    if (CurrencyAmount(c.store, c.playerId, "GT") < price) return Refused("not_enough_guild_token");
    AddCurrency(c, "GT", -price, "guild relic");
    c.store
        .Prepare("INSERT INTO guild_relics (group_id, relic_id, level) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT (group_id, relic_id) DO UPDATE SET level = ?3")
        .Bind(1, m->guild.groupId)
        .Bind(2, relicId)
        .Bind(3, level + count)
        .Run();
    // The reply carries all relics of the guild, not just the upgraded one.
    json relics = json::array();
    auto st = c.store.Prepare("SELECT relic_id, level FROM guild_relics WHERE group_id = ? ORDER BY relic_id");
    st.Bind(1, m->guild.groupId);
    while (st.Step()) {
        const std::string id = st.Text(0);
        auto info = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.Id == id; });
        // A relic whose row has gone from the balance table stays in the list with its level, but
        // with type 0 and never as complete, since its maximum is unknown.
        const bool known = info != rows.end();
        relics.push_back({{"Id", id},
                          {"IsMaxLevel", known && st.Int(1) >= info->MaxLevel},
                          {"Level", st.Int(1)},
                          {"RelicType", known ? info->RelicType : 0}});
    }
    // Serialized to text because the reply and the stored value both carry the list as a JSON
    // string, not as a nested object.
    const std::string relicList = json{{"GuildRelicList", relics}}.dump();
    SetReadOnlyValue(c.store, c.playerId, "guild_relic_data", relicList, c.nowSeconds());
    return {{"error", false}, {"guildRelicList", relicList}, {"requiredGuildToken", price}};
}

// Builds two parallel lists: the name at index i belongs to the entry with Position i. DisplayName
// holds the master's name, so the guild's own name has to travel in the second list.
json GuildGetRank(FunctionCall& f) {
    Call& c = f.call;
    json entries = json::array(), names = json::array();
    auto st = c.store.Prepare(std::string(kGuildColumns) + "ORDER BY score DESC, created_at LIMIT ?");
    st.Bind(1, kRankingRows);
    int position = 0;
    while (st.Step()) {
        Guild g = ReadGuild(st);
        entries.push_back({{"DisplayName", g.masterName}, {"Position", position++}, {"StatValue", g.score}});
        names.push_back(g.name);
    }
    json reply = {{"error", false}, {"guildRankList", entries}, {"guildNameList", names}};
    // The own guild is reported apart from the list, with a rank counted over all guilds, so it
    // has a place even when it falls outside the 100 rows.
    if (auto m = MembershipOf(c)) {
        reply["guildManagementData"] = Management(c.store, m->guild);
        reply["myGuildMasterName"] = m->guild.masterName;
        reply["myGuildRank"] = RankOf(c.store, m->guild);
        reply["myGuildScore"] = m->guild.score;
    } else {
        reply["guildManagementData"] = nullptr;
        // 0 is the first place, so -1 stands for having no guild.
        reply["myGuildRank"] = -1;
        reply["myGuildScore"] = 0;
    }
    return reply;
}

} // namespace server
