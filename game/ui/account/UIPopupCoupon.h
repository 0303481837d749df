// Coupon code entry.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Ref.h"
#include "game/ui/popup/UIPopup.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class InputField;
}

namespace game {

class UIPopupCoupon : public UIPopup {
public:
    engine::Ref<engine::ui::InputField> textField;
    /// Redeems a code (the controller's coupon redemption); success clears the field and closes the screen.
    std::function<void(const std::string& code, std::function<void()> onSuccess)> redeemCoupon;

    /// The code to redeem for what was typed: ten characters without "-" become "abc-defg-hij"; none when
    /// the code is too short (two characters or fewer).
    static std::optional<std::string> RedeemForm(const std::string& typed);
    void OnAcceptButton();
    void Close() override;
};

UIPopupCoupon& BuildUIPopupCoupon(engine::SceneObject& canvas);

} // namespace game
