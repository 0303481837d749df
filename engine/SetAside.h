// A damaged store file moved out of the way, kept as it was for a later look, so that a fresh one can
// take its place.
#pragma once

#include <filesystem>

namespace engine {

/// Renames the file, and the journal files SQLite keeps beside it, to "<file>.broken-<UTC date>-<time>"
/// (a number after it when that name is taken); a journal that cannot be moved is removed, so that it is
/// never replayed into the fresh file. The new name, or an empty path when the file could not be moved
/// (logged).
std::filesystem::path SetAsideFile(const std::filesystem::path& file);

} // namespace engine
