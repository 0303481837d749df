// The arena lobby: the tickets and the player's season and day places, the season board's top rows (the
// opponents the choice is made among), the fight and continuous-fight buttons and the ticket purchase.
// Its boards are the ones the arena flow last loaded; the result of the game just played shows on top
// when it opens.
#pragma once

#include <cstdint>
#include <string>

#include "engine/Ref.h"
#include "game/ui/main/RightTopContent.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Button;
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

class UIPopupArena : public UIPopup {
public:
    engine::Ref<engine::ui::Text> ticketText, myStarRankText, myDayRankText;
    /// The rows of the season board, one child per opponent shown.
    engine::Ref<engine::ui::RectTransform> listParent;
    engine::Ref<engine::ui::Button> battleButton, continueBattleButton, buyTicketButton;

    static constexpr int kRowsShown = 8;

    /// Opens, or refreshes when already open; a result handed over by the end report shows on top.
    void Open() override;
    /// Its close button and the back key both bring the main screen's right-top menus back.
    void Close() override { CloseShowingRightTopContent(*this); }
    void Refresh() override;
    void OnBattleButtonClicked();
    void OnContinueBattleButtonClicked();
    void OnBuyTicketButtonClicked();
    /// "Week 12 (1st)" style line of a board's own row; "-" without one.
    static std::string RankLine(const char* board, int32_t position, int32_t value, bool ranked);

private:
    void RebuildRows();
};

} // namespace game
