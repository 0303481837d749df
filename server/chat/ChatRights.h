// The chat service's rights, answered from a world's records under the server's lock: who holds a chat
// token, the players' display names, chat bans, guild channels, the chat log the moderators read, and
// the recent lines of the channels that outlive a restart.
#pragma once

#include "server/chat/ChatHub.h"

namespace server {

class Server;

class ServerChatRights final : public ChatAuthority {
public:
    explicit ServerChatRights(Server& server) : server_(server) {}
    std::optional<std::string> ChatTokenHolder(const std::string& token, const std::string& applicationId) override;
    std::string ChatDisplayName(const std::string& playerId) override;
    std::int32_t ChatRankingPosition(const std::string& playerId) override;
    bool MayPublish(const std::string& playerId) override;
    bool MaySubscribe(const std::string& playerId, const std::string& channel) override;
    void RecordChat(const std::string& playerId, const std::string& channel, const std::string& text) override;
    /// The lines of the server's main and raid-notice channels and of the guilds' channels; the raid
    /// rooms' end with their room, and a channel of any other name is kept in no world.
    void KeepChatLine(const std::string& channel, const services::ChatMessage& message, size_t keep) override;
    std::vector<services::ChatMessage> KeptChatLines(const std::string& channel, size_t count) override;

private:
    Server& server_;
};

} // namespace server
