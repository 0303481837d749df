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
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {
struct SettingModel;
}

namespace server {

using Documents = std::map<std::string, std::string, std::less<>>;

struct TitleData;

/// Forms the server's rules read out of the documents (rows, caps), each made once on its first use
/// and kept as long as the documents: the requests that read them then do no parse of their own.
class DerivedForms {
public:
    /// The form `make` reads from the title, made by the first call with this `make`.
    template <class T> const T& Get(const TitleData& title, T (*make)(const TitleData&)) {
        const auto key = reinterpret_cast<void (*)()>(make);
        {
            std::lock_guard lock(mutex_);
            if (auto it = made_.find(key); it != made_.end()) return *static_cast<const T*>(it->second.get());
        }
        // made outside the lock (a form may read others); the first one kept wins
        auto form = std::make_shared<const T>(make(title));
        std::lock_guard lock(mutex_);
        return *static_cast<const T*>(made_.emplace(key, std::move(form)).first->second.get());
    }

private:
    std::mutex mutex_;
    std::map<void (*)(), std::shared_ptr<const void>> made_;
};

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
    /// The forms derived from these documents; a copy of the title shares them.
    std::shared_ptr<DerivedForms> derived = std::make_shared<DerivedForms>();
};

/// A form of the title's documents, made once (see DerivedForms).
template <class T> const T& Derived(const TitleData& title, T (*make)(const TitleData&)) {
    return title.derived->Get(title, make);
}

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
