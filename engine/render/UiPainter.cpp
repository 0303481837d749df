#include "engine/render/UiPainter.h"

#include <filesystem>

#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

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

} // namespace

void UiPainter::PaintCanvases(Painter& painter) {
    for (ui::Canvas* canvas : ui::Canvas::LayersBottomToTop())
        if (canvas->isVisible()) PaintTree(painter, canvas->gameObject(), true);
}

void UiPainter::PaintTree(Painter& painter, const SceneObject& object, bool isLayerRoot) {
    if (object.IsDestroyed() || !object.activeSelf()) return;
    if (!isLayerRoot)
        if (auto* nested = object.GetComponent<ui::Canvas>(); nested && nested->overrideSorting) return; // own layer
    for (ui::Graphic* graphic : object.GetComponents<ui::Graphic>()) PaintGraphic(painter, *graphic);
    for (const auto& child : object.children()) PaintTree(painter, *child, false);
}

void UiPainter::PaintGraphic(Painter& painter, const ui::Graphic& graphic) {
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
        if (!drawn) {
            Rgba fill = sprite.empty() ? colour : Multiply(Painter::ColourForName(sprite), colour);
            painter.FillRect(part, fill);
        }
    } else if (const auto* text = dynamic_cast<const ui::Text*>(&graphic)) {
        float scale = graphic.canvas() ? graphic.canvas()->scaleFactor() : 1.0f;
        painter.Text(text->displayText(), rect, static_cast<float>(text->fontSize) * scale, colour,
                     Horizontal(text->alignment), Vertical(text->alignment));
    }
    if (clip) painter.PopClip();
}

} // namespace engine::render
