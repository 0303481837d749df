/*
 * Steps the frame clock: Reset zeroes the totals and BeginFrame adds one frame to them.
 */
#include "engine/Time.h"

#include <algorithm>

namespace engine {

double Time::realtimeSinceStartup() { return clock_ ? clock_->Now() - clockStart_ : 0.0; }

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0;
    timeScale_ = 1;
    maximumDeltaTime_ = 1.0f / 3;
    frameCount_ = 0;
    time_ = unscaledTime_ = 0;
}

void Time::BeginFrame(double realDelta) {
    realDelta = std::max(0.0, realDelta);
    unscaledDeltaTime_ = static_cast<float>(realDelta);
    // Capped first, then scaled: with the default cap, a 1 s frame at scale 2 yields 2/3 s, while
    // unscaledTime_ gains the full second.
    deltaTime_ = std::min(static_cast<float>(realDelta), maximumDeltaTime_) * timeScale_;
    time_ += deltaTime_;
    unscaledTime_ += realDelta;
    ++frameCount_;
}

} // namespace engine
