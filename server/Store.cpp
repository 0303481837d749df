#include "server/Store.h"
#include "server/StoreSchema.h"
#include "server/WalCheckpoints.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string_view>
#include <unordered_map>

namespace server {

namespace {

// Each migration brings the schema from its index to the next version; append only, never edit one
// that has shipped.
constexpr std::array<std::string_view, 23> kMigrations{
    // 1: accounts, sign-in ids (hashed), sessions (hashed tickets), read-only data, profile tags,
    // virtual-currency balances
    R"sql(
    CREATE TABLE players (
        player_id TEXT PRIMARY KEY,
        created_at INTEGER NOT NULL,
        display_name TEXT NOT NULL DEFAULT '',
        banned INTEGER NOT NULL DEFAULT 0,
        deleted INTEGER NOT NULL DEFAULT 0,
        developer INTEGER NOT NULL DEFAULT 0,
        last_login_at INTEGER NOT NULL DEFAULT 0
    );
    CREATE TABLE logins (
        kind TEXT NOT NULL,
        login_hash TEXT NOT NULL,
        player_id TEXT NOT NULL REFERENCES players(player_id),
        PRIMARY KEY (kind, login_hash)
    );
    CREATE TABLE sessions (
        ticket_hash TEXT PRIMARY KEY,
        player_id TEXT NOT NULL REFERENCES players(player_id),
        expires_at INTEGER NOT NULL
    );
    CREATE INDEX sessions_expiry ON sessions(expires_at);
    CREATE TABLE read_only_data (
        player_id TEXT NOT NULL REFERENCES players(player_id),
        key TEXT NOT NULL,
        value TEXT NOT NULL,
        updated_at INTEGER NOT NULL,
        PRIMARY KEY (player_id, key)
    );
    CREATE TABLE profile_tags (
        player_id TEXT NOT NULL REFERENCES players(player_id),
        tag TEXT NOT NULL,
        PRIMARY KEY (player_id, tag)
    );
    CREATE TABLE currencies (
        player_id TEXT NOT NULL REFERENCES players(player_id),
        code TEXT NOT NULL,
        amount INTEGER NOT NULL,
        PRIMARY KEY (player_id, code)
    );
    )sql",
    // 2: item instances of the player inventory; the report log
    R"sql(
    CREATE TABLE items (
        instance_id TEXT PRIMARY KEY,
        player_id TEXT NOT NULL REFERENCES players(player_id),
        item_id TEXT NOT NULL,
        item_class TEXT NOT NULL DEFAULT '',
        catalog_version TEXT NOT NULL DEFAULT '',
        purchased_at INTEGER NOT NULL,
        remaining_uses INTEGER,
        custom_data TEXT NOT NULL DEFAULT '{}'
    );
    CREATE INDEX items_player ON items(player_id);
    CREATE TABLE report_log (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        player_id TEXT NOT NULL,
        function TEXT NOT NULL,
        at INTEGER NOT NULL,
        body TEXT NOT NULL
    );
    CREATE INDEX report_log_player ON report_log(player_id, id);
    )sql",
    // 3: unique display names, the profile language, chat tokens (hashed)
    R"sql(
    ALTER TABLE players ADD COLUMN language TEXT NOT NULL DEFAULT '';
    CREATE UNIQUE INDEX players_display_name ON players(display_name) WHERE display_name <> '';
    CREATE TABLE chat_tokens (
        token_hash TEXT PRIMARY KEY,
        player_id TEXT NOT NULL REFERENCES players(player_id),
        application_id TEXT NOT NULL,
        expires_at INTEGER NOT NULL
    );
    )sql",
    // 4: e-mail accounts: the address is a sign-in id (hashed in logins), the password an Argon2id hash
    R"sql(
    CREATE TABLE passwords (
        player_id TEXT PRIMARY KEY REFERENCES players(player_id),
        password_hash TEXT NOT NULL
    );
    )sql",
    // 5: the devices' push tokens
    R"sql(
    CREATE TABLE push_tokens (
        player_id TEXT NOT NULL REFERENCES players(player_id),
        platform TEXT NOT NULL,
        token TEXT NOT NULL,
        registered_at INTEGER NOT NULL,
        PRIMARY KEY (player_id, platform, token)
    );
    )sql",
    // 6: the player-data sync: each player's sync version and last settled gem change, the gem ledger
    // (every change a device reported, what reached the balance and why not all of it), and the stage
    // statistics a sync writes (ranked per virtual server)
    R"sql(
    CREATE TABLE sync_state (
        player_id TEXT PRIMARY KEY REFERENCES players(player_id),
        sync_version INTEGER NOT NULL,
        gem_change_version INTEGER NOT NULL,
        gem_settled_at INTEGER NOT NULL,
        gem_last_requested INTEGER NOT NULL DEFAULT 0,
        last_session_hash TEXT NOT NULL DEFAULT ''
    );
    CREATE TABLE gem_ledger (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        player_id TEXT NOT NULL REFERENCES players(player_id),
        at INTEGER NOT NULL,
        change_version INTEGER NOT NULL,
        requested INTEGER NOT NULL,
        applied INTEGER NOT NULL,
        balance_before INTEGER NOT NULL,
        balance_after INTEGER NOT NULL,
        note TEXT NOT NULL
    );
    CREATE INDEX gem_ledger_player ON gem_ledger(player_id, id);
    CREATE TABLE stage_statistics (
        player_id TEXT PRIMARY KEY REFERENCES players(player_id),
        server_id TEXT NOT NULL,
        stage_progress INTEGER NOT NULL,
        killed_mobs INTEGER NOT NULL,
        progress_value INTEGER NOT NULL,
        dps INTEGER NOT NULL,
        updated_at INTEGER NOT NULL
    );
    CREATE INDEX stage_statistics_stage ON stage_statistics(server_id, stage_progress DESC, killed_mobs DESC);
    CREATE INDEX stage_statistics_dps ON stage_statistics(server_id, dps DESC);
    )sql",
    // 7: the device sign-in's secret (hashed) beside its id, the operator's live settings, comeback claims
    R"sql(
    ALTER TABLE logins ADD COLUMN secret_hash TEXT;
    CREATE TABLE server_settings (
        key TEXT PRIMARY KEY,
        value TEXT NOT NULL
    );
    CREATE TABLE comeback_claims (
        player_id TEXT NOT NULL REFERENCES players(player_id),
        event_id TEXT NOT NULL,
        claimed_at INTEGER NOT NULL,
        PRIMARY KEY (player_id, event_id)
    );
    )sql",
    // 8: purchases of catalog items for virtual currency, with what each granted; the journal batches
    R"sql(
    CREATE TABLE purchases (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        player_id TEXT NOT NULL REFERENCES players(player_id),
        item_id TEXT NOT NULL,
        currency TEXT NOT NULL,
        price INTEGER NOT NULL,
        granted TEXT NOT NULL,
        at INTEGER NOT NULL
    );
    CREATE INDEX purchases_player ON purchases(player_id);
    CREATE TABLE journal_batches (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        player_id TEXT NOT NULL REFERENCES players(player_id),
        function TEXT NOT NULL,
        entries INTEGER NOT NULL,
        spent TEXT NOT NULL,
        at INTEGER NOT NULL
    );
    )sql",
    // 9: the daily-reward calendars: days claimed in the running round and the claims open, per kind
    R"sql(
    CREATE TABLE daily_reward_state (
        player_id TEXT NOT NULL REFERENCES players(player_id),
        kind INTEGER NOT NULL,
        claimed INTEGER NOT NULL,
        tickets INTEGER NOT NULL,
        ticket_day INTEGER NOT NULL,
        PRIMARY KEY (player_id, kind)
    );
    )sql",
    // 10: the device that was playing when the last sync was made, to know its resend after a restart
    R"sql(
    ALTER TABLE sync_state ADD COLUMN last_device_tag TEXT NOT NULL DEFAULT '';
    )sql",
    // 11: the day's entries, floors and the open battle of each battle mode (rune dungeon, purgatory,
    // each fallen-angel boss) per player
    R"sql(
    CREATE TABLE battle_mode_state (
        player_id TEXT NOT NULL REFERENCES players(player_id),
        mode TEXT NOT NULL,
        day INTEGER NOT NULL,
        entries INTEGER NOT NULL,
        unlocked INTEGER NOT NULL,
        cleared INTEGER NOT NULL,
        best INTEGER NOT NULL,
        open_since INTEGER NOT NULL,
        open_floor INTEGER NOT NULL,
        open_count INTEGER NOT NULL,
        open_cost INTEGER NOT NULL,
        PRIMARY KEY (player_id, mode)
    );
    )sql",
    // 12: guilds (the group id stays, the guild id is the master's), members, applicants, kicks, daily
    // donations, relics; chat bans, block lists and the chat log the moderators read
    R"sql(
    CREATE TABLE guilds (
        group_id TEXT PRIMARY KEY,
        guild_id TEXT NOT NULL UNIQUE,
        name TEXT NOT NULL,
        name_key TEXT NOT NULL UNIQUE,
        notice TEXT NOT NULL DEFAULT '',
        flag_index INTEGER NOT NULL DEFAULT 0,
        is_private INTEGER NOT NULL DEFAULT 0,
        required_stage INTEGER NOT NULL DEFAULT 1,
        level INTEGER NOT NULL DEFAULT 1,
        exp INTEGER NOT NULL DEFAULT 0,
        score INTEGER NOT NULL DEFAULT 0,
        master_name TEXT NOT NULL DEFAULT '',
        created_at INTEGER NOT NULL
    );
    CREATE TABLE guild_members (
        player_id TEXT PRIMARY KEY,
        group_id TEXT NOT NULL,
        name TEXT NOT NULL DEFAULT '',
        stage_progress INTEGER NOT NULL DEFAULT 0,
        last_seen INTEGER NOT NULL DEFAULT 0,
        contribution INTEGER NOT NULL DEFAULT 0,
        raid_score INTEGER NOT NULL DEFAULT 0,
        joined_at INTEGER NOT NULL
    );
    CREATE INDEX guild_members_by_group ON guild_members (group_id);
    CREATE TABLE guild_applicants (
        group_id TEXT NOT NULL,
        player_id TEXT NOT NULL,
        name TEXT NOT NULL DEFAULT '',
        stage_progress INTEGER NOT NULL DEFAULT 0,
        at INTEGER NOT NULL,
        PRIMARY KEY (group_id, player_id)
    );
    CREATE TABLE guild_kicks (
        group_id TEXT NOT NULL,
        player_id TEXT NOT NULL,
        name TEXT NOT NULL DEFAULT '',
        at INTEGER NOT NULL,
        PRIMARY KEY (group_id, player_id)
    );
    CREATE TABLE guild_player_state (
        player_id TEXT PRIMARY KEY,
        donation_day INTEGER NOT NULL DEFAULT -1,
        free_donations INTEGER NOT NULL DEFAULT 0,
        gem_donations INTEGER NOT NULL DEFAULT 0,
        left_at INTEGER NOT NULL DEFAULT 0
    );
    CREATE TABLE guild_relics (
        group_id TEXT NOT NULL,
        relic_id TEXT NOT NULL,
        level INTEGER NOT NULL,
        PRIMARY KEY (group_id, relic_id)
    );
    CREATE TABLE chat_bans (
        player_id TEXT PRIMARY KEY,
        banned_by TEXT NOT NULL,
        at INTEGER NOT NULL,
        evidence TEXT NOT NULL DEFAULT ''
    );
    CREATE TABLE chat_blocks (
        player_id TEXT NOT NULL,
        target_id TEXT NOT NULL,
        nickname TEXT NOT NULL DEFAULT '',
        at INTEGER NOT NULL,
        PRIMARY KEY (player_id, target_id)
    );
    CREATE TABLE chat_log (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        player_id TEXT NOT NULL,
        channel TEXT NOT NULL,
        text TEXT NOT NULL,
        at INTEGER NOT NULL
    );
    CREATE INDEX chat_log_by_player ON chat_log (player_id, id);
    )sql",
    // 13: the rewards the server limits: the day's playtime as credited by the server's clock, the free
    // gems of the day, growth-support claims, attendance days, the supply box's last collection, and
    // the grants of values the device keeps, held until a sync carried them
    R"sql(
    CREATE TABLE playtime_state (
        player_id TEXT PRIMARY KEY REFERENCES players(player_id),
        day TEXT NOT NULL,
        playtime INTEGER NOT NULL,
        position INTEGER NOT NULL,
        reported_at INTEGER NOT NULL
    );
    CREATE TABLE free_gem_state (
        player_id TEXT PRIMARY KEY REFERENCES players(player_id),
        day INTEGER NOT NULL,
        claimed INTEGER NOT NULL,
        next_at INTEGER NOT NULL
    );
    CREATE TABLE growth_support_claims (
        player_id TEXT NOT NULL REFERENCES players(player_id),
        reward_id TEXT NOT NULL,
        claimed_at INTEGER NOT NULL,
        PRIMARY KEY (player_id, reward_id)
    );
    CREATE TABLE attendance_state (
        player_id TEXT NOT NULL REFERENCES players(player_id),
        event TEXT NOT NULL,
        days INTEGER NOT NULL,
        last_day INTEGER NOT NULL,
        PRIMARY KEY (player_id, event)
    );
    CREATE TABLE supply_box_state (
        player_id TEXT PRIMARY KEY REFERENCES players(player_id),
        collected_at INTEGER NOT NULL,
        minutes_given INTEGER NOT NULL
    );
    CREATE TABLE pending_grants (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        player_id TEXT NOT NULL REFERENCES players(player_id),
        origin TEXT NOT NULL,
        item_id TEXT NOT NULL,
        amount TEXT NOT NULL,
        granted_at INTEGER NOT NULL,
        settled_at INTEGER
    );
    CREATE INDEX pending_grants_open ON pending_grants(player_id, settled_at);
    )sql",
    // 14: the store's orders granted, once each; a package sold per day or week waits unused until the
    // device uses it in the period it was bought in
    R"sql(
    CREATE TABLE store_orders (
        order_id TEXT PRIMARY KEY,
        player_id TEXT NOT NULL REFERENCES players(player_id),
        product_id TEXT NOT NULL,
        period INTEGER NOT NULL,
        used INTEGER NOT NULL,
        at INTEGER NOT NULL
    );
    CREATE INDEX store_orders_player ON store_orders(player_id, product_id);
    )sql",
    // 15: the two mailboxes (box 0 player mail, 1 system mail; count a decimal text), which mails of the
    // server's table each player got, every attachment taken; coupons and one-time rewards taken
    R"sql(
    CREATE TABLE mails (
        player_id TEXT NOT NULL REFERENCES players(player_id),
        box INTEGER NOT NULL,
        mail_id INTEGER NOT NULL,
        message TEXT NOT NULL,
        item_id TEXT NOT NULL,
        item_code TEXT NOT NULL,
        count TEXT NOT NULL,
        expires_at INTEGER NOT NULL,
        PRIMARY KEY (player_id, mail_id)
    );
    CREATE TABLE mail_deliveries (
        player_id TEXT NOT NULL REFERENCES players(player_id),
        mail_key TEXT NOT NULL,
        delivered_at INTEGER NOT NULL,
        PRIMARY KEY (player_id, mail_key)
    );
    CREATE TABLE mail_claims (
        id INTEGER PRIMARY KEY,
        player_id TEXT NOT NULL REFERENCES players(player_id),
        box INTEGER NOT NULL,
        mail_id INTEGER NOT NULL,
        item_id TEXT NOT NULL,
        item_code TEXT NOT NULL,
        count TEXT NOT NULL,
        at INTEGER NOT NULL
    );
    CREATE INDEX mail_claims_player ON mail_claims (player_id);
    CREATE TABLE coupon_redemptions (
        code TEXT NOT NULL,
        player_id TEXT NOT NULL REFERENCES players(player_id),
        at INTEGER NOT NULL,
        PRIMARY KEY (code, player_id)
    );
    CREATE TABLE one_time_reward_claims (
        code TEXT NOT NULL,
        player_id TEXT NOT NULL REFERENCES players(player_id),
        at INTEGER NOT NULL,
        PRIMARY KEY (code, player_id)
    );
    )sql",
    // 16: the battle modes: leaderboard statistics by name, server and version (season or day); the
    // sample rivals (numbered, 0 for a real player); each player's arena state with the one open battle
    // and the defence results; the tower deployments with their open battle and battle log
    R"sql(
    CREATE TABLE statistics (
        name TEXT NOT NULL,
        server_id TEXT NOT NULL,
        version INTEGER NOT NULL,
        player_id TEXT NOT NULL REFERENCES players(player_id),
        value INTEGER NOT NULL,
        updated_at INTEGER NOT NULL,
        PRIMARY KEY (name, server_id, version, player_id)
    );
    CREATE INDEX statistics_board ON statistics(name, server_id, version, value DESC, updated_at);
    ALTER TABLE players ADD COLUMN sample INTEGER NOT NULL DEFAULT 0;
    CREATE TABLE arena_state (
        player_id TEXT PRIMARY KEY REFERENCES players(player_id),
        playing_info TEXT NOT NULL,
        battle_opponent TEXT NOT NULL DEFAULT '',
        battle_started_at INTEGER NOT NULL DEFAULT 0,
        battle_step INTEGER NOT NULL DEFAULT 0,
        battle_won INTEGER NOT NULL DEFAULT 0,
        rewarded_season INTEGER NOT NULL DEFAULT 0,
        rewarded_day INTEGER NOT NULL DEFAULT 0
    );
    CREATE TABLE arena_defences (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        defender_id TEXT NOT NULL REFERENCES players(player_id),
        attacker_id TEXT NOT NULL REFERENCES players(player_id),
        defender_won INTEGER NOT NULL,
        at INTEGER NOT NULL
    );
    CREATE INDEX arena_defences_defender ON arena_defences(defender_id, id);
    CREATE TABLE tower_state (
        player_id TEXT PRIMARY KEY REFERENCES players(player_id),
        floor INTEGER NOT NULL DEFAULT 0,
        ends_at INTEGER NOT NULL DEFAULT 0,
        floor_since INTEGER NOT NULL DEFAULT 0,
        collected_gems REAL NOT NULL DEFAULT 0,
        collected_feathers REAL NOT NULL DEFAULT 0,
        collected_stones REAL NOT NULL DEFAULT 0,
        challenge_ready_at INTEGER NOT NULL DEFAULT 0,
        deploy_ready_at INTEGER NOT NULL DEFAULT 0,
        daily_day INTEGER NOT NULL DEFAULT 0,
        daily_deploys INTEGER NOT NULL DEFAULT 0,
        battle_opponent TEXT NOT NULL DEFAULT '',
        battle_started_at INTEGER NOT NULL DEFAULT 0,
        skip_floor INTEGER NOT NULL DEFAULT 0,
        battle_log TEXT NOT NULL DEFAULT '[]'
    );
    CREATE INDEX tower_state_floor ON tower_state(floor);
    )sql",
    // 17: account deletions waiting for their day; which account each e-mail account reaches, the
    // remembered e-mail sign-ins (hashed refresh tokens) and the password-recovery codes (hashed)
    R"sql(
    CREATE TABLE deletion_requests (
        player_id TEXT PRIMARY KEY REFERENCES players(player_id),
        registered_at INTEGER NOT NULL,
        due_at INTEGER NOT NULL
    );
    CREATE INDEX deletion_requests_due ON deletion_requests(due_at);
    CREATE TABLE email_links (
        email_player_id TEXT PRIMARY KEY REFERENCES players(player_id),
        target_player_id TEXT NOT NULL REFERENCES players(player_id)
    );
    CREATE TABLE refresh_tokens (
        token_hash TEXT PRIMARY KEY,
        email_player_id TEXT NOT NULL REFERENCES players(player_id),
        created_at INTEGER NOT NULL
    );
    CREATE INDEX refresh_tokens_player ON refresh_tokens(email_player_id);
    CREATE TABLE password_resets (
        player_id TEXT PRIMARY KEY REFERENCES players(player_id),
        code_hash TEXT NOT NULL,
        expires_at INTEGER NOT NULL
    );
    )sql",
    // 18: the raid rooms (host, index, members with their reports), the day's raid entries and each
    // host's last room index, the raid rewards the settlement granted until the device was told, the
    // guild-raid scores per guild and season, each member's season score, the season rewards claimed
    R"sql(
    CREATE TABLE raid_rooms (
        host_id TEXT NOT NULL,
        raid_index INTEGER NOT NULL,
        type INTEGER NOT NULL,
        group_id TEXT NOT NULL DEFAULT '',
        floor INTEGER NOT NULL DEFAULT 1,
        season INTEGER NOT NULL DEFAULT 0,
        opened_at INTEGER NOT NULL,
        started_at INTEGER NOT NULL DEFAULT -1,
        settled INTEGER NOT NULL DEFAULT 0,
        PRIMARY KEY (host_id, raid_index)
    );
    CREATE TABLE raid_members (
        host_id TEXT NOT NULL,
        raid_index INTEGER NOT NULL,
        player_id TEXT NOT NULL,
        joined_order INTEGER NOT NULL,
        state INTEGER NOT NULL DEFAULT 0,
        at_start INTEGER NOT NULL DEFAULT 0,
        left_at_start INTEGER NOT NULL DEFAULT 0,
        score TEXT NOT NULL DEFAULT '0',
        wants_reward INTEGER NOT NULL DEFAULT 0,
        PRIMARY KEY (host_id, raid_index, player_id)
    );
    CREATE INDEX raid_members_by_player ON raid_members (player_id);
    CREATE TABLE raid_players (
        player_id TEXT NOT NULL,
        type INTEGER NOT NULL,
        day INTEGER NOT NULL,
        entries INTEGER NOT NULL,
        last_index INTEGER NOT NULL,
        PRIMARY KEY (player_id, type)
    );
    CREATE TABLE raid_refresh (
        player_id TEXT PRIMARY KEY,
        refresh_hour INTEGER NOT NULL,
        refresh_day INTEGER NOT NULL
    );
    CREATE TABLE raid_rewards (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        player_id TEXT NOT NULL,
        type INTEGER NOT NULL,
        host_id TEXT NOT NULL,
        raid_index INTEGER NOT NULL,
        reward TEXT NOT NULL,
        told INTEGER NOT NULL DEFAULT 0
    );
    CREATE INDEX raid_rewards_by_player ON raid_rewards (player_id, told);
    CREATE TABLE guild_raid_scores (
        group_id TEXT NOT NULL,
        season INTEGER NOT NULL,
        score INTEGER NOT NULL,
        PRIMARY KEY (group_id, season)
    );
    CREATE INDEX guild_raid_scores_by_season ON guild_raid_scores (season, score);
    CREATE TABLE guild_raid_player_scores (
        player_id TEXT NOT NULL,
        group_id TEXT NOT NULL,
        season INTEGER NOT NULL,
        score INTEGER NOT NULL,
        PRIMARY KEY (player_id, group_id, season)
    );
    CREATE TABLE guild_raid_claims (
        claimant TEXT NOT NULL,
        season INTEGER NOT NULL,
        PRIMARY KEY (claimant, season)
    );
    )sql",
    // 19: hot-time drops paid from the synced record, per UTC day and currency; naming-title rewards
    // paid once per title
    R"sql(
    CREATE TABLE hot_time_credits (
        player_id TEXT NOT NULL REFERENCES players(player_id),
        day INTEGER NOT NULL,
        currency TEXT NOT NULL,
        amount INTEGER NOT NULL,
        PRIMARY KEY (player_id, day, currency)
    );
    CREATE TABLE title_reward_claims (
        player_id TEXT NOT NULL REFERENCES players(player_id),
        title_index INTEGER NOT NULL,
        item_code TEXT NOT NULL,
        count INTEGER NOT NULL,
        at INTEGER NOT NULL,
        PRIMARY KEY (player_id, title_index)
    );
    )sql",
    // 20: the sessions of one account (bounded), and the counters of rate-limited requests per window
    R"sql(
    CREATE INDEX sessions_player ON sessions(player_id);
    CREATE TABLE request_counts (
        bucket TEXT PRIMARY KEY,
        window_start INTEGER NOT NULL,
        count INTEGER NOT NULL
    );
    CREATE INDEX request_counts_window ON request_counts(window_start);
    )sql",
    // 21: the arena rivals the match boards served each player, and when; the progress the server counts
    // of its own functions for the achievements
    R"sql(
    CREATE TABLE arena_match_lists (
        player_id TEXT NOT NULL,
        opponent_id TEXT NOT NULL,
        served_at INTEGER NOT NULL,
        PRIMARY KEY (player_id, opponent_id)
    );
    CREATE TABLE progress_counts (
        player_id TEXT NOT NULL,
        counter TEXT NOT NULL,
        count INTEGER NOT NULL,
        PRIMARY KEY (player_id, counter)
    );
    )sql",
    // 22: a player's mails by their end, so that a sign-in finds mail past its day of grace in one step
    // however full the boxes are
    R"sql(
    CREATE INDEX mails_expiry ON mails(player_id, expires_at);
    )sql",
    // 23: the recent lines of the players' chat channels, kept for their next followers after a restart
    R"sql(
    CREATE TABLE chat_history (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        channel TEXT NOT NULL,
        sender TEXT NOT NULL,
        sender_name TEXT NOT NULL DEFAULT '',
        sender_rank INTEGER NOT NULL DEFAULT 0,
        text TEXT NOT NULL,
        at INTEGER NOT NULL
    );
    CREATE INDEX chat_history_by_channel ON chat_history (channel, id);
    )sql",
};

// What is full and where, for the operator or the player who must make room.
std::string NoSpaceOn(const std::filesystem::path& file) {
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(file, ec);
    return "no space is left on the disk that holds " + (ec ? file : absolute).parent_path().string();
}

// The failure's kind by SQLite's code: a file that is no database or is damaged, a disk with no room
// left (SQLite reports some writes it could not make as input-output errors), or any other.
[[noreturn]] void Throw(sqlite3* db, int code, const std::string& text) {
    const int primary = code & 0xff;
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) throw StoreDamaged(text);
    const int system = db ? sqlite3_system_errno(db) : 0;
    if (primary == SQLITE_FULL || (primary == SQLITE_IOERR && (system == ENOSPC || system == EDQUOT))) {
        const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
        if (file && *file) throw StoreFull(std::string(file) + ": " + NoSpaceOn(file) + " (" + text + ")");
        throw StoreFull(text);
    }
    throw StoreError(text);
}

[[noreturn]] void Fail(sqlite3* db, std::string_view what) {
    Throw(db, db ? sqlite3_extended_errcode(db) : SQLITE_NOMEM,
          std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "no database"));
}

// The failure of opening the file, of the same kind, naming the file, and for a full disk where it is.
[[noreturn]] void RethrowFor(const std::filesystem::path& file, const StoreError& e) {
    const std::string text = file.string() + ": " + e.what();
    if (dynamic_cast<const StoreDamaged*>(&e)) throw StoreDamaged(text);
    if (dynamic_cast<const StoreFull*>(&e)) {
        if (std::string_view(e.what()).find("no space is left") != std::string_view::npos) throw StoreFull(e.what());
        throw StoreFull(file.string() + ": " + NoSpaceOn(file) + " (" + e.what() + ")");
    }
    throw StoreError(text);
}

class SqliteStatement final : public StatementEngine {
public:
    /// A statement of its own, finalised when its use ends.
    SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
        if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &st_, nullptr) != SQLITE_OK)
            Fail(db_, "prepare");
        parameters_ = sqlite3_bind_parameter_count(st_);
    }
    /// One the connection keeps prepared: each use ends in a reset, and it waits for the next.
    struct Kept {};
    SqliteStatement(sqlite3* db, std::string_view sql, Kept) : SqliteStatement(db, sql) { kept_ = true; }
    ~SqliteStatement() override { sqlite3_finalize(st_); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool inUse() const { return inUse_; }
    SqliteStatement* Borrow() {
        inUse_ = true;
        return this;
    }
    void Release() override {
        if (!kept_) {
            delete this;
            return;
        }
        EndRun();
        inUse_ = false;
    }

    void Bind(int index, std::int64_t value) override {
        if (sqlite3_bind_int64(st_, index, value) != SQLITE_OK) Fail(db_, "bind");
        Bound(index);
    }
    void Bind(int index, double value) override {
        if (sqlite3_bind_double(st_, index, value) != SQLITE_OK) Fail(db_, "bind");
        Bound(index);
    }
    // The text is copied into the statement's own buffer of the parameter and lent to SQLite as it
    // stands: SQLite's own copy took an allocation and a free at every binding.
    void Bind(int index, std::string_view text) override {
        int rc;
        if (index >= 1 && index <= parameters_) {
            // made at once for every parameter, never moved: SQLite holds on to the texts inside
            if (texts_.empty()) texts_.resize(static_cast<size_t>(parameters_));
            std::string& kept = texts_[static_cast<size_t>(index - 1)];
            kept.assign(text.data(), text.size());
            rc = sqlite3_bind_text64(st_, index, kept.data(), kept.size(), SQLITE_STATIC, SQLITE_UTF8);
        } else {
            rc = sqlite3_bind_text64(st_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        if (rc != SQLITE_OK) Fail(db_, "bind");
        Bound(index);
    }
    void BindNull(int index) override {
        if (sqlite3_bind_null(st_, index) != SQLITE_OK) Fail(db_, "bind");
        Bound(index);
    }
    bool Step() override {
        if (!stepped_) {
            stepped_ = true;
            // what an earlier run bound and this one did not is null, as on a fresh statement
            for (std::uint64_t stale = holding_ & ~bound_; stale; stale &= stale - 1)
                sqlite3_bind_null(st_, std::countr_zero(stale) + 1);
            holding_ = bound_;
        }
        int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        Fail(db_, "step");
    }
    void Reset() override { EndRun(); }
    std::int64_t Int(int column) const override { return sqlite3_column_int64(st_, column); }
    double Real(int column) const override { return sqlite3_column_double(st_, column); }
    std::string Text(int column) const override {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st_, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(st_, column))) : std::string();
    }
    bool TextIs(int column, std::string_view expected) const override {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st_, column));
        return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(st_, column))) == expected
                    : expected.empty();
    }
    bool IsNull(int column) const override { return sqlite3_column_type(st_, column) == SQLITE_NULL; }
    // SQLite counts BEGIN, SAVEPOINT, RELEASE and the like as reading
    bool OnlyReads() const override {
        if (!sqlite3_stmt_readonly(st_)) return false;
        std::string_view sql = sqlite3_sql(st_);
        while (!sql.empty() && std::isspace(static_cast<unsigned char>(sql.front()))) sql.remove_prefix(1);
        for (std::string_view control : {"BEGIN", "COMMIT", "END", "ROLLBACK", "SAVEPOINT", "RELEASE"}) {
            if (sql.size() >= control.size() &&
                std::equal(control.begin(), control.end(), sql.begin(),
                           [](char a, char b) { return a == std::toupper(static_cast<unsigned char>(b)); }))
                return false;
        }
        return true;
    }

private:
    void Bound(int index) {
        if (index >= 1 && index <= 64) bound_ |= std::uint64_t{1} << (index - 1);
    }
    // A run's bound values stay until the next run binds over them: clearing every parameter at each
    // end of a run cost more than the values it let go. Step nulls those the next run leaves unbound.
    // A statement of more parameters than the marks hold is cleared whole.
    void EndRun() {
        sqlite3_reset(st_);
        if (parameters_ > 64) {
            sqlite3_clear_bindings(st_);
            holding_ = 0;
        } else {
            holding_ |= bound_;
        }
        bound_ = 0;
        stepped_ = false;
    }

    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
    int parameters_ = 0;
    bool kept_ = false;
    bool inUse_ = false;
    bool stepped_ = false;
    std::uint64_t bound_ = 0;   // parameters bound in this run
    std::uint64_t holding_ = 0; // parameters still holding a value of an earlier run
    std::vector<std::string> texts_; // the bound texts, by parameter, while SQLite holds them
};

class SqliteEngine final : public StoreEngine {
public:
    SqliteEngine(const std::filesystem::path& file, bool readOnly);
    ~SqliteEngine() override {
        copies_.reset();
        kept_.clear();
        if (db_) sqlite3_close(db_);
    }

    StatementHandle Prepare(std::string_view sql) override;
    void Exec(std::string_view sql) override;
    void Begin() override { Prepare(readOnly_ ? "BEGIN" : "BEGIN IMMEDIATE")->Step(); }
    void Commit() override { Prepare("COMMIT")->Step(); }
    void Rollback() override { Prepare("ROLLBACK")->Step(); }
    int Changes() const override { return sqlite3_changes(db_); }
    int SchemaVersion() const override { return version_; }
    std::vector<std::string> TablesWithColumn(std::string_view column) override {
        auto st = Prepare("SELECT m.name FROM sqlite_master m WHERE m.type = 'table' AND EXISTS "
                          "(SELECT 1 FROM pragma_table_info(m.name) p WHERE p.name = ?)");
        st->Bind(1, column);
        std::vector<std::string> tables;
        while (st->Step()) tables.push_back(st->Text(0));
        return tables;
    }

    const std::uint64_t* WritesTo(std::string_view table) override {
        for (const auto& watched : watched_)
            if (watched->table == table) return &watched->writes;
        watched_.push_back(std::make_unique<Watched>(Watched{std::string(table), 0}));
        sqlite3_update_hook(db_, &SqliteEngine::Written, this);
        return &watched_.back()->writes;
    }

private:
    using Kept = SqliteStatement;
    struct Watched {
        std::string table;
        std::uint64_t writes;
    };
    // SQLite tells every row a statement inserts, changes or deletes, but for deletions of whole tables
    static void Written(void* engine, int, const char*, const char* table, sqlite3_int64) {
        for (const auto& watched : static_cast<SqliteEngine*>(engine)->watched_)
            if (std::strcmp(watched->table.c_str(), table) == 0) ++watched->writes;
    }
    struct Recent {
        const char* data = nullptr;
        const std::string* text = nullptr; // the kept statement's key
        Kept* kept = nullptr;
    };
    Kept& KeptFor(std::string_view sql);
    void Open(const std::filesystem::path& file, int flags);
    void Migrate();
    int ReadVersion() {
        SqliteStatement read(db_, "PRAGMA user_version");
        return read.Step() ? static_cast<int>(read.Int(0)) : 0;
    }

    sqlite3* db_ = nullptr;
    bool readOnly_ = false;
    int version_ = 0;
    // by the statement's text, hashed once rather than compared along the long prefixes statements share
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, std::unique_ptr<Kept>, TextHash, std::equal_to<>> kept_;
    std::array<Recent, 128> recent_{};
    std::unique_ptr<WalCheckpoints> copies_; // a file's writer only
    std::vector<std::unique_ptr<Watched>> watched_;
};

void SqliteEngine::Open(const std::filesystem::path& file, int flags) {
    // SQLite's memory statistics, which nothing reads, take one lock at every allocation of every
    // connection: the readers and the writer would queue on it. Only before the library's first use.
    static const int noStatistics = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    (void)noStatistics;
    // a connection serves one thread at a time (the writer under the server's lock, a reader under its
    // lease), so SQLite's own lock around every call of it would only be taken and let go
    if (sqlite3_open_v2(file.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        const int code = db_ ? sqlite3_extended_errcode(db_) : SQLITE_NOMEM;
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        Throw(nullptr, code, "open " + file.string() + ": " + message);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kSqliteBusyMs);
}

SqliteEngine::SqliteEngine(const std::filesystem::path& file, bool readOnly) : readOnly_(readOnly) {
    if (readOnly) {
        if (file == ":memory:") throw StoreError("a private memory database has no second connection");
        Open(file, SQLITE_OPEN_READONLY);
        try {
            version_ = ReadVersion();
        } catch (...) {
            sqlite3_close(db_);
            db_ = nullptr;
            throw;
        }
        return;
    }
    const bool inMemory = file == ":memory:";
    Open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    try {
        // a file the server cannot write would open and then fail every request
        if (sqlite3_db_readonly(db_, "main") == 1) throw StoreError("the file is read-only");
        Exec("PRAGMA foreign_keys = ON");
        if (!inMemory) {
            SqliteStatement wal(db_, "PRAGMA journal_mode = WAL");
            if (!wal.Step() || wal.Text(0) != "wal") throw StoreError("the database refuses the write-ahead log");
            // damaged pages would be read and written on until a request met them
            std::string fault;
            try {
                SqliteStatement check(db_, "PRAGMA quick_check");
                while (check.Step() && fault.size() < 400) {
                    const std::string line = check.Text(0);
                    if (line == "ok") break;
                    fault += (fault.empty() ? "" : "; ") + line;
                }
            } catch (const StoreDamaged& e) {
                fault = e.what();
            }
            if (!fault.empty()) throw StoreDamaged("the database is damaged: " + fault);
        }
        // every request commits once; NORMAL keeps WAL commits durable across a crash of this process
        Exec("PRAGMA synchronous = NORMAL");
        // the pages a request's savepoint keeps to roll back to stay in memory rather than spill
        // into a file of their own
        Exec("PRAGMA temp_store = MEMORY");
        Migrate();
        if (!inMemory) copies_ = std::make_unique<WalCheckpoints>(db_, file);
    } catch (const StoreError& e) {
        kept_.clear();
        recent_ = {};
        sqlite3_close(db_);
        db_ = nullptr;
        if (inMemory) throw;
        RethrowFor(file, e);
    } catch (...) {
        kept_.clear();
        recent_ = {};
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

// SQLite keeps the schema version in the file's header (user_version).
void SqliteEngine::Migrate() {
    version_ = ReadVersion();
    MigrateSchema(*this, version_, [this](std::string_view migration, int next) {
        Exec(migration);
        Exec("PRAGMA user_version = " + std::to_string(next));
    });
}

SqliteEngine::Kept& SqliteEngine::KeptFor(std::string_view sql) {
    // most texts are literals, asked for again at the same address: a slot by address finds them without
    // hashing the whole text, and its text is still compared, since another text may come to lie there
    Recent& recent = recent_[(reinterpret_cast<std::uintptr_t>(sql.data()) >> 3) % recent_.size()];
    if (recent.kept && recent.data == sql.data() && *recent.text == sql) return *recent.kept;
    auto it = kept_.find(sql);
    if (it == kept_.end()) {
        it = kept_.emplace(std::string(sql), std::make_unique<Kept>(db_, sql, SqliteStatement::Kept{})).first;
    }
    recent = {sql.data(), &it->first, it->second.get()};
    return *it->second;
}

StatementHandle SqliteEngine::Prepare(std::string_view sql) {
    Kept& kept = KeptFor(sql);
    // a statement still in use further up (the same query while its rows are read) gets a fresh copy
    if (kept.inUse()) return StatementHandle(new SqliteStatement(db_, sql));
    return StatementHandle(kept.Borrow());
}

void SqliteEngine::Exec(std::string_view sql) {
    std::string text(sql);
    char* error = nullptr;
    if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        Throw(db_, sqlite3_extended_errcode(db_), "exec: " + message);
    }
}

} // namespace

std::span<const std::string_view> StoreMigrations() { return kMigrations; }

void MigrateSchema(StoreEngine& engine, int& version, const std::function<void(std::string_view migration, int next)>& apply) {
    const int latest = static_cast<int>(kMigrations.size());
    if (version > latest)
        throw StoreError("the database has schema version " + std::to_string(version) + ", newer than this server's " +
                         std::to_string(latest));
    while (version < latest) {
        engine.Begin();
        try {
            apply(kMigrations[static_cast<size_t>(version)], version + 1);
            engine.Commit();
        } catch (...) {
            try {
                engine.Rollback();
            } catch (...) {
            }
            throw;
        }
        ++version;
    }
}

std::unique_ptr<StoreEngine> OpenSqliteEngine(const std::filesystem::path& file, bool readOnly) {
    return std::make_unique<SqliteEngine>(file, readOnly);
}

bool Store::IsPostgres(const std::filesystem::path& location) {
    const std::string& text = location.native();
    return text.starts_with("postgresql://") || text.starts_with("postgres://");
}

Store::Store(const std::filesystem::path& location)
    : engine_(IsPostgres(location) ? OpenPostgresEngine(location.native(), false) : OpenSqliteEngine(location, false)) {}

Store::Store(const std::filesystem::path& location, ReadOnly)
    : engine_(IsPostgres(location) ? OpenPostgresEngine(location.native(), true) : OpenSqliteEngine(location, true)) {}

Store::~Store() = default;

int Store::LatestSchemaVersion() { return static_cast<int>(kMigrations.size()); }

namespace {

// An open descriptor of the file to lock: a file another user made serves as well for reading, since the
// lock needs no write.
int OpenToLock(const std::string& file) {
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EACCES) fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    return fd;
}

} // namespace

// The locks are the kernel's, so that they end with the process however that ends. One is on the
// database file itself, so that a link to it (symbolic or hard) finds it held: flock, which the kernel
// keeps apart from SQLite's own record locks, and which no close of SQLite's descriptors drops. The other
// is the lock file beside the file's real path, which servers before this one took.
DatabaseLock::DatabaseLock(const std::filesystem::path& file) {
    if (file == ":memory:" || Store::IsPostgres(file)) return;
    std::error_code ec;
    std::filesystem::path real = std::filesystem::weakly_canonical(file, ec);
    if (ec) real = file;
    const std::string lockFile = real.string() + "-lock";
    for (const std::string& locked : {real.string(), lockFile}) {
        const int fd = OpenToLock(locked);
        if (fd < 0)
            throw StoreError(file.string() + ": cannot open " + (locked == lockFile ? "its lock file " : "") + locked +
                             " to lock it: " + std::strerror(errno));
        fds_.push_back(fd);
        if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            Release();
            if (error == EWOULDBLOCK)
                throw StoreError(file.string() + ": another server is already using this database (" + locked +
                                 " is locked)");
            throw StoreError(file.string() + ": cannot lock " + locked + ": " + std::strerror(error));
        }
    }
}

void DatabaseLock::Release() {
    for (const int fd : fds_) ::close(fd);
    fds_.clear();
}

DatabaseLock::~DatabaseLock() { Release(); }

StoreReaders::Lease StoreReaders::Take() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            auto store = std::move(idle_.back());
            idle_.pop_back();
            return Lease(*this, std::move(store));
        }
    }
    return Lease(*this, std::make_unique<Store>(file_, Store::ReadOnly{}));
}

StoreReaders::Lease::~Lease() {
    // the few a busy moment opened beyond the usual are closed again
    constexpr size_t kKeptIdle = 32;
    if (!store_) return;
    std::lock_guard lock(owner_->mutex_);
    if (owner_->idle_.size() < kKeptIdle) owner_->idle_.push_back(std::move(store_));
}

} // namespace server
