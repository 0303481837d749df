/*
 * Turns text keys into strings in the player's language and large numbers into short readable
 * ones. LoadData points the table pointers into the shared LanguageData, and GetTextData searches
 * those tables for the key and picks the cell of the current language. AddInboxMessage appends
 * rows to the same UI table, so later lookups find them. Number formatting groups by four digits
 * for Korean, Japanese and Chinese, with unit names taken from the ENTITY table, and by three
 * digits with letter suffixes otherwise.
 */
#include "game/shell/LanguageManager.h"

#include <stdexcept>

#include "engine/Utf8.h"
#include "game/shell/MonoSingleton.h"

namespace game {

namespace {

const std::string kEmpty;

// A present cell, else the English one.
const std::optional<std::string>& CellOrEnglish(const std::optional<std::string>& cell,
                                                const LocalizationModel& row) {
    // Presence decides, not content: a cell that is present but empty is returned as it is,
    // without falling back to English.
    return cell ? cell : row.English;
}

std::optional<std::string> CellFor(const LocalizationModel& row, OptionManager::LanguageModeType language) {
    using L = OptionManager::LanguageModeType;
    switch (language) {
    // Korean and English have no fallback; an absent cell becomes an empty string, which
    // GetTextData treats like a missing text.
    case L::ko: return row.Korean ? *row.Korean : kEmpty;
    case L::en: return row.English ? *row.English : kEmpty;
    case L::ja: return CellOrEnglish(row.Japanese, row);
    case L::zh_chs: return CellOrEnglish(row.ChineseSimplified, row);
    case L::zh_cht: return CellOrEnglish(row.ChineseTraditional, row);
    case L::de: return CellOrEnglish(row.German, row);
    case L::es: return CellOrEnglish(row.Spanish, row);
    case L::fr: return CellOrEnglish(row.French, row);
    case L::vi: return CellOrEnglish(row.Vietnamese, row);
    case L::th: return CellOrEnglish(row.Thai, row);
    case L::ru: return CellOrEnglish(row.Russian, row);
    case L::it: return CellOrEnglish(row.Italian, row);
    case L::nl: return CellOrEnglish(row.Dutch, row);
    }
    return std::nullopt;
}

// The cell of the row's own column, without the English fallback.
const std::optional<std::string>& OwnCell(const LocalizationModel& row, OptionManager::LanguageModeType language) {
    using L = OptionManager::LanguageModeType;
    switch (language) {
    case L::ko: return row.Korean;
    case L::en: return row.English;
    case L::ja: return row.Japanese;
    case L::zh_chs: return row.ChineseSimplified;
    case L::zh_cht: return row.ChineseTraditional;
    case L::de: return row.German;
    case L::es: return row.Spanish;
    case L::fr: return row.French;
    case L::vi: return row.Vietnamese;
    case L::th: return row.Thai;
    case L::ru: return row.Russian;
    case L::it: return row.Italian;
    case L::nl: return row.Dutch;
    }
    return row.English;
}

// The minus sign is not counted: "-123" has 3 digits.
std::size_t DecimalDigits(const BigInteger& n) {
    std::string text = n.ToString();
    return text.size() - (n.IsNegative() ? 1 : 0);
}

} // namespace

LanguageManager* LanguageManager::Instance() { return SceneInstance<LanguageManager>::Instance(); }

void LanguageManager::Awake() {
    if (!_languageData) _languageData = LanguageData::Shared();
    LoadData();
}

// The table pointers are valid only as long as _languageData holds this asset, so they must be set
// again whenever it is replaced.
void LanguageManager::LoadData() {
    if (!_languageData) _languageData = LanguageData::Shared();
    loadedData = _languageData;
    entity = &_languageData->Entity;
    ui = &_languageData->UI;
    narrative = &_languageData->Narrative;
    netError = &_languageData->NetError;
}

// One non-empty cell in the UI table is enough, and the other tables are not consulted. It uses
// OwnCell because the English fallback would make untranslated languages look available. Before
// the tables are loaded only English counts.
bool LanguageManager::HasTexts(LanguageModeType language) const {
    if (!ui) return language == LanguageModeType::en;
    for (const LocalizationModel& row : *ui)
        if (const auto& cell = OwnCell(row, language); cell && !cell->empty()) return true;
    return false;
}

OptionManager::LanguageModeType LanguageManager::CurrentLanguage() const {
    OptionManager* options = OptionManager::Instance();
    return options ? options->Language() : LanguageModeType::en;
}

const std::vector<LocalizationModel>* LanguageManager::TableOf(LanguageDataType type) const {
    switch (type) {
    case LanguageDataType::ENTITY: return entity;
    case LanguageDataType::UI: return ui;
    case LanguageDataType::NARRATIVE: return narrative;
    case LanguageDataType::NetError: return netError;
    }
    return nullptr;
}

// The first row with the key wins. A key containing "button_" or "title_" anywhere gives
// upper-case text, and when its text is missing the result is empty and defaultKey is ignored. For
// other keys defaultKey replaces a missing or empty text.
std::string LanguageManager::GetTextData(LanguageDataType type, std::string_view key, bool askTag,
                                         std::string_view defaultKey) const {
    if (key.empty()) return "";
    std::optional<std::string> text;
    if (const auto* table = TableOf(type)) {
        const auto row = std::find_if(table->begin(), table->end(), [&](const auto& r) { return r.Id == key; });
        if (row != table->end()) text = askTag ? row->Tag : CellFor(*row, CurrentLanguage());
    }
    // Thai texts would pass through the renderer's glyph adjustment here; the text stays as stored.
    if (key.find("button_") != std::string_view::npos || key.find("title_") != std::string_view::npos)
        return text ? engine::utf8::ToUpperInvariant(*text) : "";
    if (!text || text->empty()) return std::string(defaultKey);
    return *text;
}

std::string LanguageManager::GetTextData(LanguageDataType type, std::string_view key,
                                         std::span<const FormatArg> arguments) const {
    return FormatArgs(GetTextData(type, key), arguments);
}

void LanguageManager::AddInboxMessage(const std::vector<LocalizationModel>& rows) {
    if (!ui) LoadData();
    for (const LocalizationModel& row : rows) {
        // Existing rows are never replaced. Rows added earlier in this call are checked too, so an
        // Id repeated within the batch is added once.
        const bool known = std::any_of(ui->begin(), ui->end(), [&](const auto& r) { return r.Id == row.Id; });
        if (!known) ui->push_back(row);
    }
}

std::string LanguageManager::NumberToString(const BigInteger& n) const {
    switch (CurrentLanguage()) {
    case LanguageModeType::ko:
    case LanguageModeType::ja:
    case LanguageModeType::zh_chs:
    case LanguageModeType::zh_cht:
        return NumberToStringBy4(n);
    default:
        return NumberToStringBy3(n);
    }
}

std::string LanguageManager::NumberToString(const SoftNumber& n) const {
    try {
        return NumberToString(n.ToBigInteger());
    } catch (const std::length_error&) {
        // When the conversion throws std::length_error, the number's own text is used, so the
        // caller still gets a string.
        return n.ToString();
    }
}

// Shows the two highest groups of four digits and drops the rest without rounding. 123456789 has 9
// digits, so g is 2, top is 1 and next is 2345; the result is "1", the unit number_place_002,
// "2345" and the unit number_place_001, and 6789 is lost. The early return for values below 10000
// keeps g at 1 or more, so g - 1 is a valid exponent.
std::string LanguageManager::NumberToStringBy4(const BigInteger& n) const {
    if (n < 10000) return n.ToString();
    const auto g = static_cast<int>((DecimalDigits(n) - 1) / 4);
    const BigInteger top = n / BigInteger::Pow(10000, g);
    const BigInteger next = (n / BigInteger::Pow(10000, g - 1)) % 10000;
    const std::string unit = GetTextData(LanguageDataType::ENTITY, Format("number_place_{0:D3}", g));
    // Without a name for the unit the number would look far too small, so the lettered form is
    // used instead.
    if (unit.empty()) return NumberToStringBy3(n);
    if (next.IsZero()) return top.ToString() + unit;
    const std::string lowerUnit = GetTextData(LanguageDataType::ENTITY, Format("number_place_{0:D3}", g - 1));
    return top.ToString() + unit + next.ToString() + lowerUnit;
}

// 1500 gives "1.50A". For 1234567, with 7 digits, a is 1, rest becomes 1234 and the result is
// "1.23B".
std::string LanguageManager::NumberToStringBy3(const BigInteger& n) {
    if (n < 1000) return n.ToString();
    const auto a = static_cast<int>((DecimalDigits(n) - 1) / 3) - 1;
    BigInteger rest = n;
    // Whole thousands are divided away as integers first, leaving 1000 to 999999, which a double
    // holds exactly however large n was.
    if (a >= 1) rest /= BigInteger::Pow(1000, a);
    return Format("{0:f2}", rest.ToDouble() / 1000) + GetPlaceName(a + 1);
}

// Letters count like spreadsheet columns, with no zero digit: 1 is "A", 26 is "Z" and 27 is "AA".
// For 28, r is 1, giving 'B', and column becomes 1, which puts 'A' in front: "AB". Zero or a
// negative column gives an empty name.
std::string LanguageManager::GetPlaceName(std::int64_t column) {
    std::string name;
    while (column > 0) {
        const std::int64_t r = (column - 1) % 26;
        name.insert(name.begin(), static_cast<char>('A' + r));
        column = (column - r - 1) / 26;
    }
    return name;
}

} // namespace game
