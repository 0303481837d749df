// Players, their sign-in ids, sessions and the per-player records the backend keeps.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/Store.h"

namespace server {

struct TitleData;

/// Sign-in kinds; each id is kept only as a hash of kind and id.
namespace LoginKind {
inline constexpr std::string_view CustomId = "custom";
inline constexpr std::string_view AndroidDevice = "android";
inline constexpr std::string_view IOSDevice = "ios";
inline constexpr std::string_view GameCenter = "gamecenter";
inline constexpr std::string_view Platform = "platform"; // a custom-id sign-in vouched for by the platform
inline constexpr std::string_view Email = "email"; // the address in lower case
} // namespace LoginKind

struct PlayerRow {
    std::string playerId;
    std::int64_t createdAt = 0;
    std::string displayName;
    bool banned = false;
    bool deleted = false;
    bool developer = false;
    std::int64_t lastLoginAt = 0;
};

struct DataEntry {
    std::string key;
    std::string value;
    std::int64_t updatedAt = 0;
};

/// Moves a sign-in id to the player (a forced link).
void MoveLogin(Store& store, std::string_view kind, std::string_view loginId, const std::string& playerId);
/// Removes a sign-in id of the player; false when the player had no such id.
bool RemoveLogin(Store& store, std::string_view kind, std::string_view loginId, const std::string& playerId);

/// Argon2id hash of a password (libsodium's text form, salt included); throws std::runtime_error when
/// the machine cannot spare the memory.
std::string HashPassword(std::string_view password, bool cheap);
bool PasswordMatches(std::string_view hash, std::string_view password);
void SetPassword(Store& store, const std::string& playerId, const std::string& hash);

/// The password work of the whole server. Argon2id takes 64 MiB and a tenth of a second of a core each
/// time, so it runs on the gate's own few threads at the system's lowest priority, where it takes only
/// what the request threads leave of the cores; a few more wait their turn, and any beyond are refused at
/// once (to be asked again shortly): the threads every other request needs are never all held by it. It
/// also counts the failed sign-ins per account and per client address, in a window of their own: these
/// are refused before any hash is worked out.
class PasswordGate {
public:
    /// `slots` hashing threads (0: one for each 8 cores, at least 1), twice as many jobs waiting at most,
    /// each for `longestWait` at most before one of them takes it up.
    explicit PasswordGate(unsigned slots = 0, std::chrono::milliseconds longestWait = std::chrono::seconds(1));
    ~PasswordGate();
    PasswordGate(const PasswordGate&) = delete;
    PasswordGate& operator=(const PasswordGate&) = delete;

    /// Runs `job` on one of the gate's threads, the caller waiting for it; false (and the job not run)
    /// when too many wait already or none of the threads took it up in time.
    bool Run(const std::function<void()>& job);
    /// Every thread is busy and as many jobs wait as may: the next is refused (a look, for a request to
    /// be refused before it takes a turn at the writer).
    bool Full();
    unsigned slots() const { return slots_; }

    /// Seconds until the key's failed sign-ins are no longer `limit` or more in their window (0: it may
    /// try now). A limit of 0 or less refuses nothing.
    std::int64_t RefusedFor(const std::string& key, int limit, std::int64_t now);
    /// One failed sign-in of the key, in a window of `windowSeconds` from its first.
    void Failed(const std::string& key, std::int64_t windowSeconds, std::int64_t now);
    /// The key signed in: its failures are forgotten.
    void Succeeded(const std::string& key);

private:
    struct Job;
    void Work();

    const unsigned slots_;
    const unsigned mostWaiting_;
    const std::chrono::milliseconds longestWait_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::deque<std::shared_ptr<Job>> waiting_;
    unsigned running_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_; // started with the first job
    struct Failures {
        std::int64_t windowEnd = 0;
        int count = 0;
    };
    static constexpr std::size_t kMostKeys = 100000;
    std::map<std::string, Failures, std::less<>> failures_;
};

struct Call;
/// The hashes and checks of one request's passwords. Argon2id takes a tenth of a second and 64 MiB on
/// purpose, so a request does not work one out inside its transaction: it asks for it (PasswordWorkNeeded),
/// the server rolls back, works it out with no lock held and runs the request again, which then finds the
/// answer here. A stored hash that changed in between is simply asked for again.
struct PasswordWork {
    struct Job {
        bool check = false; // else a new hash of the password
        std::string hash;   // empty: checked against a dummy, for an unknown account
        std::string password;
    };
    std::map<std::string, std::string, std::less<>> newHashes;                      // by password
    std::map<std::pair<std::string, std::string>, bool, std::less<>> checks; // by (hash, password)
    std::optional<Job> pending;
    /// The answers are worked out on the spot (a request that kept finding a changed hash).
    bool onTheSpot = false;
    /// The server's bound on password work and failed sign-ins; none: no bound (a request run alone).
    PasswordGate* gate = nullptr;

    /// Works out the pending job.
    void Do(bool cheap);
};
/// Thrown (it is no std::exception, so no handler takes it for a failure) when a request needs a
/// password worked out first.
struct PasswordWorkNeeded {};
/// A new password's hash for the request.
std::string RequestPasswordHash(Call& c, std::string_view password);
/// Whether the password matches the stored hash, for the request. With no hash (an unknown account) the
/// same work is done and the answer is no, so that the answer's time tells nothing.
bool RequestPasswordMatches(Call& c, const std::optional<std::string>& hash, std::string_view password);
std::optional<std::string> PasswordHash(Store& store, const std::string& playerId);

/// A device sign-in's secret against the one kept (as a hash) beside its id.
enum class SecretCheck { Matches, Unset, Differs };
void SetLoginSecret(Store& store, std::string_view kind, std::string_view loginId, std::string_view secret);

std::optional<std::string> FindLogin(Store& store, std::string_view kind, std::string_view loginId);
void AddLogin(Store& store, std::string_view kind, std::string_view loginId, const std::string& playerId);
/// A new player with a fresh random id and the starting kit of the title's "new_player" table.
std::string CreatePlayer(Store& store, const TitleData& title, std::int64_t now);
std::optional<PlayerRow> LoadPlayer(Store& store, const std::string& playerId);
void TouchLogin(Store& store, const std::string& playerId, std::int64_t now);

/// An account keeps this many sessions at most: a new sign-in ends the oldest beyond them.
inline constexpr int kSessionsPerAccount = 5;
/// What opening a session drops, read before it opens.
struct SessionRoom {
    /// Some session of the server has run out: every such one goes.
    bool expired = false;
    /// The rowid of the account's session that one more pushes beyond kSessionsPerAccount: it and the
    /// account's sessions before it go. None while fewer are kept.
    std::optional<std::int64_t> pushedOut;
};
/// An account as its sign-in reads it: the player and the room for a new session.
struct SignInRow {
    PlayerRow player;
    SessionRoom sessions;
};
std::optional<SignInRow> LoadSignIn(Store& store, const std::string& playerId, std::int64_t now);
/// A sign-in id as its sign-in reads it: its player, the secret's hash kept beside it, and the account
/// (none when the player's row is missing).
struct LoginRow {
    std::string playerId;
    std::optional<std::string> secretHash;
    std::optional<SignInRow> account;
};
std::optional<LoginRow> FindSignIn(Store& store, std::string_view kind, std::string_view loginId, std::int64_t now);
/// A device sign-in's secret against the hash kept beside its id.
SecretCheck CheckSecret(const std::optional<std::string>& keptHash, std::string_view secret);
/// A session as stored: whose it is and when it ends, which never change while it lives.
struct LiveSession {
    std::string ticketHash;
    std::string playerId;
    std::int64_t expiresAt = 0;
};
/// A new session: the ticket is returned once and stored only as its hash. Expired sessions and the
/// account's oldest beyond kSessionsPerAccount are dropped.
std::string OpenSession(Store& store, const std::string& playerId, std::int64_t now, std::int64_t lifetimeSeconds);
/// The same with the room as the request read it at `now`, nothing having written the sessions since.
/// `opened`, when given, is told the new session as stored.
std::string OpenSession(Store& store, const std::string& playerId, const SessionRoom& room, std::int64_t now,
                        std::int64_t lifetimeSeconds, LiveSession* opened = nullptr);
/// A session ticket as stored: its hash; empty for no ticket.
std::string SessionHash(std::string_view ticket);
/// The live session of a ticket (by SessionHash), or nullopt for an unknown or expired ticket.
std::optional<LiveSession> SessionPlayer(Store& store, std::string_view ticketHash, std::int64_t now);
/// What a request with a session needs to know of it, read at once.
struct SessionCheck {
    std::string playerId;
    std::string ticketHash;
    bool banned = false;
    /// The player's newest live session: only its device may write the player's records.
    bool newest = false;
};
/// The live session of the ticket (by SessionHash), or nullopt for an unknown or expired one.
std::optional<SessionCheck> CheckSession(Store& store, std::string ticketHash, std::int64_t now);

/// A new session that nothing stores (a sign-in while the disk is full): its ticket, `opened` told the
/// session for the server to hold in memory.
std::string UnkeptSession(const std::string& playerId, std::int64_t now, std::int64_t lifetimeSeconds,
                          LiveSession& opened);

/// The sessions a sign-in opened while the disk was full, held in this process's memory only: their
/// players sign in and read, though nothing a sign-in writes could be kept. One ends with the process,
/// at its time, when its player signs in with a stored session, or when the player's sign-ins end. While
/// a player holds one, it is the player's newest: a stored session of theirs no longer is.
class HeldSessions {
public:
    /// False when as many live ones are held as may be.
    bool Add(const LiveSession& session, std::int64_t now);
    /// The held session of the ticket's hash and whether it is its player's newest held one.
    std::optional<std::pair<LiveSession, bool>> Find(const std::string& ticketHash, std::int64_t now);
    /// Whether the player holds a live one.
    bool HoldsFor(const std::string& playerId, std::int64_t now);
    /// The player's held sessions end.
    void EndFor(const std::string& playerId);
    /// None is held (a look without the lock, for the requests of a server whose disk never filled).
    bool empty() const { return count_.load(std::memory_order_relaxed) == 0; }

private:
    static constexpr std::size_t kMost = 100000;
    std::mutex mutex_;
    std::unordered_map<std::string, LiveSession> sessions_; // by the ticket's hash
    std::unordered_map<std::string, std::string> newest_;   // each player's newest held one, by its hash
    std::atomic<std::size_t> count_{0};
};

/// A chat token for the player and the chat application: returned once, stored as its hash, valid for the
/// lifetime. The chat service asks ChatTokenPlayer who holds one.
std::string OpenChatToken(Store& store, const std::string& playerId, std::string_view applicationId, std::int64_t now,
                          std::int64_t lifetimeSeconds);
std::optional<std::string> ChatTokenPlayer(Store& store, std::string_view token, std::string_view applicationId,
                                           std::int64_t now);

/// Counts one request in the bucket's window of `windowSeconds` (a fixed window from its first
/// request): false, counting nothing, when the window already holds `limit` of them. A limit of 0 or
/// less counts nothing and refuses nothing.
bool CountRequest(Store& store, std::string_view bucket, int limit, std::int64_t windowSeconds, std::int64_t now);

std::optional<std::string> ReadOnlyValue(Store& store, const std::string& playerId, std::string_view key);
void SetReadOnlyValue(Store& store, const std::string& playerId, std::string_view key, std::string_view value,
                      std::int64_t now);
/// One value of the player's read-only data to write.
struct ReadOnlyWrite {
    std::string_view key;
    std::string_view value;
};
/// Writes the values (each under a key of its own) as SetReadOnlyValue writes each, a few rows a statement.
void SetReadOnlyValues(Store& store, const std::string& playerId, std::span<const ReadOnlyWrite> values,
                       std::int64_t now);
/// When the playing device last checked in (read-only "last_device_timestamp", Unix seconds); 0 when
/// never or unreadable.
std::int64_t LastDeviceSeen(Store& store, const std::string& playerId);
std::vector<DataEntry> ReadOnlyData(Store& store, const std::string& playerId);
std::vector<std::string> ProfileTags(Store& store, const std::string& playerId);
void SetProfileTag(Store& store, const std::string& playerId, std::string_view tag, bool present);
std::vector<std::pair<std::string, std::int64_t>> Currencies(Store& store, const std::string& playerId);
/// One virtual-currency balance; 0 when the player has none of it.
std::int64_t CurrencyAmount(Store& store, const std::string& playerId, std::string_view code);
void SetCurrencyAmount(Store& store, const std::string& playerId, std::string_view code, std::int64_t amount);

} // namespace server
