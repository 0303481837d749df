#include "server/TitleData.h"

#include <cstdint>
#include <fstream>
#include <system_error>

namespace server {

namespace {

bool ReadFile(const std::filesystem::path& file, std::string& out, std::string& why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        why = "not a regular file";
        return false;
    }
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        why = ec.message();
        return false;
    }
    if (size > kMaxDocumentBytes) {
        why = "larger than " + std::to_string(kMaxDocumentBytes) + " bytes";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = "cannot be opened";
        return false;
    }
    out.resize(static_cast<size_t>(size));
    in.read(out.data(), static_cast<std::streamsize>(size));
    if (in.bad() || static_cast<std::uintmax_t>(in.gcount()) != size) {
        why = "read error";
        return false;
    }
    return true;
}

} // namespace

Documents ReadDocumentFolder(const std::filesystem::path& folder, std::vector<std::string>& problems) {
    Documents out;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return out;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto& path = it->path();
        if (path.extension() != ".json") continue;
        std::string text, why;
        if (ReadFile(path, text, why)) out.emplace(path.stem().string(), std::move(text));
        else problems.push_back(path.string() + ": " + why);
    }
    if (ec) problems.push_back(folder.string() + ": " + ec.message());
    return out;
}

TitleData LoadTitleData(const std::filesystem::path& dataRoot) {
    TitleData data;
    data.title = ReadDocumentFolder(dataRoot / "title", data.problems);
    data.internal = ReadDocumentFolder(dataRoot / "server" / "internal", data.problems);
    data.tables = ReadDocumentFolder(dataRoot / "server", data.problems);
    return data;
}

} // namespace server
