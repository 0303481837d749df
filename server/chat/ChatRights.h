// The chat service's rights, answered from a world's records under the server's lock: who holds a chat
// token, the players' display names, chat bans, guild channels, and the chat log the moderators read.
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

private:
    Server& server_;
};

} // namespace server
