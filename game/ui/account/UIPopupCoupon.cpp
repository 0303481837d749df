/*
 * A typed code is normalised by RedeemForm, checked against the live state and passed to the
 * redeemCoupon callback, which whoever opens the screen must have set. Success comes back through
 * a second callback that closes the popup. Closing by any route goes through the Close override,
 * so the field is empty at the next opening.
 */
#include "game/ui/account/UIPopupCoupon.h"

#include "engine/SceneObject.h"
#include "engine/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/shell/Debug.h"
#include "game/shell/UIManager.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"

namespace game {

// ---- layout --------------------------------------------------------------------------------------------
// Title, the code field, Accept and Close.
UIPopupCoupon& BuildUIPopupCoupon(engine::SceneObject& canvas) {
    using namespace layout;
    auto& popup = PopupRoot<UIPopupCoupon>(canvas, "Coupon Popup", {1000, 520});
    engine::SceneObject* o = &popup.gameObject();
    Label("Title Text", o, {900, 90}, {0, 170}, 48).SetText(UiText("title_coupon"));
    engine::ui::InputField& field = TextField("Coupon Field", o, {760, 100}, {0, 40});
    // Well above the 12 characters of the dashed form, so longer codes can be typed as well.
    field.characterLimit = 32;
    popup.textField = engine::Ref<engine::ui::InputField>(field);
    TextButton("Accept Button", o, {180, -150}, "OK").onClick.AddListener(popup, [&popup] { popup.OnAcceptButton(); });
    TextButton("Close Button", o, {-180, -150}, UiText("button_common_cancel")).onClick.AddListener(popup, [&popup] { popup.Close(); });
    // Built hidden, once the widgets and listeners are in place.
    o->SetActive(false);
    return popup;
}

// ---- behaviour -----------------------------------------------------------------------------------------

std::optional<std::string> UIPopupCoupon::RedeemForm(const std::string& typed) {
    // Length counts characters while size() counts bytes. Requiring 10 of both limits the dashed
    // form to single-byte text, so the byte offsets below cannot cut a character in half:
    // "abcdefghij" becomes "abc-defg-hij".
    const size_t length = engine::utf8::Length(typed);
    if (length == 10 && typed.find('-') == std::string::npos && typed.size() == 10)
        return typed.substr(0, 3) + "-" + typed.substr(3, 4) + "-" + typed.substr(7, 3);
    // Anything else of three characters or more is passed on exactly as typed.
    if (length <= 2) return std::nullopt;
    return typed;
}

void UIPopupCoupon::OnAcceptButton() {
    engine::ui::InputField* field = textField.get();
    if (!field) return;
    const std::string typed = field->text();
    UIManager* ui = UIManager::Instance();
    const auto code = RedeemForm(typed);
    if (!code) {
        if (ui) ui->ShowAlert(UiText("message_coupon_failed"));
        return;
    }
    // The two differ only when RedeemForm added dashes, so the already-used test applies to
    // ten-character codes alone.
    if (*code != typed) {
        const ServerNetworkManager* live = ServerNetworkManager::Instance();
        if (live && live->isUsedYT10Coupon) {
            if (ui) ui->ShowAlert(UiText("message_coupon_yt_already_use"));
            return;
        }
        // The player sees the code in the form that is sent, and no change listener is called.
        field->SetTextWithoutNotify(*code);
    }
    if (!redeemCoupon) {
        Debug::LogWarning("UIPopupCoupon: no coupon redemption connected");
        return;
    }
    // The answer may arrive after the popup is gone, so the callback holds a Ref and looks it up
    // instead of capturing `this`.
    engine::Ref<UIPopupCoupon> self(*this);
    redeemCoupon(*code, [self] {
        if (UIPopupCoupon* p = self.get()) p->Close();
    });
}

// The Close button and a successful redemption both end here. The field is cleared before the base
// class closes the screen.
void UIPopupCoupon::Close() {
    if (engine::ui::InputField* field = textField.get()) field->SetTextWithoutNotify("");
    UIPopup::Close();
}

} // namespace game
