// Paying a price from a currency that has a hot-time share held apart: the normal balance pays first,
// the hot-time balance the rest, and neither goes below zero. The caller checked that both cover it.
#pragma once

#include <algorithm>
#include <cstdint>

namespace game {

inline void SpendNormalThenHotTime(int32_t& normal, int32_t& hotTime, int32_t price) {
    if (price <= 0) return;
    const int32_t fromNormal = std::clamp(normal, 0, price);
    normal -= fromNormal;
    const int32_t rest = price - fromNormal;
    hotTime -= std::min(rest, std::max(hotTime, 0));
}

} // namespace game
