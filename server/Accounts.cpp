/*
 * Keeps accounts in the store: login ids, passwords, sessions, chat tokens, request counts and the
 * data of each player. Ids, tickets and tokens are stored and looked up by hash, so a caller gets
 * the plain ticket or token once, when it is made. Slow password hashing is split off: a request
 * that needs it leaves a job in PasswordWork and throws, and finds the result when it asks again.
 * PasswordGate bounds how many such jobs run and wait, and counts failed sign-ins in memory. A
 * sign-in reads the account and its session room in one query, and OpenSession uses that room to
 * drop surplus sessions.
 */
#include "server/Accounts.h"

#include <sodium.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <stdexcept>
#include <thread>

#ifdef __linux__
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <nlohmann/json.hpp>

#include "server/Call.h"
#include "server/Crypto.h"
#include "server/Server.h"
#include "server/TitleData.h"

namespace server {

namespace {

// The kind is part of the hashed text, so the same id under two kinds gives two hashes. Each
// lookup and write of a login goes through here; a change to the format would make the stored
// logins unfindable.
std::string LoginHash(std::string_view kind, std::string_view loginId) {
    std::string text(kind);
    text.push_back('\n');
    text.append(loginId);
    return Sha256Hex(text);
}

// The device secrets are 32 random bytes: a plain hash keeps them as safe as a slow one would.
std::string SecretHash(std::string_view secret) {
    // The prefix sets these hashes apart from the plain Sha256Hex of the same text, which tickets
    // and tokens use.
    std::string text("device-secret\n");
    text.append(secret);
    return Sha256Hex(text);
}

// The starting kit: read-only records (objects stored as their JSON text, their "TimeStamp" set to the
// creation time so that no older device copy wins over them) and currency balances.
void GiveStartingKit(Store& store, const TitleData& title, const std::string& playerId, std::int64_t now) {
    auto it = title.tables.find("new_player");
    if (it == title.tables.end()) return;
    // Parsing without exceptions gives a discarded value for broken text. That is no object, so
    // the player then starts without a kit, just as when the table is absent.
    nlohmann::json kit = nlohmann::json::parse(it->second, nullptr, false);
    if (!kit.is_object()) return;
    if (auto data = kit.find("read_only"); data != kit.end() && data->is_object()) {
        for (auto& [key, value] : data->items()) {
            if (value.is_object() && value.contains("TimeStamp")) value["TimeStamp"] = static_cast<double>(now);
            // A JSON string is stored bare, without its quotes; any other value is stored as its
            // JSON text, so 5 becomes "5" and an object keeps its braces.
            SetReadOnlyValue(store, playerId, key, value.is_string() ? value.get<std::string>() : value.dump(), now);
        }
    }
    if (auto money = kit.find("currencies"); money != kit.end() && money->is_object()) {
        auto st = store.Prepare("INSERT INTO currencies (player_id, code, amount) VALUES (?, ?, ?)");
        for (const auto& [code, amount] : money->items()) {
            // Amounts such as 10.5 or "10" are skipped, not rounded or converted.
            if (!amount.is_number_integer()) continue;
            st.Bind(1, playerId).Bind(2, code).Bind(3, amount.get<std::int64_t>()).Run();
            // The statement is used again for the next currency and has to be reset before it is
            // bound anew.
            st.Reset();
        }
    }
}

} // namespace

std::optional<std::string> FindLogin(Store& store, std::string_view kind, std::string_view loginId) {
    auto st = store.Prepare("SELECT player_id FROM logins WHERE kind = ? AND login_hash = ?");
    st.Bind(1, kind).Bind(2, LoginHash(kind, loginId));
    if (!st.Step()) return std::nullopt;
    return st.Text(0);
}

// Unset and Differs are kept apart, so the caller can tell a login that has no secret yet from one
// given the wrong secret. The sizes are compared first because sodium_memcmp reads the same length
// from both sides; its time does not depend on where they differ.
SecretCheck CheckSecret(const std::optional<std::string>& keptHash, std::string_view secret) {
    if (!keptHash) return SecretCheck::Unset;
    const std::string given = SecretHash(secret);
    return keptHash->size() == given.size() && sodium_memcmp(keptHash->data(), given.data(), given.size()) == 0
               ? SecretCheck::Matches
               : SecretCheck::Differs;
}

// Changes nothing, and reports nothing, when the login does not exist; add the login first.
void SetLoginSecret(Store& store, std::string_view kind, std::string_view loginId, std::string_view secret) {
    store.Prepare("UPDATE logins SET secret_hash = ? WHERE kind = ? AND login_hash = ?")
        .Bind(1, SecretHash(secret))
        .Bind(2, kind)
        .Bind(3, LoginHash(kind, loginId))
        .Run();
}

// A plain insert, for an id that FindLogin did not find. MoveLogin is the one that also takes over
// an existing row.
void AddLogin(Store& store, std::string_view kind, std::string_view loginId, const std::string& playerId) {
    store.Prepare("INSERT INTO logins (kind, login_hash, player_id) VALUES (?, ?, ?)")
        .Bind(1, kind)
        .Bind(2, LoginHash(kind, loginId))
        .Bind(3, playerId)
        .Run();
}

void MoveLogin(Store& store, std::string_view kind, std::string_view loginId, const std::string& playerId) {
    store
        .Prepare("INSERT INTO logins (kind, login_hash, player_id) VALUES (?, ?, ?) "
                 "ON CONFLICT (kind, login_hash) DO UPDATE SET player_id = excluded.player_id")
        .Bind(1, kind)
        .Bind(2, LoginHash(kind, loginId))
        .Bind(3, playerId)
        .Run();
}

// The player is part of the condition, so an id linked to someone else is left in place and the
// answer is false.
bool RemoveLogin(Store& store, std::string_view kind, std::string_view loginId, const std::string& playerId) {
    store.Prepare("DELETE FROM logins WHERE kind = ? AND login_hash = ? AND player_id = ?")
        .Bind(1, kind)
        .Bind(2, LoginHash(kind, loginId))
        .Bind(3, playerId)
        .Run();
    // Counts the rows of the delete just run, so no other statement may come between.
    return store.Changes() > 0;
}

// The result is libsodium's text form, which carries the salt and the cost limits. Two hashes of
// one password therefore differ, and PasswordMatches needs no cheap flag to check either cost.
// Throws when libsodium cannot start or the memory for the hash is lacking.
std::string HashPassword(std::string_view password, bool cheap) {
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium cannot start");
    char hash[crypto_pwhash_STRBYTES];
    const auto ops = cheap ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
    const auto mem = cheap ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
    if (crypto_pwhash_str(hash, password.data(), password.size(), ops, mem) != 0)
        throw std::runtime_error("not enough memory to hash a password");
    return hash;
}

bool PasswordMatches(std::string_view hash, std::string_view password) {
    std::string text(hash); // NUL-terminated for libsodium
    return crypto_pwhash_str_verify(text.c_str(), password.data(), password.size()) == 0;
}

namespace {

// The hash an unknown account's password is checked against: made the way every stored one is, of a
// password no one knows, so that the check takes the time a real one does.
const std::string& DummyHash(bool cheap) {
    // One hash per cost, each made at its first use and kept for the life of the process. The cost
    // has to equal that of the stored hashes, or the time of the answer would tell a known account
    // from an unknown one.
    if (cheap) {
        static const std::string least = HashPassword(RandomHex(16), true);
        return least;
    }
    static const std::string costly = HashPassword(RandomHex(16), false);
    return costly;
}

bool Matches(const std::string& hash, std::string_view password, bool cheap) {
    // An empty hash stands for no account or no password. The work is done all the same, its
    // result is dropped and the answer is false.
    if (hash.empty()) {
        PasswordMatches(DummyHash(cheap), password);
        return false;
    }
    return PasswordMatches(hash, password);
}

} // namespace

// Shared by the caller waiting in Run and the thread that works on it; state changes under the
// gate's mutex. work points at the caller's function, which stays valid because Run returns only
// when the job is done or was taken out of the queue.
struct PasswordGate::Job {
    enum class State { Waiting, Running, Done } state = State::Waiting;
    const std::function<void()>* work = nullptr;
    std::exception_ptr failure;
    std::condition_variable changed;
};

// With 0 slots asked, an eighth of the hardware threads is used, at least one: 32 give 4 slots and
// 8 waiting places, 4 give 1 and 2. mostWaiting_ is computed from slots_, so slots_ must be
// declared before it.
PasswordGate::PasswordGate(unsigned slots, std::chrono::milliseconds longestWait)
    : slots_(slots ? slots : std::max(1u, std::thread::hardware_concurrency() / 8)), mostWaiting_(2 * slots_),
      longestWait_(longestWait) {}

// No caller may still be in Run at this point: a thread that sees stopping_ leaves at once, and
// jobs left in the queue would not be worked.
PasswordGate::~PasswordGate() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    for (auto& t : threads_) t.join();
}

// Blocks the caller while one of the gate's threads does the work. False means that the work never
// began, so the caller may refuse or try later; an exception from the work is thrown again here.
bool PasswordGate::Run(const std::function<void()>& work) {
    auto job = std::make_shared<Job>();
    job->work = &work;
    std::unique_lock lock(mutex_);
    // With 4 slots, 4 jobs running and 8 waiting, the thirteenth is turned away without a wait.
    if (running_ >= slots_ && waiting_.size() >= mostWaiting_) return false;
    // The threads start with the first job, so a gate that is never used costs none. The lock
    // makes sure they are started once.
    if (threads_.empty())
        for (unsigned i = 0; i < slots_; ++i) threads_.emplace_back([this] { Work(); });
    // a thread that is free takes it whatever the longest wait
    const bool taken = running_ + waiting_.size() < slots_;
    waiting_.push_back(job);
    queued_.notify_one();
    // The time limit is for the start, not the end. Once the state has left Waiting a thread is
    // using the caller's function, and the wait below has to last until Done.
    if (!taken && !job->changed.wait_for(lock, longestWait_, [&] { return job->state != Job::State::Waiting; })) {
        // no thread came free in time: it goes unworked
        std::erase(waiting_, job);
        // The lock has been held since the state was last read, so no thread can have taken the
        // job in between.
        return false;
    }
    job->changed.wait(lock, [&] { return job->state == Job::State::Done; });
    if (job->failure) std::rethrow_exception(job->failure);
    return true;
}

// A snapshot: it may be out of date by the time the caller acts, which is why Run tests the same
// condition itself.
bool PasswordGate::Full() {
    std::lock_guard lock(mutex_);
    return running_ >= slots_ && waiting_.size() >= mostWaiting_;
}

void PasswordGate::Work() {
#ifdef __linux__
    // the lowest class there is: a request thread that wakes takes the core at once, and a hash runs
    // on what the requests leave (the nice value is for a kernel that refuses the class)
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
    sched_param none{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &none);
#endif
    std::unique_lock lock(mutex_);
    for (;;) {
        queued_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        // Tested before the queue, so stopping does not wait for the jobs still in it.
        if (stopping_) return;
        std::shared_ptr<Job> job = std::move(waiting_.front());
        waiting_.pop_front();
        job->state = Job::State::Running;
        ++running_;
        job->changed.notify_all();
        // The hash runs without the lock; otherwise the slots would work one after another and
        // Run, Full and the failure counts would stall.
        lock.unlock();
        try {
            (*job->work)();
        } catch (...) {
            // An exception that left the thread's function would end the process; it is kept for
            // the caller in Run.
            job->failure = std::current_exception();
        }
        lock.lock();
        --running_;
        job->state = Job::State::Done;
        // The local shared_ptr keeps the job, and with it this condition variable, alive even if
        // the caller wakes and lets go of its own.
        job->changed.notify_all();
    }
}

// The seconds until the key may try again, 0 when it may now. With a limit of 5, a fifth failure
// counted, a window ending at 1000 and now 940, the answer is 60. A limit of 0 or less turns the
// check off.
std::int64_t PasswordGate::RefusedFor(const std::string& key, int limit, std::int64_t now) {
    if (limit <= 0) return 0;
    std::lock_guard lock(mutex_);
    auto it = failures_.find(key);
    if (it == failures_.end() || it->second.windowEnd <= now || it->second.count < limit) return 0;
    return it->second.windowEnd - now;
}

// The window starts with the first failure and later ones do not lengthen it. With 900 seconds, a
// failure at 1000 sets the end to 1900; one at 1500 only raises the count, and from 1900 on the
// key is free again.
void PasswordGate::Failed(const std::string& key, std::int64_t windowSeconds, std::int64_t now) {
    std::lock_guard lock(mutex_);
    // Bounds the memory: the sweep runs only when the map is full, so most calls need no walk
    // through it.
    if (failures_.size() >= kMostKeys) {
        std::erase_if(failures_, [now](const auto& kept) { return kept.second.windowEnd <= now; });
        // still full of live windows (many addresses guessing many accounts): the older half goes
        if (failures_.size() >= kMostKeys) {
            std::vector<std::int64_t> ends;
            ends.reserve(failures_.size());
            for (const auto& kept : failures_) ends.push_back(kept.second.windowEnd);
            const auto middle = ends.begin() + static_cast<std::ptrdiff_t>(ends.size() / 2);
            std::nth_element(ends.begin(), middle, ends.end());
            // The cutoff is copied before anything is erased, and windows ending exactly on it go
            // too. Of the ends 10, 20, 30 and 40 the middle one is 30, so only 40 stays.
            std::erase_if(failures_, [cutoff = *middle](const auto& kept) { return kept.second.windowEnd <= cutoff; });
        }
    }
    Failures& kept = failures_[key];
    // A key that is new or whose window is over starts again at 0, and the line below makes it 1.
    if (kept.windowEnd <= now) kept = {now + windowSeconds, 0};
    ++kept.count;
}

// Forgets the whole count of that key. The e-mail sign-in passes only the account's key, so the
// failures of a client address stay until their window ends.
void PasswordGate::Succeeded(const std::string& key) {
    std::lock_guard lock(mutex_);
    failures_.erase(key);
}

// Does the job a request left behind and files the result under its inputs, where the same
// question finds it next time. Without a pending job it does nothing. The slow part touches
// neither the store nor the call.
void PasswordWork::Do(bool cheap) {
    if (!pending) return;
    Job job = std::move(*pending);
    pending.reset();
    if (job.check) checks[{job.hash, job.password}] = Matches(job.hash, job.password, cheap);
    else newHashes[job.password] = HashPassword(job.password, cheap);
}

// Hashes at once when there is no PasswordWork or it says onTheSpot. Otherwise the first call
// notes the job and leaves the handler by an exception; after PasswordWork::Do, a call with the
// same password gets the finished hash.
std::string RequestPasswordHash(Call& c, std::string_view password) {
    PasswordWork* work = c.passwordWork;
    if (!work || work->onTheSpot) return HashPassword(password, c.options.cheapPasswordHashing);
    if (auto it = work->newHashes.find(password); it != work->newHashes.end()) return it->second;
    work->pending = PasswordWork::Job{false, {}, std::string(password)};
    throw PasswordWorkNeeded{};
}

// An absent hash becomes an empty one and takes the same path, so an unknown account costs the
// same work.
bool RequestPasswordMatches(Call& c, const std::optional<std::string>& hash, std::string_view password) {
    const std::string kept = hash.value_or(std::string());
    PasswordWork* work = c.passwordWork;
    if (!work || work->onTheSpot) return Matches(kept, password, c.options.cheapPasswordHashing);
    // The stored hash is part of the key: if the password was changed between the two passes, the
    // old result does not match and a new check is asked for.
    if (auto it = work->checks.find(std::pair<std::string, std::string>(kept, password)); it != work->checks.end())
        return it->second;
    work->pending = PasswordWork::Job{true, kept, std::string(password)};
    throw PasswordWorkNeeded{};
}

// Takes the finished hash, never the password itself, and replaces the one the player had.
void SetPassword(Store& store, const std::string& playerId, const std::string& hash) {
    store
        .Prepare("INSERT INTO passwords (player_id, password_hash) VALUES (?, ?) "
                 "ON CONFLICT (player_id) DO UPDATE SET password_hash = excluded.password_hash")
        .Bind(1, playerId)
        .Bind(2, hash)
        .Run();
}

std::optional<std::string> PasswordHash(Store& store, const std::string& playerId) {
    auto st = store.Prepare("SELECT password_hash FROM passwords WHERE player_id = ?");
    st.Bind(1, playerId);
    if (!st.Step()) return std::nullopt;
    return st.Text(0);
}

std::string CreatePlayer(Store& store, const TitleData& title, std::int64_t now) {
    std::string playerId;
    // Draws 8 random bytes, 16 hex digits, until no player has that id.
    for (;;) {
        playerId = RandomHex(8);
        auto exists = store.Prepare("SELECT 1 FROM players WHERE player_id = ?");
        exists.Bind(1, playerId);
        if (!exists.Step()) break;
    }
    store.Prepare("INSERT INTO players (player_id, created_at) VALUES (?, ?)").Bind(1, playerId).Bind(2, now).Run();
    // Comes after the player's row. The kit inserts its currencies plainly, which suits a player
    // who has no balances yet.
    GiveStartingKit(store, title, playerId, now);
    return playerId;
}

std::optional<PlayerRow> LoadPlayer(Store& store, const std::string& playerId) {
    auto st = store.Prepare("SELECT player_id, created_at, display_name, banned, deleted, developer, last_login_at "
                            "FROM players WHERE player_id = ?");
    st.Bind(1, playerId);
    if (!st.Step()) return std::nullopt;
    // The fields are filled by position, so the order of the columns in the query and of the
    // members in PlayerRow have to change together.
    return PlayerRow{st.Text(0), st.Int(1), st.Text(2), st.Int(3) != 0, st.Int(4) != 0, st.Int(5) != 0, st.Int(6)};
}

void TouchLogin(Store& store, const std::string& playerId, std::int64_t now) {
    store.Prepare("UPDATE players SET last_login_at = ? WHERE player_id = ?").Bind(1, now).Bind(2, playerId).Run();
}

namespace {

// The room's two columns beside the account's row ("players"), each read from an index alone; their
// parameters: now, the kept count less one. A sign-in then writes only what changes.
constexpr std::string_view kSessionRoomColumns =
    "EXISTS (SELECT 1 FROM sessions WHERE expires_at <= ?), "
    "(SELECT rowid FROM sessions s WHERE s.player_id = players.player_id ORDER BY s.rowid DESC LIMIT 1 OFFSET ?)";
// Seven columns and a trailing comma, so that the room's columns can follow directly.
// ReadSignInRow counts on the seven when it reads the room from first + 7.
constexpr std::string_view kAccountColumns =
    "players.player_id, players.created_at, players.display_name, players.banned, players.deleted, players.developer, "
    "players.last_login_at, ";

// The offset is one less than the kept count because the new session will take a place. With 3
// kept, offset 2 finds the third newest, the one that the next sign-in pushes out.
void BindSessionRoom(Statement& st, int first, std::int64_t now) {
    st.Bind(first, now).Bind(first + 1, std::int64_t{kSessionsPerAccount - 1});
}

// NULL in the second column means that the account has fewer sessions than it may keep, so nothing
// is pushed out.
SessionRoom ReadSessionRoom(const Statement& st, int first) {
    return {st.Int(first) != 0, st.IsNull(first + 1) ? std::nullopt : std::optional<std::int64_t>(st.Int(first + 1))};
}

// The account's columns and its room from `first` on.
SignInRow ReadSignInRow(const Statement& st, int first) {
    return {{st.Text(first), st.Int(first + 1), st.Text(first + 2), st.Int(first + 3) != 0, st.Int(first + 4) != 0,
             st.Int(first + 5) != 0, st.Int(first + 6)},
            ReadSessionRoom(st, first + 7)};
}

} // namespace

std::optional<SignInRow> LoadSignIn(Store& store, const std::string& playerId, std::int64_t now) {
    static const std::string sql =
        "SELECT " + std::string(kAccountColumns) + std::string(kSessionRoomColumns) + " FROM players WHERE player_id = ?";
    auto st = store.Prepare(sql);
    // The room's placeholders stand in the column list, ahead of the WHERE clause, so they take 1
    // and 2 and the player comes third.
    BindSessionRoom(st, 1, now);
    st.Bind(3, playerId);
    if (!st.Step()) return std::nullopt;
    return ReadSignInRow(st, 0);
}

// Answers in one query who the login belongs to, its secret's hash, the account and its session
// room. None means that the login is unknown.
std::optional<LoginRow> FindSignIn(Store& store, std::string_view kind, std::string_view loginId, std::int64_t now) {
    static const std::string sql = "SELECT logins.player_id, logins.secret_hash, " + std::string(kAccountColumns) +
                                   std::string(kSessionRoomColumns) +
                                   " FROM logins LEFT JOIN players ON players.player_id = logins.player_id"
                                   " WHERE logins.kind = ? AND logins.login_hash = ?";
    auto st = store.Prepare(sql);
    BindSessionRoom(st, 1, now);
    st.Bind(3, kind).Bind(4, LoginHash(kind, loginId));
    if (!st.Step()) return std::nullopt;
    LoginRow out{st.Text(0), st.IsNull(1) ? std::nullopt : std::optional<std::string>(st.Text(1)), std::nullopt};
    // The left join keeps a login whose player row is missing; its account columns are then NULL
    // and account stays empty.
    if (!st.IsNull(2)) out.account = ReadSignInRow(st, 2);
    return out;
}

// For callers that have not read the room with the account. The one-row subquery is named players
// only so that the shared column text finds the player_id it refers to.
std::string OpenSession(Store& store, const std::string& playerId, std::int64_t now, std::int64_t lifetimeSeconds) {
    static const std::string sql =
        "SELECT " + std::string(kSessionRoomColumns) + " FROM (SELECT CAST(? AS TEXT) AS player_id) players";
    auto st = store.Prepare(sql);
    BindSessionRoom(st, 1, now);
    st.Bind(3, playerId);
    st.Step();
    const SessionRoom room = ReadSessionRoom(st, 0);
    // Ends the read before the other overload writes to the same table.
    st.Reset();
    return OpenSession(store, playerId, room, now, lifetimeSeconds);
}

std::string OpenSession(Store& store, const std::string& playerId, const SessionRoom& room, std::int64_t now,
                        std::int64_t lifetimeSeconds, LiveSession* opened) {
    // what ran out goes before the new session comes, and the account keeps its newest ones with it
    if (room.expired) store.Prepare("DELETE FROM sessions WHERE expires_at <= ?").Bind(1, now).Run();
    // Only the hash is stored; the plain ticket leaves through the return value and cannot be read
    // back later.
    std::string ticket = RandomHex(32);
    std::string hash = Sha256Hex(ticket);
    store.Prepare("INSERT INTO sessions (ticket_hash, player_id, expires_at) VALUES (?, ?, ?)")
        .Bind(1, hash)
        .Bind(2, playerId)
        .Bind(3, now + lifetimeSeconds)
        .Run();
    // Moves the hash away, so this has to come after the insert that binds it.
    if (opened) *opened = {std::move(hash), playerId, now + lifetimeSeconds};
    // fewer than the kept ones before: no more than them now
    if (!room.pushedOut) return ticket;
    // Say 3 are kept and the rows are 10, 11 and 12, so pushedOut is 10. If 11 has expired, 10, 12
    // and the new 13 may all stay, and deleting up to 10 would lose one too many. The new row is
    // counted here, hence the offset of 3 instead of 2.
    if (room.expired) {
        // the room counted sessions that went since: the newest beyond the kept ones is found again
        store
            .Prepare("DELETE FROM sessions WHERE player_id = ? AND rowid <= "
                     "(SELECT rowid FROM sessions WHERE player_id = ? ORDER BY rowid DESC LIMIT 1 OFFSET ?)")
            .Bind(1, playerId)
            .Bind(2, playerId)
            .Bind(3, kSessionsPerAccount)
            .Run();
    } else {
        store.Prepare("DELETE FROM sessions WHERE player_id = ? AND rowid <= ?").Bind(1, playerId).Bind(2, *room.pushedOut).Run();
    }
    return ticket;
}

// Makes a ticket without writing a row. The session exists only in opened, so the caller has to
// keep that, or the ticket will match nothing.
std::string UnkeptSession(const std::string& playerId, std::int64_t now, std::int64_t lifetimeSeconds,
                          LiveSession& opened) {
    std::string ticket = RandomHex(32);
    opened = {Sha256Hex(ticket), playerId, now + lifetimeSeconds};
    return ticket;
}

// False means that the table is full of live sessions and this one was not taken, so the caller
// needs another place for it.
bool HeldSessions::Add(const LiveSession& session, std::int64_t now) {
    std::lock_guard lock(mutex_);
    if (sessions_.size() >= kMost) {
        std::erase_if(sessions_, [now](const auto& held) { return held.second.expiresAt <= now; });
        // Entries that point at a session just removed go too, so newest_ cannot grow beyond what
        // sessions_ holds.
        std::erase_if(newest_, [this](const auto& newest) { return !sessions_.contains(newest.second); });
        if (sessions_.size() >= kMost) return false;
    }
    sessions_.insert_or_assign(session.ticketHash, session);
    newest_.insert_or_assign(session.playerId, session.ticketHash);
    // An atomic copy of the size, readable without the lock. It guards no other data, so relaxed
    // order is enough.
    count_.store(sessions_.size(), std::memory_order_relaxed);
    return true;
}

// The flag tells whether this is the player's newest held session; an older one is still found,
// with false. An expired session counts as absent but stays in the map until Add needs room or
// EndFor removes it.
std::optional<std::pair<LiveSession, bool>> HeldSessions::Find(const std::string& ticketHash, std::int64_t now) {
    std::lock_guard lock(mutex_);
    auto it = sessions_.find(ticketHash);
    if (it == sessions_.end() || it->second.expiresAt <= now) return std::nullopt;
    auto newest = newest_.find(it->second.playerId);
    return std::pair{it->second, newest != newest_.end() && newest->second == ticketHash};
}

bool HeldSessions::HoldsFor(const std::string& playerId, std::int64_t now) {
    std::lock_guard lock(mutex_);
    auto newest = newest_.find(playerId);
    if (newest == newest_.end()) return false;
    auto it = sessions_.find(newest->second);
    return it != sessions_.end() && it->second.expiresAt > now;
}

// Removes the player's older sessions as well as the newest. The password reset calls this next to
// deleting the stored sessions, since those held here have to be ended separately.
void HeldSessions::EndFor(const std::string& playerId) {
    std::lock_guard lock(mutex_);
    newest_.erase(playerId);
    std::erase_if(sessions_, [&](const auto& held) { return held.second.playerId == playerId; });
    count_.store(sessions_.size(), std::memory_order_relaxed);
}

// A counter with a fixed window; refused requests are not counted. With a limit of 3 in 3600
// seconds, requests at 1000, 1500 and 2000 pass, one at 2500 is refused, and one at 4600 opens a
// new window.
bool CountRequest(Store& store, std::string_view bucket, int limit, std::int64_t windowSeconds, std::int64_t now) {
    if (limit <= 0) return true;
    // windows long over are forgotten: a day is longer than any window counted
    store.Prepare("DELETE FROM request_counts WHERE window_start < ?").Bind(1, now - 86400).Run();
    auto st = store.Prepare("SELECT window_start, count FROM request_counts WHERE bucket = ?");
    st.Bind(1, bucket);
    const bool known = st.Step();
    const bool current = known && st.Int(0) + windowSeconds > now;
    const std::int64_t count = current ? st.Int(1) : 0;
    // The count has been copied out, so the read can end before the same row is written.
    st.Reset();
    if (count >= limit) return false;
    if (current) {
        store.Prepare("UPDATE request_counts SET count = count + 1 WHERE bucket = ?").Bind(1, bucket).Run();
    } else {
        // The row of a finished window may still be there, as only those over a day old are
        // deleted; the conflict clause starts it again at 1.
        store
            .Prepare("INSERT INTO request_counts (bucket, window_start, count) VALUES (?, ?, 1) "
                     "ON CONFLICT (bucket) DO UPDATE SET window_start = excluded.window_start, count = 1")
            .Bind(1, bucket)
            .Bind(2, now)
            .Run();
    }
    return true;
}

// No ticket gives an empty hash instead of the hash of an empty text, and SessionPlayer and
// CheckSession turn that away without a query.
std::string SessionHash(std::string_view ticket) { return ticket.empty() ? std::string() : Sha256Hex(ticket); }

std::optional<LiveSession> SessionPlayer(Store& store, std::string_view ticketHash, std::int64_t now) {
    if (ticketHash.empty()) return std::nullopt;
    auto st = store.Prepare("SELECT player_id, expires_at FROM sessions WHERE ticket_hash = ? AND expires_at > ?");
    st.Bind(1, ticketHash).Bind(2, now);
    if (!st.Step()) return std::nullopt;
    return LiveSession{std::string(ticketHash), st.Text(0), st.Int(1)};
}

std::optional<SessionCheck> CheckSession(Store& store, std::string hash, std::int64_t now) {
    if (hash.empty()) return std::nullopt;
    // the newest when no live session of the player came after it: the account's index holds the order
    auto st = store.Prepare("SELECT s.player_id, p.banned, NOT EXISTS (SELECT 1 FROM sessions n WHERE n.player_id = "
                            "s.player_id AND n.rowid > s.rowid AND n.expires_at > ?) "
                            "FROM sessions s LEFT JOIN players p ON p.player_id = s.player_id "
                            "WHERE s.ticket_hash = ? AND s.expires_at > ?");
    // The first value belongs to the subquery in the column list, so now is bound both before and
    // after the hash.
    st.Bind(1, now).Bind(2, hash).Bind(3, now);
    if (!st.Step()) return std::nullopt;
    // A session without a player row reads as not banned, because the left join gives NULL there.
    return SessionCheck{st.Text(0), std::move(hash), !st.IsNull(1) && st.Int(1) != 0, st.Int(2) != 0};
}

// Clears the expired tokens of all players first, then stores the new one by its hash. It is tied
// to one application id, and ChatTokenPlayer finds it only with that same id.
std::string OpenChatToken(Store& store, const std::string& playerId, std::string_view applicationId, std::int64_t now,
                          std::int64_t lifetimeSeconds) {
    store.Prepare("DELETE FROM chat_tokens WHERE expires_at <= ?").Bind(1, now).Run();
    std::string token = RandomHex(32);
    store.Prepare("INSERT INTO chat_tokens (token_hash, player_id, application_id, expires_at) VALUES (?, ?, ?, ?)")
        .Bind(1, Sha256Hex(token))
        .Bind(2, playerId)
        .Bind(3, applicationId)
        .Bind(4, now + lifetimeSeconds)
        .Run();
    return token;
}

std::optional<std::string> ChatTokenPlayer(Store& store, std::string_view token, std::string_view applicationId,
                                           std::int64_t now) {
    if (token.empty()) return std::nullopt;
    auto st = store.Prepare(
        "SELECT player_id FROM chat_tokens WHERE token_hash = ? AND application_id = ? AND expires_at > ?");
    st.Bind(1, Sha256Hex(token)).Bind(2, applicationId).Bind(3, now);
    if (!st.Step()) return std::nullopt;
    return st.Text(0);
}

// None means that the key was never written; an empty stored text comes back as an empty string.
std::optional<std::string> ReadOnlyValue(Store& store, const std::string& playerId, std::string_view key) {
    auto st = store.Prepare("SELECT value FROM read_only_data WHERE player_id = ? AND key = ?");
    st.Bind(1, playerId).Bind(2, key);
    if (!st.Step()) return std::nullopt;
    return st.Text(0);
}

void SetReadOnlyValue(Store& store, const std::string& playerId, std::string_view key, std::string_view value,
                      std::int64_t now) {
    store
        .Prepare("INSERT INTO read_only_data (player_id, key, value, updated_at) VALUES (?, ?, ?, ?) "
                 "ON CONFLICT (player_id, key) DO UPDATE SET value = excluded.value, updated_at = excluded.updated_at")
        .Bind(1, playerId)
        .Bind(2, key)
        .Bind(3, value)
        .Bind(4, now)
        .Run();
}

// Writes up to four records with one statement to save round trips: ten values go as 4, 4 and 2.
// An empty span does nothing.
void SetReadOnlyValues(Store& store, const std::string& playerId, std::span<const ReadOnlyWrite> values,
                       std::int64_t now) {
    constexpr size_t kRows = 4;
    // the statement of each count of rows: ?1 the player, ?2 the time, then each row's key and value
    static const std::array<std::string, kRows + 1> statements = [] {
        std::array<std::string, kRows + 1> texts;
        // Index 0 stays empty and is not used, since the loop below runs only while values are
        // left.
        for (size_t rows = 1; rows <= kRows; ++rows) {
            std::string& sql = texts[rows] =
                "INSERT INTO read_only_data (player_id, key, value, updated_at) VALUES ";
            for (size_t row = 0; row < rows; ++row) {
                if (row > 0) sql += ", ";
                // Row 0 uses ?3 and ?4, row 1 uses ?5 and ?6; the binding loop below starts at 3
                // and steps by 2 to match.
                sql += "(?1, ?" + std::to_string(3 + 2 * row) + ", ?" + std::to_string(4 + 2 * row) + ", ?2)";
            }
            sql += " ON CONFLICT (player_id, key) DO UPDATE SET value = excluded.value, updated_at = "
                   "excluded.updated_at";
        }
        return texts;
    }();
    while (!values.empty()) {
        const auto part = values.first(std::min(values.size(), kRows));
        auto st = store.Prepare(statements[part.size()]);
        st.Bind(1, playerId).Bind(2, now);
        int n = 3;
        for (const ReadOnlyWrite& write : part) {
            st.Bind(n, write.key).Bind(n + 1, write.value);
            n += 2;
        }
        st.Run();
        values = values.subspan(part.size());
    }
}

// Returns 0 for anything that is not wholly a positive whole number: a missing value, "12.5",
// "123abc", "-5" or one too large for 64 bits.
std::int64_t LastDeviceSeen(Store& store, const std::string& playerId) {
    auto seen = ReadOnlyValue(store, playerId, "last_device_timestamp");
    if (!seen) return 0;
    std::int64_t value = 0;
    const char* end = seen->data() + seen->size();
    auto [at, ec] = std::from_chars(seen->data(), end, value);
    return ec == std::errc() && at == end && value > 0 ? value : 0;
}

std::vector<DataEntry> ReadOnlyData(Store& store, const std::string& playerId) {
    std::vector<DataEntry> out;
    auto st = store.Prepare("SELECT key, value, updated_at FROM read_only_data WHERE player_id = ? ORDER BY key");
    st.Bind(1, playerId);
    while (st.Step()) out.push_back({st.Text(0), st.Text(1), st.Int(2)});
    return out;
}

std::vector<std::string> ProfileTags(Store& store, const std::string& playerId) {
    std::vector<std::string> out;
    auto st = store.Prepare("SELECT tag FROM profile_tags WHERE player_id = ? ORDER BY tag");
    st.Bind(1, playerId);
    while (st.Step()) out.push_back(st.Text(0));
    return out;
}

// Safe to repeat: adding a tag that is there and removing one that is not both change nothing.
void SetProfileTag(Store& store, const std::string& playerId, std::string_view tag, bool present) {
    if (present)
        store.Prepare("INSERT OR IGNORE INTO profile_tags (player_id, tag) VALUES (?, ?)").Bind(1, playerId).Bind(2, tag).Run();
    else
        store.Prepare("DELETE FROM profile_tags WHERE player_id = ? AND tag = ?").Bind(1, playerId).Bind(2, tag).Run();
}

std::vector<std::pair<std::string, std::int64_t>> Currencies(Store& store, const std::string& playerId) {
    std::vector<std::pair<std::string, std::int64_t>> out;
    auto st = store.Prepare("SELECT code, amount FROM currencies WHERE player_id = ? ORDER BY code");
    st.Bind(1, playerId);
    while (st.Step()) out.emplace_back(st.Text(0), st.Int(1));
    return out;
}

// A currency the player never had reads as 0, the same as an empty balance.
std::int64_t CurrencyAmount(Store& store, const std::string& playerId, std::string_view code) {
    auto st = store.Prepare("SELECT amount FROM currencies WHERE player_id = ? AND code = ?");
    st.Bind(1, playerId).Bind(2, code);
    return st.Step() ? st.Int(0) : 0;
}

// Sets the balance to this amount and does not add to it; a caller that grants or spends has to
// work out the new total first. No range is checked here.
void SetCurrencyAmount(Store& store, const std::string& playerId, std::string_view code, std::int64_t amount) {
    store
        .Prepare("INSERT INTO currencies (player_id, code, amount) VALUES (?, ?, ?) "
                 "ON CONFLICT (player_id, code) DO UPDATE SET amount = excluded.amount")
        .Bind(1, playerId)
        .Bind(2, code)
        .Bind(3, amount)
        .Run();
}

} // namespace server
