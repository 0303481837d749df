// The scenes of the arena and tower duel: "ArenaGame" and "TowerGame", the same content with the
// opponent the out-of-battle controller stored before the load.
#pragma once

namespace game {

class IngameArenaController;

/// Registers "ArenaGame" and "TowerGame".
void RegisterArenaScenes();
/// The duel's content in the loaded scene: the two heroes on their ground, the camera, the stat
/// engines, the view and the fade.
IngameArenaController& BuildArenaBattle();

} // namespace game
