// The chat ban list ("chat_ban_data") and the player's chat block list ("chat_block_data").
#pragma once

#include <string>
#include <vector>

#include "game/model/ModelBase.h"

namespace game {

struct ChatBanInfoModel : ModelBase {
    std::string Id;
    double BanTime = 0;
};
HALBERD_RECORD(ChatBanInfoModel, Id, BanTime)

struct ChatBanInfoListModel : ModelBase {
    std::vector<ChatBanInfoModel> BanList;
};
HALBERD_RECORD(ChatBanInfoListModel, BanList)

struct ChatBlockInfoModel : ModelBase {
    std::string Nickname;
    std::string Id;
};
HALBERD_RECORD(ChatBlockInfoModel, Nickname, Id)

/// At most the remote setting ChatBlockLimitCount entries.
struct ChatBlockInfoListModel : ModelBase {
    std::vector<ChatBlockInfoModel> ChatBlockList;
};
HALBERD_RECORD(ChatBlockInfoListModel, ChatBlockList)

} // namespace game
