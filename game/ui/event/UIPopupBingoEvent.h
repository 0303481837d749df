// The bingo event's screen: the 5 x 5 board with each cell's reward, the piece that hops over it, the
// tickets held and their daily recharge, and the lines' milestones beside it. The backend draws the cell
// won; the screen walks the piece over a few open cells to it and shows its reward. A full board resets.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/model/EventMainModel.h"
#include "game/model/Event_ID.h"
#include "game/ui/event/UIPopupEventBoard.h"

namespace engine::ui {
class Button;
class Image;
class Text;
} // namespace engine::ui

namespace game {

class Event_BingoEvent;

class BingoEventPlayer final : public BoardPiece {};

class ListItemBingoSpace : public BoardSpace {
public:
    engine::Color _defaultColor{0.2f, 0.22f, 0.3f, 1};
    engine::Color _winColor{0.3f, 0.5f, 0.35f, 1};
    engine::Color _bingoColor{0.85f, 0.7f, 0.25f, 1};

    void UpdateEntity(const EventItemsModel& row, bool marked);
    void SetWin(bool marked);
    void SetBingo();
    /// The colour the cell shows now (plain, marked or in a line).
    engine::Color Shown() const;
};

class UIPopupBingoEvent : public UIPopupEventBoard {
public:
    using CellTemplate = std::function<ListItemBingoSpace&(engine::SceneObject& board, size_t index)>;

    // the design
    CellTemplate _cellTemplate;
    engine::Ref<engine::SceneObject> _board;
    engine::Ref<engine::ui::Image> _bingoIcon;
    engine::Ref<BingoEventPlayer> _player;
    engine::Ref<engine::ui::Text> _bingoCntText, _bingoDurationText;
    engine::Ref<engine::ui::Button> _resetButton;

    Event_ID _bingoEventID = Event_ID::None;
    std::vector<engine::Ref<ListItemBingoSpace>> _listItemBingoSpaces;
    bool _isBingoRolling = false;

    void OpenWithValue();
    void Refresh() override;
    void OnBingoRollClicked();
    void OnBingoResetClicked();
    /// Each cell painted: in a completed line, marked or plain.
    void RefeshBingoEventUI();
    /// The walk to a won cell: up to eleven other open cells in a random order, then the cell won.
    static std::vector<int> GetRandomRollList(const std::vector<int32_t>& board, int winIndex);

    Event_BingoEvent* BingoEvent() const;

private:
    bool InitBoardEvent(EventMainInterface& event, Event_ID id) override;
    const DailyTicketEvent* TicketEvent() const override;
    bool IsPlaying() const override;
    void RefreshPopupUI() override;
    void MovePlayerPos(const std::vector<int>& path);
    engine::Routine RollAnimation(int winIndex, std::vector<int> path);
};

} // namespace game
