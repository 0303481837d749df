/*
 * Runs the bingo board: builds its cells, sends a roll to the backend, plays the player's hops to
 * the cell won and repaints. A roll asks for a random open cell, then finds the cell that was
 * really won by comparing the board before and after the answer. One flag blocks further rolls
 * from the click until the hops end or the roll fails. Cells, item rows and the event's BingoState
 * share one index order, which the painting, the comparison and the path all rely on.
 */
#include "game/ui/event/UIPopupBingoEvent.h"

#include <algorithm>
#include <deque>

#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/live/GameEventController.h"
#include "game/live/GameEventKinds.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/Format.h"
#include "game/shell/JsonHelpers.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/event/EventStackRows.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {

GameEventController* Registry() { return GameEventController::Instance(); }

constexpr const char* kStackCountKey = "Bingo_Event_Round_Count_Stack";

void SyncAfterPlay() {
    if (OutgameController* controller = OutgameController::Instance())
        controller->SyncPlayerData(true, "UIPopupBingoEvent", {}, false, {}, 2.5f);
}

} // namespace

// ---- a cell -------------------------------------------------------------------------------------------

void ListItemBingoSpace::UpdateEntity(const EventItemsModel& row, bool marked) {
    BindRow(row);
    SetWin(marked);
}

// This also replaces the colour of a completed line, which is how cells lose it after a reset.
void ListItemBingoSpace::SetWin(bool marked) {
    if (_background) _background->color = marked ? _winColor : _defaultColor;
}

void ListItemBingoSpace::SetBingo() {
    if (_background) _background->color = _bingoColor;
}

engine::Color ListItemBingoSpace::Shown() const { return _background ? _background->color : engine::Color{}; }

// ---- the screen ---------------------------------------------------------------------------------------

Event_BingoEvent* UIPopupBingoEvent::BingoEvent() const {
    // Null when the stored id does not lead to a bingo event, so callers check the result before
    // using it.
    return dynamic_cast<Event_BingoEvent*>(Registry()->GetEventMainInfo(_bingoEventID));
}

void UIPopupBingoEvent::OpenWithValue() {
    // Building the cells colours them as marked or not; the completed lines get their own colour
    // only in this second pass.
    if (OpenBoard(EVENT_TYPE::BingoEvent)) RefeshBingoEventUI();
}

bool UIPopupBingoEvent::InitBoardEvent(EventMainInterface& event, Event_ID id) {
    auto* bingo = dynamic_cast<Event_BingoEvent*>(&event);
    // Refused before anything is touched, so another kind of event leaves the present board and id
    // as they were.
    if (!bingo) return false;
    _bingoEventID = id;
    const auto& rows = bingo->EventItemsModels();
    // The old cells are destroyed before the list is cleared; clearing first would lose the
    // references and leave them on the board beneath the new ones.
    for (auto& cell : _listItemBingoSpaces)
        if (cell) engine::Destroy(cell->gameObject());
    _listItemBingoSpaces.clear();
    for (size_t i = 0; i < rows.size() && _board && _cellTemplate; ++i) {
        ListItemBingoSpace& cell = _cellTemplate(*_board, i);
        // A cell beyond the end of BingoState counts as unmarked.
        cell.UpdateEntity(rows[i], i < bingo->BingoState.size() && bingo->BingoState[i] > 0);
        _listItemBingoSpaces.emplace_back(cell);
    }
    if (_player) _player->gameObject().SetAsLastSibling(); // over the cells
    if (_bingoIcon) _bingoIcon->sprite = engine::ui::Sprites::Load("Currency/" + bingo->MainModel()->simbolImage);
    if (_bingoDurationText)
        _bingoDurationText->SetText(
            Registry()->GetDurationOfEventText(id, false, "BingoEvent_BingoStackCountDuration", "BingoEvent_EventDuration") + "\n" +
            Registry()->GetDurationOfEventText(id, true, "BingoEvent_BingoStackCountDuration", "BingoEvent_EventDuration"));
    return true;
}

const DailyTicketEvent* UIPopupBingoEvent::TicketEvent() const { return BingoEvent(); }

// Covers both the wait for the backend's answer, when the player is not moving yet, and the
// movement itself.
bool UIPopupBingoEvent::IsPlaying() const { return _isBingoRolling || (_player && _player->IsMove()); }

void UIPopupBingoEvent::Refresh() {
    RefreshPopupUI();
    RefreshStackUI(kStackCountKey);
}

void UIPopupBingoEvent::RefreshPopupUI() {
    const Event_BingoEvent* bingo = BingoEvent();
    if (!bingo) return;
    RefreshTickets(_bingoCntText);
    // The reset button appears from a count of 12 on; at 11 it is still hidden.
    if (_resetButton && _resetButton->gameObject().activeSelf() != (bingo->GetBingoCount() > 11))
        _resetButton->gameObject().SetActive(bingo->GetBingoCount() > 11);
}

void UIPopupBingoEvent::RefeshBingoEventUI() {
    const Event_BingoEvent* bingo = BingoEvent();
    if (!bingo) return;
    const std::vector<int> lines = bingo->GetBingoIndexes();
    for (size_t i = 0; i < _listItemBingoSpaces.size(); ++i) {
        if (!_listItemBingoSpaces[i]) continue;
        // A cell of a completed line is marked too, so the line is tested first; otherwise it
        // would get the plain marked colour.
        if (std::find(lines.begin(), lines.end(), static_cast<int>(i)) != lines.end()) _listItemBingoSpaces[i]->SetBingo();
        else _listItemBingoSpaces[i]->SetWin(i < bingo->BingoState.size() && bingo->BingoState[i] > 0);
    }
}

// Builds the hops over the cells that were still open, in random order, ending on the cell won.
// With 15 other open cells, the shuffled positions 0 to 9 and 14 stay, and the winning cell is
// added as the twelfth stop. With none, the path is just the winning cell.
std::vector<int> UIPopupBingoEvent::GetRandomRollList(const std::vector<int32_t>& board, int winIndex) {
    std::vector<int> others;
    for (size_t i = 0; i < board.size(); ++i)
        if (board[i] == 0 && static_cast<int>(i) != winIndex) others.push_back(static_cast<int>(i));
    others = ListExtensions::Shuffle(others);
    // at most eleven hops before the cell won: the first ten and the last
    if (others.size() >= 11) others.erase(others.begin() + 10, others.end() - 1);
    others.push_back(winIndex);
    return others;
}

void UIPopupBingoEvent::OnBingoRollClicked() {
    if (!Registry()->IsEventShopOpen(_bingoEventID)) return ShowTimeOver();
    Event_BingoEvent* bingo = BingoEvent();
    // The first row stands for the price of a roll, whichever cell is drawn.
    if (!bingo || bingo->EventItemsModels().empty() || !bingo->CheckPurchasable(bingo->EventItemsModels()[0]) ||
        (_player && _player->IsMove()) || _isBingoRolling)
        return;
    std::vector<int> open;
    for (size_t i = 0; i < bingo->BingoState.size(); ++i)
        if (bingo->BingoState[i] == 0) open.push_back(static_cast<int>(i));
    // A full board returns before the rolling flag is set, as no answer would come to clear it.
    if (open.empty()) return;
    // the device's pick is only what it asks for: the backend draws the cell that counts
    const int asked = open[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(open.size())))];
    // A copy, not a reference: the purchase changes the event's own state, and the callback needs
    // the old one to compare with.
    const std::vector<int32_t> before = bingo->BingoState;
    // Set before the request goes out, so that a second click cannot send another roll and an
    // immediate answer can still clear it.
    _isBingoRolling = true;
    engine::Ref<UIPopupBingoEvent> self(*this);
    Registry()->PuchargeEventItem(
        _bingoEventID, {asked}, true,
        [self, before](bool ok) {
            UIPopupBingoEvent* popup = self.get();
            if (!popup) return;
            const Event_BingoEvent* bingo = popup->BingoEvent();
            int won = -1;
            // The cell won is one that went from 0 to marked: 0, 1, 0 before and 0, 1, 1 after
            // gives index 2.
            for (size_t i = 0; bingo && i < bingo->BingoState.size() && i < before.size(); ++i)
                if (before[i] == 0 && bingo->BingoState[i] > 0) won = static_cast<int>(i);
            // No animation follows here, so the flag that RollAnimation would clear is cleared at
            // once; otherwise the board would stay blocked.
            if (!ok || won < 0) {
                popup->_isBingoRolling = false;
                return;
            }
            popup->StartCoroutine(popup->RollAnimation(won, GetRandomRollList(before, won)));
            // The tickets are updated right away, while the cell colours wait for the end of the
            // hops so as not to give the result away.
            popup->RefreshPopupUI();
            SyncAfterPlay();
        },
        false, 0);
}

// The path is taken by value, so the coroutine owns it even after the caller's temporary list is
// gone.
engine::Routine UIPopupBingoEvent::RollAnimation(int winIndex, std::vector<int> path) {
    MovePlayerPos(path);
    // Passes at once when there is no player object or no hop was started, and the result is still
    // shown.
    co_await engine::WaitWhile([this] { return _player && _player->IsMove(); });
    _isBingoRolling = false;
    if (const Event_BingoEvent* bingo = BingoEvent()) bingo->ShowResultPopup(winIndex);
    RefeshBingoEventUI();
    RefreshStackUI(kStackCountKey);
    RefreshPopupUI();
}

// Turns cell indexes into positions on the board. Indexes without a cell are skipped, and with no
// position left the player is not started at all.
void UIPopupBingoEvent::MovePlayerPos(const std::vector<int>& path) {
    std::deque<engine::Vector2> hops;
    for (int cell : path)
        if (cell >= 0 && static_cast<size_t>(cell) < _listItemBingoSpaces.size() && _listItemBingoSpaces[static_cast<size_t>(cell)])
            hops.push_back(_listItemBingoSpaces[static_cast<size_t>(cell)]->GetAnchoredPosition());
    if (_player && !hops.empty()) _player->PlayMovedirecting(std::move(hops));
}

void UIPopupBingoEvent::OnBingoResetClicked() {
    engine::Ref<UIPopupBingoEvent> self(*this);
    Registry()->ResetEvent(_bingoEventID, [self](bool ok) {
        UIPopupBingoEvent* popup = self.get();
        if (!ok || !popup) return;
        // Refresh covers the tickets, the reset button and the stack but not the cells, so their
        // colours need the separate call that follows. A failed reset changes nothing on the
        // screen.
        popup->Refresh();
        popup->RefeshBingoEventUI();
        SyncAfterPlay();
    });
}

} // namespace game
