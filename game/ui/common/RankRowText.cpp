/*
 * Fills the name and place parts of a row; null references are skipped.
 */
#include "game/ui/common/RankRowText.h"

#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/shell/Format.h"

namespace game {

std::string NameWithTitle(int nameFontSize, const std::string& titleNaming, const std::string& name) {
    if (titleNaming.empty()) return name;
    // Multiplying before dividing keeps the integer result: size 30 gives 180 / 7 = 25, whereas 6
    // / 7 first would give 0.
    return Format("<size={0}>{1}</size>\n{2}", nameFontSize * 6 / 7, titleNaming, name);
}

void ShowPlace(int32_t place, const engine::Ref<engine::ui::Text>& placeText,
               const std::array<engine::Ref<engine::SceneObject>, 3>& placeIcons) {
    const bool iconShown = place >= 1 && place <= 3;
    // Place 2 lights index 1; a place outside 1 to 3 turns all icons off, clearing a previous
    // place.
    for (size_t i = 0; i < placeIcons.size(); ++i)
        if (engine::SceneObject* icon = placeIcons[i].get()) icon->SetActive(iconShown && static_cast<int32_t>(i) == place - 1);
    if (engine::ui::Text* text = placeText.get()) {
        text->gameObject().SetActive(!iconShown);
        text->SetText(place == -1 ? std::string("-") : std::to_string(place));
    }
}

} // namespace game
