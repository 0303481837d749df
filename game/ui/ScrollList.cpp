/*
 * A clipped view holds a content box that stacks its rows and resizes to them, while the scroll
 * component on the view moves that box vertically.
 */
#include "game/ui/ScrollList.h"

#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/PopupLayout.h"

namespace game::layout {

void TakePointer(engine::ui::RectTransform& view) {
    // An image already on the view is left as it is, including its raycastTarget, so calling this
    // twice adds nothing.
    if (view.gameObject().GetComponent<engine::ui::Image>()) return;
    Fill(view, engine::Color{0, 0, 0, 0}).raycastTarget = true;
}

engine::ui::ScrollRect& ScrollList(const std::string& name, engine::SceneObject* parent, engine::Vector2 size,
                                   engine::Vector2 position, float spacing) {
    using namespace engine::ui;
    RectTransform& view = Box(name + " View", parent, size, position);
    TakePointer(view);
    ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
    view.gameObject().AddComponent<RectMask2D>();
    RectTransform& content = Box(name, &view.gameObject(), size);
    // Anchors and pivot sit on the top edge, so added rows extend the content downwards and the
    // first row keeps its place.
    content.anchorMin = {0, 1};
    content.anchorMax = {1, 1};
    content.pivot = {0.5f, 1};
    // With the anchors stretched across, a width of 0 means as wide as the view; the height is
    // only a start until the fitter sets it.
    content.sizeDelta = {0, size.y};
    content.gameObject().AddComponent<VerticalLayoutGroup>().spacing = spacing;
    content.gameObject().AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    scroll.content = engine::Ref<RectTransform>(content);
    scroll.horizontal = false;
    return scroll;
}

} // namespace game::layout
