/*
 * Deletion is guarded by a phrase the player must type. Open loads the phrase and locks the
 * confirm button, each edit compares the field with it to unlock or lock the button, and
 * confirming compares once more before the account controller is asked to delete. Open therefore
 * has to run before the typed text is judged, since it supplies the phrase that both comparisons
 * use.
 */
#include "game/ui/account/UIPopupDeleteAccount.h"

#include "engine/Prefs.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/OutgameControllerAccount.h"
#include "game/shell/Format.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"

namespace game {

// ---- layout --------------------------------------------------------------------------------------------
// Title, the guide naming the phrase, the phrase field, Delete and Cancel.
UIPopupDeleteAccount& BuildUIPopupDeleteAccount(engine::SceneObject& parent) {
    using namespace layout;
    engine::ui::RectTransform& root = Box("Delete Account Popup", &parent, {1100, 620});
    Fill(root, kPanel);
    engine::SceneObject* o = &root.gameObject();
    auto& popup = o->AddComponent<UIPopupDeleteAccount>();
    Label("Title Text", o, {1000, 90}, {0, 230}, 48).SetText(UiText("title_delete_account"));
    // The phrase is formatted into the guide from the same text key that Open reads for the
    // comparison.
    Label("Guide Text", o, {1000, 120}, {0, 110}, 30)
        .SetText(Format(UiText("Account_Delete_Guide"), UiText("Account_Delete_TypingText")));
    engine::ui::InputField& field = TextField("Phrase Field", o, {860, 100}, {0, -20});
    // Runs on every edit, so the button locks again as soon as a matching phrase is changed.
    field.onValueChanged.AddListener(popup, [&popup](const std::string& t) { popup.OnValueChanged(t); });
    popup.inputField = engine::Ref<engine::ui::InputField>(field);
    engine::ui::Text* label = nullptr;
    engine::ui::Button& confirm = LabelledButton("Confirm Button", o, {180, -200}, label);
    confirm.onClick.AddListener(popup, [&popup] { popup.OnConfirmButtonClicked(); });
    // Has to come before the cancel button is built, because that call points `label` at its own
    // text.
    label->SetText(UiText("title_delete_account"));
    popup.confirmButton = engine::Ref<engine::ui::Button>(confirm);
    LabelledButton("Cancel Button", o, {-180, -200}, label).onClick.AddListener(popup, [&popup] {
        popup.OnCancelButtonClicked();
    });
    label->SetText(UiText("button_common_cancel"));
    // Hidden until opened; Open then sets the starting state of the field and the button.
    o->SetActive(false);
    return popup;
}

// ---- behaviour -----------------------------------------------------------------------------------------

void UIPopupDeleteAccount::Open() {
    // Kept as a member so that later edits and the confirm tap compare with the phrase read at
    // this opening.
    deleteText = UiText("Account_Delete_TypingText");
    // Clearing this way does not call OnValueChanged, so the next line has to lock the button
    // itself; otherwise it could stay unlocked from an earlier opening.
    if (engine::ui::InputField* field = inputField.get()) field->SetTextWithoutNotify("");
    if (engine::ui::Button* confirm = confirmButton.get()) confirm->SetInteractable(false);
    UIPopup::Open();
}

void UIPopupDeleteAccount::OnValueChanged(const std::string& text) {
    // The match is exact: a different case or an extra space keeps the button locked.
    if (engine::ui::Button* confirm = confirmButton.get()) confirm->SetInteractable(text == deleteText);
}

// The field is read again here, so the request depends on the text present at the tap and not only
// on the button's state.
void UIPopupDeleteAccount::OnConfirmButtonClicked() {
    const engine::ui::InputField* field = inputField.get();
    if (!field || field->text() != deleteText) return;
    OutgameControllerAccount* account = OutgameControllerAccount::Instance();
    const UserModel* user = ServerNetworkManager::LiveUser();
    // With no account controller or no live user there is nothing to delete, and the tap ends
    // without a message; the popup stays open.
    if (!account || !user) return;
    // the flag waits for the backend's yes: a refused deletion leaves every preference as it was
    account->RegistDeletePlayerAccount();
}

} // namespace game
