// A row of the mercenary-skill table: effect, heart and gem cost growth and cooldown of one skill.
#pragma once

#include <cstdint>
#include <string>

#include "game/model/ModelBase.h"

namespace game {

// Holds the start values and growth rates from which MercenarySkillModel works out a skill's
// effect and prices. Start values apply at level 1. The capitalised keys carry the same
// "Multipler" spelling as the fields, so correcting it in a key would stop that key matching.
struct MercenarySkillInfoModel : ModelBase {
    std::string Id;
    int32_t startEffectPower = 0;
    // Added once per level above the first, not multiplied: start 10 and 5 here give 20 at level
    // 3.
    int32_t effectPowerMultipler = 0;
    BigInteger startHeartCost;
    // A factor applied per level, used after rounding to whole percent.
    float heartCostMultipler = 0;
    int32_t startGemCost = 0;
    float gemCostMultipler = 0;
    int32_t cooldown = 0;
};
HALBERD_RECORD_WITH(MercenarySkillInfoModel,
                    HALBERD_FIELDS(Id, startEffectPower, effectPowerMultipler, startHeartCost, heartCostMultipler,
                                   startGemCost, gemCostMultipler, cooldown),
                    record::Parsed("StartEffectPower", &R::startEffectPower),
                    record::Parsed("EffectPowerMultipler", &R::effectPowerMultipler),
                    record::Parsed("StartHeartCost", &R::startHeartCost),
                    record::Parsed("HeartCostMultipler", &R::heartCostMultipler),
                    record::Parsed("StartGemCost", &R::startGemCost),
                    record::Parsed("GemCostMultipler", &R::gemCostMultipler),
                    record::Parsed("Cooldown", &R::cooldown))

} // namespace game
