// The game's command line: every option in one table (CommandLine.cpp), parsed with CLI11. A value that
// does not read as what the option takes is refused with a message naming the option.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    bool battle = false;
    /// Seconds to run; empty: until the window is closed (10 s of game time headless).
    std::optional<double> seconds;
    std::optional<std::uint32_t> seed;
    std::string screenshot;
    bool dumpUi = false;
    bool verbose = false;
    /// Headless too: the preferences and the built-in backend's world live in the user's data folder.
    bool keepData = false;
    /// One line per second of the stage battle: the second, stage and gold.
    bool progress = false;
    /// A halberd-server to play on ("http://127.0.0.1:8765"); empty: the backend runs inside the game.
    std::string backend;
};

/// The largest --seconds taken: a run of game time that ends and whose frame clock still advances.
inline constexpr double kMaxSeconds = 1'000'000;

struct ParseResult {
    Options options;
    /// Set when the program should stop at once with this code (help, version, a refused value); the text
    /// to print is in `message` (to standard output for help and version, else to standard error).
    std::optional<int> exitCode;
    std::string message;
};

ParseResult ParseCommandLine(int argc, const char* const* argv);

/// "halberd 1.2.3", the build's version.
std::string VersionLine();

} // namespace app
