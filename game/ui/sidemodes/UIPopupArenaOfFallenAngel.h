// The fallen-angel arena's lobby: the two bosses' tabs, the selected boss's entries, keys, score rank and
// reward, its ranking, and the start and one-run sweep buttons.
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

class UIPopupArenaOfFallenAngel : public UIPopup {
public:
    engine::Ref<engine::ui::Text> bossText, infoText, myRankText, rankingText;
    engine::Ref<engine::ui::Button> michaelTab, urielTab, startButton, sweepButton;

    /// Opens with the state already refreshed: the selected boss's view.
    void OpenWithoutServerAPI();
    void Open() override { OpenWithoutServerAPI(); }
    /// Its close button and the back key both bring the main screen's right-top menus back.
    void Close() override { CloseShowingRightTopContent(*this); }
    void Refresh() override;
    void InitializeMyRank();
    void InitializeScrollView();
    /// A tab selects its boss and loads that boss's state and ranking.
    void OnTabButtonClicked(int32_t fallenAngelType);
    /// Free entries left plus the boss's keys.
    int32_t EntriesLeft() const;
    void OnStartButtonClicked();
    void OnSweepButtonClicked();
};

} // namespace game
