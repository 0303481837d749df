/*
 * Fills the tower's floor and opponent rows and works out the floor list's scroll. UpdateEntity
 * stores the floor number in its row, and the players button later opens that floor's popup with
 * it, so a row must be filled before it is pressed. The scroll offset is a free function that
 * touches no row.
 */
#include "game/ui/modes/ListItemTowerFloor.h"

#include <algorithm>
#include <string>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/outgame/OutgameControllerModes.h"
#include "game/ui/UiText.h"
#include "game/ui/modes/UIPopupTower.h"

namespace game {

void ListItemTowerFloor::UpdateEntity(int32_t floorNumber, int32_t teamCountCurrent, int32_t teamCountMax, bool isOccupy,
                                      bool isCompleted) {
    if (engine::SceneObject* o = occupyInfo.get()) o->SetActive(isOccupy);
    if (engine::SceneObject* o = unoccupyInfo.get()) o->SetActive(!isOccupy);
    SetLabel(floorText, std::to_string(floorNumber) + "F");
    floor = floorNumber;
    isComplete = isCompleted;
    const bool firstFloor = floorNumber == 1;
    // The count is capped at the places: 210 players on 200 places show 200 / 200.
    if (firstFloor) SetLabel(teamCountText, "\u221e");
    else if (teamCountCurrent == -1) SetLabel(teamCountText, "");
    else SetLabel(teamCountText, std::to_string(std::min(teamCountCurrent, teamCountMax)) + " / " + std::to_string(teamCountMax));
    if (engine::ui::Button* button = playersButton.get()) button->gameObject().SetActive(!firstFloor);
}

void ListItemTowerFloor::OnPlayerInfoButtonClicked() {
    const UIPopupTower* tower = OutgameControllerModes::uiPopupTower.get();
    if (!tower || !tower->gameObject().activeInHierarchy()) return;
    if (OutgameControllerModes* modes = OutgameControllerModes::Instance()) modes->ShowTowerPlayerPopup(floor);
}

void ListItemTowerOpponents::UpdateEntity(bool isAvail, int32_t team, const TowerBattleOpponentModel& opponent) {
    // An empty slot only gets its cover; the row's old team and opponent stay underneath.
    if (!isAvail) {
        if (engine::SceneObject* cover = nonExistenceCover.get()) cover->SetActive(true);
        return;
    }
    teamNumber = team;
    opponentModel = opponent;
    SetLabel(nameText, opponent.NickName);
    if (engine::SceneObject* cover = nonExistenceCover.get()) cover->SetActive(false);
    SetLabel(powerText, "0");
}

float TowerFloorScrollOffset(int32_t floorIndex, int32_t maxTowerFloor, float rowHeight, float spacing, float topOffset) {
    // With 10 floors and rows of 148 plus 12, floor 5 gives k = 5 and 4 * 160 = 640; floor 10 is
    // held at k = 7, giving 960 plus topOffset.
    const int32_t k = std::max(std::min(floorIndex, maxTowerFloor - 3), 1);
    float offset = (rowHeight + spacing) * static_cast<float>(k - 1);
    if (floorIndex == maxTowerFloor) offset += topOffset;
    return offset;
}

} // namespace game
