// A row of the extra-skill table: effect growth and the normal skill it extends.
#pragma once

#include <string>

#include "game/model/ModelBase.h"

namespace game {

struct SkillExInfoModel : ModelBase {
    std::string Id;
    float EffectPowerValue = 0;
    std::string LinkSkill;
};
HALBERD_RECORD_WITH(SkillExInfoModel, HALBERD_FIELDS(Id, EffectPowerValue, LinkSkill),
                    record::Parsed("EffectPower", &R::EffectPowerValue))

} // namespace game
