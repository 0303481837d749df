/*
 * Screens are put together here from layered helpers: Box makes the bare rectangle, Fill and Label
 * put a graphic on one, and the buttons, check box and text field combine these. Each builder
 * hands back what it just made, and some also pass the inner label out through a parameter.
 * Nothing is remembered between calls, so a screen that needs a widget later keeps its own
 * reference to it. Listeners are left to the caller, except in CloseButton, which wires the
 * popup's own Close.
 */
#include "game/ui/PopupLayout.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/ui/common/ButtonSoundSetter.h"
#include "game/ui/popup/UIPopup.h"

namespace game::layout {

using engine::SceneObject;
using engine::Vector2;
using namespace engine::ui;

// Anchors and pivot stay as CreateUiObject leaves them; a caller that needs others sets them
// afterwards, as ScrollList does for its content.
RectTransform& Box(const std::string& name, SceneObject* parent, Vector2 size, Vector2 position) {
    RectTransform& rect = CreateUiObject(name, parent);
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    return rect;
}

RectTransform& FullScreen(const std::string& name, SceneObject* parent) {
    RectTransform& rect = CreateUiObject(name, parent);
    rect.StretchToParent();
    return rect;
}

// Each call adds another Image, so fill a rectangle once; TakePointer looks for an existing image
// before it calls this. The image's raycastTarget is not touched, so blocks that must let taps
// through clear it themselves.
Image& Fill(RectTransform& rect, engine::Color color) {
    Image& image = rect.gameObject().AddComponent<Image>();
    image.color = color;
    return image;
}

Text& Label(const std::string& name, SceneObject* parent, Vector2 size, Vector2 position, int fontSize,
            TextAnchor alignment) {
    RectTransform& rect = Box(name, parent, size, position);
    Text& text = rect.gameObject().AddComponent<Text>();
    text.fontSize = fontSize;
    text.alignment = alignment;
    return text;
}

// `label` is overwritten on every call, so one variable can serve several buttons in turn,
// provided each label gets its text before the next call. The label is a child as large as the
// button, so its alignment works over the whole face.
Button& LabelledButton(const std::string& name, SceneObject* parent, Vector2 position, Text*& label, Vector2 size) {
    RectTransform& rect = Box(name, parent, size, position);
    Image& image = Fill(rect, kButton);
    Button& button = rect.gameObject().AddComponent<Button>();
    button.targetGraphic = engine::Ref<Graphic>(image);
    rect.gameObject().AddComponent<ButtonSoundSetter>(); // the click sound, after the button it listens to
    label = &Label("Text", &rect.gameObject(), size, {}, 40);
    return button;
}

Button& TextButton(const std::string& name, SceneObject* parent, Vector2 position, const std::string& text,
                   Vector2 size) {
    // LabelledButton assigns this on every path, which is why it is used below without a null
    // test.
    Text* label = nullptr;
    Button& button = LabelledButton(name, parent, position, label, size);
    label->SetText(text);
    return button;
}

Text& Caption(const std::string& name, SceneObject* parent, Vector2 size, Vector2 position, int fontSize,
              TextAnchor alignment) {
    Text& text = Label(name, parent, size, position, fontSize, alignment);
    text.raycastTarget = false;
    return text;
}

Image& Picture(const std::string& name, SceneObject* parent, Vector2 size, Vector2 position, engine::Color color) {
    Image& image = Fill(Box(name, parent, size, position), color);
    image.raycastTarget = false;
    return image;
}

Button& KeptButton(const std::string& name, SceneObject* parent, Vector2 position, Vector2 size, Text*& label,
                   int fontSize) {
    Button& button = LabelledButton(name, parent, position, label, size);
    // Replaces the size of 40 that LabelledButton gives its labels.
    label->fontSize = fontSize;
    label->raycastTarget = false;
    return button;
}

Button& CaptionedButton(const std::string& name, SceneObject* parent, Vector2 position, Vector2 size,
                        const std::string& text, int fontSize, Text** labelOut) {
    Text* label = nullptr;
    Button& button = KeptButton(name, parent, position, size, label, fontSize);
    label->SetText(text);
    if (labelOut) *labelOut = label;
    return button;
}

Button& CloseButton(game::UIPopup& popup, Vector2 position, const std::string& text, Vector2 size) {
    Button& close = TextButton("Close Button", &popup.gameObject(), position, text, size);
    // Close is virtual, so a popup's own override runs, such as the coupon screen's, which empties
    // its field first. The lambda holds the popup by reference and must not outlive it; the popup
    // is also handed to AddListener for that registration.
    close.onClick.AddListener(popup, [&popup] { popup.Close(); });
    return close;
}

// The box itself is the tap target. With centred anchors and pivots, the 900-wide label at x 500
// begins at x 50, which leaves 18 units between it and the box's edge at 32.
Toggle& Checkbox(const std::string& name, SceneObject* parent, Vector2 position, const std::string& text) {
    RectTransform& rect = Box(name, parent, {64, 64}, position);
    Image& box = Fill(rect, engine::Color::white());
    Toggle& toggle = rect.gameObject().AddComponent<Toggle>();
    toggle.targetGraphic = engine::Ref<Graphic>(box);
    rect.gameObject().AddComponent<ButtonSoundSetter>();
    RectTransform& mark = Box("Checkmark", &rect.gameObject(), {44, 44});
    Image& markImage = Fill(mark, kButton);
    // The mark lies over the box, so it must let taps through to the toggle beneath.
    markImage.raycastTarget = false;
    toggle.graphic = engine::Ref<Graphic>(markImage);
    // Set after the mark is assigned, so the toggle already has its graphic when it takes the off
    // state; no change listener is called.
    toggle.SetIsOnWithoutNotify(false);
    Text& label = Label("Label", &rect.gameObject(), {900, 64}, {500, 0}, 34, TextAnchor::MiddleLeft);
    label.raycastTarget = false;
    label.SetText(text);
    return toggle;
}

InputField& TextField(const std::string& name, SceneObject* parent, Vector2 size, Vector2 position) {
    RectTransform& rect = Box(name, parent, size, position);
    Image& back = Fill(rect, engine::Color{1, 1, 1, 0.9f});
    InputField& field = rect.gameObject().AddComponent<InputField>();
    field.targetGraphic = engine::Ref<Graphic>(back);
    // The text is 40 units narrower than the field, a margin of 20 on each side when centred: a
    // field 760 wide gets 720 of text.
    Text& text = Label("Text", &rect.gameObject(), {size.x - 40, size.y}, {}, 40, TextAnchor::MiddleLeft);
    text.color = engine::Color{0, 0, 0, 1};
    // Taps on the text have to reach the field behind it, which is what takes the input.
    text.raycastTarget = false;
    field.textComponent = engine::Ref<Text>(text);
    return field;
}

// Returns the object rather than the rectangle because PopupRoot adds the popup component to it.
SceneObject& PopupPanel(SceneObject& canvas, const std::string& name, Vector2 size) {
    RectTransform& root = Box(name, &canvas, size);
    Fill(root, kPanel);
    return root.gameObject();
}

engine::Ref<SceneObject> ObjectOf(RectTransform& rect) { return engine::Ref<SceneObject>(rect.gameObject()); }

} // namespace game::layout
