// The main screen's small widgets laid over the buttons the other builders made: the camera zoom toggle,
// the offers of the buffs that are not running, and the gates of the buttons that leave for a battle mode.
#pragma once

namespace game {

class UIViewMain;

/// Run after every main-screen button is built.
void BuildMainScreenWidgets(UIViewMain& view);

} // namespace game
