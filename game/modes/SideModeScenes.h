// The scenes of the rune dungeon, purgatory and the fallen-angel arena: "RuneDungeonGame",
// "PurgatoryGame" and "ArenaOfFallenAngelGame", each its ground, camera, hero, monsters or bosses, its
// stat engine, floating HUD, view, toast, alerts and fade.
#pragma once

namespace game {

class IngameArenaOfFallenAngelController;
class IngamePurgatoryController;
class IngameRuneDungeonController;

/// Registers the three scenes.
void RegisterSideModeScenes();

/// The scenes' content in the loaded scene.
IngameRuneDungeonController& BuildRuneDungeonBattle();
IngamePurgatoryController& BuildPurgatoryBattle();
IngameArenaOfFallenAngelController& BuildArenaOfFallenAngelBattle();

/// The scene content's sizes.
inline constexpr int kRuneDungeonMonsterCount = 12;
inline constexpr int kPurgatoryMonsterCount = 3;
inline constexpr int kSoldierOfUrielCount = 6;

} // namespace game
