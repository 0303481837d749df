// The title's documents as the server holds them: the public title data every player may read at
// sign-in, the internal title data only the server reads, and the server's own tables. Loaded from
// files under the data folder: title/*.json (public), title/qa/*.json (the QA editions' "qa_" documents),
// server/internal/*.json (internal) and server/*.json (the server's tables: the starting kit, the
// catalog, the drop tables).
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {
struct SettingModel;
}

namespace server {

struct PowerTables;

using Documents = std::map<std::string, std::string, std::less<>>;

struct TitleData {
    Documents title;    // by key: the file name without ".json"
    Documents internal; // never sent to a client
    Documents tables;   // the server's own tables (new_player, ...)
    std::string catalogVersion;
    nlohmann::json catalog = nlohmann::json::array();   // catalog items, in catalog order
    nlohmann::json dropTables = nlohmann::json::object(); // table id -> nodes
    std::vector<std::string> problems; // files skipped, with the reason
    /// "setting_json" as read once at loading (the defaults where it is missing or wrong).
    std::shared_ptr<const game::SettingModel> settings;
    /// The documents of `title` and `tables` parsed once at loading, by the same keys (a discarded
    /// value where the text is no JSON).
    std::map<std::string, nlohmann::json, std::less<>> titleJson, tablesJson;
    /// The balance tables of the power estimate, parsed once at loading (PowerEstimate.h).
    std::shared_ptr<const PowerTables> powerTables;
};

/// A document of `title` or `tables` as parsed at loading; null when there is none.
const nlohmann::json& TitleJson(const TitleData& title, std::string_view key);
const nlohmann::json& TableJson(const TitleData& title, std::string_view key);

/// The title's settings, read once with its documents.
const game::SettingModel& TitleSettings(const TitleData& title);

/// A document file above this size is skipped as damaged.
inline constexpr size_t kMaxDocumentBytes = 8 * 1024 * 1024;

/// Every ".json" regular file of the folder by stem; others (folders, links to nothing, oversized or
/// unreadable files) are skipped and named in `problems`. A missing folder gives no documents.
Documents ReadDocumentFolder(const std::filesystem::path& folder, std::vector<std::string>& problems);
/// Every public document X is also served as "qa_" + X: from title/qa/X.json when it exists, else the
/// same text, so that a QA edition finds each of its prefixed keys.
TitleData LoadTitleData(const std::filesystem::path& dataRoot);

} // namespace server
