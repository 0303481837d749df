#include "engine/render/UiPainter.h"

#include <cmath>
#include <filesystem>
#include <optional>

#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/render/TextMetrics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine::render {
namespace {

Rgba ToRgba(Color c) { return {c.r, c.g, c.b, c.a}; }

Rgba Multiply(Rgba a, Rgba b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The part of the rectangle a filled image shows; radial fills are drawn as horizontal ones.
ui::Rect FilledPart(const ui::Image& image, ui::Rect r) {
    if (image.type != ui::Image::Type::Filled) return r;
    float f = image.fillAmount();
    if (image.fillMethod == ui::Image::FillMethod::Vertical) {
        float h = r.height * f;
        return image.fillOrigin == 1 ? ui::Rect{r.x, r.yMax() - h, r.width, h} : ui::Rect{r.x, r.y, r.width, h};
    }
    float w = r.width * f;
    return image.fillOrigin == 1 ? ui::Rect{r.xMax() - w, r.y, w, r.height} : ui::Rect{r.x, r.y, w, r.height};
}

TextAlign Horizontal(ui::TextAnchor a) {
    switch (a) {
    case ui::TextAnchor::UpperCenter:
    case ui::TextAnchor::MiddleCenter:
    case ui::TextAnchor::LowerCenter: return TextAlign::Center;
    case ui::TextAnchor::UpperRight:
    case ui::TextAnchor::MiddleRight:
    case ui::TextAnchor::LowerRight: return TextAlign::Right;
    default: return TextAlign::Left;
    }
}

TextVAlign Vertical(ui::TextAnchor a) {
    switch (a) {
    case ui::TextAnchor::UpperLeft:
    case ui::TextAnchor::UpperCenter:
    case ui::TextAnchor::UpperRight: return TextVAlign::Top;
    case ui::TextAnchor::LowerLeft:
    case ui::TextAnchor::LowerCenter:
    case ui::TextAnchor::LowerRight: return TextVAlign::Bottom;
    default: return TextVAlign::Middle;
    }
}

// Relative luminance of a colour (sRGB channels), as contrast ratios use it.
float Luminance(Rgba c) {
    auto linear = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

// How a widget's image looks when nobody gave it a sprite or a colour: a panel that shows the widget's
// state, or a tick that stands out from it. A white untextured image would otherwise hide its own label.
std::optional<Rgba> DefaultLook(const ui::Image& image) {
    if (!image.spriteName().empty() || image.color != Color::white()) return std::nullopt;
    // the widget sits on the image's object or a little above it (a toggle's background and check mark)
    const SceneObject* o = &image.gameObject();
    for (int depth = 0; o && depth < 3; ++depth, o = o->parent()) {
        for (const ui::Toggle* toggle : o->GetComponents<ui::Toggle>())
            if (toggle->graphic.get() == &image) return UiPainter::kTick;
        for (const ui::Selectable* widget : o->GetComponents<ui::Selectable>()) {
            if (widget->targetGraphic.get() != &image) continue;
            if (!widget->IsInteractable()) return UiPainter::kWidgetDisabled;
            return widget->isPressed() ? UiPainter::kWidgetPressed : UiPainter::kWidgetNormal;
        }
    }
    return std::nullopt;
}

} // namespace

float UiPainter::Contrast(Rgba a, Rgba b) {
    float la = Luminance(a), lb = Luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05f) / (lb + 0.05f);
}

Rgba UiPainter::ReadableOn(Rgba text, Rgba backdrop) {
    if (Contrast(text, backdrop) >= kMinContrast) return text;
    Rgba black{0, 0, 0, text.a}, white{1, 1, 1, text.a};
    return Contrast(black, backdrop) > Contrast(white, backdrop) ? black : white;
}

void UiPainter::PaintCanvases(Painter& painter) {
    for (ui::Canvas* canvas : ui::Canvas::LayersBottomToTop())
        if (canvas->isVisible()) PaintTree(painter, canvas->gameObject(), true, std::nullopt);
}

void UiPainter::PaintTree(Painter& painter, const SceneObject& object, bool isLayerRoot, std::optional<Rgba> backdrop) {
    if (object.IsDestroyed() || !object.activeSelf()) return;
    if (!isLayerRoot)
        if (auto* nested = object.GetComponent<ui::Canvas>(); nested && nested->overrideSorting) return; // own layer
    for (ui::Graphic* graphic : object.GetComponents<ui::Graphic>()) PaintGraphic(painter, *graphic, backdrop);
    for (const auto& child : object.children()) PaintTree(painter, *child, false, backdrop);
}

void UiPainter::PaintGraphic(Painter& painter, const ui::Graphic& graphic) {
    std::optional<Rgba> none;
    PaintGraphic(painter, graphic, none);
}

void UiPainter::PaintGraphic(Painter& painter, const ui::Graphic& graphic, std::optional<Rgba>& backdrop) {
    if (!graphic.isDrawn()) return;
    Rgba colour = ToRgba(graphic.effectiveColor());
    if (colour.a <= 0) return;
    ui::Rect rect = graphic.worldRect();
    auto clip = graphic.clipRect();
    if (clip) painter.PushClip(*clip);
    if (const auto* image = dynamic_cast<const ui::Image*>(&graphic)) {
        ui::Rect part = FilledPart(*image, rect);
        const std::string& sprite = image->spriteName();
        bool drawn = false;
        if (!sprite.empty() && Resources::IsSafeRelativePath(sprite))
            drawn = painter.Image(Resources::Root() / (sprite + ".png"), part, colour);
        if (drawn) {
            backdrop.reset(); // what an image file shows under a label is not known here
        } else {
            Rgba fill = colour;
            if (auto look = DefaultLook(*image)) fill = {look->r, look->g, look->b, look->a * colour.a};
            else if (!sprite.empty()) {
                // a numbered sprite of a kind without art shows its kind's one placeholder
                const std::string kind = ui::Sprites::KindOf(sprite);
                fill = Multiply(Painter::ColourForName(kind.empty() ? sprite : kind), colour);
            }
            painter.FillRect(part, fill);
            // a mostly opaque panel is what the labels inside it are read against
            if (fill.a >= 0.6f && part.width >= rect.width * 0.5f) backdrop = fill;
        }
    } else if (const auto* text = dynamic_cast<const ui::Text*>(&graphic)) {
        if (backdrop) colour = ReadableOn(colour, *backdrop);
        painter.Text(text->displayText(), rect, TextMetrics::ScreenSize(*text), colour,
                     Horizontal(text->alignment), Vertical(text->alignment));
    }
    if (clip) painter.PopClip();
}

} // namespace engine::render
