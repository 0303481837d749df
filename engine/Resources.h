// Resources read from the data folder by relative name ("Setting/connectInfo"), and the registry of
// templates the game instantiates by path.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Resources {
public:
    /// The data folder. Defaults to $HALBERD_DATA_DIR, else the build's data folder, else "./data".
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    /// The text of <root>/<path>, trying the exact name, then ".json", then ".txt". Unsafe paths are
    /// refused (logged); a missing file is nullopt without a log line, the caller decides.
    static std::optional<std::string> LoadText(std::string_view path);

    /// A non-empty relative name that stays inside its root: no leading "/", no backslash, no NUL and
    /// no ".." component.
    static bool IsSafeRelativePath(std::string_view path);
};

} // namespace engine
