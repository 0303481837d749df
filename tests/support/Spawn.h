// Starts a program as a child process with exactly the given arguments and environment, its standard
// output and error going to files. Header only: the program tests use it.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

/// The child's process id, or -1 when it could not be started. Its standard output goes to `outFd` (a
/// pipe's end, say) when that is not -1, else to the file `out`.
inline pid_t Spawn(std::vector<std::string> args, std::vector<std::string> env, const std::filesystem::path& out,
                   const std::filesystem::path& err, int outFd = -1) {
    auto pointers = [](std::vector<std::string>& v) {
        std::vector<char*> p;
        for (auto& s : v) p.push_back(s.data());
        p.push_back(nullptr);
        return p;
    };
    std::vector<char*> argv = pointers(args), envp = pointers(env);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (outFd >= 0)
        posix_spawn_file_actions_adddup2(&files, outFd, 1);
    else
        posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

} // namespace testsupport
