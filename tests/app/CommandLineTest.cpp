/*
 * Exercises command line parsing, the search for the data folder and the log file, using real
 * files in temporary folders. The folder tests share a fixture that clears the environment
 * variable they depend on, and the log test switches off the log's global echo and turns it on
 * again. Expected failures are checked by their exit code and by the words a user needs in the
 * message.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/ExitCode.h"
#include "app/LogFile.h"
#include "engine/Log.h"
#include "support/TempDir.h"

namespace {

// Puts the program's name in front, as argv[0], so that tests list just the arguments.
app::ParseResult Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "halberd");
    return app::ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLineTest, ReadsEveryOption) {
    app::ParseResult r = Parse({"--headless", "--battle", "--seconds", "2.5", "--seed", "4294967295", "--screenshot",
                                "a.png", "--dump-ui", "--verbose", "--backend", "http://127.0.0.1:8765"});
    // An exit code that is set means the program should end at once; an empty one means it goes on
    // to run.
    ASSERT_FALSE(r.exitCode) << r.message;
    EXPECT_TRUE(r.options.headless);
    EXPECT_TRUE(r.options.battle);
    EXPECT_EQ(r.options.seconds, 2.5);
    // The largest 32-bit unsigned value; the next number up, 4294967296, is among the refused ones
    // below.
    EXPECT_EQ(r.options.seed, 4294967295u);
    EXPECT_EQ(r.options.screenshot, "a.png");
    EXPECT_TRUE(r.options.dumpUi);
    EXPECT_TRUE(r.options.verbose);
    EXPECT_EQ(r.options.backend, "http://127.0.0.1:8765");

    app::ParseResult none = Parse({});
    ASSERT_FALSE(none.exitCode);
    EXPECT_FALSE(none.options.seconds) << "no --seconds: run until quit";
    EXPECT_FALSE(none.options.seed);
    EXPECT_FALSE(none.options.verbose);
}

TEST(CommandLineTest, RefusesValuesThatDoNotReadAsWhatTheOptionTakes) {
    // Covers text that is not a number, trailing characters, a sign, values out of range, a
    // missing or empty value, an unknown option, a stray word and addresses without an http
    // scheme. "1e308" is a finite double, but lies far above the cap of 1000000.
    const std::vector<std::vector<const char*>> refused = {
        {"--seed", "xyz"}, {"--seed", "-1"}, {"--seed", "4294967296"}, {"--seed", "12abc"}, {"--seed", "0x10"},
        {"--seconds", "inf"}, {"--seconds", "nan"}, {"--seconds", "1e308"}, {"--seconds", "-1"},
        {"--seconds", "2s"}, {"--seconds"}, {"--screenshot", ""}, {"--frobnicate"}, {"stray"},
        {"--backend", "ftp://127.0.0.1"}, {"--backend", "127.0.0.1:8765"}, {"--backend"},
    };
    for (const auto& args : refused) {
        app::ParseResult r = Parse(args);
        // A row of one item has no value to show.
        const std::string shown = args.size() > 1 ? std::string(args[0]) + " '" + args[1] + "'" : args[0];
        ASSERT_TRUE(r.exitCode) << shown;
        EXPECT_EQ(*r.exitCode, static_cast<int>(app::ExitCode::Usage)) << shown;
        // rfind with position 0 can match only at the start, so this tests the prefix.
        EXPECT_EQ(r.message.rfind("halberd: ", 0), 0u) << r.message;
        // The message must name the option only for rows with a value that is not empty; "stray"
        // or a lone "--seconds" needs just the prefix and the exit code.
        if (args.size() > 1 && *args[1]) {
            EXPECT_NE(r.message.find(args[0]), std::string::npos) << r.message;
        }
    }
    EXPECT_EQ(Parse({"--seconds", "1000000"}).options.seconds, app::kMaxSeconds) << "the cap itself is taken";
}

TEST(CommandLineTest, HelpListsEveryOptionTheKeysAndTheEnvironmentAndVersionNamesTheBuild) {
    app::ParseResult help = Parse({"--help"});
    // Zero here is an exit code that is set, unlike the empty one of a normal start: help ends the
    // program successfully.
    ASSERT_EQ(help.exitCode, 0);
    for (const char* shown : {"--headless", "--battle", "--seconds", "--seed", "--screenshot", "--dump-ui", "--verbose",
                              "--backend", "--version", "W A S D", "Esc", "HALBERD_DATA_DIR", "HALBERD_DEPLOYMENT", "XDG_DATA_HOME"})
        EXPECT_NE(help.message.find(shown), std::string::npos) << shown;

    app::ParseResult version = Parse({"--version"});
    ASSERT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.message, app::VersionLine() + "\n");
    // The macro has to be a string literal, since it is joined to the one before it at compile
    // time.
    EXPECT_EQ(app::VersionLine(), "halberd " HALBERD_TEST_VERSION);
}

// The environment's data folder stands aside while a test looks for one.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Copied into a string because the pointer from getenv need not survive the changes to the
        // environment that follow.
        if (const char* env = std::getenv("HALBERD_DATA_DIR")) saved = env;
        unsetenv("HALBERD_DATA_DIR");
    }
    void TearDown() override {
        if (saved) setenv("HALBERD_DATA_DIR", saved->c_str(), 1);
    }
    // The "title" subfolder is what the search looks for in a data folder; the test of an empty
    // folder below expects it to be named as lacking.
    void MakeData(const std::filesystem::path& folder) { std::filesystem::create_directories(folder / "title"); }
    std::optional<std::string> saved;
    testsupport::TempDir dir;
};

TEST_F(DataFolderTest, LooksBesideTheProgramThenInTheInstalledShareFolder) {
    const auto bin = dir.path() / "bin";
    std::filesystem::create_directories(bin);
    // The installed folder is made first and found alone; only then does the copy beside the
    // program appear, so the second check proves precedence and not mere presence.
    MakeData(dir.path() / "share" / "halberd" / "data");
    EXPECT_EQ(app::FindDataFolder(bin).folder, dir.path() / "share" / "halberd" / "data");
    MakeData(bin / "data");
    EXPECT_EQ(app::FindDataFolder(bin).folder, bin / "data") << "a copy beside the program comes first";
    EXPECT_TRUE(app::FindDataFolder(bin).problem.empty());

    const auto elsewhere = dir.path() / "elsewhere";
    MakeData(elsewhere);
    // Both earlier folders still exist here, so finding this one shows that the variable outranks
    // them.
    setenv("HALBERD_DATA_DIR", elsewhere.c_str(), 1);
    EXPECT_EQ(app::FindDataFolder(bin).folder, elsewhere);
}

TEST_F(DataFolderTest, AFolderThatCannotBeStartedFromIsNamedWithWhatItLacks) {
    const auto empty = dir.path() / "empty";
    std::filesystem::create_directories(empty);
    setenv("HALBERD_DATA_DIR", empty.c_str(), 1);
    app::DataFolder found = app::FindDataFolder(dir.path());
    EXPECT_NE(found.problem.find("\"title\""), std::string::npos) << found.problem;

    // With a path that does not exist, the message must give both the path and the variable it
    // came from.
    setenv("HALBERD_DATA_DIR", (dir.path() / "missing").c_str(), 1);
    found = app::FindDataFolder(dir.path());
    EXPECT_NE(found.problem.find("missing"), std::string::npos) << found.problem;
    EXPECT_NE(found.problem.find("HALBERD_DATA_DIR"), std::string::npos) << found.problem;

    std::ofstream(dir.path() / "file") << "x"; // a file is no folder
    // Asks about the path directly, without the search or the environment.
    EXPECT_NE(app::DataFolderProblem(dir.path() / "file").find("cannot read"), std::string::npos);
}

TEST(LogFileTest, KeepsEveryLineOfTheRunAndThePreviousRunsLog) {
    testsupport::TempDir dir;
    const auto file = dir.path() / "halberd.log";
    // The echo belongs to the whole process, so it is turned back on before the checks, where a
    // failure could not skip it.
    engine::Log::SetEcho(false);
    {
        app::LogFile log(file);
        ASSERT_TRUE(log.isOpen());
        engine::Log::Write(engine::LogType::Warning, "first run");
    }
    {
        // Opening the same path again moves the first run's log to "halberd.log.1". The scopes
        // matter: each LogFile is destroyed before the next step.
        app::LogFile log(file);
        engine::Log::Write(engine::LogType::Error, "second run");
    }
    // Written with no LogFile alive, so it must not show up in the second run's file.
    engine::Log::Write(engine::LogType::Error, "after the run");
    engine::Log::SetEcho(true);
    auto read = [](const std::filesystem::path& f) {
        std::ifstream in(f);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string now = read(file), before = read(file.string() + ".1");
    EXPECT_NE(now.find("error: second run"), std::string::npos) << now;
    EXPECT_EQ(now.find("first run"), std::string::npos);
    EXPECT_EQ(now.find("after the run"), std::string::npos) << "the hook ends with the log file";
    EXPECT_NE(before.find("warning: first run"), std::string::npos) << before;
}

} // namespace
