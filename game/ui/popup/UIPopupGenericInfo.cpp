/*
 * Shows a text in a scroll view and supplies the routine that returns a scrolling popup to its
 * top.
 */
#include "game/ui/popup/UIPopupGenericInfo.h"

#include "game/shell/Debug.h"
#include "game/ui/UiText.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace game {

void UIPopupGenericInfo::OpenWithValues(const std::string& text) {
    UIPopup::Open();
    SetLabel(titleText, UiText("title_alert"));
    SetLabel(contentText, text);
    FocusItems();
}

void UIPopupGenericInfo::Open() { Debug::LogWarning("UIPopupGenericInfo shouldn't be open without parameters"); }

void UIPopupGenericInfo::FocusItems() { StartCoroutine(FocusListToTop(listParent)); }

namespace {

// Looks for the scroll view on the content's direct parent. With no content, no parent or no
// scroll view there, nothing changes.
void SetMovement(const engine::Ref<engine::ui::RectTransform>& content, engine::ui::ScrollRect::MovementType type) {
    engine::ui::RectTransform* rect = content.get();
    engine::SceneObject* view = rect ? rect->gameObject().parent() : nullptr;
    if (auto* scroll = view ? view->GetComponent<engine::ui::ScrollRect>() : nullptr) scroll->movementType = type;
}

} // namespace

// The reference is taken by value, so the suspended routine keeps its own copy and does not depend
// on the caller's.
engine::Routine FocusListToTop(engine::Ref<engine::ui::RectTransform> content) {
    using Movement = engine::ui::ScrollRect::MovementType;
    SetMovement(content, Movement::Unrestricted);
    co_await engine::NextFrame();
    SetMovement(content, Movement::Elastic);
    engine::ui::Canvas::ForceUpdateCanvases();
    // Looked up again after the wait, because the content may have gone during that frame.
    if (engine::ui::RectTransform* rect = content.get()) rect->anchoredPosition.y = 0;
}

} // namespace game
