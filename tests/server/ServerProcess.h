// A real halberd-server process on a loopback port it picks itself (--port 0), for transport tests.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <thread>
#include <vector>
#include "paths/BuildPaths.h"

extern char** environ;

namespace servertest {

class ServerProcess {
public:
    /// Starts the server on the database file and waits for the line that names its port.
    explicit ServerProcess(const std::filesystem::path& database, std::vector<std::string> extraArgs = {}) {
        int out[2];
        if (pipe(out) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::string bin = buildpaths::ServerProgram(), db = database.string();
        std::vector<char*> argv{bin.data(), const_cast<char*>("--port"), const_cast<char*>("0"),
                                const_cast<char*>("--db"), db.data()};
        for (std::string& arg : extraArgs) argv.push_back(arg.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&pid_, bin.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (rc != 0) {
            pid_ = -1;
            close(out[0]);
            return;
        }
        output_ = fdopen(out[0], "r");
        char line[512];
        while (output_ && std::fgets(line, sizeof line, output_)) {
            const std::string text = line;
            firstLine_ = text;
            const std::string marker = "listening on http://127.0.0.1:";
            if (auto at = text.find(marker); at != std::string::npos) {
                port_ = std::stoi(text.substr(at + marker.size()));
                break;
            }
        }
    }
    ~ServerProcess() { Stop(); }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return port_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    const std::string& firstLine() const { return firstLine_; }

    /// SIGKILL, as a crash would end it: nothing of the process runs after.
    void Kill() {
        if (pid_ <= 0) return;
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        if (output_) std::fclose(output_);
        output_ = nullptr;
    }

    /// SIGTERM, then the exit status (-1 when it did not end within a minute and was killed: only a hang
    /// takes that long, a loaded machine may take seconds over a sanitized server's shutdown).
    int Stop() {
        if (pid_ <= 0) return exit_;
        kill(pid_, SIGTERM);
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (true) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                break;
            }
            if (std::chrono::steady_clock::now() >= deadline) {
                kill(pid_, SIGKILL);
                waitpid(pid_, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        pid_ = -1;
        if (output_) std::fclose(output_);
        output_ = nullptr;
        return exit_;
    }

private:
    pid_t pid_ = -1;
    int port_ = 0;
    int exit_ = -1;
    FILE* output_ = nullptr;
    std::string firstLine_;
};

// The output and exit status of halberd-server with the arguments (no shell: each argument as it is).
inline std::pair<std::string, int> RunServer(std::vector<std::string> args) {
    int out[2];
    if (pipe(out) != 0) return {"", -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string bin = buildpaths::ServerProgram();
    std::vector<char*> argv{bin.data()};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, bin.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t n; rc == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    if (rc == 0) waitpid(pid, &status, 0);
    return {text, rc == 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

} // namespace servertest
