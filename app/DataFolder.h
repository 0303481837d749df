// Where the game's data folder is, so that the program runs from its build tree, from a copy with its
// data beside it, and from an installed prefix: $HALBERD_DATA_DIR when set, else "data" beside the
// program, else <prefix>/share/halberd/data above the program's bin folder, else the source tree it was
// built from.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct DataFolder {
    std::filesystem::path folder; // empty when none was found
    std::string problem;          // why the game cannot start from it; empty when it can
};

/// The places looked at, in order, for a program in `programDir` (the environment's folder first).
std::vector<std::filesystem::path> DataFolderCandidates(const std::filesystem::path& programDir);

/// The first candidate that can be started from; else the problem with the chosen one (the one named
/// by $HALBERD_DATA_DIR, else the first that exists, else none).
DataFolder FindDataFolder(const std::filesystem::path& programDir);

/// Empty when the folder can be started from (a readable folder with a readable "title" folder of
/// tables); else a reason naming what is missing.
std::string DataFolderProblem(const std::filesystem::path& folder);

/// The folder of the running program.
std::filesystem::path ProgramDir();

} // namespace app
