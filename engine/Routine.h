// Timed routines: C++20 coroutines owned by a behaviour and resumed by the frame loop after Update.
//
//     Routine Blink() {
//         co_await WaitForSeconds(0.5f);         // scaled game time
//         co_await WaitForSecondsRealtime(1);    // real time, ignores the time scale
//         co_await WaitUntil([&] { return ready; });
//         co_await NextFrame();
//         co_await OtherRoutine();               // runs nested, stops with this one
//     }
//     StartCoroutine(Blink());
//
// A routine never resumes in the frame in which it started waiting.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Behaviour;
struct RoutineState;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine();

    Handle release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

private:
    Handle handle_;
};

/// What a suspended routine waits for.
struct Wait {
    enum class Kind { None, NextFrame, ScaledTime, RealTime, Until, While, Child };
    Kind kind = Kind::None;
    double until = 0;
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> child;

    static Wait Make(Kind kind, double until = 0, std::function<bool()> predicate = {},
                     std::shared_ptr<RoutineState> child = {}) {
        Wait w;
        w.kind = kind;
        w.until = until;
        w.predicate = std::move(predicate);
        w.child = std::move(child);
        return w;
    }
};

struct Routine::promise_type {
    RoutineState* state = nullptr; // set when started
    Wait wait;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
};

/// A started routine, as the scheduler sees it.
struct RoutineState {
    Routine::Handle handle;
    Behaviour* owner = nullptr;
    RoutineState* parent = nullptr;
    int waitFrame = 0;
    bool done = false;
    bool stopped = false;
    bool running = false;
    bool awaitsNested = false; // some routine was started with this one as its parent
    bool finished() const { return done || stopped; }
};

/// Handle of a started routine: stop it, or ask whether it is still running.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool running() const { return state_ && !state_->finished(); }
    void Stop();
    const std::shared_ptr<RoutineState>& state() const { return state_; }
    explicit operator bool() const { return static_cast<bool>(state_); }

private:
    std::shared_ptr<RoutineState> state_;
};

namespace detail {
void SuspendOn(Routine::Handle h, Wait wait);
}

struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { detail::SuspendOn(h, std::move(wait)); }
    void await_resume() const noexcept {}
};

WaitAwaiter NextFrame();
WaitAwaiter WaitForSeconds(float seconds);
WaitAwaiter WaitForSecondsRealtime(float seconds);
WaitAwaiter WaitUntil(std::function<bool()> predicate);
WaitAwaiter WaitWhile(std::function<bool()> predicate);
/// Waits until a routine started elsewhere has finished.
WaitAwaiter WaitFor(const RoutineHandle& other);

/// `co_await SomeRoutine();` runs it nested: started at once, the caller resumes when it ends.
struct NestedAwaiter {
    Routine routine;
    bool await_ready() const noexcept { return false; }
    bool await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};
inline NestedAwaiter operator co_await(Routine&& r) { return NestedAwaiter{std::move(r)}; }

/// Every started routine; resumed once per frame by the engine.
class RoutineScheduler {
public:
    ~RoutineScheduler();
    RoutineHandle Start(Behaviour* owner, Routine routine, RoutineState* parent = nullptr);
    /// Resumes each routine whose wait is over; routines started meanwhile wait for the next pass.
    void Advance(int frame, double scaledTime, double realTime);
    void StopOwnedBy(Behaviour* owner);
    void StopAll();
    size_t activeCount() const;

private:
    void Resume(RoutineState& s);
    void Stop(RoutineState& s);
    void Compact();
    std::vector<std::shared_ptr<RoutineState>> routines_;
    int frame_ = 0;
    double scaledTime_ = 0, realTime_ = 0;
    friend void detail::SuspendOn(Routine::Handle, Wait);
    friend class RoutineHandle;
    friend struct NestedAwaiter;
};

} // namespace engine
