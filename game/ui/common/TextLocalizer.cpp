/*
 * Writes the looked-up text into the label on its own object, unless disabled.
 */
#include "game/ui/common/TextLocalizer.h"

#include "engine/ui/Text.h"
#include "game/ui/UiText.h"

namespace game {

void TextLocalizer::Awake() {
    if (disabled) return;
    if (auto* label = GetComponent<engine::ui::Text>()) label->SetText(TableText(type, key));
}

} // namespace game
