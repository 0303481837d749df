/*
 * Shows the player's stay in the tower, the list of floors and the battle log, all read from
 * ServerNetworkManager. RefreshFloors rebuilds the floor list and ends in Refresh, which picks the
 * buttons and labels for the current state and then rebuilds the log. Refresh also copies the
 * server's cooldowns into local counters, and Update runs these down between server answers. The
 * buttons send their requests through OutgameControllerModes, and those that do share one network
 * cooldown. Closing stamps the minute, which the log's red dot needs.
 */
#include "game/ui/modes/UIPopupTower.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/SettingModel.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerModes.h"
#include "game/shell/Format.h"
#include "game/shell/Numbers.h"
#include "game/shell/UIManager.h"
#include "game/ui/ListRows.h"
#include "game/ui/PopupLayout.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/modes/ListItemTowerFloor.h"

namespace game {

namespace {

// Indexed by the row code: 0 for a win or a move up, 1 for a defeat or a move down, 2 for no
// change of floor.
const engine::Color kResultColours[] = {{0.3f, 0.8f, 1, 1}, {1, 0.35f, 0.3f, 1}, {0.8f, 0.8f, 0.8f, 1}};

// Touches the object only when its state differs, so repeated refreshes do not switch it
// needlessly. A missing button is ignored.
void Show(const engine::Ref<engine::ui::Button>& button, bool shown) {
    if (button && button->gameObject().activeSelf() != shown) button->gameObject().SetActive(shown);
}
void Show(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

int64_t DeviceMinutes() { return static_cast<int64_t>(UIViewMain::NowMilliseconds() / 60000); }

// Rounds down, so a reward of 12.9 shows as 12 and is not announced before it is complete.
int64_t Whole(float value) { return TruncateToInt64(std::floor(static_cast<double>(value))); }

} // namespace

// ---- battle log row ----------------------------------------------------------------------------------

int64_t ListItemTowerBattleData::HoursAgo(int32_t timeStamp, int64_t nowMinutes) {
    // Halves go to the even hour: 30 minutes give 0, 90 give 2 and 150 give 2 as well. The
    // absolute value keeps an entry stamped slightly ahead of the device's clock from getting a
    // negative age.
    return static_cast<int64_t>(RoundHalfEven(static_cast<double>(std::llabs(nowMinutes - timeStamp)) / 60.0));
}

void ListItemTowerBattleData::UpdateEntity(int32_t timeStamp, const std::string& memberName, int32_t floorNumber, bool isWin,
                                           bool isDefence) {
    const int64_t hours = HoursAgo(timeStamp, DeviceMinutes());
    // Entries up to 30 minutes old round to 0 and read as recent. Days are cut down, not rounded:
    // 47 hours give 1 day.
    SetLabel(timeText, hours <= 0   ? UiText("tower_time_recent")
                       : hours < 24 ? Format(UiText("tower_time_hours"), hours)
                                    : Format(UiText("tower_time_days"), hours / 24));
    SetLabel(nameText, memberName);
    int result = isWin ? 0 : 1;
    int change = 2;
    std::string floor = "-";
    // The floor moves in just two of the four cases: a lost defence moves the player down and a
    // won attack moves them up. A held defence or a failed attack keeps the "-" in grey.
    if (isDefence && !isWin) floor = Format(UiText("tower_move_down"), floorNumber), change = 1;
    if (!isDefence && isWin) floor = Format(UiText("tower_move_up"), floorNumber), change = 0;
    if (engine::ui::Text* text = battleResultText.get()) {
        text->SetText(UiText(isWin ? "arena_win" : "arena_lose"));
        text->color = kResultColours[result];
    }
    if (engine::ui::Text* text = floorChangeInfoText.get()) {
        text->SetText(floor);
        text->color = kResultColours[change];
    }
}

// ---- screen ------------------------------------------------------------------------------------------

std::string UIPopupTower::DeployCoolDownText(int64_t seconds) const {
    // Without a network manager the attempts left read as 0.
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    return Format(UiText("tower_cooldown"), seconds) + "\n" +
           Format(UiText("button_left_count"), live ? live->TowerDailyLimitLeft : 0);
}

// Chooses between three states: not deployed, stay completed, and stay in progress. Each branch
// sets the covers and panels it depends on, because the previous refresh may have left another
// state's parts showing.
void UIPopupTower::Refresh() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    if (!live || !setting) return;
    const TowerModel& tower = live->myTowerData;
    SetLabel(towerTitle, UiText("button_tower") + (setting->IsInBeta ? " (beta)" : ""));
    // Both countdowns are switched off first and a branch turns its own back on, so a counter from
    // an earlier state cannot bring up a button that no longer applies.
    needUpdateDeployCoolDown = needUpdateBattleCoolDown = false;
    if (!tower.IsDeployed) {
        SetLabel(floorText, "-");
        Show(nonDeployedCover, true);
        Show(inProgressInfo, false);
        Show(completeInfo, false);
        // The daily limit comes before the cooldown: with no attempts left, waiting would not
        // help, so the button shows the count without a countdown.
        if (live->TowerDailyLimitLeft <= 0) {
            Show(deployButton, false);
            Show(deployCoolDownButton, true);
            SetLabel(deployCoolDownButtonText, Format(UiText("button_left_count"), live->TowerDailyLimitLeft));
        } else if (live->TowerCooldownDeployLeft <= 0) {
            Show(deployButton, true);
            Show(deployCoolDownButton, false);
        } else {
            // The server's value is copied because Update counts it down locally; the next refresh
            // overwrites it with a new one.
            needUpdateDeployCoolDown = true;
            towerDeployCooldownLeft = static_cast<float>(live->TowerCooldownDeployLeft);
            deployCoolDownPassed = 0;
            Show(deployButton, false);
            Show(deployCoolDownButton, true);
            SetLabel(deployCoolDownButtonText, DeployCoolDownText(Whole(towerDeployCooldownLeft)));
        }
    } else {
        SetLabel(floorText, std::to_string(tower.Floor) + "F");
        Show(nonDeployedCover, false);
        if (tower.IsCompleted) {
            Show(inProgressInfo, false);
            Show(completeInfo, true);
            SetLabel(completeRewardInfoText, Format(UiText("button_tower_get_reward"), Whole(tower.CollectedGems)) + "\n" +
                                                 Format(UiText("button_tower_get_reward_2"), Whole(tower.CollectedFeathers)) + "\n" +
                                                 Format(UiText("button_tower_get_reward_3"), Whole(tower.CollectedLatentAbilityStones)));
            SetLabel(timeText, UiText("tower_complete"));
        } else {
            Show(inProgressInfo, true);
            Show(completeInfo, false);
            // Minutes are rounded up past the full one and capped at 360: 125 seconds give 2 + 1 =
            // 3, and 21600 seconds give 361, shown as 360. At 60 seconds or less the text says
            // that the end is near.
            SetLabel(timeText, tower.SecondLeft > 60
                                   ? Format(UiText("time_mins"), std::min<int64_t>(TruncateToInt64(tower.SecondLeft / 60) + 1, 360))
                                   : UiText("time_end_soon"));
            SetLabel(inProgressRewardInfoText, std::to_string(Whole(tower.CollectedGems)));
            SetLabel(inProgressRewardFeatherInfoText, std::to_string(Whole(tower.CollectedFeathers)));
            SetLabel(inProgressRewardLatentAbilityStoneInfoText, std::to_string(Whole(tower.CollectedLatentAbilityStones)));
            SetLabel(rewardRateText, Format(UiText("tower_hourly_gems"), tower.RewardRate));
            SetLabel(rewardRateFeatherText, Format(UiText("tower_hourly_feathers"), tower.RewardFeatherRate));
            SetLabel(rewardRateLatentAbilityStoneText, Format(UiText("tower_hourly_LatentAbilityStones"), tower.RewardLatentAbilityStoneRate));
            // On the top floor there is nothing above to challenge, so both challenge buttons are
            // hidden and no countdown starts.
            if (tower.Floor < setting->MaxTowerFloor) {
                SetLabel(floorChallengeText, Format(UiText("button_challenge_tower"), tower.Floor + 1));
                if (live->TowerCooldownLeft > 0) {
                    needUpdateBattleCoolDown = true;
                    towerBattleCooldownLeft = static_cast<float>(live->TowerCooldownLeft);
                    battleCoolDownPassed = 0;
                    Show(challengeButton, false);
                    Show(challengeCoolDownButton, true);
                    SetLabel(challengeCoolDownButtonText, Format(UiText("tower_cooldown"), Whole(towerBattleCooldownLeft)));
                } else {
                    Show(challengeButton, true);
                    Show(challengeCoolDownButton, false);
                }
            } else {
                Show(challengeButton, false);
                Show(challengeCoolDownButton, false);
            }
        }
    }
    RefreshBattelLog();
}

void UIPopupTower::Update() {
    const float delta = engine::Time::deltaTime();
    if (needUpdateDeployCoolDown) UpdateDeployCoolDown(delta);
    if (needUpdateBattleCoolDown) UpdateBattleCoolDown(delta);
}

// Gathers frame times and updates about once a second. It subtracts the time that really passed
// and not a flat second, so slow frames do not make it lag: 10 seconds left and 1.25 passed leave
// 8.75, shown as 8.
void UIPopupTower::UpdateDeployCoolDown(float delta) {
    deployCoolDownPassed += delta;
    if (deployCoolDownPassed < 1) return;
    towerDeployCooldownLeft -= deployCoolDownPassed;
    deployCoolDownPassed = 0;
    if (towerDeployCooldownLeft > 0) {
        Show(deployButton, false);
        Show(deployCoolDownButton, true);
        SetLabel(deployCoolDownButtonText, DeployCoolDownText(Whole(towerDeployCooldownLeft)));
        return;
    }
    // The button comes back on the local count alone, without a new server answer.
    needUpdateDeployCoolDown = false;
    Show(deployButton, true);
    Show(deployCoolDownButton, false);
}

// Works like the deploy countdown. It needs no floor check of its own, because Refresh starts it
// only below the top floor.
void UIPopupTower::UpdateBattleCoolDown(float delta) {
    battleCoolDownPassed += delta;
    if (battleCoolDownPassed < 1) return;
    towerBattleCooldownLeft -= battleCoolDownPassed;
    battleCoolDownPassed = 0;
    if (towerBattleCooldownLeft > 0) {
        Show(challengeButton, false);
        Show(challengeCoolDownButton, true);
        SetLabel(challengeCoolDownButtonText, Format(UiText("tower_cooldown"), Whole(towerBattleCooldownLeft)));
        return;
    }
    needUpdateBattleCoolDown = false;
    Show(challengeButton, true);
    Show(challengeCoolDownButton, false);
}

// Replaces all rows and scrolls to the end of the list. The row heights are added up on the way
// because the scroll position is worked out here from them.
void UIPopupTower::RefreshBattelLog() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    engine::ui::RectTransform* parent = listItemTowerBattleDataParentTransform.get();
    if (!live || !parent || !battleDataTemplate) return;
    DestroyRows(parent->gameObject());
    float rowsHeight = 0;
    int rows = 0;
    for (const TowerBattleLogModel& entry : live->myTowerData.BattleLog) {
        // The template is told whether the entry has a name, so it can build a different row for
        // one without.
        ListItemTowerBattleData& row = battleDataTemplate(parent->gameObject(), !entry.Name.empty());
        row.UpdateEntity(entry.TimeStamp, entry.Name, entry.Floor, entry.Win, entry.IsDefense);
        if (const engine::ui::RectTransform* rect = row.gameObject().GetComponent<engine::ui::RectTransform>())
            rowsHeight += rect->sizeDelta.y;
        ++rows;
    }
    // the log opens on its newest entries, at its end
    engine::ui::Canvas::ForceUpdateCanvases();
    float spacing = 0, margins = 0;
    if (const auto* group = parent->gameObject().GetComponent<engine::ui::VerticalLayoutGroup>()) {
        spacing = group->spacing;
        margins = group->padding->vertical();
    }
    // Each row is counted with one spacing, so the last one is taken off again, unless there are
    // no rows. Three rows of 40 with spacing 5 and margins 10 give 120 + 15 + 10 - 5 = 140; in a
    // view 100 high the list moves by 40.
    const float content = rowsHeight + spacing * static_cast<float>(rows) + margins - (rows > 0 ? spacing : 0);
    const engine::SceneObject* view = parent->gameObject().parent();
    const auto* viewRect = view ? view->GetComponent<engine::ui::RectTransform>() : nullptr;
    const float visible = viewRect ? viewRect->rect().height : 0;
    // Never negative, so a log shorter than its view stays at the top.
    parent->anchoredPosition = {0, std::max(0.0f, content - visible)};
}

// Needed when the floor list itself has changed, as Refresh does not rebuild it. If the data, the
// parent or the template is missing it returns before that closing Refresh too.
void UIPopupTower::RefreshFloors() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    engine::ui::RectTransform* parent = towerFloorParent.get();
    if (!live || !setting || !parent || !towerFloorTemplate) return;
    const TowerModel& own = live->myTowerData;
    // A floor below 1 is taken as 1, so the scroll position always refers to a real floor.
    floorIndex = std::max(own.Floor, 1);
    DestroyRows(parent->gameObject());
    const auto& floors = live->TowerFloorPlayers;
    float rowHeight = 0;
    // Goes from the last floor to the first, so the last entry of the list becomes the top row.
    // Testing before the decrement keeps the unsigned index from wrapping: 3 entries visit 2, 1,
    // 0, and an empty list visits none.
    for (size_t i = floors.size(); i-- > 0;) {
        const TowerFloorModel& floor = floors[i];
        const bool mine = floor.Floor == own.Floor;
        ListItemTowerFloor& row = towerFloorTemplate(parent->gameObject());
        // For the player's own floor the state comes from their own tower data, and for the others
        // from the floor list.
        row.UpdateEntity(floor.Floor, static_cast<int32_t>(floor.CurrentPlayers.size()), floor.MaxAllowedPlayersNumber,
                         mine ? own.IsDeployed : floor.IsOccupy, mine ? own.IsCompleted : floor.IsComplete);
        // The last row's height is used for all of them, so the scroll offset assumes rows of
        // equal height.
        if (auto* rect = row.gameObject().GetComponent<engine::ui::RectTransform>()) rowHeight = rect->sizeDelta.y;
    }
    engine::ui::Canvas::ForceUpdateCanvases();
    const auto* rows = parent->gameObject().GetComponent<engine::ui::VerticalLayoutGroup>();
    parent->anchoredPosition.y =
        -TowerFloorScrollOffset(floorIndex, setting->MaxTowerFloor, rowHeight, rows ? rows->spacing : 0, maxItemOffset);
    Refresh();
}

// With no controller this reports a cooldown, so no request is attempted. Deploying, leaving,
// collecting, challenging and refreshing share the same timer.
bool UIPopupTower::InCooldown() const {
    OutgameController* controller = OutgameController::Instance();
    return !controller || controller->IsNetworkCooldown(controller->TimeTowerFunction);
}

void UIPopupTower::OnDeployButtonClicked() {
    // A second, local guard against a double tap, tested before the shared network cooldown.
    if (UIViewMain::BlockIfWithin500(lastClickTimeStampMilliseconds)) return;
    if (InCooldown()) return;
    if (OutgameControllerModes* modes = OutgameControllerModes::Instance()) modes->DeployTower();
}

// Leaving early is asked first, and the retreat is sent only from the alert's callback. That
// callback looks the controller up when it runs and holds nothing of this popup, which may be
// closed by then.
void UIPopupTower::OnAbortButtonClicked() {
    if (InCooldown()) return;
    if (UIManager* ui = UIManager::Instance())
        ui->ShowAlertLocalized("message_tower_abort_2", [] {
            if (OutgameControllerModes* modes = OutgameControllerModes::Instance()) modes->RetreatTower();
        }, {}, false, true);
}

// Uses the same request as leaving early but without the question, since a completed stay has
// nothing left to lose.
void UIPopupTower::OnReceiveRewardButtonClicked() {
    if (InCooldown()) return;
    // the finished stay's rewards come with the retreat
    if (OutgameControllerModes* modes = OutgameControllerModes::Instance()) modes->RetreatTower();
}

void UIPopupTower::OnChallengeButtonClicked() {
    if (InCooldown()) return;
    if (OutgameControllerModes* modes = OutgameControllerModes::Instance()) modes->GetTowerOpponentAndTryBattle();
}

void UIPopupTower::OnRefreshButtonClicked() {
    if (InCooldown()) return;
    if (OutgameControllerModes* modes = OutgameControllerModes::Instance()) modes->RefreshTower();
}

void UIPopupTower::OnInfoButtonClicked() {
    if (OutgameController* controller = OutgameController::Instance()) controller->ShowGenericInfo(UiText("message_tower"));
}

void UIPopupTower::Close() {
    if (!CanClose()) return;
    // Stops the countdowns so that Update no longer changes the buttons of a closed popup.
    needUpdateDeployCoolDown = needUpdateBattleCoolDown = false;
    UIPopup::Close();
    StampClose();
    if (UIViewMain* view = UIViewMain::Instance()) {
        view->RefreshMenuGroup();
        view->SetFeatherAmountInfoActive(false);
        view->ShowRightTopContent();
    }
}

// Unlike Close, this leaves the main screen's feather display and top-right content as they are,
// and refreshes the whole view instead of just its menu group. The closing time is stamped on both
// paths, so the red dot works after either.
void UIPopupTower::CloseWithOutShowRightTopContent() {
    if (!CanClose()) return;
    needUpdateDeployCoolDown = needUpdateBattleCoolDown = false;
    UIPopup::Close();
    StampClose();
    if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
}

void UIPopupTower::StampClose() {
    // the device's minute, as the battle log's ages are read; the red dot compares the log with it
    if (OutgameControllerModes* modes = OutgameControllerModes::Instance())
        modes->LastCloseTowerPopupTimeStampMinute(static_cast<double>(DeviceMinutes()));
}

} // namespace game
