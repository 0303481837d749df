// What the dice and bingo screens share: the piece that hops over the board, the milestone list of the
// stack event beside the board, the recharge timer's text, and the way they close.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/model/Event_ID.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

class ListItemEventStackBase;

/// A piece that hops over a board: each position of its path at once, then a pause.
class BoardPiece : public engine::Behaviour {
public:
    engine::Ref<engine::ui::RectTransform> rect;
    /// The pause after each hop.
    float hopSeconds = 0.2f;

    void SetPlayerPosition(float x, float y);
    /// Starts the hops along the path; ignored while hopping.
    void PlayMovedirecting(std::deque<engine::Vector2> path);
    bool IsMove() const { return _isMove; }

private:
    engine::Routine Hop(std::deque<engine::Vector2> path);
    bool _isMove = false;
};

/// "GAMEEVENT_EVENTTIMEOVER", whose confirmation closes the event's screen.
void ShowTimeOverThenClose(UIPopup& popup);

/// The recharge line: the time to the next charge ("mm:ss") and today's charges against the cap.
std::string ChargeTimeText(std::pair<int32_t, int32_t> chargedAndRemaining, int32_t cap);

class UIPopupEventBoard : public UIPopup {
public:
    using StackTemplate = std::function<ListItemEventStackBase&(engine::SceneObject& list)>;

    StackTemplate _stackTemplate;
    engine::Ref<engine::SceneObject> _stackListContents;
    engine::Ref<engine::ui::Text> _stackCountText;
    Event_ID _stackEventID = Event_ID::None;
    std::vector<engine::Ref<ListItemEventStackBase>> _stackRows;

protected:
    /// The milestone rows made again from the stack event's rows.
    void InitStackEventUI();
    /// The points held in the UI text of the key, and every row repainted.
    void RefreshStackUI(const char* countKey);
    /// The list moved to the first milestone not received.
    void RefreshStackScroll();
    /// "GAMEEVENT_EVENTTIMEOVER", whose confirmation closes the screen.
    void ShowTimeOver();
    /// The closing: the main screen's right-top content back and refreshed, the timer stopped.
    void CloseBoard();
    void StartChargeTimer();
    /// Each tenth of a second while the screen is open.
    virtual void ChargeTick() = 0;

private:
    engine::Routine ChargeTimer();
    engine::RoutineHandle chargeTimer_;
};

} // namespace game
