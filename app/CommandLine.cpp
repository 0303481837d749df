/*
 * Turns the arguments into a ParseResult without printing or exiting itself: help, version and a
 * refused value come back as an exit code and a text for the caller to print. The flags and texts
 * are bound straight to the Options being returned, while the two numbers go through locals first.
 * The validators run inside the parse and refuse by returning a text, which CLI11 throws as an
 * error caught here. The caller must look at the exit code first, since a refusal may leave the
 * options partly filled.
 */
#include "app/CommandLine.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <iomanip>
#include <sstream>
#include <string_view>
#include <system_error>

#include "app/ExitCode.h"

#ifndef HALBERD_VERSION
// A build that defines no version prints "halberd unknown".
#define HALBERD_VERSION "unknown"
#endif

namespace app {
namespace {

// What --help shows after the options: the keys and the environment.
constexpr const char* kFooter = R"(Keys:
  W A S D       walk the hero (the camera's heading turns the step)
  Esc           back: closes the top popup, else asks whether to quit
  H F R Space   the stage battle: hold, camera follow, auto, attack
  1-4           the stage battle's skills 1-3 and mercenary skill (keypad 1-4 too)
  C             the chat (main screen and raids)
                (the arena takes Space and 1-3, the raids C, Space and 1-3; no key acts
                while a popup, the loading or the fade screen is up)
  Mouse         clicks and drags the UI as a finger would

Environment:
  HALBERD_DATA_DIR    the game's data folder (else beside the program, else the installed one)
  HALBERD_DEPLOYMENT  a JSON file of deployment settings (service keys); never shown or logged
  XDG_DATA_HOME       where the user's data folder "halberd" is (else ~/.local/share): preferences
                      with the local copy of the player's progress (prefs.db), the built-in
                      backend's world (backend.db), the log file halberd.log and analytics.log

Exit codes: 0 done, 1 the run failed, 2 the command line was refused, 3 the game data is missing or
unreadable.)";

// A validator for a decimal number in [min, max]; refuses what the whole text does not spell (trailing
// letters, hexadecimal, infinities and NaN), with a message naming the range.
template <class T> CLI::Validator NumberIn(T min, T max, const char* what) {
    // Fixed notation without decimals keeps the limit readable: a double of 1000000 would by
    // default print as 1e+06.
    std::ostringstream range;
    range << std::fixed << std::setprecision(0) << what << " from " << min << " to " << max;
    const std::string description = range.str();
    return CLI::Validator(
        [min, max, description](std::string& text) -> std::string {
            T value{};
            const char* end = text.data() + text.size();
            // Reading stops at the first character that does not fit, so "3s" gives 3 with ptr at
            // the "s" and fails ptr == end. A value too large for T, such as 4294967296 for a
            // 32-bit seed, comes back as an error in ec instead of wrapping round.
            auto [ptr, ec] = std::from_chars(text.data(), end, value);
            bool ok = ec == std::errc() && ptr == end && !text.empty();
            // from_chars reads "inf" and "nan" as numbers, and NaN would slip through both range
            // comparisons below, as each is false for it.
            if constexpr (std::is_floating_point_v<T>) ok = ok && std::isfinite(value);
            if (!ok || value < min || value > max) return "takes " + description + ", not '" + text + "'";
            return {};
        },
        ""); // the option's own text names the range
}

} // namespace

std::string VersionLine() { return std::string("halberd ") + HALBERD_VERSION; }

ParseResult ParseCommandLine(int argc, const char* const* argv) {
    ParseResult result;
    Options& o = result.options;
    CLI::App cli("halberd: an idle 3D action role-playing game. Opens a window when a display is present,\n"
                 "else runs headless on game time.",
                 "halberd");
    cli.footer(kFooter);
    cli.set_version_flag("--version", VersionLine(), "Print the build's version and exit");
    cli.get_formatter()->column_width(26);

    // The options, one line each.
    cli.add_flag("--headless", o.headless, "Run without a window, on game time, as fast as it goes");
    cli.add_flag("--battle", o.battle, "Go straight to the stage battle; print its tally at the end");
    // The parse writes into these locals; count() then tells an option given as 0 from one left
    // out. So "--seconds 0" sets the optional to 0 and a headless run steps no frame, while no
    // --seconds leaves it empty.
    double seconds = 0;
    std::uint32_t seed = 0;
    CLI::Option* secondsOption = cli.add_option("--seconds", seconds, "Stop after N seconds, 0 to 1000000 (game time headless, else real time)")
        ->type_name("N")
        ->check(NumberIn<double>(0, kMaxSeconds, "a number of seconds"));
    CLI::Option* seedOption = cli.add_option("--seed", seed, "Seed the shared random generator (0 to 4294967295) for a repeatable run")
        ->type_name("S")
        ->check(NumberIn<std::uint32_t>(0, UINT32_MAX, "a whole number"));
    // An empty name is refused because an empty string in the options stands for no screenshot
    // asked.
    cli.add_option("--screenshot", o.screenshot, "Write the window as a PNG after the run (3 s by default)")
        ->type_name("FILE")
        ->check(CLI::Validator(
            [](std::string& file) { return file.empty() ? std::string("needs a file name") : std::string(); },
            ""));
    cli.add_flag("--dump-ui", o.dumpUi, "Print the widget tree shown at the end of the run");
    cli.add_option("--backend", o.backend, "Play on the halberd-server at URL (http://127.0.0.1:PORT) instead of the built-in backend")
        ->type_name("URL")
        ->check(CLI::Validator(
            [](std::string& url) {
                // An empty address fails this test too, so an empty backend can only mean that the
                // option was not given.
                return url.starts_with("http://") || url.starts_with("https://") ? std::string()
                                                                                 : std::string("takes an http or https address");
            },
            ""));
    cli.add_flag("--keep-data", o.keepData, "Headless: keep the preferences and the built-in backend's world in the user's data folder");
    cli.add_flag("--progress", o.progress, "Print the stage battle's second, stage and gold once a second");
    cli.add_flag("--verbose,-v", o.verbose, "Show the information lines of the log, not only warnings and errors");

    try {
        // Help and version leave the parse as exceptions derived from ParseError, so their
        // handlers must stand before the general one; otherwise --help would end with the code of
        // a refused command line.
        cli.parse(argc, argv);
        if (secondsOption->count() > 0) o.seconds = seconds;
        if (seedOption->count() > 0) o.seed = seed;
    } catch (const CLI::CallForHelp&) {
        result.exitCode = static_cast<int>(ExitCode::Ok);
        result.message = cli.help();
    } catch (const CLI::CallForVersion&) {
        result.exitCode = static_cast<int>(ExitCode::Ok);
        result.message = VersionLine() + "\n";
    } catch (const CLI::ParseError& e) {
        result.exitCode = static_cast<int>(ExitCode::Usage);
        result.message = std::string("halberd: ") + e.what() + "\nRun with --help for more information.\n";
    }
    return result;
}

} // namespace app
