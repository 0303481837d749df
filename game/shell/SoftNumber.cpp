#include "game/shell/SoftNumber.h"

#include "game/shell/Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

namespace game {

namespace {

constexpr double kLn10 = 2.302585092994046;

// Filled before main: until then the arithmetic asks pow directly, with the same answers.
[[maybe_unused]] const bool powersFilled = [] {
    using detail::SoftPowers;
    for (int i = -SoftPowers::kRange; i <= SoftPowers::kRange; ++i) {
        const double power = std::pow(10.0, static_cast<double>(i));
        SoftPowers::values[i + SoftPowers::kRange] = power;
        // i is a difference of exponents: the lower operand is scaled by 10^-|i|, the other by 1.
        const double scale = std::pow(10.0, -static_cast<double>(std::abs(i)));
        SoftPowers::scales.a[i + SoftPowers::kRange] = i >= 0 ? 1 : scale;
        SoftPowers::scales.b[i + SoftPowers::kRange] = i >= 0 ? scale : 1;
    }
    SoftPowers::ready = true;
    return true;
}();

// value ÷ 10^power for a power from the logarithm of a finite non-zero double; below 10^-308 the
// power of ten itself would leave the double range, so it is applied in two steps.
double DivideByPowerOfTen(double value, std::int64_t power) {
    if (power >= -308) return value / detail::Pow10(power);
    return value * 1e300 / detail::Pow10(power + 300);
}

void NormalizePair(double& significand, std::int64_t& exponent) {
    if (significand == 0) {
        significand = 0; // no negative zero
        exponent = 0;
        return;
    }
    if (!std::isfinite(significand)) return; // NaN and infinities have no power of ten to take out
    const double c = std::floor(std::log10(std::fabs(significand)));
    significand = DivideByPowerOfTen(significand, static_cast<std::int64_t>(c));
    exponent += static_cast<std::int64_t>(c);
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

constexpr std::uint64_t kPowersOfTen[] = {1ULL,
                                          10ULL,
                                          100ULL,
                                          1000ULL,
                                          10000ULL,
                                          100000ULL,
                                          1000000ULL,
                                          10000000ULL,
                                          100000000ULL,
                                          1000000000ULL,
                                          10000000000ULL,
                                          100000000000ULL,
                                          1000000000000ULL,
                                          10000000000000ULL,
                                          100000000000000ULL,
                                          1000000000000000ULL,
                                          10000000000000000ULL,
                                          100000000000000000ULL,
                                          1000000000000000000ULL,
                                          10000000000000000000ULL};

int DecimalDigits(std::uint64_t value) {
    int digits = 1;
    while (digits < 20 && value >= kPowersOfTen[digits]) ++digits;
    return digits;
}

// Powers of ten as big integers, kept once made so that converting a big value allocates nothing.
// Beyond the cached range each power is made afresh.
constexpr std::int64_t kCachedPowers = 1200;

const BigInteger& PowerOfTen(std::int64_t power, BigInteger& spare) {
    if (power >= kCachedPowers) {
        spare = BigInteger::Pow(BigInteger(10), static_cast<int>(power));
        return spare;
    }
    thread_local std::vector<BigInteger> cache;
    if (cache.empty()) cache.reserve(static_cast<std::size_t>(kCachedPowers));
    while (static_cast<std::int64_t>(cache.size()) <= power) {
        cache.push_back(cache.empty() ? BigInteger(1) : cache.back() * 10);
    }
    return cache[static_cast<std::size_t>(power)];
}

} // namespace

SoftNumber SoftNumber::MakeByLogarithm(double significand, std::int64_t exponent) noexcept {
    NormalizePair(significand, exponent);
    return Pair(significand, exponent);
}

SoftNumber SoftNumber::SumWholly(const SoftNumber& a, const SoftNumber& b) noexcept {
    if (a.significand_ == 0) return b;
    if (b.significand_ == 0) return a;
    const std::int64_t difference = static_cast<std::int64_t>(a.exponent_) - b.exponent_;
    const bool scaleA = difference < 0; // on a tie b is scaled
    const SoftNumber& smaller = scaleA ? a : b;
    const SoftNumber& larger = scaleA ? b : a;
    // Beyond the table the power is under 10^-340, which pow gives as 0, as the table's first entry.
    const double power = detail::SoftPowers::ready
                             ? detail::SoftPowers::values[detail::SoftPowers::kRange -
                                                          std::min<std::int64_t>(std::abs(difference), detail::SoftPowers::kRange)]
                             : std::pow(10.0, -static_cast<double>(std::abs(difference)));
    return Make(power * smaller.significand_ + larger.significand_, larger.exponent_);
}

void SoftNumber::DivideByZero() { throw std::domain_error("Attempted to divide by zero."); }

void SoftNumber::Normalize() noexcept { *this = Make(significand_, exponent_); }

double SoftNumber::ToDouble() const noexcept { return significand_ * detail::Pow10(exponent_); }

SoftNumber SoftNumber::FromDouble(double value) {
    if (!std::isfinite(value)) throw std::invalid_argument("Invalid double value");
    return Make(value, 0);
}

BigInteger SoftNumber::ToBigInteger() const {
    if (significand_ == 0 || std::isnan(significand_)) return BigInteger();
    if (std::isinf(significand_)) return BigInteger::FromDouble(significand_);
    // 17 significant digits, trailing zeros dropped: the digits n and the power of the first one.
    char buffer[40];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(significand_), std::chars_format::scientific, 16);
    (void)error; // 40 characters hold any double in this form
    std::uint64_t n = 0;
    int length = 0;
    int trailingZeros = 0;
    const char* p = buffer;
    for (; p != end && *p != 'e'; ++p) {
        if (*p < '0' || *p > '9') continue;
        n = n * 10 + static_cast<std::uint64_t>(*p - '0');
        ++length;
        trailingZeros = *p == '0' ? trailingZeros + 1 : 0;
    }
    n /= kPowersOfTen[trailingZeros];
    length -= trailingZeros;
    int firstPower = 0;
    if (p != end) {
        ++p;
        if (*p == '+') ++p;
        std::from_chars(p, end, firstPower);
    }

    const std::int64_t k = static_cast<std::int64_t>(exponent_) + (firstPower + 1) - length;
    BigInteger result;
    if (k >= 1) {
        result = BigInteger(n) * BigInteger::Pow(BigInteger(10), static_cast<int>(k));
    } else if (k < 0) {
        result = -k >= 20 ? BigInteger() : BigInteger(n / kPowersOfTen[-k]);
    } else {
        result = BigInteger(n);
    }
    if (significand_ < 0) result *= -1;
    return result;
}

SoftNumber SoftNumber::FromBigInteger(const BigInteger& value) {
    const int sign = value.Sign();
    if (sign == 0) return SoftNumber();
    std::int64_t e = 0;
    std::uint64_t y = 0; // the first 15 digits
    if (const auto small = value.TryToInt64()) {
        const std::uint64_t x = *small < 0 ? 0 - static_cast<std::uint64_t>(*small) : static_cast<std::uint64_t>(*small);
        e = DecimalDigits(x) - 1;
        y = e < 14 ? x * kPowersOfTen[14 - e] : x / kPowersOfTen[e - 14];
    } else {
        // The logarithm may be off by one near a power of ten; comparing with the powers makes e exact.
        thread_local BigInteger scratch;
        thread_local BigInteger spare;
        scratch = value;
        if (sign < 0) scratch *= -1;
        e = static_cast<std::int64_t>(std::floor(BigInteger::Log10(scratch)));
        while (e > 0 && scratch < PowerOfTen(e, spare)) --e;
        while (scratch >= PowerOfTen(e + 1, spare)) ++e;
        scratch /= PowerOfTen(e - 14, spare);
        y = static_cast<std::uint64_t>(scratch.ToInt64());
    }
    double significand = static_cast<double>(y) / 1e14;
    if (sign < 0) significand = -significand;
    return SoftNumber::Make(significand, e);
}

// What the inline comparison leaves: signs, zeros, values off [1, 10] and close magnitudes.
int SoftNumber::CompareWholly(const SoftNumber& other) const noexcept {
    const bool negative = significand_ < 0;
    if (negative != (other.significand_ < 0)) return negative ? -1 : 1;
    // Against zero (a magnitude of -infinity) a positive value is larger; zero and NaN tie with it.
    if (other.significand_ == 0) return significand_ > 0 ? 1 : 0;
    if (significand_ == 0) return other.significand_ > 0 ? -1 : 0;
    // Normalized magnitudes lie in [exponent, exponent + 1]: two or more apart, the exponents decide.
    if (detail::InOneToTen(significand_) && detail::InOneToTen(other.significand_)) {
        const std::int64_t gap = static_cast<std::int64_t>(exponent_) - other.exponent_;
        if (gap >= 2 || gap <= -2) {
            const int order = static_cast<int>(gap > 0) - static_cast<int>(gap < 0);
            return negative ? -order : order;
        }
    }
    return CompareByLogarithm(other);
}

// The comparison as the decimal magnitudes m = log10(|significand|) + exponent order it, for what the
// exponents cannot decide. CompareWholly has settled differing signs and zeros.
int SoftNumber::CompareByLogarithm(const SoftNumber& other) const noexcept {
    if (exponent_ == other.exponent_ && significand_ == other.significand_) return 0; // same magnitudes
    // One exponent, both significands in one decade: they order the magnitudes as the logarithms do,
    // unless they are so close that the logarithms, rounded to the size of the exponent, may tie or
    // cross. log10(larger / smaller) is at least 0.43 times their gap over the larger (below 10); each
    // magnitude is off by at most about one ulp of |exponent| + 1, far below the margin here.
    if (exponent_ == other.exponent_ && detail::InOneToTen(significand_) && detail::InOneToTen(other.significand_)) {
        const double a = std::fabs(significand_), b = std::fabs(other.significand_);
        const double margin = (std::fabs(static_cast<double>(exponent_)) + 2) * 0x1p-48 * 10;
        if (0.4 * std::fabs(a - b) > margin) {
            const int order = a > b ? 1 : -1;
            return significand_ < 0 ? -order : order;
        }
    }
    const double magnitude = std::log10(std::fabs(significand_)) + exponent_;
    const double otherMagnitude = std::log10(std::fabs(other.significand_)) + other.exponent_;
    const int byMagnitude = magnitude > otherMagnitude ? 1 : (magnitude < otherMagnitude ? -1 : 0);
    return significand_ < 0 ? -byMagnitude : byMagnitude;
}

std::size_t SoftNumber::GetHashCode() const noexcept {
    const std::size_t h = std::hash<double>()(significand_);
    return h ^ (std::hash<std::int32_t>()(exponent_) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2));
}

std::string SoftNumber::ToString() const { return Format("{0:F2}e{1}", significand_, exponent_); }

float SoftNumber::Clamp01(float value) noexcept {
    if (value < 0) return 0;
    if (value > 1) return 1;
    return value;
}

float SoftNumber::GetRatio(const SoftNumber& current, const SoftNumber& max) noexcept {
    if (!(current.significand_ > 0) || !(max.significand_ > 0)) return 0;
    const double r = std::exp((std::log(current.significand_) + current.exponent_ * kLn10) -
                              (std::log(max.significand_) + max.exponent_ * kLn10));
    return r > 1 ? 1.0f : static_cast<float>(r);
}

} // namespace game
