#include "server/Server.h"
#include "server/functions/Leaderboard.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <iterator>
#include <utility>

#include "engine/Log.h"
#include "server/Accounts.h"
#include "server/Call.h"
#include "server/Endpoints.h"
#include "server/JsonText.h"
#include "server/Rehearsal.h"
#include "server/functions/Functions.h"

namespace server {

using services::BackendErrorCode;
using services::BackendReply;
using nlohmann::json;

namespace {

BackendReply Refused(BackendErrorCode code, const std::string& message) {
    BackendReply reply;
    reply.error = services::MakeBackendError(code, message);
    return reply;
}

// Every password place taken: asked again in a second.
BackendReply PasswordsBusy() {
    BackendReply busy = Refused(BackendErrorCode::RequestRateLimitExceeded,
                                "The server is busy checking passwords; try again in a moment");
    busy.data = {{"retryAfterSeconds", 1}};
    return busy;
}

// The sign-ins of a player who has an account: they may answer without writing.
constexpr std::string_view kSignInEndpoints[] = {
    "/Client/LoginWithCustomID",     "/Client/LoginWithAndroidDeviceID", "/Client/LoginWithIOSDeviceID",
    "/Client/LoginWithGameCenter",   "/Client/LoginWithEmailAddress",    "/Client/LoginWithRefreshToken"};

// The requests that work out a password.
constexpr std::string_view kPasswordEndpoints[] = {
    "/Client/RegisterWithEmail", "/Client/LoginWithEmailAddress", "/Client/ResetPasswordWithCode"};

} // namespace

std::string TextParam(const json& body, const char* key, const std::string& fallback) {
    auto it = body.find(key);
    if (it == body.end() || it->is_null()) return fallback;
    if (!it->is_string()) throw ApiError(BackendErrorCode::InvalidParams, std::string(key) + " must be a text");
    return it->get<std::string>();
}

bool BoolParam(const json& body, const char* key, bool fallback) {
    if (!body.is_object()) return fallback;
    auto it = body.find(key);
    if (it == body.end() || it->is_null()) return fallback;
    if (!it->is_boolean()) throw ApiError(BackendErrorCode::InvalidParams, std::string(key) + " must be true or false");
    return it->get<bool>();
}

std::optional<std::vector<std::string>> TextListParam(const json& body, const char* key) {
    auto it = body.find(key);
    if (it == body.end() || it->is_null()) return std::nullopt;
    std::vector<std::string> out;
    if (it->is_array()) {
        for (const auto& item : *it) {
            if (!item.is_string()) break;
            out.push_back(item.get<std::string>());
        }
        if (out.size() == it->size()) return out;
    }
    throw ApiError(BackendErrorCode::InvalidParams, std::string(key) + " must be a list of texts");
}

std::string IsoUtc(std::chrono::system_clock::time_point t) {
    using namespace std::chrono;
    const auto ms = time_point_cast<milliseconds>(t);
    const auto days = floor<std::chrono::days>(ms);
    const year_month_day date{days};
    const hh_mm_ss clock{ms - days};
    char text[24];
    // every answer and sign-in carries a time: its fixed-width digits are written without a format (the
    // clock's nanoseconds reach only the years 1678 to 2261, all of four digits)
    auto digits = [](char* at, unsigned value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10) at[i] = static_cast<char>('0' + value % 10);
    };
    std::memcpy(text, "0000-00-00T00:00:00.000Z", 24);
    digits(text, static_cast<unsigned>(static_cast<int>(date.year())), 4);
    digits(text + 5, static_cast<unsigned>(date.month()), 2);
    digits(text + 8, static_cast<unsigned>(date.day()), 2);
    digits(text + 11, static_cast<unsigned>(clock.hours().count()), 2);
    digits(text + 14, static_cast<unsigned>(clock.minutes().count()), 2);
    digits(text + 17, static_cast<unsigned>(clock.seconds().count()), 2);
    digits(text + 20, static_cast<unsigned>(clock.subseconds().count()), 3);
    return std::string(text, sizeof text);
}

PlayerTurns::Turn PlayerTurns::Take(const std::string& playerId, const std::function<void()>& waiting) {
    std::unique_lock lock(mutex_);
    Line& line = lines_[playerId];
    const std::uint64_t mine = line.next++;
    if (line.serving != mine) {
        lock.unlock();
        if (waiting) waiting();
        lock.lock();
        // the map's nodes stay where they are while their key is in it
        turned_.wait(lock, [&] { return line.serving == mine; });
    }
    return Turn(this, playerId);
}

void PlayerTurns::Release(const std::string& playerId) {
    {
        std::lock_guard lock(mutex_);
        auto it = lines_.find(playerId);
        if (it == lines_.end()) return;
        if (++it->second.serving == it->second.next) lines_.erase(it);
    }
    turned_.notify_all();
}

namespace {

// Endpoints that only read: they run on a reading connection, beside the writer. The boards are not
// among them: reading an arena board enters the sample rivals' rows of its season.
constexpr std::string_view kReadingEndpoints[] = {
    "/Client/GetTime",        "/Client/GetTitleData",   "/Client/GetCatalogItems",
    "/Client/GetUserInventory", "/Client/GetDropTables", "/Client/GetTitleNews",
};

// Writing requests rehearsed beside the writer (Rehearsal.h), whose work beyond the database's own is
// the most of a playing device's: the sign-ins by an id and the syncs. Each has no effect outside the
// database, so that one rehearsed and then run again at the writer does nothing twice.
constexpr std::string_view kRehearsedEndpoints[] = {
    "/Client/LoginWithCustomID", "/Client/LoginWithAndroidDeviceID", "/Client/LoginWithIOSDeviceID",
};
constexpr std::string_view kRehearsedFunctions[] = {"syncPlayerDataV2", "syncPlayerInventoryData"};

bool DeletionsDue(Store& store, std::int64_t now) {
    auto st = store.Prepare("SELECT 1 FROM deletion_requests WHERE due_at <= ? LIMIT 1");
    st.Bind(1, now);
    return st.Step();
}

// A password is worked out at most this many times for one request; a stored hash that keeps changing
// under it is then worked out inside the transaction.
constexpr int kPasswordRounds = 3;
// A request a shared database turns back for a concurrent write runs again at most this many times.
constexpr int kConflictRounds = 20;

} // namespace

bool Server::OnlyReads(std::string_view endpoint) {
    return std::find(std::begin(kReadingEndpoints), std::end(kReadingEndpoints), endpoint) != std::end(kReadingEndpoints);
}

Server::Server(ServerOptions options) : options_(std::move(options)) {
    if (!options_.clock) options_.clock = [] { return std::chrono::system_clock::now(); };
    title_ = LoadTitleData(options_.dataRoot);
    passwords_ = std::make_unique<PasswordGate>(options_.passwordHashSlots, options_.passwordHashWait);
    for (const auto& problem : title_.problems) engine::Log::Write(engine::LogType::Warning, "title data: " + problem);
    fileLock_ = std::make_unique<DatabaseLock>(options_.database);
    store_ = std::make_unique<Store>(options_.database);
    if (options_.database != ":memory:") readers_ = std::make_unique<StoreReaders>(options_.database);
    // deletions fall due before anything of a batch reads the accounts, and stay done whatever it does
    deletionWrites_ = store_->WritesTo("deletion_requests");
    batches_ = std::make_unique<WriteBatches>(writer_, *store_, !Store::IsPostgres(options_.database),
                                              [this](Store& st) { return DeleteDue(st); });
    if (options_.sampleRivals)
        SeedSampleRivals(*store_, title_,
                     std::chrono::duration_cast<std::chrono::seconds>(options_.clock().time_since_epoch()).count());
}

Server::~Server() = default;

bool Server::DeleteDue(Store& writer) {
    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(options_.clock().time_since_epoch()).count();
    if (deletionWrites_ && *deletionWrites_ == deletionWritesSeen_ && now < deletionsFrom_) return false;
    const bool deleted = DeleteDueAccounts(writer, now) > 0;
    if (!deletionWrites_) return deleted;
    // the batch's start reads the committed requests; what it deleted may yet be rolled back with the batch
    deletionsFrom_ = std::numeric_limits<std::int64_t>::min();
    if (!deleted) {
        auto next = writer.Prepare("SELECT MIN(due_at) FROM deletion_requests");
        next.Step();
        deletionsFrom_ = next.IsNull(0) ? std::numeric_limits<std::int64_t>::max() : next.Int(0);
    }
    deletionWritesSeen_ = *deletionWrites_;
    return deleted;
}

std::optional<std::string> KnownSessions::PlayerOf(const std::string& ticketHash, std::int64_t now) {
    std::lock_guard lock(mutex_);
    auto it = sessions_.find(ticketHash);
    if (it == sessions_.end() || it->second.expiresAt <= now) return std::nullopt;
    return it->second.playerId;
}

void KnownSessions::Remember(LiveSession session, std::int64_t now) {
    std::lock_guard lock(mutex_);
    if (sessions_.size() >= kMost) {
        std::erase_if(sessions_, [now](const auto& known) { return known.second.expiresAt <= now; });
        // still full of live ones: they are read again as their requests come
        if (sessions_.size() >= kMost) sessions_.clear();
    }
    sessions_.insert_or_assign(std::move(session.ticketHash), Owner{std::move(session.playerId), session.expiresAt});
}

BackendReply Server::HandleText(std::string_view endpoint, std::string_view body, std::string_view sessionTicket,
                                std::string_view clientAddress) {
    if (body.size() > options_.maxRequestBytes)
        return Refused(BackendErrorCode::RequestTooLarge,
                       "The request body is larger than " + std::to_string(options_.maxRequestBytes) + " bytes");
    // deeper bodies are refused before parsing: every reader and writer of a value walks it recursively
    if (game::JsonNestingDepth(body, kMaxRequestNesting + 1) > kMaxRequestNesting)
        return Refused(BackendErrorCode::InvalidRequest,
                       "The request nests deeper than " + std::to_string(kMaxRequestNesting));
    json request = body.empty() ? json::object() : json::parse(body, nullptr, false);
    if (request.is_discarded()) return Refused(BackendErrorCode::JsonParseError, "The request body is not JSON");
    return Handle(endpoint, request, sessionTicket, clientAddress);
}

BackendReply Server::Run(Store& store, const Endpoint& target, const json& request, std::string_view ticketHash,
                         std::string_view clientAddress, std::chrono::system_clock::time_point now, PasswordWork& work,
                         std::any& prepared, std::optional<LiveSession>& opened, bool readOnly) {
    opened.reset();
    Call call{store, title_, options_, now, {}, request, {}, std::string(clientAddress), &work, &prepared};
    call.readOnly = readOnly;
    call.heldSessions = &heldSessions_;
    if (target.needsSession) {
        auto session = CheckSession(store, std::string(ticketHash), call.nowSeconds());
        if (!heldSessions_.empty()) {
            if (!session) session = HeldSessionCheck(store, std::string(ticketHash), call.nowSeconds());
            // a sign-in held in memory came after every stored one of its player
            else if (heldSessions_.HoldsFor(session->playerId, call.nowSeconds())) session->newest = false;
        }
        if (!session) return Refused(BackendErrorCode::NotAuthenticated, "Must be logged in to call this method");
        if (session->banned) return Refused(BackendErrorCode::AccountBanned, "The account has been banned");
        call.playerId = std::move(session->playerId);
        call.sessionHash = std::move(session->ticketHash);
        call.newestSession = session->newest;
    }
    BackendReply reply;
    reply.data = target.handler(call);
    reply.ok = true;
    opened = std::move(call.openedSession);
    return reply;
}

bool Server::WorkOutPassword(std::string_view endpoint, PasswordWork& work) {
    // on the gate's own threads, below every request's priority
    return passwords_->Run([&] {
        Step(endpoint, RequestStep::PasswordWork);
        work.Do(options_.cheapPasswordHashing);
    });
}

std::optional<SessionCheck> Server::HeldSessionCheck(Store& store, const std::string& ticketHash, std::int64_t now) {
    auto held = heldSessions_.Find(ticketHash, now);
    if (!held) return std::nullopt;
    auto st = store.Prepare("SELECT banned FROM players WHERE player_id = ?");
    st.Bind(1, held->first.playerId);
    if (!st.Step()) return std::nullopt;
    return SessionCheck{held->first.playerId, ticketHash, st.Int(0) != 0, held->second};
}

std::optional<BackendReply> Server::SignInReadOnly(std::string_view endpoint, const Endpoint& target,
                                                   const json& request, std::string_view clientAddress,
                                                   std::chrono::system_clock::time_point now, PasswordWork& work,
                                                   const StoreFull& full) {
    if (!fullDiskNoted_.exchange(true))
        engine::Log::Write(engine::LogType::Warning,
                           std::string("The disk is full: players sign in with sessions held in this process's memory "
                                       "only, and nothing they change can be kept (") +
                               full.what() + ")");
    const std::int64_t nowSeconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    for (int round = 1; round <= kPasswordRounds; ++round) {
        try {
            std::any prepared;
            std::optional<LiveSession> opened;
            BackendReply reply = WithReader([&](Store& st) {
                Transaction transaction(st);
                return Run(st, target, request, {}, clientAddress, now, work, prepared, opened, true);
            });
            if (!reply.ok || !opened) return reply;
            if (!heldSessions_.Add(*opened, nowSeconds)) return std::nullopt;
            sessions_.Remember(std::move(*opened), nowSeconds);
            return reply;
        } catch (const PasswordWorkNeeded&) {
            if (!WorkOutPassword(endpoint, work)) return PasswordsBusy();
        } catch (const StoreError&) {
            // it had to write
            return std::nullopt;
        }
    }
    return std::nullopt;
}

bool Server::Rehearsed(const Endpoint& target, const json& request) const {
    if (!options_.rehearseWrites || !readers_ || Store::IsPostgres(options_.database)) return false;
    if (std::find(std::begin(kRehearsedEndpoints), std::end(kRehearsedEndpoints), target.path) !=
        std::end(kRehearsedEndpoints))
        return true;
    if (target.path != "/Client/ExecuteCloudScript") return false;
    auto name = request.find("FunctionName");
    return name != request.end() && name->is_string() &&
           std::find(std::begin(kRehearsedFunctions), std::end(kRehearsedFunctions), std::string_view(name->get_ref<const std::string&>())) !=
               std::end(kRehearsedFunctions);
}

std::unique_ptr<Rehearsal> Server::Rehearse(const Endpoint& target, const json& request, std::string_view ticketHash,
                                            std::string_view clientAddress, std::chrono::system_clock::time_point now,
                                            PasswordWork& work, std::any& prepared, BackendReply& reply,
                                            std::optional<LiveSession>& opened) {
    auto lease = readers_->Take();
    Transaction snapshot(lease.store());
    // deletions that fall due are the writer's first work
    if (DeletionsDue(lease.store(), std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count()))
        return nullptr;
    auto rehearsal = std::make_unique<Rehearsal>(lease.store());
    try {
        reply = Run(rehearsal->store(), target, request, ticketHash, clientAddress, now, work, prepared, opened);
    } catch (const PasswordWorkNeeded&) {
        // the password is worked out with no lock held, and the request rehearsed again
        if (!rehearsal->spoiled()) throw;
        return nullptr;
    } catch (const ApiError&) {
        // refused on what it read before it wrote anything: nothing of it would stay (a refusal after
        // a write may have read past its own write, and runs at the writer)
        if (!rehearsal->spoiled() && !rehearsal->writes()) throw;
        return nullptr;
    } catch (...) {
        // it runs at the writer, and answers for itself there
        return nullptr;
    }
    if (rehearsal->spoiled()) return nullptr;
    return rehearsal;
}

bool Server::Replayed(Store& writer, const Rehearsal& rehearsal) {
    bool held = false;
    try {
        held = rehearsal.Replay(writer);
    } catch (const StoreConflict&) {
        throw;
    } catch (const StoreError&) {
        // a write the database refused: the request meets it itself
    }
    // what it replayed is undone, and the request then runs afresh
    if (!held) batches_->RollBackRequest(writer);
    return held;
}

BackendReply Server::Handle(std::string_view endpoint, const json& request, std::string_view sessionTicket,
                            std::string_view clientAddress) {
    if (!request.is_object()) return Refused(BackendErrorCode::InvalidRequest, "The request must be a JSON object");
    const Endpoint* target = FindEndpoint(endpoint);
    if (!target) return Refused(BackendErrorCode::UnknownEndpoint, "No such operation: " + std::string(endpoint));
    const bool reads = OnlyReads(target->path);
    // the ticket is hashed once: the check before the turn and the one at the writer read the same
    const std::string ticketHash = target->needsSession ? SessionHash(sessionTicket) : std::string();
    const auto now = options_.clock();
    const std::int64_t nowSeconds = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    // a writing request alone in the server has the writer to itself; beside others, rehearsing it
    // keeps its work off their turn at the writer
    struct InFlight {
        std::atomic<int>* count;
        ~InFlight() {
            if (count) count->fetch_sub(1, std::memory_order_relaxed);
        }
    } inFlight{reads ? nullptr : &writesInFlight_};
    if (!reads) writesInFlight_.fetch_add(1, std::memory_order_relaxed);
    try {
        // the player's turn: one request of a player at a time, in the order they came
        std::optional<PlayerTurns::Turn> turn;
        std::any prepared;
        if (target->needsSession) {
            auto player = sessions_.PlayerOf(ticketHash, nowSeconds);
            if (!player) {
                auto read = WithReader([&](Store& st) { return SessionPlayer(st, ticketHash, nowSeconds); });
                if (!read && !heldSessions_.empty())
                    if (auto held = heldSessions_.Find(ticketHash, nowSeconds)) read = std::move(held->first);
                if (!read) return Refused(BackendErrorCode::NotAuthenticated, "Must be logged in to call this method");
                player = read->playerId;
                sessions_.Remember(std::move(*read), nowSeconds);
            }
            // what can be made of the request alone is made while nothing is held
            if (!reads) prepared = Prework(*target, request);
            turn.emplace(turns_.Take(*player, [&] { Step(endpoint, RequestStep::WaitsForTurn); }));
        }
        Step(endpoint, RequestStep::Turn);
        // deletions fall due before anything reads the accounts, and stay done whatever the request does
        // (a write's batch makes them first)
        if (reads && WithReader([&](Store& st) { return DeletionsDue(st, nowSeconds); }))
            for (int round = 1;; ++round) {
                try {
                    WithStore([&](Store& st) {
                        Transaction deletions(st);
                        DeleteDueAccounts(st, nowSeconds);
                        deletions.Commit();
                        return 0;
                    });
                    break;
                } catch (const StoreConflict&) {
                    if (round >= kConflictRounds) throw;
                }
            }
        // while every password place is taken and its line full, such a request takes no turn at the writer
        if (std::find(std::begin(kPasswordEndpoints), std::end(kPasswordEndpoints), target->path) !=
                std::end(kPasswordEndpoints) &&
            passwords_->Full())
            return PasswordsBusy();
        PasswordWork work;
        work.gate = passwords_.get();
        std::optional<LiveSession> opened;
        int conflicts = 0;
        for (int round = 1;; ++round) {
            try {
                if (reads)
                    return WithReader([&](Store& st) {
                        Transaction transaction(st);
                        return Run(st, *target, request, ticketHash, clientAddress, now, work, prepared, opened);
                    });
                BackendReply rehearsed;
                std::unique_ptr<Rehearsal> rehearsal;
                // a lone request has the writer to itself: rehearsed, it would only make its reads twice
                if (Rehearsed(*target, request) &&
                    (options_.rehearseWhenIdle || writesInFlight_.load(std::memory_order_relaxed) > 1 || batches_->busy()))
                    rehearsal = Rehearse(*target, request, ticketHash, clientAddress, now, work, prepared, rehearsed, opened);
                // what changed nothing answers from the state it read: no turn at the writer
                if (rehearsal && !rehearsal->writes()) return rehearsed;
                if (rehearsal) Step(endpoint, RequestStep::Rehearsed);
                BackendReply reply;
                bool replayed = false;
                batches_->Run([&](Store& st) {
                    replayed = rehearsal && Replayed(st, *rehearsal);
                    if (replayed) {
                        reply = rehearsed;
                        return true;
                    }
                    reply = Run(st, *target, request, ticketHash, clientAddress, now, work, prepared, opened);
                    return reply.ok;
                });
                if (replayed) Step(endpoint, RequestStep::Replayed);
                // committed: the new session's requests find their player without reading the store, and
                // the player's sessions held in memory give way to it
                if (reply.ok && opened) {
                    if (!heldSessions_.empty()) heldSessions_.EndFor(opened->playerId);
                    sessions_.Remember(std::move(*opened), nowSeconds);
                }
                return reply;
            } catch (const PasswordWorkNeeded&) {
                // rolled back; the hash is worked out with no lock held and the request runs again
                if (!WorkOutPassword(endpoint, work)) return PasswordsBusy();
                if (round + 1 >= kPasswordRounds) work.onTheSpot = true;
            } catch (const StoreConflict&) {
                // another server process wrote the same rows first: rolled back, the request runs again
                // on what it wrote
                if (++conflicts >= kConflictRounds) throw;
            } catch (const StoreFull& full) {
                // a player who has an account still signs in, to read what is kept
                if (std::find(std::begin(kSignInEndpoints), std::end(kSignInEndpoints), target->path) ==
                    std::end(kSignInEndpoints))
                    throw;
                auto reply = SignInReadOnly(endpoint, *target, request, clientAddress, now, work, full);
                if (!reply) throw;
                return *reply;
            }
        }
    } catch (const ApiError& e) {
        BackendReply reply;
        reply.error = e.error;
        if (e.retryAfterSeconds > 0) reply.data = {{"retryAfterSeconds", e.retryAfterSeconds}};
        return reply;
    } catch (const StoreFull& e) {
        // the log says where; the player learns it is no fault of the request
        engine::Log::Write(engine::LogType::Error, std::string(endpoint) + ": " + e.what());
        return Refused(BackendErrorCode::Unknown, "The server's disk is full: the request could not be kept");
    } catch (const std::exception& e) {
        // the database or a handler failed: nothing of the request stays
        engine::Log::Write(engine::LogType::Error, std::string(endpoint) + ": " + e.what());
        return Refused(BackendErrorCode::Unknown, "The server could not complete the request");
    }
}

} // namespace server
