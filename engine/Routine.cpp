/*
 * Runs coroutines cooperatively on the frame loop. Start wraps a coroutine in a shared
 * RoutineState and runs it at once up to its first wait; a co_await leaves a Wait in the promise
 * through SuspendOn, and Advance tests these waits and calls Resume on the ready ones. A finished
 * or stopped routine loses its coroutine frame, but its entry stays in routines_ until Compact or
 * StopAll, so indexes and raw pointers hold during a pass. The running flag keeps Stop from
 * destroying a frame that is executing.
 */
#include "engine/Routine.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(o.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy(); // never started
}

void RoutineHandle::Stop() {
    if (!state_ || state_->finished()) return;
    // Without an engine there is no scheduler to ask, so the call does nothing.
    if (Engine* e = Engine::TryCurrent()) e->routines().Stop(*state_);
}

namespace detail {
void SuspendOn(Routine::Handle h, Wait wait) {
    auto& p = h.promise();
    // Up to this point until holds a duration; adding the clock makes it a deadline, so
    // WaitForSeconds(0.5f) at time 10 is due at 10.5.
    if (wait.kind == Wait::Kind::ScaledTime) wait.until += Time::time();
    if (wait.kind == Wait::Kind::RealTime) wait.until += Time::realtimeSinceStartup();
    p.wait = std::move(wait);
    // Advance skips a routine whose waitFrame is not below the current frame: a wait begun in
    // frame 7 is first tested in frame 8.
    if (p.state) p.state->waitFrame = Time::frameCount();
}
} // namespace detail

WaitAwaiter NextFrame() { return {Wait::Make(Wait::Kind::NextFrame)}; }
WaitAwaiter WaitForSeconds(float seconds) { return {Wait::Make(Wait::Kind::ScaledTime, seconds)}; }
WaitAwaiter WaitForSecondsRealtime(float seconds) { return {Wait::Make(Wait::Kind::RealTime, seconds)}; }
WaitAwaiter WaitUntil(std::function<bool()> predicate) {
    return {Wait::Make(Wait::Kind::Until, 0, std::move(predicate))};
}
WaitAwaiter WaitWhile(std::function<bool()> predicate) {
    return {Wait::Make(Wait::Kind::While, 0, std::move(predicate))};
}
WaitAwaiter WaitFor(const RoutineHandle& other) { return {Wait::Make(Wait::Kind::Child, 0, {}, other.state())}; }

bool NestedAwaiter::await_suspend(Routine::Handle h) {
    RoutineState* parent = h.promise().state;
    // The child takes the parent's owner, so StopOwnedBy reaches both, and the parent link lets
    // Stop pass from parent to child.
    RoutineHandle child =
        Engine::Current().routines().Start(parent ? parent->owner : nullptr, std::move(routine), parent);
    if (!child.running()) return false; // finished at once: carry on without a frame's pause
    detail::SuspendOn(h, Wait::Make(Wait::Kind::Child, 0, {}, child.state()));
    return true;
}

RoutineScheduler::~RoutineScheduler() { StopAll(); }

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine, RoutineState* parent) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    auto state = std::make_shared<RoutineState>();
    state->handle = h;
    state->owner = owner;
    state->parent = parent;
    // Set before Resume, because SuspendOn reads it to stamp waitFrame at the first wait.
    h.promise().state = state.get();
    if (parent) parent->awaitsNested = true;
    if (owner) owner->mayOwnRoutines_ = true;
    // Listed before its first run, so that a body which stops its owner's routines also stops
    // itself.
    routines_.push_back(state);
    Resume(*state);
    return RoutineHandle(state);
}

void RoutineScheduler::Resume(RoutineState& s) {
    s.running = true;
    // Cleared before resuming: the body's next co_await writes its new wait here, and a later
    // reset would erase it.
    s.handle.promise().wait = {};
    s.handle.resume();
    s.running = false;
    if (s.handle.done()) {
        if (auto error = s.handle.promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                Log::Write(LogType::Exception, e.what(), "routine");
            } catch (...) {
                Log::Write(LogType::Exception, "unknown exception in a routine", "routine");
            }
        }
        s.done = true;
    }
    // Covers a normal end as well as a Stop made during the run, which had to leave the frame
    // alone.
    if (s.finished() && s.handle) {
        s.handle.destroy();
        s.handle = {};
    }
}

void RoutineScheduler::Stop(RoutineState& s) {
    if (s.finished()) return;
    // Marked first, so that a Stop reached again from a destructor inside the frame returns at
    // once.
    s.stopped = true;
    // nested routines stop with the routine that awaits them
    if (s.awaitsNested)
        for (size_t i = 0; i < routines_.size(); ++i) {
            RoutineState* child = routines_[i].get(); // the list only grows until the next Compact
            if (child->parent == &s) Stop(*child);
        }
    // A routine that stops itself is still on the call stack; Resume destroys its frame once
    // control comes back.
    if (!s.running && s.handle) {
        s.handle.destroy();
        s.handle = {};
    }
}

namespace {
bool Ready(const Wait& w) {
    switch (w.kind) {
    case Wait::Kind::None:
    case Wait::Kind::NextFrame: return true;
    case Wait::Kind::ScaledTime: return Time::time() >= w.until;
    case Wait::Kind::RealTime: return Time::realtimeSinceStartup() >= w.until;
    // An empty predicate differs by kind: Until then never becomes ready, While is ready at once.
    case Wait::Kind::Until: return w.predicate && w.predicate();
    case Wait::Kind::While: return !w.predicate || !w.predicate();
    case Wait::Kind::Child: return !w.child || w.child->finished();
    }
    return true;
}
} // namespace

void RoutineScheduler::Advance(int frame, double scaledTime, double realTime) {
    frame_ = frame;
    scaledTime_ = scaledTime;
    realTime_ = realTime;
    // Taken once, since Start appends to the list while it is being walked.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState* s = routines_[i].get(); // the list only grows until the Compact below
        if (s->finished() || s->running || s->waitFrame >= frame) continue;
        // game seconds not yet due, answered inline: most routines wait so
        if (const Wait& w = s->handle.promise().wait; w.kind == Wait::Kind::ScaledTime && Time::time() < w.until)
            continue;
        bool ready = false;
        try {
            ready = Ready(s->handle.promise().wait);
        } catch (const std::exception& e) {
            // A throwing condition ends its own routine, and the pass goes on with the rest.
            Log::Write(LogType::Exception, e.what(), "routine wait condition");
            Stop(*s);
            continue;
        }
        if (ready) Resume(*s);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    // A stopped routine that is still executing is kept, as Resume still uses its state.
    std::erase_if(routines_, [](const auto& s) { return s->finished() && !s->running; });
}

void RoutineScheduler::StopOwnedBy(Behaviour* owner) {
    if (owner && !owner->mayOwnRoutines_) return; // none started since its routines last stopped
    for (size_t i = 0; i < routines_.size(); ++i) {
        // A null owner selects the routines started without one.
        if (routines_[i]->owner != owner) continue;
        auto s = routines_[i]; // held: stopping may change the list
        Stop(*s);
    }
    // every routine it owns has stopped, those started while stopping included
    if (owner) owner->mayOwnRoutines_ = false;
}

void RoutineScheduler::StopAll() {
    // The size is read anew each round, so routines started by destructors during the stop are
    // stopped too.
    for (size_t i = 0; i < routines_.size(); ++i) {
        auto s = routines_[i];
        Stop(*s);
    }
    routines_.clear();
}

size_t RoutineScheduler::activeCount() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                             [](const auto& s) { return !s->finished(); }));
}

} // namespace engine
