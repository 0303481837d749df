// A row of the stat upgrade table: attack values (big-integer texts) and chances (fractions) of one level.
#pragma once

#include <string>

#include "game/model/ModelBase.h"

namespace game {

struct UpgradeInfoModel : ModelBase {
    std::string Level;
    std::string Attack;
    std::string CriticalAttack;
    std::string CriticalChance;
    std::string SuperAttack;
    std::string SuperChance;
    std::string UltimateAttack;
    std::string UltimateChance;
    std::string HyperAttack;
    std::string HyperChance;
    std::string ExceedAttack;
    std::string ExceedChance;
    std::string UnlimitedAttack;
    std::string UnlimitedChance;
};
HALBERD_RECORD(UpgradeInfoModel, Level, Attack, CriticalAttack, CriticalChance, SuperAttack, SuperChance,
               UltimateAttack, UltimateChance, HyperAttack, HyperChance, ExceedAttack, ExceedChance, UnlimitedAttack,
               UnlimitedChance)

} // namespace game
