// The battle's content while it has no art: the model templates of heroes, monsters, mercenaries, echoes,
// pets and their gear (simple shapes with an animator), the six stage maps with their spawn points, and the
// effects, sounds, wings and shakes the hero and monster objects carry.
#pragma once

#include <string>

namespace engine {
class SceneObject;
}

namespace game {

class HeroAnimation;
class MobAnimation;
class RaidBossAnimation;

/// The stage maps "Map_00" to "Map_05".
inline constexpr int kStageMapCount = 6;

/// Registers every model template and the stage-map scenes. The model families follow the balance
/// tables: an id the loaded tables do not have has no template.
void RegisterBattleContent();

/// Fills the hero object's effect lists (six skill effects, a normal-attack effect per weapon number),
/// fever node, audio sources and sounds, wings, skill shakes and navigation agent.
void SetUpHeroVisuals(engine::SceneObject& hero, HeroAnimation& heroAnimation);

/// Gives a raid boss object its figure ("Bosses/RaidBoss") with the animator, and its attack and death
/// sounds. "Bosses/Michael", "Bosses/Uriel" and "Bosses/SoldierOfUriel" are the fallen-angel figures.
void SetUpRaidBossVisuals(engine::SceneObject& boss, RaidBossAnimation& animation);

/// Gives a monster object its audio source, sounds, boss effect and navigation agent.
void SetUpMobVisuals(engine::SceneObject& mob, MobAnimation& mobAnimation);

} // namespace game
