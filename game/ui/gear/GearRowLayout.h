// The shared layout of the gear rows and lists: a row of the "gear" shape (icon with grade and copies,
// name and level, stat, chance, upgrade, merge and equip buttons, lock cover), a row of the "relic"
// shape (upgrade by one copy, refund), and a recycled list view. Other gear screens build their rows
// and lists with the same blocks.
#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/SceneObject.h"

namespace engine::ui {
class RectTransform;
}

namespace game {

class ListItemGear;
class ListItemRelicBase;
class ScrollViewAdapter;

namespace gear {

inline constexpr engine::Vector2 kRowSize{1560, 160};
// the icon at the row's left, its grade caption above it and its copies below, each clear of the icon
// (a caption over the picture is lost on a light thumbnail)
inline constexpr engine::Vector2 kIcon{96, 96};
inline constexpr float kIconX = -700;
inline constexpr engine::Vector2 kIconCaption{150, 28};
inline constexpr float kIconCaptionY = 63;

/// Fills a gear row's widgets under `root` (a row of kRowSize); `heartOnly` builds the one heart
/// upgrade button instead of the gold and gem ones.
void BuildGearRow(engine::ui::RectTransform& root, ListItemGear& row, bool heartOnly);
/// Fills a relic-shaped row's widgets under `root`.
void BuildRelicRow(engine::ui::RectTransform& root, ListItemRelicBase& row, const std::string& refundLabel);
/// A masked vertical scroll view of `size` at `position` under `parent`; its content (anchored at the top,
/// as tall as the view to begin with), the scroll view being the content's parent.
engine::ui::RectTransform& VerticalScroll(const std::string& name, engine::SceneObject* parent, engine::Vector2 size,
                                          engine::Vector2 position);
/// A vertical recycled list of `size` at `position` under `parent`, its adapter on the view.
ScrollViewAdapter& RecycledList(const std::string& name, engine::SceneObject* parent, engine::Vector2 size,
                                engine::Vector2 position);

} // namespace gear
} // namespace game
