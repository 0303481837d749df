/*
 * Lists the places where the data may lie, tests them in order and returns the first that passes,
 * else the reason none did. One check serves both the choice and the message, and its file system
 * errors are taken as error codes, so a missing folder is reported rather than thrown.
 */
#include "app/DataFolder.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace app {
namespace {

namespace fs = std::filesystem;

// A folder is readable when it can be listed, which is what the table readers do.
bool ReadableFolder(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return false;
    // is_directory also holds for a folder without read permission; only opening it shows that it
    // can be listed.
    DIR* dir = opendir(folder.c_str());
    if (!dir) return false;
    closedir(dir);
    return true;
}

const char* DataDirFromEnvironment() {
    const char* env = std::getenv("HALBERD_DATA_DIR");
    // Set but empty counts as unset, so the usual places are still searched.
    return env && *env ? env : nullptr;
}

} // namespace

std::vector<fs::path> DataFolderCandidates(const fs::path& programDir) {
    std::vector<fs::path> candidates;
    if (const char* env = DataDirFromEnvironment()) {
        candidates.emplace_back(env);
        return candidates; // a folder asked for by name is the only one taken
    }
    if (!programDir.empty()) {
        candidates.push_back(programDir / "data");
        // For a program in /usr/bin this is /usr/share/halberd/data.
        candidates.push_back(programDir.parent_path() / "share" / "halberd" / "data");
    }
#ifdef HALBERD_SOURCE_DATA_DIR
    candidates.emplace_back(HALBERD_SOURCE_DATA_DIR);
#endif
    return candidates;
}

std::string DataFolderProblem(const fs::path& folder) {
    std::error_code ec;
    if (!fs::exists(folder, ec)) return "no data folder at " + folder.string();
    if (!ReadableFolder(folder)) return "cannot read the data folder " + folder.string();
    const fs::path title = folder / "title";
    if (!fs::exists(title, ec)) return "the data folder " + folder.string() + " has no \"title\" folder of tables";
    if (!ReadableFolder(title)) return "cannot read the tables in " + title.string();
    return {};
}

DataFolder FindDataFolder(const fs::path& programDir) {
    const std::vector<fs::path> candidates = DataFolderCandidates(programDir);
    DataFolder chosen;
    for (const fs::path& candidate : candidates) {
        std::string problem = DataFolderProblem(candidate);
        if (problem.empty()) return {candidate, {}};
        std::error_code ec;
        // Only the first existing folder is remembered: its problem tells the user more than a
        // later place that is merely absent.
        if (chosen.folder.empty() && fs::exists(candidate, ec)) chosen = {candidate, std::move(problem)};
    }
    if (!chosen.folder.empty()) return chosen;
    // With the variable set, the list holds just its folder, so front() is that one.
    if (DataDirFromEnvironment()) return {candidates.front(), DataFolderProblem(candidates.front()) + " (HALBERD_DATA_DIR)"};
    std::string looked;
    for (const fs::path& candidate : candidates) looked += (looked.empty() ? "" : ", ") + candidate.string();
    return {{}, "no data folder found (looked in " + looked + "; set HALBERD_DATA_DIR)"};
}

fs::path ProgramDir() {
    std::error_code ec;
    // On failure the path is empty, and DataFolderCandidates then skips the places relative to the
    // program.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}

} // namespace app
