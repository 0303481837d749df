/*
 * Loads the JSON documents of a folder as raw text keyed by file name, without parsing them. Read
 * walks the folder and hands each matching path to ReadDocument, which checks kind and size before
 * reading. A refused file costs only itself, not the rest of the set.
 */
#include "game/backend/TitleFolder.h"

#include <fstream>
#include <system_error>

#include "engine/Resources.h"
#include "game/shell/Debug.h"

namespace game {

namespace {

std::optional<std::string> ReadDocument(const std::filesystem::path& file) {
    std::error_code ec;
    const auto refuse = [&](const std::string& why) -> std::optional<std::string> {
        Debug::LogError("Title data: " + file.string() + " left out: " + why);
        return std::nullopt;
    };
    if (!std::filesystem::is_regular_file(file, ec)) return refuse("not a regular file");
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return refuse(ec.message());
    if (size > TitleFolder::kMaxDocumentBytes) return refuse("larger than the cap");
    std::ifstream in(file, std::ios::binary);
    if (!in) return refuse("cannot be opened");
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    // A file that shrank after its size was taken yields fewer bytes; without this check the text
    // would end in zero bytes.
    if (in.bad() || static_cast<std::uintmax_t>(in.gcount()) != size) return refuse("read error");
    return text;
}

} // namespace

TitleDocuments TitleFolder::Read(const std::filesystem::path& folder) {
    TitleDocuments out;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto& path = it->path();
        if (path.extension() != ".json") continue;
        if (auto text = ReadDocument(path)) out.emplace(path.stem().string(), std::move(*text));
    }
    // An error partway ends the walk, but the documents read before it are still returned.
    if (ec) Debug::LogError("No title data in " + folder.string() + ": " + ec.message());
    return out;
}

TitleDocuments TitleFolder::Packaged() { return Read(engine::Resources::Root() / "title"); }

} // namespace game
