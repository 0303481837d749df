// The hero's thirteen gold-bought stat levels and the formulas that turn a level into its value,
// its next value and the gold price of the next level.
#pragma once

#include <cstdint>

#include "game/model/ModelBase.h"
#include "game/shell/BigInteger.h"

namespace game {

class UpgradeModel : public ModelBase {
public:
    int32_t BaseAttackLevel = 1;
    int32_t CriticalAttackLevel = 1;
    int32_t CriticalChanceLevel = 1;
    int32_t SuperAttackLevel = 1;
    int32_t SuperChanceLevel = 1;
    int32_t UltimateAttackLevel = 1;
    int32_t UltimateChanceLevel = 1;
    int32_t HyperAttackLevel = 1;
    int32_t HyperChanceLevel = 1;
    int32_t ExceedAttackLevel = 1;
    int32_t ExceedChanceLevel = 1;
    int32_t UnlimitedAttackLevel = 1;
    int32_t UnlimitedChanceLevel = 1;

    // Values at the stored level, at the next level, and the price of the next level (-1: no price).
    BigInteger BaseAttack() const;
    BigInteger NextBaseAttack() const;
    BigInteger BaseAttackLevelupPrice() const;
    BigInteger CriticalAttackPercent() const;
    BigInteger NextCriticalAttackPercent() const;
    BigInteger CriticalAttackLevelupPrice() const;
    float CriticalChance() const;
    float NextCriticalChance() const;
    BigInteger CriticalChanceLevelupPrice() const;
    BigInteger SuperAttackPercent() const;
    BigInteger NextSuperAttackPercent() const;
    BigInteger SuperAttackLevelupPrice() const;
    float SuperChance() const;
    float NextSuperChance() const;
    BigInteger SuperChanceLevelupPrice() const;
    BigInteger UltimateAttackPercent() const;
    BigInteger NextUltimateAttackPercent() const;
    BigInteger UltimateAttackLevelupPrice() const;
    float UltimateChance() const;
    float NextUltimateChance() const;
    BigInteger UltimateChanceLevelupPrice() const;
    BigInteger HyperAttackPercent() const;
    BigInteger NextHyperAttackPercent() const;
    BigInteger HyperAttackLevelupPrice() const;
    float HyperChance() const;
    float NextHyperChance() const;
    BigInteger HyperChanceLevelupPrice() const;
    BigInteger ExceedAttackPercent() const;
    BigInteger NextExceedAttackPercent() const;
    BigInteger ExceedAttackLevelupPrice() const;
    float ExceedChance() const;
    float NextExceedChance() const;
    BigInteger ExceedChanceLevelupPrice() const;
    BigInteger UnlimitedAttackPercent() const;
    BigInteger NextUnlimitedAttackPercent() const;
    BigInteger UnlimitedAttackLevelupPrice() const;
    float UnlimitedChance() const;
    float NextUnlimitedChance() const;
    BigInteger UnlimitedChanceLevelupPrice() const;

    /// x scaled by m^(level - 10), the power split in two halves each quantised to four decimals.
    static BigInteger GetMutlipliedValue(const BigInteger& value, double multiplier, int32_t level);
    static float GetCriticalChanceAdded(float value, int32_t level);
    static float GetSuperChanceAdded(float value, int32_t level);
    static float GetUltimateChanceAdded(float value, int32_t level);
    static float GetHyperChanceAdded(float value, int32_t level);
    static float GetExceedChanceAdded(float value, int32_t level);
    static float GetUnlimitedChanceAdded(float value, int32_t level);
    /// Price of the next level from the required-gold ladder: 7 levels per tier; -1 past its end.
    static BigInteger GetGoldTableReferencedValue(int32_t startGoldTier, int32_t level);
    /// The ladder price with `levelsPerTier` levels per tier (7 for stats, 42 for basic-attack tiers):
    /// twice the tier's lower value at its start, plus the lerp toward the next tier, times the discount;
    /// -1 when the tier has no row above it (or lies before the first row) or a value is no number.
    static BigInteger GoldLadderPrice(int32_t startGoldTier, int32_t level, int32_t levelsPerTier);
    /// a + (b - a) * (t * 100000) / 700000.
    static BigInteger Lerp(const BigInteger& a, const BigInteger& b, int32_t t);

    /// The price factor in percent from the first upgrade-discount legendary relic: at least 1.
    static BigInteger UpgradeDiscountFactor();
    /// The discount relic's integer value (0 without one), as a float.
    static float UpgradeDiscountRelicValue();
};
HALBERD_RECORD(UpgradeModel, BaseAttackLevel, CriticalAttackLevel, CriticalChanceLevel, SuperAttackLevel,
               SuperChanceLevel, UltimateAttackLevel, UltimateChanceLevel, HyperAttackLevel, HyperChanceLevel,
               ExceedAttackLevel, ExceedChanceLevel, UnlimitedAttackLevel, UnlimitedChanceLevel)

} // namespace game
