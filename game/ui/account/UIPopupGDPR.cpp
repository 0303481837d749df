/*
 * Builds the privacy consent popup and holds the sign-in until the player agrees. The agreement
 * box flips isAgree, which decides whether OK can be pressed, and OK runs setGDPRAgree and then
 * closes the popup. The caller must connect setGDPRAgree before OK is pressed, or the popup closes
 * with just a warning in the log.
 */
#include "game/ui/account/UIPopupGDPR.h"

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/outgame/PageOpenController.h"
#include "game/shell/Debug.h"
#include "game/shell/UrlList.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"

namespace game {

// ---- layout --------------------------------------------------------------------------------------------
// Title, the consent text, the agreement box, the privacy link and OK.
UIPopupGDPR& BuildUIPopupGDPR(engine::SceneObject& canvas) {
    using namespace layout;
    auto& popup = PopupRoot<UIPopupGDPR>(canvas, "GDPR Popup", {1200, 800});
    engine::SceneObject* o = &popup.gameObject();
    Label("Title Text", o, {1100, 90}, {0, 320}, 48).SetText(UiText("title_gdpr"));
    Label("Content Text", o, {1100, 300}, {0, 120}, 34, engine::ui::TextAnchor::UpperLeft)
        .SetText(UiText("message_gdpr"));
    Checkbox("Agree Check Box", o, {-500, -100}, UiText("gdpr_agree"))
        .onValueChanged.AddListener(popup, [&popup](bool) { popup.OnCheckBoxClicked(); });
    engine::ui::Text* label = nullptr;
    LabelledButton("Privacy Link Button", o, {-200, -320}, label)
        .onClick.AddListener(popup, [&popup] { popup.OnLinkButtonClicked(); });
    label->SetText(UiText("button_privacy_policy"));
    label->fontSize = 32;
    engine::ui::Button& ok = TextButton("OK Button", o, {200, -320}, UiText("button_common_ok"));
    ok.onClick.AddListener(popup, [&popup] { popup.OnOkButtonClicked(); });
    popup.okButton = engine::Ref<engine::ui::Button>(ok);
    o->SetActive(false);
    return popup;
}

// ---- behaviour -----------------------------------------------------------------------------------------
void UIPopupGDPR::Open() {
    UIPopup::Open();
    // The builder does not set the state of OK, so it is set on opening: with isAgree at its
    // initial false the button starts disabled.
    if (engine::ui::Button* ok = okButton.get()) ok->SetInteractable(isAgree);
}

void UIPopupGDPR::OnCheckBoxClicked() {
    // The state is flipped and not read from the box: one change gives true, a second gives false
    // again. The two agree only if they start alike and each change of the box calls this once.
    isAgree = !isAgree;
    if (engine::ui::Button* ok = okButton.get()) ok->SetInteractable(isAgree);
}

void UIPopupGDPR::OnLinkButtonClicked() {
    // A link may not exist, so the result is tested before it is dereferenced.
    if (auto url = UrlList::GetLinkByEnum(UrlList::ProbabilityType::PrivacyPolicy))
        PageOpenController::OpenPage(*url);
    else
        Debug::LogWarning("UIPopupGDPR: no privacy page for the language");
}

void UIPopupGDPR::OnOkButtonClicked() {
    // Clicks during the opening or closing are dropped, so a second click while the popup closes
    // does not run setGDPRAgree again. isAgree is checked here too, independently of the button's
    // state.
    if (isOpening || isClosing || !isAgree) return;
    if (setGDPRAgree)
        setGDPRAgree();
    else
        Debug::LogWarning("UIPopupGDPR: no sign-in connected to continue");
    Close();
}

} // namespace game
