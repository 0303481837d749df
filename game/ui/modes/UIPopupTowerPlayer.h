// The players holding one tower floor: their names under their naming titles, at most the floor's share
// of the tower, opened from the floor's row of the tower lobby.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class RectTransform;
class Text;
} // namespace engine::ui

namespace game {

/// One player of the floor: the name, under the worn title when there is one.
class ListItemTowerPlayer : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> nicknameText;
    void UpdateEntity(const std::string& nickname, const std::string& titleNaming);
};

class UIPopupTowerPlayer : public UIPopup {
public:
    engine::Ref<engine::ui::Text> titleText;
    /// The rows' parent, inside the list's scroll view.
    engine::Ref<engine::ui::RectTransform> userListParentTransform;
    std::function<ListItemTowerPlayer&(engine::SceneObject& parent)> rowTemplate;
    int32_t currentFloor = 0;

    void OpenWithValues(int32_t floorIndex);
    /// The floor is needed: this only warns.
    void Open() override;
    void Refresh() override;
    /// Back to the list's top.
    void FocusItems();
};

} // namespace game
