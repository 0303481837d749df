// The title's documents as the server holds them: the public title data every player may read at
// sign-in, the internal title data only the server reads, and the server's own tables. Loaded from
// files under the data folder: title/*.json (public), title/qa/*.json (the QA editions' "qa_" documents),
// server/internal/*.json (internal) and server/*.json (the server's tables: the starting kit, the
// catalog, the drop tables).
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace server {

using Documents = std::map<std::string, std::string, std::less<>>;

struct TitleData {
    Documents title;    // by key: the file name without ".json"
    Documents internal; // never sent to a client
    Documents tables;   // the server's own tables (new_player, ...)
    std::string catalogVersion;
    nlohmann::json catalog = nlohmann::json::array();   // catalog items, in catalog order
    nlohmann::json dropTables = nlohmann::json::object(); // table id -> nodes
    std::vector<std::string> problems; // files skipped, with the reason
};

/// A document file above this size is skipped as damaged.
inline constexpr size_t kMaxDocumentBytes = 8 * 1024 * 1024;

/// Every ".json" regular file of the folder by stem; others (folders, links to nothing, oversized or
/// unreadable files) are skipped and named in `problems`. A missing folder gives no documents.
Documents ReadDocumentFolder(const std::filesystem::path& folder, std::vector<std::string>& problems);
/// Every public document X is also served as "qa_" + X: from title/qa/X.json when it exists, else the
/// same text, so that a QA edition finds each of its prefixed keys.
TitleData LoadTitleData(const std::filesystem::path& dataRoot);

} // namespace server
