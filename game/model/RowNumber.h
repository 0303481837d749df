// Numbers of balance-row texts, parsed at use the invariant, permissive way. A text that is no number
// logs one error line naming the row and column, and the formula falls back.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "game/shell/BigInteger.h"

namespace game::rownumber {

std::optional<double> Double(std::string_view text, std::string_view row, std::string_view column);
std::optional<float> Float(std::string_view text, std::string_view row, std::string_view column);
std::optional<int32_t> Int32(std::string_view text, std::string_view row, std::string_view column);
std::optional<BigInteger> Big(std::string_view text, std::string_view row, std::string_view column);

/// The largest finite double, truncated into a big integer when the power is beyond it ("capped").
BigInteger CappedPower(double base, double exponent);
/// A missing balance row: one error line per record kind and id.
void LogMissingRow(std::string_view table, std::string_view id);

} // namespace game::rownumber
