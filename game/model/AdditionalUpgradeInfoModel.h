// A row of the stat growth table beyond level 10: per-level multipliers and chance adds, and the
// first tier of each stat's price ladder. Only the second row is read.
#pragma once

#include <string>

#include "game/model/ModelBase.h"

namespace game {

// Holds one table row entirely as text, so a reader must convert a column before calculating with
// it. Plain attack has a multiplier and two price start tiers; the critical, super, ultimate,
// hyper, exceed and unlimited stats each add a chance increment and a start tier for the chance
// price. The record list after the struct ties these members to their serialized names.
struct AdditionalUpgradeInfoModel : ModelBase {
    std::string Level;
    std::string AttackMultiplier;
    // Attack and basic attack keep separate price start tiers, here and in each later stat, so
    // changing one column leaves the other as it was.
    std::string AttackPriceStartTier;
    std::string BasicAttackPriceStartTier;
    std::string CriticalAttackMultiplier;
    std::string CriticalAttackPriceStartTier;
    std::string CriticalBasicAttackPriceStartTier;
    // The name marks this as an amount to add, unlike the multiplier columns; plain attack has no
    // such pair of chance columns.
    std::string CriticalChanceAdd;
    std::string CriticalChancePriceStartTier;
    std::string SuperAttackMultiplier;
    std::string SuperAttackPriceStartTier;
    std::string SuperBasicAttackPriceStartTier;
    std::string SuperChanceAdd;
    std::string SuperChancePriceStartTier;
    std::string UltimateAttackMultiplier;
    std::string UltimateAttackPriceStartTier;
    std::string UltimateBasicAttackPriceStartTier;
    std::string UltimateChanceAdd;
    std::string UltimateChancePriceStartTier;
    std::string HyperAttackMultiplier;
    std::string HyperAttackPriceStartTier;
    std::string HyperBasicAttackPriceStartTier;
    std::string HyperChanceAdd;
    std::string HyperChancePriceStartTier;
    std::string ExceedAttackMultiplier;
    std::string ExceedAttackPriceStartTier;
    std::string ExceedBasicAttackPriceStartTier;
    std::string ExceedChanceAdd;
    std::string ExceedChancePriceStartTier;
    std::string UnlimitedAttackMultiplier;
    std::string UnlimitedAttackPriceStartTier;
    std::string UnlimitedBasicAttackPriceStartTier;
    std::string UnlimitedChanceAdd;
    std::string UnlimitedChancePriceStartTier;
};
// A member added to the struct must be listed here too, or the record does not carry it.
HALBERD_RECORD(AdditionalUpgradeInfoModel, Level, AttackMultiplier, AttackPriceStartTier, BasicAttackPriceStartTier,
               CriticalAttackMultiplier, CriticalAttackPriceStartTier, CriticalBasicAttackPriceStartTier,
               CriticalChanceAdd, CriticalChancePriceStartTier, SuperAttackMultiplier, SuperAttackPriceStartTier,
               SuperBasicAttackPriceStartTier, SuperChanceAdd, SuperChancePriceStartTier, UltimateAttackMultiplier,
               UltimateAttackPriceStartTier, UltimateBasicAttackPriceStartTier, UltimateChanceAdd,
               UltimateChancePriceStartTier, HyperAttackMultiplier, HyperAttackPriceStartTier,
               HyperBasicAttackPriceStartTier, HyperChanceAdd, HyperChancePriceStartTier, ExceedAttackMultiplier,
               ExceedAttackPriceStartTier, ExceedBasicAttackPriceStartTier, ExceedChanceAdd,
               ExceedChancePriceStartTier, UnlimitedAttackMultiplier, UnlimitedAttackPriceStartTier,
               UnlimitedBasicAttackPriceStartTier, UnlimitedChanceAdd, UnlimitedChancePriceStartTier)

} // namespace game
