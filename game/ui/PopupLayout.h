// Building blocks of the screens' layout blocks: boxes, filled panels, labels, labelled buttons, check
// boxes and text fields, in canvas units of the 1920 x 1080 reference.
#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/SceneObject.h"
#include "engine/ui/Text.h"

namespace engine::ui {
class Button;
class Image;
class InputField;
class RectTransform;
class Toggle;
} // namespace engine::ui

namespace game {
class UIPopup;
}

namespace game::layout {

inline constexpr engine::Color kDim{0, 0, 0, 0.75f};
inline constexpr engine::Color kPanel{0.12f, 0.12f, 0.16f, 1};
inline constexpr engine::Color kButton{0.85f, 0.62f, 0.2f, 1};
inline constexpr engine::Vector2 kButtonSize{300, 96};
inline constexpr engine::Vector2 kCloseButtonSize{200, 70};

engine::ui::RectTransform& Box(const std::string& name, engine::SceneObject* parent, engine::Vector2 size,
                               engine::Vector2 position = {});
engine::ui::RectTransform& FullScreen(const std::string& name, engine::SceneObject* parent);
engine::ui::Image& Fill(engine::ui::RectTransform& rect, engine::Color color);
engine::ui::Text& Label(const std::string& name, engine::SceneObject* parent, engine::Vector2 size,
                        engine::Vector2 position, int fontSize,
                        engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleCenter);
/// A button with a label; `label` receives its text.
engine::ui::Button& LabelledButton(const std::string& name, engine::SceneObject* parent, engine::Vector2 position,
                                   engine::ui::Text*& label, engine::Vector2 size = kButtonSize);
/// A button with a label that reads `text`.
engine::ui::Button& TextButton(const std::string& name, engine::SceneObject* parent, engine::Vector2 position,
                               const std::string& text, engine::Vector2 size = kButtonSize);
/// A label that lets taps through to what lies under it.
engine::ui::Text& Caption(const std::string& name, engine::SceneObject* parent, engine::Vector2 size,
                          engine::Vector2 position, int fontSize,
                          engine::ui::TextAnchor alignment = engine::ui::TextAnchor::MiddleCenter);
/// A box filled with `color` that lets taps through.
engine::ui::Image& Picture(const std::string& name, engine::SceneObject* parent, engine::Vector2 size,
                           engine::Vector2 position, engine::Color color = engine::Color::white());
/// A button whose label the screen keeps and rewrites; `label` receives it, in `fontSize`, letting taps
/// through to the button.
engine::ui::Button& KeptButton(const std::string& name, engine::SceneObject* parent, engine::Vector2 position,
                               engine::Vector2 size, engine::ui::Text*& label, int fontSize = 40);
/// A button that reads `text` in `fontSize`, its label letting taps through; `labelOut`, when given,
/// receives the label.
engine::ui::Button& CaptionedButton(const std::string& name, engine::SceneObject* parent, engine::Vector2 position,
                                    engine::Vector2 size, const std::string& text, int fontSize = 40,
                                    engine::ui::Text** labelOut = nullptr);
/// A button on `popup` that reads `text` and closes the popup.
engine::ui::Button& CloseButton(UIPopup& popup, engine::Vector2 position, const std::string& text,
                                engine::Vector2 size = kCloseButtonSize);
/// A check box with its mark and a label on its right; off.
engine::ui::Toggle& Checkbox(const std::string& name, engine::SceneObject* parent, engine::Vector2 position,
                             const std::string& text);
/// A one-line text field with its visible text.
engine::ui::InputField& TextField(const std::string& name, engine::SceneObject* parent, engine::Vector2 size,
                                  engine::Vector2 position);

/// A popup's panel on `canvas`: a box of `size` filled with the panel colour.
engine::SceneObject& PopupPanel(engine::SceneObject& canvas, const std::string& name, engine::Vector2 size);

/// A popup's panel on `canvas` with the popup component on it.
template <class Popup> Popup& PopupRoot(engine::SceneObject& canvas, const std::string& name, engine::Vector2 size) {
    return PopupPanel(canvas, name, size).template AddComponent<Popup>();
}

/// The reference a screen keeps to a widget it built.
template <class T> engine::Ref<T> RefTo(T& widget) { return engine::Ref<T>(widget); }
/// The reference a screen keeps to the object a box stands on.
engine::Ref<engine::SceneObject> ObjectOf(engine::ui::RectTransform& rect);

} // namespace game::layout
