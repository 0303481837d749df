// Large balance values: a decimal text, possibly with an exponent, shifted by a row's MultiValue.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "game/shell/BigInteger.h"

namespace game {

struct LargeValueResult {
    /// Nullopt when a text is not a number of the needed kind (or a negative shift leaves a fraction).
    std::optional<BigInteger> value;
    /// MultiValue was 0 and the value text was no plain integer: the row logs its error line.
    bool notPlain = false;
};

/// The big integer of `value` shifted by `multiValue` decimal places: "15e+3" with "2" is 1500000,
/// "150" with "-1" is 15.
LargeValueResult ParseLargeValue(std::string_view value, std::string_view multiValue);

/// A row's cached large value.
struct LargeValueCache {
    BigInteger value;
    /// Set directly (rows made by interpolation, whose texts are empty): never parsed, even when 0.
    bool assigned = false;
    /// The row's error line was written once already.
    bool errorLogged = false;

    void Assign(BigInteger v) {
        value = std::move(v);
        assigned = true;
    }
};

/// A row's cached large value: the cache when assigned or non-zero, else the parse stored into the
/// cache. The row's error line is logged, once per row, for a value that is no plain integer, or no
/// number at all.
std::optional<BigInteger> ResolveLargeValue(LargeValueCache& cache, std::string_view value, std::string_view multiValue,
                                            const std::function<std::string()>& errorLine);

} // namespace game
