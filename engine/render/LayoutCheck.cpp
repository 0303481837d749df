#include "engine/render/LayoutCheck.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/SceneObject.h"
#include "engine/render/TextMetrics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/WidgetDump.h"

namespace engine::render {

namespace {

using ui::Rect;

// Pixels a box may be missed by before it shows: rounding of the layout and of the glyph metrics.
constexpr float kSlack = 2;
// An image at least this opaque hides what it is drawn over; a dimming veil lets it show.
constexpr float kOpaque = 0.9f;
// Pixels of a badge (a red dot, an alert mark) on a button's corner.
constexpr float kBadge = 24;

struct Label {
    const SceneObject* object;
    std::string path;
    std::string text;
    Rect box;
    Rect ink; // where its glyphs are drawn, cut to its clip
    int order; // drawn after what has a lower one
    bool overflows; // already found too big for its box
};

// An opaque image that is no control's own: what it is drawn over cannot be read.
struct Picture {
    const SceneObject* object;
    std::string path;
    Rect rect; // cut to its clip
    int order;
};

struct Control {
    const SceneObject* object;
    std::string path;
    const char* kind;
    Rect rect; // cut to its clip
    int order;
};

std::string Px(float v) { return std::to_string(static_cast<int>(std::lround(v))); }

std::string Where(const Rect& r) {
    return "(" + Px(r.x) + "," + Px(r.y) + " " + Px(r.width) + "x" + Px(r.height) + ")";
}

bool Empty(const Rect& r) { return r.width <= 0 || r.height <= 0; }

struct Point {
    float x, y;
};
Point Centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
bool Contains(const Rect& r, Point p) { return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax(); }

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack && inner.xMax() <= outer.xMax() + kSlack &&
           inner.yMax() <= outer.yMax() + kSlack;
}

// Overlapping by more than the slack both ways.
bool Cover(const Rect& a, const Rect& b) {
    Rect both = a.Intersect(b);
    return both.width > kSlack && both.height > kSlack;
}

bool IsAncestor(const SceneObject* maybe, const SceneObject* of) {
    for (const SceneObject* p = of->parent(); p; p = p->parent())
        if (p == maybe) return true;
    return false;
}

bool Related(const SceneObject* a, const SceneObject* b) { return a == b || IsAncestor(a, b) || IsAncestor(b, a); }

const char* ControlKind(const SceneObject& o) {
    for (const auto& comp : o.components()) {
        const Component* c = comp.get();
        if (c->IsDestroyed()) continue;
        const auto* s = dynamic_cast<const ui::Selectable*>(c);
        if (!s || !s->enabled()) continue;
        if (dynamic_cast<const ui::Button*>(c)) return "button";
        if (dynamic_cast<const ui::Toggle*>(c)) return "toggle";
        if (dynamic_cast<const ui::InputField*>(c)) return "input field";
        if (dynamic_cast<const ui::Dropdown*>(c)) return "dropdown";
        // a slider the player cannot move is a gauge
        if (dynamic_cast<const ui::Slider*>(c) && s->IsInteractable()) return "slider";
    }
    return nullptr;
}

// Seen: some graphic of the object is drawn and not transparent.
bool Seen(const SceneObject& o) {
    for (ui::Graphic* g : o.GetComponents<ui::Graphic>())
        if (g->isDrawn() && g->effectiveAlpha() > 0.01f) return true;
    return false;
}

std::optional<Rect> ClipOf(const SceneObject& o) {
    if (auto* g = o.GetComponent<ui::Graphic>()) return g->clipRect();
    return ui::ClipRectOf(o);
}

class Checker {
public:
    Checker(const SceneObject& root, TextMetrics& metrics) : metrics_(metrics) {
        display_ = Rect(0, 0, static_cast<float>(ui::Screen::width()), static_cast<float>(ui::Screen::height()));
        if (auto* rt = root.GetComponent<ui::RectTransform>()) {
            Rect r = rt->worldRect();
            // a screen smaller than the display is a box of its own
            if (r.width < display_.width - kSlack || r.height < display_.height - kSlack) box_ = r;
        }
        Walk(root, root.name());
    }

    std::vector<LayoutFault> Faults(bool overlaps) {
        if (!overlaps) return std::move(faults_);
        for (size_t i = 0; i < controls_.size(); ++i)
            for (size_t j = i + 1; j < controls_.size(); ++j) {
                const Control& a = controls_[i];
                const Control& b = controls_[j];
                if (!Related(a.object, b.object) && Cover(a.rect, b.rect))
                    Add(b.path, std::string(b.kind) + " " + Where(b.rect) + " lies over " + a.kind + " " + a.path + " " +
                                    Where(a.rect));
            }
        for (const Label& l : labels_)
            for (const Control& c : controls_) {
                if (IsAncestor(c.object, l.object)) {
                    // a text set on a control stays inside it; one placed beside it (a toggle's label, a
                    // pointer) is the control's adornment
                    if (!l.overflows && Owner(l) == &c && Contains(c.rect, Centre(l.box)) && !Inside(l.ink, c.rect))
                        Add(l.path, "text " + ui::QuoteForDump(l.text) + " " + Where(l.ink) + " runs out of its " + c.kind +
                                        " " + c.path + " " + Where(c.rect));
                } else if (!IsAncestor(l.object, c.object) && Cover(l.ink, c.rect)) {
                    // a caption drawn on a control and kept inside it reads as the control's own
                    const bool under = l.order < c.order;
                    if (!under && Inside(l.ink, c.rect)) continue;
                    Add(l.path, "text " + ui::QuoteForDump(l.text) + " " + Where(l.ink) + (under ? " lies under " : " runs across ") +
                                    c.kind + " " + c.path + " " + Where(c.rect));
                }
            }
        for (const Label& l : labels_)
            for (const Picture& p : pictures_)
                if (p.order > l.order && !Related(p.object, l.object) && Cover(l.ink, p.rect))
                    Add(l.path, "text " + ui::QuoteForDump(l.text) + " " + Where(l.ink) + " lies under picture " + p.path +
                                    " " + Where(p.rect));
        for (size_t i = 0; i < labels_.size(); ++i)
            for (size_t j = i + 1; j < labels_.size(); ++j) {
                const Label& a = labels_[i];
                const Label& b = labels_[j];
                if (a.object != b.object && Cover(a.ink, b.ink))
                    Add(b.path, "text " + ui::QuoteForDump(b.text) + " " + Where(b.ink) + " is drawn over text " +
                                    ui::QuoteForDump(a.text) + " of " + a.path + " " + Where(a.ink));
            }
        return std::move(faults_);
    }

private:
    // The nearest control a label lies on.
    const Control* Owner(const Label& l) const {
        const Control* owner = nullptr;
        for (const Control& c : controls_)
            if (IsAncestor(c.object, l.object) && (!owner || IsAncestor(owner->object, c.object))) owner = &c;
        return owner;
    }

    void Add(const std::string& widget, std::string fault) { faults_.push_back({widget, std::move(fault)}); }

    void Walk(const SceneObject& o, const std::string& path) {
        if (!o.activeSelf() || o.IsDestroyed()) return;
        ++order_;
        if (auto* rt = o.GetComponent<ui::RectTransform>()) {
            const char* kind = ControlKind(o);
            if (kind && Seen(o)) CheckControl(o, path, kind, rt->worldRect());
            if (!kind) NotePicture(o, path);
            if (auto* text = o.GetComponent<ui::Text>()) CheckText(*text, path, rt->worldRect());
        }
        for (size_t k = 0; k < o.childCount(); ++k) {
            const SceneObject* child = o.GetChild(k);
            Walk(*child, path + "/" + child->name());
        }
    }

    void NotePicture(const SceneObject& o, const std::string& path) {
        auto* image = o.GetComponent<ui::Image>();
        if (!image || !image->isDrawn() || image->effectiveColor().a < kOpaque) return;
        Rect rect = image->worldRect();
        if (rect.width <= kBadge && rect.height <= kBadge) return; // a dot on a corner, meant to sit over it
        if (auto clip = image->clipRect()) rect = rect.Intersect(*clip);
        if (!Empty(rect)) pictures_.push_back({&o, path, rect, order_});
    }

    void CheckControl(const SceneObject& o, const std::string& path, const char* kind, Rect rect) {
        if (auto clip = ClipOf(o)) rect = rect.Intersect(*clip);
        if (Empty(rect)) return; // scrolled away
        if (!Inside(rect, display_)) Add(path, std::string(kind) + " " + Where(rect) + " lies outside the screen " + Where(display_));
        else if (box_ && !Inside(rect, *box_))
            Add(path, std::string(kind) + " " + Where(rect) + " lies outside its screen's box " + Where(*box_));
        controls_.push_back({&o, path, kind, rect, order_});
    }

    void CheckText(const ui::Text& text, const std::string& path, Rect rect) {
        if (!text.isDrawn() || text.effectiveAlpha() <= 0.01f) return;
        std::string shown = text.displayText();
        if (shown.find_first_not_of(" \n") == std::string::npos) return;
        std::optional<Rect> clip = text.clipRect();
        // a label partly scrolled away is cut by its view, not overflowing
        if (clip && !Inside(rect, *clip)) {
            if (!Cover(rect, *clip)) return;
        }
        const TextMetrics::Block block = metrics_.Measure(shown, TextMetrics::ScreenSize(text), rect.width);
        if (!block.measured) return;
        const std::string quoted = ui::QuoteForDump(shown);
        const bool partlyScrolled = clip && !Inside(rect, *clip);
        bool overflows = false;
        if (!partlyScrolled) {
            overflows = true;
            if (block.width > rect.width + kSlack)
                Add(path, "text " + quoted + " is " + Px(block.width) + " px wide in a box " + Px(rect.width) + " px wide");
            else if (block.height > rect.height + kSlack)
                Add(path, "text " + quoted + " takes " + std::to_string(block.lines.size()) + " line(s), " +
                              Px(block.height) + " px, in a box " + Px(rect.height) + " px high");
            else
                overflows = false;
        }
        Rect ink = Ink(text, rect, block);
        if (clip) ink = ink.Intersect(*clip);
        if (Empty(ink)) return;
        if (!Inside(ink, display_)) Add(path, "text " + quoted + " " + Where(ink) + " runs off the screen " + Where(display_));
        else if (box_ && !Inside(ink, *box_))
            Add(path, "text " + quoted + " " + Where(ink) + " lies outside its screen's box " + Where(*box_));
        labels_.push_back({&text.gameObject(), path, shown, rect, ink, order_, overflows});
    }

    // Placed as the painter places it: aligned in the box, the block of lines centred, top or bottom.
    static Rect Ink(const ui::Text& text, const Rect& box, const TextMetrics::Block& block) {
        const float h = ui::HorizontalFraction(text.alignment);
        const float v = ui::VerticalFraction(text.alignment);
        const float total = block.lineSkip * static_cast<float>(block.lines.size());
        const float x = box.x + (box.width - block.width) * h;
        const float top = v == 0 ? box.yMax() : v == 1 ? box.y + total : box.y + (box.height + total) / 2;
        const float middle = top - total / 2;
        return Rect(x, middle - block.height / 2, block.width, block.height);
    }

    TextMetrics& metrics_;
    Rect display_;
    std::optional<Rect> box_;
    int order_ = 0;
    std::vector<Control> controls_;
    std::vector<Picture> pictures_;
    std::vector<Label> labels_;
    std::vector<LayoutFault> faults_;
};

} // namespace

std::vector<LayoutFault> CheckLayout(const SceneObject& screen, TextMetrics& metrics, bool overlaps) {
    return Checker(screen, metrics).Faults(overlaps);
}

std::string DescribeFaults(const std::string& screenName, const std::vector<LayoutFault>& faults) {
    std::string out;
    for (const LayoutFault& f : faults) out += "[" + screenName + "] " + f.widget + ": " + f.fault + "\n";
    return out;
}

} // namespace engine::render
