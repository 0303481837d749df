/*
 * Holds what the board events' screens share: opening and closing, the tickets and their recharge
 * clock, the milestone list, and the piece and cells. OpenBoard runs the steps in order, and only
 * after Init succeeds does it refresh and start the clock. A concrete screen plugs in through
 * InitBoardEvent, TicketEvent, IsPlaying and RefreshPopupUI. The clock is a routine that repaints
 * ten times a second until CloseBoard stops it.
 */
#include "game/ui/event/UIPopupEventBoard.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/live/GameEventController.h"
#include "game/live/GameEventKinds.h"
#include "game/shell/Format.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/event/EventStackRows.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

// ---- the piece ----------------------------------------------------------------------------------------

void BoardPiece::SetPlayerPosition(float x, float y) {
    if (rect) rect->anchoredPosition = {x, y};
}

void BoardPiece::PlayMovedirecting(std::deque<engine::Vector2> path) {
    // A path given while the piece still hops is dropped, not queued.
    if (_isMove) return;
    // Raised here and not in Hop, so a caller that checks IsMove right after this call already
    // sees the piece as moving.
    _isMove = true;
    StartCoroutine(Hop(std::move(path)));
}

engine::Routine BoardPiece::Hop(std::deque<engine::Vector2> path) {
    while (!path.empty()) {
        SetPlayerPosition(path.front().x, path.front().y);
        path.pop_front();
        // The wait also follows the last cell, so four cells take four intervals and IsMove ends
        // one interval after the piece has landed.
        co_await engine::WaitForSeconds(hopSeconds);
    }
    _isMove = false;
}

// ---- a cell -------------------------------------------------------------------------------------------

void BoardSpace::BindRow(const EventItemsModel& row) {
    // The first row bound stays: a later call with another row only repaints the stored one. The
    // row needs at least one entry in ItemDatas.
    if (!bound) {
        _eventItemsModel = row;
        bound = true;
    }
    if (_icon && !_eventItemsModel.image.empty()) _icon->sprite = engine::ui::Sprites::Load(_eventItemsModel.image);
    if (_amount) _amount->SetText(FormatValue(_eventItemsModel.ItemDatas[0].Count, "N0"));
}

engine::Vector2 BoardSpace::GetAnchoredPosition() const {
    const auto* rect = gameObject().GetComponent<engine::ui::RectTransform>();
    return rect ? rect->anchoredPosition : engine::Vector2{};
}

std::string ChargeTimeText(std::pair<int32_t, int32_t> chargedAndRemaining, int32_t cap) {
    const auto [charged, remaining] = chargedAndRemaining;
    // With 125 seconds left, 2 charged and a cap of 5 this gives "02:05 (2/5)". Minutes aren't
    // split into hours: 3700 seconds read "61:40".
    return Format("{0}:{1}", FormatValue(remaining / 60, "D2"), FormatValue(remaining % 60, "D2")) + " " +
           Format("({0}/{1})", charged, cap);
}

// ---- the board screens --------------------------------------------------------------------------------

bool UIPopupEventBoard::OpenBoard(EVENT_TYPE kind) {
    if (UIViewMain* main = UIViewMain::Instance()) main->HideRightTopContent();
    // The popup is opened before Init, so on failure there is a screen to close: the alert's
    // callback closes it, and that also brings back the content hidden above.
    Open();
    if (!Init(kind)) {
        ShowTimeOver();
        return false;
    }
    Refresh();
    StartChargeTimer();
    RefreshStackScroll();
    return true;
}

bool UIPopupEventBoard::Init(EVENT_TYPE kind) {
    // Set up once per screen object; later openings keep the event and the rows bound the first
    // time.
    if (_isInit) return true;
    const auto [event, id] = GameEventController::Instance()->GetLastOpenEventMainInfo(kind);
    // The milestones are bound before InitBoardEvent, which runs last in the check below. A
    // concrete screen may therefore rely on a main model being there.
    const Event_ID stack = event ? BindStackEvent(id) : Event_ID::None;
    // without the board or its milestones nothing is set up, and the next opening tries again
    if (!event || !event->MainModel() || stack == Event_ID::None || !InitBoardEvent(*event, id)) return false;
    ticketEventID_ = id;
    _stackEventID = stack;
    InitStackEventUI();
    const EventMainModel& main = *event->MainModel();
    if (_headerText) _headerText->SetText(UiText(main.mainTextKey));
    // The main model must have a first sub text and at least two values.
    if (_infoText) _infoText->SetText(Format(UiText(main.SubTextKeys[0]), main.Values[0], main.Values[1]));
    _isInit = true;
    return true;
}

int64_t UIPopupEventBoard::RefreshTickets(const engine::Ref<engine::ui::Text>& countText) {
    const DailyTicketEvent* event = TicketEvent();
    if (!event) return 0;
    // Only the first cost type counts as the ticket; an event without any asks for the points of
    // None.
    const int64_t held =
        GameEventController::Instance()->GetPoint(event->Event_CostTypes().empty() ? EVENT_COST::None : event->Event_CostTypes().front());
    if (countText) countText->SetText(Format("x{0}", held));
    if (_rollButton) _rollButton->SetInteractable(held > 0);
    return held;
}

void UIPopupEventBoard::ChargeTick() {
    if (const DailyTicketEvent* event = TicketEvent(); event && _chargeTimeText) {
        // When the event isn't charging, or has no main model, the cap is shown as 0.
        const bool charging = GameEventController::Instance()->IsGetEventCost(ticketEventID_) && event->MainModel();
        _chargeTimeText->SetText(ChargeTimeText(event->GetChargedStatus(), charging ? event->MainModel()->Values[1] : 0));
    }
    // Run on each tick as well, so a ticket that arrives while the screen is open updates the
    // count and the roll button.
    RefreshPopupUI();
}

void UIPopupEventBoard::Close() {
    // A close request during a roll or a walk is ignored, not postponed. CloseBoard has no such
    // check.
    if (IsPlaying()) return;
    CloseBoard();
}

void UIPopupEventBoard::InitStackEventUI() {
    for (auto& row : _stackRows)
        if (row) engine::Destroy(row->gameObject());
    _stackRows.clear();
    const EventMainInterface* stack = GameEventController::Instance()->GetEventMainInfo(_stackEventID);
    if (!stack || !_stackListContents || !_stackTemplate) return;
    for (const EventItemsModel& row : stack->EventItemsModels()) {
        ListItemEventStackBase& item = _stackTemplate(*_stackListContents);
        item.UpdateEntity(_stackEventID, row);
        _stackRows.emplace_back(item);
    }
}

void UIPopupEventBoard::RefreshStackUI(const char* countKey) {
    GameEventController* registry = GameEventController::Instance();
    const EventMainInterface* stack = registry->GetEventMainInfo(_stackEventID);
    if (!stack) return;
    const EVENT_COST kind = stack->Event_CostTypes().empty() ? EVENT_COST::None : stack->Event_CostTypes().front();
    if (_stackCountText) _stackCountText->SetText(Format(UiText(countKey), registry->GetPoint(kind)));
    for (auto& row : _stackRows)
        if (row) row->RefreshRewardButton();
}

void UIPopupEventBoard::RefreshStackScroll() {
    // Counts received rows from the top and stops at the first that isn't; received rows after a
    // gap don't count.
    size_t received = 0;
    while (received < _stackRows.size() && _stackRows[received] && _stackRows[received]->Status() == Reward_Status::Received) ++received;
    if (_stackRows.empty() || !_stackListContents) return;
    // With all rows received this stays on the last one, not past the end. With two of four
    // received it is index 2, and a row height of 120 gives an offset of 240.
    const size_t first = std::min(_stackRows.size() - 1, received);
    auto* content = _stackListContents->GetComponent<engine::ui::RectTransform>();
    auto* row = _stackRows[first] ? _stackRows[first]->gameObject().GetComponent<engine::ui::RectTransform>() : nullptr;
    if (content && row) content->anchoredPosition.y = static_cast<float>(first) * row->sizeDelta.y;
}

void ShowTimeOverThenClose(UIPopup& popup) {
    // The alert may outlive the popup, so its callback checks the Ref before closing.
    engine::Ref<UIPopup> self(popup);
    if (UIManager* ui = UIManager::Instance())
        ui->ShowAlert(NetErrorText("GAMEEVENT_EVENTTIMEOVER"), [self] {
            if (UIPopup* shown = self.get()) shown->Close();
        });
}

void UIPopupEventBoard::ShowTimeOver() { ShowTimeOverThenClose(*this); }

void UIPopupEventBoard::CloseBoard() {
    // Named with its class on purpose: a plain Close() would call the override, which leads back
    // here.
    UIPopup::Close();
    if (UIViewMain* main = UIViewMain::Instance()) {
        main->ShowRightTopContent();
        main->Refresh();
    }
    if (chargeTimer_.running()) StopCoroutine(chargeTimer_);
    // The handle is emptied so that the next opening starts a new clock.
    chargeTimer_ = {};
}

void UIPopupEventBoard::StartChargeTimer() {
    // The check keeps a single clock running when the screen is opened again without having been
    // closed.
    if (!chargeTimer_.running()) chargeTimer_ = StartCoroutine(ChargeTimer());
}

engine::Routine UIPopupEventBoard::ChargeTimer() {
    for (;;) {
        // Ticks before it waits, so the recharge text is filled from the routine's first step. The
        // loop has no exit of its own.
        ChargeTick();
        co_await engine::WaitForSeconds(0.1f);
    }
}

} // namespace game
