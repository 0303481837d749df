// Account deletion: a registration waits its time (a week, or the operator's server setting
// "account_deletion_wait_seconds"), during which the player may cancel it; then DeleteDueAccounts, run
// before every request, deletes the account. A member of a guild cannot register: the guild would lose a
// member, or its master, without a word.
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "server/Accounts.h"
#include "server/functions/Functions.h"

namespace server {

namespace {

// Tables of the player's account that go with it by their "player_id". The purchases and the gem ledger
// stay: they are the record of what was granted.
constexpr std::string_view kKeptTables[] = {"players", "logins", "purchases", "gem_ledger", "deletion_requests"};

std::vector<std::string> PlayerTables(Store& store) {
    std::vector<std::string> tables;
    for (std::string& name : store.TablesWithColumn("player_id"))
        if (std::find(std::begin(kKeptTables), std::end(kKeptTables), name) == std::end(kKeptTables))
            tables.push_back(std::move(name));
    return tables;
}

// The table names come from the schema itself, never from a request.
std::string Quoted(const std::string& identifier) {
    std::string out = "\"";
    for (char ch : identifier) out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return out + "\"";
}

void DeleteAccount(Store& store, const std::vector<std::string>& tables, const std::string& playerId) {
    for (const auto& table : tables)
        store.Prepare("DELETE FROM " + Quoted(table) + " WHERE player_id = ?").Bind(1, playerId).Run();
    store.Prepare("DELETE FROM email_links WHERE email_player_id = ? OR target_player_id = ?")
        .Bind(1, playerId)
        .Bind(2, playerId)
        .Run();
    store.Prepare("DELETE FROM refresh_tokens WHERE email_player_id = ?").Bind(1, playerId).Run();
    store.Prepare("UPDATE players SET deleted = 1, display_name = '', language = '' WHERE player_id = ?")
        .Bind(1, playerId)
        .Run();
    store.Prepare("DELETE FROM deletion_requests WHERE player_id = ?").Bind(1, playerId).Run();
}

nlohmann::json Done() { return {{"error", 0}}; }

constexpr std::int64_t kDefaultDeletionWaitSeconds = 7 * 24 * 3600;

std::int64_t DeletionWaitSeconds(Store& store) {
    auto st = store.Prepare("SELECT value FROM server_settings WHERE key = 'account_deletion_wait_seconds'");
    if (!st.Step()) return kDefaultDeletionWaitSeconds;
    try {
        const std::int64_t seconds = std::stoll(st.Text(0));
        return seconds >= 0 ? seconds : kDefaultDeletionWaitSeconds;
    } catch (const std::exception&) {
        return kDefaultDeletionWaitSeconds;
    }
}

bool InAGuild(Store& store, const std::string& playerId) {
    auto st = store.Prepare("SELECT 1 FROM guild_members WHERE player_id = ?");
    st.Bind(1, playerId);
    return st.Step();
}

// The player still belongs to a guild.
constexpr int kDeleteAccountErrorGuild = -10401;

} // namespace

int DeleteDueAccounts(Store& store, std::int64_t now) {
    std::vector<std::string> due;
    {
        // one who got into a guild during the wait (the game only lets a player in by cancelling) waits
        // until out of it, so that no guild loses its master to the job
        auto st = store.Prepare("SELECT player_id FROM deletion_requests WHERE due_at <= ? "
                                "AND player_id NOT IN (SELECT player_id FROM guild_members)");
        st.Bind(1, now);
        while (st.Step()) due.push_back(st.Text(0));
    }
    if (due.empty()) return 0;
    const auto tables = PlayerTables(store);
    for (const auto& playerId : due) DeleteAccount(store, tables, playerId);
    return static_cast<int>(due.size());
}

// A second registration keeps the first one's day.
nlohmann::json RegistDeletePlayerAccount(FunctionCall& f) {
    Call& c = f.call;
    if (InAGuild(c.store, c.playerId)) return {{"error", kDeleteAccountErrorGuild}};
    const std::int64_t now = c.nowSeconds();
    c.store
        .Prepare("INSERT INTO deletion_requests (player_id, registered_at, due_at) VALUES (?, ?, ?) "
                 "ON CONFLICT (player_id) DO NOTHING")
        .Bind(1, c.playerId)
        .Bind(2, now)
        .Bind(3, now + DeletionWaitSeconds(c.store))
        .Run();
    return Done();
}

nlohmann::json CancelDeletePlayerAccount(FunctionCall& f) {
    Call& c = f.call;
    c.store.Prepare("DELETE FROM deletion_requests WHERE player_id = ?").Bind(1, c.playerId).Run();
    return Done();
}

// {"error": 0, "isDelete"} and, while a deletion waits, "remainingTime" (seconds) and "deleteRigistTime"
// (Unix seconds of the registration).
nlohmann::json JoinToCheckDeletePlayerAccount(FunctionCall& f) {
    Call& c = f.call;
    auto st = c.store.Prepare("SELECT registered_at, due_at FROM deletion_requests WHERE player_id = ?");
    st.Bind(1, c.playerId);
    nlohmann::json out = Done();
    out["isDelete"] = st.Step();
    if (out["isDelete"].get<bool>()) {
        const std::int64_t left = std::clamp<std::int64_t>(st.Int(1) - c.nowSeconds(), 0,
                                                           std::numeric_limits<std::int32_t>::max());
        out["remainingTime"] = left;
        out["deleteRigistTime"] = st.Int(0);
    }
    return out;
}

} // namespace server
