// The knight road in the backend exchange: the user data "knightroad_Progress", and the request and
// reply of a torch reinforce ("reinforceKnightRoadTorch").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/ModelBase.h"

namespace game {

struct TorchServerInfoModel : ModelBase {
    std::string option; // a TorchOption name
    int32_t level = 0;
};
HALBERD_RECORD(TorchServerInfoModel, option, level)

struct KnightRoadServerModel : ModelBase {
    std::vector<TorchServerInfoModel> ownedTorchList;
    int32_t promotionLevel = 0;
};
HALBERD_RECORD(KnightRoadServerModel, ownedTorchList, promotionLevel)

struct TorchReinforceReq : ModelBase {
    std::string option;
    int32_t levelUpCount = 0;
};
HALBERD_RECORD(TorchReinforceReq, option, levelUpCount)

struct TorchReinforceRes : ModelBase {
    std::vector<TorchServerInfoModel> torchReinforceInfos;
    int32_t skyEmber = 0;
    int32_t error = 0; // a NetWorkErrorCode; 0 success
};
HALBERD_RECORD(TorchReinforceRes, torchReinforceInfos, skyEmber, error)

} // namespace game
