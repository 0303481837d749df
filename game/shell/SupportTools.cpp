/*
 * Derives a locale code from the environment and keeps a generated identifier in Prefs.
 * GetLanguageCode prefers the override in a function-local static and otherwise normalises the
 * first non-empty variable. UUID_LONG calls MakeTimeBasedUuid when nothing is stored, and
 * UUID_SHORT cuts its result from UUID_LONG, so it may create the identifier too.
 */
#include "game/shell/SupportTools.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "engine/Prefs.h"

namespace game {

namespace {
std::optional<std::string>& overrideCode() {
    static std::optional<std::string> code;
    return code;
}
} // namespace

std::string SupportTools::LanguageCodeFromLocale(std::string_view locale) {
    // The cut comes before the comparison, so "C.UTF-8" becomes "C" and gives "en_US".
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

std::string SupportTools::MakeTimeBasedUuid(unsigned long long timestamp) {
    std::random_device random;
    // 14 random bits stay below the two fixed top bits, so this group runs from 8000 to BFFF.
    unsigned clockSequence = (random() & 0x3FFFu) | 0x8000u; // the RFC variant: 10xx
    unsigned char node[6];
    for (auto& b : node) b = static_cast<unsigned char>(random() & 0xFFu);
    node[0] |= 0x01; // multicast bit: not a real network address
    // The low 60 bits are split lowest part first: 0x01B21DD213814000 gives 13814000-1DD2-11B2.
    unsigned long timeLow = static_cast<unsigned long>(timestamp & 0xFFFFFFFFull);
    unsigned timeMid = static_cast<unsigned>((timestamp >> 32) & 0xFFFFu);
    unsigned timeHigh = static_cast<unsigned>((timestamp >> 48) & 0x0FFFu) | 0x1000u; // version 1
    // 32 hexadecimal digits, four hyphens and the closing null.
    char text[37];
    std::snprintf(text, sizeof text, "%08lX-%04X-%04X-%04X-%02X%02X%02X%02X%02X%02X", timeLow, timeMid, timeHigh,
                  clockSequence, node[0], node[1], node[2], node[3], node[4], node[5]);
    return text;
}

std::string SupportTools::UUID_LONG() {
    std::string stored = engine::Prefs::GetString("KVR_UUID");
    if (!stored.empty()) return stored;
    // 100-nanosecond steps between 1582-10-15 and 1970-01-01
    constexpr unsigned long long kGregorianOffset = 0x01B21DD213814000ull;
    auto since1970 = std::chrono::duration_cast<std::chrono::nanoseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
    std::string made = MakeTimeBasedUuid(static_cast<unsigned long long>(since1970 / 100) + kGregorianOffset);
    engine::Prefs::SetString("KVR_UUID", made);
    engine::Prefs::Save();
    return made;
}

std::string SupportTools::UUID_SHORT() {
    std::string id = UUID_LONG();
    // In the generated layout these 12 characters are the node group; a shorter stored value comes
    // back whole.
    return id.size() > 12 ? id.substr(id.size() - 12) : id;
}

void SupportTools::SetLanguageCodeForTests(std::optional<std::string> code) { overrideCode() = std::move(code); }

} // namespace game
