/*
 * Shows a message with up to two buttons and makes sure one way out runs at most one action. The
 * buttons and Close each check the popup's state, start the base close and then run their action.
 * The buttons call UIPopup::Close by its qualified name, because the alert's own Close would run
 * an action of its own on top of the button's.
 */
#include "game/ui/popup/UIPopupAlert.h"

#include "engine/SceneObject.h"
#include "game/shell/Debug.h"
#include "game/ui/UiText.h"

namespace game {

void UIPopupAlert::OpenWithValues(const std::string& text, bool showYesNo, Action onAccept, Action onCancel) {
    UIPopup::Open();
    SetLabel(acceptButtonText, UiText(showYesNo ? "button_common_yes" : "button_common_ok"));
    SetLabel(cancelButtonText, UiText(showYesNo ? "button_common_no" : "button_common_cancel"));
    SetLabel(contentText, text);
    OnAcceptAction = std::move(onAccept);
    OnCancelAction = std::move(onCancel);
}

void UIPopupAlert::Open() { Debug::LogWarning("UIPopupAlert shouldn't be open without parameters"); }

void UIPopupAlert::OnAcceptButton() {
    if (isOpening || isClosing) return;
    UIPopup::Close();
    if (OnAcceptAction) OnAcceptAction();
}

void UIPopupAlert::OnCancelButton() {
    // Tested before the close is asked for, since the base ignores a refused close without telling
    // the caller.
    if (isOpening || isClosing) return;
    UIPopup::Close();
    if (OnCancelAction) OnCancelAction();
}

void UIPopupAlert::Close() {
    // an ignored close (opening, closing) runs nothing, so no action runs twice
    if (!CanClose()) return;
    UIPopup::Close();
    if (OnCancelAction)
        OnCancelAction();
    else if (OnAcceptAction)
        OnAcceptAction();
}

void UIPopupAlert::OnPopupCloseCompleted() { engine::Destroy(gameObject()); }

} // namespace game
