// A row of the normal-skill table: effect power and the gold cost at the first level-up.
#pragma once

#include <string>

#include "game/model/ModelBase.h"

namespace game {

struct SkillInfoModel : ModelBase {
    std::string Id;
    std::string EffectPower;
    BigInteger GoldLevelupCostValue;
};
HALBERD_RECORD_WITH(SkillInfoModel, HALBERD_FIELDS(Id, EffectPower, GoldLevelupCostValue),
                    record::Parsed("GoldLevelupCost", &R::GoldLevelupCostValue))

} // namespace game
