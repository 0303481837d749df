/*
 * Writes canvases as indented text by walking the object tree depth first. Each visited object
 * builds one line from its name, rectangle and recognised components, appends it to a shared
 * output string, and then its children follow one level deeper. The walk stops at nested canvases
 * that sort on their own or are disabled, while the dump of all layers joins the separate walks
 * from bottom to top. Strings taken from texts, fonts, sprites and input fields are quoted on the
 * way.
 */
#include "engine/ui/WidgetDump.h"

#include <cstdio>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

namespace {
std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
    std::string s = buf;
    // A small negative such as -0.3 prints as "-0"; folding it into "0" keeps equal-looking
    // positions equal in the dump.
    return s == "-0" ? "0" : s;
}

std::string Fraction(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

void State(std::string& line, const Behaviour& b) {
    if (!b.enabled()) line += " disabled";
}

void SelectableState(std::string& line, const Selectable& s) {
    State(line, s);
    if (!s.IsInteractable()) line += " not-interactable";
}

void DumpNode(const SceneObject& o, int depth, const Canvas* layer, std::string& out) {
    // Returning here leaves out the children as well.
    if (!o.activeSelf() || o.IsDestroyed()) return;
    // The starting object carries the canvas being dumped, so its canvases are not tested; below
    // it, a match drops the whole branch.
    if (depth > 0)
        for (Canvas* c : o.GetComponents<Canvas>())
            if (c != layer && (c->overrideSorting || !c->enabled())) return; // a layer of its own, or hidden
    std::string line(static_cast<size_t>(depth) * 2, ' ');
    line += o.name();
    if (auto* rt = o.GetComponent<RectTransform>()) {
        Rect r = rt->worldRect();
        line += " [" + Num(r.x) + "," + Num(r.y) + " " + Num(r.width) + "x" + Num(r.height) + "]";
    }
    // Widgets appear in component order, and the first matching type decides what is written. A
    // component matching no type adds nothing to the line.
    for (auto& comp : o.components()) {
        const Component* c = comp.get();
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<const Text*>(c)) {
            line += " text " + QuoteForDump(t->displayText()) + " size " + std::to_string(t->fontSize);
            if (!t->font.empty()) line += " font " + QuoteForDump(t->font);
            State(line, *t);
        } else if (auto* i = dynamic_cast<const Image*>(c)) {
            line += " image";
            if (i->sprite) line += " " + QuoteForDump(i->sprite->name);
            float a = i->effectiveAlpha();
            // Opacity is written only when it is below 1, so its absence means fully opaque.
            if (a < 1) line += " alpha " + Fraction(a);
            if (i->type == Image::Type::Filled) line += " fill " + Fraction(i->fillAmount());
            State(line, *i);
        } else if (auto* b = dynamic_cast<const Button*>(c)) {
            line += " button";
            SelectableState(line, *b);
        } else if (auto* tg = dynamic_cast<const Toggle*>(c)) {
            line += tg->isOn() ? " toggle on" : " toggle off";
            SelectableState(line, *tg);
        } else if (auto* s = dynamic_cast<const Slider*>(c)) {
            line += " slider " + Fraction(s->value());
            SelectableState(line, *s);
        } else if (auto* d = dynamic_cast<const Dropdown*>(c)) {
            line += " dropdown " + std::to_string(d->value());
            if (d->IsExpanded()) line += " open";
            SelectableState(line, *d);
        } else if (auto* f = dynamic_cast<const InputField*>(c)) {
            line += " input " + QuoteForDump(f->text());
            if (f->characterLimit > 0) line += " limit " + std::to_string(f->characterLimit);
            if (f->isFocused()) line += " focused";
            SelectableState(line, *f);
        } else if (auto* sr = dynamic_cast<const ScrollRect*>(c)) {
            Vector2 p = sr->normalizedPosition();
            line += " scroll " + Fraction(p.x) + "," + Fraction(p.y);
            State(line, *sr);
        } else if (auto* g = dynamic_cast<const CanvasGroup*>(c)) {
            // A disabled group leaves no trace, unlike the widgets above, which are listed and
            // marked as disabled.
            if (!g->enabled()) continue;
            line += " group";
            if (g->alpha < 1) line += " alpha " + Fraction(g->alpha);
            if (!g->interactable) line += " not-interactable";
            if (!g->blocksRaycasts) line += " passes-hits";
        } else if (auto* m = dynamic_cast<const RectMask2D*>(c)) {
            if (m->enabled()) line += " clip";
        } else if (auto* cv = dynamic_cast<const Canvas*>(c)) {
            line += " canvas order " + std::to_string(cv->sortOrder);
        }
    }
    // Written before the recursion, so a parent's line always precedes those of its children.
    out += line + "\n";
    for (size_t k = 0; k < o.childCount(); ++k) DumpNode(*o.GetChild(k), depth + 1, layer, out);
}
} // namespace

std::string QuoteForDump(const std::string& text) {
    std::string out = "\"";
    for (char ch : text) {
        // Where char is signed, bytes of multi-byte UTF-8 characters are negative and would pass
        // for control characters; as unsigned they are copied unchanged.
        auto u = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (ch == '\n') {
            out += "\\n";
        } else if (u < 0x20 || u == 0x7F) {
            char buf[8];
            // A tab, for example, becomes \x09.
            std::snprintf(buf, sizeof buf, "\\x%02X", u);
            out += buf;
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

std::string DumpCanvas(const Canvas& canvas) {
    std::string out;
    // A canvas that is not visible gives an empty string, so it adds nothing to a joined dump.
    if (!canvas.isVisible()) return out;
    DumpNode(canvas.gameObject(), 0, &canvas, out);
    return out;
}

std::string DumpVisibleCanvases() {
    std::string out;
    for (Canvas* c : Canvas::LayersBottomToTop()) out += DumpCanvas(*c);
    return out;
}

} // namespace engine::ui
