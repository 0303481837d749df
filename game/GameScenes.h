// The game's scenes, registered by name with the engine; the first scene to load at start.
#pragma once

#include <string>

namespace game {

/// Registers every scene builder of the game.
void RegisterScenes();
/// The scene the application loads first.
const std::string& FirstSceneName();

} // namespace game
