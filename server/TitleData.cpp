/*
 * Loads the title's JSON documents from disk into one TitleData and answers lookups on the result.
 * Folders are first read into maps of raw text keyed by file stem, then the "qa_" documents are
 * filled in, and only then are the catalog, drop tables, parsed forms and settings built from
 * those maps. A file or table that can't be used adds a line to the problems list and loading goes
 * on without it. The lookups return references into the TitleData or to a static fallback, so the
 * TitleData must outlive their use.
 */
#include "server/TitleData.h"

#include <cstdint>
#include <fstream>
#include <system_error>

#include "game/model/RecordJson.h"
#include "game/model/SettingModel.h"
#include "server/functions/PowerEstimate.h"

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
    // A file that shrank after its size was taken reads short and is refused here. An empty file
    // passes, with 0 bytes expected and 0 read.
    if (in.bad() || static_cast<std::uintmax_t>(in.gcount()) != size) {
        why = "read error";
        return false;
    }
    return true;
}

std::string TextMember(const nlohmann::json& doc, const char* key) {
    auto it = doc.find(key);
    return it != doc.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

Documents ReadDocumentFolder(const std::filesystem::path& folder, std::vector<std::string>& problems) {
    Documents out;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return out;
    // The error_code forms end the loop on a failure instead of throwing, so documents read before
    // it are kept and the error is reported after the loop.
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
    Documents qa = ReadDocumentFolder(dataRoot / "title" / "qa", data.problems);
    // The loop below inserts into data.title, so it walks a copy. Walking the map itself would
    // reach its own insertions: "a" adds "qa_a", which sorts later and would add "qa_qa_a",
    // without end.
    Documents plain = data.title;
    for (const auto& [key, text] : plain) {
        auto own = qa.find(key);
        // emplace never overwrites, so a "qa_" document lying in the title folder itself wins over
        // both texts.
        data.title.emplace("qa_" + key, own != qa.end() ? own->second : text);
    }
    // Adds the QA documents that have no public counterpart; keys filled above stay as they are.
    for (auto& [key, text] : qa) data.title.emplace("qa_" + key, std::move(text));
    data.internal = ReadDocumentFolder(dataRoot / "server" / "internal", data.problems);
    data.tables = ReadDocumentFolder(dataRoot / "server", data.problems);
    if (auto it = data.tables.find("catalog"); it != data.tables.end()) {
        // With exceptions off, text that is no JSON gives a discarded value, which fails the
        // is_object test below.
        auto doc = nlohmann::json::parse(it->second, nullptr, false);
        if (doc.is_object() && doc.contains("Catalog") && doc["Catalog"].is_array()) {
            data.catalogVersion = TextMember(doc, "CatalogVersion");
            for (auto& item : doc["Catalog"]) {
                if (item.is_object() && item.contains("ItemId") && item["ItemId"].is_string()) data.catalog.push_back(item);
                else data.problems.push_back("catalog: an item without a text ItemId is left out");
            }
        } else {
            data.problems.push_back("catalog: not an object with a \"Catalog\" list");
        }
    }
    if (auto it = data.tables.find("drop_tables"); it != data.tables.end()) {
        auto doc = nlohmann::json::parse(it->second, nullptr, false);
        if (doc.is_object() && doc.contains("Tables") && doc["Tables"].is_object()) {
            const std::string version = TextMember(doc, "CatalogVersion");
            for (const auto& [id, nodes] : doc["Tables"].items()) {
                if (!nodes.is_array()) {
                    data.problems.push_back("drop_tables: " + id + " is not a list of nodes");
                    continue;
                }
                // The version is the one in the drop_tables document, empty if absent, not the
                // catalog's.
                data.dropTables[id] = {{"TableId", id}, {"CatalogVersion", version}, {"Nodes", nodes}};
            }
        } else {
            data.problems.push_back("drop_tables: not an object with a \"Tables\" map");
        }
    }
    // Runs after the "qa_" keys are in place, so they get parsed forms too.
    for (const auto& [key, text] : data.title) data.titleJson.emplace(key, nlohmann::json::parse(text, nullptr, false));
    for (const auto& [key, text] : data.tables) data.tablesJson.emplace(key, nlohmann::json::parse(text, nullptr, false));
    auto settings = std::make_shared<game::SettingModel>();
    if (auto it = data.title.find("setting_json"); it != data.title.end()) (void)game::FromJson(*settings, it->second);
    data.settings = std::move(settings);
    return data;
}

namespace {

// An absent key gives null, while a document that failed to parse gives its discarded value.
const nlohmann::json& Find(const std::map<std::string, nlohmann::json, std::less<>>& parsed, std::string_view key) {
    static const nlohmann::json kNone;
    auto it = parsed.find(key);
    return it == parsed.end() ? kNone : it->second;
}

} // namespace

const nlohmann::json& TitleJson(const TitleData& title, std::string_view key) { return Find(title.titleJson, key); }
const nlohmann::json& TableJson(const TitleData& title, std::string_view key) { return Find(title.tablesJson, key); }

const game::SettingModel& TitleSettings(const TitleData& title) {
    static const game::SettingModel kDefaults;
    return title.settings ? *title.settings : kDefaults;
}

} // namespace server
