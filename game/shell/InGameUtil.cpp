#include "game/shell/InGameUtil.h"

#include <limits>

#include "engine/Time.h"

namespace game {

engine::Routine InGameUtil::WaitUtilOrRealTime(float time, std::function<bool()> predicate) {
    float remaining = time;
    for (;;) {
        remaining -= engine::Time::unscaledDeltaTime();
        if (remaining < 0) co_return;
        // A missing predicate never holds: the routine then only waits out the time.
        if (predicate && predicate()) co_return;
        co_await engine::NextFrame();
    }
}

UtcTime InGameUtil::GetServerSecToDate(int32_t seconds) { return UtcTime{std::chrono::seconds{seconds}}; }

int32_t InGameUtil::GetDateToServerTimeSec(UtcTime date) {
    const auto secs = std::chrono::duration_cast<std::chrono::seconds>(date.time_since_epoch()).count();
    if (secs > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (secs < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(secs);
}

int InGameUtil::GetWeekCount(UtcTime date) {
    using namespace std::chrono;
    const sys_days yearOne{year{1} / 1 / 1};
    const sys_days weekZero{year{2021} / 1 / 4};
    // Whole days since year 1, as the count of a date-time after year 1 truncates.
    const auto days = duration_cast<std::chrono::days>(date - yearOne).count();
    const auto zero = (weekZero - yearOne).count();
    return static_cast<int>((days - zero) / 7);
}

std::optional<std::string> InGameUtil::GerVirtualCurrencyCode(GameItemType itemType) {
    switch (itemType) {
    case GameItemType::GEM: return "GE";
    case GameItemType::FEATHER: return "FE";
    case GameItemType::RUNEDUST: return "RD";
    case GameItemType::LATENT_ABILITY_STONE: return "LA";
    case GameItemType::VIP: return "VP";
    case GameItemType::KEY_OF_ANGEL: return "KA";
    case GameItemType::KEY_OF_URIEL: return "KU";
    default: return std::nullopt;
    }
}

} // namespace game
