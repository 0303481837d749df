#include "game/ui/modes/ModeScreens.h"

#include "engine/ui/Button.h"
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

// ---- layout ------------------------------------------------------------------------------------------
// arena lobby: title, tickets, season and day places, the season board's rows,
//              fight, continuous fight, ticket purchase, close                       1100 x 860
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

void CloseButton(UIPopup& popup, engine::Vector2 position, const std::string& text) {
    TouchButton("Close Button", &popup.gameObject(), position, text).onClick.AddListener(popup, [&popup] { popup.Close(); });
}

UIPopupArena& BuildArena(SceneObject& canvas) {
    auto& popup = Panel<UIPopupArena>(canvas, "Arena Popup", {1100, 860}, "ARENA");
    SceneObject* o = &popup.gameObject();
    popup.ticketText = RefTo(Label("Ticket Text", o, {400, 50}, {-300, 310}, 32));
    popup.myStarRankText = RefTo(Label("My Star Rank Text", o, {500, 50}, {250, 330}, 28));
    popup.myDayRankText = RefTo(Label("My Day Rank Text", o, {500, 50}, {250, 285}, 28));
    popup.listParent = RefTo(Box("Opponent List", o, {920, 460}, {0, 20}));
    popup.battleButton = RefTo(TouchButton("Battle Button", o, {-360, -340}, UiText("arena_start")));
    popup.battleButton->onClick.AddListener(popup, [&popup] { popup.OnBattleButtonClicked(); });
    popup.continueBattleButton = RefTo(TouchButton("Continue Battle Button", o, {0, -340}, "SERIES"));
    popup.continueBattleButton->onClick.AddListener(popup, [&popup] { popup.OnContinueBattleButtonClicked(); });
    popup.buyTicketButton = RefTo(TouchButton("Buy Ticket Button", o, {-300, 250}, "+ TICKETS", {260, 60}));
    popup.buyTicketButton->onClick.AddListener(popup, [&popup] { popup.OnBuyTicketButtonClicked(); });
    CloseButton(popup, {360, -340}, "CLOSE");
    o->SetActive(false);
    return popup;
}

UIPopupArenaResult& BuildArenaResult(SceneObject& canvas) {
    auto& popup = Panel<UIPopupArenaResult>(canvas, "Arena Result Popup", {700, 460}, nullptr);
    SceneObject* o = &popup.gameObject();
    popup.resultText = RefTo(Label("Result Text", o, {600, 90}, {0, 140}, 56));
    popup.pointText = RefTo(Label("Point Text", o, {600, 60}, {0, 40}, 40));
    popup.streakText = RefTo(Label("Streak Text", o, {600, 50}, {0, -40}, 30));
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
    popup.battleCountText = RefTo(Label("Battle Count Text", o, {600, 50}, {0, 130}, 34));
    popup.winDefeatText = RefTo(Label("Win Defeat Text", o, {600, 50}, {0, 70}, 34));
    popup.pointText = RefTo(Label("Point Text", o, {600, 50}, {0, 10}, 34));
    popup.streakText = RefTo(Label("Streak Text", o, {600, 50}, {0, -50}, 30));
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
