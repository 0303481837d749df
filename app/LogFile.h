// The log of a run, kept in the user's data folder as well as on standard error: the lines the engine's
// log writes (never a secret: nothing logs one), with the time of day. The previous run's log is kept
// beside it as "halberd.log.1".
#pragma once

#include <cstdio>
#include <filesystem>

namespace app {

class LogFile {
public:
    /// Opens `file` afresh (the old one becomes <file>.1) and hooks it to the log; on failure the run goes
    /// on with standard error only and says so once.
    explicit LogFile(const std::filesystem::path& file);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool isOpen() const { return file_ != nullptr; }

private:
    std::FILE* file_ = nullptr;
    int hook_ = 0;
};

} // namespace app
