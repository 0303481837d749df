// The rows of the tower screen's floor list, the top floor first: the floor, how many players hold it
// against its places (everyone starts on floor 1, which has no limit and no player list), whether the
// player or another team occupies it, and the button that lists its players. Beside them the row of one
// tower opponent.
#pragma once

#include <cstdint>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/model/TowerModel.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Text;
} // namespace engine::ui

namespace game {

class ListItemTowerFloor : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> floorText, teamCountText;
    engine::Ref<engine::SceneObject> occupyInfo, unoccupyInfo;
    engine::Ref<engine::ui::Button> playersButton;
    int32_t floor = 0;
    bool isComplete = false;

    /// A current count of -1 shows no count.
    void UpdateEntity(int32_t floorNumber, int32_t teamCountCurrent, int32_t teamCountMax, bool isOccupy, bool isCompleted);
    /// The floor's players, from the open tower screen.
    void OnPlayerInfoButtonClicked();
};

/// One opponent of a tower challenge: its name and power, or a cover where there is none.
class ListItemTowerOpponents : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> nameText, powerText;
    engine::Ref<engine::SceneObject> nonExistenceCover;
    int32_t teamNumber = 0;
    TowerBattleOpponentModel opponentModel;

    void UpdateEntity(bool isAvail, int32_t teamNumber, const TowerBattleOpponentModel& opponent);
    /// The challenge goes through the tower screen's own button: this row starts nothing.
    void OnChallengebuttonClicked() {}
};

/// The floor list's scroll that brings the player's floor to the list's foot: k = min(floor, top - 3)
/// rows of `rowHeight` with their spacing up from floor 1, plus `topOffset` on the top floor.
float TowerFloorScrollOffset(int32_t floorIndex, int32_t maxTowerFloor, float rowHeight, float spacing, float topOffset);

} // namespace game
