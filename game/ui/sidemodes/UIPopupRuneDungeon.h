// The rune dungeon's lobby: the day's entries, the floor chosen among the unlocked ones, and its battle,
// sweep and next-floor unlock buttons. The backend decides every entry, price and unlock.
#pragma once

#include <cstdint>

#include "engine/Ref.h"
#include "game/ui/main/RightTopContent.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Button;
class Text;
} // namespace engine::ui

namespace game {

class UIPopupRuneDungeon : public UIPopup {
public:
    engine::Ref<engine::ui::Text> infoText, floorText;
    engine::Ref<engine::ui::Button> battleButton, sweepButton, unlockButton, previousButton, nextButton;
    /// The floor the buttons act on; the highest unlocked one when the lobby opens.
    int32_t selectedFloor = 1;

    void Open() override;
    /// Its close button and the back key both bring the main screen's right-top menus back.
    void Close() override { CloseShowingRightTopContent(*this); }
    void Refresh() override;
    void OnPreviousFloorButtonClicked();
    void OnNextFloorButtonClicked();
    /// Stores the floor and starts its run (500 ms click guard).
    void OnBattleButtonClicked();
    /// One run of the selected floor, which must be cleared.
    void OnSweepButtonClicked();
    /// Unlocks the floor after the highest unlocked one.
    void OnUnlockButtonClicked();

private:
    int32_t FloorCount() const;
    double lastBattleClick = -1000;
};

} // namespace game
