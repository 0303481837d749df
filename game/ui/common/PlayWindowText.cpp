#include "game/ui/common/PlayWindowText.h"

#include "game/shell/Format.h"
#include "game/shell/TimeSpanText.h"
#include "game/shell/Timer.h"
#include "game/ui/UiText.h"

namespace game {

std::string PlayWindowText(std::chrono::seconds off, int32_t plusMinutes, int32_t minusMinutes) {
    using std::chrono::hours;
    using std::chrono::minutes;
    auto normalised = [](std::chrono::seconds at) {
        if (at < std::chrono::seconds(0)) at += hours(24);
        if (at <= -hours(1)) at = hours(24) - at;
        return at;
    };
    const std::chrono::seconds start = normalised(off + minutes(plusMinutes));
    const std::chrono::seconds end = normalised(off - minutes(minusMinutes));
    const char* key = off < end ? "desc_arena_avail_time_same" : "desc_arena_avail_time_different";
    return Format(UiText(key), timespan::Text(start), timespan::Text(end), timespan::Text(off));
}

std::string PlayWindowText(int32_t plusMinutes, int32_t minusMinutes) {
    return PlayWindowText(Timer::LocalOffset(LocalTime{Timer::NowUTC().time_since_epoch()}), plusMinutes, minusMinutes);
}

} // namespace game
