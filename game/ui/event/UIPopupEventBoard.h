// What the dice and bingo screens share: the piece that hops over the board, a cell with its reward, the
// opening and one-time set-up with the event's texts, the daily tickets and their recharge line, the
// milestone list of the stack event beside the board, and the way they close.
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
#include "game/model/EventMainModel.h"
#include "game/model/Event_ID.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

class DailyTicketEvent;
class EventMainInterface;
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

/// A cell of a board: its reward's picture and amount, bound to its row once.
class BoardSpace : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> _background;
    engine::Ref<engine::ui::Image> _icon;
    engine::Ref<engine::ui::Text> _amount;
    bool bound = false;
    EventItemsModel _eventItemsModel;

    engine::Vector2 GetAnchoredPosition() const;

protected:
    /// The first binding keeps the row; each shows its reward.
    void BindRow(const EventItemsModel& row);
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
    engine::Ref<engine::ui::Text> _headerText, _infoText, _chargeTimeText;
    engine::Ref<engine::ui::Button> _rollButton;
    Event_ID _stackEventID = Event_ID::None;
    std::vector<engine::Ref<ListItemEventStackBase>> _stackRows;
    bool _isInit = false;

    void Close() override;

protected:
    /// The opening: the main screen's right-top content hidden, the board set up once (or the time-over
    /// alert), its values, the recharge timer and the milestone list at the first not received. False
    /// when the board could not be set up.
    bool OpenBoard(EVENT_TYPE kind);
    /// The board's own set-up for the open event of its kind; false when the event is not its kind.
    virtual bool InitBoardEvent(EventMainInterface& event, Event_ID id) = 0;
    /// The daily-ticket event the board plays, or null.
    virtual const DailyTicketEvent* TicketEvent() const = 0;
    /// Whether a play runs (a roll answered, the piece walking): the board stays open meanwhile.
    virtual bool IsPlaying() const = 0;
    /// The board's own values shown again.
    virtual void RefreshPopupUI() = 0;
    /// The tickets held, in "x{0}" in the count text, and the roll button usable while any is held.
    int64_t RefreshTickets(const engine::Ref<engine::ui::Text>& countText);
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
    /// Each tenth of a second while the screen is open: the recharge line and the board's values.
    void ChargeTick();

private:
    bool Init(EVENT_TYPE kind);
    engine::Routine ChargeTimer();
    engine::RoutineHandle chargeTimer_;
    Event_ID ticketEventID_ = Event_ID::None;
};

} // namespace game
