// Every text the player sees, by table and key in the player's language (English standing in for an
// absent cell), and the short display texts of large numbers: by groups of ten thousand with the
// language's unit words in Korean, Japanese and Chinese, elsewhere by thousands with letter units
// (A thousands, B millions, ... Z, AA, AB, ...).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "game/shell/BigInteger.h"
#include "game/shell/Format.h"
#include "game/shell/LanguageData.h"
#include "game/shell/OptionManager.h"
#include "game/shell/SoftNumber.h"

namespace game {

class LanguageManager : public engine::Behaviour {
public:
    using LanguageModeType = OptionManager::LanguageModeType;

    /// The scene's language component: cached, else the first in the loaded scenes; null when none.
    static LanguageManager* Instance();

    /// Whether the screens' texts have a column of their own in `language`; the others read English.
    bool HasTexts(LanguageModeType language) const;

    /// The row's text in the current language, or its tag. Keys containing "button_" or "title_" come
    /// upper-cased (the empty text when missing); any other missing or empty text gives defaultKey.
    std::string GetTextData(LanguageDataType type, std::string_view key, bool askTag = false,
                            std::string_view defaultKey = {}) const;
    /// The looked-up text used as a composite format text (Format.h) with the arguments.
    std::string GetTextData(LanguageDataType type, std::string_view key, std::span<const FormatArg> arguments) const;
    /// The looked-up text formatted with one value per "{" in it: missing values are empty texts, extra
    /// values are ignored.
    template <class T>
    std::string GetTextData(std::string_view key, const std::vector<T>& list, LanguageDataType type) const {
        const std::string text = GetTextData(type, key);
        const auto wanted = static_cast<std::size_t>(std::count(text.begin(), text.end(), '{'));
        std::vector<FormatArg> arguments;
        arguments.reserve(wanted);
        for (std::size_t i = 0; i < wanted; ++i) {
            if (i < list.size()) {
                arguments.emplace_back(list[i]);
            } else {
                arguments.emplace_back("");
            }
        }
        return FormatArgs(text, arguments);
    }

    /// Mail texts from the backend: each row joins the UI table unless its Id is there already.
    void AddInboxMessage(const std::vector<LocalizationModel>& rows);
    /// Takes the four tables from the asset again.
    void LoadData();

    /// Machine integers always take the groups of ten thousand.
    template <BigIntegerScalar T> std::string NumberToString(T n) const { return NumberToStringBy4(BigInteger(n)); }
    /// Groups of ten thousand in ko, ja, zh_chs and zh_cht, else letter units.
    std::string NumberToString(const BigInteger& n) const;
    /// Its whole value (ToBigInteger), then as a BigInteger; a value too large to expand shows its own
    /// text ("1.00e99999999").
    std::string NumberToString(const SoftNumber& n) const;
    /// The top group of four digits with its unit word, and the group below it with its own ("1만2345");
    /// the letter form when the language has no unit word for the top group.
    std::string NumberToStringBy4(const BigInteger& n) const;
    /// Thousands with two decimals and a letter unit ("12.35A", "1.23B").
    static std::string NumberToStringBy3(const BigInteger& n);
    /// Spreadsheet column letters: 1 "A", 26 "Z", 27 "AA"; 0 or less the empty text.
    static std::string GetPlaceName(std::int64_t column);

    /// The rows' asset (the editor-set data asset): the shared one read from data/ unless set before
    /// the component wakes. Setting it later takes effect at the next LoadData.
    std::shared_ptr<LanguageData> _languageData;

protected:
    void Awake() override;

private:
    LanguageModeType CurrentLanguage() const;
    const std::vector<LocalizationModel>* TableOf(LanguageDataType type) const;

    std::shared_ptr<LanguageData> loadedData; // keeps the asset the four lists point into alive
    std::vector<LocalizationModel>* entity = nullptr;
    std::vector<LocalizationModel>* ui = nullptr;
    std::vector<LocalizationModel>* narrative = nullptr;
    std::vector<LocalizationModel>* netError = nullptr;
};

} // namespace game
