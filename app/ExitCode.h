// How the game ends, as its exit code, and the one road by which a start that cannot go on ends: one
// line to standard error and its code.
#pragma once

#include <string_view>

namespace app {

enum class ExitCode : int {
    Ok = 0,
    Failed = 1,       // the run went wrong (a screenshot that could not be written, a battle that did not run)
    Usage = 2,        // the command line was refused
    NoGameData = 3,   // the data folder or a table the game cannot start without is missing or unreadable
};

/// Prints "halberd: <reason>" as one line to standard error and gives the code to exit with.
int Fail(ExitCode code, std::string_view reason);

} // namespace app
