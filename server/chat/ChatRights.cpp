#include "server/chat/ChatRights.h"

#include <chrono>

#include "server/Accounts.h"
#include "server/Server.h"
#include "server/functions/Leaderboard.h"
#include "server/functions/RaidRooms.h"
#include "server/functions/Social.h"

namespace server {

namespace {

// the chat's checks read beside the requests; only its log writes
template <class F> auto Read(Server& server, F&& fn) {
    return server.WithReader([&](Store& st) {
        const std::int64_t now =
            std::chrono::duration_cast<std::chrono::seconds>(server.options().clock().time_since_epoch()).count();
        return fn(st, now);
    });
}

template <class F> auto With(Server& server, F&& fn) {
    return server.WithStore([&](Store& st) {
        const std::int64_t now =
            std::chrono::duration_cast<std::chrono::seconds>(server.options().clock().time_since_epoch()).count();
        return fn(st, now);
    });
}

} // namespace

std::optional<std::string> ServerChatRights::ChatTokenHolder(const std::string& token, const std::string& applicationId) {
    return Read(server_, [&](Store& st, std::int64_t now) { return ChatTokenPlayer(st, token, applicationId, now); });
}

std::string ServerChatRights::ChatDisplayName(const std::string& playerId) {
    return Read(server_, [&](Store& st, std::int64_t) {
        auto row = LoadPlayer(st, playerId);
        return row ? row->displayName : std::string();
    });
}

std::int32_t ServerChatRights::ChatRankingPosition(const std::string& playerId) {
    return server_.WithReader([&](Store& st) {
        const nlohmann::json none = nlohmann::json::object();
        Call c{st, server_.titleData(), server_.options(), server_.options().clock(), playerId, none};
        return StageRankingPosition(c, playerId);
    });
}

bool ServerChatRights::MayPublish(const std::string& playerId) {
    return Read(server_, [&](Store& st, std::int64_t) {
        auto row = LoadPlayer(st, playerId);
        return row && !row->banned && !row->deleted && !IsChatBanned(st, playerId);
    });
}

bool ServerChatRights::MaySubscribe(const std::string& playerId, const std::string& channel) {
    return Read(server_, [&](Store& st, std::int64_t now) {
        return MayFollowChannel(st, playerId, channel) && MayFollowRaidChannel(st, playerId, channel, now);
    });
}

void ServerChatRights::RecordChat(const std::string& playerId, const std::string& channel, const std::string& text) {
    With(server_, [&](Store& st, std::int64_t now) {
        AppendChatLog(st, playerId, channel, text, now);
        return 0;
    });
}

} // namespace server
