/*
 * Builds the widget trees of four side-mode popups in code and wires them to their components.
 * Each popup builder creates the popup on the canvas, stores widget references in the component's
 * fields, connects button clicks to its methods and leaves the object inactive. Shared helpers
 * supply titles, corner buttons, labelled actions, sliders, reward slots and price lines.
 * BuildSideModeScreens is the one function usable from outside: it adds the controller component,
 * gives it the four popups and, if there is a main view, connects three menu buttons to controller
 * methods. Positions are offsets from the parent's centre, with y growing upwards.
 */
#include "game/ui/sidemodes/SideModeScreens.h"

#include <functional>
#include <string_view>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Prototype.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerSideModes.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/ScrollList.h"
#include "game/ui/UiText.h"
#include "game/ui/gear/GearRowLayout.h"
#include "game/ui/list/ScrollViewAdapter.h"
#include "game/ui/sidemodes/UIPopupArenaOfFallenAngel.h"
#include "game/ui/sidemodes/UIPopupBattleSweep.h"
#include "game/ui/sidemodes/UIPopupPurgatory.h"
#include "game/ui/sidemodes/UIPopupRuneDungeon.h"

namespace game {

using namespace layout;
using engine::SceneObject;
using engine::ui::Button;
using engine::ui::RectTransform;
using engine::ui::Text;
using engine::ui::TextAnchor;
using engine::Vector2;

namespace {

// ---- layout ------------------------------------------------------------------------------------------
// rune dungeon (1600 x 900): title, information "?", odds and close along the top; the floor rows in a
//   scroll view on the left (floor, the dust it needs, its lock); on the right the selected floor's sign
//   over its drop preview; battle (with the entries or the gem price) and sweep along the bottom
// purgatory (1400 x 850): title, "?" and close; the floor and the entries line; the reward band: the
//   sweep reward, the floor's reward (its check mark once every floor is cleared) and the first-clear
//   reward; battle and sweep, each with its gem price under the text; the batch-sweep panel over the
//   buttons (a slider of the free entries, its ends, the sweep button, its close)
// fallen-angel arena (1700 x 950): title, "?" and close; the two boss tabs; on the left the boss's
//   picture, score grade, reward and entries, start and sweep; on the right the boss's leaderboard
//   (recycled rows: place, name under the title, score) over the player's own row
// sweep dialog (1000 x 620): title and text; the slider of runs with its ends; the runs chosen and their
//   price with its icon; sweep and close
// the more menu: "DUNGEON" and "PURGATORY" at the end of its two rows
constexpr Vector2 kRuneSize{1600, 900};
// Slightly narrower than the 500 wide floor list that holds these rows, which leaves 10 on either
// side.
constexpr Vector2 kFloorRowSize{480, 110};
constexpr Vector2 kPurgatorySize{1400, 850};
constexpr Vector2 kSlotSize{360, 220};
constexpr Vector2 kAngelSize{1700, 950};
// Shared by the recycled leaderboard rows and the player's own row, so the columns of both line
// up.
constexpr Vector2 kRankRowSize{980, 90};
constexpr Vector2 kSweepSize{1000, 620};
constexpr Vector2 kTopButton{180, 70};
constexpr engine::Color kRow{0.18f, 0.18f, 0.24f, 1};
constexpr engine::Color kMine{0.3f, 0.26f, 0.12f, 1};
constexpr engine::Color kCover{0, 0, 0, 0.6f};
// The sweep dialog receives the whole array in this order. The first colour is also the tint of
// the gem in PriceLine, so changing it alters the price lines too.
const engine::Color kTickets[] = {{0.4f, 0.8f, 1, 1}, {0.8f, 0.85f, 1, 1}, {1, 0.65f, 0.4f, 1}};
// Copied as a whole, in this order, into the purgatory popup's rewardIcons; reordering the entries
// changes which colour sits at which index there.
const engine::Color kRewardIcons[] = {{0.4f, 0.8f, 1, 1}, {0.9f, 0.9f, 0.6f, 1}, {1, 0.84f, 0.2f, 1},
                                      {1, 0.4f, 0.5f, 1}, {0.6f, 0.9f, 0.6f, 1}, {0.7f, 0.6f, 1, 1}};

// Creates the popup and its title, and returns the popup's object through o so that the builder
// can attach further widgets. The title is 500 narrower than the popup to leave room at the
// corners: on a 1600 wide popup it spans -550 to 550, and the close button begins at 600.
template <class Popup> Popup& TitledPopup(SceneObject& canvas, const char* name, Vector2 size, const char* titleKey,
                                          SceneObject*& o) {
    Popup& popup = PopupRoot<Popup>(canvas, name, size);
    o = &popup.gameObject();
    Caption("Title Text", o, {size.x - 500, 70}, {0, size.y / 2 - 55}, 40).SetText(UiText(titleKey));
    return popup;
}

// Makes a captioned button and connects its click. The callbacks passed in capture popups or
// components by reference, so those objects must live as long as the button can be clicked.
// Callers that change the caption later ask for it through label; the others leave that null.
Button& Action(SceneObject* o, const char* name, const std::string& text, Vector2 at, UIPopup& popup,
               std::function<void()> onClick, Vector2 size = kButtonSize, Text** label = nullptr) {
    Text* caption = nullptr;
    Button& button = LabelledButton(name, o, at, caption, size);
    caption->SetText(text);
    caption->fontSize = 30;
    // The caption lies on top of the button, so it is taken out of hit testing and clicks reach
    // the button's own graphic.
    caption->raycastTarget = false;
    if (label) *label = caption;
    button.onClick.AddListener(popup, std::move(onClick));
    return button;
}

/// Close at the top right, "?" at the top left.
void TopButtons(SceneObject* o, UIPopup& popup, Vector2 size, std::function<void()> onInfo) {
    // The same height as the title in TitledPopup; change both together to keep the top line
    // level.
    const float y = size.y / 2 - 55;
    // Leaves a margin of 20 at the right edge. On a 1600 wide popup the centre is 800 - 90 - 20 =
    // 690, so the button ends at 780.
    Action(o, "Close Button", UiText("button_common_close"), {size.x / 2 - kTopButton.x / 2 - 20, y}, popup,
           [&popup] { popup.Close(); }, kTopButton);
    // An empty callback means no "?" button at all. When there is one, its centre is 55 from the
    // left edge, and with a width of 70 it also leaves a margin of 20.
    if (onInfo) Action(o, "Info Button", "?", {-size.x / 2 + 55, y}, popup, std::move(onInfo), {70, 70});
}

/// A whole-number slider bar of `size`: its fill follows the value.
engine::ui::Slider& SliderBar(const std::string& name, SceneObject* parent, Vector2 size, Vector2 position) {
    RectTransform& bar = Box(name, parent, size, position);
    Fill(bar, kRow);
    auto& slider = bar.gameObject().AddComponent<engine::ui::Slider>();
    RectTransform& fill = Box("Fill", &bar.gameObject(), size);
    // Both anchors sit on the bar's left edge and span its full height. With the pivot on that
    // edge the fill grows to the right, and the zero size below replaces the full size given to
    // Box, so the bar starts empty.
    fill.anchorMin = {0, 0};
    fill.anchorMax = {0, 1};
    fill.pivot = {0, 0.5f};
    fill.anchoredPosition = {0, 0};
    fill.sizeDelta = {0, 0};
    // The fill ignores the pointer, so presses and drags reach the bar that carries the slider.
    Fill(fill, kButton).raycastTarget = false;
    slider.fillRect = RefTo(fill);
    // The sliders built here choose a number of runs, so fractions must not occur.
    slider.SetWholeNumbers(true);
    return slider;
}

// ---- rune dungeon ------------------------------------------------------------------------------------

ListItemRuneDungeonFloor& BuildFloorRow(SceneObject& parent) {
    // The whole row is the button: one image serves as the background the component can recolour
    // and as the graphic the button reacts through.
    RectTransform& box = Box("Floor Row", &parent, kFloorRowSize);
    SceneObject* o = &box.gameObject();
    auto& row = o->AddComponent<ListItemRuneDungeonFloor>();
    engine::ui::Image& back = Fill(box, kRow);
    row.background = RefTo(back);
    Button& button = o->AddComponent<Button>();
    button.targetGraphic = engine::Ref<engine::ui::Graphic>(back);
    button.onClick.AddListener(row, [&row] { row.RuneDungeonFloorClicked(); });
    row.button = RefTo(button);
    row.floorText = RefTo(Caption("Floor Text", o, {140, 50}, {-160, 20}, 36));
    // Made after the floor text and before the require text, so in sibling order the cover lies
    // between the two. It ignores the pointer, so a locked row still passes its click to
    // RuneDungeonFloorClicked.
    RectTransform& lock = Box("Lock Panel", o, kFloorRowSize);
    Fill(lock, kCover).raycastTarget = false;
    Caption("Lock Text", &lock.gameObject(), {140, 36}, {-160, -28}, 24).SetText(UiText("world_info_locked"));
    row.lockPanel = ObjectOf(lock);
    row.requireText = RefTo(Caption("Require Text", o, {290, 90}, {80, 0}, 24));
    return row;
}

// A preview line is just a caption, so the builder returns the text itself and the popup can write
// to it directly. The position stays at zero.
Text& BuildPreviewRow(SceneObject& parent) { return Caption("Preview Row", &parent, {860, 48}, {}, 28); }

// The floor list and the drop preview stand side by side: the list spans -740 to -240 and the
// preview -190 to 710, which leaves a gap of 50. Widening one means moving the other.
UIPopupRuneDungeon& BuildRuneDungeon(SceneObject& canvas) {
    SceneObject* o = nullptr;
    auto& popup = TitledPopup<UIPopupRuneDungeon>(canvas, "Rune Dungeon Popup", kRuneSize, "title_rune_dungeon", o);
    TopButtons(o, popup, kRuneSize, [&popup] { popup.OnInfoButtonClicked(); });
    // Stored as the object rather than the Button, so the popup can switch the whole widget on and
    // off.
    popup.chanceInfoButton = RefTo(Action(o, "Chance Info Button", UiText("button_probability"),
                                          {-kRuneSize.x / 2 + 190, kRuneSize.y / 2 - 55}, popup,
                                          [&popup] { popup.OnChanceInfoLinkButtonClicked(); }, kTopButton)
                                       .gameObject());
    engine::ui::ScrollRect& floors = ScrollList("Floor List", o, {500, 620}, {-490, 0}, 8);
    popup.floorList = floors.content;
    // A function, not a finished row: no floor row exists until this is called with a parent. The
    // preview rows below work the same way.
    popup.floorRowTemplate = BuildFloorRow;
    popup.floorSignText = RefTo(Caption("Floor Sign Text", o, {400, 70}, {260, 280}, 44));
    engine::ui::ScrollRect& preview = ScrollList("Preview List", o, {900, 400}, {260, 20}, 6);
    popup.previewList = preview.content;
    popup.previewRowTemplate = BuildPreviewRow;
    Text* label = nullptr;
    popup.battleButton = RefTo(Action(o, "Battle Button", "", {60, -350}, popup, [&popup] { popup.OnBattleButtonClicked(); },
                                      {420, 100}, &label));
    // The caption is empty at this point, so the popup needs this reference to write the button's
    // text.
    popup.battleButtonText = RefTo(*label);
    popup.sweepButton = RefTo(Action(o, "Sweep Button", UiText("button_sweep"), {480, -350}, popup,
                                     [&popup] { popup.OnClickSweepButton(); }, {320, 100}));
    o->SetActive(false);
    return popup;
}

// ---- purgatory ---------------------------------------------------------------------------------------

PurgatoryRewardSlot RewardSlot(SceneObject* band, const char* name, const std::string& caption, float x, Text** captionText,
                               SceneObject** slotObject = nullptr) {
    // The three slots are centred at -410, 0 and 410. With a width of 360 that leaves 50 between
    // neighbours, and the outer edges at 590 stay inside the band, which reaches 620.
    RectTransform& box = Box(name, band, kSlotSize, {x, 0});
    SceneObject* s = &box.gameObject();
    Text& title = Caption("Caption Text", s, {340, 44}, {0, 80}, 28);
    title.SetText(caption);
    // Both out parameters are optional: a caller asks for the caption to change its text later, or
    // for the slot's object to hide it or attach something to it.
    if (captionText) *captionText = &title;
    PurgatoryRewardSlot slot;
    slot.icon = RefTo(Picture("Icon", s, {80, 80}, {0, 10}));
    slot.amount = RefTo(Caption("Amount Text", s, {340, 44}, {0, -72}, 30));
    if (slotObject) *slotObject = s;
    return slot;
}

// Adds a gem and price to a button and returns the three references through the parameters. The
// line is 50 high and centred at -28, so it spans -53 to -3 and stays in the lower half of a 120
// high button.
void PriceLine(SceneObject* button, engine::Ref<SceneObject>& line, engine::Ref<engine::ui::Image>& gem,
               engine::Ref<Text>& price) {
    RectTransform& box = Box("Price", button, {260, 50}, {0, -28});
    gem = RefTo(Picture("Gem Image", &box.gameObject(), {36, 36}, {-60, 0}, kTickets[0]));
    price = RefTo(Caption("Price Text", &box.gameObject(), {140, 44}, {30, 0}, 28));
    line = ObjectOf(box);
    // Starts hidden, so a button shows no price until the popup switches the line on.
    box.gameObject().SetActive(false);
}

// The panel belongs to the purgatory popup's object but has a component of its own. Its clicks go
// to that component, while the popup is the object passed along with each listener. It starts
// hidden, independently of the popup.
UIPopupPurgatoryBatchSweep& BuildBatchSweep(SceneObject* o, UIPopupPurgatory& popup) {
    RectTransform& panel = Box("Batch Sweep Panel", o, {1000, 330}, {0, -220});
    Fill(panel, kPanel);
    SceneObject* p = &panel.gameObject();
    auto& batch = p->AddComponent<UIPopupPurgatoryBatchSweep>();
    batch.slider = RefTo(SliderBar("Sweep Slider", p, {640, 40}, {0, 70}));
    // The lower end is fixed at 1 and needs no reference; the upper end and the button text are
    // stored because they are still empty here.
    Caption("Start Value Text", p, {80, 44}, {-380, 70}, 28).SetText("1");
    batch.endValueText = RefTo(Caption("End Value Text", p, {80, 44}, {380, 70}, 28));
    Text* label = nullptr;
    batch.button = RefTo(Action(p, "Batch Sweep Button", "", {-160, -80}, popup, [&batch] { batch.OnClickBatchSweepButton(); },
                                {380, 100}, &label));
    batch.buttonText = RefTo(*label);
    Action(p, "Batch Close Button", UiText("button_common_close"), {230, -80}, popup, [&batch] { batch.CloseUI(); }, {260, 100});
    p->SetActive(false);
    return batch;
}

UIPopupPurgatory& BuildPurgatory(SceneObject& canvas) {
    SceneObject* o = nullptr;
    auto& popup = TitledPopup<UIPopupPurgatory>(canvas, "Purgatory Popup", kPurgatorySize, "title_purgatory", o);
    TopButtons(o, popup, kPurgatorySize, [&popup] { popup.OnInfoButtonClicked(); });
    popup.floorText = RefTo(Caption("Floor Text", o, {800, 60}, {0, 280}, 40));
    popup.infoText = RefTo(Caption("Info Text", o, {1200, 48}, {0, 215}, 28));
    RectTransform& band = Box("Reward Background", o, {1240, 260}, {0, 20});
    popup.rewardBackground = RefTo(Fill(band, engine::Color{0, 0, 0, 0.5f}));
    // The band is a backdrop, so it must not take the pointer.
    popup.rewardBackground->raycastTarget = false;
    SceneObject* sweepBox = nullptr;
    popup.sweepReward = RewardSlot(&band.gameObject(), "Sweep Reward", UiText("purgatory_lobby_sweep_reward"), -410, nullptr, &sweepBox);
    // Keeping the box lets the popup show or hide this slot as a whole, apart from the other two.
    popup.sweepRewardBox = engine::Ref<SceneObject>(*sweepBox);
    SceneObject* battleBox = nullptr;
    popup.battleReward = RewardSlot(&band.gameObject(), "Battle Reward", UiText("purgatory_lobby_reward"), 0, nullptr, &battleBox);
    Text* firstCaption = nullptr;
    popup.firstClearReward = RewardSlot(&band.gameObject(), "First Clear Reward", UiText("purgatory_lobby_first_clear"), 410,
                                        &firstCaption);
    popup.firstClearCaption = RefTo(*firstCaption);
    // Placed inside the battle slot, so it follows that slot. The icon reaches from -40 to 40 and
    // the mark from 105 to 155, so they do not overlap, and the mark stays within the slot's half
    // width of 180.
    RectTransform& check = Box("Check Mark", battleBox, {50, 50}, {130, 10});
    Fill(check, engine::Color{0.3f, 0.9f, 0.4f, 1}).raycastTarget = false;
    check.gameObject().SetActive(false);
    popup.checkMark = ObjectOf(check);
    popup.rewardIcons.assign(std::begin(kRewardIcons), std::end(kRewardIcons));
    Text* label = nullptr;
    popup.battleButton = RefTo(Action(o, "Battle Button", "", {-260, -230}, popup, [&popup] { popup.OnBattleClick(); }, {440, 120}, &label));
    // Has to be stored before the sweep button is built, since label is reused there and then
    // points to the other caption.
    popup.battleButtonText = RefTo(*label);
    // The price line needs the finished button as its parent, so this follows the assignment of
    // battleButton.
    PriceLine(&popup.battleButton->gameObject(), popup.battlePrice, popup.battleGemImage, popup.battlePriceText);
    popup.sweepButton = RefTo(Action(o, "Sweep Button", "", {260, -230}, popup, [&popup] { popup.OnSweepClick(); }, {440, 120}, &label));
    popup.sweepButtonText = RefTo(*label);
    PriceLine(&popup.sweepButton->gameObject(), popup.sweepPrice, popup.sweepGemImage, popup.sweepPriceText);
    // Built last so that the panel comes after the two buttons it covers. It spans -500 to 500 by
    // -385 to -55, and the buttons -480 to 480 by -290 to -170.
    popup.batchSweep = RefTo(BuildBatchSweep(o, popup));
    o->SetActive(false);
    return popup;
}

// ---- fallen-angel arena ------------------------------------------------------------------------------

void BuildRankRow(RectTransform& root, ListItemArenaOfFallenAngelRanking& row) {
    // Fills a root and a component that already exist instead of creating them. That lets the same
    // code build the prototype of the recycled rows and the player's own row.
    SceneObject* o = &root.gameObject();
    root.sizeDelta = kRankRowSize;
    // Both backgrounds have the full row size and the same place, and the component receives both
    // objects, so it can show one and hide the other.
    RectTransform& other = Box("Other Background", o, kRankRowSize);
    Fill(other, kRow).raycastTarget = false;
    row._otherBackGround = ObjectOf(other);
    RectTransform& mine = Box("My Background", o, kRankRowSize);
    Fill(mine, kMine).raycastTarget = false;
    row._myBackGround = ObjectOf(mine);
    for (int i = 0; i < 3; ++i) {
        const engine::Color medal[] = {{1, 0.84f, 0.2f, 1}, {0.8f, 0.8f, 0.85f, 1}, {0.8f, 0.5f, 0.25f, 1}};
        engine::ui::Image& icon = Picture("Rank Icon " + std::to_string(i + 1), o, {60, 60}, {-430, 0}, medal[i]);
        // Written by index, so the list must already have room for three entries. Index 0 belongs
        // to "Rank Icon 1"; the three icons share one spot with the rank text.
        row._rankIconList[static_cast<size_t>(i)] = engine::Ref<SceneObject>(icon.gameObject());
    }
    row._rankText = RefTo(Caption("Rank Text", o, {110, 60}, {-430, 0}, 30));
    row._nameText = RefTo(Caption("Name Text", o, {480, 84}, {-100, 0}, 28));
    row._nameText->richText = true;
    row._scoreText = RefTo(Caption("Score Text", o, {260, 60}, {340, 0}, 30));
}

UIPopupArenaOfFallenAngel& BuildArenaOfFallenAngel(SceneObject& canvas) {
    SceneObject* o = nullptr;
    auto& popup = TitledPopup<UIPopupArenaOfFallenAngel>(canvas, "Arena Of Fallen Angel Popup", kAngelSize,
                                                         "AngelArena_Main_Text", o);
    TopButtons(o, popup, kAngelSize, [&popup] { popup.OnInfoButtonClicked(); });
    Text* label = nullptr;
    Button& michael = Action(o, "Michael Tab", UiText("angel_arena_michael"), {-660, 320}, popup,
                             [&popup] { popup.OnMichaelTabClicked(); }, {260, 80}, &label);
    // The tab's image is kept so the popup can recolour it. The dereference relies on
    // LabelledButton placing an Image on the button's own object.
    popup._michaelTabImage = RefTo(*michael.gameObject().GetComponent<engine::ui::Image>());
    Button& uriel = Action(o, "Uriel Tab", UiText("angel_arena_uriel"), {-380, 320}, popup, [&popup] { popup.OnUrielTabClicked(); },
                           {260, 80}, &label);
    popup._urielTabImage = RefTo(*uriel.gameObject().GetComponent<engine::ui::Image>());
    popup._mainIllustrate = RefTo(Picture("Main Illustrate", o, {540, 360}, {-520, 70}));
    Caption("Score Rank Caption", o, {200, 50}, {-640, -150}, 28).SetText(UiText("angel_arena_score_rank"));
    popup._scoreRankText = RefTo(Caption("Score Rank Text", o, {120, 50}, {-480, -150}, 34));
    popup._rewardImage = RefTo(Picture("Reward Image", o, {50, 50}, {-360, -150}));
    popup._rewardCountText = RefTo(Caption("Reward Count Text", o, {120, 50}, {-270, -150}, 30));
    popup._enterCurrencyImage = RefTo(Picture("Enter Currency Image", o, {50, 50}, {-700, -240}));
    popup._requireText = RefTo(Caption("Require Text", o, {440, 50}, {-440, -240}, 28));
    popup._startButton = RefTo(Action(o, "Start Button", UiText("button_start"), {-660, -370}, popup,
                                      [&popup] { popup.OnStartClicked(); }, {260, 100}));
    popup._sweepButton = RefTo(Action(o, "Sweep Button", UiText("button_sweep"), {-380, -370}, popup,
                                      [&popup] { popup.OnSweepClicked(); }, {260, 100}));
    ScrollViewAdapter& list = gear::RecycledList("Ranking List", o, {1000, 600}, {300, 60});
    popup._rankingList = RefTo(list);
    // One prototype row, made under the popup, with the row component added to its root before
    // BuildRankRow fills it in.
    popup._rowTemplate = RefTo(engine::ui::Prototype::Make(
        "Ranking Row", [](RectTransform& root) { BuildRankRow(root, root.gameObject().AddComponent<ListItemArenaOfFallenAngelRanking>()); },
        o));
    // Stands directly below the leaderboard on the same centre line: the list ends at -240 and
    // this row begins at -295.
    RectTransform& own = Box("My Rank Profile", o, kRankRowSize, {300, -340});
    auto& mine = own.gameObject().AddComponent<ListItemArenaOfFallenAngelRanking>();
    BuildRankRow(own, mine);
    popup._myRankProfile = RefTo(mine);
    o->SetActive(false);
    return popup;
}

// ---- sweep dialog ------------------------------------------------------------------------------------

UIPopupBattleSweep& BuildBattleSweep(SceneObject& canvas) {
    // Uses PopupRoot directly because the title is not fixed: it is stored as a reference and left
    // empty, unlike the titles made by TitledPopup.
    auto& popup = PopupRoot<UIPopupBattleSweep>(canvas, "Battle Sweep Popup", kSweepSize);
    SceneObject* o = &popup.gameObject();
    popup.titleText = RefTo(Caption("Title Text", o, {900, 64}, {0, 240}, 40));
    popup.contentText = RefTo(Caption("Content Text", o, {900, 90}, {0, 150}, 28));
    engine::ui::Slider& slider = SliderBar("Sweep Value Slider", o, {640, 40}, {0, 50});
    // Passes slider changes to the popup while the user drags, so the number of runs and the price
    // can follow.
    slider.onValueChanged.AddListener(popup, [&popup](float value) { popup.OnsweepSlider(value); });
    popup.sweepValueSlider = RefTo(slider);
    // Both ends of the slider are references here, whereas the batch-sweep panel has a fixed lower
    // end.
    popup.sweepGemStartValueText = RefTo(Caption("Start Value Text", o, {90, 44}, {-385, 50}, 28));
    popup.sweepGemMaxValueText = RefTo(Caption("Max Value Text", o, {90, 44}, {385, 50}, 28));
    popup.sweepCountText = RefTo(Caption("Sweep Count Text", o, {200, 56}, {-180, -50}, 38));
    popup.ticketImg = RefTo(Picture("Ticket Image", o, {50, 50}, {40, -50}));
    popup.sweepValueText = RefTo(Caption("Sweep Value Text", o, {220, 56}, {190, -50}, 38));
    popup.ticketImgList.assign(std::begin(kTickets), std::end(kTickets));
    popup.sweepButton = RefTo(Action(o, "Sweep Button", UiText("button_sweep"), {-180, -210}, popup,
                                     [&popup] { popup.OnsweepButtonClicked(); }, {300, 96}));
    Action(o, "Close Button", UiText("button_common_close"), {180, -210}, popup, [&popup] { popup.Close(); }, {300, 96});
    o->SetActive(false);
    return popup;
}

// Searches depth first and tests an object before its children, so with duplicate names the first
// one in that order wins. Returns null when no object has the name.
SceneObject* FindNamed(SceneObject& root, std::string_view name) {
    if (root.name() == name) return &root;
    for (const auto& child : root.children())
        if (SceneObject* found = FindNamed(*child, name)) return found;
    return nullptr;
}

// A main-screen button by its object's name (made in the more menu when missing) to one flow.
void MenuButton(UIViewMain& view, const char* name, const char* text, engine::Vector2 at,
                void (OutgameControllerSideModes::*open)(), bool arenaStamp = false) {
    // A button already in the view keeps its place and caption; text and at are used only for one
    // made here.
    SceneObject* button = FindNamed(view.gameObject(), name);
    if (!button) {
        SceneObject* group = FindNamed(view.gameObject(), "More Menu Group");
        // Without the menu group there is nowhere to put a new button, so this entry is left out.
        if (!group) return;
        Text* label = nullptr;
        button = &LabelledButton(name, group, at, label, {150, 90}).gameObject();
        label->SetText(text);
        label->fontSize = 24;
    }
    // An object with the right name but no Button component gets no listener.
    if (Button* b = button->GetComponent<Button>())
        b->onClick.AddListener(view, [&view, open, arenaStamp] {
            // purgatory shares the arena's stamp: tested, then renewed
            if (arenaStamp ? UIViewMain::BlockIfWithin500(view.lastArenaClickTimeStampMilliseconds)
                           : view.BlockButtonIfCoolNotPassed())
                return;
            // The controller is looked up at the click, not when the button is wired, so the
            // listener holds no pointer to it and does nothing when there is no instance.
            if (OutgameControllerSideModes* flows = OutgameControllerSideModes::Instance()) (flows->*open)();
        });
}

} // namespace

// The controller gets its component and its popups before the menu buttons are connected. A null
// main view leaves out the menu buttons but still builds all four popups.
OutgameControllerSideModes& BuildSideModeScreens(SceneObject& controllerObject, SceneObject& popupCanvas,
                                                 UIViewMain* mainView) {
    auto& flows = controllerObject.AddComponent<OutgameControllerSideModes>();
    flows.uiPopupRuneDungeon = RefTo(BuildRuneDungeon(popupCanvas));
    flows.uIPopupPurgatory = RefTo(BuildPurgatory(popupCanvas));
    flows.uiPopupArenaOfFallenAngel = RefTo(BuildArenaOfFallenAngel(popupCanvas));
    flows.uiPopupBattleSweep = RefTo(BuildBattleSweep(popupCanvas));
    if (mainView) {
        MenuButton(*mainView, "Arena Of Fallen Angel Button", "ANGEL", {}, &OutgameControllerSideModes::OnArenaOfFallenAngelButtonClick);
        // This button and the next share a column, at heights 50 and -50. With a height of 90
        // each, 10 remains between them.
        MenuButton(*mainView, "Rune Dungeon Button", "DUNGEON", {595, 50}, &OutgameControllerSideModes::OnRuneDungeonButtonClicked);
        MenuButton(*mainView, "Purgatory Button", "PURGATORY", {595, -50}, &OutgameControllerSideModes::OnPurgatoryButtonClicked,
                   true);
    }
    OutgameControllerSideModes::RegisterEndReports();
    return flows;
}

} // namespace game
