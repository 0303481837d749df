/*
 * Runs the dialog around an automatic merge: it shows what will be merged, passes OK and cancel on
 * to the callbacks given at opening, and collects the results in a scrolling log. OpenWithValues
 * has to come first, as it stores the callbacks and the starting text. The owner of the run then
 * reports through AddMergeResultLog and ends with AfterMergeComplete or AfterMergeStopped, which
 * bring the OK button back.
 */
#include "game/ui/rune/UIPopupAutoMerge.h"

#include <algorithm>
#include <deque>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/Debug.h"
#include "game/ui/UiText.h"
#include "game/ui/gear/GearRowText.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/rune/RuneText.h"

namespace game {

void UIPopupAutoMerge::Open() { Debug::LogWarning("UIPopupAutoMerge shouldn't be open without parameters"); }

void UIPopupAutoMerge::OpenWithValues(const std::string& titleTextKey, const std::string& textBody, std::function<void()> onOk,
                                      std::function<void()> onCancel) {
    // Called with its class name because this class's own Open only logs a warning and shows
    // nothing.
    UIPopup::Open();
    SetLabel(titleText, UiText(titleTextKey) + " " + UiText("button_merge_auto"));
    // With the line feed that AddMergeResultLog puts in front, these four leave four blank lines
    // between the description and the first result.
    SetLabel(contentText, textBody + "\n\n\n\n");
    FitLog();
    onOkAction = std::move(onOk);
    onCancelAction = std::move(onCancel);
    // Comes last: FocusItems does nothing on an inactive object, and the log's box should have its
    // new height before it is scrolled to the top.
    FocusItems();
}

const std::string& UIPopupAutoMerge::LogText() const {
    // Gives the returned reference something lasting to point to when there is no text object.
    static const std::string none;
    return contentText ? contentText->text : none;
}

void UIPopupAutoMerge::AddMergeResultLog(const std::string& logText) {
    if (!contentText) return;
    const std::string joined = contentText->text + "\n" + logText;
    // only the last lines survive, split at every line feed and carriage return
    std::deque<std::string> pieces;
    std::string piece;
    for (char ch : joined) {
        if (ch == '\n' || ch == '\r') {
            pieces.push_back(std::move(piece));
            // A moved-from string has an unspecified value, so it is emptied before it collects
            // the next line.
            piece.clear();
            // Dropping the oldest line at once keeps the queue at the limit even for a long text.
            // The opening description is part of the same text and is the first to go.
            if (pieces.size() > kLogLines) pieces.pop_front();
        } else {
            piece += ch;
        }
    }
    pieces.push_back(std::move(piece));
    while (pieces.size() > kLogLines) pieces.pop_front();
    std::string text;
    for (size_t i = 0; i < pieces.size(); ++i) text += (i ? "\n" : "") + pieces[i];
    contentText->SetText(text);
    FitLog();
}

void UIPopupAutoMerge::FitLog() {
    engine::ui::RectTransform* box = listParent.get();
    engine::SceneObject* view = box ? box->gameObject().parent() : nullptr;
    auto* viewRect = view ? view->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!box || !contentText || !viewRect) return;
    const float lines = 1 + static_cast<float>(std::count(contentText->text.begin(), contentText->text.end(), '\n'));
    // At font size 26 a line counts as 39 units: 12 lines need 468 and the box keeps the view's
    // 500, while 13 need 507 and make it scroll.
    const float needed = lines * static_cast<float>(contentText->fontSize) * 1.5f;
    box->sizeDelta = {box->sizeDelta.x, std::max<float>(viewRect->sizeDelta.y, needed)};
}

void UIPopupAutoMerge::AfterMergeComplete() {
    gear::ShowButton(okButton, true);
    const std::string done = UiText("message_rune_merge_auto_complete");
    AddMergeResultLog(done);
    if (OutgameController* controller = OutgameController::Instance()) controller->ShowToastInOverFade(done, true);
}

void UIPopupAutoMerge::AfterMergeStopped() { gear::ShowButton(okButton, true); }

// OK, cancel and close share one time stamp, so a tap on one can also hold back a quick tap on
// another.
bool UIPopupAutoMerge::Debounced() { return UIViewMain::BlockIfWithin500(lastResetClickTimeStampMilliseconds); }

void UIPopupAutoMerge::OnOkButton() {
    if (Debounced()) return;
    // Hidden before the action runs: if the action ended the run at once, the button shown again
    // by that would otherwise be hidden for good.
    gear::ShowButton(okButton, false);
    if (onOkAction) onOkAction();
}

void UIPopupAutoMerge::OnCancelButton() {
    if (Debounced()) return;
    gear::ShowButton(okButton, true);
    // Calling an empty std::function throws, hence the test. The dialog itself stays open.
    if (onCancelAction) onCancelAction();
}

void UIPopupAutoMerge::Close() {
    // CanClose is asked first, so a refused close does not reach the shared time stamp.
    if (!CanClose() || Debounced()) return;
    if (onCancelAction) onCancelAction();
    // OpenWithValues does not show OK itself, so it has to be visible again before the dialog goes
    // away.
    gear::ShowButton(okButton, true);
    UIPopup::Close();
}

void UIPopupAutoMerge::FocusItems() {
    if (gameObject().activeInHierarchy()) StartCoroutine(rune::FocusTop(listParent));
}

} // namespace game
