#include "game/ui/UiText.h"

#include "engine/ui/Text.h"

namespace game {

// Until the language tables are loaded, every table answers with the key itself.
std::string UiText(std::string_view key) { return std::string(key); }
std::string NetErrorText(std::string_view key) { return std::string(key); }

std::string LocalizedOrKey(std::string_view key) {
    std::string text = UiText(key);
    if (text.empty()) text = NetErrorText(key);
    if (text.empty()) text = std::string(key);
    return text;
}

void SetLabel(const engine::Ref<engine::ui::Text>& label, std::string text) {
    if (engine::ui::Text* t = label.get()) t->SetText(std::move(text));
}

} // namespace game
