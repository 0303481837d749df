// A row of the basic-attack value table: the power of one tier at level 1 and its growth per level.
#pragma once

#include <cstdint>

#include "game/model/BasicAttackType.h"
#include "game/model/ModelBase.h"

namespace game {

struct BasicAttackUpgradeValueInfoModel : ModelBase {
    BasicAttackType Type = BasicAttackType::NONE;
    double Multiple = 0;
    int32_t Base = 0;
};
// The documents give texts under the property names; the fields hold the parsed values.
HALBERD_RECORD_WITH(BasicAttackUpgradeValueInfoModel, HALBERD_FIELDS(Type, Multiple, Base),
                    record::Parsed("TypeName", &R::Type), record::Parsed("MultipleValue", &R::Multiple),
                    record::Parsed("BaseValue", &R::Base))

} // namespace game
