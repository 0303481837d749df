/*
 * Copies log lines to a file through a hook that lives from the constructor to the destructor;
 * when the file does not open, no hook is added and the destructor does nothing.
 */
#include "app/LogFile.h"

#include <ctime>
#include <string>
#include <system_error>

#include "engine/Log.h"

namespace app {
namespace {

const char* Kind(engine::LogType type) {
    switch (type) {
    case engine::LogType::Log: return "info";
    case engine::LogType::Warning: return "warning";
    case engine::LogType::Error: return "error";
    case engine::LogType::Exception: return "exception";
    case engine::LogType::Assert: return "assert";
    }
    return "info";
}

} // namespace

LogFile::LogFile(const std::filesystem::path& file) {
    std::error_code ec;
    // Must come before the open, whose "w" mode empties the file; the rename replaces an older
    // ".1".
    if (std::filesystem::exists(file, ec)) std::filesystem::rename(file, file.string() + ".1", ec);
    file_ = std::fopen(file.c_str(), "w");
    if (!file_) {
        engine::Log::Write(engine::LogType::Warning, "cannot write the log file " + file.string());
        return;
    }
    std::FILE* out = file_;
    hook_ = engine::Log::AddHook([out](const std::string& condition, const std::string& stackTrace, engine::LogType type) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char stamp[16];
        std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
        std::fprintf(out, "%s %s: %s\n", stamp, Kind(type), condition.c_str());
        if (!stackTrace.empty()) std::fprintf(out, "    %s\n", stackTrace.c_str());
        // Flushed at each entry, so that a crash does not lose what was logged before it.
        std::fflush(out);
    });
}

LogFile::~LogFile() {
    if (!file_) return;
    // The hook holds the raw stream, so it has to go before the stream is closed.
    engine::Log::RemoveHook(hook_);
    std::fclose(file_);
}

} // namespace app
