// The rows of the four text tables (names, screen texts, story pages, backend error texts), read from
// JSON files under data/Language/: one array of row objects each, keyed by the row's field names. An
// absent language key is an absent cell (English stands in for it); "" is a present, empty cell.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/model/RecordJson.h"
#include "game/shell/Enum.h"

namespace game {

enum class LanguageDataType { ENTITY = 0, UI = 1, NARRATIVE = 2, NetError = 3 };
HALBERD_ENUM_NAMES(LanguageDataType, ENTITY, UI, NARRATIVE, NetError)

/// One localized row: its key, a tag, and a cell per language.
struct LocalizationModel {
    std::string Id;
    std::optional<std::string> Tag;
    std::optional<std::string> Korean;
    std::optional<std::string> English;
    std::optional<std::string> Japanese;
    std::optional<std::string> ChineseSimplified;
    std::optional<std::string> ChineseTraditional;
    std::optional<std::string> German;
    std::optional<std::string> Spanish;
    std::optional<std::string> French;
    std::optional<std::string> Vietnamese;
    std::optional<std::string> Thai;
    std::optional<std::string> Russian;
    std::optional<std::string> Italian;
    std::optional<std::string> Dutch;
};
HALBERD_RECORD(LocalizationModel, Id, Tag, Korean, English, Japanese, ChineseSimplified, ChineseTraditional, German,
               Spanish, French, Vietnamese, Thai, Russian, Italian, Dutch)

/// The text asset: the four tables in table order.
struct LanguageData {
    std::vector<LocalizationModel> Entity;
    std::vector<LocalizationModel> UI;
    std::vector<LocalizationModel> Narrative;
    std::vector<LocalizationModel> NetError;

    /// The table file of a type under data/ ("Language/UI" is data/Language/UI.json).
    static std::string_view TablePath(LanguageDataType type);
    std::vector<LocalizationModel>& Table(LanguageDataType type);

    /// Reads the four tables. A missing file, a file that is not a JSON array of objects, and each row
    /// that does not read (or has no Id) is logged as an error naming the file and the row and left out;
    /// the other rows stay.
    static LanguageData Load();
    /// One table from its text; the errors, each naming `file` and the row, are appended to `errors`.
    static std::vector<LocalizationModel> ReadTable(std::string_view text, std::string_view file,
                                                    std::vector<std::string>& errors);

    /// The asset the language manager takes its rows from: loaded on first use, kept for the run.
    static std::shared_ptr<LanguageData> Shared();
    /// Tests: forget the shared asset, so the next use reads the files again.
    static void ResetShared();
};

} // namespace game
