// The layout of the mail box and the notice board with their row templates.
#pragma once

namespace engine {
class SceneObject;
}

namespace game {

class UIPopupInbox2;
class UIPopupNotice;

/// Registers the row templates ("List Item Post", "List Item System Post", "List Item Notice").
void RegisterMailTemplates();
/// Builds both popups, inactive, under the popup canvas.
void BuildMailScreens(engine::SceneObject& popupCanvas);

} // namespace game
