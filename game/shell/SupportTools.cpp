#include "game/shell/SupportTools.h"

#include <cstdlib>

namespace game {

namespace {
std::optional<std::string>& overrideCode() {
    static std::optional<std::string> code;
    return code;
}
} // namespace

std::string SupportTools::LanguageCodeFromLocale(std::string_view locale) {
    size_t cut = locale.find_first_of(".@");
    if (cut != std::string_view::npos) locale = locale.substr(0, cut);
    if (locale.empty() || locale == "C" || locale == "POSIX") return "en_US";
    return std::string(locale);
}

std::string SupportTools::GetLanguageCode() {
    if (overrideCode()) return *overrideCode();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return LanguageCodeFromLocale(value);
    }
    return LanguageCodeFromLocale("");
}

bool SupportTools::IsKorLan() { return GetLanguageCode().starts_with("ko"); }

void SupportTools::SetLanguageCodeForTests(std::optional<std::string> code) { overrideCode() = std::move(code); }

} // namespace game
