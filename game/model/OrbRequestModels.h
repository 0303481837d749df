// The plain records the orb cloud functions send and receive: merges, promotions, level-ups and
// merge locks, each reply with the backend's error code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/ModelBase.h"
#include "game/model/NetWorkErrorCode.h"

namespace game {

/// One orb's count change in a merge.
struct OrbUpdateInfo : ModelBase {
    std::string Id;
    int32_t Count = 0;
    bool IsNew = false;
};
HALBERD_RECORD(OrbUpdateInfo, Id, Count, IsNew)

struct OrbPromotionLvUpReq : ModelBase {
    std::string id;
    int32_t level = 0;
    int32_t count = 0;
};
HALBERD_RECORD(OrbPromotionLvUpReq, id, level, count)

struct OrbPromotionLvUpRes : ModelBase {
    std::string id;
    int32_t level = 0;
    int32_t count = 0;
    NetWorkErrorCode error = NetWorkErrorCode::NONE_ERROR;
};
HALBERD_RECORD(OrbPromotionLvUpRes, id, level, count, error)

struct OrbReinforceLvUpReq : ModelBase {
    std::string id;
    int32_t prevLevel = 0;
    int32_t currLevel = 0;
};
HALBERD_RECORD(OrbReinforceLvUpReq, id, prevLevel, currLevel)

struct OrbReinforceLvUpInfo : ModelBase {
    std::string id;
    int32_t currLevel = 0;
};
HALBERD_RECORD(OrbReinforceLvUpInfo, id, currLevel)

struct OrbReinforceLvUpRes : ModelBase {
    std::vector<OrbReinforceLvUpInfo> orbLvUpInfolist;
    NetWorkErrorCode error = NetWorkErrorCode::NONE_ERROR;
};
HALBERD_RECORD(OrbReinforceLvUpRes, orbLvUpInfolist, error)

struct OrbMergeLockReq : ModelBase {
    std::string id;
    bool mergeLock = false;
};
HALBERD_RECORD(OrbMergeLockReq, id, mergeLock)

struct OrbMergeLockRes : ModelBase {
    std::string id;
    bool mergeLock = false;
    NetWorkErrorCode error = NetWorkErrorCode::NONE_ERROR;
};
HALBERD_RECORD(OrbMergeLockRes, id, mergeLock, error)

} // namespace game
