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

// ---- layout ------------------------------------------------------------------------------------------
// arena (1500 x 900): "?", title and close along the top; on the left the season, entries, ticket
//   countdown, today's results, best rank, own place and the play window, over the battle button (or,
//   when entries are to be bought, the purchase button with its gem price in its place) and the series
//   button; on the right the week and day toggles over the leaderboard's rows (place, name under the
//   title, score)
// arena result: the outcome, the points, the streak, OK                              700 x 460
// series banner: the counters, the countdown, close (a strip over the lobby's top)   900 x 150
// series result: games, wins and defeats, points, best streak, OK                    700 x 520
// tower lobby: title, floor, gathered, time left, the floors (a tap shows the floor's
//              players), deploy / challenge / retreat / refresh, close               1100 x 900
// tower floor's players: the floor, the names with their titles, OK                  700 x 700

// A labelled button whose label is no touch target of its own.
Button& TouchButton(const char* name, SceneObject* parent, engine::Vector2 position, const std::string& text,
                    engine::Vector2 size = kButtonSize) {
    Text* label = nullptr;
    Button& button = LabelledButton(name, parent, position, label, size);
    label->raycastTarget = false;
    label->SetText(text);
    return button;
}

template <class Popup> Popup& Panel(SceneObject& canvas, const char* name, engine::Vector2 size, const char* title) {
    Popup& popup = PopupRoot<Popup>(canvas, name, size);
    if (title) Label("Title Text", &popup.gameObject(), {size.x - 100, 70}, {0, size.y / 2 - 50}, 44).SetText(title);
    return popup;
}

void CloseButton(UIPopup& popup, engine::Vector2 position, const std::string& text, engine::Vector2 size = kButtonSize) {
    TouchButton("Close Button", &popup.gameObject(), position, text, size).onClick.AddListener(popup, [&popup] { popup.Close(); });
}

Text& Caption(const std::string& name, SceneObject* parent, engine::Vector2 size, engine::Vector2 position, int fontSize) {
    Text& text = Label(name, parent, size, position, fontSize);
    text.raycastTarget = false;
    return text;
}

ListItemArenaRank& BuildArenaRankRow(SceneObject& parent) {
    RectTransform& box = Box("Arena Rank Row", &parent, kArenaRowSize);
    Fill(box, kArenaRow).raycastTarget = false;
    SceneObject* o = &box.gameObject();
    auto& row = o->AddComponent<ListItemArenaRank>();
    row.rankText = RefTo(Caption("Rank Text", o, {120, 60}, {-270, 0}, 30));
    row.nameText = RefTo(Caption("Name Text", o, {320, 76}, {-40, 0}, 26));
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
    const float top = kArenaSize.y / 2 - 55;
    Caption("Title Text", o, {500, 70}, {0, top}, 44).SetText(UiText("title_arena"));
    TouchButton("Info Button", o, {-kArenaSize.x / 2 + 55, top}, "?", {70, 70})
        .onClick.AddListener(popup, [&popup] { popup.OnInfoButtonClicked(); });
    CloseButton(popup, {kArenaSize.x / 2 - 120, top}, UiText("button_common_close"), {200, 70});
    // the player's standing, left
    const float x = -380;
    popup.weeklyRewardTierText = RefTo(Caption("Weekly Reward Tier Text", o, {640, 50}, {x, 300}, 30));
    popup.currentStarText = RefTo(Caption("Current Star Text", o, {640, 50}, {x, 245}, 30));
    popup.leftStarText = RefTo(Caption("Left Star Text", o, {640, 50}, {x, 190}, 28));
    popup._todayBattleInfoText = RefTo(Caption("Today Battle Info Text", o, {640, 50}, {x, 135}, 28));
    popup._myBestRankText = RefTo(Caption("My Best Rank Text", o, {640, 50}, {x, 80}, 28));
    popup.currentScoreAndPositionText = RefTo(Caption("Current Score And Position Text", o, {640, 50}, {x, 25}, 28));
    popup.leftTimeInfoText = RefTo(Caption("Left Time Info Text", o, {640, 140}, {x, -110}, 22));
    Text* label = nullptr;
    popup.battleButton = RefTo(LabelledButton("Battle Button", o, {-540, -330}, label, {300, 110}));
    label->raycastTarget = false;
    label->fontSize = 28;
    popup.leftCountText = RefTo(*label);
    popup.battleButton->onClick.AddListener(popup, [&popup] { popup.OnBattleButtleClicked(false); });
    popup._ticketBuyButton = RefTo(LabelledButton("Ticket Buy Button", o, {-540, -330}, label, {300, 110}));
    label->raycastTarget = false;
    label->fontSize = 26;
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
    auto& group = toggles.gameObject().AddComponent<engine::ui::ToggleGroup>();
    engine::ui::Toggle& week = BoardToggle("WeekLeaderboard", &toggles.gameObject(), {-135, 0}, UiText("arena_week_leaderboard"), group);
    engine::ui::Toggle& daily = BoardToggle("DailyLeaderboard", &toggles.gameObject(), {135, 0}, UiText("arena_daily_leaderboard"), group);
    for (engine::ui::Toggle* toggle : {&week, &daily})
        toggle->onValueChanged.AddListener(popup, [&popup, toggle](bool) { popup.OnLeaderboardToggleChange(*toggle); });
    popup.weekToggle = RefTo(week);
    popup.dailyToggle = RefTo(daily);
    popup._firstToggle = RefTo(week);
    engine::ui::ScrollRect& list = ScrollList("Rank List", o, {700, 620}, {360, -70}, 6);
    popup.rankListParentTransform = list.content;
    popup.rankRowTemplate = BuildArenaRankRow;
    o->SetActive(false);
    return popup;
}

UIPopupArenaResult& BuildArenaResult(SceneObject& canvas) {
    auto& popup = Panel<UIPopupArenaResult>(canvas, "Arena Result Popup", {700, 460}, nullptr);
    SceneObject* o = &popup.gameObject();
    popup.resultText = RefTo(Label("Result Text", o, {600, 90}, {0, 140}, 56));
    popup.pointText = RefTo(Label("Point Text", o, {600, 120}, {0, 10}, 34));
    CloseButton(popup, {0, -160}, UiText("button_common_ok"));
    o->SetActive(false);
    return popup;
}

UIPopupArenaContinueInfo& BuildContinueInfo(SceneObject& canvas) {
    auto& popup = Panel<UIPopupArenaContinueInfo>(canvas, "Arena Continue Info Popup", {900, 150}, nullptr);
    popup.addBackground = false; // a strip: the lobby stays readable under it
    popup.gameObject().GetComponent<RectTransform>()->anchoredPosition = {0, 440};
    SceneObject* o = &popup.gameObject();
    popup.countText = RefTo(Label("Count Text", o, {560, 60}, {-140, 20}, 30));
    popup.countDownText = RefTo(Label("Count Down Text", o, {560, 50}, {-140, -35}, 36));
    TouchButton("Close Button", o, {300, 0}, "STOP", {220, 90})
        .onClick.AddListener(popup, [&popup] { popup.CloseContinueInfo(); });
    o->SetActive(false);
    return popup;
}

UIPopupArenaContinueResultInfo& BuildContinueResult(SceneObject& canvas) {
    auto& popup = Panel<UIPopupArenaContinueResultInfo>(canvas, "Arena Continue Result Popup", {700, 520}, "SERIES");
    SceneObject* o = &popup.gameObject();
    popup._infoText = RefTo(Label("Info Text", o, {640, 220}, {0, 40}, 30));
    CloseButton(popup, {0, -190}, UiText("button_common_ok"));
    o->SetActive(false);
    return popup;
}

UIPopupTower& BuildTower(SceneObject& canvas) {
    auto& popup = Panel<UIPopupTower>(canvas, "Tower Popup", {1100, 900}, "TOWER");
    SceneObject* o = &popup.gameObject();
    popup.floorText = RefTo(Label("Floor Text", o, {900, 50}, {0, 330}, 34));
    popup.collectedText = RefTo(Label("Collected Text", o, {900, 44}, {0, 280}, 28));
    popup.timeLeftText = RefTo(Label("Time Left Text", o, {900, 44}, {0, 236}, 28));
    popup.listParent = RefTo(Box("Floor List", o, {660, 600}, {0, -80}));
    const std::pair<const char*, engine::Ref<Button> UIPopupTower::*> buttons[] = {
        {"Deploy Button", &UIPopupTower::deployButton},
        {"Challenge Button", &UIPopupTower::challengeButton},
        {"Retreat Button", &UIPopupTower::retreatButton},
        {"Refresh Button", &UIPopupTower::refreshButton},
    };
    const char* labels[] = {"DEPLOY", "CHALLENGE", "RETREAT", "REFRESH"};
    for (size_t i = 0; i < std::size(buttons); ++i) {
        Button& button = TouchButton(buttons[i].first, o, {430, 150 - 130.0f * static_cast<float>(i)}, labels[i], {200, 96});
        button.gameObject().GetComponentInChildren<Text>()->fontSize = 32;
        popup.*buttons[i].second = RefTo(button);
    }
    popup.deployButton->onClick.AddListener(popup, [&popup] { popup.OnDeployButtonClicked(); });
    popup.challengeButton->onClick.AddListener(popup, [&popup] { popup.OnChallengeButtonClicked(); });
    popup.retreatButton->onClick.AddListener(popup, [&popup] { popup.OnRetreatButtonClicked(); });
    popup.refreshButton->onClick.AddListener(popup, [&popup] { popup.OnRefreshButtonClicked(); });
    CloseButton(popup, {395, -370}, "CLOSE");
    o->SetActive(false);
    return popup;
}

/// The stage to clear before a feature opens at `openStage`: "world-stage" of stage openStage - 1.
UIPopupTowerPlayer& BuildTowerPlayer(SceneObject& canvas) {
    auto& popup = Panel<UIPopupTowerPlayer>(canvas, "Tower Player Popup", {700, 700}, nullptr);
    SceneObject* o = &popup.gameObject();
    popup.titleText = RefTo(Label("Title Text", o, {600, 70}, {0, 300}, 44));
    popup.listParent = RefTo(Box("Player List", o, {620, 440}, {0, 20}));
    CloseButton(popup, {0, -280}, UiText("button_common_ok"));
    o->SetActive(false);
    return popup;
}

void AlertNeedStageProgress(int32_t openStage) {
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    const int32_t perWorld = setting && setting->MaxStageInWorld > 0 ? setting->MaxStageInWorld : 1;
    if (UIManager* ui = UIManager::Instance())
        ui->ShowAlert(Format(UiText("message_need_stage_progress"), (openStage - 2) / perWorld + 1,
                             (openStage - 2) % perWorld + 1));
}

void OnArenaButtonClicked(UIViewMain& view) {
    if (UIViewMain::BlockIfWithin500(view.lastArenaClickTimeStampMilliseconds)) return;
    OutgameControllerModes* modes = OutgameControllerModes::Instance();
    if (!modes) return;
    view.HideRightTopContent();
    modes->ShowArenaPopup();
}

void OnTowerButtonClicked(UIViewMain& view) {
    if (view.BlockButtonIfCoolNotPassed()) return;
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    const UserModel* user = ServerNetworkManager::LiveUser();
    OutgameControllerModes* modes = OutgameControllerModes::Instance();
    if (!setting || !user || !modes) return;
    if (!setting->IsTowerAndroidOpen) {
        if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("message_coming_soon");
        return;
    }
    if (user->StageProgress < setting->TowerOpenStageProgress) return AlertNeedStageProgress(setting->TowerOpenStageProgress);
    view.HideRightTopContent();
    modes->ShowTowerPopup();
}

} // namespace

void BuildModeScreens(SceneObject& popupCanvas, UIViewMain& mainView) {
    OutgameControllerModes::uiPopupArena = RefTo(BuildArena(popupCanvas));
    OutgameControllerModes::uiPopupArenaResult = RefTo(BuildArenaResult(popupCanvas));
    OutgameControllerModes::uiPopupArenaContinueInfo = RefTo(BuildContinueInfo(popupCanvas));
    OutgameControllerModes::uiPopupArenaContinueResultInfo = RefTo(BuildContinueResult(popupCanvas));
    OutgameControllerModes::uiPopupTower = RefTo(BuildTower(popupCanvas));
    OutgameControllerModes::uiPopupTowerPlayer = RefTo(BuildTowerPlayer(popupCanvas));

    // the arena at the end of the bottom bar; the tower in the more menu, where its red dot is
    SceneObject& canvas = mainView.gameObject();
    TouchButton("Arena Button", &canvas, {150, -490}, "ARENA", {150, 90})
        .onClick.AddListener(mainView, [&mainView] { OnArenaButtonClicked(mainView); });
    if (SceneObject* tower = canvas.FindChild("More Menu Group/Tower Button"))
        if (auto* button = tower->GetComponent<Button>())
            button->onClick.AddListener(mainView, [&mainView] { OnTowerButtonClicked(mainView); });
}

} // namespace game
