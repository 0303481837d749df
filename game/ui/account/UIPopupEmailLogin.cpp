/*
 * Builds the e-mail sign-in popup and carries the player from typed address and password to the
 * backend's answer. OpenWithValues stores the success callback and shows the popup, Update keeps
 * the sign-in button in step with the fields, and LoginButton settles the guest-data question
 * before LoginEmailStart sends the request. The registration and recovery screens take this
 * popup's place while they are up and hand control back through callbacks. Those callbacks hold a
 * Ref to the popup and test it before use, because the answer comes later.
 */
#include "game/ui/account/UIPopupEmailLogin.h"

#include "engine/Prefs.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/backend/AccountRequests.h"
#include "game/backend/AccountSignInToken.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/Debug.h"
#include "game/shell/UIManager.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"
#include "game/ui/account/UIPopupEmailMake.h"
#include "game/ui/account/UIPopupEmailPasswordFind.h"

namespace game {

// ---- layout --------------------------------------------------------------------------------------------
// Title, the address and password fields, Sign in; below them Create account, Find password and Close.
UIPopupEmailLogin& BuildUIPopupEmailLogin(engine::SceneObject& canvas) {
    using namespace layout;
    auto& popup = PopupRoot<UIPopupEmailLogin>(canvas, "Email Login Popup", {1100, 760});
    engine::SceneObject* o = &popup.gameObject();
    Label("Title Text", o, {1000, 90}, {0, 300}, 48).SetText(UiText("title_email_login"));
    engine::ui::InputField& email = TextField("Email Field", o, {860, 100}, {0, 170});
    popup.emailField = engine::Ref<engine::ui::InputField>(email);
    engine::ui::InputField& password = TextField("Password Field", o, {860, 100}, {0, 50});
    password.contentType = engine::ui::InputField::ContentType::Password;
    popup.passwordField = engine::Ref<engine::ui::InputField>(password);
    // LabelledButton fills this pointer with the text of the button it has just made, so each
    // SetText must follow its own call and come before the next one reuses the variable.
    engine::ui::Text* label = nullptr;
    engine::ui::Button& login = TextButton("Login Button", o, {0, -80}, "Sign in", {500, 100});
    login.onClick.AddListener(popup, [&popup] { popup.LoginButton(); });
    popup.loginButton = engine::Ref<engine::ui::Button>(login);
    LabelledButton("Make Email Button", o, {-340, -250}, label).onClick.AddListener(popup, [&popup] {
        popup.MakeEmailButton();
    });
    label->SetText("Create account");
    LabelledButton("Find Password Button", o, {0, -250}, label).onClick.AddListener(popup, [&popup] {
        popup.FindPasswordButton();
    });
    label->SetText("Find password");
    TextButton("Close Button", o, {340, -250}, UiText("button_common_cancel")).onClick.AddListener(popup, [&popup] { popup.Close(); });
    // The popup starts hidden; OpenWithValues shows it later.
    o->SetActive(false);
    return popup;
}

// ---- behaviour -----------------------------------------------------------------------------------------

void UIPopupEmailLogin::Open() { Debug::LogWarning("UIPopupEmailLogin: open it with OpenWithValues"); }

void UIPopupEmailLogin::OpenWithValues(std::function<void()> onSucess) {
    const std::string stored = engine::Prefs::GetString("WINEM");
    // With no stored address the field keeps whatever it already holds, so an earlier entry is not
    // wiped by an empty text.
    if (engine::ui::InputField* field = emailField.get(); field && !stored.empty()) field->SetText(stored);
    onSucessCallback = std::move(onSucess);
    UIPopup::Open();
}

// Called from Update, so the button follows the fields without any change listeners on them.
void UIPopupEmailLogin::CheckInputField() {
    engine::ui::Button* button = loginButton.get();
    const engine::ui::InputField* email = emailField.get();
    const engine::ui::InputField* password = passwordField.get();
    if (!button || !email || !password) return;
    const std::string& pw = password->text();
    // A password of blanks only counts as none: find_first_not_of returns npos for an empty text
    // and for three spaces, but 1 for " a". The text is only tested here; LoginEmailStart sends it
    // untrimmed.
    const bool blank = pw.find_first_not_of(" \t\r\n") == std::string::npos;
    button->SetInteractable(CheckEmail(email->text()) && !blank);
}

void UIPopupEmailLogin::LoginButton() {
    OutgameController* controller = OutgameController::Instance();
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!controller || !live) return;
    controller->ShowLoading();
    // an account the e-mail account already covers, or one signed in through it, has nothing to carry over
    if (live->IsEmailLinked() || AccountSignInToken::signedInWithToken) return LoginEmailStart(false);
    // Both answers lead to a sign-in and differ only in the flag: the first callback passes true,
    // the second false. LoginEmailStart reads the fields when the answer comes, not when the
    // button was pressed.
    engine::Ref<UIPopupEmailLogin> self(*this);
    if (UIManager* ui = UIManager::Instance())
        ui->ShowAlert(
            UiText("AccountConnect_GuestDataOverwrite_Text"),
            [self] {
                if (UIPopupEmailLogin* p = self.get()) p->LoginEmailStart(true);
            },
            [self] {
                if (UIPopupEmailLogin* p = self.get()) p->LoginEmailStart(false);
            },
            true);
}

void UIPopupEmailLogin::LoginEmailStart(bool isCorverData) {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    const engine::ui::InputField* email = emailField.get();
    const engine::ui::InputField* password = passwordField.get();
    if (!live || !email || !password) return;
    engine::Ref<UIPopupEmailLogin> self(*this);
    // Shared by the success and failure paths. It looks the controller up again when it runs and
    // does not depend on the popup, so the loading display goes away even if the popup is gone by
    // then.
    auto hideLoading = [] {
        if (OutgameController* c = OutgameController::Instance()) c->HideLoading();
    };
    game::LoginWIthEmail(
        *live, email->text(), password->text(), isCorverData,
        [self, hideLoading] {
            hideLoading();
            UIPopupEmailLogin* p = self.get();
            // Nothing here closes the popup after a successful sign-in; what happens next is up to
            // the callback.
            if (p && p->onSucessCallback) p->onSucessCallback();
        },
        [self, hideLoading](int32_t code) {
            hideLoading();
            if (UIPopupEmailLogin* p = self.get()) p->NetErrorPopUp(code);
        });
}

// Does nothing until findPopup is assigned, which the builder leaves to other code. The popup is
// deactivated and not closed, so its fields and onSucessCallback are still there on return.
void UIPopupEmailLogin::FindPasswordButton() {
    UIPopupEmailPasswordFind* find = findPopup.get();
    if (!find) return;
    gameObject().SetActive(false);
    engine::Ref<UIPopupEmailLogin> self(*this);
    find->OpenWithValues([self](const std::string& address) {
        UIPopupEmailLogin* p = self.get();
        if (!p) return;
        // The recovery screen reports an empty address when the player closes it without sending;
        // the field then stays as it was, but the popup must still be shown again.
        if (engine::ui::InputField* field = p->emailField.get(); field && !address.empty()) field->SetText(address);
        p->gameObject().SetActive(true);
    });
}

void UIPopupEmailLogin::MakeEmailButton() {
    UIPopupEmailMake* make = makePopup.get();
    if (!make) return;
    gameObject().SetActive(false);
    engine::Ref<UIPopupEmailLogin> self(*this);
    make->OpenWithValues([self](const std::string& address, const std::string& password) {
        UIPopupEmailLogin* p = self.get();
        if (!p) return;
        // Two empty texts mean the registration was closed, so the fields are left alone. After a
        // registration both are filled in, and the player still has to press the sign-in button.
        if (!address.empty() && !password.empty()) {
            if (engine::ui::InputField* field = p->emailField.get()) field->SetText(address);
            if (engine::ui::InputField* field = p->passwordField.get()) field->SetText(password);
        }
        p->gameObject().SetActive(true);
    });
}

} // namespace game
