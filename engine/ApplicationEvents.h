// The application's life events: paused and resumed, focus lost and gained, and the quit. The platform
// layer (the window, the program's signal handling) reports what happens to the application; the
// game's behaviours subscribe for the callbacks.
//
// The application counts as paused while its window is minimized or hidden, while the system has sent
// it to the background, and - unless it runs in the background - while its window lacks the focus, as a
// desktop player pauses when it is left. Losing the focus is told before the pause it causes, the
// resume before the focus comes back.
#pragma once

#include <functional>
#include <vector>

namespace engine {

class ApplicationEvents {
public:
    struct Handlers {
        std::function<void(bool paused)> onPause;
        std::function<void(bool focused)> onFocus;
        /// The application is ending (after a quit request, a closed window or a stop signal).
        std::function<void()> onQuit;
    };

    /// Handlers run in the order of subscription; the id removes them. A handler may subscribe or
    /// unsubscribe others while it runs: one removed is not called, one added waits for the next event.
    static int Subscribe(Handlers handlers);
    static void Unsubscribe(int id);

    /// What the platform reports; each raises its events only when the state changes.
    static void SetFocused(bool focused);
    /// False while the window is minimized or hidden.
    static void SetShown(bool shown);
    static void SetInBackground(bool inBackground);

    /// The application ends now: the quit handlers run, once until ResetForTests.
    static void RaiseQuit();

    static bool isPaused() { return state().paused; }
    static bool isFocused() { return state().focused; }
    static bool runInBackground() { return state().runInBackground; }
    /// When true, a window that loses the focus keeps the application running (not paused).
    static void SetRunInBackground(bool run);

    /// No handlers, focused, shown, in the foreground, not quit.
    static void ResetForTests();

private:
    struct Entry {
        int id;
        Handlers handlers;
    };
    struct State {
        std::vector<Entry> entries;
        int nextId = 1;
        bool focused = true;
        bool shown = true;
        bool inBackground = false;
        bool runInBackground = false;
        bool paused = false;
        bool quitRaised = false;
    };
    static State& state();
    static void UpdatePaused();
    template <class Call> static void Deliver(const char* where, const Call& call);
};

} // namespace engine
