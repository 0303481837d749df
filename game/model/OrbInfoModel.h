// The orb balance rows of "balance_orb": one promotion step per config row, one orb per info row.
#pragma once

#include <cstdint>
#include <string>

#include "game/model/ModelBase.h"
#include "game/shell/BigInteger.h"

namespace game {

/// Promotion step p (from 2) uses row p − 2: the copies it needs and its two multipliers.
struct OrbConfigModel : ModelBase {
    int32_t Upgrade = 0;
    int32_t NeedOrb = 0;
    double AttackMultiplier = 0;
    double AllCritMultiplier = 0;
};
HALBERD_RECORD_WITH(OrbConfigModel, HALBERD_FIELDS(Upgrade, NeedOrb, AttackMultiplier, AllCritMultiplier),
                    record::Parsed("upgrade", &R::Upgrade), record::Parsed("needOrb", &R::NeedOrb),
                    record::Parsed("attackMultiplier", &R::AttackMultiplier),
                    record::Parsed("allCritMultiplier", &R::AllCritMultiplier))

struct OrbInfoModel : ModelBase {
    std::string Id; // its second "_"-separated part is the rank code
    std::string rank;
    double AttackPower = 0;
    double AllcritiaclPower = 0;
    BigInteger GoldLevelupCost;

    /// The ENTITY text "rank_name_" + the id's rank code; empty when the key or the language is missing.
    std::string Rank() const;
};
HALBERD_RECORD_WITH(OrbInfoModel, HALBERD_FIELDS(Id, rank, AttackPower, AllcritiaclPower, GoldLevelupCost),
                    record::Parsed("id", &R::Id), record::Parsed("attackPower", &R::AttackPower),
                    record::Parsed("allcriticalPower", &R::AllcritiaclPower),
                    record::Parsed("goldLevelupCost", &R::GoldLevelupCost))

} // namespace game
