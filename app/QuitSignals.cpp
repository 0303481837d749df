/*
 * Notes the first stop signal in a flag that the frame loop polls, and lets a second one end the
 * process.
 */
#include "app/QuitSignals.h"

#include <signal.h>

#include <csignal>
#include <initializer_list>

namespace app {
namespace {

volatile std::sig_atomic_t received = 0;

extern "C" void OnQuitSignal(int signal) {
    if (received != 0) {
        // asked twice: the first quit hangs, end at once the way the signal would
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        // The raised signal is blocked while its handler runs, so it takes effect once this
        // returns.
        return;
    }
    received = signal;
}

} // namespace

void InstallQuitSignals() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    // System calls that a signal interrupts are resumed where possible instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

int QuitSignal() { return received; }

const char* QuitSignalName(int signal) {
    switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}

} // namespace app
