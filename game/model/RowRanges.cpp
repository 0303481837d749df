/*
 * Tests one balance text against its range, and on a miss logs it and spoils the text so that
 * later parses fail.
 */
#include "game/model/RowRanges.h"

#include <cmath>

#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/Numbers.h"

namespace game::rowranges {

bool Mark(std::string& text, std::string_view table, size_t index, std::string_view id, std::string_view field,
          double min, double max) {
    // A text that is no number is the formulas' own to report.
    const auto value = ParseDouble(text, NumberStyle::Permissive);
    // Both bounds are inside the range: with 0 to 1, "1" passes and "1.5" is marked. NaN and
    // infinities fail isfinite.
    if (!value || (std::isfinite(*value) && *value >= min && *value <= max)) return false;
    const std::string range = max == kUnbounded ? Format("{0} or more", min) : Format("{0} to {1}", min, max);
    std::string where = std::string(table) + "[" + std::to_string(index) + "]";
    if (!id.empty()) where += " (" + std::string(id) + ")";
    Debug::LogError(where + "." + std::string(field) + ": " + text + " is outside its range (" + range +
                    "); the row reads it as no number");
    // Appended after the log line, which thus shows the text as it was read.
    text += " (out of range)";
    return true;
}

} // namespace game::rowranges
