// The title's documents as the server holds them: the public title data every player may read at
// sign-in, the internal title data only the server reads, and the server's own tables. Loaded from
// files under the data folder: title/*.json (public), server/internal/*.json (internal) and
// server/*.json (the server's tables).
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace server {

using Documents = std::map<std::string, std::string, std::less<>>;

struct TitleData {
    Documents title;    // by key: the file name without ".json"
    Documents internal; // never sent to a client
    Documents tables;   // the server's own tables (new_player, ...)
    std::vector<std::string> problems; // files skipped, with the reason
};

/// A document file above this size is skipped as damaged.
inline constexpr size_t kMaxDocumentBytes = 8 * 1024 * 1024;

/// Every ".json" regular file of the folder by stem; others (folders, links to nothing, oversized or
/// unreadable files) are skipped and named in `problems`. A missing folder gives no documents.
Documents ReadDocumentFolder(const std::filesystem::path& folder, std::vector<std::string>& problems);
TitleData LoadTitleData(const std::filesystem::path& dataRoot);

} // namespace server
