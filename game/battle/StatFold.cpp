/*
 * Multiplies big numbers by factors cut to whole hundredths; the Fold variants differ only in how
 * they get the hundredths before the shared Scale.
 */
#include "game/battle/StatFold.h"

#include "game/shell/Numbers.h"

namespace game::stat {

std::int64_t Hundredths(double factor) noexcept {
    return TruncateToInt64(factor * 100.0);
}

std::int32_t Hundredths(float factor) noexcept {
    // Precision changes results: 1.15f gives exactly 115 here, while the double 1.15 gives 114.99…
    // and is cut to 114.
    const float scaled = factor * 100.0f; // a float product, rounded to float before the truncation
    return TruncateToInt32(static_cast<double>(scaled));
}

std::int32_t Hundredths32(double factor) noexcept {
    return TruncateToInt32(factor * 100.0);
}

namespace {
void Scale(BigInteger& value, std::int64_t hundredths) {
    // Multiplying first keeps the fraction: 7 at 150 hundredths is 1050 / 100 = 10.
    value *= hundredths;
    value /= 100;
}
} // namespace

void Fold(BigInteger& value, double factor) {
    Scale(value, Hundredths(factor));
}

void Fold(BigInteger& value, float factor) {
    Scale(value, Hundredths(factor));
}

void Fold32(BigInteger& value, double factor) {
    Scale(value, Hundredths32(factor));
}

void FoldPercent(BigInteger& value, const BigInteger& percent) {
    value *= percent;
    value /= 100;
}

std::int64_t WrapMul(std::int64_t a, std::int64_t b) noexcept {
    // Signed overflow is undefined in C++, whereas unsigned products wrap.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(b));
}

std::int32_t WrapMul(std::int32_t a, std::int32_t b) noexcept {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

} // namespace game::stat
