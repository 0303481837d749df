// The backend server as a library: one world of players in one SQLite database, the title's
// documents, sessions, and one dispatcher that answers every endpoint. Thread-safe: the requests that
// write go to the database's one writer in batches that commit together, each in a savepoint of its
// own and answered after its batch's commit; the reads of a file database run beside them on
// connections of their own, password work runs with no lock held, and the requests of one player run
// one after another in the order they came. The embedded transport and halberd-server both drive it;
// docs/backend.md lists the endpoints.
#pragma once

#include <any>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <nlohmann/json.hpp>

#include "server/Accounts.h"
#include "server/Store.h"
#include "server/TitleData.h"
#include "server/WriteBatches.h"
#include "server/functions/SupportToken.h"
#include "services/backend/BackendService.h"

namespace server {

class MailSender;
class Rehearsal;
struct Endpoint;
struct PasswordWork;

using Clock = std::function<std::chrono::system_clock::time_point()>;
/// The steps of a request that run outside the store's lock.
enum class RequestStep {
    WaitsForTurn, // an earlier request of the same player still runs: this one waits for it
    Turn,         // the request's turn has come (the player's, or at once without a player)
    PasswordWork, // a password is hashed or checked, on one of the server's few threads for it
    Rehearsed,    // rehearsed beside the writer (Rehearsal.h), it waits for the writer to replay it
    Replayed,     // its rehearsal held at the writer: its statements were replayed, it did not run again
};
/// A uniform draw in [0, bound) for bound above 0.
using RandomBelow = std::function<std::uint32_t(std::uint32_t)>;

struct ServerOptions {
    /// The database file; ":memory:" keeps the world only as long as the server.
    std::filesystem::path database = ":memory:";
    /// The data folder holding title/ and server/.
    std::filesystem::path dataRoot;
    /// How long a session ticket stays valid after its sign-in.
    std::chrono::seconds sessionLifetime{std::chrono::hours(24)};
    /// Bodies above this are refused before they are read.
    size_t maxRequestBytes = 1024 * 1024;
    /// The server's clock (tests put a manual one in).
    Clock clock;
    /// The key the platform sign-in service signs its tokens with (PlatformToken.h); empty: the platform
    /// sign-ins and links are refused. A secret: never logged.
    std::string platformTokenKey;
    /// The key the store signs its purchase receipts with (functions/ShopReceipt.h); empty: every
    /// real-money purchase is refused. A secret: never logged.
    std::string storeReceiptKey;
    /// The customer-support portal's keys and brands (functions/SupportToken.h); no secret key: the
    /// support link is refused. A secret: never logged.
    SupportPortalSettings supportPortal;
    /// Where the mails the server sends go (AccountMail.h); none: no mail leaves.
    std::shared_ptr<MailSender> mailSender;
    /// The random source of drop-table rolls; none: the system's secure generator (tests put a seeded one in).
    RandomBelow randomBelow;
    /// Passwords hashed with the least work Argon2id allows: tests only, never a server people use.
    bool cheapPasswordHashing = false;
    /// The weapon, class, mercenary and pet copies a new player's hunt may have dropped before its first
    /// sync; more fill at the rate the stages' drops allow (SyncAllowances.h). Beyond them, new copies
    /// count as summons paid in gems.
    std::int64_t huntedCopyAllowance = 100;
    /// Failed e-mail sign-ins an account, and a client address, may have in a window: beyond them its
    /// sign-ins are refused, with the seconds left, before any password is checked (0: no limit).
    int failedSignInsPerAccount = 10;
    int failedSignInsPerAddress = 50;
    std::chrono::seconds failedSignInWindow{std::chrono::minutes(15)};
    /// Password hashes worked out at once, each on a thread of its own at the lowest priority (0: one for
    /// each 8 cores, at least 1); a few more wait, any beyond are refused with a retry-after.
    unsigned passwordHashSlots = 0;
    /// How long a password waits for a free thread at most before it is refused.
    std::chrono::milliseconds passwordHashWait{std::chrono::seconds(1)};
    /// Accounts made per client address and hour; recovery mails per e-mail address and hour, and per
    /// client address and hour (0: no limit).
    int accountsPerAddressHour = 30;
    int recoveryMailsPerEmailHour = 3;
    int recoveryMailsPerAddressHour = 20;
    /// Makes the sample rivals of data/server/sample_rivals.json at start (once per world): the game's own
    /// backend and halberd-server do, a test only when it asks.
    bool sampleRivals = false;
    /// The test builds' developer grants (functions/DeveloperGrant.cpp) for players holding the right
    /// "is_developer": never on a server people play on.
    bool allowDeveloperCommands = false;
    /// The sign-ins and syncs are rehearsed beside the writer on a file world (Rehearsal.h); off, they
    /// run at the writer whole (to compare the two).
    bool rehearseWrites = true;
    /// Rehearses them also when no other writing request is in the server and the writer is idle: for
    /// tests that look at a lone request's rehearsal. Off, such a request runs at the writer at once,
    /// since rehearsed it would only make its reads twice.
    bool rehearseWhenIdle = false;
    /// Sees each request's steps outside the store's lock, on the request's own thread (tests hold a
    /// request there to see what runs beside it).
    std::function<void(std::string_view endpoint, RequestStep step)> requestSteps;
};

/// The requests of one player run one at a time, in the order they asked.
class PlayerTurns {
public:
    class Turn {
    public:
        Turn() = default;
        Turn(PlayerTurns* owner, std::string key) : owner_(owner), key_(std::move(key)) {}
        Turn(Turn&& other) noexcept : owner_(std::exchange(other.owner_, nullptr)), key_(std::move(other.key_)) {}
        Turn& operator=(Turn&&) = delete;
        ~Turn() {
            if (owner_) owner_->Release(key_);
        }

    private:
        PlayerTurns* owner_ = nullptr;
        std::string key_;
    };
    /// Waits for the earlier turns of the player; `waiting` is called first when there are any.
    Turn Take(const std::string& playerId, const std::function<void()>& waiting);

private:
    void Release(const std::string& playerId);
    struct Line {
        std::uint64_t next = 0;    // the number the next request draws
        std::uint64_t serving = 0; // the number whose turn it is
    };
    std::mutex mutex_;
    std::condition_variable turned_;
    std::map<std::string, Line, std::less<>> lines_;
};

/// The live sessions the server has opened or read, by their ticket's hash: whose each is and when it
/// ends never change, so a request finds its player's turn without reading the store. One that ended
/// early (signed out, pushed out by newer ones) is still refused where the request runs.
class KnownSessions {
public:
    std::optional<std::string> PlayerOf(const std::string& ticketHash, std::int64_t now);
    void Remember(LiveSession session, std::int64_t now);

private:
    static constexpr std::size_t kMost = 4096;
    struct Owner {
        std::string playerId;
        std::int64_t expiresAt = 0;
    };
    std::mutex mutex_;
    std::unordered_map<std::string, Owner> sessions_; // by the ticket's hash
};

class Server {
public:
    /// Opens the database and loads the documents; throws StoreError when the database cannot be used.
    explicit Server(ServerOptions options);
    ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    /// One operation. Never throws: every failure is an error reply.
    /// `clientAddress` is the network address the request came from (empty: the device itself).
    services::BackendReply Handle(std::string_view endpoint, const nlohmann::json& request,
                                  std::string_view sessionTicket, std::string_view clientAddress = {});
    /// The same from the body's text (HTTP, fuzzing): a body that is too large, not JSON or not an
    /// object is refused before anything runs.
    services::BackendReply HandleText(std::string_view endpoint, std::string_view body, std::string_view sessionTicket,
                                      std::string_view clientAddress = {});

    /// Whether the endpoint only reads: it runs beside the writer and never waits for it.
    static bool OnlyReads(std::string_view endpoint);

    const TitleData& titleData() const { return title_; }
    const ServerOptions& options() const { return options_; }
    /// The database's writing connection, held alone for the call (tests, tools, the chat's writes).
    template <class F> auto WithStore(F&& fn) {
        std::lock_guard lock(writer_);
        return fn(*store_);
    }
    /// A connection for reads: one of its own beside the writer for a file, the writer for memory.
    template <class F> auto WithReader(F&& fn) {
        if (!readers_) return WithStore(std::forward<F>(fn));
        auto lease = readers_->Take();
        return fn(lease.store());
    }

private:
    /// The request's work inside a transaction or savepoint the caller opened; `ticketHash` is the
    /// session ticket as stored (SessionHash).
    /// `opened` is told the session a sign-in opened (none for any other request).
    services::BackendReply Run(Store& store, const Endpoint& target, const nlohmann::json& request,
                               std::string_view ticketHash, std::string_view clientAddress,
                               std::chrono::system_clock::time_point now, PasswordWork& work, std::any& prepared,
                               std::optional<LiveSession>& opened, bool readOnly = false);
    /// The request's pending password work worked out on the password gate's threads; false when the
    /// gate refused it (too many wait).
    bool WorkOutPassword(std::string_view endpoint, PasswordWork& work);
    /// The session check of a ticket held in memory (a sign-in while the disk was full), its player's ban
    /// read from the store; none when the ticket is not held or its player is gone.
    std::optional<SessionCheck> HeldSessionCheck(Store& store, const std::string& ticketHash, std::int64_t now);
    /// A sign-in whose writes the full disk refused, run again on a reader writing nothing, its session
    /// held in memory; none when it cannot be answered so (it had to write: a new account, say).
    std::optional<services::BackendReply> SignInReadOnly(std::string_view endpoint, const Endpoint& target,
                                                         const nlohmann::json& request, std::string_view clientAddress,
                                                         std::chrono::system_clock::time_point now,
                                                         PasswordWork& work, const StoreFull& full);
    /// Whether the request is rehearsed beside the writer (Rehearsal.h).
    bool Rehearsed(const Endpoint& target, const nlohmann::json& request) const;
    /// The request run on a reading connection with its writes held back, its answer in `reply`; none
    /// when it could not be rehearsed. Throws the password work it needs, and the refusal it met.
    std::unique_ptr<Rehearsal> Rehearse(const Endpoint& target, const nlohmann::json& request,
                                        std::string_view ticketHash, std::string_view clientAddress,
                                        std::chrono::system_clock::time_point now, PasswordWork& work,
                                        std::any& prepared, services::BackendReply& reply,
                                        std::optional<LiveSession>& opened);
    /// The writer's batch start: the accounts whose deletion fell due go. Whether it deleted any.
    bool DeleteDue(Store& writer);
    /// The rehearsal's statements replayed in the request's savepoint of the writer's batch; false (and
    /// nothing kept) when what it read has changed.
    bool Replayed(Store& writer, const Rehearsal& rehearsal);
    void Step(std::string_view endpoint, RequestStep step) const {
        if (options_.requestSteps) options_.requestSteps(endpoint, step);
    }

    ServerOptions options_;
    TitleData title_;
    std::unique_ptr<DatabaseLock> fileLock_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<StoreReaders> readers_; // none for a memory database
    std::mutex writer_;
    std::unique_ptr<WriteBatches> batches_; // the writing requests, committed in groups
    // The writer's last look at the deletion requests, kept while nothing wrote to them since: none fell
    // due before `deletionsFrom_`. None of this where the engine cannot tell such writes (PostgreSQL,
    // whose other server processes write too).
    const std::uint64_t* deletionWrites_ = nullptr;
    std::uint64_t deletionWritesSeen_ = 0;
    std::int64_t deletionsFrom_ = std::numeric_limits<std::int64_t>::min();
    std::atomic<int> writesInFlight_{0}; // writing requests between their arrival and their answer
    PlayerTurns turns_;
    KnownSessions sessions_;
    HeldSessions heldSessions_;
    std::atomic<bool> fullDiskNoted_{false}; // the log said once that sign-ins are held in memory
    std::unique_ptr<PasswordGate> passwords_;
};

/// A time as the backend writes it: ISO-8601 UTC with milliseconds ("2026-12-27T01:02:03.456Z").
std::string IsoUtc(std::chrono::system_clock::time_point t);

} // namespace server
