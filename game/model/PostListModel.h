// The two mail boxes: player mail ("inbox") and system mail ("inbox_system"), each mail with its
// message, attached item and expiry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/ModelBase.h"

namespace game {

// Holds two parallel families of mail records, player and system, each with an item, a mail
// carrying one item, a list of mails and a list of items alone. They are plain data without
// methods, and the families differ only in their item type.
struct PostRewardModel : ModelBase {
    std::string ItemId;
    int32_t Count = 0;
};
// A field left out of this table is missing from the JSON form and from CopyRecord.
HALBERD_RECORD(PostRewardModel, ItemId, Count)

struct PostModel : ModelBase {
    int32_t Id = 0;
    std::string Message;
    // Held by value, so a mail without an item shows an empty ItemId and a Count of 0.
    PostRewardModel AttachedItem;
    double ExpiredTime = 0;
};
HALBERD_RECORD(PostModel, Id, Message, AttachedItem, ExpiredTime)

struct PostListModel : ModelBase {
    std::vector<PostModel> MailList;
};
HALBERD_RECORD(PostListModel, MailList)

struct PostRewardListModel : ModelBase {
    std::vector<PostRewardModel> ItemList;
};
HALBERD_RECORD(PostRewardListModel, ItemList)

struct SystemPostRewardModel : ModelBase {
    std::string ItemId;
    std::string ItemCode;
    // Text here but a number in PostRewardModel, so it needs parsing before any arithmetic.
    std::string Count;
};
HALBERD_RECORD(SystemPostRewardModel, ItemId, ItemCode, Count)

struct SystemPostModel : ModelBase {
    int32_t Id = 0;
    std::string Message;
    SystemPostRewardModel AttachedItem;
    double ExpiredTime = 0;
};
HALBERD_RECORD(SystemPostModel, Id, Message, AttachedItem, ExpiredTime)

struct SystemPostListModel : ModelBase {
    std::vector<SystemPostModel> MailList;
};
HALBERD_RECORD(SystemPostListModel, MailList)

struct SystemPostRewardListModel : ModelBase {
    std::vector<SystemPostRewardModel> ItemList;
};
HALBERD_RECORD(SystemPostRewardListModel, ItemList)

} // namespace game
