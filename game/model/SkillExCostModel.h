// A row of the extra-skill cost table: the price, success rate and normal-skill level of one step.
#pragma once

#include <cstdint>

#include "game/model/ItemData.h"
#include "game/model/ModelBase.h"

namespace game {

struct SkillExCostModel : ModelBase {
    int32_t Level = 0;
    int32_t ConditionLevel = 0;
    int32_t EnchantPer = 0; // hundredths of a percent
    bool GoldNeed = false;
    ItemData Costitem;
};
// Documents use the short keys; GDNeed is an integer text, non-zero meaning gold is needed.
HALBERD_RECORD_WITH(SkillExCostModel, HALBERD_FIELDS(Level, ConditionLevel, EnchantPer, GoldNeed, Costitem),
                    record::Parsed("Lv", &R::Level), record::Parsed("ConLv", &R::ConditionLevel),
                    record::Parsed("EnPer", &R::EnchantPer), record::Parsed("GDNeed", &R::GoldNeed),
                    record::Parsed("itemType", [](R& r) -> auto& { return r.Costitem.ItemType; }),
                    record::Parsed("itemId", [](R& r) -> auto& { return r.Costitem.Id; }),
                    record::Parsed("itemCount", [](R& r) -> auto& { return r.Costitem.Count; }))

} // namespace game
