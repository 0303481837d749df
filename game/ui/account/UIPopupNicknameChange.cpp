/*
 * Builds the popup for changing an existing nickname and handles its input. Opening puts the
 * current name in the field and the price on the button. Each edit then goes through the shared
 * name filter and decides whether Change can be pressed. A press hands the field's text to the
 * connected changeNickName callback; nothing here charges gems or stores the name. The builder
 * wires the listeners and leaves the popup inactive.
 */
#include "game/ui/account/UIPopupNicknameChange.h"

#include "engine/SceneObject.h"
#include "engine/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/Debug.h"
#include "game/shell/UIManager.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"
#include "game/ui/account/UIPopupNicknameCreate.h"

namespace game {

// ---- layout --------------------------------------------------------------------------------------------
// Title, the name field, the price with its gem icon, Change and Close.
UIPopupNicknameChange& BuildUIPopupNicknameChange(engine::SceneObject& canvas) {
    using namespace layout;
    auto& popup = PopupRoot<UIPopupNicknameChange>(canvas, "Nickname Change Popup", {1000, 600});
    engine::SceneObject* o = &popup.gameObject();
    Label("Title Text", o, {900, 90}, {0, 210}, 48).SetText(UiText("title_nickname_change"));
    engine::ui::InputField& field = TextField("Nickname Field", o, {760, 110}, {0, 50});
    field.characterLimit = 12;
    field.onValueChanged.AddListener(popup, [&popup](const std::string& t) { popup.OnValueChange(t); });
    popup.textField = engine::Ref<engine::ui::InputField>(field);

    engine::ui::Text* label = nullptr;
    engine::ui::Button& change = LabelledButton("Change Button", o, {180, -180}, label, {320, 110});
    change.onClick.AddListener(popup, [&popup] { popup.OnChangeButton(); });
    popup.changeButton = engine::Ref<engine::ui::Button>(change);
    engine::ui::Image& gem = Fill(Box("Gem Icon", &change.gameObject(), {56, 56}, {-100, 0}), engine::Color::white());
    // The icon lies on top of the button, so it must not take the pointer; a press on the gem has
    // to reach Change underneath.
    gem.raycastTarget = false;
    if (UIManager* ui = UIManager::Instance()) gem.sprite = ui->GetSprite(GameItemType::GEM);
    label->rectTransform()->anchoredPosition = {40, 0};
    // Store this label now: the LabelledButton call for Close reuses the same pointer, and from
    // then on it refers to the Cancel caption. Taken later, the price would be written over that
    // caption.
    popup.changePriceText = engine::Ref<engine::ui::Text>(*label);
    LabelledButton("Close Button", o, {-180, -180}, label, {320, 110}).onClick.AddListener(popup, [&popup] {
        popup.Close();
    });
    label->SetText(UiText("button_common_cancel"));
    o->SetActive(false);
    return popup;
}

// ---- behaviour -----------------------------------------------------------------------------------------
namespace {

// Gives an empty string when there is no live user, so Open shows an empty field and any non-empty
// name counts as different in OnChangeButton.
std::string CurrentNickname() {
    const UserModel* user = ServerNetworkManager::LiveUser();
    return user ? user->NickName : std::string();
}

} // namespace

void UIPopupNicknameChange::Open() {
    UIPopup::Open();
    if (engine::ui::InputField* field = textField.get()) field->SetText(CurrentNickname());
    SetLabel(changePriceText, std::to_string(kPrice));
}

void UIPopupNicknameChange::OnValueChange(const std::string& text) {
    const std::string filtered = OutgameController::KJCFillter(text);
    // Written back only when the filter changed something, and without notifying, because a
    // notification would call this same listener again from inside itself.
    if (engine::ui::InputField* field = textField.get(); field && filtered != text)
        field->SetTextWithoutNotify(filtered);
    // the characters are judged as typed, the length after the filter
    const bool allowed = !filtered.empty() && engine::utf8::Length(filtered) >= 3 &&
                         UIPopupNicknameCreate::HasOnlyNameCharacters(text);
    if (engine::ui::Button* change = changeButton.get()) change->SetInteractable(allowed);
}

void UIPopupNicknameChange::OnChangeButton() {
    const engine::ui::InputField* field = textField.get();
    // Presses during the opening or closing animation state are dropped, so one popup cannot send
    // a request while it is on its way out.
    if (!field || isOpening || isClosing) return;
    const std::string name = field->text();
    if (name == CurrentNickname()) {
        if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("message_nickname_overlap");
        return;
    }
    if (changeNickName)
        changeNickName(name);
    else
        Debug::LogWarning("UIPopupNicknameChange: no backend connected to change the name");
}

} // namespace game
