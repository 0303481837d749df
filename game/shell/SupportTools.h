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
    /// The package's device identifier under "KVR_UUID", made and stored when missing or empty: the
    /// time-based layout of RFC 4122 version 1 (device clock, random clock sequence, random node with
    /// the multicast bit), upper-case hexadecimal groups 8-4-4-4-12. No code of the game reads it.
    static std::string UUID_LONG();
    /// Its last 12 characters.
    static std::string UUID_SHORT();
    /// A new identifier of that layout for a time in 100-nanosecond steps since 1582-10-15.
    static std::string MakeTimeBasedUuid(unsigned long long timestamp);
    /// Tests: the locale to report (none: read the environment again).
    static void SetLanguageCodeForTests(std::optional<std::string> code);
};

} // namespace game
