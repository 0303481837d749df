// What the gear rows share: the texts every row writes the same way (names by kind prefix, the level,
// chance and merge lines, big numbers for display) and the small widget switches. Rows of other gear
// screens (runes, orbs, pets, wings, costumes) use the same pieces.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Ref.h"
#include "game/shell/BigInteger.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Image;
class Text;
} // namespace engine::ui

namespace game::gear {

/// The item's number: the integer value of the id's last two characters; 0 when they are no number.
int32_t Tail(std::string_view id);
/// n with at least two digits ("07").
std::string D2(int64_t n);

/// The ENTITY text of the key; the UI text of the key.
std::string EntityText(std::string_view key);
/// The display form of a big number.
std::string Big(const BigInteger& n);

/// The name of an item: the ENTITY text of prefix + D2(tail of id).
std::string ItemName(std::string_view prefix, std::string_view id);
/// The grade's name: the ENTITY text "rank_name_" + D2(n).
std::string RankName(int64_t n);
/// "{name}\n" + "level" + "{level}" below the cap; "{name} \n" + "level_max" at it.
std::string LevelLine(const std::string& name, int64_t level);
std::string MaxLevelLine(const std::string& name);
/// "upgrade_percentage_info" with a percent (a whole number or a text).
std::string ChanceLine(const std::string& percent);
std::string ChanceLine(int64_t percent);
/// "button_merge" when available, else "button_merge_none", with the next grade's name, the spare
/// copies and 5.
std::string MergeLine(bool available, int32_t tail, int64_t spare);

// widget switches; none of them minds an absent widget
void Show(const engine::Ref<engine::SceneObject>& object, bool shown);
void ShowButton(const engine::Ref<engine::ui::Button>& button, bool shown);
void Interactable(const engine::Ref<engine::ui::Button>& button, bool interactable);
void SetSprite(const engine::Ref<engine::ui::Image>& image, const std::string& path);

} // namespace game::gear
