// What leaderboard and player-list rows share: the name under the worn title, and the place shown as
// an icon for the first three, a number beyond and "-" for no place.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/Ref.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Text;
}

namespace game {

/// The name alone without a title; else the title at 6/7 of the name text's size over the name.
std::string NameWithTitle(int nameFontSize, const std::string& titleNaming, const std::string& name);

/// Shows the place: the icon of places 1 to 3 (the text hidden), the number beyond, "-" for -1.
void ShowPlace(int32_t place, const engine::Ref<engine::ui::Text>& placeText,
               const std::array<engine::Ref<engine::SceneObject>, 3>& placeIcons);

} // namespace game
