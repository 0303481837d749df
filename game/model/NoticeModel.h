// One news item of the backend service.
#pragma once

#include <cstdint>
#include <string>

#include "game/model/ModelBase.h"

namespace game {

struct NoticeModel : ModelBase {
    std::string Id;
    std::string TimeText;
    int32_t TimeSeconds = 0;
    std::string TitleText;
    std::string ContentText;
};
HALBERD_RECORD(NoticeModel, Id, TimeText, TimeSeconds, TitleText, ContentText)

} // namespace game
