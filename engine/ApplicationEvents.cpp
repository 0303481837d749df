/*
 * Derives one paused state from the shown, background and focus flags, and tells subscribers about
 * pause, focus and quit. The setters store a flag and call UpdatePaused, so overlapping causes
 * give one pause and one resume. Callbacks go out through Deliver, which looks each subscriber up
 * again by id just before calling it.
 */
#include "engine/ApplicationEvents.h"

#include <algorithm>

#include "engine/Engine.h"

namespace engine {

ApplicationEvents::State& ApplicationEvents::state() {
    static State s;
    return s;
}

int ApplicationEvents::Subscribe(Handlers handlers) {
    State& s = state();
    // Ids count up from 1 and are not reused before ResetForTests, so a stale id cannot remove a
    // later subscriber.
    s.entries.push_back({s.nextId, std::move(handlers)});
    return s.nextId++;
}

void ApplicationEvents::Unsubscribe(int id) {
    std::erase_if(state().entries, [id](const Entry& e) { return e.id == id; });
}

template <class Call> void ApplicationEvents::Deliver(const char* where, const Call& call) {
    // by id, over a copy: a handler may change the subscriptions, or end the object that made them
    std::vector<int> ids;
    for (const Entry& e : state().entries) ids.push_back(e.id);
    for (int id : ids) {
        auto& entries = state().entries;
        auto it = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
        if (it == entries.end()) continue;
        // The copy keeps the running function alive if the handler unsubscribes itself.
        Handlers handlers = it->handlers;
        Guarded(where, [&] { call(handlers); });
    }
}

void ApplicationEvents::UpdatePaused() {
    State& s = state();
    // Minimizing pauses; losing the focus afterwards leaves the result true, so no second event
    // follows.
    const bool paused = !s.shown || s.inBackground || (!s.focused && !s.runInBackground);
    if (paused == s.paused) return;
    // Stored before delivery, so handlers that read isPaused see the new value.
    s.paused = paused;
    Deliver("OnApplicationPause", [paused](const Handlers& h) {
        if (h.onPause) h.onPause(paused);
    });
}

void ApplicationEvents::SetFocused(bool focused) {
    State& s = state();
    if (s.focused == focused) return;
    s.focused = focused;
    auto tell = [focused] {
        Deliver("OnApplicationFocus", [focused](const Handlers& h) {
            if (h.onFocus) h.onFocus(focused);
        });
    };
    if (focused) {
        UpdatePaused();
        tell();
    } else {
        tell();
        UpdatePaused();
    }
}

void ApplicationEvents::SetShown(bool shown) {
    if (state().shown == shown) return;
    state().shown = shown;
    UpdatePaused();
}

void ApplicationEvents::SetInBackground(bool inBackground) {
    if (state().inBackground == inBackground) return;
    state().inBackground = inBackground;
    UpdatePaused();
}

void ApplicationEvents::SetRunInBackground(bool run) {
    state().runInBackground = run;
    // Takes effect at once: turning it on while only the focus is missing resumes the application.
    UpdatePaused();
}

void ApplicationEvents::RaiseQuit() {
    State& s = state();
    if (s.quitRaised) return;
    // Set first, so a quit handler that raises the quit again returns above.
    s.quitRaised = true;
    Deliver("OnApplicationQuit", [](const Handlers& h) {
        if (h.onQuit) h.onQuit();
    });
}

void ApplicationEvents::ResetForTests() { state() = State{}; }

} // namespace engine
