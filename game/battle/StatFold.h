// The stat engine's rule for folding one factor into a big number. A fractional factor acts in
// hundredths, n = f × 100 truncated in the factor's own precision, and divides at once: every factor
// can lose a unit, and the order of the factors shows in the result (0.999 acts as 0.99).
#pragma once

#include <cstdint>

#include "game/shell/BigInteger.h"

namespace game::stat {

/// Hundredths of a double factor: f × 100 in 64-bit arithmetic, truncated to a 64-bit integer.
std::int64_t Hundredths(double factor) noexcept;
/// Hundredths of a float factor: f × 100 in 32-bit arithmetic, truncated to a 32-bit integer.
std::int32_t Hundredths(float factor) noexcept;
/// f × 100 in 64-bit arithmetic, truncated to a 32-bit integer.
std::int32_t Hundredths32(double factor) noexcept;
// The precision is the factor's own: no silent widening or narrowing on the way in.
template <typename T> void Hundredths(T) = delete;

/// value := value × n ÷ 100 with n the factor's hundredths.
void Fold(BigInteger& value, double factor);
void Fold(BigInteger& value, float factor);
template <typename T> void Fold(BigInteger&, T) = delete;
/// As Fold, with n a 32-bit integer although the factor is a double.
void Fold32(BigInteger& value, double factor);
/// value := value × percent ÷ 100.
void FoldPercent(BigInteger& value, const BigInteger& percent);

/// Wrapping products of the record's fixed-width integers (the sums are small; this only keeps an
/// overflow defined).
std::int64_t WrapMul(std::int64_t a, std::int64_t b) noexcept;
std::int32_t WrapMul(std::int32_t a, std::int32_t b) noexcept;

} // namespace game::stat
