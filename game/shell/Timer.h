// The game's clock: the backend's last reported time plus the device's real time since that report.
// The device wall clock is never trusted for day changes, cooldowns, event windows or tickets.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace game {

/// A date-time reading on the UTC time line.
using UtcTime = std::chrono::sys_time<std::chrono::microseconds>;
/// A date-time reading in the device's local zone (or one without any zone).
using LocalTime = std::chrono::local_time<std::chrono::microseconds>;

class Timer {
public:
    /// Stores a server time already in UTC and the real-time clock at receipt.
    static void Setting(UtcTime serverTime);
    /// Stores a time without zone, taken as device-local; NowUTC converts it.
    static void Setting(LocalTime serverTime);

    /// The clock step of every sign-in: the backend's time when it gave one, else the device's UTC time
    /// (the only reading of the device's wall clock).
    static void SettingAtSignIn(std::optional<UtcTime> backendTime);

    /// The received time in UTC plus the real seconds elapsed since receipt.
    static UtcTime NowUTC();
    /// The received time as stored plus the same elapsed time.
    static LocalTime NowLocal();

    /// Where real seconds since start come from; the engine's real-time clock by default.
    static void SetRealtimeSource(std::function<double()> source);
    /// Back to the state before the first Setting (year 1, no zone), with the default source.
    static void Reset();

    /// The device's zone offset at a local reading (local minus UTC).
    static std::chrono::seconds LocalOffset(LocalTime at);

private:
    enum class Kind { Utc, Local };
    // The reading as received, with its zone kind.
    static constexpr std::chrono::microseconds kYearOne = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::sys_days{std::chrono::year{1} / 1 / 1}.time_since_epoch());
    static inline std::chrono::microseconds _recvServerTime = kYearOne;
    static inline Kind _recvKind = Kind::Local;
    // Real-time clock (seconds since start) at the moment of receipt.
    static inline float _sinceTimeAtRecvSvTime = 0;
    static inline std::function<double()> source_;

    static double Realtime();
    static std::chrono::microseconds Elapsed();
};

} // namespace game
