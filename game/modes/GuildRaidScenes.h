// The guild raid's scene "GuildRaidGame": its ground and camera, the own hero among the ally slots
// around the three boss figures at the origin (the third is the guild boss), the raid stat engine, the
// floating HUD, the view, the room's chat, toasts, alerts and the fade.
#pragma once

namespace game {

class IngameGuildRaidController;

/// Registers "GuildRaidGame".
void RegisterGuildRaidScenes();
/// The guild raid's content in the loaded scene.
IngameGuildRaidController& BuildGuildRaidBattle();

/// The ally slots of the scene: every other member of a room of the largest guild (a cap of 15).
inline constexpr int kGuildRaidAllySlots = 14;
/// The boss figures of the scene.
inline constexpr int kGuildRaidBossFigures = 3;

} // namespace game
