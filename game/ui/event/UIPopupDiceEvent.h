// The dice event's screen: the ring of cells with their rewards, the piece on the player's cell, the die,
// the dice held and their daily recharge, and the laps' milestones beside it. The backend throws the
// die and moves the piece; the screen rolls the die to the face it answered and walks the piece there.
#pragma once

#include <cstdint>
#include <deque>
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
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

class Event_DiceEvent;
class EventMainInterface;

class DiceEventPlayer final : public BoardPiece {};

/// The die: rolled to a face, it tumbles for a moment and stops showing that face.
class DiceVisual : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> _face;
    /// The texture the die wears ("dice1" ... "dice6").
    std::string _textureName;
    /// How many tumbling patterns the die has.
    int clipCount = 3;

    void RollDice(int face);
    bool IsAnimEnd() const { return _isAnimEnd; }
    /// The texture number that shows the face at the end of a pattern: the face itself, except for
    /// pattern 2, whose last turn shows faces 1 to 6 on textures 3, 1, 2, 5, 6, 4.
    static int TextureNumber(int face, int pattern);

private:
    engine::Routine Tumble(int face);
    bool _isAnimEnd = true;
};

class ListItemDiceSpace : public BoardSpace {
public:
    engine::Color _startSpaceColor{0.85f, 0.7f, 0.25f, 1};

    void UpdateEntity(const EventItemsModel& row, bool isStart);
};

class UIPopupDiceEvent : public UIPopupEventBoard {
public:
    using CellTemplate = std::function<ListItemDiceSpace&(engine::SceneObject& board, size_t index, size_t count)>;

    // the design
    CellTemplate _cellTemplate;
    engine::Ref<engine::SceneObject> _board;
    engine::Ref<engine::SceneObject> _diceImage;
    engine::Ref<DiceVisual> _dice;
    engine::Ref<engine::ui::Image> _diceIcon;
    engine::Ref<DiceEventPlayer> _player;
    engine::Ref<engine::ui::Text> _diceCntText, _diceDurationText;

    Event_ID _diceEventID = Event_ID::None;
    std::vector<engine::Ref<ListItemDiceSpace>> _listItemDiceSpaces;
    bool _isDiceRolling = false;

    void OpenWithValue();
    void Refresh() override;
    void OnDiceRollClicked();
    /// The path of a move around the ring: every cell after `from` up to `to`; empty for a position
    /// outside the ring.
    static std::vector<size_t> RingPath(int32_t from, int32_t to, size_t cells);

    Event_DiceEvent* DiceEvent() const;

private:
    bool InitBoardEvent(EventMainInterface& event, Event_ID id) override;
    const DailyTicketEvent* TicketEvent() const override;
    bool IsPlaying() const override;
    void RefreshPopupUI() override;
    void MovePlayerPos(int32_t from, int32_t to);
    engine::Routine RollAnimation(int face, int32_t from);
};

} // namespace game
