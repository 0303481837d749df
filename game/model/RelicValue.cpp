/*
 * Computes a relic row's value and level cap from its text columns, parsing them anew on every
 * call. Each function accepts a null row and answers with a fallback; the table name serves just
 * the error messages.
 */
#include "game/model/RelicValue.h"

#include <optional>
#include <string>

#include "game/model/Growth.h"
#include "game/model/RowNumber.h"
#include "game/shell/Debug.h"
#include "game/shell/Numbers.h"

namespace game::relic {

namespace {

// Integer columns of relic rows are plain integers (no groups, no exponent).
std::optional<int32_t> PlainInt(const RelicInfoModel& row, const std::string& text, std::string_view table,
                                std::string_view column) {
    // Unreadable text is logged with table, row id and column, and the empty result leaves the
    // fallback to the caller.
    auto value = ParseInt32(text, NumberStyle::Integer);
    if (!value)
        Debug::LogError(std::string(table) + " " + row.Id + "." + std::string(column) + ": \"" + text +
                        "\" is not a number");
    return value;
}

} // namespace

int32_t IntValueWithLevel(const RelicInfoModel* row, int32_t level, std::string_view table) {
    if (!row) return 0;
    auto d = PlainInt(*row, row->DefaultEffect, table, "DefaultEffect");
    auto e = PlainInt(*row, row->EffectPower, table, "EffectPower");
    // Both columns are parsed before this check, so two bad texts are both logged.
    if (!d || !e) return 0;
    // The sum is formed in 64 bits, where it cannot overflow, and narrowed last: 10 + 5 × 3 gives
    // 25.
    return growth::WrapInt32(static_cast<int64_t>(*d) + static_cast<int64_t>(*e) * level);
}

float FloatValueWithLevel(const RelicInfoModel* row, int32_t level, std::string_view table) {
    if (!row) return 0;
    auto d = rownumber::Float(row->DefaultEffect, std::string(table) + " " + row->Id, "DefaultEffect");
    auto e = rownumber::Float(row->EffectPower, std::string(table) + " " + row->Id, "EffectPower");
    if (!d || !e) return 0;
    return *d + *e * static_cast<float>(level);
}

int32_t MaxLevel(const RelicInfoModel* row, std::string_view table) {
    if (!row) return 0;
    return PlainInt(*row, row->MaxLevel, table, "MaxLevel").value_or(0);
}

bool IsMaxLevel(const RelicInfoModel* row, int32_t level, std::string_view table) {
    const int32_t max = MaxLevel(row, table);
    // Must precede the comparison, since level 0 >= -1 would count an uncapped relic as finished.
    if (max == -1) return false;
    return level >= max;
}

} // namespace game::relic
