// Texts of the popup framework by key: the UI and NetError language tables.
#pragma once

#include <string>
#include <string_view>

#include "engine/Ref.h"
#include "game/shell/LanguageData.h"

namespace engine::ui {
class Text;
}

namespace game {

/// The text of the key in a language table; empty when the table has none. Without the language tables
/// in the scene (a tool, a bare test scene) the key itself.
std::string TableText(LanguageDataType table, std::string_view key);
/// The UI table's text of the key; empty when the table has none.
std::string UiText(std::string_view key);
/// The NetError table's text of the key; empty when the table has none.
std::string NetErrorText(std::string_view key);
/// The UI text, else the NetError text, else the key itself.
std::string LocalizedOrKey(std::string_view key);

/// Shows the text on a label when the label exists (optional labels of a template may be absent).
void SetLabel(const engine::Ref<engine::ui::Text>& label, std::string text);

} // namespace game
