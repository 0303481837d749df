/*
 * Pairs a received time with the real-time clock at its receipt and computes the present as that
 * time plus the seconds elapsed since. Both Setting overloads replace the reading, its kind and
 * the receipt mark together, since the three are valid only as a set. The state is static, so the
 * whole program shares one clock.
 */
#include "game/shell/Timer.h"

#include <ctime>

#include "engine/Time.h"

namespace game {

void Timer::Setting(UtcTime serverTime) {
    _recvServerTime = serverTime.time_since_epoch();
    _recvKind = Kind::Utc;
    _sinceTimeAtRecvSvTime = static_cast<float>(Realtime());
}

void Timer::Setting(LocalTime serverTime) {
    _recvServerTime = serverTime.time_since_epoch();
    _recvKind = Kind::Local;
    _sinceTimeAtRecvSvTime = static_cast<float>(Realtime());
}

void Timer::SettingAtSignIn(std::optional<UtcTime> backendTime) {
    Setting(backendTime ? *backendTime
                        : std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now()));
}

UtcTime Timer::NowUTC() {
    auto base = _recvServerTime;
    // The offset is taken at the received reading, before the elapsed time is added: 09:00 in a
    // UTC+9 zone becomes 00:00 UTC.
    if (_recvKind == Kind::Local) base -= LocalOffset(LocalTime{_recvServerTime});
    return UtcTime{base + Elapsed()};
}

LocalTime Timer::NowLocal() { return LocalTime{_recvServerTime + Elapsed()}; }

void Timer::SetRealtimeSource(std::function<double()> source) { source_ = std::move(source); }

void Timer::Reset() {
    _recvServerTime = kYearOne;
    _recvKind = Kind::Local;
    _sinceTimeAtRecvSvTime = 0;
    source_ = nullptr;
}

std::chrono::seconds Timer::LocalOffset(LocalTime at) {
    // Read the local fields as if they were UTC, then ask the C library which UTC instant has them.
    const auto secs = std::chrono::floor<std::chrono::seconds>(at.time_since_epoch()).count();
    const std::time_t asUtc = static_cast<std::time_t>(secs);
    std::tm fields{};
    if (!gmtime_r(&asUtc, &fields)) return std::chrono::seconds{0};
    // -1 lets mktime decide whether daylight saving applies to these fields.
    fields.tm_isdst = -1;
    const std::time_t instant = std::mktime(&fields);
    if (instant == static_cast<std::time_t>(-1)) return std::chrono::seconds{0};
    // In a UTC+9 zone, 1970-01-01 09:00 has secs 32400 and instant 0, so the offset is 32400.
    return std::chrono::seconds{secs - static_cast<long long>(instant)};
}

double Timer::Realtime() { return source_ ? source_() : engine::Time::realtimeSinceStartup(); }

std::chrono::microseconds Timer::Elapsed() {
    const double seconds = Realtime() - static_cast<double>(_sinceTimeAtRecvSvTime);
    // A broken clock source must not turn into an undefined conversion.
    if (!(seconds > -9.2e12 && seconds < 9.2e12)) return std::chrono::microseconds{0};
    // Within the bounds above the product stays below 9.2e18, which fits a 64-bit integer; the
    // negated test also catches NaN.
    return std::chrono::microseconds{static_cast<long long>(seconds * 1e6)};
}

} // namespace game
