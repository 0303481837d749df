/*
 * Asks a new player for a first nickname and reports the success to whoever opened the popup.
 * OpenWithValues is the real entry: it goes on only if the backend's request flag is set, then
 * keeps the success action for later. While the player types, the text is checked against the
 * shared nickname rules, which drives both the Create button and the rule line. A press passes the
 * name to the connected createNickName, and its completion runs the stored action.
 */
#include "game/ui/account/UIPopupNicknameCreate.h"

#include "engine/SceneObject.h"
#include "engine/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/model/NicknameRules.h"
#include "game/shell/AnalyticsController.h"
#include "game/shell/Debug.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"

namespace game {

// ---- layout --------------------------------------------------------------------------------------------
// Title, the name field with its placeholder over it, the broken rule under it, and Create.
UIPopupNicknameCreate& BuildUIPopupNicknameCreate(engine::SceneObject& canvas) {
    using namespace layout;
    auto& popup = PopupRoot<UIPopupNicknameCreate>(canvas, "Nickname Create Popup", {1000, 560});
    engine::SceneObject* o = &popup.gameObject();
    Label("Title Text", o, {900, 90}, {0, 190}, 48).SetText(UiText("title_nickname_create"));
    engine::ui::InputField& field = TextField("Nickname Field", o, {760, 110}, {0, 30});
    field.characterLimit = 12;
    field.onValueChanged.AddListener(popup, [&popup](const std::string& t) { popup.OnValueChange(t); });
    field.onEndEdit.AddListener(popup, [&popup](const std::string& t) { popup.OnEditFinish(t); });
    popup.textField = engine::Ref<engine::ui::InputField>(field);
    engine::ui::Text& placeholder =
        Label("Placeholder", &field.gameObject(), {720, 110}, {}, 40, engine::ui::TextAnchor::MiddleLeft);
    placeholder.color = engine::Color{0.4f, 0.4f, 0.4f, 1};
    // The placeholder covers the whole field, so it has to let the pointer through or a tap would
    // not reach the input.
    placeholder.raycastTarget = false;
    popup.placeHolderText = engine::Ref<engine::ui::Text>(placeholder);
    engine::ui::Text& rule = Label("Rule Text", o, {900, 50}, {0, -70}, 28);
    rule.color = engine::Color{1, 0.45f, 0.4f, 1};
    popup.ruleText = engine::Ref<engine::ui::Text>(rule);
    engine::ui::Button& create = TextButton("Create Button", o, {0, -180}, UiText("button_nickname_create"));
    create.onClick.AddListener(popup, [&popup] { popup.OnCreateButton(); });
    popup.createButton = engine::Ref<engine::ui::Button>(create);
    o->SetActive(false);
    return popup;
}

// ---- behaviour -----------------------------------------------------------------------------------------
bool UIPopupNicknameCreate::HasOnlyNameCharacters(std::string_view text) { return nickname::HasOnlyNameCharacters(text); }

bool UIPopupNicknameCreate::IsAllowedNickname(std::string_view text) { return nickname::IsAllowedNickname(text); }

// The order of the checks picks the message: "a!" breaks both rules and gets the bad character
// key, while "ab" gets the too short key. Testing characters first also means broken UTF-8 is
// rejected before its length matters. Empty text returns no key although it is not allowed, so an
// untouched field shows no error while Create stays disabled.
std::string UIPopupNicknameCreate::BrokenNicknameRule(std::string_view text) {
    if (text.empty()) return {};
    if (!HasOnlyNameCharacters(text)) return "message_nickname_bad_character";
    if (engine::utf8::Length(text) < 3) return "message_nickname_too_short";
    return {};
}

void UIPopupNicknameCreate::Open() {
    Debug::LogWarning("UIPopupNicknameCreate shouldn't be open without parameters");
}

void UIPopupNicknameCreate::OpenWithValues(Action onSucessAction) {
    // Calling the function uses up the request, so it must run once per attempt and before
    // anything is shown; a second call without a new request returns here. The first test is
    // needed because calling an empty std::function throws.
    if (!takeFirstNicknameRequest || !takeFirstNicknameRequest()) return;
    // Calls the base version by name, since this class's own Open only logs a warning.
    UIPopup::Open();
    if (AnalyticsController* analytics = AnalyticsController::Instance())
        analytics->SingleEventPush(AnalyticsController::EVENTNAME::nickname_event);
    onSucess = std::move(onSucessAction);
    // Nothing has been typed yet, so Create starts disabled and OnValueChange enables it at the
    // first allowed name.
    if (engine::ui::Button* create = createButton.get()) create->SetInteractable(false);
    SetLabel(placeHolderText, UiText("placehoder_nickname"));
    SetLabel(ruleText, "");
}

void UIPopupNicknameCreate::OnValueChange(const std::string& text) {
    if (engine::ui::Text* placeholder = placeHolderText.get()) placeholder->gameObject().SetActive(false);
    if (engine::ui::Button* create = createButton.get()) create->SetInteractable(IsAllowedNickname(text));
    const std::string broken = BrokenNicknameRule(text);
    SetLabel(ruleText, broken.empty() ? std::string() : UiText(broken));
}

// The counterpart of OnValueChange, which hides the placeholder on every change, even one that
// empties the field. The hint returns only when editing ends with nothing typed.
void UIPopupNicknameCreate::OnEditFinish(const std::string& text) {
    if (!text.empty()) return;
    if (engine::ui::Text* placeholder = placeHolderText.get()) placeholder->gameObject().SetActive(true);
}

void UIPopupNicknameCreate::OnCreateButton() {
    const engine::ui::InputField* field = textField.get();
    if (!field || isOpening || isClosing) return;
    const std::string name = field->text();
    // the button is disabled for such a text; a press from code is refused the same way
    if (!IsAllowedNickname(name)) return;
    if (!createNickName) {
        Debug::LogWarning("UIPopupNicknameCreate: no backend connected to set the name");
        return;
    }
    // The completion may run after the popup is gone, so it holds a Ref and checks it instead of
    // capturing this. The analytics event is sent either way; only the stored action depends on
    // the popup still being there.
    engine::Ref<UIPopupNicknameCreate> self(this);
    createNickName(name, [self] {
        if (AnalyticsController* analytics = AnalyticsController::Instance())
            analytics->SingleEventPush(AnalyticsController::EVENTNAME::firstplay_event);
        if (UIPopupNicknameCreate* popup = self.get(); popup && popup->onSucess) popup->onSucess();
    });
}

} // namespace game
