/*
 * Builds the smallest object trees a list or grid needs: a canvas at the root, and under it a view
 * that holds its content.
 */
#include "support/UiScene.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace testsupport {

engine::SceneObject& MakeCanvas() {
    auto& rect = engine::ui::CreateUiObject("Canvas");
    rect.gameObject().AddComponent<engine::ui::Canvas>();
    return rect.gameObject();
}

engine::SceneObject& MakeScrollView(engine::SceneObject& canvas, const std::string& name, engine::Vector2 size) {
    auto& view = engine::ui::CreateUiObject(name, &canvas);
    view.sizeDelta = size;
    view.gameObject().AddComponent<engine::ui::RectMask2D>();
    auto& content = engine::ui::CreateUiObject("Content", &view.gameObject());
    // Content must be a child of the view for the mask to clip it, and the ScrollRect needs this
    // reference to know what to move.
    view.gameObject().AddComponent<engine::ui::ScrollRect>().content = engine::Ref<engine::ui::RectTransform>(content);
    return view.gameObject();
}

} // namespace testsupport
