// The services' road back to the game's thread: callbacks posted here (from any thread) run in the
// next pump, which the frame loop calls at the start of every frame. Timed posts count unscaled game
// seconds, so a stand-in's "later" follows the engine clock (manual in tests).
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>

namespace services {

class MainThread {
public:
    /// Runs fn in the next pump. Safe from any thread.
    static void Post(std::function<void()> fn);
    /// Main thread only: runs fn in the first pump at least `seconds` of unscaled game time from now.
    static void PostAfter(double seconds, std::function<void()> fn);
    /// Runs every callback that is due; callbacks posted meanwhile wait for the next pump. An exception
    /// escaping a callback is logged and does not stop the others.
    static void Pump();
    static size_t PendingCount();
    /// Blocks until a callback is pending or `limit` has passed; true when one is. For a program that
    /// waits on a reply without frames to run (benchmarks, tools), instead of spinning on the core.
    static bool WaitForPost(std::chrono::microseconds limit);
    /// Drops every pending callback (tests, shutdown).
    static void Clear();
};

/// Held by a stand-in whose callbacks capture `this`: a callback wrapped by Bind does nothing once the
/// stand-in is gone (a test swapped it out before the callback's frame came).
class Lifetime {
public:
    template <class F> auto Bind(F fn) const {
        return [alive = std::weak_ptr<int>(token_), fn = std::move(fn)](auto&&... args) {
            if (alive.lock()) fn(std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

} // namespace services
