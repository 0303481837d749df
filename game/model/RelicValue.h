// The relic value d + e × level of a relic or legendary-relic row, and its level cap ("-1": none).
// Without a row (or with a text that is no number) the value reads 0 and the relic counts as at its cap,
// so nothing is paid for a level of an item whose data is missing.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/model/RelicInfoModel.h"

namespace game::relic {

int32_t IntValueWithLevel(const RelicInfoModel* row, int32_t level, std::string_view table);
float FloatValueWithLevel(const RelicInfoModel* row, int32_t level, std::string_view table);
/// The row's cap; 0 without a readable one.
int32_t MaxLevel(const RelicInfoModel* row, std::string_view table);
bool IsMaxLevel(const RelicInfoModel* row, int32_t level, std::string_view table);

} // namespace game::relic
