/*
 * Answers the hub's questions about players and channels from the world's store. Lookups go
 * through the server's reader path; the moderators' log and the kept history go through its store
 * path. The rows of the kept history are written and read back under the same channel name test,
 * so a name that is not stored is not queried either. The object holds just a reference to the
 * server, which must outlive it.
 */
#include "server/chat/ChatRights.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <string_view>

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
        // The time is the server's configured clock cut to whole seconds, the unit the token
        // check, the raid channel check and the stored rows share.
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

// The channels whose lines a world keeps: "main_" + server id (+ "_" + chat language), "sub_raid_2_" +
// server id, and "guild_" + group id (followed only by its members). Any other name a client makes up
// costs the world nothing.
bool KeptChannel(std::string_view name) {
    // Exactly two ASCII digits. The cast matters because isdigit is undefined for negative char
    // values, which bytes above 127 can be.
    auto serverId = [](std::string_view id) {
        return id.size() == 2 && std::isdigit(static_cast<unsigned char>(id[0])) &&
               std::isdigit(static_cast<unsigned char>(id[1]));
    };
    // A bare "guild_" is refused; the group id itself is not looked up here.
    if (name.starts_with("guild_")) return name.size() > 6;
    if (name.starts_with("sub_raid_2_")) return serverId(name.substr(11));
    if (!name.starts_with("main_")) return false;
    // Traced for "main_03_zh_chs": the prefix goes, leaving "03_zh_chs", so the id is "03", the
    // underscore sits at index 2 and the language "zh_chs" starts at index 3.
    name.remove_prefix(5);
    if (name.size() == 2) return serverId(name);
    static constexpr std::array<std::string_view, 13> kLanguages{"en", "ko", "zh_chs", "zh_cht", "ja", "de", "es",
                                                                 "fr", "vi", "th", "ru", "it", "nl"};
    // The length test comes first so that the index and both substrings stay in range; "main_03_"
    // leaves three characters and is refused.
    return name.size() > 3 && serverId(name.substr(0, 2)) && name[2] == '_' &&
           std::find(kLanguages.begin(), kLanguages.end(), name.substr(3)) != kLanguages.end();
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
    // Goes to the reader directly because the ranking code takes a whole Call: it is built with
    // the player as caller, an empty object for the arguments and the clock's time uncut.
    return server_.WithReader([&](Store& st) {
        const nlohmann::json none = nlohmann::json::object();
        Call c{st, server_.titleData(), server_.options(), server_.options().clock(), playerId, none};
        return StageRankingPosition(c, playerId);
    });
}

bool ServerChatRights::MayPublish(const std::string& playerId) {
    return Read(server_, [&](Store& st, std::int64_t) {
        auto row = LoadPlayer(st, playerId);
        // A player without a record is refused too, and the chat ban is looked up last, once the
        // record itself has passed.
        return row && !row->banned && !row->deleted && !IsChatBanned(st, playerId);
    });
}

bool ServerChatRights::MaySubscribe(const std::string& playerId, const std::string& channel) {
    return Read(server_, [&](Store& st, std::int64_t now) {
        // Both rules must agree; the raid rule also depends on the current time.
        return MayFollowChannel(st, playerId, channel) && MayFollowRaidChannel(st, playerId, channel, now);
    });
}

void ServerChatRights::RecordChat(const std::string& playerId, const std::string& channel, const std::string& text) {
    With(server_, [&](Store& st, std::int64_t now) {
        AppendChatLog(st, playerId, channel, text, now);
        return 0;
    });
}

void ServerChatRights::KeepChatLine(const std::string& channel, const services::ChatMessage& message, size_t keep) {
    // Tested before the store is entered, so a line on a made-up channel causes no write.
    if (!KeptChannel(channel)) return;
    With(server_, [&](Store& st, std::int64_t now) {
        st.Prepare("INSERT INTO chat_history (channel, sender, sender_name, sender_rank, text, at) VALUES (?, ?, ?, ?, ?, ?)")
            .Bind(1, channel)
            .Bind(2, message.sender)
            .Bind(3, message.senderName)
            .Bind(4, static_cast<std::int64_t>(message.senderRank))
            .Bind(5, message.text)
            .Bind(6, now)
            .Run();
        // Trims the channel to its newest lines. The offset skips `keep` rows from the newest, and
        // the row after them is deleted with everything older: with keep 100 and 101 rows, the
        // oldest one goes. With 100 rows or fewer the subquery yields NULL, the comparison is
        // never true and nothing is deleted.
        st.Prepare("DELETE FROM chat_history WHERE channel = ?1 AND id <= "
                   "(SELECT id FROM chat_history WHERE channel = ?1 ORDER BY id DESC LIMIT 1 OFFSET ?2)")
            .Bind(1, channel)
            .Bind(2, static_cast<std::int64_t>(keep))
            .Run();
        return 0;
    });
}

std::vector<services::ChatMessage> ServerChatRights::KeptChatLines(const std::string& channel, size_t count) {
    if (!KeptChannel(channel) || count == 0) return {};
    return Read(server_, [&](Store& st, std::int64_t) {
        auto rows = st.Prepare("SELECT sender, sender_name, sender_rank, text FROM chat_history WHERE channel = ? "
                               "ORDER BY id DESC LIMIT ?");
        rows.Bind(1, channel).Bind(2, static_cast<std::int64_t>(count));
        std::vector<services::ChatMessage> lines;
        while (rows.Step()) {
            services::ChatMessage line;
            line.sender = rows.Text(0);
            line.senderName = rows.Text(1);
            const std::int64_t rank = rows.Int(2);
            // A stored rank outside 1 to INT32_MAX becomes 0, the value for no ranking, instead of
            // being wrapped by the narrowing.
            line.senderRank = rank > 0 && rank <= INT32_MAX ? static_cast<std::int32_t>(rank) : 0;
            line.text = rows.Text(3);
            lines.push_back(std::move(line));
        }
        // The query has to run newest first for its limit to pick the latest lines; ids 9, 8, 7
        // are turned back into 7, 8, 9 here.
        std::reverse(lines.begin(), lines.end());
        return lines;
    });
}

} // namespace server
