/*
 * Loads the localized text tables and keeps one shared copy of them. Load finds each table's path,
 * reads its text and passes it to ReadTable, which collects errors instead of stopping, so one bad
 * row does not cost the rest of its table. Shared runs Load on first use and then hands out the
 * same object, which its holders can also modify.
 */
#include "game/shell/LanguageData.h"

#include "engine/Resources.h"
#include "game/shell/Debug.h"

namespace game {

namespace {
std::shared_ptr<LanguageData>& SharedSlot() {
    static std::shared_ptr<LanguageData> shared;
    return shared;
}
} // namespace

std::string_view LanguageData::TablePath(LanguageDataType type) {
    switch (type) {
    case LanguageDataType::ENTITY: return "Language/Entity";
    case LanguageDataType::UI: return "Language/UI";
    case LanguageDataType::NARRATIVE: return "Language/Narrative";
    case LanguageDataType::NetError: return "Language/NetError";
    }
    return {};
}

std::vector<LocalizationModel>& LanguageData::Table(LanguageDataType type) {
    switch (type) {
    case LanguageDataType::ENTITY: return Entity;
    case LanguageDataType::UI: return UI;
    case LanguageDataType::NARRATIVE: return Narrative;
    case LanguageDataType::NetError: break;
    }
    // NetError also serves values outside the enumeration, so a reference can always be returned.
    return NetError;
}

std::vector<LocalizationModel> LanguageData::ReadTable(std::string_view text, std::string_view file,
                                                       std::vector<std::string>& errors) {
    std::vector<LocalizationModel> rows;
    std::string error;
    const auto parsed = ParseJsonText(text, file, &error);
    if (!parsed) {
        errors.push_back(error);
        return rows;
    }
    if (!parsed->is_array()) {
        errors.push_back(std::string(file) + ": expected an array of rows");
        return rows;
    }
    rows.reserve(parsed->size());
    for (std::size_t i = 0; i < parsed->size(); ++i) {
        const Json& item = (*parsed)[i];
        // Rows are counted from 1 in messages, so array index 0 is reported as "row 1".
        const std::string where = std::string(file) + " row " + std::to_string(i + 1);
        if (!item.is_object()) {
            errors.push_back(where + ": expected an object");
            continue;
        }
        LocalizationModel row;
        if (const RecordStatus status = FromJsonValue(row, item); !status) {
            const auto id = item.find("Id");
            // The Id is looked up in the raw JSON because the record did not read completely; it
            // is added only if it is a string.
            const std::string named = id != item.end() && id->is_string() ? " (" + id->get<std::string>() + ")" : "";
            errors.push_back(where + named + ": " + status.error);
            continue;
        }
        // Rows are found by Id, so one with an empty Id could not be looked up.
        if (row.Id.empty()) {
            errors.push_back(where + ": no Id");
            continue;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

LanguageData LanguageData::Load() {
    LanguageData data;
    for (LanguageDataType type : {LanguageDataType::ENTITY, LanguageDataType::UI, LanguageDataType::NARRATIVE,
                                  LanguageDataType::NetError}) {
        const std::string_view path = TablePath(type);
        const auto text = engine::Resources::LoadText(path);
        if (!text) {
            Debug::LogError("LanguageData: missing text table " + std::string(path));
            // The missing table stays empty and the remaining ones are still read.
            continue;
        }
        std::vector<std::string> errors;
        data.Table(type) = ReadTable(*text, std::string(path) + ".json", errors);
        for (const std::string& error : errors) Debug::LogError("LanguageData: " + error);
    }
    return data;
}

std::shared_ptr<LanguageData> LanguageData::Shared() {
    auto& shared = SharedSlot();
    if (!shared) shared = std::make_shared<LanguageData>(Load());
    return shared;
}

// Only the slot's reference is dropped: anyone still holding the old pointer keeps the old tables,
// while the next Shared call loads a new object.
void LanguageData::ResetShared() { SharedSlot().reset(); }

} // namespace game
