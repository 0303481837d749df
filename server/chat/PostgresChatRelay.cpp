/*
 * Passes chat lines and join or leave notices between server processes through PostgreSQL
 * notifications. What the local hub publishes is sent as JSON on one connection, while a thread of
 * its own waits on a second connection and hands what other processes sent back to the hub. Each
 * payload carries the random origin of its sender, by which a process recognises and drops its
 * own.
 */
#include "server/chat/PostgresChatRelay.h"

#include <libpq-fe.h>
#include <poll.h>

#include <chrono>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "server/Crypto.h"
#include "server/Store.h"

namespace server {

namespace {

constexpr const char* kChannel = "halberd_chat";
// joins and leaves on a channel of their own, which a process that relays only lines does not hear
constexpr const char* kNoticeChannel = "halberd_chat_presence";

PGconn* Connect(const std::string& uri) {
    PGconn* conn = PQconnectdb(uri.c_str());
    if (conn && PQstatus(conn) == CONNECTION_OK) {
        // Replaces libpq's default processor, which prints the server's notices to stderr.
        PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
        return conn;
    }
    // The message belongs to the connection, so it is copied before PQfinish frees it; PQfinish
    // accepts null.
    const std::string why = conn ? PQerrorMessage(conn) : "out of memory";
    PQfinish(conn);
    throw StoreError("the chat's relay cannot connect: " + why);
}

// LISTEN belongs to the database session, so this has to run again after every reset of the
// listening connection.
bool Listening(PGconn* conn) {
    for (const char* channel : {kChannel, kNoticeChannel}) {
        PGresult* result = PQexec(conn, (std::string("LISTEN ") + channel).c_str());
        const bool ok = result && PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
        if (!ok) return false;
    }
    return true;
}

// Invalid UTF-8 in a player's text is replaced; the default handler would throw instead.
std::string Dump(const nlohmann::json& value) { return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

} // namespace

// The destructor does not run when a constructor throws, so each failure here closes by hand the
// connections already open. The thread starts once both channels are listened to, and the hub's
// relays are set last.
PostgresChatRelay::PostgresChatRelay(const std::string& uri, ChatHub& hub)
    : uri_(uri), hub_(hub), origin_(RandomHex(16)) {
    send_ = Connect(uri_);
    try {
        listen_ = Connect(uri_);
    } catch (...) {
        PQfinish(send_);
        throw;
    }
    if (!Listening(listen_)) {
        const std::string why = PQerrorMessage(listen_);
        PQfinish(listen_);
        PQfinish(send_);
        throw StoreError("the chat's relay cannot listen: " + why);
    }
    listener_ = std::thread([this] { Listen(); });
    hub_.SetRelay([this](const std::string& channel, const services::ChatMessage& message) {
        Notify(kChannel, Dump({{"origin", origin_},
                               {"channel", channel},
                               {"sender", message.sender},
                               {"senderName", message.senderName},
                               {"text", message.text},
                               {"rank", message.senderRank}}));
    });
    hub_.SetNoticeRelay([this](const std::string& channel, const std::string& user, bool joined) {
        Notify(kNoticeChannel, Dump({{"origin", origin_}, {"channel", channel}, {"user", user}, {"joined", joined}}));
    });
}

PostgresChatRelay::~PostgresChatRelay() {
    hub_.SetRelay({});
    hub_.SetNoticeRelay({});
    stopping_ = true;
    // The thread uses the listening connection until its loop ends, so it is joined before that
    // connection is freed. The loop notices the flag after its current wait.
    if (listener_.joinable()) listener_.join();
    PQfinish(listen_);
    std::lock_guard lock(sendMutex_);
    PQfinish(send_);
}

// The hub's relays end here. The lock is needed because a connection carries one command at a
// time, and the payload is bound as a parameter, so quotes in a chat text need no escaping. A
// statement refused on a working connection is not repeated; a lost connection is reset and the
// statement tried once more. Failure is logged, not thrown, so the publisher does not see it.
void PostgresChatRelay::Notify(const char* channel, const std::string& payload) {
    const char* values[] = {channel, payload.c_str()};
    std::lock_guard lock(sendMutex_);
    for (int attempt = 0; attempt < 2; ++attempt) {
        PGresult* result = PQexecParams(send_, "SELECT pg_notify($1, $2)", 2, nullptr, values, nullptr, nullptr, 0);
        const bool ok = result && PQresultStatus(result) == PGRES_TUPLES_OK;
        PQclear(result);
        if (ok) return;
        if (PQstatus(send_) == CONNECTION_OK) break;
        PQreset(send_);
    }
    engine::Log::Write(engine::LogType::Error, std::string("chat relay: ") + (std::string_view(channel) == kChannel ? "a line" : "a notice") +
                                                   " was not passed on: " + PQerrorMessage(send_));
}

void PostgresChatRelay::Listen() {
    while (!stopping_) {
        if (PQstatus(listen_) != CONNECTION_OK) {
            // the database went away: listen again once it is back, without spinning
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            PQreset(listen_);
            if (PQstatus(listen_) != CONNECTION_OK || !Listening(listen_)) continue;
        }
        pollfd wait{PQsocket(listen_), POLLIN, 0};
        // The 200 ms limit lets the loop look at the stop flag and the connection's state even
        // when nobody chats.
        if (poll(&wait, 1, 200) < 0) continue;
        if (!PQconsumeInput(listen_)) continue;
        // One read can bring several notifications, so the queue is emptied before waiting again.
        // The strings live in the notice's memory and are copied before it is freed.
        while (PGnotify* notice = PQnotifies(listen_)) {
            const std::string payload = notice->extra ? notice->extra : "";
            const bool presence = notice->relname && std::string_view(notice->relname) == kNoticeChannel;
            PQfreemem(notice);
            Heard(payload, presence);
        }
    }
}

void PostgresChatRelay::Heard(const std::string& payload, bool presence) {
    // Parsing without exceptions turns malformed text into a discarded value, which is not an
    // object and is dropped below.
    const auto line = nlohmann::json::parse(payload, nullptr, false);
    if (!line.is_object() || !line.value("origin", nlohmann::json()).is_string()) return;
    // PostgreSQL also notifies the process that sent the line. The hub has already shown it to its
    // own subscribers, who would otherwise get it twice.
    if (line["origin"] == origin_) return;
    auto text = [&](const char* key) {
        auto it = line.find(key);
        return it != line.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    const std::string channel = text("channel");
    if (channel.empty()) return;
    if (presence) {
        auto joined = line.find("joined");
        const std::string user = text("user");
        // A notice needs a user and a real boolean; one with "joined" missing or given as a string
        // is dropped rather than taken for a leave.
        if (!user.empty() && joined != line.end() && joined->is_boolean()) hub_.DeliverNotice(channel, user, joined->get<bool>());
        return;
    }
    services::ChatMessage message;
    message.sender = text("sender");
    message.senderName = text("senderName");
    message.text = text("text");
    auto rank = line.find("rank");
    if (rank != line.end() && rank->is_number_integer()) message.senderRank = rank->get<std::int32_t>();
    hub_.Deliver(channel, std::move(message));
}

} // namespace server
