/*
 * Runs the one-list mail box on the row building it shares with UIPopupInbox2. Opening rebuilds
 * the rows before scrolling to the top, and the number of rows made decides whether the no-mail
 * text shows. Both ways of closing pass through baseClose, so a refused close leaves the main
 * screen untouched.
 */
#include "game/ui/mail/UIPopupInbox.h"

#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/outgame/OutgameControllerMail.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/popup/UIPopupGenericInfo.h"

namespace game {

// The search includes inactive objects, so the popup is found even before its first opening; the
// result is stored for later calls.
UIPopupInbox* UIPopupInbox::Instance() {
    if (UIPopupInbox* stored = instance_.get()) return stored;
    if (UIPopupInbox* found = engine::FindObjectOfType<UIPopupInbox>(true)) {
        instance_ = engine::Ref<UIPopupInbox>(*found);
        return found;
    }
    return nullptr;
}

void UIPopupInbox::Awake() { instance_ = engine::Ref<UIPopupInbox>(*this); }

void UIPopupInbox::OnOpen() {
    Refresh();
    StartCoroutine(FocusListToTop(listParentTransform));
    UIPopup::OnOpen();
}

void UIPopupInbox::Refresh() {
    const int made = UIPopupInbox2::RebuildPostRows(listParentTransform, listItemPostPrefab);
    // Mails that have all run out give 0 rows and show the text too.
    if (engine::SceneObject* none = noItemText.get(); none && none->activeSelf() != (made == 0)) none->SetActive(made == 0);
}

void UIPopupInbox::OnReceiveAllButtonClick() { OutgameMail::RequestAttachedItemAll(); }

bool UIPopupInbox::baseClose() {
    if (!CanClose()) return false;
    UIPopup::Close();
    if (engine::ui::ScrollRect* view = scrollRect.get()) view->SetVerticalNormalizedPosition(0);
    return true;
}

void UIPopupInbox::Close() {
    if (!baseClose()) return;
    if (UIViewMain* view = UIViewMain::Instance()) {
        view->Refresh();
        view->ShowRightTopContent();
    }
}

void UIPopupInbox::CloseWithOutShowRightTopContent() {
    if (!baseClose()) return;
    if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
}

} // namespace game
