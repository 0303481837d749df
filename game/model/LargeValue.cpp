/*
 * Turns a decimal text and a decimal shift into a BigInteger by writing the shift into the text as
 * an exponent and parsing once. ResolveLargeValue puts a row's cache in front of ParseLargeValue
 * and does the logging, so the parser itself reports failure only through its result.
 */
#include "game/model/LargeValue.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "game/shell/Numbers.h"

namespace game {

namespace {

std::string Exponent(int64_t e) { return (e < 0 ? "-" : "+") + std::to_string(e < 0 ? -e : e); }

} // namespace

// Both early returns leave the value empty and notPlain false; the caller recognises them by the
// missing value.
LargeValueResult ParseLargeValue(std::string_view value, std::string_view multiValue) {
    LargeValueResult result;
    auto k = ParseInt32(multiValue, NumberStyle::Permissive);
    if (!k) return result;

    std::vector<std::string_view> pieces;
    for (size_t start = 0;;) {
        size_t plus = value.find('+', start);
        pieces.push_back(value.substr(start, plus == std::string_view::npos ? std::string_view::npos : plus - start));
        if (plus == std::string_view::npos) break;
        start = plus + 1;
    }

    std::string text;
    if (pieces.size() == 2) {
        // "mantissa e + exponent": the shift joins the written exponent.
        auto written = ParseInt32(pieces[1], NumberStyle::Permissive);
        if (!written) return result;
        // "1.5e+3" with shift -2 splits into "1.5e" and "3" and becomes "1.5e+1", which is 15. The
        // sum is taken in 64 bits so two int32 exponents cannot overflow.
        text = std::string(pieces[0]) + Exponent(int64_t{*k} + *written);
    } else if (*k != 0) {
        text = std::string(value) + "e" + Exponent(*k);
    } else {
        text = std::string(value);
        // The flag is separate from the value: a text that fails the strict style may still parse
        // under the permissive one below.
        result.notPlain = !BigInteger::Parse(text, NumberStyle::Integer).has_value();
    }
    result.value = BigInteger::Parse(text, NumberStyle::Permissive);
    return result;
}

std::optional<BigInteger> ResolveLargeValue(LargeValueCache& cache, std::string_view value, std::string_view multiValue,
                                            const std::function<std::string()>& errorLine) {
    // A parsed zero does not count as cached, so it is parsed again on the next call, as is a
    // failed text; errorLogged keeps those repeats from logging again.
    if (cache.assigned || !cache.value.IsZero()) return cache.value;
    auto result = ParseLargeValue(value, multiValue);
    if ((result.notPlain || !result.value) && !cache.errorLogged) {
        cache.errorLogged = true;
        engine::Log::Write(engine::LogType::Error, errorLine());
    }
    if (!result.value) return std::nullopt;
    cache.value = *result.value;
    return cache.value;
}

} // namespace game
