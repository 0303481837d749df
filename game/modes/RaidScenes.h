// The raid's scene "RaidGame": its ground and camera, the own hero among the ally slots around the
// boss at the origin, the raid stat engine, the floating HUD, the view, the room's chat, toasts,
// alerts and the fade. The guild raid's scene stands on the same stage.
#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {
class PostEffectVolume;
class SceneObject;
} // namespace engine

namespace game {

class BaseRaidController;
class HeroIdentity;
class IngameRaidController;
class UIPopupChat;
class UIPopupToast;
class UIViewFade;
class UIViewFloatingHUD;

/// What both raid scenes have around their bosses: the ground and camera, the own hero and the hidden
/// ally slots on a ring around the origin, the spawn points, the raid stat engine, the floating HUD, the
/// view's canvas, the room's chat, toasts, the alert layers and the fade.
struct RaidStage {
    engine::SceneObject* actors = nullptr;
    HeroIdentity* hero = nullptr;
    std::vector<engine::Ref<HeroIdentity>> allies;
    std::vector<engine::Ref<engine::SceneObject>> spawns;
    UIViewFloatingHUD* hud = nullptr;
    engine::SceneObject* viewCanvas = nullptr;
    UIPopupChat* chat = nullptr;
    UIPopupToast* toast = nullptr;
    UIViewFade* fade = nullptr;
    engine::PostEffectVolume* effects = nullptr;

    /// Gives the stage's actors and screens to the scene's controller (before it wakes).
    void Hand(BaseRaidController& controller);
};
RaidStage BuildRaidStage(int allySlots, const char* viewCanvas, engine::Color ground);

/// Registers "RaidGame".
void RegisterRaidScenes();
/// The raid's content in the loaded scene.
IngameRaidController& BuildRaidBattle();

/// The ally slots of the scene: every other member of a full room.
inline constexpr int kRaidAllySlots = 11;

} // namespace game
