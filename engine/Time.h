// The frame clock: read by everything that moves or waits. The engine sets it once per frame from its
// clock (a real one in the game, a manual one in tests).
#pragma once

#include <chrono>

namespace engine {

class Time {
public:
    /// Scaled seconds of the current frame (capped at maximumDeltaTime before scaling).
    static float deltaTime() { return deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    static int frameCount() { return frameCount_; }
    /// Scaled seconds since start, at the beginning of this frame.
    static double time() { return time_; }
    /// Unscaled seconds since start, at the beginning of this frame.
    static double unscaledTime() { return unscaledTime_; }
    /// Real seconds since start, read from the clock now.
    static double realtimeSinceStartup();
    static float maximumDeltaTime() { return maximumDeltaTime_; }
    static void SetMaximumDeltaTime(float v) { maximumDeltaTime_ = v; }

private:
    friend class Engine;
    static void Reset();
    static void BeginFrame(double realDelta);
    static inline const class Clock* clock_ = nullptr;
    static inline double clockStart_ = 0;

    static inline float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1, maximumDeltaTime_ = 1.0f / 3;
    static inline int frameCount_ = 0;
    static inline double time_ = 0, unscaledTime_ = 0;
};

/// A source of real seconds since some start.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
};

class SteadyClock final : public Clock {
public:
    double Now() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

/// Moves only when told: tests advance it exactly.
class ManualClock final : public Clock {
public:
    double Now() const override { return now_; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0;
};

} // namespace engine
