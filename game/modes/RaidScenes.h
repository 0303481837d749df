// The raid's scene "RaidGame": its ground and camera, the own hero among the ally slots around the
// boss at the origin, the raid stat engine, the floating HUD, the view, the room's chat, toasts,
// alerts and the fade.
#pragma once

namespace game {

class IngameRaidController;

/// Registers "RaidGame".
void RegisterRaidScenes();
/// The raid's content in the loaded scene.
IngameRaidController& BuildRaidBattle();

/// The ally slots of the scene: every other member of a full room.
inline constexpr int kRaidAllySlots = 11;

} // namespace game
