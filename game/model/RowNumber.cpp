/*
 * Parses balance-row texts into numbers and reports bad data. The four parsers share one path: a
 * permissive parse, then Report, which logs a failure and hands the empty optional on, so that the
 * caller picks the fallback.
 */
#include "game/model/RowNumber.h"

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "game/shell/Debug.h"
#include "game/shell/Numbers.h"

namespace game::rownumber {

namespace {

template <class T> std::optional<T> Report(std::optional<T> value, std::string_view text, std::string_view row,
                                           std::string_view column) {
    // Zero is a value here: "0" passes silently, and just an empty optional is logged.
    if (!value) {
        Debug::LogError(std::string(row) + "." + std::string(column) + ": \"" + std::string(text) +
                        "\" is not a number");
    }
    return value;
}

} // namespace

std::optional<double> Double(std::string_view text, std::string_view row, std::string_view column) {
    return Report(ParseDouble(text, NumberStyle::Permissive), text, row, column);
}

std::optional<float> Float(std::string_view text, std::string_view row, std::string_view column) {
    return Report(ParseFloat(text, NumberStyle::Permissive), text, row, column);
}

std::optional<int32_t> Int32(std::string_view text, std::string_view row, std::string_view column) {
    return Report(ParseInt32(text, NumberStyle::Permissive), text, row, column);
}

std::optional<BigInteger> Big(std::string_view text, std::string_view row, std::string_view column) {
    return Report(BigInteger::Parse(text, NumberStyle::Permissive), text, row, column);
}

BigInteger CappedPower(double base, double exponent) {
    const double p = std::pow(base, exponent);
    // fmin returns its other operand when one is NaN, so without the test an undefined power would
    // turn into the cap. A power that overflows to infinity, such as 10 to the 400th, becomes the
    // largest double, about 1.8e308.
    return BigInteger::FromDouble(std::isnan(p) ? p : std::fmin(std::numeric_limits<double>::max(), p));
}

void LogMissingRow(std::string_view table, std::string_view id) {
    static std::set<std::string, std::less<>> logged;
    std::string key = std::string(table) + "/" + std::string(id);
    // insert reports false for a key already there, so a row looked up again and again logs once
    // per run.
    if (!logged.insert(key).second) return;
    Debug::LogError(std::string(table) + ": no row for \"" + std::string(id) + "\"");
}

} // namespace game::rownumber
