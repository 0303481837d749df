/*
 * Builds the arena and tower popups in code and ties them to the main screen. Each builder makes a
 * popup, puts its widgets into the popup's Ref fields, binds its buttons to the popup's methods
 * and leaves it inactive until something opens it. BuildModeScreens runs the lobby's builders,
 * stores the results in the static refs of OutgameControllerModes and wires the two entry buttons,
 * whose handlers check their conditions and then open a popup through that controller. Lists get
 * no rows here: the popup receives a row builder as its template. The arena scene builds its own
 * series banner through a separate function.
 */
#include "game/ui/modes/ModeScreens.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "game/ui/ScrollList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/SettingModel.h"
#include "game/model/UserModel.h"
#include "game/outgame/OutgameControllerModes.h"
#include "game/shell/Format.h"
#include "game/shell/UIManager.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/modes/ListItemTowerFloor.h"
#include "game/ui/modes/UIPopupArena.h"
#include "game/ui/modes/UIPopupArenaContinueInfo.h"
#include "game/ui/modes/UIPopupArenaContinueResultInfo.h"
#include "game/ui/modes/UIPopupArenaResult.h"
#include "game/ui/modes/UIPopupTower.h"
#include "game/ui/modes/UIPopupTowerPlayer.h"

namespace game {

using namespace layout;
using engine::SceneObject;
using engine::ui::Button;
using engine::ui::RectTransform;
using engine::ui::Text;

namespace {

constexpr engine::Vector2 kArenaSize{1500, 900};
constexpr engine::Vector2 kArenaRowSize{680, 80};
constexpr engine::Color kArenaRow{0.18f, 0.18f, 0.24f, 1};
constexpr engine::Vector2 kTowerSize{1500, 920};
// Size and place of the three tower state panels. The panel reaches from x -180 to 680, which
// leaves 20 units beside the floor list that ends at -200, so widening either one means moving the
// other.
constexpr engine::Vector2 kTowerPanel{860, 320};
constexpr engine::Vector2 kTowerPanelAt{250, 110};
// With kTowerFloorSpacing a row takes a step of 148 + 12 = 160, and the four rows in view need 4 *
// 148 + 3 * 12 = 628. A scroll worked out by TowerFloorScrollOffset fits the list only when it is
// given these same two values.
constexpr engine::Vector2 kTowerFloorRow{500, 148};
constexpr float kTowerFloorSpacing = 12;
constexpr engine::Vector2 kTowerPlayerRow{600, 72};

// ---- layout ------------------------------------------------------------------------------------------
// arena (1500 x 900): "?", title and close along the top; on the left the season, entries, ticket
//   countdown, today's results, best rank, own place and the play window, over the battle button (or,
//   when entries are to be bought, the purchase button with its gem price in its place) and the series
//   button; on the right the week and day toggles over the leaderboard's rows (place, name under the
//   title, score)
// arena result: the outcome, the points, the streak, OK                              700 x 460
// series banner: the counters, the countdown, close (a strip over the lobby's top)   900 x 150
// arena scene's series banner: the battle's number on a dimming strip between the damage figures and
//   the fight's state text                                                             900 x 110
// series result: games, wins and defeats, points, best streak, OK                    700 x 520
// tower (1500 x 920): "?", title and close; the floors on the left, four at a time, the top floor first
//   (the floor, its players against its places, its players button);
//   the floor, time left and refresh over one of three panels (not deployed: deploy or its cooldown;
//   running: the gathered amounts and hourly rates, the challenge or its cooldown, the abort; finished:
//   the rewards and their claim); the battle log under them
// tower floor's players: the floor, the names with their titles, OK                  700 x 700

// A labelled button whose label is no touch target of its own.
Button& TouchButton(const char* name, SceneObject* parent, engine::Vector2 position, const std::string& text,
                    engine::Vector2 size = kButtonSize) {
    // LabelledButton hands its label back through this pointer. It is used at once without a
    // check, so the helper has to set it.
    Text* label = nullptr;
    Button& button = LabelledButton(name, parent, position, label, size);
    label->raycastTarget = false;
    label->SetText(text);
    return button;
}

template <class Popup> Popup& Panel(SceneObject& canvas, const char* name, engine::Vector2 size, const char* title) {
    Popup& popup = PopupRoot<Popup>(canvas, name, size);
    // A null title adds no text, which suits popups that make their own title or need none. The
    // text sits 50 below the top edge and is 100 narrower than the panel: a 700 x 520 popup gets a
    // 600 wide title at y 210.
    if (title) Label("Title Text", &popup.gameObject(), {size.x - 100, 70}, {0, size.y / 2 - 50}, 44).SetText(title);
    return popup;
}

// Handed to the arena popup as its row template. The three columns share the 680 width without
// touching: place from -330 to -210, name from -200 to 120, score from 140 to 320. A wider name
// would run into the score.
ListItemArenaRank& BuildArenaRankRow(SceneObject& parent) {
    RectTransform& box = Box("Arena Rank Row", &parent, kArenaRowSize);
    Fill(box, kArenaRow).raycastTarget = false;
    SceneObject* o = &box.gameObject();
    auto& row = o->AddComponent<ListItemArenaRank>();
    row.rankText = RefTo(Caption("Rank Text", o, {120, 60}, {-270, 0}, 30));
    row.nameText = RefTo(Caption("Name Text", o, {320, 76}, {-40, 0}, 26));
    // The name column carries the player's title above the name in one text, so it has to read
    // markup.
    row.nameText->richText = true;
    row.scoreText = RefTo(Caption("Score Text", o, {180, 60}, {230, 0}, 28));
    return row;
}

/// A leaderboard toggle of the arena: a tab with its mark bar under the caption.
engine::ui::Toggle& BoardToggle(const char* name, SceneObject* parent, engine::Vector2 at, const std::string& text,
                                engine::ui::ToggleGroup& group) {
    RectTransform& box = Box(name, parent, {260, 70}, at);
    engine::ui::Image& back = Fill(box, kArenaRow);
    auto& toggle = box.gameObject().AddComponent<engine::ui::Toggle>();
    toggle.targetGraphic = engine::Ref<engine::ui::Graphic>(back);
    // At y -31 and 8 high the bar covers -35 to -27, the very foot of the 70 high tab, and the
    // caption stays clear of it.
    RectTransform& mark = Box("Checkmark", &box.gameObject(), {260, 8}, {0, -31});
    engine::ui::Image& bar = Fill(mark, kButton);
    bar.raycastTarget = false;
    toggle.graphic = engine::Ref<engine::ui::Graphic>(bar);
    Caption("Label", &box.gameObject(), {240, 50}, {0, 4}, 28).SetText(text);
    toggle.SetGroup(&group);
    return toggle;
}

UIPopupArena& BuildArena(SceneObject& canvas) {
    auto& popup = Panel<UIPopupArena>(canvas, "Arena Popup", kArenaSize, nullptr);
    SceneObject* o = &popup.gameObject();
    // Half the height less 55 gives 395; the title, the info button and the close button share
    // this line, so they move together when kArenaSize changes.
    const float top = kArenaSize.y / 2 - 55;
    Caption("Title Text", o, {500, 70}, {0, top}, 44).SetText(UiText("title_arena"));
    TouchButton("Info Button", o, {-kArenaSize.x / 2 + 55, top}, "?", {70, 70})
        .onClick.AddListener(popup, [&popup] { popup.OnInfoButtonClicked(); });
    CloseButton(popup, {kArenaSize.x / 2 - 120, top}, UiText("button_common_close"));
    // the player's standing, left
    const float x = -380;
    // The six lines on the left step down by 55 from y 300 to 25. Their texts are left empty here
    // because the popup writes them through these refs.
    popup.weeklyRewardTierText = RefTo(Caption("Weekly Reward Tier Text", o, {640, 50}, {x, 300}, 30));
    popup.currentStarText = RefTo(Caption("Current Star Text", o, {640, 50}, {x, 245}, 30));
    popup.leftStarText = RefTo(Caption("Left Star Text", o, {640, 50}, {x, 190}, 28));
    popup._todayBattleInfoText = RefTo(Caption("Today Battle Info Text", o, {640, 50}, {x, 135}, 28));
    popup._myBestRankText = RefTo(Caption("My Best Rank Text", o, {640, 50}, {x, 80}, 28));
    popup.currentScoreAndPositionText = RefTo(Caption("Current Score And Position Text", o, {640, 50}, {x, 25}, 28));
    popup.leftTimeInfoText = RefTo(Caption("Left Time Info Text", o, {640, 140}, {x, -110}, 22));
    // Each LabelledButton call below overwrites this pointer, so a label has to be set up and
    // stored in its field before the next button is made.
    Text* label = nullptr;
    popup.battleButton = RefTo(LabelledButton("Battle Button", o, {-540, -330}, label, {300, 110}));
    label->raycastTarget = false;
    label->fontSize = 28;
    popup.leftCountText = RefTo(*label);
    // The flag tells the two ways to fight apart: false here for a single battle, true on the
    // continue button for a series.
    popup.battleButton->onClick.AddListener(popup, [&popup] { popup.OnBattleButtleClicked(false); });
    // Takes the exact place and size of the battle button, so only one of the two may be active at
    // a time. The battle button starts visible and this one is switched off below.
    popup._ticketBuyButton = RefTo(LabelledButton("Ticket Buy Button", o, {-540, -330}, label, {300, 110}));
    label->raycastTarget = false;
    label->fontSize = 26;
    // The label is made smaller and raised to leave room for the price: it now covers y -1 to 49,
    // and the gem count below it -50 to -6, both inside the button's 110 height.
    label->rectTransform()->sizeDelta = {280, 50};
    label->rectTransform()->anchoredPosition = {0, 24};
    popup._ticketBuyButton_text = RefTo(*label);
    popup._ticketBuyButton_GemCount = RefTo(Caption("Gem Count Text", &popup._ticketBuyButton->gameObject(), {280, 44}, {0, -28}, 26));
    popup._ticketBuyButton->onClick.AddListener(popup, [&popup] { popup.OnArenaTicketBuy(); });
    popup._ticketBuyButton->gameObject().SetActive(false);
    popup.battleContinuingButton = RefTo(TouchButton("Continue Battle Button", o, {-220, -330}, UiText("button_arena_continue"), {300, 110}));
    popup.battleContinuingButton->onClick.AddListener(popup, [&popup] { popup.OnBattleButtleClicked(true); });
    // the leaderboards, right
    RectTransform& toggles = Box("Leaderboard Toggles", o, {540, 70}, {360, 300});
    // Both leaderboard toggles join this one group. At -135 and 135 with a width of 260 they leave
    // a gap of 10 between them.
    auto& group = toggles.gameObject().AddComponent<engine::ui::ToggleGroup>();
    engine::ui::Toggle& week = BoardToggle("WeekLeaderboard", &toggles.gameObject(), {-135, 0}, UiText("arena_week_leaderboard"), group);
    engine::ui::Toggle& daily = BoardToggle("DailyLeaderboard", &toggles.gameObject(), {135, 0}, UiText("arena_daily_leaderboard"), group);
    // The new on or off value is dropped and only the toggle is passed on, so the popup has to
    // read the state from the toggle itself. The toggle pointer is captured by value because the
    // loop variable is gone when a press arrives.
    for (engine::ui::Toggle* toggle : {&week, &daily})
        toggle->onValueChanged.AddListener(popup, [&popup, toggle](bool) { popup.OnLeaderboardToggleChange(*toggle); });
    popup.weekToggle = RefTo(week);
    popup.dailyToggle = RefTo(daily);
    // Points to the same toggle as weekToggle, so the weekly board is the one the popup knows as
    // first.
    popup._firstToggle = RefTo(week);
    engine::ui::ScrollRect& list = ScrollList("Rank List", o, {700, 620}, {360, -70}, 6);
    popup.rankListParentTransform = list.content;
    // The popup gets the builder function itself, not a finished row: calling it with a parent
    // makes a new row there. Its signature must match the field's type.
    popup.rankRowTemplate = BuildArenaRankRow;
    o->SetActive(false);
    return popup;
}

UIPopupArenaResult& BuildArenaResult(SceneObject& canvas) {
    auto& popup = Panel<UIPopupArenaResult>(canvas, "Arena Result Popup", {700, 460}, nullptr);
    SceneObject* o = &popup.gameObject();
    popup.resultText = RefTo(Label("Result Text", o, {600, 90}, {0, 140}, 56));
    popup.pointText = RefTo(Label("Point Text", o, {600, 120}, {0, 10}, 34));
    CloseButton(popup, {0, -160}, UiText("button_common_ok"), kButtonSize);
    o->SetActive(false);
    return popup;
}

UIPopupArenaContinueInfo& BuildContinueInfo(SceneObject& canvas) {
    auto& popup = Panel<UIPopupArenaContinueInfo>(canvas, "Arena Continue Info Popup", {900, 150}, nullptr);
    popup.addBackground = false; // a strip: the lobby stays readable under it
    // Lifts the strip off the middle, where the larger popups sit, to cover y 365 to 515.
    popup.gameObject().GetComponent<RectTransform>()->anchoredPosition = {0, 440};
    SceneObject* o = &popup.gameObject();
    popup.countText = RefTo(Label("Count Text", o, {560, 60}, {-140, 20}, 30));
    popup.countDownText = RefTo(Label("Count Down Text", o, {560, 50}, {-140, -35}, 36));
    // Wired by hand rather than through CloseButton, so that a press runs CloseContinueInfo, the
    // banner's own way to close.
    TouchButton("Close Button", o, {300, 0}, "STOP", {220, 90})
        .onClick.AddListener(popup, [&popup] { popup.CloseContinueInfo(); });
    o->SetActive(false);
    return popup;
}

} // namespace

// The arena scene's form of the series banner, callable from outside this file. It uses the same
// popup class as the lobby's banner but has no stop button, and it is returned to the caller
// without touching the refs in OutgameControllerModes.
UIPopupArenaContinueInfo& BuildArenaSceneContinueInfo(SceneObject& canvas) {
    RectTransform& root = Box("Arena Continue Info", &canvas, {900, 110}, {0, 320});
    auto& popup = root.gameObject().AddComponent<UIPopupArenaContinueInfo>();
    popup.addBackground = false; // the fight goes on under it
    SceneObject* o = &root.gameObject();
    RectTransform& strip = Box("Background", o, {900, 110});
    // The dimming strip lies over a running fight, so it must let touches through to what is
    // beneath.
    Fill(strip, kDim).raycastTarget = false;
    // Only this form sets _background; the lobby's banner leaves it empty, so code that uses it
    // has to cope with an unset ref.
    popup._background = engine::Ref<SceneObject>(strip.gameObject());
    popup.countText = RefTo(Caption("Count Text", o, {860, 60}, {0, 18}, 34));
    popup.countDownText = RefTo(Caption("Count Down Text", o, {860, 40}, {0, -30}, 28));
    o->SetActive(false);
    return popup;
}

namespace {

UIPopupArenaContinueResultInfo& BuildContinueResult(SceneObject& canvas) {
    // The one popup here that lets Panel write its title, since that title never changes and no
    // field needs it.
    auto& popup = Panel<UIPopupArenaContinueResultInfo>(canvas, "Arena Continue Result Popup", {700, 520}, "SERIES");
    SceneObject* o = &popup.gameObject();
    popup._infoText = RefTo(Label("Info Text", o, {640, 220}, {0, 40}, 30));
    CloseButton(popup, {0, -190}, UiText("button_common_ok"), kButtonSize);
    o->SetActive(false);
    return popup;
}

ListItemTowerBattleData& BuildBattleDataRow(SceneObject& parent, bool named) {
    RectTransform& box = Box(named ? "Battle Data Row" : "Battle Data Row Short", &parent, {840, 50});
    Fill(box, kArenaRow).raycastTarget = false;
    SceneObject* o = &box.gameObject();
    auto& row = o->AddComponent<ListItemTowerBattleData>();
    row.timeText = RefTo(Caption("Time Text", o, {200, 44}, {-310, 0}, 24));
    // The short form leaves nameText and battleResultText unset, so whoever fills a row must know
    // which form it asked for or test these refs. The other columns keep their places, time ending
    // at -210 and floor change starting at 240, so both forms line up in one log.
    if (named) {
        row.nameText = RefTo(Caption("Name Text", o, {280, 44}, {-60, 0}, 24));
        row.battleResultText = RefTo(Caption("Battle Result Text", o, {140, 44}, {160, 0}, 24));
    }
    row.floorChangeInfoText = RefTo(Caption("Floor Change Info Text", o, {180, 44}, {330, 0}, 24));
    return row;
}

ListItemTowerFloor& BuildTowerFloorRow(SceneObject& parent) {
    RectTransform& box = Box("Floor Row", &parent, kTowerFloorRow);
    SceneObject* o = &box.gameObject();
    auto& row = o->AddComponent<ListItemTowerFloor>();
    // The occupied and the free background both cover the whole row, and both start active.
    // ListItemTowerFloor::UpdateEntity then switches on exactly one of them, so a row looks right
    // only after its first update.
    RectTransform& occupied = Box("Occupy Info", o, kTowerFloorRow);
    Fill(occupied, {0.45f, 0.35f, 0.1f, 1}).raycastTarget = false;
    row.occupyInfo = engine::Ref<SceneObject>(occupied.gameObject());
    RectTransform& free = Box("Unoccupy Info", o, kTowerFloorRow);
    Fill(free, kArenaRow).raycastTarget = false;
    row.unoccupyInfo = engine::Ref<SceneObject>(free.gameObject());
    row.floorText = RefTo(Caption("Floor Text", o, {180, 70}, {-140, 25}, 44));
    row.teamCountText = RefTo(Caption("Team Count Text", o, {220, 50}, {-140, -40}, 30));
    row.playersButton = RefTo(TouchButton("Players Button", o, {130, 0}, UiText("button_tower_players"), {200, 90}));
    // TouchButton returns the button and keeps its label to itself, so the label is looked up
    // among the children to change its size.
    row.playersButton->gameObject().GetComponentInChildren<Text>()->fontSize = 30;
    // The row is captured by reference and is also the listener's owner. The handler reads the
    // floor stored in that row, so each row opens its own floor's players.
    row.playersButton->onClick.AddListener(row, [&row] { row.OnPlayerInfoButtonClicked(); });
    return row;
}

/// A state panel of the tower: its box over the others' place.
SceneObject* StatePanel(SceneObject* o, const char* name) {
    RectTransform& box = Box(name, o, kTowerPanel, kTowerPanelAt);
    Fill(box, kArenaRow).raycastTarget = false;
    return &box.gameObject();
}

UIPopupTower& BuildTower(SceneObject& canvas) {
    auto& popup = Panel<UIPopupTower>(canvas, "Tower Popup", kTowerSize, nullptr);
    SceneObject* o = &popup.gameObject();
    const float top = kTowerSize.y / 2 - 55;
    // The title goes into a field and gets no text here, unlike the arena's fixed one, so the
    // popup has to write it.
    popup.towerTitle = RefTo(Caption("Title Text", o, {600, 70}, {0, top}, 44));
    TouchButton("Info Button", o, {-kTowerSize.x / 2 + 55, top}, "?", {70, 70})
        .onClick.AddListener(popup, [&popup] { popup.OnInfoButtonClicked(); });
    CloseButton(popup, {kTowerSize.x / 2 - 120, top}, UiText("button_common_close"));
    // four floors show at once, floor 1 at the foot until the list scrolls to the player's floor
    engine::ui::ScrollRect& floors = ScrollList("Floor List", o, {kTowerFloorRow.x + 20, 4 * kTowerFloorRow.y + 3 * kTowerFloorSpacing},
                                                {-460, -40}, kTowerFloorSpacing);
    // With anchors and pivot on the bottom edge the content grows upward as rows are added, and an
    // offset of 0 shows floor 1. TowerFloorScrollOffset counts up from floor 1 in the same way; a
    // top pivot would turn its result around.
    RectTransform& floorRows = *floors.content;
    floorRows.anchorMin = {0, 0};
    floorRows.anchorMax = {1, 0};
    floorRows.pivot = {0.5f, 0};
    popup.towerFloorParent = floors.content;
    popup.towerFloorTemplate = BuildTowerFloorRow;
    popup.floorText = RefTo(Caption("Floor Text", o, {200, 60}, {-40, 320}, 40));
    popup.timeText = RefTo(Caption("Time Text", o, {360, 50}, {230, 320}, 28));
    popup.refreshButton = RefTo(TouchButton("Refresh Button", o, {560, 320}, UiText("button_refresh"), {180, 64}));
    popup.refreshButton->onClick.AddListener(popup, [&popup] { popup.OnRefreshButtonClicked(); });
    // not deployed: the deploy button or its cooldown
    SceneObject* cover = StatePanel(o, "Non Deployed Cover");
    // Of the three state panels this one alone stays active after the build, so a popup opened
    // before its first update would show the deploy state.
    popup.nonDeployedCover = engine::Ref<SceneObject>(*cover);
    popup.deployButton = RefTo(TouchButton("Deploy Button", cover, {0, 0}, UiText("button_deploy_tower"), {400, 110}));
    popup.deployButton->onClick.AddListener(popup, [&popup] { popup.OnDeployButtonClicked(); });
    Text* label = nullptr;
    // Lies over the deploy button at the same size and starts hidden, so one of the two shows at a
    // time. It gets no listener here: it only carries the cooldown text.
    popup.deployCoolDownButton = RefTo(LabelledButton("Deploy Cool Down Button", cover, {0, 0}, label, {400, 110}));
    label->raycastTarget = false;
    label->fontSize = 26;
    popup.deployCoolDownButtonText = RefTo(*label);
    popup.deployCoolDownButton->gameObject().SetActive(false);
    // a running stay: what it gathered and the rates, the challenge or its cooldown, the abort
    SceneObject* progress = StatePanel(o, "In Progress Info");
    popup.inProgressInfo = engine::Ref<SceneObject>(*progress);
    // Each entry pairs the field for a gathered amount with the field for its hourly rate. The
    // entries run in the same order as the names below, and a new reward needs a row here, a name
    // there and a higher loop bound.
    const std::pair<engine::Ref<Text> UIPopupTower::*, engine::Ref<Text> UIPopupTower::*> rows[] = {
        {&UIPopupTower::inProgressRewardInfoText, &UIPopupTower::rewardRateText},
        {&UIPopupTower::inProgressRewardFeatherInfoText, &UIPopupTower::rewardRateFeatherText},
        {&UIPopupTower::inProgressRewardLatentAbilityStoneInfoText, &UIPopupTower::rewardRateLatentAbilityStoneText}};
    const char* names[] = {"Gems", "Feathers", "Latent Ability Stones"};
    for (int i = 0; i < 3; ++i) {
        // The rows land at y 100, 45 and -10. A fourth would be centred at -65 and reach down to
        // -88, into the buttons below, whose top edge is at -58, so it would need a new layout.
        const float y = 100 - 55.0f * static_cast<float>(i);
        popup.*rows[i].first = RefTo(Caption(std::string(names[i]) + " Collected Text", progress, {240, 46}, {-260, y}, 28));
        popup.*rows[i].second = RefTo(Caption(std::string(names[i]) + " Rate Text", progress, {460, 46}, {120, y}, 26));
    }
    // The label is kept as floorChallengeText and written by the popup. The cooldown button made
    // next shares this place and starts hidden, as with the deploy pair.
    popup.challengeButton = RefTo(LabelledButton("Challenge Button", progress, {-200, -100}, label, {360, 84}));
    label->raycastTarget = false;
    label->fontSize = 28;
    popup.floorChallengeText = RefTo(*label);
    popup.challengeButton->onClick.AddListener(popup, [&popup] { popup.OnChallengeButtonClicked(); });
    popup.challengeCoolDownButton = RefTo(LabelledButton("Challenge Cool Down Button", progress, {-200, -100}, label, {360, 84}));
    label->raycastTarget = false;
    label->fontSize = 28;
    popup.challengeCoolDownButtonText = RefTo(*label);
    popup.challengeCoolDownButton->gameObject().SetActive(false);
    popup.abortButton = RefTo(TouchButton("Abort Button", progress, {220, -100}, UiText("button_tower_abort"), {300, 84}));
    popup.abortButton->onClick.AddListener(popup, [&popup] { popup.OnAbortButtonClicked(); });
    // Hidden only after its children are made and wired; the popup switches it on when a stay is
    // running.
    progress->SetActive(false);
    // a finished stay: its rewards to claim
    SceneObject* complete = StatePanel(o, "Complete Info");
    popup.completeInfo = engine::Ref<SceneObject>(*complete);
    // A single tall text of 150 takes the whole list of rewards, so the popup can write several
    // lines into one label.
    popup.completeRewardInfoText = RefTo(Caption("Complete Reward Info Text", complete, {800, 150}, {0, 50}, 28));
    popup.receiveRewardButton = RefTo(TouchButton("Receive Reward Button", complete, {0, -100}, UiText("button_get_reward"), {360, 84}));
    popup.receiveRewardButton->onClick.AddListener(popup, [&popup] { popup.OnReceiveRewardButtonClicked(); });
    complete->SetActive(false);
    // the battle log
    engine::ui::ScrollRect& log = ScrollList("Battle Log", o, {860, 300}, {250, -270}, 6);
    popup.listItemTowerBattleDataParentTransform = log.content;
    // This template also takes the named flag, so the popup picks the long or the short row for
    // each entry of the log.
    popup.battleDataTemplate = BuildBattleDataRow;
    o->SetActive(false);
    return popup;
}

/// The stage to clear before a feature opens at `openStage`: "world-stage" of stage openStage - 1.
ListItemTowerPlayer& BuildTowerPlayerRow(SceneObject& parent) {
    RectTransform& box = Box("Player Row", &parent, kTowerPlayerRow);
    Fill(box, kArenaRow).raycastTarget = false;
    auto& row = box.gameObject().AddComponent<ListItemTowerPlayer>();
    // The text is 20 narrower than the row, which leaves 10 free on each side. Its height is that
    // of the row, because title and name share the one text.
    row.nicknameText = RefTo(Caption("Nickname Text", &box.gameObject(), {kTowerPlayerRow.x - 20, kTowerPlayerRow.y}, {}, 26));
    row.nicknameText->richText = true; // the title over the name at a smaller size
    return row;
}

UIPopupTowerPlayer& BuildTowerPlayer(SceneObject& canvas) {
    auto& popup = Panel<UIPopupTowerPlayer>(canvas, "Tower Player Popup", {700, 700}, nullptr);
    SceneObject* o = &popup.gameObject();
    // The popup writes the title, since it depends on the floor that was chosen.
    popup.titleText = RefTo(Label("Title Text", o, {600, 70}, {0, 300}, 44));
    // a floor holds up to 200 players: the list scrolls
    popup.userListParentTransform = ScrollList("Player List", o, {620, 440}, {0, 20}, 6).content;
    // Rows of 72 with a spacing of 6 take 78 each, so the 440 high list shows between five and six
    // of them at once.
    popup.rowTemplate = BuildTowerPlayerRow;
    CloseButton(popup, {0, -280}, UiText("button_common_ok"), kButtonSize);
    o->SetActive(false);
    return popup;
}

// Names the last stage the player must clear, openStage - 1, as world and stage counted from 1.
// With 10 stages per world and openStage 32, (32 - 2) / 10 + 1 = 4 and (32 - 2) % 10 + 1 = 1, so
// stage 31 reads as 4-1. It expects an openStage of at least 2.
void AlertNeedStageProgress(int32_t openStage) {
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    // A missing setting or a world size of 0 or less falls back to 1, which keeps the division and
    // the remainder below from dividing by zero.
    const int32_t perWorld = setting && setting->MaxStageInWorld > 0 ? setting->MaxStageInWorld : 1;
    if (UIManager* ui = UIManager::Instance())
        ui->ShowAlert(Format(UiText("message_need_stage_progress"), (openStage - 2) / perWorld + 1,
                             (openStage - 2) % perWorld + 1));
}

void OnArenaButtonClicked(UIViewMain& view) {
    // Repeated presses are stopped first, measured on a time stamp kept for the arena button
    // alone.
    if (UIViewMain::BlockIfWithin500(view.lastArenaClickTimeStampMilliseconds)) return;
    OutgameControllerModes* modes = OutgameControllerModes::Instance();
    // Tested before the main view is changed, so that its right top content is not hidden when no
    // popup can follow.
    if (!modes) return;
    view.HideRightTopContent();
    modes->ShowArenaPopup();
}

void OnTowerButtonClicked(UIViewMain& view) {
    // The checks run from cheap to specific: the press cooldown, the loaded data, whether the
    // tower is open at all, and last the player's progress. The view is changed only once all of
    // them have passed.
    if (view.BlockButtonIfCoolNotPassed()) return;
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    const UserModel* user = ServerNetworkManager::LiveUser();
    OutgameControllerModes* modes = OutgameControllerModes::Instance();
    if (!setting || !user || !modes) return;
    // While the tower is switched off every player gets the coming soon alert, whatever their
    // progress, so nobody is told to clear a stage for a closed feature.
    if (!setting->IsTowerAndroidOpen) {
        if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("message_coming_soon");
        return;
    }
    // Reaching the opening stage is enough: with an opening stage of 50, progress 49 gets the
    // alert and 50 goes on to the popup.
    if (user->StageProgress < setting->TowerOpenStageProgress) return AlertNeedStageProgress(setting->TowerOpenStageProgress);
    view.HideRightTopContent();
    modes->ShowTowerPopup();
}

} // namespace

// Must run before anything opens these screens through the controller's static refs. The popups go
// under popupCanvas, while the arena button is added to the main view's own object.
void BuildModeScreens(SceneObject& popupCanvas, UIViewMain& mainView) {
    OutgameControllerModes::uiPopupArena = RefTo(BuildArena(popupCanvas));
    OutgameControllerModes::uiPopupArenaResult = RefTo(BuildArenaResult(popupCanvas));
    OutgameControllerModes::uiPopupArenaContinueInfo = RefTo(BuildContinueInfo(popupCanvas));
    OutgameControllerModes::uiPopupArenaContinueResultInfo = RefTo(BuildContinueResult(popupCanvas));
    OutgameControllerModes::uiPopupTower = RefTo(BuildTower(popupCanvas));
    OutgameControllerModes::uiPopupTowerPlayer = RefTo(BuildTowerPlayer(popupCanvas));

    // the arena at the end of the bottom bar; the tower in the more menu, where its red dot is
    SceneObject& canvas = mainView.gameObject();
    // The handler keeps a reference to the main view, which is also the listener's owner, so the
    // button works on the very view it sits in.
    TouchButton("Arena Button", &canvas, {150, -490}, "ARENA", {150, 90})
        .onClick.AddListener(mainView, [&mainView] { OnArenaButtonClicked(mainView); });
    // The tower button already exists in the scene and is found by its path. If the path or the
    // Button component is not there, the listener is simply not added, so renaming either object
    // in the scene leaves the tower without its entry and without an error from here.
    if (SceneObject* tower = canvas.FindChild("More Menu Group/Tower Button"))
        if (auto* button = tower->GetComponent<Button>())
            button->onClick.AddListener(mainView, [&mainView] { OnTowerButtonClicked(mainView); });
}

} // namespace game
