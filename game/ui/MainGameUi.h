// The main scene's screen frame: its canvases, UIManager, the out-of-battle controller with its two
// toast layers, and the templates of the popup framework ("Popup Back", "Whitecard", the alerts).
#pragma once

namespace game {

/// Registers the popup framework's templates (again: the builders replace earlier ones).
void RegisterPopupTemplates();
/// Builds the canvases, UIManager, the controller and the toasts in the scene being built.
void BuildMainGameUi();

} // namespace game
