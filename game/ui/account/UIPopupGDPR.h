// The European privacy consent of the sign-in: one agreement, a link to the privacy page, and OK.
#pragma once

#include <functional>

#include "engine/Ref.h"
#include "game/ui/popup/UIPopup.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
}

namespace game {

class UIPopupGDPR : public UIPopup {
public:
    engine::Ref<engine::ui::Button> okButton;
    bool isAgree = false;

    /// The consent is given: the sign-in chain connects its SetGDPRAgree.
    std::function<void()> setGDPRAgree;

    void Open() override;
    void OnCheckBoxClicked();
    void OnLinkButtonClicked();
    void OnOkButtonClicked();
};

UIPopupGDPR& BuildUIPopupGDPR(engine::SceneObject& canvas);

} // namespace game
