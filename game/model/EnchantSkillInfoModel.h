// A row of the enchant-skill table: effect and gold growth of a skill's enchantment.
#pragma once

#include <cstdint>
#include <string>

#include "game/model/ModelBase.h"

namespace game {

struct EnchantSkillInfoModel : ModelBase {
    std::string Id;
    int32_t EffectPowerValue = 0;
    float EffectPowerMultiplerValue = 0;
    std::string LinkSkill;
    // A BigInteger, so the starting gold is not bound to the range of a built-in integer.
    BigInteger StartGoldValue;
    float GoldMultipleValue = 0;
};
// The Parsed entries tie keys without the Value ending to the numeric fields, so EffectPower goes
// to EffectPowerValue. Key texts must match the data letter for letter, so renaming a field must
// not alter them.
HALBERD_RECORD_WITH(EnchantSkillInfoModel,
                    HALBERD_FIELDS(Id, EffectPowerValue, EffectPowerMultiplerValue, LinkSkill, StartGoldValue,
                                   GoldMultipleValue),
                    record::Parsed("EffectPower", &R::EffectPowerValue),
                    record::Parsed("EffectPowerMultipler", &R::EffectPowerMultiplerValue),
                    record::Parsed("StartGold", &R::StartGoldValue),
                    record::Parsed("GoldMultiple", &R::GoldMultipleValue))

} // namespace game
