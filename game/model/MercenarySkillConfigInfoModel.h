// The mercenary-skill configuration: success-rate bounds, level expansion and damage share.
#pragma once

#include <cstdint>

#include "game/model/ModelBase.h"

namespace game {

// Holds the settings behind a mercenary skill's level-up chance; MercenarySkillModel caps
// maxPercent at 100 and raises a negative minPercent to 0. Each field answers to its own name and
// to a capitalised key read through record::Parsed.
struct MercenarySkillConfigInfoModel : ModelBase {
    int32_t minPercent = 0;
    int32_t maxPercent = 0;
    int32_t levelExpansion = 0;
    float percentDamage = 0;
};
HALBERD_RECORD_WITH(MercenarySkillConfigInfoModel, HALBERD_FIELDS(minPercent, maxPercent, levelExpansion, percentDamage),
                    record::Parsed("MinPercent", &R::minPercent), record::Parsed("MaxPercent", &R::maxPercent),
                    record::Parsed("LevelExpansion", &R::levelExpansion),
                    record::Parsed("PercentDamage", &R::percentDamage))

} // namespace game
