// Small game helpers shared by screens and the backend client: Unix-second conversions, the week
// counter, the backend's virtual-currency codes and a wait-until-or-timeout routine.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/Routine.h"
#include "game/model/GameItemType.h"
#include "game/shell/Timer.h"

namespace game {

class InGameUtil {
public:
    /// Ends when the predicate holds or when the real time has run out, checking once per frame.
    static engine::Routine WaitUtilOrRealTime(float time, std::function<bool()> predicate);

    /// 1970-01-01 00:00:00 plus that many seconds.
    static UtcTime GetServerSecToDate(int32_t seconds);
    /// Whole seconds since 1970-01-01 00:00:00, truncated toward zero (clamped to 32 bits).
    static int32_t GetDateToServerTimeSec(UtcTime date);
    /// Weeks since the Monday 2021-01-04 (week 0), truncating toward zero.
    static int GetWeekCount(UtcTime date);

    /// The backend's virtual-currency code of an item type, or none.
    static std::optional<std::string> GerVirtualCurrencyCode(GameItemType itemType);
};

} // namespace game
