// Two layout pieces the rune, pet and orb screens share: a label that takes no touches and a picture
// (a filled image that takes no touches).
#pragma once

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/PopupLayout.h"

namespace game::gear {

inline engine::ui::Text& Caption(const std::string& name, engine::SceneObject* parent, engine::Vector2 size, engine::Vector2 position,
                                 int fontSize, engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleCenter) {
    engine::ui::Text& text = layout::Label(name, parent, size, position, fontSize, alignment);
    text.raycastTarget = false;
    return text;
}

inline engine::ui::Image& Picture(const std::string& name, engine::SceneObject* parent, engine::Vector2 size, engine::Vector2 position,
                                  engine::Color color = engine::Color::white()) {
    engine::ui::Image& image = layout::Fill(layout::Box(name, parent, size, position), color);
    image.raycastTarget = false;
    return image;
}

} // namespace game::gear
