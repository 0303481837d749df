// The scenes of the arena and tower duel: "ArenaGame" and "TowerGame", the same content with the
// opponent the out-of-battle controller stored before the load.
#pragma once

#include <string>

#include "engine/Math.h"

namespace engine {
class SceneObject;
}

namespace game {

class HeroIdentity;
class IngameArenaController;
class MobIdentity;

/// A hero actor of a mode scene under parent: its navigation, animation and visuals.
HeroIdentity& BuildModeHero(const char* name, engine::SceneObject& parent, engine::Vector3 at);
/// A monster actor of a battle scene under parent that goes for the hero: its navigation at that
/// speed, animation and visuals.
MobIdentity& BuildModeMob(const std::string& name, engine::SceneObject& parent, HeroIdentity& hero, float speed,
                          engine::Vector3 at = {});
/// The round ground of a mode scene and its camera looking down at 45 degrees from that distance.
void BuildModeGround(float radius, engine::Color colour, float cameraDistance);
/// A canvas layer of a mode scene drawn in that order.
engine::SceneObject& BuildModeCanvas(const char* name, int sortOrder);

/// Registers "ArenaGame" and "TowerGame".
void RegisterArenaScenes();
/// The duel's content in the loaded scene: the two heroes on their ground, the camera, the stat
/// engines, the view and the fade.
IngameArenaController& BuildArenaBattle();

} // namespace game
