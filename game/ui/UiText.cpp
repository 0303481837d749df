/*
 * Lookups go through the LanguageManager, and the fallbacks are layered on top of that single
 * access.
 */
#include "game/ui/UiText.h"

#include "engine/ui/Text.h"
#include "game/shell/LanguageManager.h"

namespace game {

std::string TableText(LanguageDataType table, std::string_view key) {
    if (LanguageManager* language = LanguageManager::Instance()) return language->GetTextData(table, key);
    return std::string(key);
}

std::string UiText(std::string_view key) { return TableText(LanguageDataType::UI, key); }
std::string NetErrorText(std::string_view key) { return TableText(LanguageDataType::NetError, key); }

// An empty result counts as missing, so an entry that exists but is blank also falls through to
// the next source.
std::string LocalizedOrKey(std::string_view key) {
    std::string text = UiText(key);
    if (text.empty()) text = NetErrorText(key);
    if (text.empty()) text = std::string(key);
    return text;
}

void SetLabel(const engine::Ref<engine::ui::Text>& label, std::string text) {
    // The reference is resolved at each call, so a label destroyed since is skipped.
    if (engine::ui::Text* t = label.get()) t->SetText(std::move(text));
}

} // namespace game
