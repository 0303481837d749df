/*
 * Renames a damaged file to a free, dated name beside it, then gives its side files the same new
 * stem; file-system errors land in an error code instead of being thrown.
 */
#include "engine/SetAside.h"

#include <ctime>
#include <string>
#include <system_error>

#include "engine/Log.h"

namespace engine {

std::filesystem::path SetAsideFile(const std::filesystem::path& file) {
    std::error_code ec;
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char date[32];
    std::strftime(date, sizeof date, "%Y%m%d-%H%M%S", &utc);
    const std::string base = file.string() + ".broken-" + date;
    std::string target = base;
    // Numbering starts at 2: a second call within the same second gets base-2.
    for (int n = 2; std::filesystem::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    std::filesystem::rename(file, target, ec);
    if (ec) {
        Log::Write(LogType::Error, "could not set aside " + file.string() + ": " + ec.message());
        return {};
    }
    // Reached only after the main rename succeeded, so a failure above leaves the set together.
    for (const char* side : {"-wal", "-shm", "-journal"}) {
        const std::filesystem::path p = file.string() + side;
        if (std::filesystem::exists(p, ec)) {
            std::filesystem::rename(p, target + side, ec);
            if (ec) std::filesystem::remove(p, ec);
        }
    }
    return target;
}

} // namespace engine
