#include "game/ui/event/EventScreens.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/live/GameEventController.h"
#include "game/outgame/OutgameEvents.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/ScrollList.h"
#include "game/ui/UiText.h"
#include "game/ui/event/EventStackRows.h"
#include "game/ui/event/UIPopupBingoEvent.h"
#include "game/ui/event/UIPopupDiceEvent.h"
#include "game/ui/event/UIPopupDungeonPass.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

using namespace layout;
using engine::Color;
using engine::SceneObject;
using engine::Vector2;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::TextAnchor;

namespace {

// ---- layout ------------------------------------------------------------------------------------------
// dice (1600 x 920): the title and close at the top; at the left the ring of cells (96 x 96 on a
//   circle of radius 320) with the piece, and in the ring the die, the ROLL button and the dice held;
//   at the right (620 wide) the event's name, the daily dice, the recharge timer, the two windows, the
//   laps and the milestone rows (600 x 110) in a scroll view
// bingo (1600 x 920): the title and close; at the left the 5 x 5 board (cells 112 x 112, 120 apart)
//   with the piece, under it ROLL, RESET (shown with all twelve lines) and the tickets held; at the right
//   the same panel as the dice's, with the lines' milestones
// dungeon pass (1600 x 920): the title and close; the level, the points bar and its text, the window;
//   the special and premium passes side by side (buffs, VIP points, price and BUY, or the ACTIVE mark);
//   CLAIM ALL; the level rows (1480 x 110: the level's threshold, then the normal, special and premium
//   cells of 300 x 96 with their icon, amount, lock and received marks) in a scroll view
// a milestone row: the reached mark, the target, the reward's icon and count, CLAIM, the claimed check
constexpr Vector2 kDiceSize{1600, 920};
constexpr Vector2 kBoardCenter{-330, -30};
constexpr float kRingRadius = 320;
constexpr Vector2 kCellSize{96, 96};
constexpr float kPanelX = 455;
constexpr float kPanelWidth = 620;
constexpr Vector2 kStackRowSize{600, 110};
constexpr Vector2 kBingoSize{1600, 920};
constexpr Vector2 kBingoCenter{-330, 40};
constexpr Vector2 kBingoCellSize{112, 112};
constexpr float kBingoPitch = 120;
constexpr Vector2 kPassSize{1600, 920};
constexpr Vector2 kPassRowSize{1480, 110};
constexpr Vector2 kPassCellSize{300, 96};
constexpr Color kCell{0.2f, 0.22f, 0.3f, 1};
constexpr Color kRow{0.18f, 0.18f, 0.24f, 1};
constexpr Color kPiece{1, 0.85f, 0.2f, 1};

/// The position of cell i of n on a ring, from the top going clockwise.
Vector2 RingPosition(Vector2 center, float radius, size_t i, size_t n) {
    const double angle = std::numbers::pi / 2 - 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n);
    return {center.x + radius * static_cast<float>(std::cos(angle)), center.y + radius * static_cast<float>(std::sin(angle))};
}

template <class Row> Row& BuildStackRow(SceneObject& list) {
    RectTransform& box = Box("Stack Row", &list, kStackRowSize);
    Fill(box, kRow).raycastTarget = false;
    SceneObject* o = &box.gameObject();
    Row& row = o->AddComponent<Row>();
    row._targetStackImg = RefTo(Picture("Target Stack", o, {16, 80}, {-285, 0}, Color{0.4f, 0.4f, 0.45f, 1}).gameObject());
    row._targetStackCompleteImg = RefTo(Picture("Target Stack Complete", o, {16, 80}, {-285, 0}, kPiece).gameObject());
    row._targetText = RefTo(Caption("Target Text", o, {190, 50}, {-165, 0}, 28));
    row._rewardIcon = RefTo(Picture("Reward Icon", o, {70, 70}, {-20, 0}));
    row._rewardCountText = RefTo(Caption("Reward Count Text", o, {120, 44}, {80, 0}, 26));
    Button& claim = TextButton("Reward Button", o, {215, 0}, "CLAIM", {150, 80});
    claim.onClick.AddListener(row, [&row] { row.OnClickedStackRewardButton(); });
    row._rewardButton = RefTo(claim);
    row._checkImg = RefTo(Picture("Check", o, {40, 40}, {-20, 0}, Color{0.3f, 0.8f, 0.35f, 1}).gameObject());
    row._receiveCover = RefTo(Picture("Receive Cover", o, kStackRowSize, {}, Color{0, 0, 0, 0.35f}).gameObject());
    row._checkImg->SetActive(false);
    row._receiveCover->SetActive(false);
    return row;
}

// The right panel of a board: the event's name, its daily tickets, the recharge, the two windows, the
// points held and the milestone list.
void BuildPanel(UIPopupEventBoard& popup, engine::Ref<Text>& header, engine::Ref<Text>& info, engine::Ref<Text>& charge,
                engine::Ref<Text>& duration) {
    SceneObject* o = &popup.gameObject();
    header = RefTo(Caption("Header Text", o, {kPanelWidth, 60}, {kPanelX, 330}, 40));
    info = RefTo(Caption("Info Text", o, {kPanelWidth, 60}, {kPanelX, 265}, 24));
    charge = RefTo(Caption("Charge Time Text", o, {kPanelWidth, 44}, {kPanelX, 205}, 28));
    duration = RefTo(Caption("Duration Text", o, {kPanelWidth, 90}, {kPanelX, 130}, 22));
    popup._stackCountText = RefTo(Caption("Stack Count Text", o, {kPanelWidth, 50}, {kPanelX, 55}, 30));
    engine::ui::ScrollRect& list = ScrollList("Stack List", o, {kPanelWidth, 440}, {kPanelX, -210}, 10);
    popup._stackListContents = RefTo(list.content->gameObject());
}

ListItemDiceSpace& BuildDiceCell(SceneObject& board, size_t index, size_t count) {
    RectTransform& box = Box("Dice Space " + std::to_string(index), &board, kCellSize, RingPosition({}, kRingRadius, index, count));
    SceneObject* o = &box.gameObject();
    ListItemDiceSpace& cell = o->AddComponent<ListItemDiceSpace>();
    cell._background = RefTo(Fill(box, kCell));
    cell._background->raycastTarget = false;
    cell._icon = RefTo(Picture("Icon", o, {50, 50}, {0, 14}));
    cell._amount = RefTo(Caption("Amount", o, {90, 32}, {0, -28}, 22));
    return cell;
}

UIPopupDiceEvent& BuildDice(SceneObject& canvas) {
    auto& popup = PopupRoot<UIPopupDiceEvent>(canvas, "Dice Event Popup", kDiceSize);
    SceneObject* o = &popup.gameObject();
    Caption("Title Text", o, {800, 70}, {0, kDiceSize.y / 2 - 50}, 46).SetText("DICE");
    CloseButton(popup, {kDiceSize.x / 2 - 130, kDiceSize.y / 2 - 50}, UiText("button_common_close"));

    RectTransform& board = Box("Board", o, {2 * kRingRadius + kCellSize.x, 2 * kRingRadius + kCellSize.y}, kBoardCenter);
    popup._board = RefTo(board.gameObject());
    popup._cellTemplate = BuildDiceCell;
    // the piece moves in the board's frame, over its cells (the set-up keeps it after them)
    RectTransform& piece = Box("Dice Event Player", &board.gameObject(), {44, 44});
    Fill(piece, kPiece).raycastTarget = false;
    DiceEventPlayer& player = piece.gameObject().AddComponent<DiceEventPlayer>();
    player.rect = RefTo(piece);
    player.hopSeconds = 0.2f;
    popup._player = RefTo(player);

    RectTransform& die = Box("Dice Image", o, {150, 150}, {kBoardCenter.x, kBoardCenter.y + 120});
    Fill(die, Color::white()).raycastTarget = false;
    DiceVisual& visual = die.gameObject().AddComponent<DiceVisual>();
    Text& face = Caption("Face", &die.gameObject(), {120, 120}, {}, 80);
    face.color = Color{0.1f, 0.1f, 0.1f, 1};
    visual._face = RefTo(face);
    popup._dice = RefTo(visual);
    popup._diceImage = RefTo(die.gameObject());
    die.gameObject().SetActive(false);
    Button& roll = TextButton("Roll Button", o, {kBoardCenter.x, kBoardCenter.y - 40}, "ROLL", {240, 90});
    roll.onClick.AddListener(popup, [&popup] { popup.OnDiceRollClicked(); });
    popup._rollButton = RefTo(roll);
    popup._diceIcon = RefTo(Picture("Dice Icon", o, {60, 60}, {kBoardCenter.x - 70, kBoardCenter.y - 150}));
    popup._diceCntText = RefTo(Caption("Dice Count Text", o, {140, 50}, {kBoardCenter.x + 40, kBoardCenter.y - 150}, 34, TextAnchor::MiddleLeft));

    BuildPanel(popup, popup._headerText, popup._infoText, popup._chargeTimeText, popup._diceDurationText);
    popup._stackTemplate = BuildStackRow<ListItemDiceEventStack>;
    o->SetActive(false);
    return popup;
}

ListItemBingoSpace& BuildBingoCell(SceneObject& board, size_t index) {
    const auto row = static_cast<float>(index / 5), column = static_cast<float>(index % 5);
    RectTransform& box = Box("Bingo Space " + std::to_string(index), &board, kBingoCellSize,
                             {(column - 2) * kBingoPitch, (2 - row) * kBingoPitch});
    SceneObject* o = &box.gameObject();
    ListItemBingoSpace& cell = o->AddComponent<ListItemBingoSpace>();
    cell._background = RefTo(Fill(box, kCell));
    cell._background->raycastTarget = false;
    cell._icon = RefTo(Picture("Icon", o, {56, 56}, {0, 16}));
    cell._amount = RefTo(Caption("Amount", o, {100, 32}, {0, -32}, 22));
    return cell;
}

UIPopupBingoEvent& BuildBingo(SceneObject& canvas) {
    auto& popup = PopupRoot<UIPopupBingoEvent>(canvas, "Bingo Event Popup", kBingoSize);
    SceneObject* o = &popup.gameObject();
    Caption("Title Text", o, {800, 70}, {0, kBingoSize.y / 2 - 50}, 46).SetText("BINGO");
    CloseButton(popup, {kBingoSize.x / 2 - 130, kBingoSize.y / 2 - 50}, UiText("button_common_close"));
    RectTransform& board = Box("Board", o, {5 * kBingoPitch, 5 * kBingoPitch}, kBingoCenter);
    popup._board = RefTo(board.gameObject());
    popup._cellTemplate = BuildBingoCell;
    RectTransform& piece = Box("Bingo Event Player", &board.gameObject(), {44, 44});
    Fill(piece, kPiece).raycastTarget = false;
    BingoEventPlayer& player = piece.gameObject().AddComponent<BingoEventPlayer>();
    player.rect = RefTo(piece);
    player.hopSeconds = 0.1f;
    popup._player = RefTo(player);
    // the piece moves in the board's frame, over its cells (the set-up keeps it after them)
    const float below = kBingoCenter.y - 2.5f * kBingoPitch - 60;
    Button& roll = TextButton("Roll Button", o, {kBingoCenter.x - 170, below}, "ROLL", {220, 80});
    roll.onClick.AddListener(popup, [&popup] { popup.OnBingoRollClicked(); });
    popup._rollButton = RefTo(roll);
    Button& reset = TextButton("Reset Button", o, {kBingoCenter.x + 70, below}, "RESET", {220, 80});
    reset.onClick.AddListener(popup, [&popup] { popup.OnBingoResetClicked(); });
    popup._resetButton = RefTo(reset);
    reset.gameObject().SetActive(false);
    popup._bingoIcon = RefTo(Picture("Bingo Icon", o, {56, 56}, {kBingoCenter.x + 225, below}));
    popup._bingoCntText = RefTo(Caption("Bingo Count Text", o, {110, 50}, {kBingoCenter.x + 315, below}, 32, TextAnchor::MiddleLeft));
    BuildPanel(popup, popup._headerText, popup._infoText, popup._chargeTimeText, popup._bingoDurationText);
    popup._stackTemplate = BuildStackRow<ListItemBingoEventStack>;
    o->SetActive(false);
    return popup;
}

ListItemDungeonPassReward& BuildPassRow(SceneObject& list) {
    RectTransform& box = Box("Dungeon Pass Row", &list, kPassRowSize);
    Fill(box, kRow).raycastTarget = false;
    SceneObject* o = &box.gameObject();
    ListItemDungeonPassReward& row = o->AddComponent<ListItemDungeonPassReward>();
    const char* names[] = {"Normal", "Special", "Premium"};
    for (int i = 0; i < 3; ++i) {
        RectTransform& cellBox = Box(std::string(names[i]) + " Cell", o, kPassCellSize, {-330.0f + 340.0f * static_cast<float>(i), 0});
        SceneObject* c = &cellBox.gameObject();
        ListItemDungeonPassRewardSub& cell = c->AddComponent<ListItemDungeonPassRewardSub>();
        Image& back = Fill(cellBox, kCell);
        Button& tap = c->AddComponent<Button>();
        tap.targetGraphic = engine::Ref<engine::ui::Graphic>(back);
        tap.onClick.AddListener(row, [&row] { row.OnPurchargeItem(); });
        cell.button = RefTo(tap);
        cell.rewardIcon = RefTo(Picture("Reward Icon", c, {64, 64}, {-90, 0}));
        cell.amountText = RefTo(Caption("Amount Text", c, {150, 44}, {40, 0}, 28));
        cell.Lock = RefTo(Picture("Lock", c, kPassCellSize, {}, Color{0, 0, 0, 0.55f}).gameObject());
        cell.Received = RefTo(Picture("Received", c, {40, 40}, {120, 25}, Color{0.3f, 0.8f, 0.35f, 1}).gameObject());
        row.subList.emplace_back(cell);
    }
    return row;
}

// One paid pass's block: its name, buffs and VIP points, and BUY with the price or the ACTIVE mark.
void BuildPassBlock(UIPopupDungeonPass& popup, const char* name, float x, int passNo) {
    SceneObject* o = &popup.gameObject();
    const bool special = passNo == 0;
    Caption(std::string(name) + " Name", o, {460, 44}, {x, 250}, 30).SetText(special ? "SPECIAL PASS" : "PREMIUM PASS");
    Text& attack = Caption(std::string(name) + " Attack Buff Text", o, {220, 40}, {x - 120, 205}, 26);
    Text& gold = Caption(std::string(name) + " Gold Buff Text", o, {220, 40}, {x + 120, 205}, 26);
    Text& vip = Caption(std::string(name) + " Vip Text", o, {460, 40}, {x, 165}, 24);
    Text* label = nullptr;
    Button& buy = LabelledButton(std::string(name) + " Buy Button", o, {x, 110}, label, {260, 64});
    label->fontSize = 26;
    label->SetText("BUY");
    label->rectTransform()->sizeDelta = {110, 50};
    label->rectTransform()->anchoredPosition = {-60, 0};
    Text& price = Caption("Price Text", &buy.gameObject(), {130, 50}, {60, 0}, 24);
    buy.onClick.AddListener(popup, [&popup, passNo] { popup.OnBuyButtonClicked(passNo); });
    RectTransform& active = Box(std::string(name) + " Pass Text", o, {260, 64}, {x, 110});
    Fill(active, Color{0.25f, 0.5f, 0.3f, 1}).raycastTarget = false;
    Caption("Text", &active.gameObject(), {240, 50}, {}, 26).SetText("ACTIVE");
    active.gameObject().SetActive(false);
    (special ? popup.specialAttackBuffText : popup.premiumAttackBuffText) = RefTo(attack);
    (special ? popup.specialGoldBuffText : popup.premiumGoldBuffText) = RefTo(gold);
    (special ? popup.specialVipText : popup.premiumVipText) = RefTo(vip);
    (special ? popup.specialBuyButton : popup.premiumBuyButton) = RefTo(buy);
    (special ? popup.specialPriceText : popup.premiumPriceText) = RefTo(price);
    (special ? popup.specialPassText : popup.premiumPassText) = RefTo(active.gameObject());
}

UIPopupDungeonPass& BuildDungeonPass(SceneObject& canvas) {
    auto& popup = PopupRoot<UIPopupDungeonPass>(canvas, "Dungeon Pass Popup", kPassSize);
    SceneObject* o = &popup.gameObject();
    Caption("Title Text", o, {800, 70}, {0, kPassSize.y / 2 - 50}, 46).SetText("DUNGEON PASS");
    CloseButton(popup, {kPassSize.x / 2 - 130, kPassSize.y / 2 - 50}, UiText("button_common_close"));
    Caption("Level Label", o, {140, 50}, {-700, 330}, 28).SetText("LEVEL");
    popup.passLevelText = RefTo(Caption("Pass Level Text", o, {100, 60}, {-590, 330}, 40));
    RectTransform& bar = Box("Pass Point Bar", o, {420, 30}, {-300, 330});
    Fill(bar, Color{0.08f, 0.08f, 0.1f, 1}).raycastTarget = false;
    Image& fill = Picture("Pass Point Slider", o, {420, 30}, {-300, 330}, kPiece);
    fill.type = Image::Type::Filled;
    fill.fillMethod = Image::FillMethod::Horizontal;
    popup.passPointSlider = RefTo(fill);
    popup.passPointText = RefTo(Caption("Pass Point Text", o, {420, 40}, {-300, 290}, 24));
    popup.durationText = RefTo(Caption("Duration Text", o, {620, 40}, {-400, 250}, 22));
    BuildPassBlock(popup, "Special", 120, 0);
    BuildPassBlock(popup, "Premium", 560, 1);
    Button& all = TextButton("Get All Button", o, {-560, 140}, "CLAIM ALL", {260, 70});
    all.onClick.AddListener(popup, [&popup] { popup.OnPurchargeAllItem(); });
    popup.getAllButton = RefTo(all);
    engine::ui::ScrollRect& list = ScrollList("Reward List", o, {kPassRowSize.x, 4 * kPassRowSize.y + 3 * 10}, {0, -205}, 10);
    popup.dungeonPassRewardListParentTransform = RefTo(list.content->gameObject());
    popup._rowTemplate = BuildPassRow;
    o->SetActive(false);
    return popup;
}

// A main-screen event button opens the event it shows, behind the buttons' shared guard.
void OnEventButton(UIViewMain& view, const UIViewMain::EventButton& button, Event_ID UIViewMain::*id) {
    if (!button.button) return;
    auto* tap = button.button->GetComponent<Button>();
    if (!tap) return;
    tap->onClick.AddListener(view, [&view, id] {
        if (view.BlockButtonIfCoolNotPassed()) return;
        GameEventController::Instance()->OpenEventPopup(view.*id);
    });
}

} // namespace

void BuildEventScreens(SceneObject& popupCanvas, UIViewMain& mainView) {
    OutgameEvents::uiPopupDiceEvent = RefTo(BuildDice(popupCanvas));
    OutgameEvents::uiPopupBingoEvent = RefTo(BuildBingo(popupCanvas));
    OnEventButton(mainView, mainView.diceButton, &UIViewMain::_eventDiceID);
    OnEventButton(mainView, mainView.bingoButton, &UIViewMain::_eventBingoID);
    OutgameEvents::uiPopupDungeonPass = RefTo(BuildDungeonPass(popupCanvas));
    if (mainView.dungeonPassButton)
        if (auto* pass = mainView.dungeonPassButton->GetComponent<Button>())
            pass->onClick.AddListener(mainView, [&mainView] {
                if (mainView.BlockButtonIfCoolNotPassed()) return;
                GameEventController::Instance()->OpenEventPopup(mainView._eventDungeonPassID);
            });
}

} // namespace game
