// The text of a daily play window that opens some minutes after UTC midnight and closes some minutes
// before the next, told in the device's local time.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace game {

/// "desc_arena_avail_time_same" (the window within one local day) or "..._different", formatted with
/// the local start, end and the local time at which the UTC day begins.
std::string PlayWindowText(std::chrono::seconds utcOffset, int32_t plusMinutes, int32_t minusMinutes);
/// The same at the device's current offset.
std::string PlayWindowText(int32_t plusMinutes, int32_t minusMinutes);

} // namespace game
