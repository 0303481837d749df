// The growth shapes shared by the owned-item and skill formulas, with the record number rules:
// levels mixed into float or double arithmetic are converted first, and 32-bit sums wrap the way the
// stored data expects instead of overflowing.
#pragma once

#include <cstdint>

namespace game::growth {

/// Two's-complement wrap of a wider result into 32 bits.
inline int32_t WrapInt32(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

/// x + x / 100 × (level − 1): each level adds 1 % of the level-1 value.
inline double LinearPercent(double x, int32_t level) {
    return x + x / 100.0 * static_cast<double>(static_cast<int64_t>(level) - 1);
}
/// The same in single precision.
inline float LinearPercent(float x, int32_t level) {
    return x + x / 100.0f * static_cast<float>(static_cast<int64_t>(level) - 1);
}

/// 101 − level, but never below the floor.
inline int32_t ChanceFromLevel(int32_t level, int32_t floor) {
    const int32_t chance = WrapInt32(101 - static_cast<int64_t>(level));
    return chance < floor ? floor : chance;
}

} // namespace game::growth
