// SoftNumber arithmetic as first written: every step takes its power of ten from pow and its decimal
// magnitude from log10. Kept out of the game so that tests can require the fast form to give the same
// bits, and the benchmarks can show what the fast form saves.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace reference {

// The value is significand × 10^exponent. Results of Make have a significand of magnitude at least
// 1 and below 10, except zero, which is {0, 0}, and infinities or NaN.
struct Soft {
    double significand = 0;
    std::int32_t exponent = 0;
};

// Exponents are summed in 64 bits and saturate here at the 32-bit limits instead of wrapping
// round.
inline std::int32_t ClampExponent(std::int64_t exponent) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(exponent, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// Below 10^-308 a double loses digits and then becomes zero, so both sides are scaled by 10^300
// first: 5e-320 with power -320 becomes 5e-20 / 1e-20, about 5.
inline double DivideByPowerOfTen(double value, double power) {
    if (power >= -308) return value / std::pow(10.0, power);
    return value * 1e300 / std::pow(10.0, power + 300);
}

inline Soft Make(double significand, std::int64_t exponent) {
    if (significand == 0) return {};
    // Infinity and NaN skip this step, since their logarithm has no integer to cast to. For 1234
    // with exponent 2, c is 3, giving 1.234 with exponent 5.
    if (std::isfinite(significand)) {
        const double c = std::floor(std::log10(std::fabs(significand)));
        significand = DivideByPowerOfTen(significand, c);
        exponent += static_cast<std::int64_t>(c);
        // log10 and the division both round, so near a power of ten the result can land just
        // outside the range; these branches bring it back.
        if (std::fabs(significand) >= 10) {
            significand /= 10;
            exponent += 1;
        } else {
            while (std::fabs(significand) < 1) {
                significand *= 10;
                exponent -= 1;
            }
        }
    }
    return {significand, ClampExponent(exponent)};
}

inline Soft Add(const Soft& a, const Soft& b) {
    // Zero carries exponent 0, so without these returns 0 + 3e-400 would take zero as the larger
    // operand and scale the other away to nothing.
    if (a.significand == 0) return b;
    if (b.significand == 0) return a;
    const std::int64_t gap = std::abs(static_cast<std::int64_t>(a.exponent) - b.exponent);
    const bool scaleA = a.exponent < b.exponent;
    const Soft& smaller = scaleA ? a : b;
    const Soft& larger = scaleA ? b : a;
    // For 5e3 + 2e1 the gap is 2: 0.01 × 2 + 5 gives 5.02 with exponent 3. With a very wide gap
    // the power underflows to zero and the larger operand stands alone.
    const double scaled = std::pow(10.0, -static_cast<double>(gap)) * smaller.significand;
    return Make(scaled + larger.significand, larger.exponent);
}

inline Soft Subtract(const Soft& a, const Soft& b) { return Add(a, Make(-b.significand, b.exponent)); }

inline Soft Multiply(const Soft& a, const Soft& b) {
    return Make(a.significand * b.significand, static_cast<std::int64_t>(a.exponent) + b.exponent);
}

inline Soft Multiply(const Soft& a, double b) { return Make(a.significand * b, a.exponent); }

inline Soft Divide(const Soft& a, const Soft& b) {
    if (b.significand == 0) throw std::domain_error("Attempted to divide by zero.");
    return Make(a.significand / b.significand, static_cast<std::int64_t>(a.exponent) - b.exponent);
}

inline Soft Divide(const Soft& a, double b) {
    if (b == 0) throw std::domain_error("Attempted to divide by zero.");
    return Make(a.significand / b, a.exponent);
}

inline int Compare(const Soft& a, const Soft& b) {
    const bool negative = a.significand < 0;
    const bool otherNegative = b.significand < 0;
    if (!otherNegative && negative) return -1;
    if (otherNegative && !negative) return 1;
    if (a.significand == 0 && b.significand == 0) return 0;
    // A single zero has magnitude minus infinity, so it ranks below any positive number. For two
    // negatives the order flips: -200 has the greater magnitude than -3 but compares as -1.
    const double magnitude = std::log10(std::fabs(a.significand)) + a.exponent;
    const double otherMagnitude = std::log10(std::fabs(b.significand)) + b.exponent;
    const int byMagnitude = magnitude > otherMagnitude ? 1 : (magnitude < otherMagnitude ? -1 : 0);
    return negative ? -byMagnitude : byMagnitude;
}

inline double ToDouble(const Soft& a) { return a.significand * std::pow(10.0, a.exponent); }

} // namespace reference
