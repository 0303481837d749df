#include "game/ui/event/EventScreens.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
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
#include "game/ui/event/ListItemEventDailyMission.h"
#include "game/ui/event/UIPopupDungeonPass.h"
#include "game/ui/event/UIPopupSlotMachine.h"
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
// slot machine (1600 x 920): the title and close; at the left the event's name and windows, the three
//   reels (180 x 300, each a masked strip of 150-high symbol icons), SPIN with the ticket icon and the
//   tickets held; at the right the daily missions (rows of 680 x 100: what the mission asks, its
//   progress and bar, the reward's icon and the claim, or the received check), or the words that the
//   missions wait for the event; along the bottom the stack's milestones, each a fill from the last
//   milestone to its reward (96 x 96) with its target under it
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
constexpr Vector2 kSlotSize{1600, 920};
constexpr Vector2 kReelSize{180, 300};
constexpr float kSlotIconHeight = 150;
constexpr float kReelsX = -340, kReelPitch = 200, kReelsY = 60;
constexpr Vector2 kMissionRowSize{680, 100};
constexpr float kMissionX = 400;
constexpr Vector2 kMilestoneSize{300, 140};
constexpr float kMilestoneRewardWidth = 120;
constexpr Color kCell{0.2f, 0.22f, 0.3f, 1};
constexpr Color kRow{0.18f, 0.18f, 0.24f, 1};
constexpr Color kPiece{1, 0.85f, 0.2f, 1};

/// The position of cell i of n on a ring, from the top going clockwise.
Vector2 RingPosition(Vector2 center, float radius, size_t i, size_t n) {
    const double angle = std::numbers::pi / 2 - 2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n);
    return {center.x + radius * static_cast<float>(std::cos(angle)), center.y + radius * static_cast<float>(std::sin(angle))};
}

/// A list row of `size`: its box filled with the row colour and its component.
template <class Row> Row& RowRoot(const std::string& name, SceneObject& list, Vector2 size) {
    RectTransform& box = Box(name, &list, size);
    Fill(box, kRow).raycastTarget = false;
    return box.gameObject().AddComponent<Row>();
}

template <class Row> Row& BuildStackRow(SceneObject& list) {
    Row& row = RowRoot<Row>("Stack Row", list, kStackRowSize);
    SceneObject* o = &row.gameObject();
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
void BuildPanel(UIPopupEventBoard& popup, engine::Ref<Text>& duration) {
    SceneObject* o = &popup.gameObject();
    popup._headerText = RefTo(Caption("Header Text", o, {kPanelWidth, 60}, {kPanelX, 330}, 40));
    popup._infoText = RefTo(Caption("Info Text", o, {kPanelWidth, 60}, {kPanelX, 265}, 24));
    popup._chargeTimeText = RefTo(Caption("Charge Time Text", o, {kPanelWidth, 44}, {kPanelX, 205}, 28));
    duration = RefTo(Caption("Duration Text", o, {kPanelWidth, 90}, {kPanelX, 130}, 22));
    popup._stackCountText = RefTo(Caption("Stack Count Text", o, {kPanelWidth, 50}, {kPanelX, 55}, 30));
    engine::ui::ScrollRect& list = ScrollList("Stack List", o, {kPanelWidth, 440}, {kPanelX, -210}, 10);
    popup._stackListContents = RefTo(list.content->gameObject());
}

// A cell of a board: its background, its reward's picture over its amount.
template <class Cell>
Cell& BuildCell(RectTransform& box, engine::Vector2 iconSize, float iconY, engine::Vector2 amountSize, float amountY) {
    SceneObject* o = &box.gameObject();
    Cell& cell = o->AddComponent<Cell>();
    cell._background = RefTo(Fill(box, kCell));
    cell._background->raycastTarget = false;
    cell._icon = RefTo(Picture("Icon", o, iconSize, {0, iconY}));
    cell._amount = RefTo(Caption("Amount", o, amountSize, {0, amountY}, 22));
    return cell;
}

// The piece of a board: it moves in the board's frame, over its cells (the set-up keeps it after them).
template <class Piece> engine::Ref<Piece> BuildPiece(RectTransform& board, const std::string& name, float hopSeconds) {
    RectTransform& box = Box(name, &board.gameObject(), {44, 44});
    Fill(box, kPiece).raycastTarget = false;
    Piece& piece = box.gameObject().AddComponent<Piece>();
    piece.rect = RefTo(box);
    piece.hopSeconds = hopSeconds;
    return RefTo(piece);
}

ListItemDiceSpace& BuildDiceCell(SceneObject& board, size_t index, size_t count) {
    RectTransform& box = Box("Dice Space " + std::to_string(index), &board, kCellSize, RingPosition({}, kRingRadius, index, count));
    return BuildCell<ListItemDiceSpace>(box, {50, 50}, 14, {90, 32}, -28);
}

UIPopupDiceEvent& BuildDice(SceneObject& canvas) {
    auto& popup = PopupRoot<UIPopupDiceEvent>(canvas, "Dice Event Popup", kDiceSize);
    SceneObject* o = &popup.gameObject();
    Caption("Title Text", o, {800, 70}, {0, kDiceSize.y / 2 - 50}, 46).SetText("DICE");
    CloseButton(popup, {kDiceSize.x / 2 - 130, kDiceSize.y / 2 - 50}, UiText("button_common_close"));

    RectTransform& board = Box("Board", o, {2 * kRingRadius + kCellSize.x, 2 * kRingRadius + kCellSize.y}, kBoardCenter);
    popup._board = RefTo(board.gameObject());
    popup._cellTemplate = BuildDiceCell;
    popup._player = BuildPiece<DiceEventPlayer>(board, "Dice Event Player", 0.2f);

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

    BuildPanel(popup, popup._diceDurationText);
    popup._stackTemplate = BuildStackRow<ListItemDiceEventStack>;
    o->SetActive(false);
    return popup;
}

ListItemBingoSpace& BuildBingoCell(SceneObject& board, size_t index) {
    const auto row = static_cast<float>(index / 5), column = static_cast<float>(index % 5);
    RectTransform& box = Box("Bingo Space " + std::to_string(index), &board, kBingoCellSize,
                             {(column - 2) * kBingoPitch, (2 - row) * kBingoPitch});
    return BuildCell<ListItemBingoSpace>(box, {56, 56}, 16, {100, 32}, -32);
}

UIPopupBingoEvent& BuildBingo(SceneObject& canvas) {
    auto& popup = PopupRoot<UIPopupBingoEvent>(canvas, "Bingo Event Popup", kBingoSize);
    SceneObject* o = &popup.gameObject();
    Caption("Title Text", o, {800, 70}, {0, kBingoSize.y / 2 - 50}, 46).SetText("BINGO");
    CloseButton(popup, {kBingoSize.x / 2 - 130, kBingoSize.y / 2 - 50}, UiText("button_common_close"));
    RectTransform& board = Box("Board", o, {5 * kBingoPitch, 5 * kBingoPitch}, kBingoCenter);
    popup._board = RefTo(board.gameObject());
    popup._cellTemplate = BuildBingoCell;
    popup._player = BuildPiece<BingoEventPlayer>(board, "Bingo Event Player", 0.1f);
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
    BuildPanel(popup, popup._bingoDurationText);
    popup._stackTemplate = BuildStackRow<ListItemBingoEventStack>;
    o->SetActive(false);
    return popup;
}

ListItemDungeonPassReward& BuildPassRow(SceneObject& list) {
    auto& row = RowRoot<ListItemDungeonPassReward>("Dungeon Pass Row", list, kPassRowSize);
    SceneObject* o = &row.gameObject();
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
    // each multiplier beside the buff it raises: two bare "x2" read as one count written twice
    Caption(std::string(name) + " Attack Buff Label", o, {120, 40}, {x - 175, 205}, 26, TextAnchor::MiddleRight)
        .SetText(UiText("buff_label_atk"));
    Text& attack = Caption(std::string(name) + " Attack Buff Text", o, {100, 40}, {x - 60, 205}, 26, TextAnchor::MiddleLeft);
    Caption(std::string(name) + " Gold Buff Label", o, {120, 40}, {x + 55, 205}, 26, TextAnchor::MiddleRight)
        .SetText(UiText("buff_label_gold"));
    Text& gold = Caption(std::string(name) + " Gold Buff Text", o, {100, 40}, {x + 170, 205}, 26, TextAnchor::MiddleLeft);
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
    Button& refund = TextButton("Refund Policy Button", o, {-kPassSize.x / 2 + 160, kPassSize.y / 2 - 50},
                                UiText("shop_refund_policy_link"), {260, 56});
    refund.gameObject().FindChild("Text")->GetComponent<Text>()->fontSize = 26;
    refund.onClick.AddListener(popup, [&popup] { popup.OnRefundLink(); });
    popup.refundObj = RefTo(refund.gameObject());
    refund.gameObject().SetActive(false);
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

// ---- the slot machine -----------------------------------------------------------------------------------

ListItemEventSlotIcon& BuildSlotIcon(SceneObject& strip) {
    // the strip runs top to bottom about its centre: the icons there move up half an icon, the new one
    // goes below them
    const auto k = static_cast<float>(strip.children().size());
    for (const auto& child : strip.children())
        if (auto* rect = child->GetComponent<RectTransform>()) rect->anchoredPosition.y += kSlotIconHeight / 2;
    RectTransform& box = Box("Slot Icon", &strip, {kReelSize.x, kSlotIconHeight}, {0, -k * kSlotIconHeight / 2});
    SceneObject* o = &box.gameObject();
    ListItemEventSlotIcon& icon = o->AddComponent<ListItemEventSlotIcon>();
    icon._icon = RefTo(Picture("Icon", o, {110, 110}, {}));
    return icon;
}

ListItemEventStackMission& BuildMilestone(SceneObject& list) {
    RectTransform& box = Box("Stack Mission", &list, kMilestoneSize);
    SceneObject* o = &box.gameObject();
    ListItemEventStackMission& row = o->AddComponent<ListItemEventStackMission>();
    // the fill runs from the row's left edge to its reward; the reward keeps to the right edge
    RectTransform& back = Box("Fill Background", o, {kMilestoneSize.x - kMilestoneRewardWidth, 16});
    back.anchorMin = back.anchorMax = {0, 0.5f};
    back.pivot = {0, 0.5f};
    back.anchoredPosition = {0, 12};
    Fill(back, Color{0.08f, 0.08f, 0.1f, 1}).raycastTarget = false;
    row._fillBackgroung = RefTo(back.gameObject());
    RectTransform& fill = Box("Fill", o, back.sizeDelta);
    fill.anchorMin = fill.anchorMax = {0, 0.5f};
    fill.pivot = {0, 0.5f};
    fill.anchoredPosition = {0, 12};
    Fill(fill, kPiece).raycastTarget = false;
    row._fill = RefTo(fill);
    RectTransform& reward = Box("Reward", o, {kMilestoneRewardWidth, kMilestoneSize.y});
    reward.anchorMin = reward.anchorMax = {1, 0.5f};
    reward.anchoredPosition = {-kMilestoneRewardWidth / 2, 0};
    row._rewardRect = RefTo(reward);
    SceneObject* r = &reward.gameObject();
    row._targetStackImg = RefTo(Picture("Target Stack", r, {100, 8}, {0, 62}, Color{0.4f, 0.4f, 0.45f, 1}).gameObject());
    row._targetStackCompleteImg = RefTo(Picture("Target Stack Complete", r, {100, 8}, {0, 62}, kPiece).gameObject());
    RectTransform& buttonBox = Box("Reward Button", r, {96, 96}, {0, 12});
    Image& buttonBack = Fill(buttonBox, kCell);
    Button& claim = buttonBox.gameObject().AddComponent<Button>();
    claim.targetGraphic = engine::Ref<engine::ui::Graphic>(buttonBack);
    claim.onClick.AddListener(row, [&row] { row.OnClickedStackRewardButton(); });
    row._rewardButton = RefTo(claim);
    row._rewardIcon = RefTo(Picture("Reward Icon", &buttonBox.gameObject(), {70, 70}, {}));
    row._rewardCheckIcon = RefTo(Picture("Check", &buttonBox.gameObject(), {36, 36}, {30, 30}, Color{0.3f, 0.8f, 0.35f, 1}).gameObject());
    row._rewardCheckIcon->SetActive(false);
    row._noRewardIcon = RefTo(Picture("No Reward", r, {60, 60}, {0, 12}, Color{0.3f, 0.3f, 0.35f, 1}).gameObject());
    row._noRewardIcon->SetActive(false);
    row._targetStackCount = RefTo(Caption("Target Stack Count", r, {kMilestoneRewardWidth, 34}, {0, -52}, 24));
    return row;
}

ListItemEventDailyMission& BuildMissionRow(SceneObject& list) {
    auto& row = RowRoot<ListItemEventDailyMission>("Daily Mission Row", list, kMissionRowSize);
    SceneObject* o = &row.gameObject();
    row._missionInfo = RefTo(Caption("Mission Info", o, {400, 40}, {-120, 22}, 24, TextAnchor::MiddleLeft));
    row._missionProgress = RefTo(Caption("Mission Progress", o, {150, 32}, {-245, -24}, 22, TextAnchor::MiddleLeft));
    RectTransform& back = Box("Fill Background", o, {230, 14}, {-40, -24});
    Fill(back, Color{0.08f, 0.08f, 0.1f, 1}).raycastTarget = false;
    RectTransform& fill = Box("Fill", o, {230, 14}, {-155, -24});
    fill.pivot = {0, 0.5f};
    Fill(fill, kPiece).raycastTarget = false;
    row._fill = RefTo(fill);
    row._rewardIcon = RefTo(Picture("Reward Icon", o, {56, 56}, {135, 0}));
    Text* label = nullptr;
    Button& receive = LabelledButton("Receive Button", o, {255, 0}, label, {150, 70});
    label->fontSize = 24;
    receive.onClick.AddListener(row, [&row] { row.OnReceiveButtonClicked(); });
    row._receiveButton = RefTo(receive);
    row._receiveButtonText = RefTo(*label);
    row._receiveCheckUI = RefTo(Picture("Receive Check", o, {50, 50}, {255, 0}, Color{0.3f, 0.8f, 0.35f, 1}).gameObject());
    row._receiveCheckUI->SetActive(false);
    return row;
}

UIPopupSlotMachine& BuildSlotMachine(SceneObject& canvas) {
    auto& popup = PopupRoot<UIPopupSlotMachine>(canvas, "Slot Machine Popup", kSlotSize);
    SceneObject* o = &popup.gameObject();
    Caption("Title Text", o, {800, 70}, {0, kSlotSize.y / 2 - 50}, 46).SetText("SLOT MACHINE");
    TextButton("Close Button", o, {kSlotSize.x / 2 - 130, kSlotSize.y / 2 - 50}, UiText("button_common_close"), {200, 70})
        .onClick.AddListener(popup, [&popup] { popup.Close(); });
    popup._Headline = RefTo(Caption("Headline", o, {640, 50}, {kReelsX, 330}, 34));
    popup._eventDurationText = RefTo(Caption("Event Duration Text", o, {640, 70}, {kReelsX, 270}, 20));
    for (int i = 0; i < 3; ++i) {
        RectTransform& reel = Box("Slot " + std::to_string(i), o, kReelSize,
                                  {kReelsX + kReelPitch * static_cast<float>(i - 1), kReelsY});
        Image& back = Fill(reel, kCell);
        back.raycastTarget = false;
        reel.gameObject().AddComponent<engine::ui::RectMask2D>();
        SlotMachineSlot& slot = reel.gameObject().AddComponent<SlotMachineSlot>();
        slot._backgroundImage = RefTo(back);
        slot._contents = RefTo(Box("Contents", &reel.gameObject(), {kReelSize.x, kSlotIconHeight}));
        popup._slotList.emplace_back(slot);
    }
    popup._slotIconTemplate = BuildSlotIcon;
    popup._slotIconHeight = kSlotIconHeight;
    popup._slotSoundList = {engine::AudioClip::Load("Sound/Slot_Rotate"), engine::AudioClip::Load("Sound/Slot_Stop")};
    popup._audio = RefTo(o->AddComponent<engine::AudioSource>());
    popup._animator = RefTo(o->AddComponent<engine::Animator>());
    Text* label = nullptr;
    Button& spin = LabelledButton("Start Button", o, {kReelsX - 60, -170}, label, {260, 90});
    label->SetText("SPIN");
    label->rectTransform()->sizeDelta = {130, 60};
    label->rectTransform()->anchoredPosition = {25, 0};
    popup._buttonIcon = RefTo(Picture("Button Icon", &spin.gameObject(), {56, 56}, {-80, 0}));
    spin.onClick.AddListener(popup, [&popup] { popup.OnClickedSlotStartButton(); });
    popup._startButton = RefTo(spin.gameObject());
    popup._ticketCountIcon = RefTo(Picture("Ticket Count Icon", o, {56, 56}, {kReelsX + 130, -170}));
    popup._ticketCountText = RefTo(Caption("Ticket Count Text", o, {120, 50}, {kReelsX + 230, -170}, 34, TextAnchor::MiddleLeft));

    Caption("Daily Mission Title", o, {kMissionRowSize.x, 50}, {kMissionX, 330}, 32).SetText("DAILY MISSIONS");
    engine::ui::ScrollRect& missions = ScrollList("Daily Mission List", o, {kMissionRowSize.x, 3 * kMissionRowSize.y + 20}, {kMissionX, 140}, 10);
    popup._dailyMissionContents = RefTo(missions.content->gameObject());
    popup._dailyMissionTemplate = BuildMissionRow;
    Text& waiting = Caption("Not Event Text", o, {kMissionRowSize.x, 60}, {kMissionX, 140}, 26);
    waiting.SetText(UiText("SlotEvent_NotEventText"));
    popup._notEventText = RefTo(waiting.gameObject());

    RectTransform& stack = Box("Stack Mission List", o, {1480, kMilestoneSize.y}, {0, -330});
    auto& row = stack.gameObject().AddComponent<engine::ui::HorizontalLayoutGroup>();
    row.childAlignment = TextAnchor::MiddleCenter;
    popup._stackMissionContents = RefTo(stack.gameObject());
    popup._stackMissionTemplate = BuildMilestone;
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
    // the hunt's button opens the shop on its exchange
    OnEventButton(mainView, mainView.eventButton, &UIViewMain::_eventID);
    OutgameEvents::uiPopupDiceEvent = RefTo(BuildDice(popupCanvas));
    OutgameEvents::uiPopupBingoEvent = RefTo(BuildBingo(popupCanvas));
    OnEventButton(mainView, mainView.diceButton, &UIViewMain::_eventDiceID);
    OnEventButton(mainView, mainView.bingoButton, &UIViewMain::_eventBingoID);
    OutgameEvents::uiPopupSlotMachine = RefTo(BuildSlotMachine(popupCanvas));
    OnEventButton(mainView, mainView.slotMachineButton, &UIViewMain::_eventSlotMachineID);
    OutgameEvents::uiPopupDungeonPass = RefTo(BuildDungeonPass(popupCanvas));
    if (mainView.dungeonPassButton)
        if (auto* pass = mainView.dungeonPassButton->GetComponent<Button>())
            pass->onClick.AddListener(mainView, [&mainView] {
                if (mainView.BlockButtonIfCoolNotPassed()) return;
                GameEventController::Instance()->OpenEventPopup(mainView._eventDungeonPassID);
            });
}

} // namespace game
