// The program as a player runs it: its command line, exit codes and screenshot without a display.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/Store.h"
#include "support/Spawn.h"
#include "support/TempDir.h"
#include "paths/BuildPaths.h"

namespace {

// What one run of the program left behind. A code of -1 means that it never started, and no test
// here accepts -1, so a failed start can't pass for a quiet run.
struct Outcome {
    int code = -1;
    std::string out, err;
};

// Reads the whole file at once. A file that can't be opened gives an empty string and no error, so
// an empty result alone doesn't prove that a run was quiet; the tests check the exit code beside
// it.
std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class ProgramTest : public ::testing::Test {
protected:
    // Runs halberd with the arguments, no display and a data folder of its own; `dataDir` empty: the
    // program looks for its data itself.
    Outcome Halberd(std::vector<std::string> args, const std::string& dataDir = {},
                    const std::string& program = buildpaths::GameProgram()) {
        // The program's own path goes in front because the first argument of a process is by
        // convention its name; the callers pass just the options.
        args.insert(args.begin(), program);
        // Both variables lead into the test's temporary folder, so that the log and the world land
        // in home/halberd, where the tests look for them, and not in the folder of whoever runs
        // the tests. No DISPLAY is in the list.
        std::vector<std::string> env = {"HOME=" + home.path().string(), "XDG_DATA_HOME=" + home.path().string(),
                                        "PATH=/usr/bin:/bin",
                                        // the display libraries keep allocations until exit
                                        "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
        // Left out altogether when no folder is given, since a variable with an empty value is not
        // the same as one that isn't set.
        if (!dataDir.empty()) env.push_back("HALBERD_DATA_DIR=" + dataDir);
        const auto out = home.path() / "out.txt", err = home.path() / "err.txt";
        Outcome run;
        if (pid_t pid = testsupport::Spawn(std::move(args), std::move(env), out, err); pid > 0) {
            int status = 0;
            // Blocks until the program ends, with no time limit; each run here ends by itself
            // through its options or a refusal. Reading the output files before this could catch
            // them half written.
            waitpid(pid, &status, 0);
            // A death by signal is reported as a shell does it: an abort, signal 6, becomes 134.
            // That keeps a crash apart from the program's own codes 2 and 3.
            run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        run.out = Slurp(out);
        run.err = Slurp(err);
        return run;
    }
    // GoogleTest builds a new fixture for each test, so each test starts with an empty home. Runs
    // within one test share it, and a second run therefore finds the log and the world of the
    // first.
    testsupport::TempDir home;
};

TEST_F(ProgramTest, HelpAndVersionPrintAndSucceedAndABadValueIsRefused) {
    Outcome help = Halberd({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--screenshot"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("XDG_DATA_HOME"), std::string::npos);

    Outcome version = Halberd({"--version"});
    EXPECT_EQ(version.code, 0);
    // Finding the text at position 0 with a search that starts at 0 means that the output begins
    // with it. The version after it is left open, so a new release doesn't break the test.
    EXPECT_EQ(version.out.rfind("halberd ", 0), 0u) << version.out;

    // A seed that is no number is an error of the command line, code 2. The option's name has to
    // be in the message, and standard output stays empty because the battle must not start first.
    Outcome bad = Halberd({"--headless", "--seed", "xyz"});
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("--seed"), std::string::npos) << bad.err;
    EXPECT_EQ(bad.out, "") << "nothing ran";
}

TEST_F(ProgramTest, AMissingOrEmptyDataFolderEndsTheRunWithOneLineAndANonZeroCode) {
    // Two ways to have no data: a path that doesn't exist, and an existing folder without the
    // game's files in it. Both must end alike, with code 3, which differs from the 2 of a bad
    // command line.
    for (const std::string& data : {(home.path() / "missing").string(), home.path().string()}) {
        Outcome run = Halberd({"--headless", "--battle", "--seconds", "1"}, data);
        EXPECT_EQ(run.code, 3) << data;
        EXPECT_EQ(run.err.rfind("halberd: ", 0), 0u) << run.err;
        // Exactly one line break, together with the prefix checked above, means one message and no
        // trail of follow-up errors. The folder's path must be in it so that the player can see
        // where the program looked.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_NE(run.err.find(data), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(ProgramTest, AHeadlessBattleRunsQuietlyAndLogsToTheUsersDataFolder) {
    Outcome run = Halberd({"--headless", "--battle", "--seconds", "3", "--seed", "7"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("kills"), std::string::npos) << run.out;
    // the packaged edition is the live one: no information lines, and with its shipped data nothing goes wrong
    EXPECT_EQ(run.err, "");
    // This is 0 when the check above holds. Counting it all the same keeps the comparison with the
    // verbose run meaningful when that check has failed, because EXPECT lets the test go on.
    const auto lines = std::count(run.err.begin(), run.err.end(), '\n');
    EXPECT_TRUE(std::filesystem::exists(home.path() / "halberd" / "halberd.log"));

    // The same battle with the same seed, so that the extra lines come from the option and not
    // from another course of the fight.
    Outcome verbose = Halberd({"--headless", "--battle", "--seconds", "3", "--seed", "7", "--verbose"});
    EXPECT_EQ(verbose.code, 0);
    EXPECT_GT(std::count(verbose.err.begin(), verbose.err.end(), '\n'), lines + 10) << "--verbose shows them";
    const std::string log = Slurp(home.path() / "halberd" / "halberd.log");
    EXPECT_NE(log.find("info: "), std::string::npos) << "the log file has them too";
}

TEST_F(ProgramTest, ADefaultHeadlessRunPrintsNothingOnStandardError) {
    // the unattended sign-in, the main screen and its battle
    Outcome run = Halberd({"--headless", "--seconds", "5", "--seed", "3"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "");
}

TEST_F(ProgramTest, AHeadlessBattleInsideAHotTimeWindowReportsItsDrops) {
    // the packaged data with the first event's window over the whole of today and every drop certain
    using namespace std::chrono;
    const auto now = system_clock::now();
    const auto today = floor<days>(now);
    // The window below ends today at 23:59. A run started at 23:58 could cross into the next day
    // and find no event, so the last five minutes of the day skip the test instead of failing now
    // and then.
    if (now - today > hours(23) + minutes(55)) GTEST_SKIP() << "too close to the end of the UTC day";
    const auto data = home.path() / "data";
    // The test edits a copy, because the packaged data is shared with the other tests.
    std::filesystem::copy(buildpaths::DataDir(), data, std::filesystem::copy_options::recursive);
    const auto eventsFile = data / "title" / "hot_time_event.json";
    nlohmann::json events = nlohmann::json::parse(Slurp(eventsFile));
    // A reference into the document, not a copy: the changes made through it are what gets written
    // back below.
    nlohmann::json& first = events["HotTimeEvent"][0];
    const year_month_day date{today};
    char day[16];
    // The date is padded with zeros, so that 5 March 2027 becomes 2027-03-05. That takes 10
    // characters and the closing zero, which fit the 16 of the buffer.
    std::snprintf(day, sizeof day, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()));
    first["startDay"] = first["endDay"] = day;
    first["startHour"] = first["startMin"] = 0;
    first["endHour"] = 23;
    first["endMin"] = 59;
    // The event names its drop table, and the table is looked up by that name in the same
    // document. Setting all four rates in each of its rows to 100 takes chance out of the count
    // checked at the end.
    for (auto& row : events[first["useDropTable"].get<std::string>()])
        for (const char* rate : {"itemRate1", "itemRate2", "itemRate3", "itemRate4"}) row[rate] = 100;
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // on disk before the program reads it.
    std::ofstream(eventsFile) << events.dump(1);

    Outcome run = Halberd({"--headless", "--battle", "--seconds", "20", "--seed", "7", "--keep-data"}, data.string());
    ASSERT_EQ(run.code, 0) << run.err;
    ASSERT_NE(run.out.find("kills"), std::string::npos) << run.out;
    // Opened after the run has ended, so that the test reads what the program stored and doesn't
    // share the file with it.
    server::Store world(home.path() / "halberd" / "backend.db");
    auto reports = world.Prepare("SELECT COUNT(*) FROM report_log WHERE function = 'logHotTimeEventDrops'");
    ASSERT_TRUE(reports.Step());
    // A lower bound and not an exact count, as the number of kills may change with the balance of
    // the battle. The summary is printed on failure to show how many kills there were.
    EXPECT_GE(reports.Int(0), 45) << "four certain drops a kill, some of them capped; " << run.out;
}

// A world file that is no database, or whose pages are damaged, stops no game: it is kept as it was under
// a dated name, the player is told so (and that nothing restores it), and the game plays on a new world,
// which the next start opens as it is.
TEST_F(ProgramTest, ADamagedWorldIsSetAsideUnderADatedNameAndANewOneStarted) {
    const auto folder = home.path() / "halberd";
    const auto file = folder / "backend.db";
    // Builds a real database and then spoils one page in its middle. The header stays valid, so
    // this damage can't be seen from the first bytes of the file, unlike that of the other
    // variant.
    auto damagedPages = [&] {
        {
            // The inner block closes the store before the file is read back; bytes taken from an
            // open database could lack its latest changes.
            server::Store store(file);
            store.Exec("CREATE TABLE filler (text TEXT)");
            server::Transaction fill(store);
            // 2000 rows of a little over 100 bytes fill about 50 pages of 4096 bytes, so the place
            // 20 pages before the end lies well inside this table. One transaction around them
            // spares a write to disk for each row.
            for (int i = 0; i < 2000; ++i) store.Prepare("INSERT INTO filler (text) VALUES (?)").Bind(1, std::string(100, 'x')).Run();
            fill.Commit();
        }
        std::string bytes = Slurp(file);
        // a leaf page of the filler, the last table written
        for (size_t i = 0; i < 200; ++i) bytes[bytes.size() - 20 * 4096 + i] = static_cast<char>(0xA5);
        return bytes;
    };
    for (int variant = 0; variant < 2; ++variant) {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        // Variant 0 is 16384 times the same letter, which has no database header at all. Variant 1
        // is the database with the spoiled page.
        const std::string bytes = variant == 0 ? std::string(16384, 'x') : damagedPages();
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
        // Side files left from building the database belong to its undamaged state. If they
        // stayed, the database could take pages from them and hide the damage.
        for (const char* side : {"-wal", "-shm"}) std::filesystem::remove(file.string() + side);

        Outcome run = Halberd({"--headless", "--battle", "--keep-data", "--seconds", "2", "--seed", "5"});
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_NE(run.out.find("kills"), std::string::npos) << run.out;
        // Side files may be set aside along with the world under the same dated name. They are
        // skipped, so that exactly one entry, the world itself, is expected.
        std::vector<std::filesystem::path> kept;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (const std::string name = entry.path().filename().string();
                name.starts_with("backend.db.broken-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
                kept.push_back(entry.path());
        ASSERT_EQ(kept.size(), 1u) << "variant " << variant << ": " << run.err;
        // dated: backend.db.broken-YYYYMMDD-HHMMSS
        EXPECT_EQ(kept[0].filename().string().size(), std::string("backend.db.broken-20270101-000000").size()) << kept[0];
        EXPECT_EQ(Slurp(kept[0]), bytes) << "kept as it was";
        EXPECT_NE(run.err.find("set aside as " + kept[0].string()), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("no shared server"), std::string::npos) << run.err;
        // The old name must now hold a database that opens, which the damaged bytes are not
        // expected to do.
        EXPECT_NO_THROW(server::Store fresh(file));

        // The folder is kept between the two runs, so this start meets the new world. A second
        // message would mean that the program had set aside its own fresh file.
        Outcome again = Halberd({"--headless", "--battle", "--keep-data", "--seconds", "1", "--seed", "5"});
        EXPECT_EQ(again.code, 0) << again.err;
        EXPECT_EQ(again.err.find("set aside"), std::string::npos) << again.err;
    }
}

TEST_F(ProgramTest, AnInstalledProgramFindsTheDataInstalledWithIt) {
    const auto prefix = home.path() / "prefix";
    // The paths are quoted for the shell, so that spaces in them don't split the arguments. The
    // whole command is printed if it fails, as its own output is thrown away.
    const std::string install = std::string("'") + buildpaths::CMakeProgram() + "' --install '" + buildpaths::BuildDir() + "' --prefix '" +
                                prefix.string() + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << install;
    const auto data = prefix / "share" / "halberd" / "data";
    ASSERT_TRUE(std::filesystem::exists(data / "title"));
    // No data folder is passed, so the installed program has to find prefix/share/halberd/data by
    // itself. The run is verbose because the line that names the folder is an information line,
    // which a plain run doesn't print.
    Outcome run = Halberd({"--headless", "--seconds", "1", "--verbose"}, {}, (prefix / "bin" / "halberd").string());
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("data folder " + data.string()), std::string::npos) << run.err;
}

TEST_F(ProgramTest, AScreenshotNeedsNoDisplay) {
    const auto shot = home.path() / "shot.png";
    // Without --headless the program does draw, and the environment still names no display. That
    // is the case tested here.
    Outcome run = Halberd({"--battle", "--seconds", "1", "--screenshot", shot.string()});
    ASSERT_EQ(run.code, 0) << run.err;
    std::ifstream png(shot, std::ios::binary);
    char magic[8] = {};
    png.read(magic, 8);
    // A PNG file has these letters in bytes 1 to 3 of its signature, after one byte that is no
    // text. A file that is missing or too short leaves the zeros of the buffer and fails the
    // comparison.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    EXPECT_GT(std::filesystem::file_size(shot), 10000u) << "a drawn frame, not an empty one";

    Outcome headless = Halberd({"--headless", "--screenshot", shot.string()});
    EXPECT_EQ(headless.code, 2) << "a screenshot without a window is refused";
}

} // namespace

namespace {

// scripts/jobs, as the build scripts call it (the tests run from the source folder).
struct Jobs {
    // Stays -1 when the script can't be started or is ended by a signal.
    int code = -1;
    std::string out;
};
// The text goes in front of the script in a shell command, so it can be an assignment such as
// JOBS=3 or a command such as env. Standard error is dropped.
Jobs RunJobs(const std::string& environment) {
    Jobs jobs;
    FILE* pipe = popen((environment + " scripts/jobs 2>/dev/null").c_str(), "r");
    if (!pipe) return jobs;
    char buffer[64] = {};
    while (fgets(buffer, sizeof buffer, pipe)) jobs.out += buffer;
    // Reading to the end comes first; closing the pipe then waits for the script and gives its
    // exit status.
    const int status = pclose(pipe);
    jobs.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return jobs;
}

TEST(BuildJobsTest, CompileJobsAreCappedByCoresAndByMemoryUnlessJobsIsGiven) {
    // JOBS is taken out of the environment, since a value set by whoever runs the tests would
    // replace the computed number.
    Jobs jobs = RunJobs("env -u JOBS");
    ASSERT_EQ(jobs.code, 0);
    const long n = std::stol(jobs.out);
    EXPECT_GE(n, 1);
    EXPECT_LE(n, sysconf(_SC_NPROCESSORS_ONLN));
    std::ifstream meminfo("/proc/meminfo");
    std::string key, unit;
    long kib = 0;
    // Reads name, number and unit in threes and stops with the wanted number in kib.
    while (meminfo >> key >> kib >> unit)
        if (key == "MemAvailable:") break;
    // memory moves between the two reads: allow a job of slack
    EXPECT_LE(n, std::max(1L, kib / (1536L * 1024) + 1)) << "about 1.5 GiB a job";

    // A given number is taken as it is, whatever cores and memory allow; text that is no number is
    // refused with code 2.
    EXPECT_EQ(RunJobs("JOBS=3").out, "3\n");
    EXPECT_EQ(RunJobs("JOBS=lots").code, 2);
}

} // namespace
