// The chat moderation and block-list requests: the backend answers a change with the whole updated
// list, which replaces the local copy.
#include <utility>

#include "game/backend/ServerNetworkManager.h"
#include "game/backend/GuildRequests.h"
#include "game/backend/SocialRequest.h"

namespace game {

namespace {

using social::ReadRecord;
using social::Reply;
using Done = std::function<void()>;
using Reason = ChatRequests::ReasonCallback;

// Turns a callback that takes a reason into one without arguments, for the path on which
// social::Send has no reply to hand over. The callback is captured by copy, because it runs after
// the request function has returned.
Done Unknown(const Reason& onFailure) {
    return [onFailure] {
        if (onFailure) onFailure("unknown");
    };
}

// A ban or block change: the backend's updated list, when the reply has it, replaces the local copy.
template <class List>
void ListChange(ServerNetworkManager& self, const char* function, Json argument, const char* title, const char* listKey,
                std::shared_ptr<List> ServerNetworkManager::*copy, Done onSuccess, Reason onFailure) {
    // The member pointer lets one template serve both lists. It is applied to the manager that the
    // reply handler receives, so the handler captures no reference to self.
    social::Send(
        self, function, std::move(argument), title,
        [listKey, copy, onSuccess, onFailure](ServerNetworkManager& m, const Reply& reply) {
            if (reply.failure) {
                if (onFailure) onFailure(*reply.failure);
                return;
            }
            // The list may not exist before the first change, and the next line dereferences it.
            // An existing list object is kept and filled in place, so other holders of the pointer
            // see the update too.
            if (!(m.*copy)) m.*copy = std::make_shared<List>();
            ReadRecord(reply.result, listKey, *(m.*copy));
            // Success depends on reply.failure alone; a reply without the list still reports
            // success.
            if (onSuccess) onSuccess();
        },
        Unknown(onFailure));
}

// Bans and their cancellation share one reply key and one local list, so both requests end here.
void BanChange(ServerNetworkManager& self, const char* function, Json argument, const char* title, Done onSuccess,
               Reason onFailure) {
    ListChange(self, function, std::move(argument), title, "updatedBanData", &ServerNetworkManager::chatBanInfo,
               std::move(onSuccess), std::move(onFailure));
}

// The counterpart of BanChange for blocks: adding and removing a block are both answered with the
// list under "updatedChatBlockData".
void BlockChange(ServerNetworkManager& self, const char* function, Json argument, const char* title, Done onSuccess,
                 Reason onFailure) {
    ListChange(self, function, std::move(argument), title, "updatedChatBlockData", &ServerNetworkManager::chatBlockInfo,
               std::move(onSuccess), std::move(onFailure));
}

} // namespace

void ChatRequests::RequestChatBan(ServerNetworkManager& self, const std::string& targetPlayerId, const std::string& chatLog, Done onSuccess,
                                          Reason onFailure) {
    BanChange(self, "requestChatBan", Json{{"targetPlayfabId", targetPlayerId}, {"chatLog", chatLog}},
              "ServerNetworkManager.RequestChatBan: ", std::move(onSuccess), std::move(onFailure));
}

void ChatRequests::RequestChatBanCancel(ServerNetworkManager& self, const std::string& targetPlayerId, Done onSuccess, Reason onFailure) {
    BanChange(self, "requestChatBanCancel", Json{{"targetPlayfabId", targetPlayerId}},
              "ServerNetworkManager.RequestChatBanCancel: ", std::move(onSuccess), std::move(onFailure));
}

// Changes no local list, so it bypasses ListChange. The failure callback takes no reason, so a
// refusal and a lost answer look alike to the caller.
void ChatRequests::RequestChatLog(ServerNetworkManager& self, const std::string& targetPlayerId, std::function<void(const std::string&)> onSuccess,
                                          Done onFailure) {
    social::Send(
        self, "requestChatLog", Json{{"targetPlayfabId", targetPlayerId}}, "ServerNetworkManager.RequestChatLog: ",
        [onSuccess, onFailure](ServerNetworkManager&, const Reply& reply) {
            if (reply.failure) {
                if (onFailure) onFailure();
                return;
            }
            // A reply without a text "chatLog" still counts as success and passes an empty log.
            if (onSuccess) onSuccess(social::Text(reply.result, "chatLog").value_or(""));
        },
        onFailure);
}

void ChatRequests::AddChatBlock(ServerNetworkManager& self, const std::string& targetPlayerId, const std::string& targetNickname,
                                        Done onSuccess, Reason onFailure) {
    BlockChange(self, "addChatBlockList", Json{{"targetId", targetPlayerId}, {"targetNickname", targetNickname}},
                "ServerNetworkManager.AddChatBlock: ", std::move(onSuccess), std::move(onFailure));
}

void ChatRequests::RemoveChatBlock(ServerNetworkManager& self, const std::string& targetPlayerId, Done onSuccess, Done onFailure) {
    // ListChange reports failures with a reason, while this caller wants none. The wrapper drops
    // the reason and checks the inner callback itself, since the wrapper is never empty.
    BlockChange(self, "removeChatBlockList", Json{{"targetId", targetPlayerId}}, "ServerNetworkManager.RemoveChatBlock: ",
                std::move(onSuccess), [onFailure](const std::string&) {
                    if (onFailure) onFailure();
                });
}

} // namespace game
