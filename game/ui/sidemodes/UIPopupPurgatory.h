// Purgatory's lobby: the next floor, the entries left today (the paid ones priced), and the battle and
// one-entry sweep buttons.
#pragma once

#include "engine/Ref.h"
#include "game/ui/main/RightTopContent.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Button;
class Text;
} // namespace engine::ui

namespace game {

class UIPopupPurgatory : public UIPopup {
public:
    engine::Ref<engine::ui::Text> floorText, infoText;
    engine::Ref<engine::ui::Button> battleButton, sweepButton;

    void Open() override;
    /// Its close button and the back key both bring the main screen's right-top menus back.
    void Close() override { CloseShowingRightTopContent(*this); }
    void Refresh() override;
    /// Shown while entries are left and the top floor is not cleared; a paid entry also needs its gems.
    bool CanBattle() const;
    bool CanSweep() const;
    void OnBattleButtonClicked();
    void OnSweepButtonClicked();

private:
    double lastBattleClick = -1000;
};

} // namespace game
