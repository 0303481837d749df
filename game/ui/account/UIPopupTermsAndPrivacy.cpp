/*
 * Builds the terms consent popup and runs it until the player agrees. The two agreement boxes
 * drive a pair of flags that enable OK. The push and night-push boxes are read from their toggles
 * when needed, and they raise alerts carrying today's date. OK either finishes at once or first
 * shows the refusal alert and finishes from its callback. Agree then hands both push choices to
 * the sign-in through setTermsAndPrivacyAgree and closes the popup. That callback must be
 * connected before OK is pressed, or the choices go nowhere.
 */
#include "game/ui/account/UIPopupTermsAndPrivacy.h"

#include <chrono>

#include "engine/Application.h"
#include "engine/Prefs.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/DateText.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/Timer.h"
#include "game/shell/UIManager.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"

namespace game {

// ---- layout --------------------------------------------------------------------------------------------
// Title; the base terms block with the two required agreements; the push and night-push rows; the
// Windows terms block (its own text, shown instead of the other three on the PC edition); OK at the bottom.
namespace {

constexpr engine::Vector2 kPanelSize{1400, 900};
constexpr engine::Vector2 kWindowsPanelSize{1000, 900};
constexpr float kRowX = -560;
// the agreements' lines reach across the panel, so that each reads on one line
constexpr float kAgreementWidth = 1150;

// Widens the label while its left edge stays beside the box. The position is taken as the label's
// centre, so growing the width alone would push text out on both sides. A label 400 wide at x 230
// starts at 30; at 1150 wide its centre moves to 30 + 575 = 605 and it still starts at 30.
engine::ui::Toggle& Agreement(const std::string& name, engine::SceneObject* parent, engine::Vector2 position,
                              const std::string& text) {
    engine::ui::Toggle& toggle = layout::Checkbox(name, parent, position, text);
    if (engine::ui::Text* label = toggle.gameObject().GetComponentInChildren<engine::ui::Text>()) {
        engine::ui::RectTransform* rect = label->rectTransform();
        const float left = rect->anchoredPosition.x - rect->sizeDelta.x / 2;
        rect->sizeDelta.x = kAgreementWidth;
        rect->anchoredPosition.x = left + kAgreementWidth / 2;
    }
    return toggle;
}

} // namespace

UIPopupTermsAndPrivacy& BuildUIPopupTermsAndPrivacy(engine::SceneObject& canvas) {
    using namespace layout;
    auto& popup = PopupRoot<UIPopupTermsAndPrivacy>(canvas, "Terms And Privacy Popup", kPanelSize);
    engine::SceneObject* o = &popup.gameObject();
    Label("Title Text", o, {1200, 90}, {0, 380}, 48).SetText(UiText("title_terms_and_privacy"));

    engine::SceneObject* base = &Box("Base Terms", o, {1300, 260}, {0, 170}).gameObject();
    popup.baseTermsBlock = engine::Ref<engine::SceneObject>(base);
    Agreement("Terms Check Box", base, {kRowX, 60}, UiText("terms_agree_service"))
        .onValueChanged.AddListener(popup, [&popup](bool) { popup.OnCheckBoxClicked(); });
    Agreement("Privacy Check Box", base, {kRowX, -60}, UiText("terms_agree_privacy"))
        .onValueChanged.AddListener(popup, [&popup](bool) { popup.OnCheckBox2Clicked(); });

    engine::ui::Toggle& push = Agreement("Push Check Box", o, {kRowX, -40}, UiText("terms_agree_push"));
    push.onValueChanged.AddListener(popup, [&popup](bool) { popup.OnCheckBoxPushNoticeClick(); });
    popup.pushNoticeCheckBox = engine::Ref<engine::ui::Toggle>(push);
    popup.pushNoticeRow = engine::Ref<engine::SceneObject>(push.gameObject());
    engine::ui::Toggle& night = Agreement("Night Push Check Box", o, {kRowX, -160}, UiText("terms_agree_push_night"));
    night.onValueChanged.AddListener(popup, [&popup](bool) { popup.OnCheckBoxPushNoticeNightClick(); });
    popup.pushNoticeNightCheckBox = engine::Ref<engine::ui::Toggle>(night);
    popup.pushNoticeNightRow = engine::Ref<engine::SceneObject>(night.gameObject());

    engine::SceneObject* windows = &Box("Windows Terms", o, {900, 560}, {0, 40}).gameObject();
    popup.windowsTermsBlock = engine::Ref<engine::SceneObject>(windows);
    // These boxes call the same two handlers as the base block, so both layouts feed one pair of
    // flags. Open shows just one of the blocks; boxes of both in use together would flip the same
    // flag twice.
    Checkbox("Windows Terms Check Box", windows, {-380, 120}, UiText("terms_agree_service"))
        .onValueChanged.AddListener(popup, [&popup](bool) { popup.OnCheckBoxClicked(); });
    Checkbox("Windows Privacy Check Box", windows, {-380, -20}, UiText("terms_agree_privacy"))
        .onValueChanged.AddListener(popup, [&popup](bool) { popup.OnCheckBox2Clicked(); });

    engine::ui::Button& ok = TextButton("OK Button", o, {0, -360}, UiText("button_common_ok"));
    ok.onClick.AddListener(popup, [&popup] { popup.OnOkButtonClicked(); });
    popup.okButton = engine::Ref<engine::ui::Button>(ok);
    o->SetActive(false);
    return popup;
}

// ---- behaviour -----------------------------------------------------------------------------------------
std::string UIPopupTermsAndPrivacy::TodayText() {
    // the device's own clock: the server time is not known before the sign-in
    const auto now = std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now());
    // The offset is added before the cut to whole days, so the day changes at local midnight. At
    // +9 hours, 20:30 UTC becomes 05:30 of the next day and that day is printed. The local day
    // count is then wrapped as sys_days only because FormatDate takes that type.
    const LocalTime local{now.time_since_epoch() + Timer::LocalOffset(LocalTime{now.time_since_epoch()})};
    return datetext::FormatDate(std::chrono::sys_days{std::chrono::floor<std::chrono::days>(local).time_since_epoch()});
}

// The editor counts as not Windows even when it runs there, so it shows the base layout with the
// push rows.
bool UIPopupTermsAndPrivacy::IsWindowsBuild() const {
    return !ApplicationEx::isEditor() && ApplicationEx::platform() == APP_PLATFORM::Windows;
}

bool UIPopupTermsAndPrivacy::PushOn() const {
    const engine::ui::Toggle* push = pushNoticeCheckBox.get();
    return push && push->isOn();
}

// Chooses the layout on each opening. The panel size changes for Windows alone; elsewhere it keeps
// the size given at build time. The last step sets OK from the flags, since no box event has done
// so on a first opening.
void UIPopupTermsAndPrivacy::Open() {
    UIPopup::Open();
    const bool windows = IsWindowsBuild();
    auto show = [](const engine::Ref<engine::SceneObject>& block, bool shown) {
        if (engine::SceneObject* b = block.get()) b->SetActive(shown);
    };
    show(baseTermsBlock, !windows);
    show(pushNoticeRow, !windows);
    show(pushNoticeNightRow, !windows);
    show(windowsTermsBlock, windows);
    if (windows)
        if (auto* rect = gameObject().GetComponent<engine::ui::RectTransform>()) rect->sizeDelta = kWindowsPanelSize;
    RefreshOkButton();
}

void UIPopupTermsAndPrivacy::RefreshOkButton() {
    if (engine::ui::Button* ok = okButton.get()) ok->SetInteractable(isAgree && isAgree2);
}

// The flag is flipped, not read from the toggle. It matches its box only while both start out
// equal and each change of the box raises exactly one event.
void UIPopupTermsAndPrivacy::OnCheckBoxClicked() {
    isAgree = !isAgree;
    RefreshOkButton();
}

void UIPopupTermsAndPrivacy::OnCheckBox2Clicked() {
    isAgree2 = !isAgree2;
    RefreshOkButton();
}

// Without a UIManager no alert appears and onOk is dropped uncalled, so a caller must not count on
// it running.
void UIPopupTermsAndPrivacy::ShowPushAlert(const char* key, std::function<void()> onOk) {
    // over the sign-in's loading and fade, where this popup stands
    if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(Format(UiText(key), TodayText()), std::move(onOk), {}, true);
}

void UIPopupTermsAndPrivacy::OnCheckBoxPushNoticeClick() {
    if (PushOn()) {
        ShowPushAlert("message_push_agree");
        return;
    }
    // Night push may not stay on without push. The night handler acts only when its own box is on,
    // so clearing it here can't switch push on again.
    if (engine::ui::Toggle* night = pushNoticeNightCheckBox.get()) night->SetIsOn(false);
    ShowPushAlert("message_push_disagree");
    // Remembers that the refusal was announced, so that OK does not show the same alert a second
    // time.
    isShowMessage_push_disagree = true;
}

void UIPopupTermsAndPrivacy::OnCheckBoxPushNoticeNightClick() {
    const engine::ui::Toggle* night = pushNoticeNightCheckBox.get();
    if (night && night->isOn())
        if (engine::ui::Toggle* push = pushNoticeCheckBox.get()) push->SetIsOn(true);
}

void UIPopupTermsAndPrivacy::OnOkButtonClicked() {
    // Ignores presses while the popup is opening or closing, so one consent can't be given twice
    // during the closing.
    if (isOpening || isClosing) return;
    if (IsWindowsBuild() || PushOn() || isShowMessage_push_disagree) {
        Agree();
        return;
    }
    // Reached with push off and no refusal alert shown yet, which is the case when the push box
    // was never touched. The flag is set before the alert, so another press of OK goes straight to
    // Agree.
    if (engine::ui::Toggle* night = pushNoticeNightCheckBox.get()) night->SetIsOn(false);
    isShowMessage_push_disagree = true;
    engine::Ref<UIPopupTermsAndPrivacy> self(this);
    ShowPushAlert("message_push_disagree", [self] {
        // The alert can outlast this popup, so the callback holds a Ref and looks it up again.
        // CanClose is asked at that moment because the popup's state may have changed while the
        // alert stood open.
        if (UIPopupTermsAndPrivacy* popup = self.get(); popup && popup->CanClose()) popup->Agree();
    });
}

void UIPopupTermsAndPrivacy::Agree() {
    // Stores 0 whichever way the boxes stand; the choices themselves leave only as the callback's
    // arguments.
    engine::Prefs::SetInt(kPushNoticeKey, 0);
    const bool push = PushOn();
    const engine::ui::Toggle* night = pushNoticeNightCheckBox.get();
    const bool nightPush = night && night->isOn();
    if (setTermsAndPrivacyAgree)
        setTermsAndPrivacyAgree(push, nightPush);
    else
        Debug::LogWarning("UIPopupTermsAndPrivacy: no sign-in connected to continue");
    Close();
}

} // namespace game
