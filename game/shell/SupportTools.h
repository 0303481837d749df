// Device facts of the maker's support package: the device locale as the platform writes it
// ("ko_KR"), on which every language and region test of the consent flow rests.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

class SupportTools {
public:
    /// Language, "_", country and further parts where the locale has them ("ko_KR", "en_US", "de").
    /// Read from LC_ALL, LC_MESSAGES or LANG (the first set), without encoding or modifier; "en_US" for
    /// an unset, "C" or "POSIX" locale.
    static std::string GetLanguageCode();
    /// The first two characters of the language code are "ko".
    static bool IsKorLan();
    /// A platform locale text ("ko_KR.UTF-8@euro") in the form GetLanguageCode gives.
    static std::string LanguageCodeFromLocale(std::string_view locale);
    /// Tests: the locale to report (none: read the environment again).
    static void SetLanguageCodeForTests(std::optional<std::string> code);
};

} // namespace game
