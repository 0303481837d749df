// Small builders for UI tests: a canvas, a panel, a button.
#pragma once

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace uitest {

inline engine::ui::Canvas& MakeCanvas(const std::string& name, int sortOrder = 0) {
    auto& rt = engine::ui::CreateUiObject(name);
    auto& c = rt.gameObject().AddComponent<engine::ui::Canvas>();
    c.sortOrder = sortOrder;
    return c;
}

/// A rectangle of `size` whose centre sits `pos` from the parent's centre.
inline engine::ui::RectTransform& MakePanel(engine::SceneObject& parent, const std::string& name,
                                            engine::Vector2 pos, engine::Vector2 size) {
    // Leaves anchors and pivot as CreateUiObject sets them, on which the centred position depends.
    // A panel at {0, 0} of {400, 500} on a 1920 x 1080 canvas spans 760 to 1160 across and 290 to
    // 790 up.
    auto& rt = engine::ui::CreateUiObject(name, &parent);
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    return rt;
}

// Counter a test owns; a button's listener holds a pointer to it, so it must outlive the clicks.
struct Clicks {
    int count = 0;
};

inline engine::ui::Button& MakeButton(engine::SceneObject& parent, const std::string& name, engine::Vector2 pos,
                                      engine::Vector2 size, Clicks* clicks = nullptr) {
    auto& rt = MakePanel(parent, name, pos, size);
    auto& image = rt.gameObject().AddComponent<engine::ui::Image>();
    auto& b = rt.gameObject().AddComponent<engine::ui::Button>();
    b.targetGraphic = &image;
    // A null `clicks` adds no listener, for tests that just need the button to be there.
    if (clicks) b.onClick.AddListener([clicks] { ++clicks->count; });
    return b;
}

} // namespace uitest
