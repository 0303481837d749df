/*
 * Builds the password recovery popup and sends the typed address to the backend. Update allows the
 * send button only while the address passes CheckEmail. After a successful request an alert comes
 * first, and only its confirmation closes the popup and passes the address to the callback.
 * Closing by hand runs the same callback with an empty text, so the caller can bring its own
 * screen back either way.
 */
#include "game/ui/account/UIPopupEmailPasswordFind.h"

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/backend/AccountRequests.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/Debug.h"
#include "game/shell/UIManager.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"

namespace game {

// ---- layout --------------------------------------------------------------------------------------------
// Title, the address field, Send and Close.
UIPopupEmailPasswordFind& BuildUIPopupEmailPasswordFind(engine::SceneObject& canvas) {
    using namespace layout;
    auto& popup = PopupRoot<UIPopupEmailPasswordFind>(canvas, "Email Password Find Popup", {1100, 560});
    engine::SceneObject* o = &popup.gameObject();
    Label("Title Text", o, {1000, 90}, {0, 200}, 48).SetText(UiText("title_password_find"));
    popup.emailField = engine::Ref<engine::ui::InputField>(TextField("Email Field", o, {860, 100}, {0, 60}));
    engine::ui::Text* label = nullptr;
    // The button is made through LabelledButton, which hands back its text in label, so the
    // caption can be set only after this call.
    engine::ui::Button& send = LabelledButton("Send Button", o, {180, -160}, label);
    send.onClick.AddListener(popup, [&popup] { popup.PasswordFindButtonClick(); });
    label->SetText("Send");
    popup.sendButton = engine::Ref<engine::ui::Button>(send);
    TextButton("Close Button", o, {-180, -160}, UiText("button_common_cancel")).onClick.AddListener(popup, [&popup] { popup.Close(); });
    o->SetActive(false);
    return popup;
}

// ---- behaviour -----------------------------------------------------------------------------------------

void UIPopupEmailPasswordFind::Open() { Debug::LogWarning("UIPopupEmailPasswordFind: open it with OpenWithValues"); }

void UIPopupEmailPasswordFind::OpenWithValues(std::function<void(const std::string&)> onSucess) {
    callback = std::move(onSucess);
    UIPopup::Open();
}

void UIPopupEmailPasswordFind::Update() {
    const engine::ui::InputField* field = emailField.get();
    // Tested anew on each update, so the button follows the typing without a change listener on
    // the field.
    if (engine::ui::Button* send = sendButton.get(); send && field) send->SetInteractable(CheckEmail(field->text()));
}

void UIPopupEmailPasswordFind::PasswordFindButtonClick() {
    OutgameController* controller = OutgameController::Instance();
    const engine::ui::InputField* field = emailField.get();
    if (!controller || !field) return;
    // A copy, because the address is needed again when the alert is confirmed and the field may
    // hold another text by then.
    const std::string email = field->text();
    controller->ShowLoading();
    engine::Ref<UIPopupEmailPasswordFind> self(*this);
    game::FindPassword(
        email,
        [self, email](const Json&) {
            // The loading display is taken down before the alert appears and whether or not the
            // popup still exists.
            if (OutgameController* c = OutgameController::Instance()) c->HideLoading();
            if (UIManager* ui = UIManager::Instance())
                ui->ShowAlert(NetErrorText("PasswordFind_EmailSend"), [self, email] {
                    // The popup is looked up only when the alert is confirmed, as it may have gone
                    // while the alert was up.
                    UIPopupEmailPasswordFind* p = self.get();
                    if (!p) return;
                    auto done = p->callback;
                    // CloseOnly and not Close: Close would run the callback with an empty text
                    // before the real address is delivered, giving the caller two answers.
                    p->CloseOnly();
                    if (done) done(email);
                });
        },
        [self](const BackendError& error) {
            if (OutgameController* c = OutgameController::Instance()) c->HideLoading();
            // After a failure the popup is not closed and the callback has not run, so another
            // attempt is possible.
            if (UIPopupEmailPasswordFind* p = self.get()) p->NetErrorPopUp(error.code);
        });
}

// The callback is copied first and run after closing. The empty text tells the caller that no
// address is to be taken over; the sign-in popup then keeps its own entry and shows itself again.
void UIPopupEmailPasswordFind::Close() {
    auto done = callback;
    CloseOnly();
    if (done) done({});
}

void UIPopupEmailPasswordFind::CloseOnly() { UIPopup::Close(); }

} // namespace game
