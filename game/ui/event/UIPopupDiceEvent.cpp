/*
 * Carries one throw on a ring of cells from the tap to the reward. OnDiceRollClicked sends the
 * request, and a good answer starts RollAnimation, which tumbles the die, walks the piece and then
 * shows the result. Two states mark a turn in progress: _isDiceRolling from the request until the
 * die stops, then the piece's own IsMove while it walks. IsPlaying joins them, and the base screen
 * refuses to close during either. The event object holds the new position once the answer is in,
 * so the old one travels along as `from`.
 */
#include "game/ui/event/UIPopupDiceEvent.h"

#include <algorithm>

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
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/event/EventStackRows.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {

GameEventController* Registry() { return GameEventController::Instance(); }

// The face the die lands on: the one the backend threw; an answer without it falls back on the move
// (a whole lap on a ring of six cells or fewer counts the ring's length, never 0).
int ThrownFace(const Event_DiceEvent& dice, int32_t from) {
    if (dice.DiceNumber >= 1 && dice.DiceNumber <= 6) return dice.DiceNumber;
    const auto cells = static_cast<int32_t>(dice.EventItemsModels().size());
    if (cells <= 0) return 1;
    // The first remainder is negative when the piece has passed cell 0, so the ring's length is
    // added before the second. On 20 cells from 18 to 2: -16 % 20 stays -16, plus 20 is 4, and the
    // die shows 4.
    const int32_t moved = ((dice.PositionIdx - from) % cells + cells) % cells;
    return std::clamp(moved == 0 ? cells : moved, 1, 6);
}

} // namespace

// ---- the die ------------------------------------------------------------------------------------------

int DiceVisual::TextureNumber(int face, int pattern) {
    static constexpr int kPatternTwo[] = {3, 1, 2, 5, 6, 4};
    // The table is indexed by face - 1, so the range check has to come before the lookup; a face
    // outside 1 to 6 comes back unchanged.
    return pattern == 2 && face >= 1 && face <= 6 ? kPatternTwo[face - 1] : face;
}

void DiceVisual::RollDice(int face) {
    // Cleared before the routine starts: RollAnimation waits on IsAnimEnd right after this call
    // and would otherwise take the previous roll's end for this one's.
    _isAnimEnd = false;
    const int pattern = engine::Random::Range(1, clipCount + 1);
    _textureName = "dice" + std::to_string(TextureNumber(face, pattern));
    StartCoroutine(Tumble(face));
}

engine::Routine DiceVisual::Tumble(int face) {
    // the die turns over a few faces before it settles on the one thrown
    for (int turn = 0; turn < 8; ++turn) {
        // For a thrown 3 the turns show 4, 5, 6, 1, 2, 3, 4, 5 over 0.8 s. The last turn never
        // equals the thrown face, so the settling is always a visible change.
        if (_face) _face->SetText(std::to_string(1 + (face + turn) % 6));
        co_await engine::WaitForSeconds(0.1f);
    }
    if (_face) _face->SetText(std::to_string(face));
    _isAnimEnd = true;
}

// ---- a cell -------------------------------------------------------------------------------------------

void ListItemDiceSpace::UpdateEntity(const EventItemsModel& row, bool isStart) {
    BindRow(row);
    if (isStart && _background) _background->color = _startSpaceColor;
}

// ---- the screen ---------------------------------------------------------------------------------------

Event_DiceEvent* UIPopupDiceEvent::DiceEvent() const {
    return dynamic_cast<Event_DiceEvent*>(Registry()->GetEventMainInfo(_diceEventID));
}

void UIPopupDiceEvent::OpenWithValue() { OpenBoard(EVENT_TYPE::DiceEvent); }

bool UIPopupDiceEvent::InitBoardEvent(EventMainInterface& event, Event_ID id) {
    auto* dice = dynamic_cast<Event_DiceEvent*>(&event);
    if (!dice) return false;
    // DiceEvent, and through it TicketEvent, find the event by this id, so the tickets can't be
    // drawn until it is set.
    _diceEventID = id;
    const auto& rows = dice->EventItemsModels();
    for (auto& cell : _listItemDiceSpaces)
        if (cell) engine::Destroy(cell->gameObject());
    _listItemDiceSpaces.clear();
    for (size_t i = 0; i < rows.size() && _board && _cellTemplate; ++i) {
        ListItemDiceSpace& cell = _cellTemplate(*_board, i, rows.size());
        cell.UpdateEntity(rows[i], i == 0);
        _listItemDiceSpaces.emplace_back(cell);
    }
    // Checked against the cells really built, not the rows: without a board or a template the list
    // is empty and the piece stays where it is.
    if (_player && dice->PositionIdx >= 0 && static_cast<size_t>(dice->PositionIdx) < _listItemDiceSpaces.size()) {
        const engine::Vector2 at = _listItemDiceSpaces[static_cast<size_t>(dice->PositionIdx)]->GetAnchoredPosition();
        _player->SetPlayerPosition(at.x, at.y);
    }
    if (_player) _player->gameObject().SetAsLastSibling(); // over the cells
    if (_diceIcon) _diceIcon->sprite = engine::ui::Sprites::Load("Currency/" + dice->MainModel()->simbolImage);
    if (_diceDurationText)
        _diceDurationText->SetText(Registry()->GetDurationOfEventText(id, false, {}, "DiceEvent_EventDuration") + "\n" +
                                   Registry()->GetDurationOfEventText(id, true, "DiceEvent_DiceStackCountDuration"));
    return true;
}

const DailyTicketEvent* UIPopupDiceEvent::TicketEvent() const { return DiceEvent(); }

bool UIPopupDiceEvent::IsPlaying() const { return _isDiceRolling || (_player && _player->IsMove()); }

void UIPopupDiceEvent::Refresh() {
    RefreshPopupUI();
    RefreshStackUI("Dice_Event_Round_Count_Stack");
}

void UIPopupDiceEvent::RefreshPopupUI() { RefreshTickets(_diceCntText); }

void UIPopupDiceEvent::OnDiceRollClicked() {
    if (!Registry()->IsEventShopOpen(_diceEventID)) return ShowTimeOver();
    Event_DiceEvent* dice = DiceEvent();
    const auto& rows = dice ? dice->EventItemsModels() : std::vector<EventItemsModel>{};
    // Refuses the tap without a message when the event is gone, has no cells, the first cell's
    // price can't be paid, or a turn is still running. The empty check also protects the remainder
    // below from a division by zero.
    if (!dice || rows.empty() || !dice->CheckPurchasable(rows[0]) || (_player && _player->IsMove()) || _isDiceRolling) return;
    const int32_t from = dice->PositionIdx;
    // the device's own throw is only what it asks for: the backend throws the die that counts
    const int32_t asked = static_cast<int32_t>((from + engine::Random::Range(1, 7)) % static_cast<int32_t>(rows.size()));
    // Raised before the request goes out, so a second tap is refused while the answer is pending.
    // A failed answer lowers it in the callback; a good one leaves that to RollAnimation.
    _isDiceRolling = true;
    engine::Ref<UIPopupDiceEvent> self(*this);
    Registry()->PuchargeEventItem(
        _diceEventID, {asked}, true,
        [self, from](bool ok) {
            // The answer can arrive after the screen has been destroyed, hence the Ref in the
            // capture instead of `this`.
            UIPopupDiceEvent* popup = self.get();
            if (!popup) return;
            const Event_DiceEvent* dice = popup->DiceEvent();
            if (!ok || !dice) {
                popup->_isDiceRolling = false;
                return;
            }
            popup->StartCoroutine(popup->RollAnimation(ThrownFace(*dice, from), from));
            // The tickets are redrawn at once, but the milestones' count waits for the end of
            // RollAnimation, after the piece has arrived.
            popup->RefreshPopupUI();
            if (OutgameController* controller = OutgameController::Instance())
                controller->SyncPlayerData(true, "UIPopupDiceEvent", {}, false, {}, 2.5f);
        },
        false, 0);
}

engine::Routine UIPopupDiceEvent::RollAnimation(int face, int32_t from) {
    if (_diceImage) _diceImage->SetActive(true);
    if (_dice) {
        _dice->RollDice(face);
        // A die destroyed in mid-roll also ends the wait; otherwise the routine would hang here
        // with _isDiceRolling still set.
        co_await engine::WaitUntil([this] { return !_dice || _dice->IsAnimEnd(); });
    }
    _isDiceRolling = false;
    if (_diceImage) _diceImage->SetActive(false);
    const Event_DiceEvent* dice = DiceEvent();
    // For a path with cells, IsMove turns true inside this call, with no suspension since
    // _isDiceRolling was lowered, so IsPlaying shows no gap between die and walk. If the event is
    // gone the target is `from`, which gives no walk.
    MovePlayerPos(from, dice ? dice->PositionIdx : from);
    co_await engine::WaitWhile([this] { return _player && _player->IsMove(); });
    if (const Event_DiceEvent* reached = DiceEvent()) reached->ShowResultPopup();
    RefreshStackUI("Dice_Event_Round_Count_Stack");
}

std::vector<size_t> UIPopupDiceEvent::RingPath(int32_t from, int32_t to, size_t cells) {
    std::vector<size_t> path;
    const auto n = static_cast<int32_t>(cells);
    // Both ends must lie on the ring, or the loop below would never meet `to`.
    if (from < 0 || to < 0 || from >= n || to >= n) return path;
    for (int32_t at = from; at != to;) {
        // On 20 cells, 18 to 2 gives 19, 0, 1, 2. The start itself is left out, so equal ends give
        // an empty path and the piece doesn't hop.
        at = at + 1 == n ? 0 : at + 1;
        path.push_back(static_cast<size_t>(at));
    }
    return path;
}

void UIPopupDiceEvent::MovePlayerPos(int32_t from, int32_t to) {
    std::deque<engine::Vector2> path;
    for (size_t cell : RingPath(from, to, _listItemDiceSpaces.size()))
        if (_listItemDiceSpaces[cell]) path.push_back(_listItemDiceSpaces[cell]->GetAnchoredPosition());
    if (_player && !path.empty()) _player->PlayMovedirecting(std::move(path));
}

} // namespace game
