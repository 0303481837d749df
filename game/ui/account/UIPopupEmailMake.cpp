/*
 * Builds the registration popup, checks its three fields and asks the backend to create the
 * account. The same two checks serve the submit event of each field and the Create button, and
 * they write their result to one shared error line. The callback given to OpenWithValues gets the
 * new address and password after a success, or two empty texts when the player closes the popup.
 * CloseOnly exists so that the success path can close without also sending that empty answer.
 */
#include "game/ui/account/UIPopupEmailMake.h"

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/AccountRequests.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/Debug.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"

namespace game {

// ---- layout --------------------------------------------------------------------------------------------
// Title, the address, password and repeated password, the error line, Create and Close.
UIPopupEmailMake& BuildUIPopupEmailMake(engine::SceneObject& canvas) {
    using namespace layout;
    auto& popup = PopupRoot<UIPopupEmailMake>(canvas, "Email Make Popup", {1100, 820});
    engine::SceneObject* o = &popup.gameObject();
    Label("Title Text", o, {1000, 90}, {0, 330}, 48).SetText(UiText("title_email_make"));
    engine::ui::InputField& email = TextField("Email Field", o, {860, 100}, {0, 200});
    // The submitted text is ignored; the handlers read the fields themselves, since the password
    // check needs both fields whichever one was submitted.
    email.onSubmit.AddListener(popup, [&popup](const std::string&) { popup.EMail_OnSubmit(); });
    popup.emailField = engine::Ref<engine::ui::InputField>(email);
    engine::ui::InputField& pw = TextField("Password Field", o, {860, 100}, {0, 80});
    pw.contentType = engine::ui::InputField::ContentType::Password;
    pw.onSubmit.AddListener(popup, [&popup](const std::string&) { popup.PW_OnSubmit(); });
    popup.passwordField = engine::Ref<engine::ui::InputField>(pw);
    engine::ui::InputField& pw2 = TextField("Password Again Field", o, {860, 100}, {0, -40});
    pw2.contentType = engine::ui::InputField::ContentType::Password;
    pw2.onSubmit.AddListener(popup, [&popup](const std::string&) { popup.PW2_OnSubmit(); });
    popup.password2Field = engine::Ref<engine::ui::InputField>(pw2);
    engine::ui::Text& error = Label("Error Text", o, {900, 60}, {0, -140}, 30);
    error.color = engine::Color{1, 0.4f, 0.4f, 1};
    popup.errorText = engine::Ref<engine::ui::Text>(error);
    TextButton("Make Button", o, {180, -280}, "Create").onClick.AddListener(popup, [&popup] { popup.MakeEmailButton(); });
    TextButton("Close Button", o, {-180, -280}, UiText("button_common_cancel")).onClick.AddListener(popup, [&popup] { popup.Close(); });
    o->SetActive(false);
    return popup;
}

// ---- behaviour -----------------------------------------------------------------------------------------
namespace {

// A field that is gone reads as an empty text, which lets the checks run without null tests of
// their own.
std::string TextOf(const engine::Ref<engine::ui::InputField>& field) {
    const engine::ui::InputField* f = field.get();
    return f ? f->text() : std::string();
}

void HideLoading() {
    if (OutgameController* c = OutgameController::Instance()) c->HideLoading();
}

} // namespace

void UIPopupEmailMake::Open() { Debug::LogWarning("UIPopupEmailMake: open it with OpenWithValues"); }

void UIPopupEmailMake::OpenWithValues(std::function<void(const std::string&, const std::string&)> onSucess) {
    callback = std::move(onSucess);
    // Clears the error left from an earlier visit, before the popup is shown.
    SetLabel(errorText, {});
    UIPopup::Open();
}

// An empty key clears the line and skips the text lookup.
void UIPopupEmailMake::SetErrorText(const std::string& key) { SetLabel(errorText, key.empty() ? std::string() : NetErrorText(key)); }

// A valid address also clears the error line, whichever check had written to it.
bool UIPopupEmailMake::CheckMakeingEmailAddress(const std::string& text) {
    if (CheckEmail(text)) {
        SetErrorText({});
        return true;
    }
    SetErrorText("POPUP_EmailMake_NeedFixEmailAddress");
    return false;
}

// The first message appears only when both texts are empty. With "abc" and "" the test falls
// through to the comparison and reports a mismatch. Success leaves the error line untouched.
bool UIPopupEmailMake::CheckPassword(const std::string& text0, const std::string& text1) {
    if (text0.empty() && text1.empty()) {
        SetErrorText("POPUP_EmailMake_NeedInputPassword");
        return false;
    }
    if (text0 != text1) {
        SetErrorText("POPUP_EmailMake_NotSomePassword");
        return false;
    }
    return true;
}

void UIPopupEmailMake::EMail_OnSubmit() { CheckMakeingEmailAddress(TextOf(emailField)); }
void UIPopupEmailMake::PW_OnSubmit() { CheckPassword(TextOf(passwordField), TextOf(password2Field)); }
void UIPopupEmailMake::PW2_OnSubmit() { CheckPassword(TextOf(passwordField), TextOf(password2Field)); }

void UIPopupEmailMake::MakeEmailButton() {
    const std::string email = TextOf(emailField), password = TextOf(passwordField);
    // The order matters: the address check clears the line when it passes, so run second it would
    // wipe a password error. A bad address ends the test at once, and its message is not replaced
    // by one about the password.
    if (!CheckMakeingEmailAddress(email) || !CheckPassword(password, TextOf(password2Field))) return;
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    OutgameController* controller = OutgameController::Instance();
    if (!live || !controller) return;
    controller->ShowLoading();
    engine::Ref<UIPopupEmailMake> self(*this);
    game::CreatePlayerWithEmail(
        *live, email, password,
        [self, email, password] {
            if (UIPopupEmailMake* p = self.get()) {
                auto done = p->callback;
                // Close would first run the callback with two empty texts, and the caller would
                // take that for a cancel. Closing before done also means that this popup is on its
                // way out when the caller brings back its own screen.
                p->CloseOnly();
                if (done) done(email, password);
            }
            HideLoading();
        },
        [self](int32_t code) {
            // The popup is not closed on failure and the callback does not run, so the player can
            // correct the entry and try again.
            if (UIPopupEmailMake* p = self.get()) p->NetErrorPopUp(code);
            HideLoading();
        });
}

// The caller may have hidden its own screen while this one was up, as the sign-in popup does, so
// closing must still report back. Two empty texts tell it that no account was made.
void UIPopupEmailMake::Close() {
    auto done = callback;
    CloseOnly();
    if (done) done({}, {});
}

void UIPopupEmailMake::CloseOnly() { UIPopup::Close(); }

} // namespace game
