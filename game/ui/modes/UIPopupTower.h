// The tower lobby: the player's floor, what it has gathered and the time left, every floor with its
// players against its places, and the deploy, challenge, retreat and refresh buttons, each refused for
// two seconds after a tower step went through. Closing it stamps the close for the red dot.
#pragma once

#include "engine/Ref.h"
#include "game/ui/main/RightTopContent.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Button;
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

class UIPopupTower : public UIPopup {
public:
    engine::Ref<engine::ui::Text> floorText, collectedText, timeLeftText;
    /// One child per floor, the top floor first.
    engine::Ref<engine::ui::RectTransform> listParent;
    engine::Ref<engine::ui::Button> deployButton, challengeButton, retreatButton, refreshButton;

    void Refresh() override;
    /// Rebuilds the floor rows from the backend client's floors.
    void RefreshFloors();
    void OnDeployButtonClicked();
    void OnChallengeButtonClicked();
    void OnRetreatButtonClicked();
    void OnRefreshButtonClicked();
    /// Its close button and the back key both bring the main screen's right-top menus back.
    void Close() override { CloseShowingRightTopContent(*this); }

protected:
    void OnPopupCloseCompleted() override;

private:
    /// True, with the cooldown toast, while the last tower step is under two seconds old.
    bool InCooldown() const;
};

} // namespace game
