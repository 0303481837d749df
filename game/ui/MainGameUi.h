// The main scene's screen frame: its canvases, UIManager, the out-of-battle controller with its two
// toast layers, and the templates of the popup framework ("Popup Back", "Whitecard", the alerts).
#pragma once

namespace game {

/// Registers the popup framework's templates (again: the builders replace earlier ones).
void RegisterPopupTemplates();
/// The sprites the game names, drawn as flat placeholders until they have art.
inline constexpr const char* kSpritePlaceholders = "Sprites/placeholders.txt";
/// Makes known every sprite the game names: the UI atlas, the live events' pictures and the placeholder
/// list of the data folder.
void RegisterSprites();
/// Builds the canvases, UIManager, the controller and the toasts in the scene being built.
void BuildMainGameUi();

} // namespace game
