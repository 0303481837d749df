// SIGTERM, SIGINT and SIGHUP end the game cleanly: the handler only notes the signal, and the frame loop
// turns it into a quit request after its frame, so the quit handlers save what the player has.
#pragma once

namespace app {

/// Installs the handlers (once; later calls do nothing).
void InstallQuitSignals();
/// The signal received since the start, 0 for none.
int QuitSignal();
/// The signal's name ("SIGTERM").
const char* QuitSignalName(int signal);

} // namespace app
