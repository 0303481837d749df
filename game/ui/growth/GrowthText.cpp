/*
 * Looks up texts by key, turns big numbers into display text through the language manager and
 * plays the row sound through the sound manager.
 */
#include "game/ui/growth/GrowthText.h"

#include "game/shell/Format.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/SoundManager.h"
#include "game/ui/UiText.h"

namespace game::growth {

std::string Ui(std::string_view key) { return UiText(key); }

std::string Entity(std::string_view key) { return TableText(LanguageDataType::ENTITY, key); }

std::string NumberText(const BigInteger& value) {
    const LanguageManager* language = LanguageManager::Instance();
    // Plain digits when no language manager exists.
    return language ? language->NumberToString(value) : value.ToString();
}

std::string ShortNumber(const BigInteger& value) {
    // Negative values take this branch too, whatever their size.
    if (value < BigInteger(1000000)) return Format("{0:N0}", value);
    return NumberText(value);
}

void PlayRowSound(bool success) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(success ? "Upgrade" : "UpgradeFail");
}

} // namespace game::growth
