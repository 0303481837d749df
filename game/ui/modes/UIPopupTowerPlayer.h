// The players holding one tower floor: their names with their naming titles, opened from the floor's row
// of the tower lobby.
#pragma once

#include <cstdint>

#include "engine/Ref.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

struct TowerFloorModel;

class UIPopupTowerPlayer : public UIPopup {
public:
    engine::Ref<engine::ui::Text> titleText;
    /// One child per player of the floor.
    engine::Ref<engine::ui::RectTransform> listParent;
    int32_t floor = 0;

    void OpenWithValues(const TowerFloorModel& floorModel);
    /// The floor is needed: this only warns.
    void Open() override;
};

} // namespace game
