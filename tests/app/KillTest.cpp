// The game killed at any moment: a headless stage battle that keeps its data in a temporary user folder
// is killed (SIGKILL) at several moments and started again; the next start must sign in, read its
// preferences and local copy whole, and restore the progress of at most the last three seconds
// before the kill (the local copy is saved every third second of play). A game stopped by SIGTERM quits
// cleanly and keeps everything.
//
// A headless run plays game time as fast as it goes while its records are stamped in wall-clock seconds,
// so the moment of a kill must be one of game time: the run's output comes through a pipe of one page,
// which it cannot write past before the test has read it, and so it never plays more than about a
// hundred seconds beyond the line the test acts on, however slowly the test is scheduled.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "support/Spawn.h"
#include "support/TempDir.h"
#include "paths/BuildPaths.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string Slurp(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gold texts are decimal integers without sign; compares them as numbers.
bool GoldAtLeast(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return a.size() > b.size();
    return a >= b;
}

/// What one run printed, complete lines only (a killed run may leave half a line).
struct RunLog {
    std::optional<std::string> startGold;
    bool fromLocalCopy = false;
    std::map<long long, std::string> goldAt; // whole second of the run -> gold printed then
    long long LastSecond() const { return goldAt.empty() ? -1 : goldAt.rbegin()->first; }
};

RunLog ReadRun(const std::filesystem::path& out) {
    static const std::regex start(R"(halberd: battle starts: stage \d+, gold (\d+)( \(from the local copy\))?)");
    static const std::regex progress(R"(halberd: progress (\d+) s: stage \d+, gold (\d+))");
    RunLog log;
    const std::string text = Slurp(out);
    size_t at = 0;
    for (size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
        const std::string line = text.substr(at, end - at);
        std::smatch m;
        if (std::regex_match(line, m, start)) {
            log.startGold = m[1];
            log.fromLocalCopy = m[2].matched;
        } else if (std::regex_match(line, m, progress)) {
            log.goldAt[std::stoll(m[1])] = m[2];
        }
    }
    return log;
}

class KillTest : public ::testing::Test {
protected:
    ~KillTest() override {
        if (output >= 0) close(output);
    }

    /// Starts the battle with its data in the temporary user folder; its output comes through the pipe
    /// and is copied to `out` as the test reads it.
    pid_t Start(const std::filesystem::path& out) {
        std::vector<std::string> args = {buildpaths::GameProgram(), "--headless", "--battle", "--keep-data", "--progress",
                                         "--seconds", "1000000", "--seed", "11"};
        std::vector<std::string> env = {"HOME=" + home.path().string(), "XDG_DATA_HOME=" + home.path().string(),
                                        "PATH=/usr/bin:/bin", "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"};
        if (output >= 0) close(output);
        output = -1;
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) return -1;
        fcntl(ends[1], F_SETPIPE_SZ, 4096);
        std::ofstream(out, std::ios::trunc).flush();
        const pid_t pid = testsupport::Spawn(std::move(args), std::move(env), out, out.string() + ".err", ends[1]);
        close(ends[1]);
        output = ends[0];
        copy = out;
        return pid;
    }

    /// Reads what the run wrote within `wait` into the copy; false once its output has ended.
    bool ReadOutput(std::chrono::milliseconds wait) {
        if (output < 0) return false;
        pollfd p{output, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(wait.count())) <= 0) return true;
        char buffer[4096];
        const ssize_t n = read(output, buffer, sizeof buffer);
        if (n <= 0) {
            close(output);
            output = -1;
            return false;
        }
        std::ofstream(copy, std::ios::app).write(buffer, n);
        return true;
    }

    /// Reads the run's output until `ready` holds; false when the run ended first. The bound only ends a
    /// run that hangs: a run moves on only as its output is read.
    template <class Ready> bool WaitFor(pid_t, const std::filesystem::path& out, Ready ready) {
        const auto deadline = Clock::now() + std::chrono::seconds(240);
        while (Clock::now() < deadline) {
            if (ready(ReadRun(out))) return true;
            if (!ReadOutput(std::chrono::milliseconds(200))) return ready(ReadRun(out)); // it ended on its own
        }
        return false;
    }

    /// Reads the rest of the run's output, so that a run asked to quit can write its last lines.
    void Drain() {
        const auto deadline = Clock::now() + std::chrono::seconds(240);
        while (Clock::now() < deadline && ReadOutput(std::chrono::milliseconds(200))) {
        }
    }

    /// The file's inode (0 when there is none): the program renames the last run's log and makes a new one.
    static ino_t InodeOf(const std::filesystem::path& file) {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
    }

    void Kill(pid_t pid) {
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        Drain();
    }

    /// The lowest gold the next start may restore after a run killed when `log` was its output: what
    /// it had three seconds before its last line (its start when it had not played that long).
    static std::string Floor(const RunLog& log) {
        const long long at = log.LastSecond() - 3;
        auto it = log.goldAt.upper_bound(at);
        if (it == log.goldAt.begin()) return log.startGold.value_or("0");
        return std::prev(it)->second;
    }

    /// No store was set aside, and no local copy was found damaged.
    void ExpectNothingSetAside(const std::filesystem::path& out) {
        for (const auto& entry : std::filesystem::directory_iterator(home.path() / "halberd"))
            EXPECT_EQ(entry.path().filename().string().find(".broken-"), std::string::npos) << entry.path();
        const std::string err = Slurp(out.string() + ".err");
        EXPECT_EQ(err.find("LocalServerCache"), std::string::npos) << err;
        EXPECT_EQ(err.find("Prefs:"), std::string::npos) << err;
    }

    testsupport::TempDir home;
    int output = -1; // the read end of the running program's output
    std::filesystem::path copy;
};

TEST_F(KillTest, AKilledGameRestartsWithItsProgressOfAtMostTheLastThreeSeconds) {
    // the moments: well into play, soon after the first save, during the start-up, then a last start
    const long long killAt[] = {9, 4, -1};
    std::optional<RunLog> previous;
    for (int run = 0; run <= 3; ++run) {
        const auto out = home.path() / ("run" + std::to_string(run) + ".txt");
        const ino_t logBefore = InodeOf(home.path() / "halberd" / "halberd.log");
        const pid_t pid = Start(out);
        ASSERT_GT(pid, 0);
        const bool last = run == 3;
        const long long moment = last ? 0 : killAt[run];

        if (moment < 0) {
            // killed while it starts: as soon as it has made its new log file, before it signs in
            const auto log = home.path() / "halberd" / "halberd.log";
            const auto deadline = Clock::now() + std::chrono::seconds(60);
            while (Clock::now() < deadline && InodeOf(log) == logBefore) ReadOutput(std::chrono::milliseconds(1));
            Kill(pid);
            continue; // the next start restores what the run before this one kept
        }

        ASSERT_TRUE(WaitFor(pid, out, [&](const RunLog& log) { return log.startGold && log.LastSecond() >= moment; }))
            << "run " << run << " did not reach " << moment << " s:\n"
            << Slurp(out) << Slurp(out.string() + ".err");
        Kill(pid);
        const RunLog log = ReadRun(out);
        ExpectNothingSetAside(out);

        if (previous) {
            const std::string floor = Floor(*previous);
            EXPECT_TRUE(GoldAtLeast(*log.startGold, floor))
                << "run " << run << " restored gold " << *log.startGold << ", below " << floor;
            if (previous->LastSecond() >= 3) {
                EXPECT_TRUE(log.fromLocalCopy) << "run " << run;
            }
        }
        previous = log;
    }
}

TEST_F(KillTest, AStoppedGameQuitsCleanlyAndTheNextStartRestoresAllItsProgress) {
    const auto out = home.path() / "stopped.txt";
    const pid_t pid = Start(out);
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(WaitFor(pid, out, [](const RunLog& log) { return log.startGold && log.LastSecond() >= 4; }))
        << Slurp(out) << Slurp(out.string() + ".err");
    kill(pid, SIGTERM);
    Drain();
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    const RunLog stopped = ReadRun(out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n"
                                                                << Slurp(out.string() + ".err");
    EXPECT_NE(Slurp(out.string() + ".err").find("halberd: SIGTERM: quitting"), std::string::npos);
    EXPECT_NE(Slurp(out).find("halberd: ran "), std::string::npos) << "it ended its run";
    ExpectNothingSetAside(out);

    // the quit saved what the last frames earned, not only what the periodic save had
    const auto again = home.path() / "again.txt";
    const pid_t next = Start(again);
    ASSERT_GT(next, 0);
    ASSERT_TRUE(WaitFor(next, again, [](const RunLog& log) { return log.startGold.has_value(); }))
        << Slurp(again) << Slurp(again.string() + ".err");
    Kill(next);
    const RunLog restored = ReadRun(again);
    EXPECT_TRUE(restored.fromLocalCopy);
    EXPECT_TRUE(GoldAtLeast(*restored.startGold, stopped.goldAt.rbegin()->second))
        << "restored " << *restored.startGold << ", stopped at " << stopped.goldAt.rbegin()->second;
}

} // namespace
